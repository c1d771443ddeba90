/*
 * Drives a ModulePage against a fake server and reads back what it drew. A typical test routes
 * canned JSON replies, opens the page for one module, waits for its loads to end and then looks
 * widgets up by object name. The fixture keeps the page opened last, and its lookups and waits
 * work on that page, so a test must open a page before using them. Refresh tests move the
 * fixture's own clock forward instead of waiting. The last tests build the page through the
 * shell's factory and run it on a demo office session in place of the routed server.
 */
#include "app/cases/case_directory.h"
#include "app/cases/weekly_sessions.h"
#include "app/cases/work_register.h"
#include "app/modules/module_page.h"
#include "app/modules/record_details_dialog.h"
#include "app/modules/record_table.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/module_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::listAnswer;
using test::numbered;
using test::processUntil;

// Shared steps for the page tests, used in the order show(), settled(), find(). Tests that need
// their own ModulePageOptions call open() directly and set page_ themselves, since settled() and
// find() go through it.
class ModulePageTest : public test::PageTest {
protected:
    // Opens a new page on each call and makes it the current one. A test that loops over cases
    // must therefore look its widgets up again after each show(), because earlier pointers belong
    // to the earlier page.
    ModulePage &show(const char *module, const char *language = "en", NamedPageFactory named = {})
    {
        language_ = language;
        ModulePageOptions options;
        // Both conditions are fixed to true, so the outcome does not hang on whether the test's
        // window happens to have the focus on the machine that runs it.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        page_ = &open<ModulePage>(QString::fromLatin1(module), std::move(options), std::move(named));
        return *page_;
    }
    // Waits for both kinds of load. A silent refresh sets backgroundLoading() and not the
    // foreground flag, so waiting on loading() alone could return in the middle of one. The result
    // is false if the wait gave up, hence the ASSERT_TRUE around the calls.
    bool settled()
    {
        return processUntil(
            [this] { return !page_->state().loading() && !page_->state().backgroundLoading(); });
    }
    // Matches both the type and the object name among the page's descendants, at any depth. Null
    // means no such widget exists, which the tests use to prove that a part was not drawn. A
    // hidden widget is still found, so visibility needs its own check.
    template<class W> W *find(const char *name) const
    {
        return page_->findChild<W *>(QString::fromLatin1(name));
    }
    // The texts of the labels shown under the widget.
    QStringList texts(const QWidget *under) const
    {
        // findChildren goes through all levels and includes hidden labels, so a text in this list
        // exists under the widget but need not be on screen.
        QStringList out;
        for (const QLabel *label : under->findChildren<QLabel *>()) {
            out << label->text();
        }
        return out;
    }

    // Points at the page without owning it; null until show() or a test sets it.
    ModulePage *page_ = nullptr;
};

TEST_F(ModulePageTest, ThePagingRowFollowsTheTotal)
{
    // The boundary of one page: 20 records fill it exactly and need no paging row, while a total
    // of 21 needs a second page and gives "1 / 2".
    struct Case {
        qint64 total;
        bool shown;
    };
    for (const Case c : { Case { 20, false }, Case { 21, true } }) {
        server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(20), c.total)));
        show("tasks");
        ASSERT_TRUE(settled());
        EXPECT_EQ(find<Pager>("pager") != nullptr, c.shown) << c.total;
    }
    // The loop ended on the total of 21, so the page still open is the one with two pages.
    auto *pager = find<Pager>("pager");
    EXPECT_EQ(pager->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    EXPECT_TRUE(pager->nextButton()->isEnabled());
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    // Looked up again because drawing the second page may have replaced the paging row, which
    // would leave the old pointer dangling.
    pager = find<Pager>("pager");
    EXPECT_EQ(pager->text(), QStringLiteral("2 / 2"));
    EXPECT_TRUE(pager->previousButton()->isEnabled());
    EXPECT_FALSE(pager->nextButton()->isEnabled());
}

