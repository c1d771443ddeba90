#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <cstring>
#include <utility>
#include <vector>

// Word documents made by the tests themselves: a stored (uncompressed) ZIP of the three parts a
// WordprocessingML package needs, with explicit page breaks between the pages; archives whose
// entries are deflated by libzip's writer; and archives whose headers declare other sizes than
// their entries hold.
namespace rarade::test {

inline quint32 zipCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A ZIP archive holding the files uncompressed, with an empty archive comment.
inline QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>> &files)
{
    QByteArray out;
    QByteArray central;
    for (const auto &[name, bytes] : files) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = zipCrc32(bytes);
        QByteArray common;
        putLe(common, 20, 2); // version needed
        putLe(common, 0, 2); // flags
        putLe(common, 0, 2); // stored
        putLe(common, 0, 2); // time
        putLe(common, 0x21, 2); // date 1980-01-01
        putLe(common, crc, 4);
        putLe(common, quint32(bytes.size()), 4);
        putLe(common, quint32(bytes.size()), 4);
        putLe(common, quint32(name.size()), 2);
        putLe(common, 0, 2); // extra
        out.append("PK\x03\x04", 4);
        out.append(common);
        out.append(name);
        out.append(bytes);
        central.append("PK\x01\x02", 4);
        putLe(central, 20, 2); // made by
        central.append(common);
        putLe(central, 0, 2); // comment
        putLe(central, 0, 2); // disk
        putLe(central, 0, 2); // internal attributes
        putLe(central, 0, 4); // external attributes
        putLe(central, offset, 4);
        central.append(name);
    }
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    out.append("PK\x05\x06", 4);
    putLe(out, 0, 2);
    putLe(out, 0, 2);
    putLe(out, quint32(files.size()), 2);
    putLe(out, quint32(files.size()), 2);
    putLe(out, quint32(central.size()), 4);
    putLe(out, centralOffset, 4);
    putLe(out, 0, 2);
    return out;
}

// A ZIP archive of the files deflated, as libzip writes it.
inline QByteArray deflatedZip(const std::vector<std::pair<QByteArray, QByteArray>> &files)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(out);
    zip_t *archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto &[name, bytes] : files) {
        zip_source_t *entry = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), entry, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    QByteArray written;
    if (zip_close(archive) == 0 && zip_source_open(out) == 0) {
        char chunk[65536];
        zip_int64_t got = 0;
        while ((got = zip_source_read(out, chunk, sizeof chunk)) > 0) {
            written.append(chunk, qsizetype(got));
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    zip_error_fini(&error);
    return written;
}

// The archive with the uncompressed size its local and central headers declare for name replaced
// by size; the entry's bytes stay as they are.
inline QByteArray declaringSize(QByteArray zip, const QByteArray &name, quint32 size)
{
    auto le16 = [&zip](qsizetype at) { return int(quint8(zip[at])) | int(quint8(zip[at + 1])) << 8; };
    auto patch = [&zip, size](qsizetype at) {
        for (int i = 0; i < 4; ++i) {
            zip[at + i] = char((size >> (8 * i)) & 0xFF);
        }
    };
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        if (std::memcmp(zip.constData() + at, "PK\x03\x04", 4) == 0
            && zip.mid(at + 30, le16(at + 26)) == name) {
            patch(at + 22);
        } else if (std::memcmp(zip.constData() + at, "PK\x01\x02", 4) == 0
            && zip.mid(at + 46, le16(at + 28)) == name) {
            patch(at + 24);
        }
    }
    return zip;
}

// A DOCX of the given pages of text, each after the first starting at an explicit page break.
inline QByteArray docxWithPages(const std::vector<QByteArray> &pages)
{
    QByteArray body;
    for (size_t i = 0; i < pages.size(); ++i) {
        body += "<w:p>";
        if (i > 0) {
            body += "<w:r><w:br w:type=\"page\"/></w:r>";
        }
        body += "<w:r><w:t>" + pages[i] + "</w:t></w:r></w:p>";
    }
    const QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" "
                             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                             "</Types>";
    const QByteArray rels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
          "2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
          "</Relationships>";
    const QByteArray document
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + body + "</w:body></w:document>";
    return storedZip(
        { { "[Content_Types].xml", types }, { "_rels/.rels", rels }, { "word/document.xml", document } });
}

} // namespace rarade::test
