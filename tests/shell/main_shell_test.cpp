/*
 * Drives the office shell with a fake server and a clock moved by hand, and checks what it
 * selects, requests and reports. A test lays out the user, the server's routes, the page
 * registrations and the launch links, then opens the shell; resetting window_ ends that shell
 * before the next one opens. The server's request log carries on across shells, so counts are
 * cumulative. processUntil waits for something expected, while settle gives something unwanted the
 * time to show up. The groups cover timers and reads bound to the shell's life, push events, and
 * pages pushed over the selected destination.
 */
#include "app/core/errors.h"
#include "app/net/session/token_vault.h"
#include "app/shell/main_shell.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_frame.h"
#include "app/shell/shell_home.h"
#include "app/sign_in/login_page.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_result.h"
#include "app/ui/strings.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

const QString validEvent = QString(64, u'a');

// --- start, timers and the end ----------------------------------------------------------------

class ShellLifecycle : public ShellTest { };

TEST_F(ShellLifecycle, AnOfficeUsersShellReadsTheTermsAtStartAndEvery45SecondsThePlatformOwnersNever)
{
    server_->route("GET", "/api/v1/office/terminology", jsonReply(R"({"overrides": {}})"));
    openShell();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/office/terminology").size() == 1; }));
    // 44 seconds must not bring a second request and one more must, which fixes the interval at 45
    // without waiting in real time.
    time_.advance(std::chrono::seconds(44));
    settle();
    EXPECT_EQ(requestsTo("/api/v1/office/terminology").size(), 1u);
    time_.advance(std::chrono::seconds(1));
    EXPECT_TRUE(processUntil([this] { return requestsTo("/api/v1/office/terminology").size() == 2; }));

    // The office user's shell goes first; its timer would otherwise add requests to the count
    // taken below.
    window_.reset();
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    const size_t before = requestsTo("/api/v1/office/terminology").size();
    openShell();
    time_.advance(std::chrono::seconds(90));
    settle();
    // The timer runs for the platform owner as well; what is withheld is the request. The 90
    // seconds cover two ticks, so both were passed over.
    EXPECT_TRUE(shell_->terminologyTimerActive());
    EXPECT_EQ(requestsTo("/api/v1/office/terminology").size(), before);
}

TEST_F(ShellLifecycle, TermsRenameTheLabelsKeepTheShownPageAndGoWhenTheShellEnds)
{
    signIn(officeUser(permissions("cases.read")));
    probe({ "ModulePage" });
    // The right object wrapped in a list. The settle below lets the answer be handled, so the
    // unchanged label shows a refusal and not an answer still on its way.
    server_->route(
        "GET", "/api/v1/office/terminology", jsonReply(R"([{"overrides": {"en": {"cases": "Matters"}}}])"));
    MainShell &shell = openShell();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/office/terminology").size() == 1; }));
    settle();
    // A list is not an answer: nothing changes.
    EXPECT_EQ(Strings::forLanguage(false)(u"cases"_qs), u"Cases"_qs);

    server_->route(
        "GET", "/api/v1/office/terminology", jsonReply(R"({"overrides": {"en": {"cases": "Matters"}}})"));
    // The pointer shows that the same page is still up, the counter that no other was built behind
    // it; a rename that rebuilt the page would lose what the user had entered there.
    QWidget *page = shell.page();
    const int built = shell.pagesBuilt();
    time_.advance(MainShell::terminologyInterval);
    // The label the desktop chrome's navigation gets for the key.
    auto casesLabel = [&shell] {
        for (const QMap<QString, QString> &entry : shell.desktop()->controller().config().navigation) {
            if (entry.value(u"key"_qs) == u"cases") {
                return entry.value(u"label"_qs);
            }
        }
        return QString();
    };
    EXPECT_TRUE(processUntil([&] { return casesLabel() == u"Matters"; }));
    EXPECT_EQ(shell.page(), page);
    EXPECT_EQ(shell.pagesBuilt(), built);

    // The overrides live behind Strings, outside the shell. Left in place they would rename labels
    // for the next user signing in to this process.
    window_.reset();
    EXPECT_EQ(Strings::forLanguage(false)(u"cases"_qs), u"Cases"_qs);
}