TEST_F(ModulePageTest, AbsurdTotalsGiveASanePager)
{
    // The first total is a valid qint64 and is kept as read. At 20 records a page it would make
    // about 4.6e17 pages, yet the pager stops at 2147483647, the largest 32-bit int. The next is
    // 2^64 - 1, which no qint64 can hold, and the others are negative, fractional, a string or far
    // out of range.
    struct Case {
        const char *total;
        std::optional<qint64> read;
        // The pager's text; none: no paging row.
        std::optional<QString> pages;
    };
    // A total that is no count of records pages as unknown, as a missing one does.
    const Case cases[] = {
        { "9223372036854775807", std::numeric_limits<qint64>::max(), QStringLiteral("1 / 2147483647") },
        { "18446744073709551615", std::nullopt, std::nullopt },
        { "-1", std::nullopt, std::nullopt },
        { "1.5", std::nullopt, std::nullopt },
        { "\"12\"", std::nullopt, std::nullopt },
        { "1e308", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        Json body = listAnswer(numbered(20), 0);
        // The placeholder is dumped as a quoted string and then replaced, quotes included, by the
        // raw text of the case. This way the exact digits reach the page's parser. The "12" case
        // carries its own quotes and so stays a JSON string.
        body["total"] = "TOTAL";
        server_->route("GET", "/api/v1/tasks",
            jsonReply(QByteArray::fromStdString(body.dump()).replace("\"TOTAL\"", c.total)));
        show("tasks");
        ASSERT_TRUE(settled());
        // An unreadable total must not fail the load: the 20 records are still good, and just the
        // paging row is left out.
        ASSERT_FALSE(page_->state().failure()) << c.total;
        EXPECT_EQ(page_->state().total(), c.read) << c.total;
        const auto *pager = find<Pager>("pager");
        ASSERT_EQ(pager != nullptr, c.pages.has_value()) << c.total;
        if (pager) {
            EXPECT_EQ(pager->text(), *c.pages) << c.total;
            EXPECT_TRUE(pager->nextButton()->isEnabled()) << c.total;
        }
    }
}

TEST_F(ModulePageTest, AFailedLoadShowsTheErrorCardWhoseRetryLoadsAgain)
{
    // The first answer is a 500, so the page has an error card and no table before the retry.
    server_->route("GET", "/api/v1/messages", jsonReply("{}", 500));
    show("inbox");
    ASSERT_TRUE(settled());
    auto *card = find<ErrorCard>("errorCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(find<RecordTable>("records-inbox"), nullptr);
    // The good answer has to be routed before the click, since the retry sends its request from
    // there.
    server_->route("GET", "/api/v1/messages", jsonReply(listAnswer(numbered(2), 2)));
    QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("retry")), Qt::LeftButton);
    // Checked before settled(), because the placeholder exists just while the load runs.
    EXPECT_NE(find<ResultsSkeleton>("skeleton"), nullptr) << "a foreground load shows the placeholder";
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<ErrorCard>("errorCard"), nullptr);
    ASSERT_NE(find<RecordTable>("records-inbox"), nullptr);
    EXPECT_EQ(find<RecordTable>("records-inbox")->model().rowCount(), 2);
}

TEST_F(ModulePageTest, AWholeListWhoseTotalIsNeverReachedFailsAfterAHundredPages)
{
    // A whole list is read page by page until the total is reached. With one record a page these
    // totals would need a trillion requests or more, so the reading has to stop by itself. The
    // largest qint64 also covers arithmetic on the total, where adding one more would overflow.
    struct Case {
        const char *module;
        QByteArray path;
        qint64 total;
    };
    const Case cases[] = {
        { "devices", "/api/v1/devices", 1'000'000'000'000 },
        { "devices", "/api/v1/devices", std::numeric_limits<qint64>::max() },
        { "users", "/api/v1/office/distribution/delegates", 1'000'000'000'000 },
        { "users", "/api/v1/office/distribution/delegates", std::numeric_limits<qint64>::max() },
    };
    // The users module reads its user list as well as the delegates. This list is complete with
    // its two records, so the failure can come from the delegates alone.
    server_->route("GET", "/api/v1/users", jsonReply(listAnswer(numbered(2, "u"), 2)));
    for (const Case &c : cases) {
        // Every page holds one record and claims the total again.
        server_->route("GET", c.path, [total = c.total](const FakeRequest &) {
            return jsonReply(listAnswer(numbered(1, "d"), total));
        });
        // The server's log keeps the requests of earlier cases, and both paths occur twice in the
        // table, so the hundred is counted as a difference.
        const size_t before = requestsTo(c.path).size();
        show(c.module);
        ASSERT_TRUE(settled()) << c.module << c.total;
        EXPECT_EQ(requestsTo(c.path).size() - before, 100U) << c.module << c.total;
        auto *card = find<ErrorCard>("errorCard");
        ASSERT_NE(card, nullptr) << c.module << c.total;
        EXPECT_TRUE(texts(card).contains(
            QStringLiteral("The office server returned an invalid response. Refresh or contact support.")))
            << c.module;
        auto *retry = card->findChild<QPushButton *>(QStringLiteral("retry"));
        ASSERT_NE(retry, nullptr);
        // isVisibleTo() asks whether the button would show if the card did, so the check does not
        // depend on the windows above the card.
        EXPECT_TRUE(retry->isVisibleTo(card));
    }
}

