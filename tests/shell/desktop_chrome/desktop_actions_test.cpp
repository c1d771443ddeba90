// The desktop chrome's buttons as its page asks for them, on a fake web view over the fake server:
// each request checked against the navigation and the session, the page it pushes, what it runs on
// the probe module page or register once they are ready, the list it rereads after; search,
// approvals, deadlines, the owner's pages, the platform owner's menu and the shortcuts dialog.
#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"
#include "app/shell/desktop_chrome/desktop_actions.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/desktop_chrome/desktop_refreshes.h"
#include "app/shell/personal_quick_access.h"
#include "app/shell/quick_access_dialog.h"
#include "app/ui/notices.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/page_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <tuple>

namespace rarade::test {
namespace {

// Turns "cases.read cases.write" into ["cases.read","cases.write"]. Empty parts are skipped, so an
// empty string gives an empty list and not a permission without a name.
Json permissions(const char *names)
{
    Json list = Json::array();
    for (const QString &name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        list.push_back(json::toStd(name));
    }
    return list;
}

// Pushed pages stay until they are destroyed, as the shell's do; named pages and dialogs are
// recorded and end at once unless held.
class PushNavigator final : public Navigator {
public:
    void choose(const QString &destination) override { chosen << destination; }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    // The task ends when the widget is destroyed, by whoever does it. The page is kept as a
    // QPointer, so a test can delete it, or see that the chrome has, without touching a dead
    // object.
    Task<Json> pushPage(QString title, QWidget *page) override
    {
        pushed << title;
        pages.emplace_back(page);
        Completion<Json> closed;
        QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(Json()); });
        co_return co_await closed;
    }
    // Records the name and the arguments, then ends at once unless hold is set, in which case it
    // waits for release(). The arguments are pushed before the wait, so a test can read them while
    // the page is still open.
    Task<Json> pushNamed(QString page, PageArgs args) override
    {
        pushed << page;
        named.push_back(args);
        if (hold) {
            held = Completion<>();
            // A copy is awaited, because release() empties held while this coroutine is still
            // waiting.
            Completion<> wait = *held;
            co_await wait;
        }
        co_return Json();
    }
    // Ends the named page held open.
    void release()
    {
        if (held) {
            Completion<> open = *held;
            // Emptied before completing: complete() may resume the waiting code, and should that
            // push another held page, a later reset would throw away the new page's completion.
            held.reset();
            open.complete();
        }
    }

    QStringList chosen;
    QStringList pushed;
    // Arguments of the pages pushed by name, in order. Pages pushed as widgets add to pushed but
    // not here, so the indexes of the two lists agree only when a test uses named pages alone.
    std::vector<Json> named;
    std::vector<QPointer<QWidget>> pages;
    // Read at each push, so it may be set after the chrome is open and holds all later named pages
    // until it is cleared.
    bool hold = false;
    std::optional<Completion<>> held;
};

// What the chrome ran on a probe page, as "newCase", "openRecord <id> <key>", "action <id>", ...
struct ProbeActions final : ChromeModuleActions, ChromeRegisterActions {
    // One object plays both the module page and the execution register, so a single list shows
    // what ran, whichever page it ran on.
    Task<> newCase() override { return note(u"newCase"_qs); }
    Task<> newClient() override { return note(u"newClient"_qs); }
    Task<> newTask() override { return note(u"newTask"_qs); }
    Task<> newSession() override { return note(u"newSession"_qs); }
    Task<> weekly() override { return note(u"weekly"_qs); }
    Task<> openTaskDistribution() override { return note(u"openTaskDistribution"_qs); }
    // Both the record's id and the key are noted, as in "openRecord c1 cases"; a record without an
    // id leaves the middle empty instead of failing.
    Task<> openRecord(Json record, QString key) override
    {
        return note(u"openRecord "_qs + json::text(record, "id").value_or(QString()) + u' ' + key);
    }
    Task<> add() override { return note(u"add"_qs); }
    Task<> action(Json record) override
    {
        return note(u"action "_qs + json::text(record, "id").value_or(QString()));
    }
    Task<> history(Json record) override
    {
        return note(u"history "_qs + json::text(record, "id").value_or(QString()));
    }
    // The call is recorded in the coroutine and finishes without waiting for anything, so the
    // chrome sees the action as done at once.
    Task<> note(QString what)
    {
        ran << what;
        co_return;
    }
    QStringList ran;
};

