/*
 * Checks how copies of Word documents are named, written, opened, read back and turned into a PDF
 * for signing. Most tests use a fixture whose fake opener and converter are steered by their
 * members and record what they were given; the file system beneath them is real, inside a
 * temporary folder. A copy's path serves as its handle, which the later calls verify before
 * touching the file. The last test replaces the fake converter with an installed LibreOffice.
 */
#include "app/offline/recovery_queue_file.h"
#include "app/offline/word_document.h"
#include "tests/support/run_to_end.h"
#include "tests/support/word_test_docx.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>

namespace rarade::offline {
namespace {

using native::DesktopOpenResult;
using test::runToEnd;

class FakeOpener final : public native::DesktopOpener {
public:
    // Records the call before answering, so a test can find the path of a copy whose opening
    // failed.
    Task<DesktopOpenResult> open(QString path, QString mimeType) override
    {
        opened.push_back(path);
        mimeTypes.push_back(mimeType);
        co_return result;
    }
    DesktopOpenResult result = DesktopOpenResult::Opened;
    QStringList opened;
    QStringList mimeTypes;
};

// Looks at the source file and its folder during the call, because both are removed before
// signingPdfFromWord() returns.
class FakeConverter final : public native::PdfConverter {
public:
    Task<bool> convert(QString source, QString output, QString scratch) override
    {
        QFile in(source);
        if (in.open(QIODevice::ReadOnly)) {
            sourceBytes = in.readAll();
        }
        seenScratch = scratch;
        seenFolderExisted = QFileInfo(QFileInfo(source).path()).isDir();
        // A null array means that no output file appears at all, which is a different case from a
        // file with wrong content.
        if (!makes.isNull()) {
            QFile out(output);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(makes);
            }
        }
        // Independent of the output file, so a failed run that still left a PDF can be played as
        // well.
        co_return exitsCleanly;
    }
    bool exitsCleanly = true;
    QByteArray makes;
    QByteArray sourceBytes;
    QString seenScratch;
    bool seenFolderExisted = false;
};

const QByteArray docxBytes = test::docxWithPages({ "one" });

// Runs the task and returns the failure's code or message for comparison. A failure of another
// type passes through and fails the test on its own.
template<class Failure, class T> QString failureText(Task<T> task)
{
    try {
        runToEnd(std::move(task));
    } catch (const Failure &failure) {
        // Decided at compile time, so code() is required of PlatformFailure alone and the other
        // types need just what().
        if constexpr (std::is_same_v<Failure, PlatformFailure>) {
            return failure.code();
        } else {
            return QString::fromUtf8(failure.what());
        }
    }
    // Reached when the task ended without throwing. The empty text returned then also fails to
    // match the expected one.
    ADD_FAILURE() << "no failure of the expected kind";
    return {};
}

class WordDocumentTest : public ::testing::Test {
protected:
    WordDocumentTest()
    {
        WordDocuments::Options options;
        // The root is named but not created, so a test can tell from its absence that nothing was
        // written.
        options.root = dir_.filePath(QStringLiteral("root"));
        options.temporaryFolder = dir_.filePath(QStringLiteral("tmp"));
        options.opener = opener_;
        options.converter = converter_;
        // Must come before the options are moved into the documents object, after which the path
        // here can no longer be relied on.
        QDir().mkpath(options.temporaryFolder);
        documents_ = std::make_unique<WordDocuments>(std::move(options));
    }