TEST_F(ModulePageTest, ListsThatAreNoListsFailWithRetryAndLeaveNoWidgetBehind)
{
    // Each body is valid JSON with something other than an array where a list belongs. Some put it
    // at the top level and some in a nested part: the search case has a good "items" list and
    // fails on "clients" alone.
    struct Case {
        const char *module;
        QByteArray path;
        const char *body;
    };
    const Case cases[] = {
        { "dashboard", "/api/v1/dashboard", R"({"today_tasks": {"items": 5}})" },
        { "dashboard", "/api/v1/tasks", R"({"items": "x"})" },
        { "finance", "/api/v1/finance/ledger", R"({"items": {"a": 1}, "total": 1})" },
        { "finance", "/api/v1/finance/court-fees", R"({"items": 3, "total": 1})" },
        { "hr", "/api/v1/hr/employees", R"({"items": "x"})" },
        { "search", "/api/v1/search", R"({"items": [], "total": 0, "clients": {"items": 3}})" },
    };
    // The permissions cover the finance, task and staff reads, so the modules in the table get as
    // far as reading their lists.
    signIn(officeUser(Json::array({ "finance.read", "tasks.read", "hr.read" })));
    // Takes in all widgets of the process, with or without a parent. A widget that was half built
    // when the drawing failed and never got into the page's tree still shows up here.
    const auto alive = [] {
        const QWidgetList widgets = QApplication::allWidgets();
        return QSet<QWidget *>(widgets.begin(), widgets.end());
    };
    for (const Case &c : cases) {
        // Every other read of the module answers well.
        const Json empty = listAnswer(Json::array(), 0);
        for (const char *path : { "/api/v1/dashboard", "/api/v1/tasks", "/api/v1/finance/ledger",
                 "/api/v1/finance/claims", "/api/v1/finance/court-fees", "/api/v1/hr/leaves",
                 "/api/v1/hr/employees", "/api/v1/search" }) {
            // The harmless answers go in first and the bad one last, because c.path is among the
            // paths of this loop and a later route replaces an earlier one.
            server_->route("GET", path, jsonReply(empty));
        }
        server_->route("GET", "/api/v1/finance/summary", jsonReply("{}"));
        server_->route("GET", "/api/v1/reports/finance", jsonReply("{}"));
        server_->route("GET", c.path, jsonReply(c.body));
        // Taken before the page opens, so that anything the page creates counts as new.
        const QSet<QWidget *> before = alive();
        show(c.module);
        ASSERT_TRUE(settled()) << c.module << c.path.constData();
        auto *card = find<ErrorCard>("errorCard");
        ASSERT_NE(card, nullptr) << c.module << c.path.constData();
        EXPECT_TRUE(texts(card).contains(
            QStringLiteral("The office server returned an invalid response. Refresh or contact support.")))
            << c.module << c.path.constData();
        EXPECT_NE(card->findChild<QPushButton *>(QStringLiteral("retry")), nullptr);

        // Must be read while the page is still alive. After closePage() the pointer serves just as
        // a key to take the hosting window out of the set and is not dereferenced.
        QWidget *window = page_->window();
        closePage();
        // Widgets released with deleteLater() die when their DeferredDelete event is handled.
        // Without sending those events here they would still be alive and be counted as left
        // behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSet<QWidget *> left = alive() - before;
        left.remove(window);
        // Class and object names are gathered for the failure message, so that a leftover widget
        // can be recognised.
        QStringList names;
        for (const QWidget *widget : left) {
            names << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                    + widget->objectName();
        }
        EXPECT_TRUE(left.isEmpty()) << c.module << c.path.constData() << ": "
                                    << names.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(ModulePageTest, ABodyWhoseDrawingFailsGoesWithThePage)
{
    server_->route("GET", "/api/v1/dashboard", jsonReply("{}"));
    int drawn = 0;
    ModulePageOptions options;
    options.applicationActive = [] { return true; };
    options.topmost = [] { return true; };
    // A plain widget takes the place of the office home, so that the failure comes from the
    // dashboard body.
    options.officeHome = [](ModulePageState &, const Json &, std::vector<TodayWorkItem>, QWidget *parent) {
        return new QWidget(parent);
    };
    options.dashboardBody = [&drawn](ModulePageState &, QWidget *) -> QWidget * {
        // Counted before the throw. The later check for exactly 1 shows that the body was reached,
        // and that showing the error card did not try to draw it a second time.
        ++drawn;
        throw ApiFailure::invalidResponse();
    };
    page_ = &open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
    ASSERT_TRUE(settled());
    ASSERT_EQ(drawn, 1);
    ASSERT_NE(find<ErrorCard>("errorCard"), nullptr);
    closePage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searches all widgets and not the page's children, since the page is gone by now and a body
    // left without a parent could not be found through it.
    for (QWidget *widget : QApplication::allWidgets()) {
        EXPECT_NE(widget->objectName(), QStringLiteral("moduleBody"));
    }
}

TEST_F(ModulePageTest, TheDashboardRouteShowsItsBodyAloneWhileTheSeamSaysSoAndFollowsItsWatch)
{
    server_->route("GET", "/api/v1/dashboard", jsonReply("{}"));
    // The decision reads this variable through a reference, so the test can change the answer
    // between two calls.
    bool alone = true;
    std::function<void()> changed;
    ModulePageOptions options;
    options.applicationActive = [] { return true; };
    options.topmost = [] { return true; };
    options.officeHome = [](ModulePageState &, const Json &, std::vector<TodayWorkItem>, QWidget *parent) {
        auto *home = new QWidget(parent);
        home->setObjectName(QStringLiteral("stand-in-home"));
        return home;
    };
    options.dashboardBody = [](ModulePageState &, QWidget *parent) {
        auto *body = new QWidget(parent);
        body->setObjectName(QStringLiteral("stand-in-body"));
        return body;
    };
    options.dashboardAlone.decide = [&alone](const ModulePageState &, const QWidget *) { return alone; };
    // Keeps the page's callback instead of watching anything. The test then calls it by hand to
    // play the part of a change.
    options.dashboardAlone.watch
        = [&changed](QWidget *, std::function<void()> callback) { changed = std::move(callback); };
    page_ = &open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(changed);
    // The page starts alone, so the steps go true, false, false, true. The second and fourth
    // differ from the state before them and must redraw; the first and third repeat it and must
    // leave the body in place.
    struct Step {
        bool alone;
        bool redrawn;
    };
    // A call back that changes nothing draws nothing anew.
    for (const Step step :
        { Step { true, false }, Step { false, true }, Step { false, false }, Step { true, true } }) {
        SCOPED_TRACE(step.alone);
        const QWidget *before = page_->body();
        // Set before the call back, because the page asks for the decision again from within
        // changed().
        alone = step.alone;
        changed();
        EXPECT_EQ(page_->body() != before, step.redrawn);
        EXPECT_EQ(find<QWidget>("stand-in-home") == nullptr, step.alone);
        EXPECT_EQ(find<QWidget>("officeTools") == nullptr, step.alone);
        auto *body = find<QWidget>("stand-in-body");
        ASSERT_NE(body, nullptr);
        // Alone it shows; under the section it waits for the section to open.
        EXPECT_EQ(body->isVisible(), step.alone);
    }
}

TEST_F(ModulePageTest, TheOpenedSectionStaysOpenWhenThePageDrawsAgain)
{
    server_->route("GET", "/api/v1/dashboard", jsonReply("{}"));
    ModulePageOptions options;
    options.applicationActive = [] { return true; };
    options.topmost = [] { return true; };
    options.dashboardBody = [](ModulePageState &, QWidget *parent) {
        auto *body = new QWidget(parent);
        body->setObjectName(QStringLiteral("stand-in-body"));
        return body;
    };
    page_ = &open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
    ASSERT_TRUE(settled());
    // The section starts closed: its content already exists but is not visible.
    EXPECT_FALSE(find<QWidget>("stand-in-body")->isVisible());
    find<QAbstractButton>("officeTools")->click();
    ASSERT_TRUE(find<QWidget>("stand-in-body")->isVisible());
    // The sample switch inside redraws the page.
    const QWidget *before = page_->body();
    page_->state().setSamplePreview(true);
    ASSERT_TRUE(settled());
    // Makes sure the page really drew anew. If the old body were still in place, an open section
    // would prove nothing.
    ASSERT_NE(page_->body(), before);
    EXPECT_TRUE(find<QAbstractButton>("officeTools")->isChecked());
    EXPECT_TRUE(find<QWidget>("stand-in-body")->isVisible());
}

TEST_F(ModulePageTest, TheStorageCardWarnsFromHalfAndTurnsRedAtNinety)
{
    // Both limits are inclusive: 49.9 gives no warning, 50 gives the first text and 90 the second.
    // Between the limits the text warns while the bar keeps its ordinary colour.
    struct Case {
        double used;
        const char *warning;
        bool red;
    };
    const Case cases[] = {
        { 49.9, nullptr, false },
        { 50, "Storage use is increasing. Review your office capacity and backup retention.", false },
        { 90, "Storage is nearly full. Free space or expand capacity before further uploads.", true },
    };
    server_->route("GET", "/api/v1/backups", jsonReply(listAnswer(Json::array(), 0)));
    server_->route("GET", "/api/v1/backups/daily-status", jsonReply(R"({"status": "OK"})"));
    for (const Case &c : cases) {
        server_->route("GET", "/api/v1/system/storage", jsonReply(Json { { "used_percent", c.used } }));
        show("backup");
        ASSERT_TRUE(settled()) << c.used;
        auto *warning = find<QLabel>("storageWarning");
        EXPECT_EQ(warning != nullptr, c.warning != nullptr) << c.used;
        if (warning) {
            EXPECT_EQ(warning->text(), QString::fromUtf8(c.warning));
            EXPECT_EQ(warning->property("warningColour").isValid(), c.red) << "the ordinary colour below 90";
        }
        // The colours are written as ARGB, with the opaque alpha FF first. The bar exists in all
        // three cases, also when there is no warning.
        const QColor bar = find<QWidget>("storageBar")->property("barColour").value<QColor>();
        EXPECT_EQ(bar, c.red ? QColor::fromRgba(0xFFBA202B) : QColor::fromRgba(0xFF187849)) << c.used;
    }
}

TEST_F(ModulePageTest, TheBackupCardsReadTheStatusAndTheStorageFailure)
{
    server_->route("GET", "/api/v1/backups", jsonReply(listAnswer(Json::array(), 0)));
    server_->route("GET", "/api/v1/system/storage", jsonReply(R"({"used_percent": 10})"));
    // A failed status read does not fail the page. The cards fall back to UNAVAILABLE and to no
    // receipts, while the storage answer is still good.
    server_->route("GET", "/api/v1/backups/daily-status", jsonReply("{}", 500));
    show("backup");
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<QLabel>("lastState")->text(), QStringLiteral("Last state: UNAVAILABLE"));
    EXPECT_EQ(find<QLabel>("receipts")->text(), QStringLiteral("Signed receiver receipts: 0 of 2"));
    EXPECT_EQ(find<QLabel>("acceptance")->text(),
        QStringLiteral("Independent backups are not yet accepted as proven recoverable."));

    // A failed storage read, unlike the status, replaces the page with the error card, and the 503
    // is told in the words of the backup module.
    server_->route("GET", "/api/v1/system/storage", jsonReply("{}", 503));
    show("backup");
    ASSERT_TRUE(settled());
    auto *card = find<ErrorCard>("errorCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(texts(card).contains(QStringLiteral(
        "Backup is unavailable until the server encryption key is configured. No backup was created.")));
}

