/*
 * Builds a small DOCX in memory. docxWithPages turns page texts into the document XML and hands
 * it, with the content types and relationships parts, to storedZip, which writes the local
 * entries, then the central directory, then the end record. Each checksum, size and offset is
 * known before it is written, so nothing is patched afterwards. The functions are inline and keep
 * no state between calls.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Word documents made by the tests themselves: a stored (uncompressed) ZIP of the three parts a
// WordprocessingML package needs, with explicit page breaks between the pages.
namespace rarade::test {

// Bitwise form of the CRC-32 that ZIP uses: it starts from all ones and inverts at the end, so
// empty input gives 0.
inline quint32 zipCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0xE2 would otherwise be
        // sign-extended and disturb the upper 24 bits of crc.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is mixed in without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Appends the lowest bytes of value, least significant first, whatever the machine's own order:
// value 0x21 with bytes 2 adds 21 00. Higher bytes are dropped, and bytes must not exceed 4.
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
        // Taken before this entry's signature is appended, because the central directory has to
        // point at the start of the local header.
        const quint32 offset = quint32(out.size());
        const quint32 crc = zipCrc32(bytes);
        // The run of fields that a local header and its central directory record share, built once
        // so that the two cannot disagree.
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
    // The end record needs the place where the directory starts, so the size is read before
    // central is appended.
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

// A DOCX of the given pages of text, each after the first starting at an explicit page break.
inline QByteArray docxWithPages(const std::vector<QByteArray> &pages)
{
    QByteArray body;
    for (size_t i = 0; i < pages.size(); ++i) {
        body += "<w:p>";
        if (i > 0) {
            body += "<w:r><w:br w:type=\"page\"/></w:r>";
        }
        // The text is placed in the XML as it stands, so callers pass UTF-8 in which & and < are
        // already escaped.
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
