#pragma once

#include "app/core/task.h"
#include "app/native/desktop_open.h"
#include "app/native/pdf_converter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Word documents on this machine. A document opened from a case is written as a copy into a
// private folder of the application (each copy in a fresh "word-*" folder under the tracked-copy
// root, named "document-<cleaned stem>.docx") and opened in the desktop's program for ".docx";
// the copy's full path is its handle, through which the autosave reads the user's saved edits
// back. Copies are never deleted here. Before signing, a document is exported to PDF by an office
// program in a fresh "rarade-sign-*" temporary folder that is removed afterwards.
namespace rarade::offline {

// A failure of the machine's side, carried as a text code the views show: "no_document_app",
// "document_open_failed", "file_too_large", "file_busy".
class PlatformFailure : public Error {
public:
    explicit PlatformFailure(const QString &code)
        : Error(code.toStdString())
        , code_(code)
    {
    }
    const QString &code() const { return code_; }

private:
    QString code_;
};

inline constexpr qint64 maxWordBytes = 20'971'520;
inline constexpr char docxMimeType[]
    = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

// The name when it has 1 to 180 characters, ends with ".docx" (any case) and holds no "/", "\"
// or control character; else FormatError "A plain DOCX filename is required".
QString checkedWordFilename(const QString &name);

// A name checkedWordFilename takes, made from a document's name as users write it ("Lease",
// "Lease 2/3.docx"): "/", "\" and control characters become "_", ".docx" is added when missing,
// a blank name gives "document.docx", and a long one is cut to fit. A plain name is unchanged.
QString plainWordFilename(const QString &name);

// 4 to 20 MiB bytes beginning with the ZIP local-file signature "PK\3\4".
bool isDocxBytes(const QByteArray &bytes);

// SHA-256 of the bytes, 64 lower-case hexadecimal digits.
QString wordBytesHash(const QByteArray &bytes);

class WordDocuments {
public:
    struct Options {
        // The tracked-copy root; empty: defaultRoot().
        QString root;
        // The system's temporary folder; empty: QDir::tempPath().
        QString temporaryFolder;
        // Null: the desktop of this system.
        std::shared_ptr<native::DesktopOpener> opener;
        // Null: LibreOffice headless.
        std::shared_ptr<native::PdfConverter> converter;
    };

    // "rarade_document_open_qa_direct_20261111" in the application's data folder.
    static QString defaultRoot();

    WordDocuments();
    explicit WordDocuments(Options options);

    const QString &root() const { return root_; }

    // Writes a copy nobody follows and opens it.
    Task<> openWordDocument(QByteArray bytes, QString name);
    // Writes a copy and opens it; the result is the handle. Fails FormatError for a bad name or
    // bytes that are no DOCX ("Invalid DOCX copy"), PlatformFailure "no_document_app" or
    // "document_open_failed" when opening fails; the copy stays on disk in every case.
    Task<QString> openTrackedWordDocument(QByteArray bytes, QString name);
    // Opens a tracked copy again; any failure to open is "no_document_app".
    Task<> reopenTrackedWordDocument(QString handle);
    // The copy's bytes, or nullopt when their SHA-256 equals savedHash. PlatformFailure
    // "file_too_large" above 20 MiB, "file_busy" below 4 bytes (Word is still writing it).
    Task<std::optional<QByteArray>> readTrackedWordDocument(QString handle, QString savedHash);
    // The PDF of a DOCX. StateError "Word PDF export failed" when the program failed or made
    // nothing, "Invalid PDF" when what it made is no PDF.
    Task<QByteArray> signingPdfFromWord(QByteArray docx);

    // Opens an existing ".docx" file; InvalidArgumentError "A local DOCX copy is required" else.
    Task<native::DesktopOpenResult> openWordCopy(QString path);
    // The handle resolved with symbolic links followed: FormatError "Invalid local document handle"
    // unless it lies inside the resolved root and ends with ".docx"; FileSystemError when missing.
    QString trackedFile(const QString &handle) const;

private:
    Task<QString> writeAndOpenCopy(QByteArray bytes, QString name);

    QString root_;
    QString temporaryFolder_;
    std::shared_ptr<native::DesktopOpener> opener_;
    std::shared_ptr<native::PdfConverter> converter_;
};

} // namespace rarade::offline
