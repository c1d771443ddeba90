/*
 * Builds small PDF, PNG and Word files as byte arrays in memory. A document's index picks its kind
 * through fileKindOf, and kindFacts ties that kind to a suffix, a media type and the maker that
 * fileBytes calls. The PDF makers write page content and leave object numbers and offsets to
 * writtenPdf, the passport packs raw pixels into PNG chunks, and the Word file is three XML parts
 * joined by zipOf. Nothing is kept between calls.
 */
#include "app/net/demo/demo_office_files.h"

#include <zlib.h>

#include <vector>

namespace rarade::demo {

namespace {

quint32 crcOf(const QByteArray &bytes, quint32 crc = 0)
{
    return quint32(crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// ZIP numbers have the lowest byte first: 20 in two bytes is 14 00 in hex. Higher bits than the
// byte count holds are dropped.
void putLittle(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// PNG numbers have the highest byte first: a width of 360 (hex 168) becomes 00 00 01 68.
void putBig(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(char((value >> shift) & 0xFF));
    }
}

// A ZIP of the parts as they are (method "stored"): a Word package needs nothing more, and the
// parts are a few hundred bytes each.
QByteArray zipOf(const std::vector<std::pair<QByteArray, QByteArray>> &parts)
{
    QByteArray out;
    QByteArray directory;
    for (const auto &[name, bytes] : parts) {
        // Taken before this part is appended, so that it points at the part's local header, where
        // its directory entry must send a reader. The first part is at 0.
        const quint32 offset = quint32(out.size());
        // These 26 bytes stand both in the local header and in the directory entry, so they are
        // built once and added to each. Their order and widths are fixed by the ZIP format.
        QByteArray header;
        putLittle(header, 20, 2); // version needed to extract
        putLittle(header, 0, 2); // flags
        putLittle(header, 0, 2); // stored
        putLittle(header, 0, 2); // time
        putLittle(header, 0x21, 2); // 1980-01-01
        putLittle(header, crcOf(bytes), 4);
        // Packed and unpacked size, equal because nothing is compressed.
        putLittle(header, quint32(bytes.size()), 4);
        putLittle(header, quint32(bytes.size()), 4);
        putLittle(header, quint32(name.size()), 2);
        putLittle(header, 0, 2); // extra field
        out += QByteArrayLiteral("PK\x03\x04") + header + name + bytes;
        directory += QByteArrayLiteral("PK\x01\x02");
        putLittle(directory, 20, 2); // made by
        directory += header;
        putLittle(directory, 0, 2); // comment
        putLittle(directory, 0, 2); // disk
        putLittle(directory, 0, 2); // internal attributes
        putLittle(directory, 0, 4); // external attributes
        putLittle(directory, offset, 4);
        directory += name;
    }
    // Read before the directory is appended: the closing record must tell where it starts.
    const quint32 directoryOffset = quint32(out.size());
    out += directory + QByteArrayLiteral("PK\x05\x06");
    putLittle(out, 0, 4); // this disk, the directory's disk
    putLittle(out, quint32(parts.size()), 2);
    putLittle(out, quint32(parts.size()), 2);
    putLittle(out, quint32(directory.size()), 4);
    putLittle(out, directoryOffset, 4);
    putLittle(out, 0, 2); // comment
    return out;
}

// The length counts the data alone, while the checksum also covers the four letters of the type.
// IEND, which has no data, is written with length 0 and still needs its checksum.
void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBig(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    putBig(out, crcOf(typed));
}

struct Rgb {
    quint8 r, g, b;
};

// Each kind's file ending, media type and file, in the order of FileKind.
struct KindFacts {
    const char *suffix;
    const char *mediaType;
    QByteArray (*make)(int number);
};
// factsOf indexes this table with the value of the FileKind, so a new or moved enumerator needs
// its row changed with it.
constexpr KindFacts kindFacts[] = {
    { ".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        powerOfAttorneyDocx },
    { ".png", "image/png", passportPng },
    { ".pdf", "application/pdf", memorandumPdf },
};

const KindFacts &factsOf(FileKind kind)
{
    return kindFacts[static_cast<int>(kind)];
}

} // namespace

FileKind fileKindOf(int index)
{
    // Indexes 0, 1 and 2 give word, picture and pdf, and 3 is word again. A negative index could
    // give a value outside the enumeration.
    return static_cast<FileKind>(index % 3);
}

QString fileSuffix(FileKind kind)
{
    return QString::fromLatin1(factsOf(kind).suffix);
}

QByteArray mediaType(FileKind kind)
{
    return QByteArray(factsOf(kind).mediaType);
}

QByteArray fileBytes(int index)
{
    // Index 4 is a picture (4 % 3 = 1) and is made by passportPng(5).
    return factsOf(fileKindOf(index)).make(index + 1);
}

static QByteArray writtenPdf(const std::vector<QByteArray> &objects);

// One A4 page in the standard Helvetica (Latin text only: an Arabic face would have to be
// embedded), with grey bars standing for the memorandum's paragraphs.
QByteArray memorandumPdf(int number)
{
    QByteArray content = "BT /F1 22 Tf 72 770 Td (Demo office - memorandum " + QByteArray::number(number)
        + ") Tj ET\nBT /F1 12 Tf 72 745 Td (Sample data only: no real case or person.) Tj ET\n0.82 g\n";
    for (int line = 0; line < 14; ++line) {
        const int width = line % 5 == 4 ? 260 : 451;
        content
            += "72 " + QByteArray::number(700 - line * 24) + " " + QByteArray::number(width) + " 10 re f\n";
    }
    // References such as 2 0 R are positions in this list counted from 1, so moving an object
    // means renumbering them. The content is finished first because Length must be the stream's
    // exact byte count.
    return writtenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// The objects numbered from 1 in order, with their cross-reference table; object 1 is the catalog.
static QByteArray writtenPdf(const std::vector<QByteArray> &objects)
{
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Noted before the object is written; the first is 9, just after the version line.
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        // Each entry is exactly 20 bytes.
        out += QByteArray::number(qlonglong(offset)).rightJustified(10, '0') + " 00000 n \n";
    }
    // A reader starts from the end of the file: startxref leads it to the table and Root to the
    // catalog. Size counts the free entry 0 too, so five objects give 6.
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1))
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return out;
}

// A book of the library as the demo holds it: its pages in the standard Helvetica (Latin text
// only), each with its title, its page number and grey bars standing for the articles' lines.
QByteArray libraryBookPdf(const QByteArray &title, int pages)
{
    // 1 catalog, 2 pages, 3 font, then per page its page object and its content.
    std::vector<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" };
    QByteArray kids;
    for (int page = 1; page <= pages; ++page) {
        // Page 1 is object 4 with its content in 5, page 2 is object 6 with 7. The number is taken
        // before the two pushes below, which must stay together and in this order.
        const int pageObject = int(objects.size()) + 1;
        kids += QByteArray::number(pageObject) + " 0 R ";
        // The title goes into a PDF string as it is, so it must hold no backslash or unbalanced
        // parenthesis. Pages 1, 2 and 3 show articles 1, 4 and 7.
        QByteArray content = "BT /F1 16 Tf 60 790 Td (" + title + ") Tj ET\n"
            + "BT /F1 11 Tf 60 770 Td (Demo office library - sample text only) Tj ET\n"
            + "BT /F1 13 Tf 60 730 Td (Article " + QByteArray::number(page * 3 - 2) + ") Tj ET\n0.78 g\n";
        for (int line = 0; line < 24; ++line) {
            const int width = (line + page) % 6 == 5 ? 240 : 475;
            content += "60 " + QByteArray::number(705 - line * 24) + " " + QByteArray::number(width)
                + " 9 re f\n";
        }
        content += "0 g BT /F1 10 Tf 290 40 Td (" + QByteArray::number(page) + ") Tj ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents "
            + QByteArray::number(pageObject + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back(
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    // Object 2 was held open by an empty entry, since the list of kids is known only after the
    // loop.
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages) + " >>";
    return writtenPdf(objects);
}

// A passport page drawn in blocks: a band, the photograph's place, the lines of its fields and
// the machine-readable zone; the number shifts the field lines so that no two scans are alike.
QByteArray passportPng(int number)
{
    constexpr int width = 360;
    constexpr int height = 240;
    const Rgb paper { 246, 242, 232 };
    const Rgb band { 32, 64, 104 };
    const Rgb photo { 196, 200, 208 };
    const Rgb ink { 110, 120, 140 };
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // filter "none"
        for (int x = 0; x < width; ++x) {
            Rgb pixel = paper;
            // Stripes of 8 rows start at 64, 90, 116, 142 and 168 and end at 330, 300 or 270. With
            // number 1, the first gives (2 + 1) % 3 = 0 and ends at 330, the second (3 + 1) % 3 =
            // 1 and ends at 300.
            const bool fieldLine = x >= 140 && x < 330 - ((y / 26 + number) % 3) * 30 && y >= 64 && y < 184
                && (y - 64) % 26 < 8;
            const bool zone
                = y >= 200 && y < 228 && x >= 20 && x < 340 && (x / 8) % 2 == 0 && (y - 200) % 16 < 10;
            if (y < 40) {
                pixel = band;
            } else if (x >= 24 && x < 120 && y >= 60 && y < 180) {
                pixel = photo;
            } else if (fieldLine || zone) {
                pixel = ink;
            }
            raw.append(char(pixel.r));
            raw.append(char(pixel.g));
            raw.append(char(pixel.b));
        }
    }
    // compressBound gives the worst case for the buffer. compress2 then sets packedSize to the
    // length it wrote, and truncate drops the uninitialised tail.
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
        reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), Z_BEST_COMPRESSION);
    packed.truncate(qsizetype(packedSize));