    QString copyOf(const QByteArray &bytes, const QString &name)
    {
        return runToEnd(documents_->openTrackedWordDocument(bytes, name));
    }
    void overwrite(const QString &file, const QByteArray &bytes)
    {
        // Truncating matters when the new content is shorter: no tail of the old bytes may remain.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Lists the working folders still present after a conversion; an empty list means that it
    // cleaned up.
    QStringList signingFolders() const
    {
        return QDir(dir_.filePath(QStringLiteral("tmp")))
            .entryList({ QStringLiteral("rarade-sign-*") }, QDir::AllEntries);
    }

    // Declared first and therefore destroyed last, so the folder still exists while the documents
    // object goes away.
    QTemporaryDir dir_;
    std::shared_ptr<FakeOpener> opener_ = std::make_shared<FakeOpener>();
    std::shared_ptr<FakeConverter> converter_ = std::make_shared<FakeConverter>();
    std::unique_ptr<WordDocuments> documents_;
};

TEST_F(WordDocumentTest, RefusesNamesThatAreNotPlainDocxNamesBeforeWriting)
{
    // The first name has 176 letters and 5 characters of extension, 181 in all and one over the
    // limit. The others have a separator, a line break, no name, or an ending that is not .docx.
    const QStringList refused { QString(181 - 5, u'n') + QStringLiteral(".docx"), QStringLiteral("a/b.docx"),
        QStringLiteral("x.doc"), QStringLiteral("a\\b.docx"), QStringLiteral("line\nbreak.docx"), QString(),
        QStringLiteral("x.docx.pdf") };
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(failureText<FormatError>(documents_->openTrackedWordDocument(docxBytes, name)),
            QStringLiteral("A plain DOCX filename is required"));
        EXPECT_EQ(failureText<FormatError>(documents_->openWordDocument(docxBytes, name)),
            QStringLiteral("A plain DOCX filename is required"));
    }
    // The name is checked before the root folder is made, so a refused name leaves no trace on
    // disk.
    EXPECT_FALSE(QFileInfo::exists(documents_->root()));
    EXPECT_TRUE(opener_->opened.isEmpty());
    // Exactly at the limit: 175 and 5 make 180. The extension is accepted in any mix of cases.
    EXPECT_EQ(checkedWordFilename(QString(175, u'n') + QStringLiteral(".DocX")).size(), 180);
}

// Documents are named by users; their copies need a name the check above takes.
TEST(PlainWordFilename, MakesAnyDocumentNameACopyName)
{
    // The longest stem that fits, since .docx takes 5 of the 180 units.
    const QString n175 = QString(175, u'n');
    // "😀" is two UTF-16 units; cut at 175 units this stem would end in half of one.
    const QString smiles = QString(88, u'x') + QStringLiteral("😀").repeated(45);
    struct Case {
        const char *what;
        QString name;
        QString plain;
    };
    // A stem is cut to 175 units and the extension keeps its spelling. In the last row the stem
    // has 88 + 90 = 178 units; a cut at 175 would keep 43 emoji and half of the next, so it is cut
    // at 174 instead.
    const std::vector<Case> cases {
        { "no extension", QStringLiteral("Lease"), QStringLiteral("Lease.docx") },
        { "a slash", QStringLiteral("Lease 2/3.docx"), QStringLiteral("Lease 2_3.docx") },
        { "a backslash and controls", QStringLiteral("a\\b\tc\n.docx"), QStringLiteral("a_b_c_.docx") },
        { "empty", QString(), QStringLiteral("document.docx") },
        { "blank", QStringLiteral("  "), QStringLiteral("document.docx") },
        { "upper-case extension", QStringLiteral("Contract.DOCX"), QStringLiteral("Contract.DOCX") },
        { "another extension", QStringLiteral("Notice.exe"), QStringLiteral("Notice.exe.docx") },
        { "Arabic", QStringLiteral("عقد الإيجار"), QStringLiteral("عقد الإيجار.docx") },
        { "longest plain", n175 + QStringLiteral(".docx"), n175 + QStringLiteral(".docx") },
        { "one too long", n175 + QStringLiteral("n.docx"), n175 + QStringLiteral(".docx") },
        { "too long", QString(400, u'n') + QStringLiteral(".Docx"), n175 + QStringLiteral(".Docx") },
        { "too long without extension", QString(400, u'n'), n175 + QStringLiteral(".docx") },
        { "cut before a whole character", smiles, smiles.left(174) + QStringLiteral(".docx") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString plain = plainWordFilename(c.name);
        EXPECT_EQ(plain, c.plain);
        // Ties the two functions together: whatever plainWordFilename() makes has to pass the
        // check that guards the writing of copies.
        EXPECT_EQ(checkedWordFilename(plain), plain);
        EXPECT_EQ(plainWordFilename(plain), plain) << "a plain name stays as it is";
    }
}

// Cleaning for the disk goes further than the name check. Characters such as the colon and the
// question mark become underscores, the extension is lowered, and the stem is cut to 100
// characters, so 150 letters leave 100 behind the prefix.
TEST_F(WordDocumentTest, WritesEachCopyInAFreshFolderUnderItsCleanedName)
{
    struct Case {
        QString name;
        QString fileName;
    };
    const std::vector<Case> cases {
        { QStringLiteral("a:b?.DOCX"), QStringLiteral("document-a_b_.docx") },
        { QStringLiteral("<q>\"|*.docx"), QStringLiteral("document-_q____.docx") },
        { QString(150, u's') + QStringLiteral(".docx"),
            QStringLiteral("document-") + QString(100, u's') + QStringLiteral(".docx") },
        { QStringLiteral("عقد الإيجار.docx"), QStringLiteral("document-عقد الإيجار.docx") },
    };
    QStringList folders;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString handle = copyOf(docxBytes, c.name);
        const QFileInfo file(handle);
        EXPECT_EQ(file.fileName(), c.fileName);
        EXPECT_TRUE(file.dir().dirName().startsWith(QStringLiteral("word-")));
        // The word- folder must lie directly under the root, not deeper.
        EXPECT_EQ(QFileInfo(file.dir().path()).dir().absolutePath(), QDir(documents_->root()).absolutePath());
        QFile copy(handle);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), docxBytes);
        EXPECT_EQ(opener_->opened.last(), file.absoluteFilePath());
        EXPECT_EQ(opener_->mimeTypes.last(), QString::fromLatin1(docxMimeType));
        folders << file.dir().path();
    }
    // If two copies had shared a folder, removing duplicates would make the list shorter than the
    // number of cases.
    folders.removeDuplicates();
    EXPECT_EQ(folders.size(), qsizetype(cases.size()));
}

