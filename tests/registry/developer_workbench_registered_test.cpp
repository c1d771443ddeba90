// The developer workbench and the phone upload host as the program registers them: the platform
// owner's "developer" destination over previewed application roots with links of their own, the
// standalone preview's window, and a host that never asks for phone uploads.
#include "app/dashboard/design_catalog_editor.h"
#include "app/dashboard/developer_workbench.h"
#include "app/dashboard/published_design_host.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/registry/application_pages.h"
#include "app/shell/rarade_app.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

const QByteArray draftPath = "/api/v1/platform/developer-design";

class RegisteredWorkbench : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", draftPath, test::jsonReply(R"({"design":null})"));
    }
    void TearDown() override
    {
        launchDeepLinks() = {};
        test::ShellTest::TearDown();
    }
    DeveloperWorkbench *workbench() const
    {
        return find<DeveloperWorkbench>(QStringLiteral("DeveloperWorkbench"));
    }
    // The root and the shell of the preview shown now.
    RaradeApp *previewRoot() const
    {
        DeveloperWorkbench *bench = workbench();
        return bench && bench->preview() ? qobject_cast<RaradeApp *>(bench->preview()->child()) : nullptr;
    }
    MainShell *previewShell() const
    {
        RaradeApp *root = previewRoot();
        return root ? qobject_cast<MainShell *>(root->home()) : nullptr;
    }
};

TEST_F(RegisteredWorkbench, TheDeveloperDestinationPreviewsEachRoleInARootOfItsOwn)
{
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    // A preview acting on the process's links would open on the library and use them up.
    launchDeepLinks().zezivLibraryHome = true;
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("developer"));
    settle();
    ASSERT_TRUE(
        processUntil([this] { return workbench() && workbench()->state().loaded() && previewShell(); }));

    MainShell *owner = previewShell();
    EXPECT_EQ(&previewRoot()->session(), workbench()->state().session());
    EXPECT_EQ(previewRoot()->session().role(), u"OFFICE_OWNER"_qs);
    EXPECT_NE(&owner->deepLinks(), &launchDeepLinks());
    EXPECT_EQ(owner->selection().key, u"dashboard"_qs);
    EXPECT_TRUE(launchDeepLinks().zezivLibraryHome);

    auto *roles = workbench()->findChild<QComboBox *>(QStringLiteral("developer-role-selector"));
    roles->setCurrentIndex(2);
    emit roles->activated(2);
    settle();
    ASSERT_TRUE(
        processUntil([this] { return previewShell() && previewRoot()->session().role() == u"SECRETARY"; }));
    EXPECT_NE(previewShell(), owner);
    EXPECT_NE(&previewShell()->deepLinks(), &owner->deepLinks());

    // The previewed shells' design hosts fetch nothing: the workbench's design is above them.
    time_.advance(std::chrono::seconds(95));
    settle();
    const QList<PublishedDesignHost *> hosts = previewRoot()->findChildren<PublishedDesignHost *>();
    ASSERT_FALSE(hosts.empty());
    for (PublishedDesignHost *host : hosts) {
        EXPECT_EQ(host->source().version(), 0);
        EXPECT_EQ(DesignScope::of(host->child()), workbench()->state().design());
    }
    EXPECT_EQ(DesignScope::of(previewShell()->page()), workbench()->state().design());
    int draftReads = 0;
    for (const test::FakeRequest &request : server_->requests()) {
        draftReads += request.path == draftPath;
    }
    EXPECT_EQ(draftReads, 1);

    workbench()->findChild<QPushButton *>(QStringLiteral("exit-developer-mode"))->click();
    settle();
    EXPECT_EQ(shell.selection().key, u"platformHome"_qs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(workbench());
}

TEST_F(RegisteredWorkbench, TheStandalonePreviewPushesTheCatalogOverItselfAndLeavesThroughItsClose)
{
    ASSERT_TRUE(pages_.standaloneWorkbench());
    // The previewed shell's desktop chrome on the fake web views.
    pages_.setChromeViewMaker(chromes_.maker());
    int closes = 0;
    window_ = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window_.get());
    layout->addWidget(pages_.standaloneWorkbench()([&closes] { ++closes; }, nullptr));
    window_->resize(1280, 720);
    window_->show();
    settle();
    DeveloperWorkbench *bench = workbench();
    ASSERT_TRUE(bench);
    EXPECT_TRUE(bench->state().loaded());
    EXPECT_FALSE(bench->findChild<QPushButton *>(QStringLiteral("developer-publish")));
    EXPECT_EQ(bench->layoutDirection(), Qt::RightToLeft);
    ASSERT_TRUE(processUntil([this] { return previewShell() != nullptr; }));

    bench->findChild<QPushButton *>(QStringLiteral("developer-start-edit"))->click();
    bench->findChild<QPushButton *>(QStringLiteral("developer-catalog"))->click();
    settle();
    ASSERT_TRUE(find<DesignCatalogEditor>(QString()));
    EXPECT_FALSE(bench->isVisible());
    shown<QPushButton>(QStringLiteral("pushed-page-back"))->click();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bench->isVisible());
    EXPECT_FALSE(find<DesignCatalogEditor>(QString()));

    // Unchanged: it leaves at once.
    bench->findChild<QPushButton *>(QStringLiteral("exit-developer-mode"))->click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(server_->requestCount(draftPath), 0);
}

TEST_F(RegisteredWorkbench, ThePhoneUploadHostShowsThePageAndNeverAsks)
{
    signIn(officeUser(test::permissions("documents.read documents.write cases.read")));
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("dashboard"));
    settle();
    QWidget *host = find(QStringLiteral("mobile-upload-host"));
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isAncestorOf(shell.page()));
    time_.advance(std::chrono::seconds(31));
    settle();
    EXPECT_TRUE(requestsTo("/api/v1/mobile-uploads").empty());
}

} // namespace
} // namespace rarade
