/*
 * Keeps DOCX copies on local disk for editing in a desktop program, and turns a DOCX into a PDF
 * for signing. Opening checks the name and bytes, writes the copy into a new folder, starts the
 * program and returns the path, which later calls take as their handle. Reopening and reading
 * resolve that handle first and refuse it outside the root. Reading compares hashes on a worker
 * thread, so unchanged content yields no bytes. No list of copies is held here: the handle and the
 * last saved hash stay with the caller.
 */
#include "app/offline/word_document.h"

#include "app/native/user_folders.h"
#include "app/offline/local_files_io.h"
#include "app/offline/recovery_queue_file.h"
#include "app/offline/sealed_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace rarade::offline {

namespace {

constexpr int maxWordNameLength = 180;
constexpr int maxStemLength = 100;

bool endsWithDocx(const QString &text)
{
    return text.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive);
}

// Expects a name that checkedWordFilename accepted, since the last five characters are dropped as
// the extension without a look. "Rent: May?.docx" gives "Rent_ May_".
QString cleanedStem(const QString &name)
{
    QString stem = name.left(name.size() - 5);
    for (QChar &c : stem) {
        if (QStringView(u"<>:\"|?*").contains(c)) {
            c = u'_';
        }
    }
    return stem.left(maxStemLength);
}

// A new folder prefix + six random characters inside parent, mode 0700.
QString freshFolder(const QString &parent, const char *prefix)
{
    // mkdtemp replaces the six X in this very buffer, so it has to be writable and holds the
    // created path afterwards.
    QByteArray pattern = QFile::encodeName(parent + u'/' + QLatin1String(prefix) + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        throw FileSystemError("Cannot create folder", parent, errno);
    }
    return QFile::decodeName(pattern);
}

// realpath needs an existing target, so a deleted copy, or a root that was never created, throws
// here instead of yielding a path.
QString resolved(const QString &path)
{
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer)) {
        throw FileSystemError("Cannot resolve path", path, errno);
    }
    return QFile::decodeName(buffer);
}

std::optional<QByteArray> readChanged(const QString &file, const QString &savedHash)
{
    // The size is tested before the file is opened, so an oversized copy is refused without
    // loading it.
    struct stat info { };
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) {
        throw FileSystemError("Cannot read file", file, errno);
    }
    if (info.st_size > maxWordBytes) {
        throw PlatformFailure(QStringLiteral("file_too_large"));
    }
    if (info.st_size < 4) {
        throw PlatformFailure(QStringLiteral("file_busy"));
    }
    QFile copy(file);
    if (!copy.open(QIODevice::ReadOnly)) {
        throw FileSystemError("Cannot read file", file, EIO);
    }
    // Asks for one byte past the limit because the file may have grown since stat: getting
    // 20,971,521 bytes proves it is too large without reading the rest.
    QByteArray bytes = copy.read(maxWordBytes + 1);
    if (bytes.size() > maxWordBytes) {
        throw PlatformFailure(QStringLiteral("file_too_large"));
    }
    if (wordBytesHash(bytes) == savedHash) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

QString checkedWordFilename(const QString &name)
{
    if (name.isEmpty() || name.size() > maxWordNameLength || !endsWithDocx(name)
        || hasPathOrControlCharacter(name)) {
        throw FormatError("A plain DOCX filename is required");
    }
    return name;
}

QString plainWordFilename(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("document.docx");
    }
    const QString extension = QStringLiteral(".docx");
    QString stem = endsWithDocx(name) ? name.left(name.size() - extension.size()) : name;
    // The extension keeps the case it was typed in, so "Lease.DOCX" comes back unchanged instead
    // of ending in ".docx".
    const QString kept = endsWithDocx(name) ? name.right(extension.size()) : extension;
    for (QChar &c : stem) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20) {
            c = u'_';
        }
    }
    // With a five-character extension, 175 of the 180 characters remain for the stem. If character
    // 175 is the low half of a pair, the cut moves to 174 and drops the whole pair.
    qsizetype room = maxWordNameLength - kept.size();
    // Never between the two halves of a character outside the basic plane.
    if (stem.size() > room && stem.at(room).isLowSurrogate()) {
        --room;
    }
    return stem.left(room) + kept;
}