TEST_F(ModulePageTest, ReportsReadZeroesForMissingMetrics)
{
    // The answer leaves out "tasks_open" and "overdue" and nests the money figures under
    // "finance". A value that is present is shown as sent, so the count 5 stays "5", while a
    // missing one reads "0.000", even for a count.
    server_->route("GET", "/api/v1/reports",
        jsonReply(R"({"cases_total": 5, "finance": {"received": "1.500", "total_amount": "3.000"}})"));
    show("reports");
    ASSERT_TRUE(settled());
    struct Case {
        const char *metric;
        const char *value;
    };
    for (const Case c : { Case { "cases_total", "5" }, Case { "tasks_open", "0.000" },
             Case { "received", "1.500" }, Case { "total_amount", "3.000" }, Case { "overdue", "0.000" } }) {
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid for the whole lookup.
        auto *value = find<QLabel>((std::string("metric-") + c.metric).c_str());
        ASSERT_NE(value, nullptr) << c.metric;
        EXPECT_EQ(value->text(), QString::fromLatin1(c.value)) << c.metric;
    }
}

TEST_F(ModulePageTest, HearingsSwitchBetweenTheWeekAndAChosenDay)
{
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(numbered(2), 2)));
    auto &page = show("sessions");
    ASSERT_TRUE(settled());
    EXPECT_NE(page.weeklySessions(), nullptr);
    EXPECT_TRUE(page.weeklySessions()->isVisible());
    EXPECT_EQ(find<QPushButton>("goToDate")->text(), QStringLiteral("Go to date"));
    EXPECT_EQ(find<QPushButton>("allDates"), nullptr);

    // Choosing a day starts a load for that day, so the page has to settle before its register is
    // read.
    page.state().chooseSessionDay(QDate(2026, 12, 17));
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<QPushButton>("goToDate")->text(), QStringLiteral("17/12/2026"));
    ASSERT_NE(page.workRegister(), nullptr);
    EXPECT_TRUE(page.workRegister()->isVisible());
    // The weekly view is hidden and not removed, so weeklySessions() still gives a widget here.
    EXPECT_FALSE(page.weeklySessions()->isVisible());
    QTest::mouseClick(find<QPushButton>("allDates"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(page.weeklySessions()->isVisible());
    EXPECT_FALSE(page.state().sessionDay().has_value());
}

// The compact form puts the day first and drops leading zeros: 2 January 2027 reads 2/1/2027, with
// the same digits in English and Arabic.
TEST_F(ModulePageTest, TheDayChosenUnderGoToDateShowsInItsCompactForm)
{
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(numbered(2), 2)));
    for (const char *language : { "en", "ar" }) {
        show("sessions", language);
        ASSERT_TRUE(settled()) << language;
        QTest::mouseClick(find<QPushButton>("goToDate"), Qt::LeftButton);
        // The dialog need not exist as soon as the click returns, so the test waits for it to
        // appear.
        ASSERT_TRUE(processUntil([this] { return find<QDialog>("datePicker") != nullptr; })) << language;
        auto *calendar
            = find<QDialog>("datePicker")->findChild<forms::DayCalendar *>(QStringLiteral("calendar"));
        ASSERT_NE(calendar, nullptr) << language;
        EXPECT_EQ(calendar->arabic(), language == std::string_view("ar"));
        calendar->setSelectedDate(QDate(2027, 1, 2));
        // The signal is emitted by hand to stand for the user confirming the selected day.
        emit calendar->activated(QDate(2027, 1, 2));
        // Waits for the day to arrive in the state before waiting for the load. settled() alone
        // could return at once, as no load may have started yet.
        ASSERT_TRUE(processUntil([this] { return page_->state().sessionDay() == QDate(2027, 1, 2); }))
            << language;
        ASSERT_TRUE(settled()) << language;
        EXPECT_EQ(find<QPushButton>("goToDate")->text(), QStringLiteral("2/1/2027")) << language;
    }
}