    QByteArray header;
    putBig(header, width);
    putBig(header, height);
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter set, no interlace
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", QByteArray());
    return out;
}

QByteArray powerOfAttorneyDocx(int number)
{
    // The path word/document.xml stands here, in the relation below and as the part's name in the
    // ZIP. The three must agree, or a reader cannot find the text.
    const QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" "
                             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                             "<Override PartName=\"/word/document.xml\" "
                             "ContentType=\"application/"
                             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                             "</Types>";
    const QByteArray relations
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>";
    const QString lines[] = {
        QStringLiteral("وكالة خاصة — مستند تدريبي ") + QString::number(number),
        QStringLiteral(
            "أنا الموكل المذكور في ملف القضية، أوكل المكتب التجريبي في متابعة القضية أمام المحاكم."),
        QStringLiteral("هذا مستند تدريبي ببيانات وهمية."),
    };
    QByteArray paragraphs;
    for (const QString &line : lines) {
        // The bidi mark sets the paragraph from right to left and rtl does the same for the run.
        // The text is not escaped, so a line must not contain & or <.
        paragraphs += "<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr><w:t>" + line.toUtf8()
            + "</w:t></w:r></w:p>";
    }
    const QByteArray document
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + paragraphs + "</w:body></w:document>";
    return zipOf({ { "[Content_Types].xml", types }, { "_rels/.rels", relations },
        { "word/document.xml", document } });
}

} // namespace rarade::demo