// A test of size and signature only; the archive is not unpacked. An empty ZIP starts with a
// different record and is refused.
bool isDocxBytes(const QByteArray &bytes)
{
    return bytes.size() >= 4 && bytes.size() <= maxWordBytes
        && bytes.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

QString wordBytesHash(const QByteArray &bytes)
{
    return sha256Hex(bytes);
}

QString WordDocuments::defaultRoot()
{
    return native::applicationDataFolder() + QStringLiteral("/rarade_document_open_qa_direct_20261111");
}

WordDocuments::WordDocuments()
    : WordDocuments(Options {})
{
}

// Each option is replaced on its own when empty or null, so a caller can swap the opener, say, and
// keep the default root and converter.
WordDocuments::WordDocuments(Options options)
    : root_(options.root.isEmpty() ? defaultRoot() : std::move(options.root))
    , temporaryFolder_(
          options.temporaryFolder.isEmpty() ? QDir::tempPath() : std::move(options.temporaryFolder))
    , opener_(options.opener ? std::move(options.opener) : std::make_shared<native::XdgDesktopOpener>())
    , converter_(
          options.converter ? std::move(options.converter) : std::make_shared<native::LibreOfficeConverter>())
{
}

Task<native::DesktopOpenResult> WordDocuments::openWordCopy(QString path)
{
    if (!endsWithDocx(path) || !QFileInfo(path).isFile()) {
        throw InvalidArgumentError("A local DOCX copy is required");
    }
    // The opener gets an absolute path, so the result does not depend on the working directory of
    // the program it starts.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString mimeType = QString::fromLatin1(docxMimeType);
    co_return co_await opener_->open(absolute, mimeType);
}

// Name and bytes are checked before the disk is touched, so refused input leaves no folder behind.
// The handle is returned only once the program has opened the copy; after a failed opening the
// caller gets an exception and no handle.
Task<QString> WordDocuments::writeAndOpenCopy(QByteArray bytes, QString name)
{
    checkedWordFilename(name);
    if (!isDocxBytes(bytes)) {
        throw FormatError("Invalid DOCX copy");
    }
    if (!QDir().mkpath(root_)) {
        throw FileSystemError("Cannot create folder", root_, errno);
    }
    // A new folder for each call lets the same name be opened twice without the second copy
    // overwriting edits in the first.
    const QString folder = freshFolder(root_, "word-");
    const QString file = folder + QStringLiteral("/document-") + cleanedStem(name) + QStringLiteral(".docx");
    co_await writeLocalFile(file, std::move(bytes));
    const auto opened = co_await openWordCopy(file);
    if (opened == native::DesktopOpenResult::NoProgram) {
        throw PlatformFailure(QStringLiteral("no_document_app"));
    }
    if (opened != native::DesktopOpenResult::Opened) {
        throw PlatformFailure(QStringLiteral("document_open_failed"));
    }
    co_return file;
}

Task<> WordDocuments::openWordDocument(QByteArray bytes, QString name)
{
    co_await writeAndOpenCopy(std::move(bytes), std::move(name));
}

Task<QString> WordDocuments::openTrackedWordDocument(QByteArray bytes, QString name)
{
    co_return co_await writeAndOpenCopy(std::move(bytes), std::move(name));
}

QString WordDocuments::trackedFile(const QString &handle) const
{
    // Both sides are resolved before comparing, so ".." or a symbolic link cannot make an outside
    // file look like a copy. The added slash matters: with the root "/data/word", the file
    // "/data/word2/a.docx" does not match "/data/word/".
    const QString base = resolved(root_);
    const QString file = resolved(handle);
    if (!file.startsWith(base + u'/') || !endsWithDocx(file)) {
        throw FormatError("Invalid local document handle");
    }
    return file;
}

Task<> WordDocuments::reopenTrackedWordDocument(QString handle)
{
    const QString file = trackedFile(handle);
    const auto opened = co_await openWordCopy(file);
    if (opened != native::DesktopOpenResult::Opened) {
        throw PlatformFailure(QStringLiteral("no_document_app"));
    }
}

Task<std::optional<QByteArray>> WordDocuments::readTrackedWordDocument(QString handle, QString savedHash)
{
    const QString file = trackedFile(handle);
    // The job captures its own copies of the path and hash, so the worker uses nothing of this
    // object.
    auto job = [file, savedHash] { return readChanged(file, savedHash); };
    co_return co_await runOnWorker(std::move(job));
}

Task<QByteArray> WordDocuments::signingPdfFromWord(QByteArray docx)
{
    const QString folder = freshFolder(temporaryFolder_, "rarade-sign-");
    std::optional<QByteArray> pdf;
    // A failure is stored rather than passed on at once, so that the folder with the document's
    // text is removed on both paths before the caller sees the error.
    std::exception_ptr failure;
    try {
        const QString source = folder + QStringLiteral("/source.docx");
        const QString output = folder + QStringLiteral("/copy.pdf");
        co_await writeLocalFile(source, std::move(docx));
        const QString scratch = folder + QStringLiteral("/office");
        const bool converted = co_await converter_->convert(source, output, scratch);
        // Success reported by the converter is not enough: the output file must exist too, and its
        // first bytes are checked below.
        if (!converted || !QFileInfo::exists(output)) {
            throw StateError("Word PDF export failed");
        }
        QByteArray bytes = co_await readLocalFile(output);
        if (bytes.size() < 5 || !bytes.startsWith("%PDF-")) {
            throw StateError("Invalid PDF");
        }
        pdf = std::move(bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    QDir(folder).removeRecursively();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return QByteArray(*pdf);
}

} // namespace rarade::offline