TEST_F(ShellLifecycle, TheDeepLinksPickTheFirstDestinationAndClearOnlyWhatTheyOpened)
{
    const struct {
        const char *name;
        const char *role;
        const char *permissions;
        void (*set)(LaunchDeepLinks &);
        const char *key;
        // True where the link opened nothing and stays set. The secretary lacks finance.read, so
        // she lands on the dashboard with openFinance still true; the lawyer's two links are both
        // cleared, and tasks, the second, is what stays selected.
        bool financeLeft;
        bool tasksLeft;
    } rows[] = {
        { "finance then tasks for a lawyer", "LAWYER", "tasks.read cases.read",
            [](LaunchDeepLinks &l) { l.openFinance = l.openTasks = true; }, "tasks", false, false },
        { "finance for a secretary without finance.read", "SECRETARY", "cases.read",
            [](LaunchDeepLinks &l) { l.openFinance = true; }, "dashboard", true, false },
        { "tasks without tasks.read", "LAWYER", "cases.read", [](LaunchDeepLinks &l) { l.openTasks = true; },
            "dashboard", false, true },
        { "the library home", "LAWYER", "cases.read zeziv.read",
            [](LaunchDeepLinks &l) { l.zezivLibraryHome = true; }, "zeziv", false, false },
        { "office notifications for an owner", "OFFICE_OWNER", "cases.read",
            [](LaunchDeepLinks &l) { l.officeNotifications = true; }, "notifications", false, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The shell clears flags in links_ itself, so the old shell has to be gone before the
        // links are set afresh for the next row.
        window_.reset();
        links_ = {};
        row.set(links_);
        signIn(officeUser(permissions(row.permissions), row.role));
        MainShell &shell = openShell();
        EXPECT_EQ(shell.selection().key, QLatin1String(row.key));
        EXPECT_EQ(links_.openFinance, row.financeLeft);
        EXPECT_EQ(links_.openTasks, row.tasksLeft);
    }
}

TEST_F(ShellLifecycle, AnOwnerWhoMayBackUpRunsTheArchivePassAtStartAndEvery1800Seconds)
{
    int passes = 0;
    pages_.setArchivePass([&passes](AppSession &) -> Task<> {
        ++passes;
        // A failing pass changes nothing: the next tick runs all the same.
        throw FileSystemError("Archive folder unavailable", u"/archive"_qs, 5);
        // Not reached, yet needed: co_return makes the lambda a coroutine, so the exception
        // travels inside the Task to whoever awaits it and is not thrown at the plain call.
        co_return;
    });
    signIn(officeUser(permissions("cases.read backup.manage")));
    MainShell &shell = openShell();
    // No waiting here: the first pass has run by the time the shell is open. Its error must not
    // stop the timer, which the second count shows.
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(shell.archiveTimerActive());
    time_.advance(MainShell::archiveInterval);
    EXPECT_EQ(passes, 2);

    window_.reset();
    signIn(officeUser(permissions("cases.read")));
    EXPECT_FALSE(openShell().archiveTimerActive());
    EXPECT_EQ(passes, 2);
}

TEST_F(ShellLifecycle, TheTimersAndTheReadsOfTheShellEndWithIt)
{
    int passes = 0;
    pages_.setArchivePass([&passes](AppSession &) -> Task<> {
        ++passes;
        co_return;
    });
    signIn(officeUser(permissions("cases.read backup.manage")));
    FakeReply held = jsonReply(R"({"overrides": {"en": {"cases": "Matters"}}})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/office/terminology", held);
    MainShell &shell = openShell();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/office/terminology").size() == 1; }));
    EXPECT_TRUE(shell.terminologyTimerActive());
    EXPECT_TRUE(shell.archiveTimerActive());

    window_.reset();
    // The held answer finds no reader, and neither tick comes again.
    server_->releaseAll();
    // 1800 seconds also span forty terminology intervals of 45, so a survivor of either timer
    // would show in the counts below.
    time_.advance(MainShell::archiveInterval);
    settle();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(requestsTo("/api/v1/office/terminology").size(), 1u);
    EXPECT_EQ(Strings::forLanguage(false)(u"cases"_qs), u"Cases"_qs);
}

TEST_F(ShellLifecycle, TheCaseDetailsLinkOpensTheFirstCaseOrStaysOnTheCases)
{
    probe({ "ModulePage", "CasePage" });
    signIn(officeUser(permissions("cases.read")));
    server_->route("GET", "/api/v1/cases", jsonReply(R"({"items": [{"id": 41}], "total": 3})"));
    // The link's own reads; the desktop chrome reads its cases list beside them.
    const auto linkReads = [this] {
        std::vector<FakeRequest> reads;
        for (const FakeRequest &request : requestsTo("/api/v1/cases")) {
            // Both readers use the same path; the sort parameter marks the desktop chrome's list
            // and is what tells them apart here.
            if (!request.query.contains("sort=")) {
                reads.push_back(request);
            }
        }
        return reads;
    };
    links_.openCaseDetails = true;
    MainShell &shell = openShell();
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; }));
    EXPECT_EQ(shell.selection().key, u"cases"_qs);
    EXPECT_FALSE(links_.openCaseDetails);
    ASSERT_EQ(linkReads().size(), 1u);
    EXPECT_EQ(linkReads()[0].query, QByteArray("page=1&page_size=1"));
    ASSERT_EQ(made_.back().name, u"CasePage"_qs);
    EXPECT_EQ(made_.back().args.value("case_id", ""), "41");
    // Back closes the pushed page.
    settle();
    QTest::mouseClick(shown<QWidget>(u"pushed-page-back"_qs), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));

    window_.reset();
    server_->route("GET", "/api/v1/cases", jsonReply(R"({"items": [], "total": 0})"));
    links_.openCaseDetails = true;
    MainShell &empty = openShell();
    // The request log is not cleared between shells: one link read comes from the first, one from
    // this. The settle after it leaves time for a page that must not come.
    ASSERT_TRUE(processUntil([&] { return linkReads().size() == 2; }));
    settle();
    EXPECT_EQ(empty.pushedPages(), 0);
    EXPECT_EQ(empty.selection().key, u"cases"_qs);
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ShellLifecycle, AFirstCaseThatCannotOpenIsReportedNotAsserted)
{
    const struct {
        const char *name;
        bool pageThrows;
        const char *notice;
    } rows[] = {
        { "the server refuses", false, "" },
        { "the page fails to open", true, "The request could not be completed." },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        notices_.clear();
        // Drops the registrations of the previous row before adding the page again. The builder
        // needs its written return type, since a body that just throws would be deduced as void.
        pages_ = {};
        pages_.addPage(u"CasePage"_qs, [](const PageContext &, const PageArgs &, QWidget *) -> QWidget * {
            throw FormatError("Unreadable case record");
        });
        signIn(officeUser(permissions("cases.read")));
        server_->route("GET", "/api/v1/cases",
            row.pageThrows ? jsonReply(R"({"items": [{"id": "7"}]})")
                           : jsonReply(R"({"code": "forbidden"})", 403));
        links_.openCaseDetails = true;
        openShell();
        ASSERT_TRUE(processUntil([this] { return !notices_.isEmpty(); }));
        if (*row.notice) {
            EXPECT_EQ(notices_, QStringList { QString::fromUtf8(row.notice) });
        } else {
            EXPECT_EQ(notices_.size(), 1);
        }
    }
}

