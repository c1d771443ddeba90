/*
 * Makes a file dialog that follows the page's direction while its path, name and filter fields
 * stay left to right.
 */
#include "app/ui/kit/file_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>

namespace rarade {

QFileDialog *fileDialog(QWidget *parent, const QString &title)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLayoutDirection(parent ? parent->layoutDirection() : QGuiApplication::layoutDirection());
    // Looked up after the native dialog is switched off, since these named fields belong to Qt's
    // own.
    for (const char *name : { "lookInCombo", "fileNameEdit", "fileTypeCombo" }) {
        if (auto *field = dialog->findChild<QWidget *>(QString::fromLatin1(name))) {
            field->setLayoutDirection(Qt::LeftToRight);
        }
    }
    return dialog;
}

} // namespace rarade