// A vault whose deletions or writes fail as a broken disk would.
class BrokenVault final : public TokenVault {
public:
    explicit BrokenVault(std::shared_ptr<TokenVault> inner)
        : inner_(std::move(inner))
    {
    }
    Task<std::optional<QString>> read(QString key) override { return inner_->read(std::move(key)); }
    Task<> write(QString key, QString value) override
    {
        // This is no coroutine, so the error leaves the call itself and not an awaited task. The
        // inner vault has not been touched by then and keeps its old value.
        if (failWrites) {
            throw FileSystemError("write failed", key, 5);
        }
        return inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override
    {
        if (failDeletes) {
            throw FileSystemError("delete failed", key, 5);
        }
        return inner_->delete_(std::move(key));
    }
    // Both are off at first, so that signing in and the first load work; a test turns one on just
    // before the step that has to fail.
    bool failWrites = false;
    bool failDeletes = false;

private:
    std::shared_ptr<TokenVault> inner_;
};

class DesktopActionsTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        route("/cases", R"([{"id":"c1","title":"Lease"}])");
        route("/tasks", R"([])");
        // The daily bag lists task t9, while the task list above is empty. Opening t9 therefore
        // cannot use a loaded row and has to ask for /tasks/t9.
        route("/daily-bag/activities", R"([{"id":"t9","kind":"task"},{"id":"c7","kind":"session"}])");
        route("/tasks/t9", R"({"id":"t9","title":"File the appeal"})");
        route("/notifications", R"([{"id":"n1"},{"id":"n2"},{"id":"n3"}])");
        route("/execution-files", R"([{"id":"e1","number":"5/2026"}])");
        // One deadline the user may decide and one he may not, which lead to different pages.
        route("/case-deadlines",
            R"({"items":[{"id":"d1","case_id":"c1","can_act":true},{"id":"d2","case_id":"c2","can_act":false}],"has_more":false})");
    }
    void TearDown() override
    {
        // The chrome goes first, then the pages it pushed that are still alive. Deleting a
        // QPointer that is already null does nothing, so pages closed during the test need no
        // special case.
        desktop_.reset();
        for (QPointer<QWidget> &page : navigator_.pages) {
            delete page.data();
        }
        PageTest::TearDown();
    }
    void route(const char *path, const char *body)
    {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(body));
    }

    // The chrome of this user over navigation (keys, labelled by key), its page ready and its
    // first load done.
    void openAs(const char *names, const char *role = "OFFICE_OWNER",
        QStringList keys = { u"dashboard"_qs, u"cases"_qs, u"clients"_qs, u"tasks"_qs, u"sessions"_qs,
            u"notifications"_qs, u"dailyBag"_qs, u"executionFiles"_qs, u"devices"_qs, u"search"_qs },
        std::shared_ptr<TokenVault> vault = nullptr)
    {
        // The old chrome refers to the session it was opened with, so it has to go before the next
        // sign-in sets up another. Tests call openAs several times and rely on this.
        desktop_.reset();
        signIn(officeUser(permissions(names), role), std::move(vault));
        DesktopChromeConfig config;
        // The navigation holds exactly these keys, in this order, and the chrome checks requests
        // against it. The label, such as "Label page3", is the text the shortcuts dialog shows.
        for (const QString &key : keys) {
            config.navigation.push_back({ { u"key"_qs, key }, { u"label"_qs, u"Label "_qs + key } });
        }
        config.selected = selected_;
        config.onNavigate = [this](const QString &key) { navigated_ << key; };
        config.onLanguage = [this] { ++languages_; };
        // The callback is left out unless a test asks for it, so both kinds of configuration can
        // be opened.
        if (ownerSearch_) {
            config.onOwnerSearch = [this](const QString &query) { ownerSearches_ << query; };
        }
        if (makers_) {
            config.modulePage = [this](const PageContext &, const QString &key,
                                    std::function<void(ChromeModuleActions &)> onReady, QWidget *) {
                // The chrome's callback is stored instead of called, so the page stays "not ready"
                // until readyProbe(). ProbeActions converts to either interface, which lets one
                // ready_ serve this maker and the register's.
                ready_ = [onReady](ProbeActions &actions) { onReady(actions); };
                return new QLabel(u"module "_qs + key);
            };
            config.executionRegister = [this](const PageContext &,
                                           std::function<void(ChromeRegisterActions &)> onReady, QWidget *) {
                ready_ = [onReady](ProbeActions &actions) { onReady(actions); };
                return new QLabel(u"register"_qs);
            };
        }
        QStringList *notices = &notices_;
        PageContext context(*session_, Strings(QString::fromLatin1(language_)), navigator_,
            { .clock = &time_, .timers = &time_, .notices = [notices](QWidget *, const QString &text) {
                 notices->append(text);
             } });
        desktop_ = std::make_unique<DesktopChrome>(
            context, views_.maker(), pagePath(), u"test"_qs, std::move(config));
        desktop_->resize(1280, 720);
        desktop_->show();
        // Stands for the page's own first message; without it the chrome would have no sign that
        // its page is loaded.
        post(R"({"action":"ready"})");
        ASSERT_TRUE(processUntil([this] { return readied(); }));
    }
    // The "ready" sequence and the first load are done.
    bool readied() const
    {
        // A platform owner is not held to the two paints that office users must reach, so waiting
        // for them could run into the time limit.
        const bool firstLoad = chrome().platformOwner() || paints() >= 2;
        return firstLoad && quiet() && !record().scriptsStarting(u"raradeAsset(\"font\""_qs).isEmpty();
    }
    // The file is written once and reused by later tests and runs. Its content hardly matters,
    // since the view is a fake and the messages come from post().
    static QString pagePath()
    {
        const QString path = QDir::temp().filePath(u"rarade-test-actions-page.html"_qs);
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.write("<html><body>chrome</body></html>");
        }
        return path;
    }

    DesktopChromeController &chrome() const { return desktop_->controller(); }
    FakeChromeRecord &record() const { return views_.lastRecord(); }
    // Nothing is loading and no page is being opened. While a pushed page is up, opening() keeps
    // this false, so a test must close the page or make it ready before waiting for quiet.
    bool quiet() const
    {
        return !chrome().refreshes().loadingDeadlines() && !chrome().refreshes().headerBusy()
            && !chrome().actions().opening();
    }
    void post(const Json &message)
    {
        // The message goes in as the web page would send it; widgets are settled afterwards, so
        // what follows directly from it can be checked on the next line.
        views_.last()->post(message);
        settleWidgets();
    }
    void post(const char *message) { post(json::parse(QByteArray(message))); }
    // The probe page made last says it is ready; then everything settles.
    void readyProbe()
    {
        // Fails with a clear message when the chrome never asked for a page, instead of calling an
        // empty function.
        ASSERT_TRUE(ready_) << "no probe page was made";
        // Taken out before it is called: the same callback cannot run twice, and a page made while
        // it runs can store its own.
        auto ready = std::exchange(ready_, {});
        ready(probe_);
        ASSERT_TRUE(processUntil([this] { return quiet(); }));
        settleWidgets();
    }
    // Each paint sends the page its whole state through this script, so the count tells whether
    // something was painted since an earlier reading.
    int paints() const { return int(record().scriptsStarting(u"raradeReceive("_qs).size()); }
    QStringList searches() const { return record().scriptsStarting(u"raradeSearch("_qs); }
    // The count runs over all requests so far, also those of an earlier openAs in the same test.
    // Tests therefore note it before a step and compare with that number plus one.
    size_t asked(const QByteArray &path, const QByteArray &method = "GET") const
    {
        return requestsTo("/api/v1" + path, method).size();
    }
    // The board is tied to this window and to time_, so how long a notice stays is decided by
    // time_.advance() and not by waiting.
    NoticeBoard *board() { return NoticeBoard::of(desktop_.get(), time_); }

    PushNavigator navigator_;
    FakeChromeViews views_;
    std::unique_ptr<DesktopChrome> desktop_;
    ProbeActions probe_;
    // Holds the callback of the last probe page made; empty when no page was made or it was
    // already used.
    std::function<void(ProbeActions &)> ready_;
    // Read by openAs, so a test sets it before opening. "dashboard" is the home, and some actions
    // are offered only there.
    QString selected_ = u"dashboard"_qs;
    // When false, the config gets no page makers and the chrome has to push its module page and
    // register by name.
    bool makers_ = true;
    bool ownerSearch_ = false;
    QStringList navigated_;
    QStringList ownerSearches_;
    int languages_ = 0;
};