// A vault whose deletions fail, as a locked keyring does.
class LockedDeletes final : public TokenVault {
public:
    explicit LockedDeletes(std::shared_ptr<TokenVault> inner)
        : inner_(std::move(inner))
    {
    }
    // Reads and writes pass straight through, so signing in works as usual and the failure appears
    // at sign-out, when entries are deleted.
    Task<std::optional<QString>> read(QString key) override { return inner_->read(std::move(key)); }
    Task<> write(QString key, QString value) override
    {
        return inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override
    {
        Q_UNUSED(key);
        // Thrown inside a coroutine, which the co_return after it makes this, so the error comes
        // out when the Task is awaited.
        throw StateError("Secure storage is locked");
        co_return;
    }

private:
    std::shared_ptr<TokenVault> inner_;
};

TEST_F(ShellLifecycle, ASignOutWhoseRememberedEntriesStayIsReportedToTheUser)
{
    server_->route("POST", "/api/v1/auth/logout", jsonReply(R"({})"));
    signIn(officeUser(permissions("cases.read")), std::make_shared<LockedDeletes>(startedVault(*server_)));
    openShell(700);
    QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
    QTest::mouseClick(shown<QWidget>(u"drawer-sign-out"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !notices_.isEmpty(); }));
    // The general wording is expected; the vault's own "Secure storage is locked" is not shown to
    // the user.
    EXPECT_EQ(notices_, QStringList { u"The request could not be completed."_qs });
}

