#include "app/ui/forms/picked_file.h"

#include "app/ui/kit/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace rarade {

Task<std::vector<PickedFile>> pickFilesOnDisk(
    QWidget *parent, QString title, QString nameFilter, bool several)
{
    QFileDialog *dialog = fileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("filePicker"));
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the picker closes: it is gone by the time the wait ends.
    auto picked = std::make_shared<std::vector<PickedFile>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, picked] {
        for (const QString &path : dialog->selectedFiles()) {
            picked->push_back(PickedFile::onDisk(QFileInfo(path).fileName(), path));
        }
    });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::vector<PickedFile>(*picked);
}

} // namespace rarade