// What each request to open a page does, given the user's rights.
TEST_F(DesktopActionsTest, EachOpeningIsCheckedThenRunsOnThePageOnceItIsReady)
{
    struct Row {
        const char *name;
        const char *permissions;
        const char *role;
        const char *message;
        QStringList pushed;
        QStringList ran;
        QStringList navigated;
    };
    const QString cases = u"Cases"_qs;
    // Most rows come in pairs that differ in one right or role, so a failure points at the check
    // that broke. The first row also carries the id of a listed case: without cases.write the form
    // must not turn into opening that case. A row that cannot be read or found leads to its list
    // instead, while a key outside the navigation does nothing.
    const Row rows[] = {
        { "a form without the write right", "cases.read", "OFFICE_OWNER",
            R"({"action":"nativeAction","key":"cases","label":"نموذج قضية جديدة","id":"c1"})", {}, {}, {} },
        { "a form with it", "cases.read cases.write", "OFFICE_OWNER",
            R"({"action":"nativeAction","key":"cases","label":"نموذج قضية جديدة"})", { cases },
            { u"newCase"_qs }, {} },
        { "another label opens the row", "cases.read", "OFFICE_OWNER",
            R"({"action":"nativeAction","key":"cases","label":"فتح","id":"c1"})", { cases },
            { u"openRecord c1 cases"_qs }, {} },
        { "a listed row", "cases.read", "OFFICE_OWNER", R"({"action":"open","key":"cases","id":"c1"})",
            { cases }, { u"openRecord c1 cases"_qs }, {} },
        { "a task of the daily bag", "cases.read tasks.read documents.read", "OFFICE_OWNER",
            R"({"action":"open","key":"tasks","id":"t9"})", { u"Tasks"_qs }, { u"openRecord t9 tasks"_qs },
            {} },
        { "a task of the daily bag, not readable", "cases.read documents.read", "OFFICE_OWNER",
            R"({"action":"open","key":"tasks","id":"t9"})", {}, {}, { u"tasks"_qs } },
        { "an unknown row", "cases.read", "OFFICE_OWNER", R"({"action":"open","key":"cases","id":"zz"})", {},
            {}, { u"cases"_qs } },
        { "a row of a key not in the navigation", "cases.read", "OFFICE_OWNER",
            R"({"action":"open","key":"finance","id":"c1"})", {}, {}, {} },
        { "hearings without their distribution right", "tasks.read tasks.write", "OFFICE_OWNER",
            R"({"action":"distribute","key":"sessions"})", {}, {}, {} },
        { "hearings with it", "sessions.read sessions.distribute", "OFFICE_OWNER",
            R"({"action":"distribute","key":"sessions"})", { u"Sessions"_qs }, { u"weekly"_qs }, {} },
        { "tasks by one who may hand them out", "tasks.read tasks.write", "OFFICE_OWNER",
            R"({"action":"distribute","key":"tasks"})", { u"Tasks"_qs }, { u"openTaskDistribution"_qs }, {} },
        { "a new client", "clients.write", "OFFICE_OWNER", R"({"action":"create","key":"clients"})",
            { u"Clients"_qs }, { u"newClient"_qs }, {} },
        { "an execution act by a secretary", "cases.read cases.write", "SECRETARY",
            R"({"action":"open","key":"executionFiles","id":"e1","mode":"action"})", {}, {}, {} },
        { "an execution act by the owner", "cases.read cases.write", "OFFICE_OWNER",
            R"({"action":"open","key":"executionFiles","id":"e1","mode":"action"})",
            { u"Execution files"_qs }, { u"action e1"_qs }, {} },
        { "an execution file's history", "cases.read", "SECRETARY",
            R"({"action":"open","key":"executionFiles","id":"e1"})", { u"Execution files"_qs },
            { u"history e1"_qs }, {} },
        { "a new execution file", "cases.read cases.write", "LAWYER",
            R"({"action":"create","key":"executionFiles"})", { u"Execution files"_qs }, { u"add"_qs }, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        navigator_.pushed.clear();
        navigated_.clear();
        probe_.ran.clear();
        // A callback left over from an earlier row would let readyProbe() succeed although this
        // row made no page.
        ready_ = {};
        openAs(row.permissions, row.role);
        post(json::parse(QByteArray(row.message)));
        // A refused request ends quiet and an accepted one with a page pushed. Waiting for quiet
        // alone would never end for the second, as its page is still up.
        ASSERT_TRUE(processUntil([&] { return !navigator_.pushed.isEmpty() || quiet(); }));
        EXPECT_EQ(navigator_.pushed, row.pushed);
        if (!row.pushed.isEmpty()) {
            // The page is up but not ready, so the opening still counts as running; the actions
            // follow only with readyProbe().
            EXPECT_TRUE(chrome().actions().opening());
            readyProbe();
        }
        EXPECT_EQ(probe_.ran, row.ran);
        EXPECT_EQ(navigated_, row.navigated);
        EXPECT_FALSE(chrome().actions().opening());
    }
    // The requests of all rows are counted. The row without tasks.read must go to the task list
    // without asking the server for the task first.
    EXPECT_EQ(asked("/tasks/t9"), 1u) << "only with the right to read it";
}

TEST_F(DesktopActionsTest, TheModulePageClosesAfterItsWorkAndTheListIsReadAndPainted)
{
    openAs("cases.read cases.write");
    // Taken after the first load, so the comparisons below count only what the form causes.
    const size_t reads = asked("/cases");
    const int painted = paints();
    post(R"({"action":"create","key":"cases"})");
    ASSERT_EQ(navigator_.pages.size(), 1u);
    QPointer<QWidget> page = navigator_.pages.back();
    EXPECT_EQ(asked("/cases"), reads) << "nothing is reread while the page is up";

    // A second request while the page is up is ignored, also a shortcut dialog.
    post(R"({"action":"open","key":"cases","id":"c1"})");
    post(R"({"action":"quickSettings"})");
    // Still the one page from the create request: both messages were dropped, not queued for
    // later.
    EXPECT_EQ(navigator_.pushed.size(), 1);
    EXPECT_FALSE(QApplication::activeModalWidget());

    readyProbe();
    // The chrome destroys the page itself once the action has finished. That completes pushPage's
    // task, and the reread of the list follows.
    EXPECT_TRUE(page.isNull()) << "the module page only carried the form";
    EXPECT_EQ(probe_.ran, QStringList { u"newCase"_qs });
    EXPECT_EQ(asked("/cases"), reads + 1);
    EXPECT_GT(paints(), painted);

    post(R"({"action":"open","key":"cases","id":"c1"})");
    EXPECT_EQ(navigator_.pushed.size(), 2) << "the next one after it closed works";
    readyProbe();
    // The probe's list has not been cleared, so the new action is the last entry, behind newCase.
    EXPECT_EQ(probe_.ran.back(), u"openRecord c1 cases"_qs);
}

TEST_F(DesktopActionsTest, APageClosedBeforeItIsReadyRunsNothingAndTheListIsStillReread)
{
    openAs("cases.read cases.write");
    const size_t reads = asked("/cases");
    post(R"({"action":"create","key":"cases"})");
    // Stands for the user closing the page early: pushPage's task completes although the ready
    // callback was never called.
    delete navigator_.pages.back().data();
    ASSERT_TRUE(processUntil([this] { return quiet(); }));
    // The reread depends on the page being gone and not on the action having run, so an early
    // close must not skip it.
    EXPECT_EQ(asked("/cases"), reads + 1);
    EXPECT_TRUE(probe_.ran.isEmpty());
}

TEST_F(DesktopActionsTest, WithoutMakersThePagesArePushedByNameAndTheListIsRereadWhenTheyGo)
{
    makers_ = false;
    openAs("cases.read cases.write");
    const size_t cases = asked("/cases");
    const size_t executions = asked("/execution-files");
    post(R"({"action":"create","key":"cases"})");
    // Named pages end at once here, so the reread comes without any help from the test.
    ASSERT_TRUE(processUntil([&] { return asked("/cases") == cases + 1 && quiet(); }));
    post(R"({"action":"open","key":"executionFiles","id":"e1"})");
    ASSERT_TRUE(processUntil([&] { return asked("/execution-files") == executions + 1 && quiet(); }));
    EXPECT_EQ(navigator_.pushed, (QStringList { u"ModulePage"_qs, u"PracticeWorkspace"_qs }));
    // ModulePage serves several lists and needs the key to know which one. The title is the
    // module's own name, "Cases", and not the navigation's "Label cases".
    EXPECT_EQ(navigator_.named.at(0).value("module", ""), "cases");
    EXPECT_EQ(navigator_.named.at(0).value("title", ""), "Cases");
    EXPECT_EQ(navigator_.named.at(1).value("title", ""), "Execution files");
}

TEST_F(DesktopActionsTest, TheHeadersSearchAsksTheServerOnceAndAnswersOnlyTheLatest)
{
    // Fifteen clients, ten cases and a task. With room for 20 results, the clients fill places 0
    // to 14 and the cases c1 to c5 places 15 to 19. The task is dropped because tasks is not among
    // the keys opened below.
    FakeReply found = jsonReply(R"({
        "clients":[{"id":"k1","name":"Salim"},{"id":"k2","name":"Aisha"},{"id":"k3","name":"Maha"},
                   {"id":"k4","name":"A"},{"id":"k5","name":"B"},{"id":"k6","name":"C"},{"id":"k7","name":"D"},
                   {"id":"k8","name":"E"},{"id":"k9","name":"F"},{"id":"k10","name":"G"},{"id":"k11","name":"H"},
                   {"id":"k12","name":"I"},{"id":"k13","name":"J"},{"id":"k14","name":"K"},{"id":"k15","name":"L"}],
        "cases":[{"id":"c1","number":"1/2026","court":"Muscat"},{"id":"c2","title":"  ","number":"2/2026"},
                 {"id":"c3"},{"id":"c4"},{"id":"c5"},{"id":"c6"},{"id":"c7"},{"id":"c8"},{"id":"c9"},{"id":"c10"}],
        "tasks":[{"id":"t1","title":"hidden"}]})");
    server_->route("GET", "/api/v1/search", found);
    openAs("cases.read clients.read", "OFFICE_OWNER",
        { u"dashboard"_qs, u"cases"_qs, u"clients"_qs, u"search"_qs });

    // One character above the longest query accepted.
    Json tooLong = Json { { "action", "search" }, { "query", std::string(301, 'a') } };
    post(tooLong);
    post(R"({"action":"search","query":"   "})");
    // The single empty answer belongs to the blank query, which is settled without asking the
    // server.
    EXPECT_EQ(searches(), QStringList { u"raradeSearch([]);"_qs }) << "an over-long query gets no answer";
    EXPECT_EQ(asked("/search"), 0u);

    post(R"({"action":"search","query":" Salim + 1 "})");
    ASSERT_TRUE(processUntil([this] { return searches().size() == 2; }));
    const FakeRequest request = requestsTo("/api/v1/search", "GET").at(0);
    // The blanks around the query are sent as typed, and the plus sign has to be escaped as %2B,
    // since a bare plus may be read as a blank.
    EXPECT_EQ(
        QString::fromLatin1(request.query), u"q=%20Salim%20%2B%201%20&combined=true&page=1&page_size=20"_qs);
    const QString answer = searches().back();
    // Cuts the call off its argument: "raradeSearch(" is 13 characters long and the closing ");"
    // two, hence 13 and 15.
    const Json results = json::parse(answer.mid(13, answer.size() - 15).toUtf8());
    ASSERT_EQ(results.size(), 20u) << "tasks are not in the navigation";
    EXPECT_EQ(results.at(0),
        (Json { { "id", "k1" }, { "kind", "clients" }, { "title", "Salim" }, { "subtitle", "" } }));
    // Case c1 has no title, so its number stands in for it.
    EXPECT_EQ(results.at(15),
        (Json { { "id", "c1" }, { "kind", "cases" }, { "title", "1/2026" }, { "subtitle", "1/2026" } }));
    // A title of blanks alone counts as missing, so c2 shows its number too.
    EXPECT_EQ(results.at(16).value("title", ""), "2/2026");
    EXPECT_EQ(results.at(19).value("id", ""), "c5");

    // A search overtaken by a later one answers nothing; the later one answers.
    FakeReply held = found;
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/search", held);
    post(R"({"action":"search","query":"first"})");
    // The first request has to be at the server before the route changes; otherwise it would get
    // the failure meant for the second.
    ASSERT_TRUE(processUntil([this] { return asked("/search") == 2; }));
    server_->route("GET", "/api/v1/search", jsonReply("{}", 500));
    post(R"({"action":"search","query":"second"})");
    ASSERT_TRUE(processUntil([this] { return searches().size() == 3; }));
    EXPECT_EQ(searches().back(), u"raradeSearch([]);"_qs) << "a failure answers an empty list";
    // The held answer arrives now and would be a good one, but its query has been overtaken. The
    // count stays at three: the blank query, Salim and the second search.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return quiet(); }));
    settleWidgets();
    EXPECT_EQ(searches().size(), 3);
}

