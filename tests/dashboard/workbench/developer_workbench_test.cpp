// The developer workbench over a fake platform server: the draft read, saved and published with
// their failure texts, leaving with and without changes, the retry, role changes, the sandbox of
// the preview, the standalone preview, and the release of every preview session.
#include "app/dashboard/workbench/developer_workbench.h"

#include "app/dashboard/design/design_catalog_editor.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/published_design_host.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/office_role_permissions.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

// The draft path is also the beginning of the other two, so these paths have to be compared whole
// and not by prefix.
const QByteArray draftPath = "/api/v1/platform/developer-design";
const QByteArray publishPath = "/api/v1/platform/developer-design/publish";
const QByteArray publishedPath = "/api/v1/platform/developer-design/published";

// Shared by the tests in which a save fails, whether the server refused it or there is no owner
// session to save with.
const QString notSaved = u"Draft not saved; check password and connection. Keep this window open."_qs;

// Finds the open question among the application's windows by its object name, or gives null, so
// tests can poll it both for appearing and for going. The visibility check matters because a
// closed dialog may still be listed until it is deleted.
QDialog *leaveQuestion()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"developer-leave-question" && window->isVisible()) {
            return static_cast<QDialog *>(window);
        }
    }
    return nullptr;
}

// Signs in a platform owner and opens the workbench with a preview callback that records what it
// builds. The framework makes a new fixture for each test, but the rows of a table test share one,
// so those tests reset the counters or compare with a count taken before.
class DeveloperWorkbenchTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(Json::array({ "platform.manage" }), "PLATFORM_OWNER"));
        // The draft is read when the workbench opens, so a test that needs another answer must
        // replace this one before it calls openWorkbench.
        draft(R"({"design":null})");
    }
    void draft(const char *body, int status = 200)
    {
        server_->route("GET", draftPath, jsonReply(body, status));
    }

    // The workbench of the signed-in owner (none when standalone), its draft read.
    DeveloperWorkbench &openWorkbench(bool standalone = false)
    {
        DeveloperWorkbenchOptions options;
        // Taken from language_ at this moment; a test in Arabic has to set it first.
        options.isArabic = QByteArray(language_) == "ar";
        options.onClose = [this] { ++closes_; };
        // Closing is only counted. The workbench stays alive afterwards, so a test can still read
        // its state until it calls closePage.
        options.ownerSession = standalone ? nullptr : session_.get();
        // Runs once for each preview that is built, so roles_ and trees_ grow together and their
        // last entries belong to the newest preview.
        options.previewApp = [this](const PageContext &context, AppSession &session, bool, QWidget *parent) {
            // What the previewed shell wraps every page in, over the preview session.
            const PageContext preview(session, context.strings(), context.navigator(),
                { .clock = &context.clock(), .timers = &context.timers() });
            // The host is built over the preview session, but with the clock and timers of the
            // test, so advancing the test's time also drives what the host does at intervals.
            auto *host = new PublishedDesignHost(preview, parent);
            roles_ << session.role();
            trees_.emplace_back(host);
            return host;
        };
        DeveloperWorkbench &workbench = open<DeveloperWorkbench>(std::move(options));
        // Loading also ends after a failed read, so a workbench returned from here is not
        // necessarily loaded.
        EXPECT_TRUE(processUntil([&workbench] { return !workbench.state().loading(); }));
        return workbench;
    }
    // Gives null when there is no such widget, which the standalone test relies on to show that
    // the publish button does not exist.
    template<class T = QPushButton> T *find(DeveloperWorkbench &workbench, const char *name)
    {
        return workbench.findChild<T *>(QLatin1String(name));
    }
    // Refuses to click what a user could not click, because a hidden button would still react to
    // click(). A failed ASSERT leaves only this helper, and the calling test goes on.
    void click(DeveloperWorkbench &workbench, const char *name)
    {
        QPushButton *button = find(workbench, name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        button->click();
    }
    // Edit, then a change to the design.
    void editSomething(DeveloperWorkbench &workbench)
    {
        click(workbench, "developer-start-edit");
        // The change is made on the design itself and not through the editing widgets. It must
        // leave the design dirty, since the save and leave tests depend on that.
        workbench.state().design()->panel(u"attention"_qs, "title", "Urgent first");
        ASSERT_TRUE(workbench.state().design()->dirty());
    }
    // Waits for a save or publish to end, while openWorkbench waits for the first read. It returns
    // at once if nothing is running.
    void settle(DeveloperWorkbench &workbench)
    {
        EXPECT_TRUE(processUntil([&workbench] { return !workbench.state().busy(); }));
    }
    // No error and an empty error look the same here, so tests compare with an empty QString to
    // say that no message is left.
    QString errorText(DeveloperWorkbench &workbench) const
    {
        return workbench.state().errorText().value_or(QString());
    }

    // Counts the calls of onClose. The table test of leaving sets it back to 0 for each row.
    int closes_ = 0;
    // The role of each preview session in the order the previews were built.
    QStringList roles_;
    // Guarded pointers, so that a test can see when an old preview has been deleted.
    std::vector<QPointer<QWidget>> trees_;
};

