// The owner's local office archive against the fake server, in a temporary home folder.
#include "app/core/errors.h"
#include "app/native/digest.h"
#include "app/native/local_files.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/token_vault.h"
#include "app/office/local_office_archive.h"
#include "app/offline/word_document.h"
#include "tests/support/page_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <zip.h>

namespace rarade::test {
namespace {

// Runs the office archive against routed server lists and real files in a temporary home, then
// checks the files on disk, the requests sent and the errors thrown. SetUp() signs in an owner who
// may manage backups and serves four empty lists, so a test replaces just the lists it cares
// about. serve() answers through listing(), which cuts the records into pages. run() and
// failureOf() take their settings from options(), which reads files_ and keepsOwners_ from the
// fixture; a test changes those before it starts a run.
QByteArray pageOf(const FakeRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toLatin1();
}

// The records' pages as the server lists them, 100 a page, with their total.
FakeReply listing(const FakeRequest &request, const std::vector<Json> &records)
{
    const qsizetype page = pageOf(request).toLongLong();
    Json items = Json::array();
    // With 250 records, page 3 starts at index 200 and stops at 249. A missing page number reads
    // as 0 and starts at -100, so the condition ends the loop at once and the list is empty. The
    // total is always that of all the records.
    for (qsizetype i = (page - 1) * 100; i >= 0 && i < qsizetype(records.size()) && i < page * 100; ++i) {
        items.push_back(records[size_t(i)]);
    }
    return jsonReply(Json { { "items", items }, { "total", records.size() } });
}

class LocalOfficeArchiveTest : public PageTest {
protected:
    void SetUp() override
    {
        signIn(officeUser(Json::array({ "backup.manage" })));
        ASSERT_TRUE(home_.isValid());
        // Each list needs a complete answer, since a run fails on a list without its total.
        serve("/api/v1/clients", {});
        serve("/api/v1/execution-files", {});
        serve("/api/v1/cases", {});
        serve("/api/v1/documents", {});
    }

    // The records are copied into the handler, so the caller's vector may go away. Serving the
    // same path again replaces the earlier answer.
    void serve(const QByteArray &path, std::vector<Json> records)
    {
        server_->route(
            "GET", path, [records](const FakeRequest &request) { return listing(request, records); });
    }

    void serveDocument(const QByteArray &id, const QByteArray &bytes)
    {
        server_->route("GET", "/api/v1/documents/" + id + "/content", FakeReply { .body = bytes });
    }

    // files_ is taken when the options are built, while keepsOwners_ is read through the fixture
    // when the archive asks. The lambda holds this, so the options must not outlive the test.
    LocalOfficeArchive::RunOptions options(bool enable = true)
    {
        LocalOfficeArchive::RunOptions options;
        options.enable = enable;
        options.files = files_;
        options.root.home = home_.path();
        options.root.keepsOwners = [this](const QString &) { return keepsOwners_; };
        return options;
    }

    // Gives the office folder after a complete run and no value when the archive did nothing. With
    // enable false it runs only if an earlier run has switched the archive on.
    std::optional<QString> run(bool enable = true)
    {
        return runToEnd(LocalOfficeArchive::run(*session_, options(enable)));
    }

    // Catches the one type asked for; another exception goes on and fails the test. A run that
    // succeeds gives a text that matches none of the expected messages.
    template<class Failure> std::string failureOf(bool enable = true)
    {
        try {
            run(enable);
        } catch (const Failure &failure) {
            return failure.what();
        }
        return "no failure";
    }

    // Counts requests for the four lists and not those for a document's content.
    int archiveReads() const
    {
        int reads = 0;
        for (const char *path :
            { "/api/v1/clients", "/api/v1/execution-files", "/api/v1/cases", "/api/v1/documents" }) {
            reads += server_->requestCount(path);
        }
        return reads;
    }

    std::optional<QString> switchValue()
    {
        return runToEnd(session_->api().vault().read(LocalOfficeArchive::key(*session_)));
    }

