/*
 * Picks the employee files to upload and the places to save them, through a picker and desktop
 * that can be replaced for the whole process. Where none is set, the disk picker and the system
 * desktop are used.
 */
#include "app/administration/employee_file_seams.h"

#include "app/net/api/api.h"
#include "app/offline/local_files_io.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/report_desktop.h"

namespace rarade {
namespace {

EmployeeFileSeams &seamsInUse()
{
    // Created on first use and shared by all callers, so a replacement stays in force until the
    // next one is set.
    static EmployeeFileSeams seams;
    return seams;
}

Task<std::optional<PickedFile>> pickOnDisk(QWidget *parent, QString title)
{
    std::vector<PickedFile> picked = co_await pickFilesOnDisk(
        parent, std::move(title), QStringLiteral("PDF / Images (*.pdf *.jpg *.jpeg *.png)"), false);
    if (picked.empty()) {
        co_return std::nullopt;
    }
    co_return picked.front();
}

} // namespace

void setEmployeeFileSeams(EmployeeFileSeams seams)
{
    seamsInUse() = std::move(seams);
}

const EmployeeFileSeams &employeeFileSeams()
{
    return seamsInUse();
}

Task<std::optional<PickedFile>> pickEmployeeFile(QWidget *parent, QString title)
{
    // Copied: a test may set other seams while the picker is open.
    EmployeeFileSeams::FilePicker picker = seamsInUse().picker;
    if (!picker) {
        // Only this fallback shows the title; a picker that was set receives just the parent
        // widget.
        picker = [title = std::move(title)](QWidget *over) { return pickOnDisk(over, title); };
    }
    std::optional<PickedFile> file = co_await picker(parent);
    // Bytes supplied by the picker are kept; the disk is read only when there is a path without
    // them.
    if (file && !file->bytes && !file->path.isEmpty()) {
        QByteArray bytes = co_await offline::readLocalFile(file->path);
        file->bytes = std::move(bytes);
    }
    co_return file;
}

ReportDesktop &employeeFileDesktop()
{
    ReportDesktop *desktop = seamsInUse().desktop;
    return desktop ? *desktop : ReportDesktop::system();
}

QString credentialAttachmentPath(const QString &id)
{
    return api::path({ "administration", "credentials", api::Id { id }, "attachment" });
}

Task<std::optional<QString>> pickAttachmentTarget(
    QWidget *parent, QString title, QString baseName, QByteArray bytes)
{
    const QString extension = attachmentExtension(bytes);
    // The extension goes into the suggested name as well: "achievement" with PDF bytes becomes
    // "achievement.pdf".
    co_return co_await employeeFileDesktop().pickSaveFile(
        parent, std::move(title), baseName + QLatin1Char('.') + extension, extension);
}

QString attachmentExtension(const QByteArray &bytes)
{
    if (bytes.size() > 4) {
        // Compared as unsigned because 137 does not fit a signed char, where it would read as -119
        // and never match. Four bytes or fewer, or another first byte, give "jpg".
        const auto first = static_cast<unsigned char>(bytes.front());
        if (first == 37) {
            return QStringLiteral("pdf");
        }
        if (first == 137) {
            return QStringLiteral("png");
        }
    }
    return QStringLiteral("jpg");
}

} // namespace rarade