TEST_F(DesktopActionsTest, TheSearchPageGoesToTheOwnerSearchOrTheSearchDestination)
{
    ownerSearch_ = true;
    openAs("platform.manage", "PLATFORM_OWNER", { u"owner"_qs, u"search"_qs });
    post(R"({"action":"search","query":"Muscat"})");
    // The owner's search gets the trimmed text, "Muscat office", and the blank query after it is
    // ignored. Typing in the header neither searches nor answers for this user.
    post(R"({"action":"searchPage","query":"  Muscat office "})");
    post(R"({"action":"searchPage","query":"   "})");
    EXPECT_EQ(ownerSearches_, QStringList { u"Muscat office"_qs });
    EXPECT_TRUE(searches().isEmpty());
    EXPECT_EQ(asked("/search"), 0u);

    // The owner's callback is still configured, yet this user is no platform owner, so the request
    // goes to the search page of the navigation.
    openAs("cases.read");
    post(R"({"action":"searchPage","query":" lease "})");
    post(R"({"action":"searchPage","query":"  "})");
    // One entry for two requests: the blank query opens nothing.
    EXPECT_EQ(navigated_, QStringList { u"search"_qs });
    EXPECT_TRUE(ownerSearches_.size() == 1);
}

TEST_F(DesktopActionsTest, MarkingApprovalsReadPostsEachInOrderThenRereadsAndAFailureStopsTheRest)
{
    for (const char *id : { "n1", "n2", "n3" }) {
        server_->route("POST", QByteArray("/api/v1/notifications/") + id + "/read", jsonReply("{}"));
    }
    openAs("cases.read");
    const size_t reads = asked("/notifications");
    const int painted = paints();
    post(R"({"action":"readAll"})");
    ASSERT_TRUE(processUntil([&] { return asked("/notifications") == reads + 1 && paints() > painted; }));
    // Read from the server's own log, which keeps the order of arrival; counting each path would
    // not show that the posts came one after another.
    QStringList posted;
    for (const FakeRequest &request : server_->requests()) {
        if (request.method == "POST" && request.path.startsWith("/api/v1/notifications/")) {
            posted << QString::fromLatin1(request.path) + u' ' + QString::fromLatin1(request.body);
        }
    }
    EXPECT_EQ(posted,
        (QStringList { u"/api/v1/notifications/n1/read {}"_qs, u"/api/v1/notifications/n2/read {}"_qs,
            u"/api/v1/notifications/n3/read {}"_qs }));

    // Only the second of the three fails now. The first is posted again, and the third must not be
    // sent.
    server_->route("POST", "/api/v1/notifications/n2/read", jsonReply("{}", 500));
    post(R"({"action":"readAll"})");
    ASSERT_TRUE(processUntil([&] { return board()->current() == DesktopActions::approvalsFailedText(); }));
    // The one post of n3 is left over from the first round.
    EXPECT_EQ(asked("/notifications/n3/read", "POST"), 1u) << "the rest is left";
    EXPECT_EQ(DesktopActions::approvalsFailedText(), u"تعذر تحديث حالة التنبيهات حالياً."_qs);
    // The notice stays for 4000 ms: it is still there at 3999 and gone one millisecond later.
    time_.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(board()->current(), DesktopActions::approvalsFailedText());
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_NE(board()->current(), DesktopActions::approvalsFailedText());
}