TEST_F(DeveloperWorkbenchTest, ANullDraftGivesTheDefaultsAndPublishingWaitsForASavedVersion)
{
    DeveloperWorkbench &workbench = openWorkbench();
    DeveloperWorkbenchController &state = workbench.state();
    EXPECT_TRUE(state.loaded());
    // A null design counts as version 0, meaning that nothing has been saved yet. That is why
    // publishing is off here, and why the first save below sends expected_version 0.
    EXPECT_EQ(state.version(), 0);
    EXPECT_EQ(state.design()->panels().size(), 8u);
    EXPECT_EQ(state.design()->panels(), DeveloperDesign::defaultPanels());
    EXPECT_FALSE(find(workbench, "developer-publish")->isEnabled());
    EXPECT_EQ(find<QWidget>(workbench, "developer-mode")->property("text").toString(),
        u"Developer mode — preview"_qs);

    editSomething(workbench);
    EXPECT_EQ(find<QWidget>(workbench, "developer-mode")->property("text").toString(),
        u"Developer mode — editing active"_qs);
    EXPECT_FALSE(find(workbench, "developer-start-edit")->isVisible());
    EXPECT_EQ(find(workbench, "exit-developer-mode")->text(), u"Save trial and exit"_qs);
    // Set before the click, so that the save finds its answer. The 4 becomes the new version,
    // although the request named 0: the server's number is taken over, not counted up locally.
    server_->route("PUT", draftPath, jsonReply(R"({"version":4})"));
    click(workbench, "developer-finish-edit");
    settle(workbench);

    const std::vector<FakeRequest> puts = requestsTo(draftPath, "PUT");
    ASSERT_EQ(puts.size(), 1u);
    // The body must carry the whole design as it stands, including the title just changed;
    // attention is the first of the default panels.
    const Json body = Json::parse(puts.front().body.toStdString());
    EXPECT_EQ(body.at("expected_version"), 0);
    EXPECT_EQ(body.at("design"), state.design()->design());
    EXPECT_EQ(body.at("design").at("panels").at(0).at("title"), "Urgent first");
    EXPECT_FALSE(puts.front().header("Idempotency-Key"));
    EXPECT_EQ(state.version(), 4);
    EXPECT_FALSE(state.design()->dirty());
    EXPECT_FALSE(state.design()->editing());
    EXPECT_TRUE(find(workbench, "developer-publish")->isEnabled());
    // Finishing the edit saves but does not leave the workbench.
    EXPECT_EQ(closes_, 0);
}

TEST_F(DeveloperWorkbenchTest, ARefusedSaveKeepsEditModeAndTheChanges)
{
    // A success status is not enough for a save to count. The answer must also hold a numeric
    // version, so {} and the text "5" are refused just like the 409.
    const struct {
        const char *name;
        FakeReply reply;
    } rows[] = {
        { "stale version", jsonReply(R"({"detail":"version conflict"})", 409) },
        { "no version in the answer", jsonReply(R"({})") },
        { "version as text", jsonReply(R"({"version":"5"})") },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        DeveloperWorkbench &workbench = openWorkbench();
        editSomething(workbench);
        server_->route("PUT", draftPath, row.reply);
        click(workbench, "developer-finish-edit");
        settle(workbench);
        EXPECT_EQ(errorText(workbench), notSaved);
        EXPECT_TRUE(find<QWidget>(workbench, "developer-error")->isVisible());
        EXPECT_TRUE(workbench.state().design()->editing());
        EXPECT_TRUE(workbench.state().design()->dirty());
        // The version stays at 0, the one that was read, so a failed save does not alter what the
        // next one would expect.
        EXPECT_EQ(workbench.state().version(), 0);
        closePage();
    }
}