TEST_F(ShellLifecycle, TheApplicationRootShowsTheShellWhileSignedInAndTheSignInPageAfter)
{
    server_->route("POST", "/api/v1/auth/logout", jsonReply(R"({})"));
    RaradeAppOptions options;
    options.home = mainShellHome(nullptr);
    options.clock = &time_;
    options.timers = &time_;
    RaradeApp root(*session_, false, std::move(options));
    root.show();
    // The root is asked again on each turn, because it exchanges its home widget as the session
    // changes and an earlier pointer would be stale.
    ASSERT_TRUE(processUntil([&] { return qobject_cast<MainShell *>(root.home()) != nullptr; }));
    runToEnd(session_->logout());
    EXPECT_TRUE(processUntil([&] { return qobject_cast<LoginPage *>(root.home()) != nullptr; }));
}

TEST_F(ShellLifecycle, TheRootsLanguageSwitchKeepsTheShellAndItsDestination)
{
    RaradeAppOptions options;
    options.home = mainShellHome(nullptr);
    options.clock = &time_;
    options.timers = &time_;
    RaradeApp root(*session_, true, std::move(options));
    root.show();
    // Turns null if the root destroys the shell, so the wait after the switch fails on a rebuilt
    // shell even if the new one looks the same.
    QPointer<MainShell> shell;
    ASSERT_TRUE(processUntil([&] { return (shell = qobject_cast<MainShell *>(root.home())) != nullptr; }));
    ASSERT_GE(shell->visibleKeys().size(), 2);
    const QString chosen = shell->visibleKeys().last();
    shell->choose(chosen);
    const QString before = shell->selection().key;
    // The chosen destination must differ from the first one; a shell that fell back to its start
    // would otherwise pass unnoticed.
    ASSERT_NE(before, shell->visibleKeys().first());
    root.switchLanguage();
    ASSERT_TRUE(
        processUntil([&] { return !root.arabic() && shell && shell->layoutDirection() == Qt::LeftToRight; }));
    EXPECT_EQ(shell.data(), root.home());
    EXPECT_EQ(shell->selection().key, before);
}

// --- push events ------------------------------------------------------------------------------

class ShellPush : public ShellTest { };

TEST_F(ShellPush, OnlyAValidEventIdIsAskedForAndOnlyAVisibleRouteIsOpened)
{
    signIn(officeUser(permissions("cases.read sessions.read"), "SECRETARY"));
    MainShell &shell = openShell();
    // A valid id with a line break after it is no id: nothing may put it into a path.
    for (const QString &id :
        { QString(63, u'a'), QString(64, u'A'), u"../../auth/me"_qs, validEvent + u'\n' }) {
        runToEnd(shell.openPushEvent(id));
    }
    EXPECT_EQ(server_->requestCount("/api/v1/mobile-push/events/" + QByteArray(64, 'a').left(63)), 0);
    // The check above covers the 63-character id alone; this one looks at the start of the path
    // and so catches the others, whatever they turned into.
    for (const FakeRequest &request : server_->requests()) {
        EXPECT_FALSE(request.path.startsWith("/api/v1/mobile-push")) << request.path.constData();
    }

    // The rows share one shell and depend on their order: an unknown or hidden route leaves the
    // selection alone, so "elsewhere" expects the sessions page that the row before it opened.
    const struct {
        const char *route;
        const char *key;
    } rows[] = {
        { "tasks", "dashboard" }, // not visible to her
        { "ownerApprovals", "dashboard" }, // the platform owner's
        { "sessions", "sessions" },
        { "elsewhere", "sessions" },
    };
    const QByteArray path = "/api/v1/mobile-push/events/" + validEvent.toLatin1();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.route);
        Json answer = Json::object();
        answer["route"] = row.route;
        server_->route("GET", path, jsonReply(answer));
        runToEnd(shell.openPushEvent(validEvent));
        EXPECT_EQ(shell.selection().key, QLatin1String(row.key));
        EXPECT_EQ(shell.pushedPages(), 0);
    }
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ShellPush, AnEventTheServerNoLongerHasSaysSoInTheUsersLanguage)
{
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        window_.reset();
        notices_.clear();
        // Set before the shell opens, hence a new shell for each round. No route is registered for
        // the event, which is what makes it unavailable.
        language_ = language;
        MainShell &shell = openShell();
        runToEnd(shell.openPushEvent(validEvent));
        EXPECT_EQ(notices_,
            QStringList { QLatin1String(language) == u"en"
                    ? u"The event is no longer available. Refresh your list."_qs
                    : u"الطلب لم يعد متاحًا أو تغيرت صلاحياتك. حدّث القائمة."_qs });
    }
}

