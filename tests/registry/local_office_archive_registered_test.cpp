// The owner's local archive as the program registers it: the backup module's button and the
// shell's half-hourly refresh, over the real archive in the test's home folder.
#include "app/modules/module_page.h"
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
    // The archive's first pages only: the shell's own pages may list clients too.
    int clientReads() const
    {
        int reads = 0;
        for (const test::FakeRequest &request : requestsTo("/api/v1/clients")) {
            reads += request.query == "page=1&page_size=100";
        }
        return reads;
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

TEST_F(LocalArchiveRegisteredTest, TheShellRefreshesAnArchiveSwitchedOnAtItsStart)
{
    window_.reset();
    openShell();
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(clientReads(), 0) << "switched off: nothing is read";
    window_.reset();

    runToEnd(session_->api().vault().write(LocalOfficeArchive::key(*session_), QStringLiteral("yes")));
    MainShell &shell = openShell();
    ASSERT_TRUE(processUntil([&] { return clientReads() == 1; }));
    EXPECT_TRUE(shell.archiveTimerActive());
}

} // namespace
} // namespace rarade