TEST_F(ModulePageTest, TheSilentRefreshKeepsTheScrollPosition)
{
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(20), 20)));
    auto &page = show("cases");
    ASSERT_TRUE(settled());
    auto *bar = page.findChild<QScrollArea *>(QStringLiteral("moduleScroll"))->verticalScrollBar();
    // The scroll range grows when the layout has run, and setValue() clamps to the maximum.
    // Setting 300 too early would store a smaller value and spoil the comparison at the end.
    ASSERT_TRUE(processUntil([&] { return bar->maximum() > 300; }));
    bar->setValue(300);
    time_.advance(ModulePageState::refreshInterval);
    // Proves that the clock's step started a silent refresh; without one the position would be
    // kept trivially.
    ASSERT_TRUE(page.state().backgroundLoading());
    ASSERT_TRUE(settled());
    // The redrawn rows must be laid out again before the position is read, as the range can shrink
    // for a moment.
    ASSERT_TRUE(processUntil([&] { return bar->maximum() > 300; }));
    EXPECT_EQ(bar->value(), 300);
}

TEST_F(ModulePageTest, TheRefreshWaitsWhileAPageCoversItAndResumesWhenItCloses)
{
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(2), 2)));
    auto &page = show("cases");
    ASSERT_TRUE(settled());
    // Two covered steps in a row show that the refresh stays off for longer than one interval.
    // After the cover closes, one interval brings one request and not one for each interval
    // missed.
    struct Step {
        const char *name;
        bool covered;
        bool refreshes;
    };
    // A page pushed over the module page hides it, as the shell's stack of pages does.
    const Step steps[] = {
        { "shown", false, true },
        { "covered", true, false },
        { "still covered", true, false },
        { "the cover closed", false, true },
    };
    for (const Step &step : steps) {
        page.setVisible(!step.covered);
        const int before = server_->requestCount("/api/v1/cases");
        time_.advance(ModulePageState::refreshInterval);
        // Read right after the clock moves, since settled() would let the refresh finish and clear
        // the flag.
        EXPECT_EQ(page.state().backgroundLoading(), step.refreshes) << step.name;
        ASSERT_TRUE(settled()) << step.name;
        EXPECT_EQ(server_->requestCount("/api/v1/cases"), before + (step.refreshes ? 1 : 0)) << step.name;
    }
}

