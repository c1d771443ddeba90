/*
 * Checks whole-file reading, writing and removal, size-limited reads and the rules for plain file
 * names against real files in a temporary folder. The coroutines are driven with runToEnd, so a
 * failure inside one surfaces as an exception at the call. The name tests pair a strict check that
 * throws with a lenient one that repairs a name, and the repaired name is fed back into the strict
 * check.
 */
#include "app/offline/local_files_io.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace rarade::offline {
namespace {

using test::runToEnd;

Task<> readOnly(QString path)
{
    // Drops the bytes, so that a read has the same Task<> type as the writes in the failure table.
    co_await readLocalFile(path);
}

class LocalFilesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test has its own folder, which is deleted
    // with its content afterwards.
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(LocalFilesTest, WritesReadsAndRemovesWholeFiles)
{
    const QString file = path("report.pdf");
    runToEnd(writeLocalFile(file, QByteArray("a much longer first content")));
    // Shorter than the first content on purpose: a write that did not truncate would leave old
    // bytes after "short".
    runToEnd(writeLocalFile(file, QByteArray("short")));
    EXPECT_EQ(runToEnd(readLocalFile(file)), QByteArray("short"));

    runToEnd(writeLocalFile(file, QByteArray()));
    EXPECT_TRUE(runToEnd(readLocalFile(file)).isEmpty());

    runToEnd(removeLocalFile(file));
    EXPECT_FALSE(QFile::exists(file));
    runToEnd(removeLocalFile(file)); // a missing file is no failure
}

TEST_F(LocalFilesTest, BoundedReadsStopOneBytePastTheLimit)
{
    const QString file = path("connection.json");
    runToEnd(writeLocalFile(file, QByteArray(10, 'x')));
    struct Case {
        qint64 limit;
        qsizetype read;
    };
    // The file has 10 bytes and a read gives the smaller of the file size and limit + 1: limit 20
    // gives 10, limit 4 gives 5, limit 0 gives 1. A result longer than the limit therefore means
    // the file is too big, while 10 bytes under limit 10 are a complete read.
    for (const Case &c : { Case { 20, 10 }, Case { 10, 10 }, Case { 9, 10 }, Case { 4, 5 }, Case { 0, 1 } }) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(runToEnd(readLocalFileUpTo(file, c.limit)).size(), c.read);
        EXPECT_EQ(readLocalFileHead(file, c.limit).size(), c.read);
    }
    // A device without end is refused as soon as it passes the limit.
    EXPECT_EQ(runToEnd(readLocalFileUpTo(QStringLiteral("/dev/zero"), 8192)).size(), 8193);
    // Larger than one read of the worker's buffer.
    runToEnd(writeLocalFile(file, QByteArray(200000, 'y')));
    EXPECT_EQ(readLocalFileHead(file, 100000).size(), 100001);
    try {
        // The head read is a plain call and not a coroutine, so it throws here without runToEnd.
        readLocalFileHead(path("missing.json"), 10);
        ADD_FAILURE() << "no failure";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), ENOENT);
    }
}

TEST_F(LocalFilesTest, FileSystemFailuresReachTheCallerUnchanged)
{
    struct Case {
        const char *what;
        std::function<Task<>()> run;
        int error;
    };
    const QString missing = path("missing.bin");
    const QString inMissingFolder = path("no-such-folder/file.bin");
    // Each lambda builds its task only when called and captures by reference, so the paths must
    // outlive the loop below.
    const std::vector<Case> cases {
        { "read of a missing file", [&] { return readOnly(missing); }, ENOENT },
        { "write into a missing folder", [&] { return writeLocalFile(inMissingFolder, QByteArray("x")); },
            ENOENT },
        { "write onto a folder", [&] { return writeLocalFile(dir_.path(), QByteArray("x")); }, EISDIR },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            runToEnd(c.run());
            ADD_FAILURE() << "no failure";
        } catch (const FileSystemError &error) {
            EXPECT_EQ(error.osError(), c.error);
        }
    }
}

TEST_F(LocalFilesTest, NamesJoinedToAFolderArePlainNames)
{
    const QStringList refused { QString(), QStringLiteral("."), QStringLiteral(".."),
        QStringLiteral("../x.pdf"), QStringLiteral("a/b.pdf"), QStringLiteral("a\\b.pdf"),
        QStringLiteral("a\nb.pdf"), QStringLiteral("tab\t.pdf"), QString(QChar(0)) + QStringLiteral("x"),
        QStringLiteral("/etc/passwd") };
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        try {
            childPath(dir_.path(), name);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), "A plain file name is required");
        }
    }
    // Three leading dots followed by text are accepted, and so is the space: the dot rule concerns
    // the whole name, not its beginning.
    EXPECT_EQ(childPath(QStringLiteral("/tmp/out"), QStringLiteral("...report 2026.pdf")),
        QStringLiteral("/tmp/out/...report 2026.pdf"));
    EXPECT_EQ(checkedPlainName(QStringLiteral("تقرير.pdf")), QStringLiteral("تقرير.pdf"));
}

TEST(PlainNameOr, PathAndControlCharactersBecomeUnderscoresAndEmptyOrDottedNamesTheFallback)
{
    const QString fallback = QStringLiteral("copy.pdf");
    // Each refused character becomes one underscore, so the second row keeps its two leading dots
    // and is still no bare dot name. A lone slash becomes "_", which is not empty and so does not
    // call for the fallback.
    const struct {
        QString name;
        QString proposed;
    } rows[] = {
        { QStringLiteral("zeziv-a/b.pdf"), QStringLiteral("zeziv-a_b.pdf") },
        { QStringLiteral("..\\up\n.pdf"), QStringLiteral(".._up_.pdf") },
        { QStringLiteral("/"), QStringLiteral("_") },
        { QStringLiteral("تقرير ٢.pdf"), QStringLiteral("تقرير ٢.pdf") },
        { QString(), fallback },
        { QStringLiteral("."), fallback },
        { QStringLiteral(".."), fallback },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(plainNameOr(row.name, fallback), row.proposed) << row.name.toStdString();
        EXPECT_NO_THROW(checkedPlainName(plainNameOr(row.name, fallback)));
    }
}

} // namespace
} // namespace rarade::offline
