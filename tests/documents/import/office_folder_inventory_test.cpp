/*
 * Builds small folder trees in temporary directories and checks what the office_folder functions
 * list, digest, read and refuse. Most tests write files, list the tree into Entry values, and then
 * either compare those entries or alter the disk before handing an entry to the digest and read
 * calls. Refusals are compared by their exact message, so the texts here are part of the expected
 * behaviour. Changes are timed at three points: after the listing, just before the open and while
 * the file is open, the last two through hooks passed to the call.
 */
#include "app/core/errors.h"
#include "app/documents/import/office_folder_inventory.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rarade {
namespace {

namespace fs = std::filesystem;
using office_folder::Entry;
using office_folder::Limits;

// A temporary folder tree built by relative paths.
class FolderTree {
public:
    QString root() const { return dir_.path(); }
    QString at(QAnyStringView relative) const { return dir_.filePath(relative.toString()); }
    // Creates missing parent folders, and overwrites an existing file in place because WriteOnly
    // truncates it. The bytes are on disk when the call returns, since the local QFile closes as
    // it is destroyed. The default content is 7 bytes long, which later size changes are measured
    // against. A failed ASSERT leaves only this helper, so the calling test goes on.
    void file(QAnyStringView relative, const QByteArray &bytes = "content")
    {
        QDir().mkpath(QFileInfo(at(relative)).absolutePath());
        QFile out(at(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A file of this size without writing its bytes.
    void sparse(QAnyStringView relative, qint64 size)
    {
        // The file has to exist first, as resize_file changes the length of an existing file and
        // creates none.
        file(relative, {});
        fs::resize_file(fs::path(at(relative).toStdString()), std::uintmax_t(size));
    }
    void folder(QAnyStringView relative) { QDir().mkpath(at(relative)); }
    // The target is stored as given. Callers pass an absolute path from at(), because a relative
    // one would be resolved from the folder holding the link. Parent folders are not created here.
    void link(const QString &target, QAnyStringView relative)
    {
        fs::create_symlink(fs::path(target.toStdString()), fs::path(at(relative).toStdString()));
    }
    void fifo(QAnyStringView relative) { ASSERT_EQ(::mkfifo(at(relative).toUtf8().constData(), 0600), 0); }

private:
    // Removes the whole tree when the FolderTree is destroyed, so a tree made inside a loop starts
    // empty on each pass.
    QTemporaryDir dir_;
};

// Turns the outcome of a step into text, so that success ("no failure") can stand in a table
// beside the error messages. It also expects the error to carry no path, which holds for refusals
// but not for errors passed on from the system. Exceptions of other types go through to the test
// framework.
std::string failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const FileSystemError &error) {
        EXPECT_TRUE(error.path().isEmpty()) << error.what();
        return error.what();
    }
    return "no failure";
}

QStringList names(const std::vector<Entry> &entries)
{
    QStringList list;
    for (const Entry &entry : entries) {
        list << entry.displayName;
    }
    // Sorted so that the comparison does not depend on the order of the listing. The sort is
    // case-sensitive: "REPORT.PDF" comes before "archive.tar.pdf".
    list.sort();
    return list;
}

// Lists the tree, or the chosen folder inside it, where exactly one document is expected. EXPECT
// does not stop the function, so an empty list gives a default Entry instead of calling front() on
// an empty vector.
Entry onlyEntry(const FolderTree &tree, const QString &chosen = {})
{
    const std::vector<Entry> entries
        = office_folder::listBlocking(chosen.isEmpty() ? tree.root() : tree.at(chosen));
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? Entry {} : entries.front();
}

TEST(OfficeFolderInventory, RefusesAnEmptyPathAndAnythingButARealFolder)
{
    FolderTree tree;
    tree.folder("real");
    tree.file("plain.pdf");
    tree.link(tree.at("real"), "linked");
    // Two spaces count as no selection, so a path of blanks gets the same answer as a missing one.
    EXPECT_EQ(failureOf([] { office_folder::listBlocking(QStringLiteral("  ")); }), "No folder selected");
    for (const char *chosen : { "linked", "plain.pdf" }) {
        EXPECT_EQ(failureOf([&] { office_folder::listBlocking(tree.at(chosen)); }),
            "Selected folder is not a real directory")
            << chosen;
    }
}

TEST(OfficeFolderInventory, AnyItemThirteenPartsDownFailsTheWholeInventory)
{
    // Eleven folders; the file inside them is the twelfth part of the path and is still accepted.
    const QString twelve = QStringLiteral("1/2/3/4/5/6/7/8/9/10/11");
    for (const bool asFolder : { false, true }) {
        FolderTree tree;
        tree.file("top.pdf");
        tree.file(twelve + QStringLiteral("/deep.pdf"));
        EXPECT_EQ(office_folder::listBlocking(tree.root()).size(), 2u);
        // Either branch adds an item with thirteen parts: the folder "13" below "12", or notes.txt
        // inside "12". The text file would never be listed as a document, yet its depth alone
        // fails the listing, and the two valid documents are not returned either.
        if (asFolder) {
            tree.folder(twelve + QStringLiteral("/12/13"));
        } else {
            tree.file(twelve + QStringLiteral("/12/notes.txt"));
        }
        EXPECT_EQ(failureOf([&] { office_folder::listBlocking(tree.root()); }),
            "Selected folder exceeds safe nesting limit")
            << asFolder;
    }
}

TEST(OfficeFolderInventory, CountLimitsFailTheWholeInventory)
{
    // Reaching a limit is allowed, passing it is not: three documents fit limits of 3 and 3. Two
    // documents and two text files make four items against 3, so files that do not qualify count
    // as items too. Four documents against 3 fail on the document limit, whose message names 10000
    // whatever limit was passed.
    struct Case {
        int documents;
        int others;
        Limits limits;
        const char *failure;
    } cases[] = {
        { 3, 0, { .items = 3, .documents = 3 }, "no failure" },
        { 2, 2, { .items = 3, .documents = 10 }, "Folder contains too many entries" },
        { 4, 0, { .items = 10, .documents = 3 }, "Selected folder exceeds 10000 importable documents" },
    };
    for (const Case &c : cases) {
        FolderTree tree;
        for (int i = 0; i < c.documents; ++i) {
            tree.file(QStringLiteral("d%1.pdf").arg(i));
        }
        for (int i = 0; i < c.others; ++i) {
            tree.file(QStringLiteral("o%1.txt").arg(i));
        }
        EXPECT_EQ(failureOf([&] { office_folder::listBlocking(tree.root(), c.limits); }), c.failure)
            << c.failure;
    }
}

TEST(OfficeFolderInventory, TheTenThousandAndFirstDocumentFails)
{
    FolderTree tree;
    // Spreads 10,001 files over 50 folders by the remainder of i, which shows that the count runs
    // across the whole tree and not per folder.
    for (int i = 0; i < 10'001; ++i) {
        tree.file(QStringLiteral("f%1/%2.png").arg(i % 50).arg(i), "x");
    }
    EXPECT_EQ(failureOf([&] { office_folder::listBlocking(tree.root()); }),
        "Selected folder exceeds 10000 importable documents");
    // File 0 went to folder f0. Without it exactly 10,000 documents remain, and the same tree is
    // listed in full.
    QFile::remove(tree.at("f0/0.png"));
    EXPECT_EQ(office_folder::listBlocking(tree.root()).size(), 10'000u);
}

TEST(OfficeFolderInventory, OnlyPlainDocumentsOfTheAcceptedNamesAndSizesQualify)
{
    FolderTree tree;
    tree.file("REPORT.PDF");
    tree.file("archive.tar.pdf");
    tree.file("sub/photo.JpEg");
    tree.file("sub/letter.docx");
    // 20,971,520 bytes is 20 × 1024 × 1024, the largest size accepted; huge.pdf below is one byte
    // larger and is left out.
    tree.sparse("limit.png", 20'971'520);
    tree.file(".hidden.pdf");
    tree.file("pdf");
    tree.file("notes.txt");
    // 177 letters and ".pdf" make 181 characters, one too many. The name with 176 letters further
    // down has 180 and qualifies.
    tree.file(QString(177, QLatin1Char('n')) + QStringLiteral(".pdf"));
    tree.file("empty.pdf", {});
    tree.sparse("huge.pdf", 20'971'521);
    // The link, the FIFO and the folder all have a fitting name, so only their type can keep them
    // out. They are skipped silently, without failing the listing.
    tree.link(tree.at("REPORT.PDF"), "shortcut.pdf");
    tree.fifo("pipe.pdf");
    tree.folder("folder.pdf");
    tree.file(QString(176, QLatin1Char('k')) + QStringLiteral(".pdf"));
    const std::vector<Entry> entries = office_folder::listBlocking(tree.root());
    EXPECT_EQ(names(entries),
        QStringList({ QStringLiteral("REPORT.PDF"), QStringLiteral("archive.tar.pdf"),
            QString(176, QLatin1Char('k')) + QStringLiteral(".pdf"), QStringLiteral("letter.docx"),
            QStringLiteral("limit.png"), QStringLiteral("photo.JpEg") }));
    // Entries hold the resolved root, so the expected value is resolved as well; the temporary
    // directory may itself be reached through a link.
    const QString root = QString::fromStdString(fs::canonical(tree.root().toStdString()).string());
    for (const Entry &entry : entries) {
        EXPECT_EQ(entry.root, root);
        EXPECT_TRUE(entry.path.startsWith(root + QLatin1Char('/'))) << entry.path.toStdString();
        EXPECT_EQ(entry.size, QFileInfo(entry.path).size());
    }
}

TEST(OfficeFolderInventory, ContainmentKeepsCaseAndWholeFolderNames)
{
    // A plain prefix test would wrongly accept "/srv/office2" for "/srv/office". The root may end
    // in a slash or be "/" itself, and the selected folder does not count as being inside itself.
    struct Case {
        const char *root;
        const char *path;
        bool inside;
    } cases[] = {
        { "/srv/office", "/srv/office/a.pdf", true },
        { "/srv/office", "/srv/office2/a.pdf", false },
        { "/", "/a.pdf", true },
        { "/srv/Office", "/srv/office/a.pdf", false },
        { "/srv/office/", "/srv/office/sub/a.pdf", true },
        { "/srv/office", "/srv/office", false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            office_folder::withinSelectedDirectory(QString::fromUtf8(c.root), QString::fromUtf8(c.path)),
            c.inside)
            << c.root << " " << c.path;
    }
}

TEST(OfficeFolderInventory, AFolderDifferingOnlyInCaseIsAnotherFolder)
{
    // Needs a case-sensitive file system; otherwise both files would land in one folder and the
    // list would hold two names.
    FolderTree tree;
    tree.file("Office/a.pdf");
    tree.file("office/b.pdf");
    EXPECT_EQ(
        names(office_folder::listBlocking(tree.at("Office"))), QStringList({ QStringLiteral("a.pdf") }));
}

TEST(OfficeFolderInventory, DigestAndReadGiveTheFileAsItIs)
{
    FolderTree tree;
    QByteArray bytes(200'000, 'z');
    // One differing byte well inside the 200,000 makes position matter: among equal bytes, content
    // put together in the wrong order would go unnoticed.
    bytes[123'456] = 'q';
    tree.file("big.pdf", bytes);
    const Entry entry = onlyEntry(tree);
    const QString expected
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(test::runToEnd(office_folder::sha256ForSelectedFile(entry)), expected);
    EXPECT_EQ(test::runToEnd(office_folder::readOwnerSelectedBytes(entry)), bytes);
}

TEST(OfficeFolderInventory, ChangesAfterListingFailBothDigestAndRead)
{
    // Each change leaves the other conditions intact, so that the expected message points to one
    // check. The first link leads to a file inside the chosen folder, and the file outside has the
    // same name and the same 7 bytes as the listed one. Growing "content" to "content!" changes
    // the size from 7 to 8.
    struct Case {
        const char *name;
        std::function<void(FolderTree &)> change;
        const char *failure;
    } cases[] = {
        { "replaced by a link",
            [](FolderTree &t) {
                t.file("chosen/other.pdf");
                QFile::remove(t.at("chosen/in/doc.pdf"));
                t.link(t.at("chosen/other.pdf"), "chosen/in/doc.pdf");
            },
            "Selected item became a link or non-file" },
        { "replaced by a FIFO",
            [](FolderTree &t) {
                QFile::remove(t.at("chosen/in/doc.pdf"));
                t.fifo("chosen/in/doc.pdf");
            },
            "Selected item became a link or non-file" },
        { "grown by a byte", [](FolderTree &t) { t.file("chosen/in/doc.pdf", "content!"); },
            "Selected document changed after enumeration" },
        { "parent swapped for a link outside",
            [](FolderTree &t) {
                t.file("outside/doc.pdf");
                QDir(t.at("chosen/in")).removeRecursively();
                t.link(t.at("outside"), "chosen/in");
            },
            "Selected document escaped the approved folder" },
    };
    for (const Case &c : cases) {
        FolderTree tree;
        tree.file("chosen/in/doc.pdf");
        // Not an importable document, so onlyEntry still finds a single entry.
        tree.file("chosen/in/keep.txt");
        const Entry entry = onlyEntry(tree, QStringLiteral("chosen"));
        c.change(tree);
        EXPECT_EQ(failureOf([&] { office_folder::sha256Blocking(entry); }), c.failure) << c.name;
        EXPECT_EQ(failureOf([&] { office_folder::readBlocking(entry); }), c.failure) << c.name;
    }
}

TEST(OfficeFolderInventory, AChangeDuringTheReadFails)
{
    // The listed file has 7 bytes; one replacement is shorter with 4 and the other longer with 16,
    // so both a file that ends early and one that runs on are covered.
    for (const QByteArray &now : { QByteArray("cont"), QByteArray("content and more") }) {
        FolderTree tree;
        tree.file("doc.pdf");
        const Entry entry = onlyEntry(tree);
        const auto change = [&] { tree.file("doc.pdf", now); };
        EXPECT_EQ(failureOf([&] { office_folder::readBlocking(entry, {}, { .whileOpen = change }); }),
            "Document changed while being read");
        // Puts the listed content back, so that the digest call starts from a file matching the
        // entry and fails only through its own hook.
        tree.file("doc.pdf");
        EXPECT_EQ(failureOf([&] { office_folder::sha256Blocking(entry, {}, { .whileOpen = change }); }),
            "Document changed while being read");
    }
}

// A swap after the first path check, right before the open, is refused by the descriptor itself:
// a FIFO does not block the read for ever and a link is not followed.
TEST(OfficeFolderInventory, ASwapBetweenTheChecksIsRefusedWithoutHanging)
{
    struct Case {
        const char *name;
        std::function<void(FolderTree &)> swap;
    } cases[] = {
        { "FIFO", [](FolderTree &t) { t.fifo("doc.pdf"); } },
        { "link", [](FolderTree &t) { t.link(t.at("other.pdf"), "doc.pdf"); } },
    };
    for (const Case &c : cases) {
        for (const bool digest : { false, true }) {
            FolderTree tree;
            tree.file("doc.pdf");
            tree.file("other.txt");
            // The link's target has the same bytes as the listed document, so neither size nor
            // content can give the swap away.
            QFile::copy(tree.at("doc.pdf"), tree.at("other.pdf"));
            std::vector<Entry> entries = office_folder::listBlocking(tree.root());
            // other.pdf qualifies too and is listed; only the entry for doc.pdf is wanted.
            std::erase_if(entries, [](const Entry &e) { return e.displayName != QStringLiteral("doc.pdf"); });
            ASSERT_EQ(entries.size(), 1u);
            // Removes the document first because neither mkfifo nor create_symlink replaces an
            // existing path. The hook captures by reference, so tree and c must outlive the calls
            // that use it, as they do within this pass.
            office_folder::ReadHook hook { .beforeOpen = [&] {
                QFile::remove(tree.at("doc.pdf"));
                c.swap(tree);
            } };
            const std::string failure = failureOf([&] {
                if (digest) {
                    test::runToEnd(office_folder::sha256ForSelectedFile(entries.front(), {}, hook),
                        std::chrono::seconds(30));
                } else {
                    test::runToEnd(office_folder::readOwnerSelectedBytes(entries.front(), {}, hook),
                        std::chrono::seconds(30));
                }
            });
            EXPECT_EQ(failure, "Selected item became a link or non-file") << c.name << digest;
        }
    }
}

// The system's own failures are passed on with their path, not turned into a refusal.
TEST(OfficeFolderInventory, AnUnreadableFolderFailsWithItsPath)
{
    // The superuser can read a folder of mode 0, so the expected failure would not occur.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    FolderTree tree;
    tree.file("locked/doc.pdf");
    ::chmod(tree.at("locked").toUtf8().constData(), 0);
    // failureOf cannot be used here, as it expects an empty path. The mode is restored after the
    // catch so that the temporary directory can be emptied on destruction.
    try {
        office_folder::listBlocking(tree.root());
        ADD_FAILURE() << "an unreadable folder was listed";
    } catch (const FileSystemError &error) {
        EXPECT_TRUE(error.path().endsWith(QStringLiteral("/locked"))) << error.path().toStdString();
        EXPECT_EQ(error.osError(), EACCES);
    }
    ::chmod(tree.at("locked").toUtf8().constData(), 0700);
}

} // namespace
} // namespace rarade
