/*
 * Checks how Word files become template wording, from the archive's bounds down to single markup
 * elements. The import cases build archives in memory, write them to a temporary folder and pass
 * the picked paths to extractWordTexts, which gives the texts or throws a FormatError naming the
 * bound. The later tests skip the disk: wordMarkupText gets bare XML, wordDocumentText gets a
 * whole archive's bytes, and wordingWithTexts joins texts already read to existing wording.
 */
#include "app/core/errors.h"
#include "app/net/demo/demo_office_files.h"
#include "app/templates/word_text_extraction.h"
#include "tests/support/word_test_docx.h"
#include "tests/templates/word_text_extraction_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace rarade::test {
namespace {

using templates::extractWordTexts;
using templates::WordTextLimits;

// One import: the files made for it, and either the texts it gives or the bound it fails on.
struct ImportCase {
    const char *name;
    // A function rather than the bytes themselves, so that an archive of many MiB is built when
    // its case runs and not while the table is being registered.
    std::function<std::vector<QByteArray>()> files;
    std::vector<QString> texts;
    // Compared with the FormatError's text. Cases that should succeed leave it out, which makes it
    // nullopt.
    std::optional<const char *> failure;
};

// GoogleTest finds this through the type's namespace, so it must stay beside ImportCase. A failing
// case then prints its name.
void PrintTo(const ImportCase &row, std::ostream *out)
{
    *out << row.name;
}

// A document that is a stored archive of exactly size bytes: a padding entry fills it up.
QByteArray docxOfSize(qint64 size)
{
    const QByteArray document = documentXml("x");
    // Measured with an empty padding entry, so names and headers are already counted. Stored data
    // is not compressed, so each padding byte adds exactly one byte to the archive. size must be
    // at least this bare size.
    const qint64 bare = storedZip({ { "word/document.xml", document }, { "pad", {} } }).size();
    return storedZip({ { "word/document.xml", document }, { "pad", QByteArray(size - bare, 'p') } });
}

// An archive of the document and as many empty entries as make count in all.
QByteArray docxWithEntries(int count)
{
    std::vector<std::pair<QByteArray, QByteArray>> files { { "word/document.xml", documentXml("x") } };
    // Starts at 1 because the document is the first entry: a count of 2000 adds e1 to e1999.
    for (int i = 1; i < count; ++i) {
        files.emplace_back("e" + QByteArray::number(i), QByteArray());
    }
    return storedZip(files);
}

// An archive whose entries declare total bytes in all, the document's own size among them.
QByteArray docxDeclaring(qint64 total)
{
    const QByteArray document = documentXml("x");
    // Only the declared size changes; the padding still holds ten bytes, so no huge file is
    // needed. The document with "x" is 54 bytes, so a total of 52,428,800 makes the padding
    // declare 52,428,746. The result must fit in 32 bits.
    return declaringSize(storedZip({ { "word/document.xml", document }, { "pad", "0123456789" } }), "pad",
        quint32(total - document.size()));
}

// A deflated document whose headers declare fewer bytes than it inflates to.
QByteArray docxYieldingMore()
{
    // The markup adds 53 bytes to the 4000, so the document inflates to 4053 bytes while its
    // headers declare 3953. Both are far below the document bound, which leaves the mismatch as
    // the reason for refusal.
    const QByteArray document = documentXml(QByteArray(4000, 'y'));
    return declaringSize(deflatedZip({ { "word/document.xml", document } }), "word/document.xml",
        quint32(document.size() - 100));
}

class WordTextImport : public ::testing::TestWithParam<ImportCase> { };

TEST_P(WordTextImport, ReadsWithinEveryBoundAndRefusesPastIt)
{
    const ImportCase &row = GetParam();
    // Must outlive the extraction: the files are picked by path, and the folder is deleted with
    // this object.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<PickedFile> picked = filesOnDisk(folder, row.files());
    if (row.failure) {
        try {
            extractWordTexts(picked);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "read, expected " << *row.failure;
        } catch (const FormatError &error) {
            EXPECT_EQ(error.text(), QLatin1String(*row.failure));
        }
    } else {
        EXPECT_EQ(extractWordTexts(picked), row.texts);
    }
}

// Bounds are tested in pairs, the last accepted value and the first refused one. The byte sizes
// follow WordTextLimits, but the 2000 entries and 30,000 characters are written out and need
// editing if those bounds move. Case names become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bounds, WordTextImport,
    ::testing::Values(
        ImportCase { "file_of_20_MiB", [] { return std::vector { docxOfSize(WordTextLimits::fileBytes) }; },
            { QStringLiteral("x") } },
        ImportCase { "file_a_byte_over_20_MiB",
            [] { return std::vector { docxOfSize(WordTextLimits::fileBytes + 1) }; }, {}, "size" },
        ImportCase { "empty_file", [] { return std::vector { QByteArray() }; }, {}, "size" },
        ImportCase { "not_an_archive",
            [] { return std::vector { QByteArray("PK\x03\x04 but nothing more") }; }, {}, "archive" },
        ImportCase {
            "2000_entries", [] { return std::vector { docxWithEntries(2000) }; }, { QStringLiteral("x") } },
        ImportCase {
            "2001_entries", [] { return std::vector { docxWithEntries(2001) }; }, {}, "expanded_size" },
        ImportCase { "declared_sizes_of_50_MiB",
            [] { return std::vector { docxDeclaring(WordTextLimits::expandedBytes) }; },
            { QStringLiteral("x") } },
        ImportCase { "declared_sizes_past_50_MiB",
            [] { return std::vector { docxDeclaring(WordTextLimits::expandedBytes + 1) }; }, {},
            "expanded_size" },
        ImportCase { "document_of_2_MiB",
            [] { return std::vector { docxOf(documentOfSize(WordTextLimits::documentBytes)) }; },
            { QStringLiteral("x") } },
        ImportCase { "document_a_byte_over_2_MiB",
            [] { return std::vector { docxOf(documentOfSize(WordTextLimits::documentBytes + 1)) }; }, {},
            "document" },
        ImportCase { "document_missing",
            [] {
                // A valid archive with readable text, but under another entry name: the document
                // is looked up by its path, not by its content.
                return std::vector { storedZip({ { "word/other.xml", documentXml("x") } }) };
            },
            {}, "document" },
        ImportCase { "document_inflating_past_its_declared_size",
            [] { return std::vector { docxYieldingMore() }; }, {}, "document" },
        ImportCase { "deflated_document",
            [] {
                // The other accepted cases use stored entries, so this one shows that compressed
                // documents are read too.
                return std::vector { deflatedZip({ { "word/document.xml", documentXml("x") } }) };
            },
            { QStringLiteral("x") } },
        ImportCase { "malformed_utf8_inside", [] { return std::vector { docxOf("<w:t>a\xC3\x28 b</w:t>") }; },
            {}, "encoding" },
        ImportCase { "utf8_cut_off_at_the_end", [] { return std::vector { docxOf("<w:t>a</w:t>\xD8") }; }, {},
            "encoding" },
        ImportCase { "batch_of_30000_characters",
            [] { return std::vector { docxOf(documentXml(QByteArray(30'000, 'c'))) }; },
            { QString(30'000, u'c') } },
        ImportCase { "batch_of_30001_characters",
            [] { return std::vector { docxOf(documentXml(QByteArray(30'001, 'c'))) }; }, {}, "batch" },
        // Two texts of 15,000 are 30,001 characters with the line break that joins them.
        ImportCase { "batch_joined_past_30000",
            [] {
                const QByteArray half = docxOf(documentXml(QByteArray(15'000, 'c')));
                return std::vector { half, half };
            },
            {}, "batch" },
        ImportCase { "a_bad_file_fails_the_whole_batch",
            [] {
                // The good file comes first, so its text "A" has to be given up when the empty
                // second file fails.
                return std::vector { docxOf(documentXml("A")), QByteArray() };
            },
            {}, "size" }),
    [](const ::testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

TEST(WordMarkupText, KeepsTheRunsTextAndDecodesTheNamedEntitiesOnce)
{
    struct Row {
        const char *xml;
        const char *text;
    };
    // Decoding the ampersand before the other entities would turn the first row into "a < b".
    // Numeric references are left as written, spaces inside a run are kept, and a line break
    // stands between paragraphs but not after the last.
    const Row rows[] = {
        // Decoded once: the author's "&lt;" stays as written.
        { "<w:p><w:r><w:t>a &amp;lt; b</w:t></w:r></w:p>", "a &lt; b" },
        { "<w:t>&lt;&gt;&quot;&apos;&amp;</w:t>", "<>\"'&" },
        { "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>", "one\ntwo" },
        // An empty paragraph is a blank line between two others.
        { "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>two</w:t></w:r></w:p>", "one\n\ntwo" },
        { "<w:t>&#1575;</w:t>", "&#1575;" },
        { "<w:t xml:space=\"preserve\"> بسم الله </w:t>", " بسم الله " },
        // Text outside the runs' w:t is not wording.
        { "<?xml version=\"1.0\"?>\r\n<w:document><w:body>stray<w:p/></w:body></w:document>", "" },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(templates::wordMarkupText(QByteArray(row.xml)), QString::fromUtf8(row.text)) << row.xml;
    }
}

// Word files as Word writes them, each around one thing that is not wording.
TEST(WordDocumentText, ReadsOnlyTheWordingOfRealDocumentShapes)
{
    struct Row {
        const char *name;
        QByteArray body;
        const char *text;
    };
    // Wraps each body in the declaration, namespaces and section settings of a full document, none
    // of which may show up in the text.
    const auto document = [](const QByteArray &body) {
        return docxOf("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<w:document xmlns:w=\"w\" xmlns:mc=\"mc\" xmlns:wp=\"wp\"><w:body>"
            + body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>");
    };
    // Each row guards one distinction. A w:tab in a run is a tab character, but one in the
    // paragraph's tab stops is not. A text box stored as both choice and fallback is read once. A
    // field gives its result without its instruction, and deleted text is dropped. Picture offsets
    // are numbers in the markup, not wording. Empty paragraphs alone give an empty text, not line
    // breaks.
    const Row rows[] = {
        { "TabAndBreak",
            "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
            "<w:r><w:t>Sender's name</w:t></w:r><w:r><w:tab/><w:t>Company Name</w:t><w:br/>"
            "<w:t>Muscat</w:t><w:cr/><w:t>Oman</w:t></w:r></w:p>",
            "Sender's name\tCompany Name\nMuscat\nOman" },
        { "TextBoxInChoiceAndFallback",
            "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor>"
            "<wp:positionH><wp:posOffset>30124400</wp:posOffset></wp:positionH>"
            "<wp:extent cx=\"4000020000\"/><w:txbxContent><w:p><w:r><w:t>In the box</w:t></w:r></w:p>"
            "</w:txbxContent></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent>"
            "<w:p><w:r><w:t>In the box</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback>"
            "</mc:AlternateContent></w:r><w:r><w:t>After</w:t></w:r></w:p>",
            "In the box\nAfter" },
        { "FieldCodeAndResult",
            "<w:p><w:r><w:t xml:space=\"preserve\">Date: </w:t></w:r><w:r><w:fldChar "
            "w:fldCharType=\"begin\"/>"
            "</w:r><w:r><w:instrText xml:space=\"preserve\"> DATE \\@\"MMMM d, yyyy\" </w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>December 28, 2026</w:t></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
            "<w:p><w:fldSimple w:instr=\" DOCVARIABLE Company \"><w:r><w:t>Rarade</w:t></w:r></w:fldSimple>"
            "<w:r><w:delText>removed</w:delText></w:r></w:p>",
            "Date: December 28, 2026\nRarade" },
        { "AnchoredPicture",
            "<w:p><w:r><w:drawing><wp:anchor><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH>"
            "<wp:posOffset>30124400</wp:posOffset></wp:positionH><wp:positionV><wp:posOffset>"
            "4000020000</wp:posOffset></wp:positionV></wp:anchor></w:drawing></w:r>"
            "<w:r><w:t>Under the seal</w:t></w:r></w:p>",
            "Under the seal" },
        { "EmptyBody", "<w:p/><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:p>", "" },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(templates::wordDocumentText(document(row.body)), QString::fromUtf8(row.text)) << row.name;
    }
}

// The demo office's powers of attorney are Word files that the import reads as any other.
TEST(WordDocumentText, ReadsTheDemoOfficesPowerOfAttorney)
{
    // The argument 4 returns as the number in the first line. The text ends without a line break.
    EXPECT_EQ(templates::wordDocumentText(demo::powerOfAttorneyDocx(4)),
        QStringLiteral(
            "وكالة خاصة — مستند تدريبي 4\n"
            "أنا الموكل المذكور في ملف القضية، أوكل المكتب التجريبي في متابعة القضية أمام المحاكم.\n"
            "هذا مستند تدريبي ببيانات وهمية."));
}

TEST(WordingWithTexts, AddsTheNonEmptyTextsAfterBlankLines)
{
    // The empty middle text is skipped together with its separator; otherwise A and B would be
    // three blank lines apart. Empty wording likewise adds no blank line in front of A, and an
    // empty list leaves the wording unchanged.
    const std::vector<QString> texts { QStringLiteral("A"), QString(), QStringLiteral("B") };
    EXPECT_EQ(templates::wordingWithTexts(QStringLiteral("W"), texts), QStringLiteral("W\n\nA\n\nB"));
    EXPECT_EQ(templates::wordingWithTexts(QString(), texts), QStringLiteral("A\n\nB"));
    EXPECT_EQ(templates::wordingWithTexts(QStringLiteral("W"), {}), QStringLiteral("W"));
}

} // namespace
} // namespace rarade::test