TEST_F(ModulePageTest, SearchSubmitsFromThePagesField)
{
    server_->route("GET", "/api/v1/documents", jsonReply(listAnswer(numbered(1), 1)));
    auto &page = show("documents");
    ASSERT_TRUE(settled());
    page.setSearchText(QStringLiteral(" lease "));
    QTest::keyClick(page.searchField(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    // The query is sent without the surrounding spaces, while the field keeps the text exactly as
    // it was typed.
    EXPECT_EQ(test::queryValue(requestsTo("/api/v1/documents").back(), "q"), QStringLiteral("lease"));
    EXPECT_EQ(page.searchField()->text(), QStringLiteral(" lease ")) << "the field holds across redraws";
}

TEST_F(ModulePageTest, OnlyALawyerReadsTheAssignedCasesLine)
{
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(1), 1)));
    for (const char *role : { "LAWYER", "SECRETARY" }) {
        // The role is set before the page opens, so that the page is drawn for the user under
        // test.
        signIn(officeUser(Json::array(), role));
        show("cases");
        ASSERT_TRUE(settled());
        EXPECT_EQ(find<QLabel>("lawyerHint") != nullptr, QLatin1String(role) == QLatin1String("LAWYER"))
            << role;
    }
}

TEST_F(ModulePageTest, ACaseNumberThatIsNoTextNumberOrBooleanShowsADashNotItsJson)
{
    // A missing optional leaves the key out of the record, while Json(nullptr) sends an explicit
    // null. Both end as a dash, but they reach the page in different ways.
    const struct {
        const char *name;
        std::optional<Json> number;
        const char *shown;
    } cases[] = {
        { "text", Json("12/2024"), "12/2024" },
        { "integer", Json(7), "7" },
        { "real", Json(2.5), "2.5" },
        { "boolean", Json(true), "true" },
        { "null", Json(nullptr), "—" },
        { "absent", std::nullopt, "—" },
        { "object", Json { { "year", 2024 } }, "—" },
        { "list", Json::array({ "X", 7 }), "—" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json record { { "id", "c1" }, { "title", "Lease" }, { "status", "open" } };
        if (c.number) {
            record["number"] = *c.number;
        }
        server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(Json::array({ record }), 1)));
        auto &page = show("cases");
        ASSERT_TRUE(settled());
        ASSERT_NE(page.caseDirectory(), nullptr);
        const RecordListModel &rows = page.caseDirectory()->cases();
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.cell(0, rows.columnOf("number")).toString(), QString::fromUtf8(c.shown));
        // Looks through all labels of the page and not just the number's cell. The two fragments
        // are how the list and the object of the table would begin if they were written out as
        // JSON.
        for (const QString &text : texts(&page)) {
            EXPECT_FALSE(text.contains(QLatin1String("[\"X\"")) || text.contains(QLatin1String("{\"")))
                << text.toStdString();
        }
        closePage();
    }
}

