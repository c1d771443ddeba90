#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/private_archive_root.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace rarade {

class AppSession;

namespace native {
class LocalFiles;
}

// The office owner's private copy of the office on this computer: every client as a small Word
// sheet, every execution file and every case as JSON, and the case's documents checked against
// their digests, in a folder only the owner can open. A complete run with `enable` switches the
// archive on for the office and user; runs without it (the shell's) do nothing until then. Nothing
// is ever deleted from the archive: a failed run leaves what it wrote, and the next one goes on.
class LocalOfficeArchive {
public:
    struct RunOptions {
        bool enable = false;
        // The file layer; none: the system's.
        std::shared_ptr<native::LocalFiles> files;
        native::PrivateArchiveRootOptions root;
    };

    // The office folder's path, or none: not available, switched off (without enable), or a run of
    // the same office and user already going. Throws StateError ("Session changed", "Unsafe archive
    // folder", "Archive folder permissions are not private", "Unsafe archive directory", "Unsafe
    // archive file"), FormatError ("Incomplete archive source", "Invalid document metadata",
    // "Document integrity check failed", "Unexpected local archive path"), LocalArchiveDiskFormat,
    // FileSystemError and the server's ApiFailure.
    static Task<std::optional<QString>> run(AppSession &session, RunOptions options);
    // The switch's vault key: "office-local-archive/<office>/<user>".
    static QString key(const AppSession &session);

    // The short identifier of a value: the first 24 digits of its text's SHA-256.
    static QString id(const Json &value);
    // A value made safe as one Windows file name.
    static QString name(const Json &value);
    // The client's Word sheet: a stored ZIP of three entries.
    static QByteArray clientSheet(const Json &client);
};

} // namespace rarade
