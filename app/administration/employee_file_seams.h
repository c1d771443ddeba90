#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where an employee's file meets the desktop: the file picked for a certificate and the folder a
// saved attachment goes to. One set for the process, each empty member meaning the platform's.
namespace rarade {

struct PickedFile;
class ReportDesktop;

struct EmployeeFileSeams {
    // One pdf, jpg, jpeg or png file, or nothing when the user picked nothing.
    using FilePicker = std::function<Task<std::optional<PickedFile>>(QWidget *parent)>;

    FilePicker picker;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

void setEmployeeFileSeams(EmployeeFileSeams seams);
const EmployeeFileSeams &employeeFileSeams();

// The picked file with its bytes (read from disk when the picker gave none), or nothing.
Task<std::optional<PickedFile>> pickEmployeeFile(QWidget *parent, QString title);
ReportDesktop &employeeFileDesktop();

// The attachment of a credential or certificate: both live under the credentials' address.
QString credentialAttachmentPath(const QString &id);

// The save dialog over parent for a downloaded attachment: offered as baseName with the extension
// of its bytes, the only one allowed. The chosen path, none when the user cancelled.
Task<std::optional<QString>> pickAttachmentTarget(
    QWidget *parent, QString title, QString baseName, QByteArray bytes);

// The extension a downloaded attachment is saved under, from its first byte: "pdf" for "%",
// "png" for 137, else "jpg"; four bytes or fewer are "jpg" too.
QString attachmentExtension(const QByteArray &bytes);

} // namespace rarade