TEST_F(ModulePageTest, SearchResultsShowTheirClientsSection)
{
    // The main list is empty and the clients come beside it, so the page has to draw the second
    // table without the first.
    Json answer = listAnswer(Json::array(), 0);
    answer["clients"] = Json::array({ Json { { "id", "k1" }, { "name", "Salim" } } });
    server_->route("GET", "/api/v1/search", jsonReply(answer));
    show("search");
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<RecordTable>("records-search"), nullptr) << "no first table without items";
    ASSERT_NE(find<RecordTable>("records-clients"), nullptr);
    EXPECT_EQ(find<RecordTable>("records-clients")->model().cell(0, 0).toString(), QStringLiteral("Salim"));
}

TEST_F(ModulePageTest, ARecordOpensItsDetails)
{
    server_->route("GET", "/api/v1/audit",
        jsonReply(listAnswer(Json::array({ Json { { "id", "a1" }, { "action", "login" }, { "case_id", "c1" },
                                 { "actor_id", 4 }, { "changes", Json::array() } } }),
            1)));
    auto &page = show("audit");
    ASSERT_TRUE(settled());
    // Opens the record through the state, without a click on a row.
    page.state().openRecord(test::records(page.state().rows()).front(), QStringLiteral("audit"));
    RecordDetailsDialog *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = page.findChild<RecordDetailsDialog *>(QStringLiteral("recordDetails-audit"));
        return dialog && dialog->isVisible();
    }));
    // Of the five fields just "action" is left: "id", "case_id" and "actor_id" are ids, and
    // "changes" is a list.
    ASSERT_EQ(dialog->blocks().size(), 1u) << "no ids, lists or maps";
    EXPECT_EQ(dialog->blocks()[0], std::make_pair(QStringLiteral("Action"), QStringLiteral("login")));
    dialog->reject();
}