TEST_F(WordDocumentTest, RefusesBytesThatAreNoDocx)
{
    // A PDF, nothing, three bytes of the signature, and the signature of another ZIP record. The
    // last is well formed at the start but too long: 4 + (maximum - 3) is one byte over the
    // maximum.
    const std::vector<QByteArray> refused { QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"), QByteArray(),
        QByteArray("PK\x03", 3), QByteArray("PK\x05\x06", 4),
        QByteArray("PK\x03\x04", 4) + QByteArray(maxWordBytes - 3, 'x') };
    for (const auto &bytes : refused) {
        SCOPED_TRACE(bytes.left(8).toStdString());
        EXPECT_EQ(
            failureText<FormatError>(documents_->openTrackedWordDocument(bytes, QStringLiteral("a.docx"))),
            QStringLiteral("Invalid DOCX copy"));
    }
    EXPECT_TRUE(opener_->opened.isEmpty());
    // The four signature bytes alone are enough. The archive behind them is not examined when a
    // copy is written.
    EXPECT_NO_THROW(copyOf(QByteArray("PK\x03\x04", 4), QStringLiteral("four.docx")));
}

TEST_F(WordDocumentTest, AFailedOpenKeepsTheCopy)
{
    struct Case {
        DesktopOpenResult result;
        const char *open;
        const char *reopen;
    };
    // On the first open the two causes have different codes; on reopening both are reported as a
    // missing program.
    const std::vector<Case> cases {
        { DesktopOpenResult::NoProgram, "no_document_app", "no_document_app" },
        { DesktopOpenResult::Failed, "document_open_failed", "no_document_app" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.open);
        opener_->result = c.result;
        EXPECT_EQ(failureText<PlatformFailure>(
                      documents_->openTrackedWordDocument(docxBytes, QStringLiteral("m.docx"))),
            QLatin1String(c.open));
        const QString kept = opener_->opened.last();
        // The copy is written before the desktop is asked, and a failure there does not remove it,
        // so it can be reopened later.
        EXPECT_TRUE(QFileInfo(kept).isFile());
        EXPECT_EQ(failureText<PlatformFailure>(documents_->reopenTrackedWordDocument(kept)),
            QLatin1String(c.reopen));
    }
    opener_->result = DesktopOpenResult::Opened;
    const QString handle = copyOf(docxBytes, QStringLiteral("m.docx"));
    runToEnd(documents_->reopenTrackedWordDocument(handle));
    // Reopening hands over the same path and makes no new copy.
    EXPECT_EQ(opener_->opened.last(), handle);
}

TEST_F(WordDocumentTest, HandlesOutsideTheRootAreRefused)
{
    const QString handle = copyOf(docxBytes, QStringLiteral("inside.docx"));
    const QString folder = QFileInfo(handle).path();
    const QString outside = dir_.filePath(QStringLiteral("outside.docx"));
    overwrite(outside, docxBytes);
    // A link that lies inside the root but leads out of it: comparing the path text alone would
    // accept it.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link.docx")));
    overwrite(folder + QStringLiteral("/notes.txt"), docxBytes);
    ASSERT_TRUE(QFile::link(documents_->root(), dir_.filePath(QStringLiteral("root-alias"))));

    // Reached in turn by a link, directly, by climbing two folders up from root/word-..., by an
    // extension that is not .docx, and by naming the root itself. All of these exist, so the
    // refusal is not due to a missing file.
    const QStringList refused { folder + QStringLiteral("/link.docx"), outside,
        folder + QStringLiteral("/../../outside.docx"), folder + QStringLiteral("/notes.txt"),
        documents_->root() };
    for (const QString &bad : refused) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(failureText<FormatError>(documents_->readTrackedWordDocument(bad, QString())),
            QStringLiteral("Invalid local document handle"));
        EXPECT_EQ(failureText<FormatError>(documents_->reopenTrackedWordDocument(bad)),
            QStringLiteral("Invalid local document handle"));
    }
    // The same file through a link to the root itself is inside.
    const QString aliased
        = dir_.filePath(QStringLiteral("root-alias/")) + QDir(documents_->root()).relativeFilePath(handle);
    // The handle resolves to the same canonical path whichever way it is written, so a root
    // reached through a link does not make its own copies foreign.
    EXPECT_EQ(documents_->trackedFile(aliased), QFileInfo(handle).canonicalFilePath());
    // A missing file inside the root is a file system error and not an invalid handle, so callers
    // can tell a deleted copy from a wrong path.
    EXPECT_THROW(
        runToEnd(documents_->readTrackedWordDocument(folder + QStringLiteral("/gone.docx"), QString())),
        FileSystemError);
}