TEST_F(DesktopActionsTest, UrgentDeadlinesOpenTheirPanelTheDecisionOrTheCaseAndRefreshAfter)
{
    // Replaces the fixture's two deadlines before the chrome opens, as the list is taken from the
    // first load.
    route("/case-deadlines", R"({"items":[],"has_more":false})");
    openAs("cases.read");
    post(R"({"action":"deadlineList"})");
    post(R"({"action":"deadlineCase","id":"d1"})");
    EXPECT_TRUE(navigator_.pushed.isEmpty()) << "no deadline is loaded";

    route("/case-deadlines",
        R"({"items":[{"id":"d1","case_id":"c1","can_act":true},{"id":"d2","case_id":42,"can_act":false}],"has_more":false})");
    // Opened again so that the new reply is loaded; the messages are answered from the loaded
    // deadlines.
    openAs("cases.read");
    ASSERT_EQ(chrome().refreshes().urgentDeadlines().size(), 2u);
    // Of the five messages three open a page. The unknown id d9 and the id given as a number match
    // no loaded deadline and are ignored.
    for (const char *message : { R"({"action":"deadlineList"})", R"({"action":"deadlineCase","id":"d1"})",
             R"({"action":"deadlineCase","id":"d2"})", R"({"action":"deadlineCase","id":"d9"})",
             R"({"action":"deadlineCase","id":1})" }) {
        const size_t before = asked("/case-deadlines");
        const qsizetype pushed = navigator_.pushed.size();
        post(message);
        ASSERT_TRUE(processUntil([this] { return quiet(); }));
        // A reread is expected only after a page that was really opened and has closed again.
        if (navigator_.pushed.size() > pushed) {
            EXPECT_TRUE(processUntil([&] { return asked("/case-deadlines") == before + 1; })) << message;
        }
    }
    // d1 can be acted on and opens the decision; d2 cannot, so its case is opened instead.
    EXPECT_EQ(navigator_.pushed,
        (QStringList {
            u"CaseDeadlinePanel"_qs, u"case_deadline_panel.showCaseDeadlineDecision"_qs, u"CasePage"_qs }));
    EXPECT_EQ(navigator_.named.at(0),
        (Json { { "urgent", true }, { "active", false }, { "page_size", 12 }, { "assignment_view", false },
            { "title", "Urgent action required" } }));
    EXPECT_EQ(navigator_.named.at(1).at("deadline").value("id", ""), "d1");
    // The server gave this case_id as the number 42; the case page receives it as text.
    EXPECT_EQ(navigator_.named.at(2), (Json { { "case_id", "42" } }));
}