TEST_F(ModulePageTest, ArabicPagesReadRightToLeft)
{
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(3), 3)));
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(3), 3)));
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(numbered(3), 3)));
    server_->route("GET", "/api/v1/users", jsonReply(listAnswer(numbered(3), 3)));
    for (const char *module : { "cases", "tasks", "sessions", "users" }) {
        auto &page = show(module, "ar");
        ASSERT_TRUE(settled()) << module;
        // The condition is never true, so this simply runs the event loop for 20 ms and gives the
        // layout time to take its final places.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_TRUE(test::laidOutRightToLeft(&page)) << module;
        auto *title = find<QLabel>("moduleTitle");
        auto *refresh = find<QWidget>("refresh");
        ASSERT_TRUE(title && refresh) << module;
        // Being laid out right to left has to show in the geometry too: the title, which comes
        // first, stands to the right of the refresh button.
        EXPECT_TRUE(test::firstColumnOnTheRight(title, refresh)) << module;
    }
}

TEST_F(ModulePageTest, TheShellsFactoryTakesTheModuleAndItsSearchFromTheArguments)
{
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(1), 1)));
    // Declared before the page, so it is destroyed after it and the pointer handed to the factory
    // stays valid for the page's whole life.
    std::optional<QString> notification = QStringLiteral("n1");
    std::unique_ptr<QWidget> made(
        makeModulePage(context(), Json { { "module", "tasks" }, { "search", "lease" } }, nullptr,
            PendingModuleLinks { .notificationId = &notification }));
    auto *page = qobject_cast<ModulePage *>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->state().module(), QStringLiteral("tasks"));
    page->show();
    // This page is not in page_, so settled() cannot be used and the wait goes to the page's own
    // state.
    ASSERT_TRUE(processUntil([&] { return !page->state().loading(); }));
    EXPECT_EQ(test::queryValue(requestsTo("/api/v1/tasks").back(), "q"), QStringLiteral("lease"));
    EXPECT_EQ(notification, QStringLiteral("n1")) << "only the notifications module consumes it";
}

// Runs the page on the demo office's own data; no server routes are set up for it.
class DemoModulePageTest : public ModulePageTest {
protected:
    void SetUp() override
    {
        ModulePageTest::SetUp();
        // Replaces the session after the base set-up has run, so that the base cannot overwrite
        // it. The test's time source serves as both clock and timers, which lets the demo data
        // follow the test's time.
        session_ = std::make_unique<PublicDemoOfficeSession>(
            [] { return done(); }, PublicDemoOfficeSession::Options { .clock = &time_, .timers = &time_ });
    }
    // A coroutine that finishes at once, for the session's callback that has nothing to do here.
    static Task<> done() { co_return; }
};

TEST_F(DemoModulePageTest, TheDemoOfficesRegisters)
{
    auto &cases = show("cases");
    ASSERT_TRUE(settled());
    ASSERT_NE(cases.caseDirectory(), nullptr);
    // The office has 28 cases and a page shows 20, so the foot counts 20 of 28 and the pager has
    // two pages.
    EXPECT_EQ(cases.caseDirectory()->foot()->text(), QStringLiteral("Showing 20 / 28"));
    EXPECT_EQ(find<Pager>("pager")->text(), QStringLiteral("1 / 2"));

    auto &sessions = show("sessions");
    ASSERT_TRUE(settled());
    ASSERT_NE(sessions.weeklySessions(), nullptr);
    EXPECT_EQ(sessions.weeklySessions()->header()->text(), QStringLiteral("Weekly hearings · 12"));
    // The week is chosen by the date four hours ahead of UTC. At 21:00 UTC it is already 01:00 of
    // the next day there, which can fall in the following week.
    EXPECT_EQ(sessions.weeklySessions()->shownWeek(), WeeklySessions::week(time_.nowUtc().addSecs(4 * 3600)));

    show("tasks");
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<Pager>("pager")->text(), QStringLiteral("1 / 2"));
}

} // namespace
} // namespace rarade