TEST_F(ShellPush, AnAnswerForAnEarlierSignInIsDroppedWithoutANotice)
{
    signIn(officeUser(permissions("cases.read tasks.read")));
    FakeReply held = jsonReply(R"({"route": "tasks"})");
    held.holdUntilReleased = true;
    const QByteArray path = "/api/v1/mobile-push/events/" + validEvent.toLatin1();
    server_->route("GET", path, held);
    MainShell &shell = openShell();
    bool done = false;
    // Launched and not run to its end, as the held reply would block the test. The lambda takes
    // its data as parameters: these are copied into the coroutine's frame, while captures would go
    // with the temporary lambda as the coroutine still waits.
    launch(
        &shell,
        [](MainShell *target, QString id, bool *finished) -> Task<> {
            co_await target->openPushEvent(id);
            *finished = true;
        }(&shell, validEvent, &done),
        [](const ApiFailure &) {});
    // The request must be out before the token changes; sent later, it would belong to the new
    // sign-in and its answer would count.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(path) == 1; }));
    // Another sign-in meanwhile.
    session_->api().setToken(u"tok-2"_qs);
    server_->release(path);
    ASSERT_TRUE(processUntil([&] { return done; }));
    // This user may see tasks, so the dashboard shows that the answer was dropped for its sign-in
    // and not for a lack of permission.
    EXPECT_EQ(shell.selection().key, u"dashboard"_qs);
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ShellPush, TheForegroundAlertAsksNothingUntilOpenIsPressed)
{
    signIn(officeUser(permissions("cases.read tasks.read")));
    server_->route(
        "GET", "/api/v1/mobile-push/events/" + validEvent.toLatin1(), jsonReply(R"({"route": "tasks"})"));
    MainShell &shell = openShell();
    shell.foregroundAlert(validEvent);
    settle();
    EXPECT_EQ(shown<QLabel>(u"push-alert-text"_qs)->text(), u"Important ZIRORE VAVOZ alert"_qs);
    EXPECT_EQ(server_->requestCount("/api/v1/mobile-push/events/" + validEvent.toLatin1()), 0);
    QTest::mouseClick(shown<QPushButton>(u"push-alert-open"_qs), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return shell.selection().key == u"tasks"; }));
}

TEST_F(ShellPush, ThePlatformOwnersApprovalsOpenAsAFullPage)
{
    probe({ "OwnerEnrollmentPanel" });
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", "/api/v1/mobile-push/events/" + validEvent.toLatin1(),
        jsonReply(R"({"route": "ownerApprovals"})"));
    MainShell &shell = openShell();
    // The same route left a secretary on her dashboard above; the platform owner gets a page on
    // top. It is launched so the test does not depend on the call ending while that page is open.
    launch(&shell, shell.openPushEvent(validEvent), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Office approvals"_qs);
    EXPECT_TRUE(shown<QWidget>(u"probe-OwnerEnrollmentPanel"_qs));
}

// --- pushed pages -------------------------------------------------------------------------------

// A pushed page that ends with an answer and may refuse to be taken back.
class AnsweringPage : public QLabel, public PageResult {
public:
    using QLabel::QLabel;
    bool canLeave() override
    {
        ++*asked;
        return leaves;
    }
    bool leaves = true;
    // Points into the fixture, so the count can still be read when the page is gone. It must be
    // set before canLeave() is called.
    int *asked = nullptr;
};

class ShellPushedPages : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pages_.addPage(u"Answering"_qs, [this](const PageContext &, const PageArgs &, QWidget *parent) {
            answering_ = new AnsweringPage(u"answering"_qs, parent);
            answering_->setObjectName(u"answering"_qs);
            answering_->setWindowTitle(u"Own title"_qs);
            answering_->asked = &asked_;
            return answering_;
        });
    }

    // Pushes name with args; the push's answer lands in result once it completes.
    void push(const QString &name, Json args = Json::object())
    {
        // Cleared first, so an answer of an earlier push is not taken for this one's. The push is
        // launched because it completes when the page closes, and settle gives the page time to
        // appear.
        result_.reset();
        launch(shell_, keep(shell_->pushNamed(name, std::move(args)), &result_), [](const ApiFailure &) {});
        settle();
    }
    static Task<> keep(Task<Json> push, std::optional<Json> *result)
    {
        // The result stays empty while the push is open. A push that ends without an answer stores
        // a null Json, which is not the same as an empty optional.
        Json answer = co_await std::move(push);
        *result = std::move(answer);
    }
    void pressBack() { QTest::mouseClick(shown<QWidget>(u"pushed-page-back"_qs), Qt::LeftButton); }

    QPointer<AnsweringPage> answering_;
    int asked_ = 0;
    std::optional<Json> result_;
};

