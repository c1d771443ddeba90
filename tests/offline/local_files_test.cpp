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
    co_await readLocalFile(path);
}

class LocalFilesTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(LocalFilesTest, WritesReadsAndRemovesWholeFiles)
{
    const QString file = path("report.pdf");
    runToEnd(writeLocalFile(file, QByteArray("a much longer first content")));
    runToEnd(writeLocalFile(file, QByteArray("short")));
    EXPECT_EQ(runToEnd(readLocalFile(file)), QByteArray("short"));

    runToEnd(writeLocalFile(file, QByteArray()));
    EXPECT_TRUE(runToEnd(readLocalFile(file)).isEmpty());

    runToEnd(removeLocalFile(file));
    EXPECT_FALSE(QFile::exists(file));
    runToEnd(removeLocalFile(file)); // a missing file is no failure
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
    EXPECT_EQ(childPath(QStringLiteral("/tmp/out"), QStringLiteral("...report 2026.pdf")),
        QStringLiteral("/tmp/out/...report 2026.pdf"));
    EXPECT_EQ(checkedPlainName(QStringLiteral("تقرير.pdf")), QStringLiteral("تقرير.pdf"));
}

} // namespace
} // namespace rarade::offline