    QString root() const { return home_.path() + QStringLiteral("/زيرور فافوز"); }
    QString officeFolder() const
    {
        return root() + QStringLiteral("/المكتب-")
            + LocalOfficeArchive::id(Json(json::toStd(session_->api().office())));
    }
    // The number is given as it appears in the folder's name, so "7/1" is passed as "7_1". The id
    // after it keeps two cases with the same number apart.
    QString caseFolder(const char *number, const char *id) const
    {
        return officeFolder() + QStringLiteral("/القضايا/") + QString::fromUtf8(number) + QLatin1Char('-')
            + LocalOfficeArchive::id(Json(id));
    }

    // A file that can't be opened gives a marker, so that it differs from an empty file.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every ".writing-" folder left anywhere in the archive.
    QStringList stages() const
    {
        QStringList found;
        const QDir base(root());
        // The lambda calls itself and so needs a name of a declared type. Hidden entries are
        // listed because a stage's name starts with a dot. Links are not entered, which keeps the
        // walk inside the archive and out of loops.
        std::function<void(const QString &)> walk = [&](const QString &folder) {
            for (const QFileInfo &entry : QDir(folder).entryInfoList(
                     QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
                if (entry.fileName().startsWith(QStringLiteral(".writing-"))) {
                    found << base.relativeFilePath(entry.filePath());
                }
                if (entry.isDir() && !entry.isSymLink()) {
                    walk(entry.filePath());
                }
            }
        };
        walk(root());
        return found;
    }

    // One case "7/1" with its document "d1" of these bytes.
    void serveOneCaseDocument(const QByteArray &bytes, const char *digestOf = nullptr)
    {
        // digestOf lets the record claim the digest of other bytes, so that the content served
        // doesn't match it.
        const QString digest = native::sha256Hex(digestOf ? QByteArray(digestOf) : bytes);
        serve("/api/v1/cases", { Json { { "id", "c1" }, { "number", "7/1" } } });
        serve("/api/v1/documents",
            { Json { { "id", "d1" }, { "case_id", "c1" }, { "name", "عقد.pdf" },
                { "sha256", json::toStd(digest) } } });
        serveDocument("d1", bytes);
    }
    QString documentPath() const
    {
        return caseFolder("7_1", "c1") + QLatin1Char('/') + LocalOfficeArchive::id(Json("d1"))
            + QStringLiteral("-عقد.pdf");
    }

    QTemporaryDir home_;
    // The answer to whether the disk can restrict files to their owner.
    bool keepsOwners_ = true;
    // Real file operations by default; the fault test swaps in an object that fails one of them.
    std::shared_ptr<native::LocalFiles> files_ = std::make_shared<native::PosixFiles>();
};

TEST_F(LocalOfficeArchiveTest, IsOffUntilACompleteRunSwitchesItOn)
{
    // The switch has never been set, so a run that may not enable it sends no request and creates
    // no folder.
    EXPECT_EQ(run(false), std::nullopt);
    EXPECT_EQ(archiveReads(), 0);
    EXPECT_FALSE(QFileInfo::exists(root()));

    // Without a total the list can't be shown to be complete. The run fails, and the switch stays
    // unset because it is written only after everything has succeeded.
    server_->route("GET", "/api/v1/cases", jsonReply(R"({"items":[]})"));
    EXPECT_EQ(failureOf<FormatError>(), "Incomplete archive source");
    EXPECT_EQ(switchValue(), std::nullopt);

    serve("/api/v1/cases", {});
    EXPECT_EQ(run(), officeFolder());
    EXPECT_EQ(switchValue(), QStringLiteral("yes"));
    EXPECT_EQ(LocalOfficeArchive::key(*session_),
        QStringLiteral("office-local-archive/") + session_->api().office() + QLatin1Char('/')
            + session_->userId());

    const int before = archiveReads();
    // The switch is on now, so a run that may not enable it works as well and reads the lists
    // again.
    EXPECT_EQ(run(false), officeFolder());
    EXPECT_GT(archiveReads(), before);
}

TEST_F(LocalOfficeArchiveTest, NeedsAnOwnerWhoMayManageBackups)
{
    // Both conditions are needed: first an owner without the permission, then the permission
    // without the owner's role.
    signIn(officeUser(Json::array()));
    EXPECT_EQ(run(), std::nullopt);
    signIn(officeUser(Json::array({ "backup.manage" }), "LAWYER"));
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(archiveReads(), 0);
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(LocalOfficeArchiveTest, LaysTheOfficeOutInItsFolders)
{
    // Ids are part of file and folder names. Pinning one value makes sure that a later run finds
    // the files of an earlier one and doesn't write them again under new names.
    EXPECT_EQ(LocalOfficeArchive::id(Json("12345")), QStringLiteral("5994471abb01112afcc18159"));
    const Json client = { { "id", 4 }, { "name", "سالم: البلوشي" }, { "email", "s@example.om" } };
    serve("/api/v1/clients", { client });
    // The keys are not in alphabetical order and the amount is 3.0, so the file checked below
    // shows that the record keeps the server's order and isn't shortened to 3.
    const Json execution = { { "id", "e9" }, { "title", "تنفيذ" }, { "amount", 3.0 } };
    serve("/api/v1/execution-files", { execution });
    const Json record = { { "id", "c1" }, { "number", "7/1" }, { "subject", "إيجار" } };
    serve("/api/v1/cases", { record });
    serve("/api/v1/documents",
        { Json { { "id", "d1" }, { "case_id", "c1" }, { "name", "عقد.pdf" },
            { "sha256", json::toStd(native::sha256Hex("PDF")) } } });
    serveDocument("d1", "PDF");

    ASSERT_EQ(run(), officeFolder());
    struct stat info { };
    // lstat looks at the entry itself, so a link in place of the folder would not pass with its
    // target's mode.
    ASSERT_EQ(::lstat(QFile::encodeName(root()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(contents(officeFolder() + QStringLiteral("/التنفيذ/") + LocalOfficeArchive::id(Json("e9"))
                  + QStringLiteral(".json")),
        QByteArray(R"({"id":"e9","title":"تنفيذ","amount":3.0})"));
    EXPECT_EQ(
        contents(caseFolder("7_1", "c1") + QStringLiteral("/بيانات القضية.json")), json::compact(record));
    EXPECT_EQ(contents(documentPath()), "PDF");
    // The colon in the client's name can't stand in a Windows file name and becomes an underscore.
    EXPECT_TRUE(QFileInfo(officeFolder() + QStringLiteral("/الموكلون/سالم_ البلوشي-")
        + LocalOfficeArchive::id(Json(4)) + QStringLiteral(".docx"))
                    .isFile());
    EXPECT_TRUE(stages().isEmpty());
    const auto documents = requestsTo("/api/v1/documents", "GET");
    ASSERT_EQ(documents.size(), 1u);
    // Documents are asked for case by case and not as one list for the office; with one case there
    // is one request.
    EXPECT_EQ(documents[0].query, "case_id=c1&page=1&page_size=100");
}

TEST_F(LocalOfficeArchiveTest, NamesAreSafeWindowsFileNames)
{
    struct Case {
        const char *what;
        Json value;
        QString name;
    };
    const QString long200 = QString(200, QChar(0x0628));
    // Replacing, trimming and cutting work together here. {"a":1} becomes {_a__1}, since both
    // quotes and the colon are each replaced. A name of dots and blanks has nothing left and takes
    // the fallback. The 81 blanks must be trimmed before the cut to 80 characters, or the two
    // letters behind them would be lost.
    const Case cases[] = {
        { "slash and colon", "أ/ب:ج", QStringLiteral("أ_ب_ج") },
        { "the reserved set and controls", "a<b>c\"d\\e|f?g*h\ti", QStringLiteral("a_b_c_d_e_f_g_h_i") },
        { "only dots and blanks", " . .. ", QStringLiteral("ملف") },
        { "trailing dots", "عقد...", QStringLiteral("عقد") },
        { "missing", Json(), QStringLiteral("null") },
        { "a number", 12, QStringLiteral("12") },
        { "an object, as its JSON", Json { { "a", 1 } }, QStringLiteral("{_a__1}") },
        { "200 characters", json::toStd(long200), long200.left(80) },
        { "code points, not units", json::toStd(QString(81, QChar(0x20)) + QString::fromUcs4(U"𝐀𝐀")),
            QStringLiteral("𝐀𝐀") },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LocalOfficeArchive::name(c.value), c.name) << c.what;
    }
    const QString astral = QString::fromUcs4(std::u32string(100, U'𝐀').c_str());
    // Each of these letters takes two UTF-16 units, so 80 code points are 160 units. A cut after
    // 80 units would keep just 40 letters.
    EXPECT_EQ(LocalOfficeArchive::name(Json(json::toStd(astral))), astral.left(160));

    // Clients without a usable name share the fallback, and the id in the file name tells them
    // apart.
    serve("/api/v1/clients", { Json { { "id", "k" }, { "name", " .. " } } });
    ASSERT_TRUE(run());
    EXPECT_TRUE(QFileInfo(officeFolder() + QStringLiteral("/الموكلون/ملف-")
        + LocalOfficeArchive::id(Json("k")) + QStringLiteral(".docx"))
                    .isFile());
}

// Reads a whole entry into a buffer of the size that the archive states. The index must exist, as
// nothing here checks it.
QByteArray entry(zip_t *archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_file_t *file = zip_fopen_index(archive, index, 0);
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return bytes;
}

TEST_F(LocalOfficeArchiveTest, TheClientSheetIsAMinimalStoredWordDocument)
{
    // The name holds characters that need escaping in XML, and there is no phone, so its line must
    // show a dash.
    QByteArray sheet = LocalOfficeArchive::clientSheet(
        Json { { "name", "علي & <شركاه>/'م'" }, { "email", "a\"b@x.om" }, { "branch", "مسقط" } });
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves the bytes with the caller: libzip reads them from sheet, which must stay
    // unchanged until the archive is closed.
    zip_source_t *source = zip_source_buffer_create(sheet.constData(), zip_uint64_t(sheet.size()), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 3);
    // The order is part of the check, with the content types first.
    const char *names[] = { "[Content_Types].xml", "_rels/.rels", "word/document.xml" };
    for (zip_uint64_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(zip_get_name(archive, i, 0), names[i]);
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // Stored means uncompressed, so the sheet's parts stand in the file as they are.
        EXPECT_EQ(stat.comp_method, ZIP_CM_STORE) << names[i];
    }
    EXPECT_EQ(entry(archive, 0),
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Override "
        "PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></"
        "Types>");
    EXPECT_EQ(entry(archive, 1),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"r1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>");
    // Each line is a paragraph of its own, marked right to left.
    const QString line = QStringLiteral("<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>");
    // The slash and the apostrophe are escaped as numbers, and the others by their XML names. The
    // lines come in a fixed order, whatever the order of the record's keys.
    EXPECT_EQ(QString::fromUtf8(entry(archive, 2)),
        QStringLiteral(
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>")
            + line.arg(QStringLiteral("الاسم · علي &amp; &lt;شركاه&gt;&#47;&#39;م&#39;"))
            + line.arg(QStringLiteral("الهاتف · —"))
            + line.arg(QStringLiteral("البريد الإلكتروني · a&quot;b@x.om"))
            + line.arg(QStringLiteral("الفرع · مسقط"))
            + QStringLiteral("<w:sectPr><w:bidi/></w:sectPr></w:body></w:document>"));
    // Closing also frees the source, which the archive took over when it was opened.
    zip_close(archive);
}

TEST(LocalOfficeArchiveSheet, WordMakesOneSheetIntoAOnePagePdfOfItsFourLines)
{
    // The conversion needs the real program. Its absence fails the test here with a hint and not
    // later with an unclear conversion error.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "LibreOffice Writer is missing: run scripts/setup";
    QTemporaryDir dir;
    offline::WordDocuments::Options options;
    options.root = dir.filePath(QStringLiteral("root"));
    options.temporaryFolder = dir.path();
    offline::WordDocuments documents(std::move(options));
    const QByteArray sheet = LocalOfficeArchive::clientSheet(
        Json { { "name", "Salim Al-Balushi" }, { "email", "salim@example.om" }, { "branch", "Muscat" } });
    // The conversion starts an office program in real time, so it gets up to two minutes.
    QByteArray pdf = runToEnd(documents.signingPdfFromWord(sheet), std::chrono::seconds(120));

    // The document reads from this buffer for as long as it is open. Declared first, the buffer is
    // destroyed after the document.
    QBuffer buffer(&pdf);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    // The text keeps the glyphs' order on the page and takes the ligatures of lam and alef apart:
    // each line is checked for its label without alefs and blanks, its separator, and its value
    // word by word (Latin words of a right-to-left line come in reverse order).
    const auto letters = [](QString text) {
        // "الاسم" becomes "لسم" on both sides of the comparison, so the way an alef was written or
        // joined no longer matters.
        text.remove(QRegularExpression(QStringLiteral("[\\x{0622}\\x{0623}\\x{0625}\\x{0627}\\s]")));
        return text;
    };
    const QStringList lines = document.getAllText(0).text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::pair<const char *, const char *> expected[] = { { "الاسم", "Salim Al-Balushi" },
        { "الهاتف", "—" }, { "البريد الإلكتروني", "salim@example.om" }, { "الفرع", "Muscat" } };
    // Ends the test on another count, because the loop below indexes the lines by the four
    // expected ones.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    for (size_t i = 0; i < std::size(expected); ++i) {
        const QString line = lines[qsizetype(i)];
        EXPECT_TRUE(letters(line).contains(letters(QString::fromUtf8(expected[i].first))))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" · "))) << line.toStdString();
        for (const QString &word :
            QString::fromUtf8(expected[i].second)
                .split(QRegularExpression(QStringLiteral("[-@. ]")), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(line.contains(word)) << word.toStdString() << " in " << line.toStdString();
        }
    }
}

TEST_F(LocalOfficeArchiveTest, FetchesOnlyDocumentsWhoseLocalCopyDiffers)
{
    serveOneCaseDocument("version one");
    ASSERT_TRUE(run());
    EXPECT_EQ(server_->requestCount("/api/v1/documents/d1/content"), 1);
    // A second run over the same records compares digests and downloads nothing.
    ASSERT_TRUE(run());
    EXPECT_EQ(server_->requestCount("/api/v1/documents/d1/content"), 1) << "the right digest is kept";

    // The name and id are unchanged, so the new digest alone makes the run fetch the content and
    // replace the file.
    serveOneCaseDocument("version two");
    ASSERT_TRUE(run());
    EXPECT_EQ(server_->requestCount("/api/v1/documents/d1/content"), 2);
    EXPECT_EQ(contents(documentPath()), "version two");

    // The bytes served don't have the digest that the record claims. They are checked before they
    // take the old file's place, so the last good copy stays.
    serveOneCaseDocument("tampered", "version three");
    EXPECT_EQ(failureOf<FormatError>(), "Document integrity check failed");
    EXPECT_EQ(contents(documentPath()), "version two");
    EXPECT_TRUE(stages().isEmpty());
}

TEST_F(LocalOfficeArchiveTest, RefusesDocumentRecordsThatAreNotThisCasesOrHaveNoDigest)
{
    const std::string digest = json::toStd(native::sha256Hex("x"));
    struct Case {
        const char *what;
        Json document;
    };
    // Each row has one fault. The first belongs to another case than the one asked for, the second
    // gives the case as a number, and the last two have no digest in lower-case hex. A mistake by
    // the server must not put a document into the wrong case's folder.
    const Case cases[] = {
        { "another case", { { "id", "d1" }, { "case_id", "c2" }, { "sha256", digest } } },
        { "the case as a number", { { "id", "d1" }, { "case_id", 1 }, { "sha256", digest } } },
        { "upper-case digest",
            { { "id", "d1" }, { "case_id", "c1" },
                { "sha256", QByteArray::fromStdString(digest).toUpper().toStdString() } } },
        { "no digest", { { "id", "d1" }, { "case_id", "c1" } } },
    };
    serve("/api/v1/cases", { Json { { "id", "c1" }, { "number", "1" } } });
    for (const Case &c : cases) {
        serve("/api/v1/documents", { c.document });
        EXPECT_EQ(failureOf<FormatError>(), "Invalid document metadata") << c.what;
    }
    // The record is refused before its content is requested.
    EXPECT_EQ(server_->requestCount("/api/v1/documents/d1/content"), 0);
}

TEST_F(LocalOfficeArchiveTest, ReadsListsAPageOfAHundredAtATimeUpToTheTotal)
{
    std::vector<Json> clients;
    for (int i = 0; i < 250; ++i) {
        clients.push_back(Json { { "id", i }, { "name", "c" } });
    }
    serve("/api/v1/clients", clients);
    ASSERT_TRUE(run());
    QList<QByteArray> queries;
    for (const FakeRequest &request : requestsTo("/api/v1/clients")) {
        queries << request.query;
    }
    // 250 records need pages of 100, 100 and 50. The total is reached with the third, so no fourth
    // page is asked for.
    EXPECT_EQ(queries,
        (QList<QByteArray> { "page=1&page_size=100", "page=2&page_size=100", "page=3&page_size=100" }));
    // The clients share the name "c", so it is the id in each file name that gives 250 files and
    // not one.
    EXPECT_EQ(QDir(officeFolder() + QStringLiteral("/الموكلون")).entryList(QDir::Files).size(), 250);

    struct Case {
        const char *what;
        std::function<FakeReply(const FakeRequest &)> answer;
    };
    // An empty page before the total is reached ends the run, which would otherwise ask on without
    // getting further or keep a partial list. The total must be a number: "0" as text is refused
    // even with no items.
    const Case cases[] = {
        { "an empty second page",
            [](const FakeRequest &request) {
                return pageOf(request) == "1" ? jsonReply(R"({"items":[{"id":1}],"total":250})")
                                              : jsonReply(R"({"items":[],"total":250})");
            } },
        { "no total", [](const FakeRequest &) { return jsonReply(R"({"items":[{"id":1}]})"); } },
        { "a total as text", [](const FakeRequest &) { return jsonReply(R"({"items":[],"total":"0"})"); } },
    };
    for (const Case &c : cases) {
        server_->route("GET", "/api/v1/clients", c.answer);
        EXPECT_EQ(failureOf<FormatError>(), "Incomplete archive source") << c.what;
    }
}

TEST_F(LocalOfficeArchiveTest, OneRunPerOfficeAndUserAndASignOutEndsIt)
{
    serve("/api/v1/clients", { Json { { "id", 1 }, { "name", "a" } } });
    // This first run writes the client's file and switches the archive on, so that the run with
    // enable false below is stopped by the run in progress and not by the switch.
    ASSERT_TRUE(run());
    // Holding the list of cases stops the next run after it has dealt with the clients.
    server_->route("GET", "/api/v1/cases",
        FakeReply { .body = R"({"items":[{"id":"c1","number":"1"}],"total":1})", .holdUntilReleased = true });
    auto first = LocalOfficeArchive::run(*session_, options());
    // One request came from the first run, and the second belongs to the run now waiting.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/cases") == 2; }));
    // A second run for the same office and user doesn't wait or fail; it returns at once without a
    // value.
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(run(false), std::nullopt);

    // A failure of the sign-out's own request doesn't matter here, as long as the session has
    // ended.
    try {
        runToEnd(session_->logout());
    } catch (const ApiFailure &) {
    }
    // Released after the sign-out, so the run wakes up to a changed session and must stop before
    // it writes the cases.
    server_->release("/api/v1/cases");
    try {
        runToEnd(std::move(first));
        ADD_FAILURE() << "the run went on";
    } catch (const StateError &failure) {
        EXPECT_STREQ(failure.what(), "Session changed");
    }
    EXPECT_TRUE(QFileInfo(officeFolder() + QStringLiteral("/الموكلون")).isDir()) << "what was written stays";
    EXPECT_EQ(QDir(officeFolder() + QStringLiteral("/الموكلون")).entryList(QDir::Files).size(), 1);
}

// Fails the n-th file operation of any kind, once.
native::FaultHook failNth(int n)
{
    // The hook may be copied, so its copies share one counter. It passes n just once, and the
    // operations after the failed one succeed again.
    auto seen = std::make_shared<int>(0);
    return [n, seen](native::FileOperation, const QString &) { return ++*seen == n ? EIO : 0; };
}

TEST_F(LocalOfficeArchiveTest, AFailedFileOperationLeavesNoStageOrHalfFile)
{
    serve("/api/v1/clients", { Json { { "id", 1 }, { "name", "a" } } });
    serve("/api/v1/execution-files", { Json { { "id", 2 } } });
    serveOneCaseDocument("content");
    // Fails the first operation, then the second, and so on. Once n exceeds the number of
    // operations in a run nothing fails, and the loop ends. The bound of 200 stops a loop that
    // would never get there. From the second round on, the archive of the last good run already
    // exists.
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 200);
        files_ = std::make_shared<native::PosixFiles>(failNth(n));
        bool failed = false;
        try {
            run();
        } catch (const FileSystemError &) {
            failed = true;
        } catch (const StateError &) {
            failed = true;
        }
        EXPECT_TRUE(stages().isEmpty()) << n;
        // The document is either whole or absent; part of it must never be visible under its final
        // name.
        const QByteArray document = contents(documentPath());
        EXPECT_TRUE(document == "content" || document == "<missing>") << n;
        // A run without faults must succeed straight after, so a failed one may leave nothing
        // behind that blocks the next.
        files_ = std::make_shared<native::PosixFiles>();
        ASSERT_TRUE(run()) << n;
        EXPECT_EQ(contents(documentPath()), "content");
        if (!failed) {
            break;
        }
    }
}

TEST_F(LocalOfficeArchiveTest, RefusesAFolderThatIsNotPrivate)
{
    const QByteArray folder = QFile::encodeName(root());
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // mkdir's mode is reduced by the umask of the process, so chmod sets the exact bits that the
    // test needs.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_EQ(failureOf<StateError>(), "Archive folder permissions are not private");

    // The mode is private again, which leaves the access list as the only reason for the next
    // refusal.
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    // An extended list (a named user and the mask); a minimal one is kept as the mode bits alone.
    const unsigned char acl[] = { 2, 0, 0, 0, 1, 0, 7, 0, 255, 255, 255, 255, 2, 0, 0, 0, 210, 4, 0, 0, 4, 0,
        0, 0, 255, 255, 255, 255, 16, 0, 0, 0, 255, 255, 255, 255, 32, 0, 0, 0, 255, 255, 255, 255 };
    // Needs a temporary folder on a file system that supports access lists; errno is printed if it
    // doesn't.
    ASSERT_EQ(::setxattr(folder.constData(), "system.posix_acl_access", acl, sizeof acl, 0), 0) << errno;
    EXPECT_EQ(failureOf<StateError>(), "Archive folder permissions are not private");
    // rmdir removes only an empty folder, so it also shows that the refused runs wrote nothing
    // into it.
    ASSERT_EQ(::rmdir(folder.constData()), 0);

    const QString elsewhere = home_.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    // The link leads to an existing folder and is refused all the same, as the archive would
    // otherwise be written somewhere else.
    ASSERT_TRUE(QFile::link(elsewhere, root()));
    EXPECT_EQ(failureOf<StateError>(), "Unsafe archive folder");
    // Removes the link and leaves the folder it points to.
    ASSERT_TRUE(QFile::remove(root()));

    keepsOwners_ = false;
    // The inner catch takes the one expected type; another exception reaches the macro and fails
    // the test.
    EXPECT_NO_THROW({
        try {
            run();
            ADD_FAILURE() << "ran on a disk that cannot restrict access";
        } catch (const LocalArchiveDiskFormat &) {
        }
    });
    EXPECT_EQ(switchValue(), std::nullopt);
    // Covers the refusals above as well: the folder is checked before the first list is requested.
    EXPECT_EQ(archiveReads(), 0);
}

TEST_F(LocalOfficeArchiveTest, AHomeThatIsNotAnAbsoluteFolderPreparesNothing)
{
    // The working folder belongs to the whole process, so it is kept here and set back at the end
    // for the tests that follow.
    const QString before = QDir::currentPath();
    QTemporaryDir working;
    // A relative home would be resolved against the working folder. This one is empty, so anything
    // created there by mistake is seen below.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    struct Case {
        const char *what;
        QString home;
        const char *failure;
    };
    const Case cases[] = {
        { "a relative home", QStringLiteral("home"), "Unexpected local archive path" },
        { "a missing home", home_.path() + QStringLiteral("/missing"),
            "Could not prepare private local storage" },
    };
    for (const Case &c : cases) {
        LocalOfficeArchive::RunOptions run = options();
        run.root.home = c.home;
        try {
            runToEnd(LocalOfficeArchive::run(*session_, std::move(run)));
            // Reached only if the run returned normally. The two cases throw different types, so
            // the catch takes their common base and compares the message.
            ADD_FAILURE() << c.what << " was archived";
        } catch (const Error &failure) {
            EXPECT_STREQ(failure.what(), c.failure) << c.what;
        }
    }
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(home_.path() + QStringLiteral("/missing")));
    EXPECT_EQ(archiveReads(), 0);
    ASSERT_TRUE(QDir::setCurrent(before));
}

} // namespace
} // namespace rarade::test