TEST_F(DeveloperWorkbenchTest, PublishingSavesFirstAndTellsHowItEnded)
{
    // The unchanged rows answer a save with {}, which the workbench refuses for its missing
    // version. If publishing saved an unchanged design, those rows would show the error for a
    // draft not saved.
    const struct {
        const char *name;
        bool changed;
        FakeReply save;
        FakeReply publish;
        int publishes;
        const char *notice;
        const char *error;
    } rows[] = {
        { "unchanged", false, jsonReply("{}"), jsonReply("{}"), 1,
            "Published on the connected server; other servers are not connected yet", nullptr },
        { "changed, saved first", true, jsonReply(R"({"version":8})"), jsonReply("{}"), 1,
            "Published on the connected server; other servers are not connected yet", nullptr },
        { "changed, the save fails", true, jsonReply(R"({"detail":"conflict"})", 409), jsonReply("{}"), 0,
            nullptr, "Draft not saved; check password and connection. Keep this window open." },
        { "refused", false, jsonReply("{}"), jsonReply(R"({"detail":"no"})", 409), 1, nullptr,
            "Could not publish; the current published design was retained" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared because the list is compared as a whole below: exactly one notice or none.
        notices_.clear();
        draft(R"({"design":{"panels":[]},"version":7})");
        server_->route("PUT", draftPath, row.save);
        server_->route("POST", publishPath, row.publish);
        // The server keeps the requests of earlier rows, so only the difference counts.
        const size_t before = requestsTo(publishPath).size();
        DeveloperWorkbench &workbench = openWorkbench();
        EXPECT_EQ(workbench.state().version(), 7);
        if (row.changed) {
            editSomething(workbench);
            workbench.state().design()->changed();
        }
        click(workbench, "developer-publish");
        settle(workbench);
        const std::vector<FakeRequest> publishes = requestsTo(publishPath);
        ASSERT_EQ(publishes.size() - before, size_t(row.publishes));
        // When no publish is expected, the last one in the list belongs to an earlier row, so its
        // body is not looked at.
        if (row.publishes) {
            const Json body = Json::parse(publishes.back().body.toStdString());
            // Publishing names the version that is now saved. The draft was read as 7; with a
            // change, the save answers 8 first, and 8 is what must be sent.
            EXPECT_EQ(body, Json::object({ { "expected_version", row.changed ? 8 : 7 } }));
            EXPECT_FALSE(publishes.back().header("Idempotency-Key"));
        }
        EXPECT_EQ(notices_, row.notice ? QStringList { QString::fromUtf8(row.notice) } : QStringList());
        EXPECT_EQ(errorText(workbench), row.error ? QString::fromUtf8(row.error) : QString());
        closePage();
    }
}

TEST_F(DeveloperWorkbenchTest, LeavingAsksOnlyWithChanges)
{
    // Asking depends on changes and not on edit mode: the first row is in edit mode and still
    // leaves at once. Leaving with changes needs either a discard or a save that succeeds.
    const struct {
        const char *name;
        bool changed;
        const char *answer; // the question's button, "escape", or none when nothing is asked
        FakeReply save;
        int closes;
        int saves;
        bool notSavedShown;
    } rows[] = {
        { "unchanged", false, nullptr, {}, 1, 0, false },
        { "stay", true, "developer-leave-stay", {}, 0, 0, false },
        { "dismissed", true, "escape", {}, 0, 0, false },
        { "discard", true, "developer-leave-discard", {}, 1, 0, false },
        { "save and exit", true, "developer-leave-save", jsonReply(R"({"version":2})"), 1, 1, false },
        { "save and exit refused", true, "developer-leave-save", jsonReply(R"({"detail":"x"})", 409), 0, 1,
            true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        closes_ = 0;
        const size_t before = requestsTo(draftPath, "PUT").size();
        server_->route("PUT", draftPath, row.save);
        DeveloperWorkbench &workbench = openWorkbench();
        if (row.changed) {
            editSomething(workbench);
        } else {
            // Unchanged, also while editing.
            click(workbench, "developer-start-edit");
        }
        click(workbench, "exit-developer-mode");
        if (row.answer) {
            // The question appears while the event loop runs, so it is waited for and not expected
            // right after the click.
            ASSERT_TRUE(processUntil([] { return leaveQuestion() != nullptr; }));
            QDialog *question = leaveQuestion();
            EXPECT_EQ(question->windowTitle(), u"Save design changes?"_qs);
            // Escape must act like staying: nothing is saved, nothing is closed.
            if (QByteArray(row.answer) == "escape") {
                QTest::keyClick(question, Qt::Key_Escape);
            } else {
                question->findChild<QPushButton *>(QLatin1String(row.answer))->click();
            }
            // The question goes before the save has ended, so the test waits for the dialog first
            // and then for the workbench.
            EXPECT_TRUE(processUntil([] { return leaveQuestion() == nullptr; }));
            settle(workbench);
        } else {
            EXPECT_FALSE(leaveQuestion());
        }
        EXPECT_EQ(closes_, row.closes);
        EXPECT_EQ(requestsTo(draftPath, "PUT").size() - before, size_t(row.saves));
        // The comparison yields true or false, so a row that expects no message also fails if the
        // text turns up.
        EXPECT_EQ(errorText(workbench) == notSaved, row.notSavedShown);
        closePage();
    }
}

TEST_F(DeveloperWorkbenchTest, TheEditingToolsChangeTheDesignAndPushTheCatalogs)
{
    DeveloperWorkbench &workbench = openWorkbench();
    DeveloperDesign *design = workbench.state().design();
    // These tools belong to edit mode, so none of them may show before it starts.
    for (const char *name : { "developer-catalog", "developer-add-panel", "developer-restore",
             "developer-reset", "developer-finish-edit" }) {
        EXPECT_FALSE(find(workbench, name)->isVisible()) << name;
    }
    click(workbench, "developer-start-edit");
    design->panel(u"calendar"_qs, "visible", false);
    // A value that is not a boolean is treated as hidden. The text "yes" therefore puts this panel
    // in the restore menu beside calendar, which was switched off properly.
    design->panel(u"recentDocuments"_qs, "visible", "yes");

    QMenu *menu = find(workbench, "developer-restore")->menu();
    ASSERT_TRUE(menu);
    // The menu is not opened in this test, so the signal that comes before opening is sent by
    // hand, and the entries are read after it.
    emit menu->aboutToShow();
    QStringList offered;
    for (QAction *action : menu->actions()) {
        offered << action->objectName();
    }
    EXPECT_EQ(offered, QStringList({ u"calendar"_qs, u"recentDocuments"_qs }));
    // The entry bears the panel's Arabic title even though the workbench is in English here.
    EXPECT_EQ(menu->actions().at(0)->text(), u"التقويم"_qs);
    menu->actions().at(0)->trigger();
    for (const Json &panel : design->panels()) {
        // Only calendar was restored, so recentDocuments must be the one panel still hidden.
        EXPECT_EQ(panelVisible(panel), panelId(panel) != u"recentDocuments") << panelId(panel).toStdString();
    }

    // Moving a panel makes the order differ as well, so the reset has to bring back both the order
    // and the visibility.
    design->move(u"calendar"_qs, u"attention"_qs);
    click(workbench, "developer-reset");
    EXPECT_EQ(design->panels(), DeveloperDesign::defaultPanels());
    // A reset is itself a change that still has to be saved, so the design stays dirty even though
    // it now equals the defaults.
    EXPECT_TRUE(design->dirty());

    click(workbench, "developer-catalog");
    ASSERT_EQ(navigator_.pushedPages.size(), 1u);
    auto *editor = dynamic_cast<DesignCatalogEditor *>(navigator_.pushedPages.front().get());
    ASSERT_TRUE(editor);
    // The catalog editor must work on the very same design object, or its edits would not reach
    // the draft that is saved.
    EXPECT_EQ(editor->controller().design(), design);
}

TEST_F(DeveloperWorkbenchTest, AFailedLoadIsRetriedUntilItReadsThenRetryOnlyClears)
{
    draft(R"({"detail":"down"})", 503);
    DeveloperWorkbench &workbench = openWorkbench();
    EXPECT_FALSE(workbench.state().loaded());
    EXPECT_EQ(errorText(workbench), u"Could not load the trial draft; retry"_qs);
    EXPECT_FALSE(find<QWidget>(workbench, "developer-loading")->isVisible());
    // Without a draft read there is no version to save against, so editing stays off until a retry
    // succeeds.
    EXPECT_FALSE(find(workbench, "developer-start-edit")->isEnabled());
    // The preview runs on the default design meanwhile.
    EXPECT_EQ(workbench.state().design()->panels(), DeveloperDesign::defaultPanels());

    // Held back so that the read is still running when Retry is clicked a second time.
    FakeReply held = jsonReply(R"({"design":{"panels":[]},"version":3})");
    held.holdUntilReleased = true;
    server_->route("GET", draftPath, held);
    click(workbench, "developer-retry");
    // The count of 2 is the failed first read plus this retry; it must still be 2 after the second
    // click and the release.
    ASSERT_TRUE(processUntil([this] { return requestsTo(draftPath, "GET").size() == 2; }));
    // A second Retry while the read runs reads nothing more.
    click(workbench, "developer-retry");
    server_->releaseAll();
    EXPECT_TRUE(processUntil([&workbench] { return workbench.state().loaded(); }));
    EXPECT_FALSE(find<QWidget>(workbench, "developer-loading")->isVisible());
    EXPECT_EQ(workbench.state().version(), 3);
    EXPECT_EQ(errorText(workbench), QString());
    EXPECT_EQ(requestsTo(draftPath, "GET").size(), 2u);

    // Once read, Retry clears a later message and reads nothing.
    editSomething(workbench);
    // The refused save serves only to bring up a message that Retry can clear.
    server_->route("PUT", draftPath, jsonReply(R"({"detail":"x"})", 409));
    click(workbench, "developer-finish-edit");
    settle(workbench);
    ASSERT_EQ(errorText(workbench), notSaved);
    click(workbench, "developer-retry");
    EXPECT_EQ(errorText(workbench), QString());
    // Gives a read that was started by mistake the chance to go out before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(draftPath, "GET").size(), 2u);
}

TEST_F(DeveloperWorkbenchTest, ARoleChangeBuildsANewPreviewAndKeepsTheEdits)
{
    DeveloperWorkbench &workbench = openWorkbench();
    // The start role, then again on the draft once it was read.
    EXPECT_EQ(roles_, QStringList({ u"OFFICE_OWNER"_qs, u"OFFICE_OWNER"_qs }));
    editSomething(workbench);
    DeveloperDesign *design = workbench.state().design();
    QWidget *before = workbench.preview()->child();

    auto *roles = find<QComboBox>(workbench, "developer-role-selector");
    ASSERT_TRUE(roles->isEnabled());
    // Setting the index in code does not emit activated, which Qt sends only when the user
    // chooses, so the next line emits it.
    roles->setCurrentIndex(1);
    emit roles->activated(1);
    EXPECT_EQ(roles_.last(), u"LAWYER"_qs);
    EXPECT_EQ(workbench.state().selectedRole(), u"LAWYER"_qs);
    // The old tree is only marked for deletion at this point, so its address cannot have been
    // reused and the comparison holds.
    EXPECT_NE(workbench.preview()->child(), before);
    // The old tree goes with the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Three previews have been built by now, so this is index 1, the one that the lawyer's preview
    // replaced.
    EXPECT_TRUE(trees_.at(trees_.size() - 2).isNull());
    DeveloperPreviewSession *lawyer = workbench.state().session();
    QStringList expected;
    // The new session must have exactly the permissions listed for the role, in the same order,
    // and not those of the signed-in owner.
    for (const QString &permission : officeRolePermissions().at(u"LAWYER"_qs)) {
        expected << permission;
    }
    EXPECT_EQ(lawyer->permissions(), expected);
    EXPECT_EQ(lawyer->role(), u"LAWYER"_qs);
    // The design belongs to the workbench and not to a preview, so the edits, the dirty mark and
    // edit mode all survive the change of role.
    EXPECT_EQ(workbench.state().design(), design);
    EXPECT_TRUE(design->dirty());
    EXPECT_TRUE(design->editing());
    EXPECT_EQ(DesignScope::of(workbench.preview()->child()), design);
    EXPECT_EQ(design->ownerSession(), session_.get());
    // Every session made stays until the page closes.
    EXPECT_EQ(workbench.state().previewSessions().size(), 3u);
}

TEST_F(DeveloperWorkbenchTest, ThePreviewSendsNothingToTheServer)
{
    DeveloperWorkbench &workbench = openWorkbench();
    AppSession &preview = *workbench.state().session();
    // The write must end in an exception. If it returns normally, the line after it records the
    // failure.
    try {
        (void)runToEnd(preview.api().post(u"/cases"_qs, Json::object({ { "title", "x" } })));
        ADD_FAILURE() << "the sandbox accepted a write";
    } catch (const ApiFailure &failure) {
        // The sandbox's refusal (its text is the sandbox's own test's); nothing went out.
        EXPECT_EQ(failure.status(), 403);
    }
    // Three poll intervals pass, time enough for a preview host to ask for the published design if
    // it were polling the real server.
    time_.advance(published_design::pollInterval * 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(server_->requestCount(publishedPath), 0);
    // Only the owner's read of the draft reached the server.
    for (const FakeRequest &request : server_->requests()) {
        // Sign-in requests are allowed because the fixture signs the owner in before the workbench
        // opens.
        EXPECT_TRUE(request.path == draftPath || request.path.startsWith("/api/v1/auth/"))
            << request.path.data();
    }
    EXPECT_EQ(requestsTo(draftPath).size(), 1u);
}

TEST_F(DeveloperWorkbenchTest, TheStandalonePreviewHasNothingToSaveTo)
{
    // Counts all requests so far, those of the fixture's sign-in included, so the test can demand
    // that not one is added.
    const int before = server_->requestCount();
    DeveloperWorkbench &workbench = openWorkbench(true);
    // With no owner session there is no draft to fetch, and the workbench counts as loaded without
    // a read.
    EXPECT_TRUE(workbench.state().loaded());
    EXPECT_FALSE(find(workbench, "developer-publish"));
    EXPECT_EQ(workbench.state().design()->ownerSession(), nullptr);
    editSomething(workbench);
    click(workbench, "exit-developer-mode");
    ASSERT_TRUE(processUntil([] { return leaveQuestion() != nullptr; }));
    leaveQuestion()->findChild<QPushButton *>(u"developer-leave-save"_qs)->click();
    settle(workbench);
    // Choosing to save fails for lack of a session and ends like a refused save: the message
    // shows, the window stays and the changes are kept.
    EXPECT_EQ(errorText(workbench), notSaved);
    EXPECT_EQ(closes_, 0);
    EXPECT_TRUE(workbench.state().design()->dirty());
    EXPECT_EQ(server_->requestCount(), before);
}

TEST_F(DeveloperWorkbenchTest, ClosingReleasesEveryPreviewSessionAfterItsTree)
{
    DeveloperWorkbench &workbench = openWorkbench();
    auto *roles = find<QComboBox>(workbench, "developer-role-selector");
    // The third preview is needed so that the release is tested with sessions no longer in use,
    // not just with the current one.
    emit roles->activated(2);
    std::vector<QPointer<DeveloperPreviewSession>> sessions;
    for (DeveloperPreviewSession *session : workbench.state().previewSessions()) {
        EXPECT_FALSE(session->disposed());
        sessions.emplace_back(session);
    }
    ASSERT_EQ(sessions.size(), 3u);
    // Each session's trees go before it does.
    for (const QPointer<QWidget> &tree : trees_) {
        // A replaced tree may already have been deleted, and then there is nothing left to watch.
        if (!tree) {
            continue;
        }
        // The check runs while a tree is being destroyed and requires each session to be alive
        // still. It holds sessions by reference, which is valid because closePage destroys the
        // trees before the test ends.
        QObject::connect(tree.data(), &QObject::destroyed, [&sessions] {
            for (const auto &session : sessions) {
                EXPECT_TRUE(session);
            }
        });
    }
    DeveloperWorkbenchController &state = workbench.state();
    // Releasing and deleting are two steps. After this call the sessions still exist but are
    // disposed, and a request through them throws; they are deleted only when the page closes.
    state.releasePreviews();
    for (const auto &session : sessions) {
        EXPECT_TRUE(session->disposed());
        EXPECT_THROW((void)runToEnd(session->api().get(u"/dashboard"_qs)), Error);
    }
    closePage();
    for (const auto &session : sessions) {
        EXPECT_FALSE(session);
    }
    for (const QPointer<QWidget> &tree : trees_) {
        EXPECT_FALSE(tree);
    }
}

TEST_F(DeveloperWorkbenchTest, InArabicTheWorkbenchReadsRightToLeft)
{
    language_ = "ar";
    DeveloperWorkbench &workbench = openWorkbench();
    click(workbench, "developer-start-edit");
    EXPECT_EQ(find<QWidget>(workbench, "developer-mode")->property("text").toString(),
        u"وضع المطور — التعديل نشط"_qs);
    EXPECT_EQ(find(workbench, "developer-finish-edit")->text(), u"إنهاء التعديل"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&workbench));
    // The mode text comes first in the row, so in Arabic it has to stand to the right of the role
    // selector.
    EXPECT_TRUE(firstColumnOnTheRight(
        find<QWidget>(workbench, "developer-mode"), find<QWidget>(workbench, "developer-role-selector")));
}

} // namespace
} // namespace rarade::test