TEST_F(WordDocumentTest, ReadsTheUsersSavedEditsBack)
{
    const QString handle = copyOf(docxBytes, QStringLiteral("r.docx"));
    const QString saved = wordBytesHash(docxBytes);
    EXPECT_EQ(saved.size(), 64);
    // A hash equal to the one passed in gives no value, which means there is nothing new to save.
    EXPECT_FALSE(runToEnd(documents_->readTrackedWordDocument(handle, saved)).has_value());

    const QByteArray edited = test::docxWithPages({ "edited" });
    overwrite(handle, edited);
    EXPECT_EQ(
        runToEnd(documents_->readTrackedWordDocument(handle, saved)), std::optional<QByteArray>(edited));

    struct Case {
        QByteArray bytes;
        const char *code;
    };
    // Fewer than four bytes are taken for a save still in progress, which callers may try again.
    // One byte over the maximum is reported as its own failure, whatever the content.
    const std::vector<Case> cases {
        { QByteArray(), "file_busy" },
        { QByteArray("PK\x03", 3), "file_busy" },
        { QByteArray(maxWordBytes + 1, 'x'), "file_too_large" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        overwrite(handle, c.bytes);
        EXPECT_EQ(failureText<PlatformFailure>(documents_->readTrackedWordDocument(handle, saved)),
            QLatin1String(c.code));
    }
}

// A failed exit decides the result even if a PDF was written. After a clean exit the output must
// exist and begin with "%PDF-", so "%PDF" without the dash is refused.
TEST_F(WordDocumentTest, SigningConversionRemovesItsFolderWhateverHappens)
{
    struct Case {
        bool exitsCleanly;
        QByteArray makes;
        const char *failure; // nullptr: the PDF comes back
    };
    const std::vector<Case> cases {
        { false, QByteArray(), "Word PDF export failed" },
        { false, QByteArray("%PDF-1.7 made anyway"), "Word PDF export failed" },
        { true, QByteArray(), "Word PDF export failed" },
        { true, QByteArray("<html>"), "Invalid PDF" },
        { true, QByteArray("%PDF"), "Invalid PDF" },
        { true, QByteArray("%PDF-1.7 body"), nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.makes.toStdString());
        converter_->exitsCleanly = c.exitsCleanly;
        converter_->makes = c.makes;
        if (c.failure) {
            EXPECT_EQ(
                failureText<StateError>(documents_->signingPdfFromWord(docxBytes)), QLatin1String(c.failure));
        } else {
            EXPECT_EQ(runToEnd(documents_->signingPdfFromWord(docxBytes)), c.makes);
        }
        // The converter was given the unchanged DOCX, and its scratch path lay inside the signing
        // folder, so removing that one folder clears everything up.
        EXPECT_EQ(converter_->sourceBytes, docxBytes);
        EXPECT_TRUE(QFileInfo(converter_->seenScratch).path().contains(QStringLiteral("/rarade-sign-")));
        // Checked after the failing cases as well as the successful one.
        EXPECT_EQ(signingFolders(), QStringList());
    }
}

// Page objects, not the "/Pages" tree.
int pdfPages(const QByteArray &pdf)
{
    // The lookahead refuses a following letter: "/Type /Page/Parent" counts, "/Type /Pages" does
    // not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) {
        ++n;
    }
    return n;
}

TEST(WordPdfExport, LibreOfficeConvertsARealDocument)
{
    // A missing program fails the test instead of skipping it, so a machine without LibreOffice
    // does not pass unnoticed.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "LibreOffice Writer is missing: run scripts/setup";
    QTemporaryDir dir;
    WordDocuments::Options options;
    options.root = dir.filePath(QStringLiteral("root"));
    options.temporaryFolder = dir.path();
    // No converter is set here, so the conversion runs through the real one.
    options.opener = std::make_shared<FakeOpener>();
    WordDocuments documents(std::move(options));

    // Starting the real program takes far longer than the fakes do, hence the limit of 60 seconds
    // for this wait.
    const QByteArray pdf = runToEnd(
        documents.signingPdfFromWord(test::docxWithPages({ "first page", "second page", "third page" })),
        std::chrono::seconds(60));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // One page for each text passed in, which shows that the content was laid out and not just
    // that some PDF came back.
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_EQ(
        QDir(dir.path()).entryList({ QStringLiteral("rarade-sign-*") }, QDir::AllEntries), QStringList());
}

} // namespace
} // namespace rarade::offline