TEST_F(ShellPushedPages, APushCompletesWithWhatThePageOrDialogAnswered)
{
    // Registers a page under the dialog's name as well; made_ staying empty at the end shows that
    // the dialog is preferred and the page is not even built.
    probe({ "X" });
    pages_.addDialog(u"X"_qs, [](QWidget *, const PageContext &, const PageArgs &) -> Task<Json> {
        co_return Json { { "chosen", "dialog" } };
    });
    struct Case {
        const char *what;
        const char *name;
        std::function<void()> end;
        Json expected;
        bool notBuilt;
    };
    const Case cases[] = {
        { "a page that finishes", "Answering",
            [this] {
                answering_->finish(Json { { "ok", true } });
            },
            Json { { "ok", true } }, false },
        { "the back button", "Answering", [this] { pressBack(); }, Json(), false },
        { "a page destroyed", "Answering", [this] { delete answering_.data(); }, Json(), false },
        { "a dialog under the name, before its page", "X", [] {}, Json { { "chosen", "dialog" } }, false },
        { "a name nothing registered", "Nowhere", [this] { pressBack(); }, Json(), true },
    };
    MainShell &shell = openShell();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        made_.clear();
        push(QLatin1String(c.name));
        QWidget *over = shown<QWidget>(u"pushed-page"_qs);
        // The dialog row has no pushed page at all, so over may be null; the short circuit turns
        // that into false, which equals its notBuilt.
        EXPECT_EQ(over && over->findChild<NotInThisBuildPage *>(), c.notBuilt);
        c.end();
        ASSERT_TRUE(processUntil([&] { return result_.has_value(); }));
        EXPECT_EQ(*result_, c.expected);
        EXPECT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
        EXPECT_TRUE(made_.empty()) << "the page under a dialog's name was made";
    }
}

TEST_F(ShellPushedPages, BackAndEscapeAskThePageFirst)
{
    struct Case {
        const char *what;
        bool leaves;
        bool escape;
    };
    const Case cases[] = {
        { "back, a busy page", false, false },
        { "escape, a busy page", false, true },
        { "back, an idle page", true, false },
        { "escape, an idle page", true, true },
    };
    MainShell &shell = openShell();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        push(u"Answering"_qs);
        ASSERT_EQ(shell.pushedPages(), 1);
        answering_->leaves = c.leaves;
        // Reset after the push, so the count of 1 below belongs to this single attempt to leave.
        asked_ = 0;
        if (c.escape) {
            QTest::keyClick(answering_, Qt::Key_Escape);
        } else {
            pressBack();
        }
        settle();
        EXPECT_EQ(asked_, 1);
        if (c.leaves) {
            EXPECT_TRUE(processUntil([&] { return result_.has_value(); }));
            // The fallback "none" keeps a missing answer apart from the null one that leaving
            // gives.
            EXPECT_EQ(result_.value_or(Json("none")), Json());
            EXPECT_EQ(shell.pushedPages(), 0);
        } else {
            EXPECT_FALSE(result_.has_value());
            EXPECT_EQ(shell.pushedPages(), 1);
            EXPECT_TRUE(shown<QWidget>(u"answering"_qs));
            // The refused page is closed through finish(), which works although leaves is still
            // false; otherwise it would lie under the next row's push and break the count of 1.
            answering_->finish(Json());
            ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
        }
    }
}

TEST_F(ShellPushedPages, AnUntitledPushNamesItselfInTheBar)
{
    MainShell &shell = openShell();
    // A title in the arguments wins over the page's window title, here "Given" over "Own title".
    push(u"Answering"_qs, Json { { "title", "Given" } });
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Given"_qs);
    pressBack();
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));

    push(u"Answering"_qs);
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Own title"_qs);
    // A page that names itself once it knows what it shows.
    answering_->setWindowTitle(u"Renamed"_qs);
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Renamed"_qs);
    pressBack();
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
}

} // namespace
} // namespace rarade::test
