// The developer workbench and the phone upload host as the program registers them: the platform
// owner's "developer" destination over previewed application roots with links of their own, the
// standalone preview's window, and a host that never asks for phone uploads.
#include "app/dashboard/design/design_catalog_editor.h"
#include "app/dashboard/design/editable_design_dashboard.h"
#include "app/dashboard/design/published_design_host.h"
#include "app/dashboard/workbench/developer_workbench.h"
#include "app/dashboard/workbench/phone_upload.h"
#include "app/modules/module_page.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/registry/application_pages.h"
#include "app/shell/rarade_app.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>

namespace rarade {
namespace {

using test::processUntil;

// The draft has one path for all tests here, and its reads are counted. The workbench in the shell
// reads it once, even when the role changes, and the standalone preview does not read it at all.
const QByteArray draftPath = "/api/v1/platform/developer-design";

// The same helpers serve the behaviour tests and the screenshots, so the base is a parameter. Its
// members depend on that parameter and have to be reached through this->.
template<class Base> class WorkbenchFixture : public test::ShellFixture<Base> {
protected:
    void SetUp() override
    {
        test::ShellFixture<Base>::SetUp();
        // A skip in the base's setup ends only that function, and control comes back here. Without
        // this check the setup would go on with a fixture that was never made ready.
        if (this->IsSkipped()) {
            return;
        }
        registerApplicationPages(this->pages_);
        // A null design means that no draft is stored, so each test starts from the same state.
        this->server_->route("GET", draftPath, test::jsonReply(R"({"design":null})"));
    }
    void TearDown() override
    {
        // The links belong to the whole process and some tests set them. Cleared here, they cannot
        // leak into the next test.
        launchDeepLinks() = {};
        test::ShellFixture<Base>::TearDown();
    }
    // Looked up on each call and never kept, because leaving the developer destination destroys
    // the workbench. Null when there is none.
    DeveloperWorkbench *workbench() const
    {
        return this->template find<DeveloperWorkbench>(QStringLiteral("DeveloperWorkbench"));
    }
    // The root and the shell of the preview shown now.
    RaradeApp *previewRoot() const
    {
        DeveloperWorkbench *bench = workbench();
        // Gives null at each stage that is not there yet: no workbench, no preview, or a child of
        // another type. The waits below can therefore poll it from the start.
        return bench && bench->preview() ? qobject_cast<RaradeApp *>(bench->preview()->child()) : nullptr;
    }
    // The root's home need not be a shell, so this too can be null while the root exists.
    MainShell *previewShell() const
    {
        RaradeApp *root = previewRoot();
        return root ? qobject_cast<MainShell *>(root->home()) : nullptr;
    }
    // The platform owner's shell on "developer", the preview's office home loaded.
    MainShell &openDeveloper(int width = 1280)
    {
        this->signIn(this->officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
        MainShell &shell = this->openShell(width);
        shell.choose(QStringLiteral("developer"));
        this->settle();
        // The order of the conditions matters: the workbench must exist before its state is asked,
        // and the previewed shell comes last.
        EXPECT_TRUE(
            processUntil([this] { return workbench() && workbench()->state().loaded() && previewShell(); }));
        showPreviewHome();
        return shell;
    }
    // The previewed shell's chrome page reserved for its native page, as a loaded one would, and its
    // home read.
    void showPreviewChrome()
    {
        this->settle();
        MainShell *owner = this->shell_;
        // showChrome() works on the fixture's current shell, so the previewed one is put in its
        // place for this call. The outer shell must be put back, or later steps would act on the
        // preview.
        this->shell_ = previewShell();
        this->showChrome();
        this->shell_ = owner;
    }
    void showPreviewHome()
    {
        showPreviewChrome();
        // The shell is asked for again on each pass and may be null, so the home is looked for
        // only when there is a page to search.
        EXPECT_TRUE(processUntil([this] {
            QWidget *home = previewShell() ? previewShell()->page() : nullptr;
            return home && home->findChild<QWidget *>(QStringLiteral("office-home"));
        }));
        this->settle();
    }
    void click(const char *name)
    {
        auto *button = workbench()->template findChild<QPushButton *>(QLatin1String(name));
        // The assertion ends only this helper, not the test that called it. The button's name is
        // printed to show which step went wrong.
        ASSERT_TRUE(button && button->isEnabled()) << name;
        button->click();
        this->settle();
    }
};

using RegisteredWorkbench = WorkbenchFixture<test::PageTest>;

// The preview has to be closed off from the shell around it in its session, its links and its
// design. The test sets links of the process first and checks that they are still there after the
// preview has opened pages that would use them.
TEST_F(RegisteredWorkbench, TheDeveloperDestinationPreviewsEachRoleInARootOfItsOwn)
{
    // A preview acting on the process's links would open on the library and use them up.
    launchDeepLinks().zezivLibraryHome = true;
    MainShell &shell = openDeveloper(1280);

    MainShell *owner = previewShell();
    // The addresses are compared, so the root must run on the workbench's very session and not on
    // one that merely looks the same.
    EXPECT_EQ(&previewRoot()->session(), workbench()->state().session());
    EXPECT_EQ(previewRoot()->session().role(), u"OFFICE_OWNER"_qs);
    EXPECT_NE(&owner->deepLinks(), &launchDeepLinks());
    EXPECT_EQ(owner->selection().key, u"dashboard"_qs);
    EXPECT_TRUE(launchDeepLinks().zezivLibraryHome);
    // Nor do its module pages take the process's pending links.
    launchDeepLinks().notificationId = u"n-404"_qs;
    owner->choose(QStringLiteral("notifications"));
    showPreviewChrome();
    ASSERT_TRUE(processUntil([this] {
        // The root can hold several module pages at once, so the right one is picked by its module
        // name and not by being found first.
        for (ModulePage *page : previewRoot()->findChildren<ModulePage *>()) {
            if (page->state().module() == u"notifications" && !page->state().loading()) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(launchDeepLinks().notificationId, u"n-404"_qs);

    auto *roles = workbench()->findChild<QComboBox *>(QStringLiteral("developer-role-selector"));
    roles->setCurrentIndex(2);
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user. It is emitted by hand so that the workbench hears of the new role.
    emit roles->activated(2);
    settle();
    // The new preview is built in steps. The shell is checked first, because the root is
    // dereferenced only when there is one.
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
        // The comparison adds 1 for each request to the draft path and 0 for the others.
        draftReads += request.path == draftPath;
    }
    // One read in all, although two roles were previewed and 95 seconds went by: the draft is not
    // fetched again for a new preview.
    EXPECT_EQ(draftReads, 1);

    workbench()->findChild<QPushButton *>(QStringLiteral("exit-developer-mode"))->click();
    settle();
    EXPECT_EQ(shell.selection().key, u"platformHome"_qs);
    // Objects given to deleteLater() go only when their deferred delete event is handled. Sending
    // those events now makes the check for a missing workbench meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(workbench());
}

// The editable dashboard must be absent before the click, so that its later presence is the work
// of the edit button. It also has to edit the workbench's own design object, not a copy.
TEST_F(RegisteredWorkbench, EditingInThePreviewAt1280ShowsTheEditableDashboard)
{
    openDeveloper(1280);
    EXPECT_FALSE(previewRoot()->findChild<EditableDesignDashboard *>());
    click("developer-start-edit");
    ASSERT_TRUE(processUntil([this] {
        auto *editable = previewRoot()->findChild<EditableDesignDashboard *>();
        return editable && editable->isVisible();
    }));
    EXPECT_EQ(previewRoot()->findChild<EditableDesignDashboard *>()->design(), workbench()->state().design());
}

// Without a shell around it, the workbench needs a window, a way to close and a place to push the
// catalog. The test goes through all three and then checks that the server's draft was never asked
// for.
TEST_F(RegisteredWorkbench, TheStandalonePreviewPushesTheCatalogOverItselfAndLeavesThroughItsClose)
{
    ASSERT_TRUE(pages_.standaloneWorkbench());
    // The previewed shell's desktop chrome on the fake web views.
    pages_.setChromeViewMaker(chromes_.maker());
    // Counts the calls of the close callback, so that leaving twice would be noticed as well as
    // not leaving at all.
    int closes = 0;
    window_ = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window_.get());
    // The workbench is made without a parent and gets one from the layout, so the window owns it
    // from here on.
    layout->addWidget(pages_.standaloneWorkbench()([&closes] { ++closes; }, nullptr));
    window_->resize(1280, 720);
    window_->show();
    settle();
    DeveloperWorkbench *bench = workbench();
    ASSERT_TRUE(bench);
    EXPECT_TRUE(bench->state().loaded());
    // No publish button is offered in the standalone preview.
    EXPECT_FALSE(bench->findChild<QPushButton *>(QStringLiteral("developer-publish")));
    EXPECT_EQ(bench->layoutDirection(), Qt::RightToLeft);
    ASSERT_TRUE(processUntil([this] { return previewShell() != nullptr; }));

    bench->findChild<QPushButton *>(QStringLiteral("developer-start-edit"))->click();
    bench->findChild<QPushButton *>(QStringLiteral("developer-catalog"))->click();
    settle();
    ASSERT_TRUE(find<DesignCatalogEditor>(QString()));
    // The pushed catalog covers the workbench but does not destroy it: the same pointer is used
    // again after the way back.
    EXPECT_FALSE(bench->isVisible());
    shown<QToolButton>(QStringLiteral("pushed-page-back"))->click();
    settle();
    // The catalog may be only marked for deletion after the way back. Its deferred delete is
    // carried out here, before it is looked for again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bench->isVisible());
    EXPECT_FALSE(find<DesignCatalogEditor>(QString()));

    // Unchanged: it leaves at once.
    bench->findChild<QPushButton *>(QStringLiteral("exit-developer-mode"))->click();
    // No wait is needed, because an unchanged design lets the callback run within the click
    // itself.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(server_->requestCount(draftPath), 0);
}

// The host wraps the shell's page without taking anything from it. Half a minute and a little more
// passes on the test's clock, so a repeated request would show up as well as a first one.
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

// Follows one upload from the named dialog to its answer: a POST that stays pending, then a poll
// that finds it completed.
TEST_F(RegisteredWorkbench, ThePhoneIsAskedByNameAndTheAnswerSaysWhetherTheDocumentArrived)
{
    // The id again holds a space, so the poll has to ask for "u%201". The two answers differ only
    // in the state, which makes the poll the one that ends the wait.
    server_->route("POST", "/api/v1/mobile-uploads", test::jsonReply(R"({"id":"u 1","state":"pending"})"));
    server_->route(
        "GET", "/api/v1/mobile-uploads/u%201", test::jsonReply(R"({"id":"u 1","state":"completed"})"));
    const ShellPages::DialogOpener *opener
        = pages_.dialog(QStringLiteral("mobile_uploads.requestPhoneUpload"));
    ASSERT_TRUE(opener);
    QWidget view;
    view.show();
    Json args = Json::object({ { "client_id", "k-3" }, { "document_type", "Passport" } });
    // Shared between the test and the coroutine, so the place for the answer still exists if an
    // assertion ends the test while the dialog is open.
    auto answer = std::make_shared<std::optional<Json>>();
    // The answer and the dialog's task are passed in, not captured, so the coroutine's frame owns
    // both for as long as it waits.
    auto wait = [](std::shared_ptr<std::optional<Json>> out, Task<Json> dialog) -> Task<> {
        Json result = co_await std::move(dialog);
        *out = std::move(result);
    };
    launch(&view, wait(answer, (*opener)(&view, context(), args)), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([this] { return !requestsTo("/api/v1/mobile-uploads", "POST").empty(); }));
    // The body must equal the arguments as a whole, so a lost key and an added one both fail.
    EXPECT_EQ(Json::parse(requestsTo("/api/v1/mobile-uploads", "POST").front().body.toStdString()),
        Json::object({ { "client_id", "k-3" }, { "document_type", "Passport" } }));
    // The reply to the POST is worked through before the clock moves. Advancing by exactly one
    // poll interval then brings the read that finds the upload completed.
    settle();
    time_.advance(phone_upload::pollInterval);
    ASSERT_TRUE(processUntil([answer] { return answer->has_value(); }));
    // True says that the document has arrived. The caller gets no more than that from the dialog.
    EXPECT_EQ(**answer, Json(true));
}

// The workbench in preview and in edit mode at 1280 by 720, in both languages, for a person to
// look at.
using WorkbenchScreenshots = WorkbenchFixture<test::ScreenshotTest>;

// Takes four pictures, two for each language, and compares them with nothing. The assertions only
// make sure that edit mode is on before its picture is taken.
TEST_F(WorkbenchScreenshots, PreviewAndEditModeInBothLanguages)
{
    for (const char *language : { "ar", "en" }) {
        // Set before the shell is opened, so that the window is built in this language from the
        // start.
        language_ = language;
        openDeveloper(1280);
        save(*window_, QStringLiteral("workbench-preview-%1").arg(QLatin1String(language)));
        click("developer-start-edit");
        ASSERT_TRUE(processUntil(
            [this] { return previewRoot()->findChild<EditableDesignDashboard *>() != nullptr; }));
        save(*window_, QStringLiteral("workbench-edit-%1").arg(QLatin1String(language)));
        // The window is dropped between the languages, so the second one is built anew and does
        // not start in the edit mode of the first.
        window_.reset();
    }
}

} // namespace
} // namespace rarade