// The owner's pages and the platform owner's menu: who may open what.
TEST_F(DesktopActionsTest, TheOwnersPagesAndThePlatformOwnersMenuAreTheirsAlone)
{
    struct Row {
        const char *name;
        const char *permissions;
        const char *role;
        const char *selected;
        const char *message;
        QStringList pushed;
        QStringList navigated;
    };
    // Each action is tried with the role and right it needs and again without one of them. Linked
    // records of tasks are refused even to an owner who may read tasks, and the header picture can
    // be changed from the home only.
    const Row rows[] = {
        { "linked records for the owner", "cases.read clients.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"linkedRecords","key":"clients"})", { u"UnifiedCaseBrowser"_qs }, {} },
        { "linked records for a lawyer", "cases.read clients.read", "LAWYER", "dashboard",
            R"({"action":"linkedRecords","key":"clients"})", {}, {} },
        { "linked tasks", "cases.read tasks.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"linkedRecords","key":"tasks"})", {}, {} },
        { "registration requests for the owner", "cases.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"officeUserRequests"})", { u"RegistrationReviewPage"_qs }, {} },
        { "registration requests for a lawyer", "cases.read", "LAWYER", "dashboard",
            R"({"action":"officeUserRequests"})", {}, {} },
        { "devices for the owner", "cases.read devices.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"officeDeviceRequests"})", {}, { u"devices"_qs } },
        { "devices without the right", "cases.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"officeDeviceRequests"})", {}, {} },
        { "a panel's history", "cases.read audit.read", "LAWYER", "cases", R"({"action":"panelAudit"})",
            { u"ActivityHistoryDialog"_qs }, {} },
        { "a panel's history without the right", "cases.read", "LAWYER", "cases",
            R"({"action":"panelAudit"})", {}, {} },
        { "the platform owner's history", "cases.read audit.read", "PLATFORM_OWNER", "cases",
            R"({"action":"panelAudit"})", {}, {} },
        { "the header picture on the home", "cases.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"editOfficeHeader"})", { u"home_header_image.editHomeHeaderImage"_qs }, {} },
        { "the header picture elsewhere", "cases.read", "OFFICE_OWNER", "cases",
            R"({"action":"editOfficeHeader"})", {}, {} },
        { "the header picture for a lawyer", "cases.read", "LAWYER", "dashboard",
            R"({"action":"editOfficeHeader"})", {}, {} },
        { "the owner's menu for an office user", "cases.read", "OFFICE_OWNER", "dashboard",
            R"({"action":"ownerTypography"})", {}, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        navigator_.pushed.clear();
        navigator_.named.clear();
        navigated_.clear();
        // Set before openAs, which copies it into the config; some of these actions depend on the
        // panel being shown.
        selected_ = QLatin1String(row.selected);
        openAs(row.permissions, row.role);
        post(json::parse(QByteArray(row.message)));
        ASSERT_TRUE(processUntil([this] { return quiet(); }));
        EXPECT_EQ(navigator_.pushed, row.pushed);
        EXPECT_EQ(navigated_, row.navigated);
    }

    // Each with what it opens with, and what follows it.
    selected_ = u"cases"_qs;
    openAs("cases.read audit.read clients.read", "OFFICE_OWNER");
    post(R"({"action":"panelAudit"})");
    post(R"({"action":"linkedRecords","key":"clients"})");
    // The history is limited to the panel selected when it was asked for.
    EXPECT_EQ(navigator_.named.at(0), (Json { { "panel", "cases" } }));
    EXPECT_EQ(navigator_.named.at(1), (Json { { "kind", "clients" } }));
    for (const char *message : { R"({"action":"ownerLanguage"})", R"({"action":"ownerLogout"})" }) {
        post(message);
    }
    // The menu belongs to the platform owner's role. A page sending its messages for an office
    // user must neither switch the language nor end the session.
    EXPECT_EQ(languages_, 0);
    EXPECT_TRUE(session_->principal().has_value()) << "an office user is not signed out from here";

    // The approvals are asked again once the registration requests have closed.
    selected_ = u"dashboard"_qs;
    openAs("cases.read");
    const size_t approvals = asked("/notifications");
    post(R"({"action":"officeUserRequests"})");
    // The registration page is pushed by name and ends at once, so its closing and the reread both
    // fall within this wait.
    EXPECT_TRUE(processUntil([&] { return asked("/notifications") == approvals + 1; }));
}

TEST_F(DesktopActionsTest, TheHeaderPictureEditorRunsOnceAtATimeThenTheHeaderIsAskedAgain)
{
    openAs("cases.read");
    // Keeps the editor open until release(), so that the second request arrives while the first is
    // still running.
    navigator_.hold = true;
    const size_t headers = asked("/office/home-header");
    post(R"({"action":"editOfficeHeader"})");
    post(R"({"action":"editOfficeHeader"})");
    // One entry for two requests: the second is dropped while editingHeader() is true.
    EXPECT_EQ(navigator_.pushed, QStringList { u"home_header_image.editHomeHeaderImage"_qs });
    EXPECT_EQ(navigator_.named.at(0), (Json { { "office", true } }));
    EXPECT_TRUE(chrome().actions().editingHeader());
    navigator_.release();
    // The header is read again only after the editor has closed, when a new picture can be there.
    ASSERT_TRUE(processUntil([&] { return asked("/office/home-header") == headers + 1 && quiet(); }));
    EXPECT_FALSE(chrome().actions().editingHeader());
    post(R"({"action":"editOfficeHeader"})");
    // hold is still set, so this editor stays open as well until it is released below.
    EXPECT_EQ(navigator_.pushed.size(), 2);
    // The second editor ends too, so nothing is left waiting when the test does.
    navigator_.release();
    ASSERT_TRUE(processUntil([&] { return !chrome().actions().editingHeader() && quiet(); }));
}

TEST_F(DesktopActionsTest, ThePlatformOwnerSwitchesLanguageAndSignsOut)
{
    openAs("platform.manage", "PLATFORM_OWNER", { u"owner"_qs });
    post(R"({"action":"ownerLanguage"})");
    EXPECT_EQ(languages_, 1);
    post(R"({"action":"ownerLogout"})");
    // The user is signed out locally even though the server gave no confirmation.
    ASSERT_TRUE(processUntil([this] { return !session_->principal(); }));
    EXPECT_TRUE(board()->current().isEmpty()) << "a server that did not confirm is not the user's concern";
}

// The fault: a vault failing while the remembered sign-in is deleted escaped as a bug.
TEST_F(DesktopActionsTest, ASignOutWhoseVaultFailsTellsTheUser)
{
    // Wraps a vault that already holds a started client, so the sign-in works as usual and only
    // the later deletion breaks.
    auto vault = std::make_shared<BrokenVault>(startedVault(*server_));
    openAs("platform.manage", "PLATFORM_OWNER", { u"owner"_qs }, vault);
    // Turned on after opening, so that the failure falls into the sign-out alone.
    vault->failDeletes = true;
    post(R"({"action":"ownerLogout"})");
    EXPECT_TRUE(
        processUntil([this] { return board()->current() == u"The request could not be completed."_qs; }));
}

TEST_F(DesktopActionsTest, TheShortcutsDialogOffersTheAllowedEntriesKeepsTwelveAndSavesInTickOrder)
{
    // These four are never offered as shortcuts; the fourteen pages added below are. The dialog's
    // rows must therefore equal the keys from index 4 on.
    QStringList keys { u"dashboard"_qs, u"developer"_qs, u"platformChat"_qs, u"platformServers"_qs };
    for (int i = 1; i <= 14; ++i) {
        keys << u"page%1"_qs.arg(i);
    }
    openAs("cases.read", "OFFICE_OWNER", keys, nullptr);
    const ApiClient &api = session_->api();
    // The key is made of server, office and user, so people sharing a computer keep separate
    // shortcuts.
    const QString key = PersonalQuickAccess::storageKey(api.server(), api.office(), session_->userId());
    runToEnd(api.vault().write(key, uR"({"version":1,"routes":["page3"]})"_qs));
    // The stored routes are read when the page says it is ready. The chrome is already open, so a
    // second message makes it read what was just written.
    post(R"({"action":"ready"})");
    ASSERT_EQ(chrome().quickRoutes(), QStringList { u"page3"_qs });
    post(R"({"action":"quickSettings"})");
    // The dialog is already there when post() returns and the test goes on, so it is shown without
    // blocking the caller.
    auto *dialog = qobject_cast<QuickAccessDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"اختصارات الوصول السريع"_qs);
    EXPECT_EQ(dialog->size(), QSize(480, 420));
    EXPECT_EQ(dialog->findChild<QLabel *>(u"quick-access-line"_qs)->text(),
        u"اختر حتى 12 اختصاراً إضافياً للرئيسية. يمكنك تغييرها أو إزالتها لاحقاً."_qs);
    QStringList rows;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        // The first 13 characters of a box's name are a fixed prefix, and the rest is the key of
        // its row.
        rows << box->objectName().mid(13);
    }
    EXPECT_EQ(rows, keys.mid(4));
    EXPECT_TRUE(dialog->row(u"page3"_qs)->isChecked());
    EXPECT_EQ(dialog->row(u"page3"_qs)->text(), u"Label page3"_qs);

    // Eleven clicks on top of the stored page3 make twelve, the most the dialog accepts.
    for (int i : { 14, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11 }) {
        dialog->row(u"page%1"_qs.arg(i))->click();
    }
    dialog->row(u"page12"_qs)->click();
    EXPECT_FALSE(dialog->row(u"page12"_qs)->isChecked()) << "a 13th tick stays unticked";
    // Unticking page1 frees a place, and page12 takes it at the end of the order, not in page1's
    // old position.
    dialog->row(u"page1"_qs)->click();
    dialog->row(u"page12"_qs)->click();
    // The order of ticking: the stored page3, then page14 and page2, then 4 to 12. Three and nine
    // make twelve; page1 is gone and page13 was never ticked.
    QStringList expected { u"page3"_qs, u"page14"_qs, u"page2"_qs };
    for (int i : { 4, 5, 6, 7, 8, 9, 10, 11, 12 }) {
        expected << u"page%1"_qs.arg(i);
    }
    EXPECT_EQ(dialog->selection(), expected);
    const int painted = paints();
    dialog->findChild<QPushButton *>(u"quick-access-save"_qs)->click();
    ASSERT_TRUE(processUntil([&] { return paints() > painted; }));
    Json stored = json::parse(runToEnd(api.vault().read(key)).value_or(QString()).toUtf8());
    EXPECT_EQ(stored.at("version"), 1);
    // Read back through sanitize(), as the chrome does not trust stored routes as they are;
    // equality shows that neither an entry nor the order was lost.
    EXPECT_EQ(PersonalQuickAccess::sanitize(stored.at("routes"), expected), expected);
    EXPECT_EQ(chrome().quickRoutes(), expected);
    const QString state = record().scriptsStarting(u"raradeReceive("_qs).back();
    // The same cut as for a search answer, with other lengths: "raradeReceive(" has 14 characters
    // and ");" two, so 14 and 16.
    EXPECT_EQ(json::parse(state.mid(14, state.size() - 16).toUtf8()).at("quickRoutes").size(), 12u);

    // Cancelled: nothing changes.
    post(R"({"action":"quickSettings"})");
    dialog = qobject_cast<QuickAccessDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton *>(u"quick-access-cancel"_qs)->text(), u"إلغاء"_qs);
    EXPECT_EQ(dialog->findChild<QPushButton *>(u"quick-access-save"_qs)->text(), u"حفظ الاختصارات"_qs);
    // Changes the selection before cancelling; without a change the check below could not tell
    // cancelling from saving.
    dialog->row(u"page12"_qs)->click();
    dialog->findChild<QPushButton *>(u"quick-access-cancel"_qs)->click();
    settleWidgets();
    EXPECT_EQ(chrome().quickRoutes(), expected);
}

