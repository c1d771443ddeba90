#include "app/modules/module_page_state.h"
#include "app/modules/record_opening.h"
#include "app/native/local_files.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/file_dialog.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <memory>

#include <unistd.h>

// Saving a backup copy: the content is streamed to a private temporary file, never held whole,
// and reaches the chosen path in one step, so a failed or cancelled save leaves it as it was.
namespace rarade {

namespace {

ApiFailure saveCopyUnavailable()
{
    return ApiFailure(
        QStringLiteral("saveCopyUnavailable"), { .messageKey = QStringLiteral("saveCopyUnavailable") });
}

// Copies the finished temporary file beside the target under a temporary name, flushes it and
// puts it in the target's place; the temporary name is removed on any failure.
void placeCopy(const QString &from, const QString &target)
{
    const QFileInfo info(target);
    const QString beside
        = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
    QFile source(from);
    QFile out(beside);
    const auto fail = [&] {
        out.close();
        QFile::remove(beside);
        throw saveCopyUnavailable();
    };
    if (!source.open(QIODevice::ReadOnly)
        || !out.open(
            QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail();
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray block;
    while (!(block = source.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            fail();
        }
    }
    if (source.error() != QFileDevice::NoError || !out.flush() || ::fsync(out.handle()) != 0) {
        fail();
    }
    out.close();
    try {
        native::PosixFiles().replace(beside, target);
    } catch (const std::exception &) {
        QFile::remove(beside);
        throw saveCopyUnavailable();
    }
}

Task<std::optional<QString>> systemSaveDialog(QWidget *parent, QString title, QString suggested)
{
    QFileDialog *dialog = fileDialog(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(suggested);
    // The path is taken as the dialog closes; a dialog that goes without one chose nothing.
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            *chosen = dialog->selectedFiles().front();
        }
        dialog->deleteLater();
    });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return *chosen;
}

// How far the download is, shown on the form's bar while the form is open.
using ProgressReport = std::function<void(qint64 received, std::optional<qint64> total)>;

struct BackupSave {
    ApiClient *api;
    QString path;
    QString suggested;
    QString folder;
    QString title;
    std::function<Task<std::optional<QString>>(QString title, QString suggestedName)> saveFile;
    QWidget *host;
    // Empty once the form and its bar are gone.
    std::shared_ptr<ProgressReport> progress;
    AbortSignal abort;
};

Task<> saveBackup(BackupSave save, url::QueryItems, QString)
{
    QDir().mkpath(save.folder);
    auto temporary = std::make_unique<QTemporaryFile>(save.folder + QStringLiteral("/rarade-backup-XXXXXX"));
    if (!temporary->open()) {
        throw saveCopyUnavailable();
    }
    temporary->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qint64 received = 0;
    ApiClient::DownloadSink sink = [file = temporary.get(), &received, progress = save.progress](
                                       QByteArrayView chunk, std::optional<qint64> total) {
        if (file->write(chunk.data(), chunk.size()) != chunk.size()) {
            throw saveCopyUnavailable();
        }
        received += chunk.size();
        if (*progress) {
            (*progress)(received, total);
        }
    };
    ApiClient::DownloadOptions downloadOptions;
    downloadOptions.abort = save.abort;
    co_await save.api->downloadStream(save.path, std::move(sink), std::move(downloadOptions));
    if (!temporary->flush()) {
        throw saveCopyUnavailable();
    }
    temporary->close();
    std::optional<QString> chosen;
    try {
        if (save.saveFile) {
            auto picked = co_await save.saveFile(save.title, save.suggested);
            chosen = std::move(picked);
        } else {
            auto picked = co_await systemSaveDialog(save.host, save.title, save.suggested);
            chosen = std::move(picked);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
        throw saveCopyUnavailable();
    }
    if (!chosen) {
        co_return;
    }
    const QString from = temporary->fileName();
    const QString target = *chosen;
    auto copy = [from, target] { placeCopy(from, target); };
    co_await runOnWorker(std::move(copy));
}

} // namespace

Task<> RecordOpening::downloadBackup(Json record)
{
    const QString id = json::fieldText(record, "id");
    auto progress = std::make_shared<ProgressReport>();
    const QString path = api::path({ "backups", api::Id { id }, "content" });
    BackupSave save { .api = &state_.context().api(),
        .path = path,
        .suggested = QStringLiteral("rarade-backup-") + id + QStringLiteral(".qvbackup"),
        .folder = state_.options_.downloadFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            : state_.options_.downloadFolder,
        .title = state_.s()(QStringLiteral("download")),
        .saveFile = state_.options_.saveFile,
        .host = state_.host(),
        .progress = progress,
        .abort = state_.abortSignal() };
    EditFormOptions options;
    options.sensitive = true;
    options.extraContent = [progress](QWidget *parent) {
        auto *bar = new QProgressBar(parent);
        bar->setObjectName(QStringLiteral("backupProgress"));
        bar->setTextVisible(false);
        bar->hide();
        *progress = [bar](qint64 received, std::optional<qint64> total) {
            bar->show();
            if (total && *total > 0) {
                bar->setRange(0, 1000);
                bar->setValue(int(received * 1000 / *total));
            } else {
                bar->setRange(0, 0);
            }
        };
        QObject::connect(bar, &QObject::destroyed, [progress] { *progress = nullptr; });
        return static_cast<QWidget *>(bar);
    };
    FormSubmit submit = [save](url::QueryItems values, QString key) {
        return saveBackup(save, std::move(values), std::move(key));
    };
    auto editing = forms::editForm(state_.host(), state_.context(), state_.s()(QStringLiteral("download")),
        std::vector<FieldSpec>(), std::move(submit), std::move(options));
    co_await state_.untilClosed(std::move(editing));
}

} // namespace rarade
