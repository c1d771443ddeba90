#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

// The one way pages touch a file the user chose outside the application's own folders: read a
// picked file before its upload, write a download to the path chosen in a save dialog, remove a
// temporary capture after its upload. The path is used as the caller gives it; a caller that
// builds it from a folder and a name from a server or from typing goes through childPath first.
// File-system failures (FileSystemError) reach the caller unchanged.
namespace rarade::offline {

// The whole file.
Task<QByteArray> readLocalFile(QString path);
// At most limit + 1 bytes from the start of the file: a result longer than limit tells a file too
// large without reading it whole, whatever its size claims (a device, a file still growing).
QByteArray readLocalFileHead(const QString &path, qint64 limit);
// readLocalFileHead on a worker.
Task<QByteArray> readLocalFileUpTo(QString path, qint64 limit);
// Creates or truncates the file, writes every byte and flushes them to disk before completing.
// Written in place: after a failure in the middle the file may hold part of the new content.
Task<> writeLocalFile(QString path, QByteArray bytes);
// Deletes the file; a missing file is no failure.
Task<> removeLocalFile(QString path);

// True when the text holds "/", "\" or a control character (U+0000 to U+001F).
bool hasPathOrControlCharacter(const QString &text);
// The name when it is a plain file name: not empty, not "." or "..", without "/", "\" or a
// control character (U+0000 to U+001F). Otherwise FormatError "A plain file name is required".
QString checkedPlainName(const QString &name);
// A file name to propose that stays in the folder it is saved to: each character that
// hasPathOrControlCharacter finds becomes "_"; a name left empty, "." or ".." gives fallback.
QString plainNameOr(const QString &name, const QString &fallback);
// folder + "/" + the checked name.
QString childPath(const QString &folder, const QString &name);

} // namespace rarade::offline