TEST_F(DesktopActionsTest, AShortcutWriteThatFailsKeepsTheOldRoutesAndSaysSo)
{
    auto vault = std::make_shared<BrokenVault>(startedVault(*server_));
    openAs("cases.read", "OFFICE_OWNER", { u"dashboard"_qs, u"cases"_qs, u"clients"_qs }, vault);
    // From here on writes fail, while reads still work, so the dialog opens normally and only the
    // saving breaks.
    vault->failWrites = true;
    post(R"({"action":"quickSettings"})");
    auto *dialog = qobject_cast<QuickAccessDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    dialog->row(u"clients"_qs)->click();
    // Counted before saving, to show that a failed write does not paint the new selection even for
    // a moment.
    const int painted = paints();
    dialog->findChild<QPushButton *>(u"quick-access-save"_qs)->click();
    ASSERT_TRUE(processUntil([this] { return board()->current() == DesktopActions::shortcutsFailedText(); }));
    EXPECT_EQ(DesktopActions::shortcutsFailedText(), u"تعذر حفظ الاختصارات. حاول مرة أخرى."_qs);
    // The routes in memory change only after the write has succeeded, so what is shown and what is
    // stored stay the same.
    EXPECT_TRUE(chrome().quickRoutes().isEmpty());
    EXPECT_EQ(paints(), painted);
    // The same four seconds as the approvals' notice.
    time_.advance(std::chrono::milliseconds(4000));
    EXPECT_NE(board()->current(), DesktopActions::shortcutsFailedText());
}

