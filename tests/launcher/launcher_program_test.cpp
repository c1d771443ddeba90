/*
 * Starts the built launcher as a child process and judges it from outside, by its exit code,
 * standard output and standard error; one plain test calls launcherArguments directly. A launch
 * that shows its page is expected to exit with 0 and print a JSON report, while a launch that
 * fails exits with 1, explains itself on standard error and leaves standard output empty. The
 * fixture's run() carries most launches and blocks until the child ends. The served preview test
 * drives its own process, because the test thread must answer the child meanwhile.
 */
#include "launcher/installation_identity.h"
#include "launcher/launcher_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

// The built program, run as a child process offscreen with its own HOME and XDG folders.
namespace rarade::launcher {
namespace {

struct Launch {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Output that is not a JSON object parses to an empty one, so a missing report makes the field
    // checks of the caller fail instead of stopping here.
    QJsonObject report() const { return QJsonDocument::fromJson(out.trimmed()).object(); }
};

class Program : public ::testing::Test {
protected:
    // With invalidLast, one argument of bytes that are not UTF-8 follows the others.
    Launch run(const QStringList &arguments, const QString &program = QString::fromUtf8(RARADE_LAUNCHER_PATH),
        bool invalidLast = false)
    {
        // Keeps what the child needs from the caller's environment, then overrides the folders
        // through which it would reach the real user's settings.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"HOME"_qs, home_.path());
        // storedValuePath() builds on this same folder; change the two together.
        environment.insert(u"XDG_CONFIG_HOME"_qs, home_.path() + u"/config"_qs);
        environment.insert(u"XDG_DATA_HOME"_qs, home_.path() + u"/data"_qs);
        environment.insert(u"XDG_RUNTIME_DIR"_qs, home_.path());
        // Read at each launch, so a test can clear report_ before it calls run().
        if (report_) {
            environment.insert(QString::fromLatin1(reportVariable), u"1"_qs);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        // After "sh -c script" the first word becomes $0 and the rest $@, so the program path
        // lands in $0 and the arguments keep their order. exec replaces the shell, which makes the
        // exit code and the output the program's own. printf turns the octal escapes into the
        // bytes FF FE, which never occur in UTF-8.
        if (invalidLast) {
            // Only a shell can hand over bytes that are not text.
            process.start(u"/bin/sh"_qs,
                QStringList { u"-c"_qs, u"exec \"$0\" \"$@\" \"$(printf '\\377\\376')\""_qs, program }
                    + arguments);
        } else {
            process.start(program, arguments);
        }
        // EXPECT and not ASSERT, because an ASSERT returns without a value and this method has to
        // return one.
        EXPECT_TRUE(process.waitForFinished(60'000));
        // A crash becomes -1, so it cannot be taken for an exit code of 0 or 1.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError() };
    }
    // Finds the identifier's file with the launcher's own store and key functions, from the
    // canonical folder of the binary. If this differed from what the child computes, the malformed
    // rows would be written to a file it never reads.
    QString storedValuePath() const
    {
        const QString folder = QFileInfo(QString::fromUtf8(RARADE_LAUNCHER_PATH)).canonicalPath();
        return InstallationStore(home_.path() + u"/config"_qs).valuePath(installationKeyPath(folder));
    }

    // Fresh for each test and shared by the launches within it, so a second launch finds what the
    // first one stored.
    QTemporaryDir home_;
    // Without the report a message box stays until it is closed: a run that ends shows none.
    bool report_ = true;
};

TEST_F(Program, OpensItsTitledWindowHiddenUntilTheFirstPageAndClosesWithZero)
{
    // "-reverse" is Qt's own option: it reaches the application and reverses nothing, so the start
    // reads right to left in Arabic with it as without it.
    const Launch first
        = run({ u"--open-public-demo"_qs, u"-reverse"_qs }, QString::fromUtf8(RARADE_LAUNCHER_PATH), true);
    // Stops here on failure, since the checks below would only repeat that the report is empty.
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    const QJsonObject report = first.report();
    EXPECT_EQ(report[u"title"].toString(), u"ZIRORE VAVOZ");
    EXPECT_EQ(report[u"x"].toInt(), 10);
    EXPECT_EQ(report[u"y"].toInt(), 10);
    EXPECT_EQ(report[u"width"].toInt(), 1280);
    EXPECT_EQ(report[u"height"].toInt(), 720);
    EXPECT_TRUE(report[u"hiddenUntilPage"].toBool());
    // The two invalid bytes arrive as an empty string that keeps its place, so there are still
    // three arguments.
    EXPECT_EQ(
        report[u"arguments"].toArray(), QJsonArray({ u"--open-public-demo"_qs, u"-reverse"_qs, QString() }));
    EXPECT_TRUE(report[u"applicationRightToLeft"].toBool());
    const QString id = report[u"installationId"].toString();
    EXPECT_EQ(id.size(), 32);

    // The same home again: the identifier has to be read back, not made anew.
    const Launch second = run({ u"--open-public-demo"_qs });
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_EQ(second.report()[u"installationId"].toString(), id);
    EXPECT_EQ(second.report()[u"applicationRightToLeft"], report[u"applicationRightToLeft"]);
}

TEST(ProgramArguments, AreCopiedAfterTheProgramPathWithInvalidUtf8Emptied)
{
    // C3 opens a two-byte sequence and 28 cannot continue it, so that argument is invalid as a
    // whole. D8 B9 is the correct encoding of the letter expected below.
    char program[] = "zirore_vavoz", demo[] = "--open-public-demo", reverse[] = "-reverse",
         bad[] = "\xc3\x28", arabic[] = "--client-name=\xd8\xb9";
    char *argv[] = { program, demo, reverse, bad, arabic, nullptr };
    // The count of 5 includes the program path, so four strings come back.
    EXPECT_EQ(launcherArguments(5, argv),
        QStringList({ u"--open-public-demo"_qs, u"-reverse"_qs, QString(), u"--client-name=ع"_qs }));
    EXPECT_TRUE(launcherArguments(1, argv).isEmpty());
}

TEST_F(Program, AMalformedStoredIdentifierEndsTheLaunchAndStaysByteForByte)
{
    // Each row breaks the form in one way: an upper-case F, 31 digits instead of 32, and a space
    // after the 32nd digit.
    const QByteArray rows[] = {
        "0123456789abcdeF0123456789abcdef",
        "0123456789abcdef0123456789abcde",
        "0123456789abcdef0123456789abcdef ",
    };
    for (const QByteArray &row : rows) {
        // QFile does not create folders, and no launch has run in this home before the first row.
        QDir().mkpath(QFileInfo(storedValuePath()).absolutePath());
        QFile value(storedValuePath());
        ASSERT_TRUE(value.open(QIODevice::WriteOnly | QIODevice::Truncate));
        value.write(row);
        // Closing flushes the row to disk before the child looks for it.
        value.close();
        const Launch launch = run({ u"--open-public-demo"_qs });
        EXPECT_EQ(launch.exitCode, 1) << row.constData();
        EXPECT_TRUE(launch.err.contains(identityFailureText)) << launch.err.constData();
        EXPECT_TRUE(launch.out.isEmpty());
        ASSERT_TRUE(value.open(QIODevice::ReadOnly));
        // Neither repaired nor replaced: even the trailing space of the last row must survive.
        EXPECT_EQ(value.readAll(), row);
        value.close();
    }
}

TEST_F(Program, WithoutItsLibraryEndsWithOneLineNamingIt)
{
    // The copy stands alone in an empty folder. The message must name the path beside the copy,
    // which shows that the library is looked up from the running program and not from the place
    // where it was built.
    QTemporaryDir folder;
    const QString copy = folder.path() + u"/zirore_vavoz"_qs;
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(RARADE_LAUNCHER_PATH), copy));
    const Launch launch = run({ u"--open-public-demo"_qs }, copy);
    EXPECT_EQ(launch.exitCode, 1);
    EXPECT_TRUE(launch.err.contains((folder.path() + u"/data/app.so"_qs).toUtf8())) << launch.err.constData();
    EXPECT_TRUE(launch.out.isEmpty());
}

TEST_F(Program, ARejectedProfileEndsStartUpWithItsTextAndNoPage)
{
    const Launch launch
        = run({ u"--office-client"_qs, u"--office-server=https://h/x"_qs, u"--office-id=12345"_qs });
    EXPECT_EQ(launch.exitCode, 1);
    // Two texts are expected: the reason for the refusal and the general start-up line. A refused
    // preview prints its reason without the general line.
    EXPECT_TRUE(launch.err.contains("Invalid secure office connection")) << launch.err.constData();
    EXPECT_TRUE(launch.err.contains("The program could not start.")) << launch.err.constData();
    EXPECT_TRUE(launch.out.isEmpty());
}

TEST_F(Program, ARefusedPreviewEndsAtOnceWithOneLineAndNoBox)
{
    const QString token = QStringLiteral("0123456789abcdef").repeated(4);
    // A port nobody listens on.
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    // The port is read before close(), because a server that no longer listens reports port 0.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(gone.serverPort()) + token;
    gone.close();
    struct Case {
        const char *name;
        QString address;
        QByteArray line;
    };
    // With the report off, a message box would hold the child past the time limit and fail the
    // run.
    report_ = false;
    for (const Case &row : { Case { "localhost", u"http://localhost:1/"_qs + token,
                                 "zirore_vavoz: template preview: Invalid local preview\n" },
             Case { "a refused connection", refused, {} } }) {
        SCOPED_TRACE(row.name);
        const Launch launch = run({ u"--template-preview="_qs + row.address });
        EXPECT_EQ(launch.exitCode, 1);
        EXPECT_EQ(launch.err.count('\n'), 1) << launch.err.constData();
        EXPECT_TRUE(launch.err.startsWith("zirore_vavoz: template preview: ")) << launch.err.constData();
        // An empty line in the case means that only the prefix and the number of lines are
        // checked.
        if (!row.line.isEmpty()) {
            EXPECT_EQ(launch.err, row.line);
        }
        EXPECT_FALSE(launch.err.contains("The program could not start."));
        EXPECT_TRUE(launch.out.isEmpty());
    }
}

TEST_F(Program, APreviewProcessShowsTheServedRecordAndReportsItsFirstFrame)
{
    const QString token = QStringLiteral("0123456789abcdef").repeated(4);
    // The first process's side, reduced to one answer for every request.
    QTcpServer first;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, 0));
    QByteArray asked;
    QObject::connect(&first, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = first.nextPendingConnection();
        // The socket pointer is captured by value, as the local variable is gone by the time data
        // arrives.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&asked, socket] {
            asked += socket->readAll();
            const QByteArray body = R"({"title":"Notice","text":"Dear client","arabic":false})";
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            // Closes only after the pending bytes are written, so the answer is not cut short.
            socket->disconnectFromHost();
        });
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"HOME"_qs, home_.path());
    environment.insert(u"XDG_CONFIG_HOME"_qs, home_.path() + u"/config"_qs);
    environment.insert(u"XDG_RUNTIME_DIR"_qs, home_.path());
    environment.insert(QString::fromLatin1(reportVariable), u"1"_qs);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Both the end of the process and the time limit quit the loop; this flag tells them apart.
    bool ended = false;
    // The answer comes from this thread: wait on the event loop, not on the process.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    process.start(QString::fromUtf8(RARADE_LAUNCHER_PATH),
        { QStringLiteral("--template-preview=http://127.0.0.1:%1/").arg(first.serverPort()) + token });
    loop.exec();
    ASSERT_TRUE(ended);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_TRUE(asked.startsWith("GET /" + token.toLatin1() + " HTTP/1.1\r\n")) << asked.constData();
    const QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
    EXPECT_TRUE(report.contains(u"firstFrameNs"_qs));
    // The default start reads right to left, so a false here comes from "arabic":false in the
    // served record.
    EXPECT_FALSE(report.value(u"applicationRightToLeft"_qs).toBool()) << "the record's English";
    EXPECT_TRUE(report.value(u"hiddenUntilPage"_qs).toBool());
}

TEST_F(Program, TheDemoSwitchWinsOverAValidPreviewSwitch)
{
    // The preview address is well formed but nothing here serves it, so an exit of 0 with a first
    // frame shows that the demo ran.
    const Launch launch = run({ u"--open-public-demo"_qs,
        u"--template-preview=http://127.0.0.1:1/"_qs + QStringLiteral("0123456789abcdef").repeated(4) });
    EXPECT_EQ(launch.exitCode, 0) << launch.err.constData();
    EXPECT_TRUE(launch.report().contains(u"firstFrameNs"_qs)) << launch.out.constData();
}

} // namespace
} // namespace rarade::launcher
