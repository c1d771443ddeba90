// The owner's local archive as the program registers it: the backup module's button and the
// shell's half-hourly refresh, over the real archive in the test's home folder.
#include "app/modules/module_page.h"
#include "app/net/api/api_client.h"
#include "app/net/http/managed_http_client.h"
#include "app/net/session/token_vault.h"
#include "app/office/local_office_archive.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::runToEnd;

constexpr const char *empty = R"({"items":[],"total":0})";

class LocalArchiveRegisteredTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(Json::array({ "backup.manage", "cases.read" })));
        for (const char *path : { "/api/v1/clients", "/api/v1/execution-files", "/api/v1/cases" }) {
            server_->route("GET", path, jsonReply(empty));
        }
    }
    // The archive's first pages only: the shell's own pages may list clients and cases too.
    int firstPageReads(const QByteArray &path) const
    {
        int reads = 0;
        for (const test::FakeRequest &request : requestsTo(path)) {
            reads += request.query == "page=1&page_size=100";
        }
        return reads;
    }
    int clientReads() const { return firstPageReads("/api/v1/clients"); }
    // Moves the shell's clock on a terminology tick at a time, letting each tick's reads end before
    // the next, as they do in the running program. One jump would fire every tick at once: forty
    // reads would fill the HTTP gate's slots and queue, and the archive's read would be refused.
    void passTime(std::chrono::seconds span)
    {
        const auto quiet
            = [this] { return session_->api().http().active() == 0 && session_->api().http().queued() == 0; };
        for (std::chrono::seconds passed { 0 }; passed < span;
             passed += ShellController::terminologyInterval) {
            time_.advance(ShellController::terminologyInterval);
            ASSERT_TRUE(processUntil(quiet));
        }
    }
    QString officeFolder() const
    {
        return QDir::homePath() + QStringLiteral("/زيرور فافوز/المكتب-")
            + LocalOfficeArchive::id(Json(json::toStd(session_->api().office())));
    }
};

TEST_F(LocalArchiveRegisteredTest, SaveToOfficeDiskRunsTheArchiveAndTellsHowItEnded)
{
    auto &host = open<test::Registered>(pages_, "ModulePage", Json { { "module", "backup" } });
    QPushButton *save = nullptr;
    ASSERT_TRUE(processUntil([&] {
        save = host.page->findChild<QPushButton *>(QStringLiteral("action-localArchive"));
        return save != nullptr && !qobject_cast<ModulePage *>(host.page)->state().loading();
    }));
    FakeReply held = jsonReply(empty);
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/clients", held);
    notices_.clear();
    // The bar is made again as the page reloads: the button is found afresh for each press.
    const auto press
        = [&] { host.page->findChild<QPushButton *>(QStringLiteral("action-localArchive"))->click(); };
    press();
    ASSERT_TRUE(processUntil([&] { return clientReads() == 1; }));
    press();
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { QStringLiteral("The local archive is running.") });

    server_->release("/api/v1/clients");
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(notices_.last(), QStringLiteral("Local archive saved. ") + officeFolder());
    EXPECT_TRUE(QFileInfo(officeFolder() + QStringLiteral("/الموكلون")).isDir());
    EXPECT_EQ(
        runToEnd(session_->api().vault().read(LocalOfficeArchive::key(*session_))), QStringLiteral("yes"));
}

TEST_F(LocalArchiveRegisteredTest, TheShellRefreshesAnArchiveSwitchedOnAtItsStartAndEveryHalfHour)
{
    window_.reset();
    openShell();
    passTime(MainShell::archiveInterval);
    EXPECT_EQ(clientReads(), 0) << "switched off: nothing is read";
    window_.reset();

    runToEnd(session_->api().vault().write(LocalOfficeArchive::key(*session_), QStringLiteral("yes")));
    // The first pass fails at the server; the shell says nothing and tries again at the next tick.
    server_->route("GET", "/api/v1/clients", jsonReply(R"({"detail":"busy"})", 503));
    notices_.clear();
    MainShell &shell = openShell();
    ASSERT_TRUE(processUntil([&] { return clientReads() == 1; }));
    EXPECT_TRUE(shell.archiveTimerActive());
    server_->route("GET", "/api/v1/clients", jsonReply(empty));
    passTime(MainShell::archiveInterval - ShellController::terminologyInterval);
    EXPECT_EQ(clientReads(), 1);
    passTime(ShellController::terminologyInterval);
    ASSERT_TRUE(processUntil([&] { return firstPageReads("/api/v1/cases") == 1; }));
    EXPECT_EQ(clientReads(), 2);
    EXPECT_TRUE(shell.archiveTimerActive());
    EXPECT_EQ(notices_, QStringList()) << "the shell's passes are silent";
}

} // namespace
} // namespace rarade
