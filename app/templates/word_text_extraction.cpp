#include "app/templates/word_text_extraction.h"

#include "app/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <zip.h>

#include <memory>

namespace rarade::templates {

namespace {

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

const char documentEntry[] = "word/document.xml";

// The archive over bytes, which must outlive it: libzip reads them in place.
Archive openArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw FormatError("archive");
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw FormatError("archive");
    }
    return Archive(archive);
}

// The declared sizes only: nothing is inflated to learn them.
void checkExpandedSize(zip_t *archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > WordTextLimits::entries) {
        throw FormatError("expanded_size");
    }
    zip_uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            throw FormatError("archive");
        }
        total += stat.size;
        // Each declared size is at most 2^64 - 1, so the sum is checked before it can wrap.
        if (stat.size > zip_uint64_t(WordTextLimits::expandedBytes)
            || total > zip_uint64_t(WordTextLimits::expandedBytes)) {
            throw FormatError("expanded_size");
        }
    }
}

// The document part, read into its declared size and one byte more: an entry that inflates past
// what it declares is refused at that byte instead of being followed.
QByteArray documentBytes(zip_t *archive)
{
    const zip_int64_t index = zip_name_locate(archive, documentEntry, 0);
    if (index < 0) {
        throw FormatError("document");
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > zip_uint64_t(WordTextLimits::documentBytes)) {
        throw FormatError("document");
    }
    const Entry entry(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!entry) {
        throw FormatError("document");
    }
    const qsizetype declared = qsizetype(stat.size);
    QByteArray bytes(declared + 1, Qt::Uninitialized);
    qsizetype read = 0;
    while (read < bytes.size()) {
        const zip_int64_t got
            = zip_fread(entry.get(), bytes.data() + read, zip_uint64_t(bytes.size() - read));
        if (got < 0) {
            throw FormatError("document");
        }
        if (got == 0) {
            break;
        }
        read += qsizetype(got);
    }
    if (read > declared) {
        throw FormatError("document");
    }
    bytes.truncate(read);
    return bytes;
}

// The bytes of one picked file, its size known before anything is read.
QByteArray fileBytes(const PickedFile &file)
{
    if (file.bytes) {
        if (file.bytes->isEmpty() || file.bytes->size() > WordTextLimits::fileBytes) {
            throw FormatError("size");
        }
        return *file.bytes;
    }
    const QFileInfo info(file.path);
    const qint64 size = file.size.value_or(info.size());
    if (!info.isFile() || size <= 0 || size > WordTextLimits::fileBytes) {
        throw FormatError("size");
    }
    QFile source(file.path);
    if (!source.open(QIODevice::ReadOnly)) {
        throw FormatError("size");
    }
    // A file that grew since it was measured is held to the same bound.
    QByteArray bytes = source.read(WordTextLimits::fileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > WordTextLimits::fileBytes) {
        throw FormatError("size");
    }
    return bytes;
}

} // namespace

QString wordMarkupText(const QByteArray &xml)
{
    // Stateless, so that a sequence cut off at the end counts as malformed too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString markup = decoder.decode(xml);
    if (decoder.hasError()) {
        throw FormatError("encoding");
    }
    // Only the wording Word shows: the runs' text, their tabs and breaks, a break after each
    // paragraph. Field codes, deleted text, drawing positions and the fallback copy Word keeps of
    // every text box are character data too, and stay out.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString text;
    int inText = 0;
    int inRun = 0;
    int inFallback = 0;
    qsizetype from = 0;
    QRegularExpressionMatchIterator tags = tag.globalMatch(markup);
    while (tags.hasNext()) {
        const QRegularExpressionMatch match = tags.next();
        if (inText > 0 && inFallback == 0) {
            text += QStringView(markup).mid(from, match.capturedStart() - from);
        }
        from = match.capturedEnd();
        const QStringView inside
            = QStringView(markup).mid(match.capturedStart() + 1, match.capturedLength() - 2);
        const bool closing = inside.startsWith(u'/');
        const bool empty = inside.endsWith(u'/');
        QStringView name = closing ? inside.mid(1) : inside;
        qsizetype end = 0;
        while (end < name.size() && name.at(end) != u'/' && !name.at(end).isSpace()) {
            ++end;
        }
        name = name.left(end);
        const auto count = [closing, empty](int &depth) {
            if (closing) {
                depth = qMax(0, depth - 1);
            } else if (!empty) {
                ++depth;
            }
        };
        if (name == u"w:t") {
            count(inText);
        } else if (name == u"w:r") {
            count(inRun);
        } else if (name == u"mc:Fallback") {
            count(inFallback);
        } else if (inFallback > 0) {
            continue;
        } else if (name == u"w:p" && (closing || empty)) {
            text += u'\n';
        } else if (inRun > 0 && !closing && name == u"w:tab") {
            text += u'\t';
        } else if (inRun > 0 && !closing && (name == u"w:br" || name == u"w:cr")) {
            text += u'\n';
        }
    }
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Last, so that "&amp;lt;" stays the text "&lt;" as the author wrote it.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u'\n') {
        ++first;
    }
    qsizetype last = text.size();
    while (last > first && text.at(last - 1) == u'\n') {
        --last;
    }
    return text.mid(first, last - first);
}

QString wordDocumentText(const QByteArray &docx)
{
    const Archive archive = openArchive(docx);
    checkExpandedSize(archive.get());
    return wordMarkupText(documentBytes(archive.get()));
}

std::vector<QString> extractWordTexts(const std::vector<PickedFile> &files)
{
    std::vector<QString> texts;
    qint64 joined = 0;
    for (const PickedFile &file : files) {
        QString text = wordDocumentText(fileBytes(file));
        joined += text.size() + (texts.empty() ? 0 : 1);
        if (joined > WordTextLimits::batchCharacters) {
            throw FormatError("batch");
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

QString wordingWithTexts(const QString &wording, const std::vector<QString> &texts)
{
    QStringList parts;
    if (!wording.isEmpty()) {
        parts << wording;
    }
    for (const QString &text : texts) {
        if (!text.isEmpty()) {
            parts << text;
        }
    }
    return parts.join(QLatin1String("\n\n"));
}

} // namespace rarade::templates
