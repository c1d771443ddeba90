// The journal across processes: a write made while the server is down, or cut off by SIGKILL before
// it was sent, reaches the server exactly once when a later process of the same user and office
// signs in; another user of the office never sends it.
#include "tests/offline/offline_test_support.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QProcess>

namespace rarade::test {
namespace {

const QByteArray officeUuid = "3f2c8a10-5b7e-4d21-9c3a-0123456789ab";

// The signed-in principal of a token "tok-<id>": user <id> of the office.
FakeReply principal(const FakeRequest &request)
{
    const QByteArray token = request.header("Authorization").value_or("").mid(int(sizeof("Bearer tok-")) - 1);
    return FakeReply { .body = "{\"user\":{\"id\":" + token + ",\"tenant_id\":\"" + officeUuid
            + "\",\"role\":\"LAWYER\"},\"permissions\":[]}" };
}

class CoreWriteProcessTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    FakeOfficeServer server;
    TcpRelay relay { server.port() };

    CoreWriteProcessTest()
    {
        server.route("GET", "/api/v1/auth/me", principal);
        server.route("POST", "/api/v1/clients", FakeReply { .status = 201, .body = "{\"id\":1}" });
    }

    struct Child {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QStringList lines;

        // Reads until a line starting with prefix arrives or the process ends; returns that line.
        QString waitFor(const QString &prefix)
        {
            QString found;
            processUntil(
                [&] {
                    while (process->canReadLine()) {
                        lines.push_back(QString::fromUtf8(process->readLine()).trimmed());
                    }
                    for (const QString &line : lines) {
                        if (line.startsWith(prefix)) {
                            found = line;
                        }
                    }
                    return !found.isEmpty() || process->state() == QProcess::NotRunning;
                },
                std::chrono::seconds(20));
            return found;
        }
        void finish()
        {
            processUntil([&] { return process->state() == QProcess::NotRunning; }, std::chrono::seconds(20));
        }
    };

    std::unique_ptr<Child> start(const char *token, const char *mode, const QByteArray &stopAt = {})
    {
        auto child = std::make_unique<Child>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!stopAt.isEmpty()) {
            environment.insert(QStringLiteral("RARADE_CHILD_STOP_AT"), QString::fromLatin1(stopAt));
        }
        child->process->setProcessEnvironment(environment);
        child->process->start(QStringLiteral(RARADE_CORE_WRITE_CHILD),
            { folder.path(), QString::fromLatin1(relay.baseUrl()), QString::fromLatin1(token),
                QString::fromLatin1(mode) });
        EXPECT_TRUE(child->process->waitForStarted());
        return child;
    }

    // Signs in as the user, waits for the replay and returns the journal's count left.
    QString replay(const char *token)
    {
        auto child = start(token, "replay");
        const QString line = child->waitFor(QStringLiteral("pending "));
        child->finish();
        EXPECT_EQ(child->process->exitCode(), 0) << child->lines.join(u'\n').toStdString();
        return line;
    }

    std::vector<QByteArray> keysReceived() const
    {
        std::vector<QByteArray> keys;
        for (const FakeRequest &request : server.requests()) {
            if (request.method == "POST" && request.path == "/api/v1/clients") {
                keys.push_back(request.header("Idempotency-Key").value_or(""));
            }
        }
        return keys;
    }
};

TEST_F(CoreWriteProcessTest, WriteMadeWhileTheServerIsDownIsReplayedByTheNextSignIn)
{
    auto writer = start("tok-7", "write");
    ASSERT_FALSE(writer->waitFor(QStringLiteral("signed in 7")).isEmpty())
        << writer->lines.join(u'\n').toStdString();
    relay.stop();
    writer->process->write("go\n");
    EXPECT_EQ(writer->waitFor(QStringLiteral("result ")), u"result write_saved_pending");
    const QString key = writer->waitFor(QStringLiteral("key ")).mid(4);
    writer->finish();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(writer->process->exitStatus(), QProcess::NormalExit);
    relay.start();

    // Another user of the same office has a journal of their own.
    EXPECT_EQ(replay("tok-8"), u"pending 0");
    EXPECT_TRUE(keysReceived().empty());

    EXPECT_EQ(replay("tok-7"), u"pending 0");
    EXPECT_EQ(replay("tok-7"), u"pending 0");
    EXPECT_EQ(keysReceived(), std::vector<QByteArray> { key.toUtf8() });
}

TEST_F(CoreWriteProcessTest, WriteCutOffBySigkillBeforeSendingIsReplayedOnce)
{
    auto writer = start("tok-7", "write", "sending");
    ASSERT_FALSE(writer->waitFor(QStringLiteral("signed in 7")).isEmpty())
        << writer->lines.join(u'\n').toStdString();
    writer->process->write("go\n");
    const QString key = writer->waitFor(QStringLiteral("key ")).mid(4);
    writer->finish();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(writer->process->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(keysReceived().empty());

    EXPECT_EQ(replay("tok-8"), u"pending 0");
    EXPECT_TRUE(keysReceived().empty());
    EXPECT_EQ(replay("tok-7"), u"pending 0");
    EXPECT_EQ(keysReceived(), std::vector<QByteArray> { key.toUtf8() });
}

} // namespace
} // namespace rarade::test