class QuickAccessScreenshots : public ScreenshotTest { };

// The shortcuts dialog reads right to left in either language: its texts are Arabic.
TEST_F(QuickAccessScreenshots, TheShortcutsDialog)
{
    for (const char *language : { "ar", "en" }) {
        const bool arabic = QLatin1String(language) == u"ar";
        std::vector<QuickAccessDialog::Row> rows;
        for (const auto &[key, ar, en] :
            { std::tuple { "cases", "القضايا", "Cases" }, std::tuple { "sessions", "الجلسات", "Hearings" },
                std::tuple { "clients", "الموكلون", "Clients" }, std::tuple { "tasks", "المهام", "Tasks" },
                std::tuple { "executionFiles", "ملفات التنفيذ", "Execution files" },
                std::tuple { "templates", "قوالب المستندات", "Document templates" } }) {
            // Only the row labels follow the language here; the dialog's own texts and its
            // direction do not.
            rows.emplace_back(QLatin1String(key), arabic ? QString::fromUtf8(ar) : QLatin1String(en));
        }
        // The ticked keys are given in an order other than the rows', as saved shortcuts may be.
        QuickAccessDialog dialog(rows, { u"sessions"_qs, u"cases"_qs });
        dialog.show();
        EXPECT_TRUE(laidOutRightToLeft(&dialog));
        save(dialog, u"quick_access_dialog_"_qs + QLatin1String(language));
    }
}

} // namespace
} // namespace rarade::test
