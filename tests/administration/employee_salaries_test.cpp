// The salaries register over the fake office server: its pages of twenty and pager, the cells as a
// reader sees them, the retry after any failed read, a row's profile page, and the reload after an
// edit.
#include "app/administration/employee_salaries.h"
#include "app/administration/salary_editor.h"
#include "app/core/baisa_amounts.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "tests/administration/payroll_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Opens the salaries page against a routed answer, waits until its controller is no longer
// loading, and then checks the rows, the pager and the recorded requests. The page shows twenty
// rows at a time while the server hands out 25, so what is shown has to be cut from the server's
// pages. A test that sets off another read notes the number of requests first and waits for it to
// grow, because the status may still be that of the read before. Answers are routed before the
// action that asks for them, and a new route for the same path replaces the old one.
const QByteArray salariesPath = "/api/v1/finance/employee-salaries";

// A server of `total` salary rows in pages of 25, as the office pages them.
FakeReply serverPage(const FakeRequest &request, int total)
{
    // Pages count from 1. Of 45 rows, page 1 holds 0 to 24 and page 2 holds 25 to 44.
    const int page
        = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
    Json items = Json::array();
    for (int n = (page - 1) * 25; n < std::min(total, page * 25); ++n) {
        items.push_back(test::salaryRow(n, ("Employee " + std::to_string(n)).c_str()));
    }
    // The total counts the whole register and not the rows of this page, which is what the pager
    // needs.
    return jsonReply(Json { { "items", std::move(items) }, { "total", total } });
}

class EmployeeSalariesTest : public test::PayrollTest {
protected:
    // total is copied into the handler, which runs on later requests, after this method has
    // returned. Calling it again swaps in a register of another size.
    void serve(int total)
    {
        server_->route(
            "GET", salariesPath, [total](const FakeRequest &request) { return serverPage(request, total); });
    }
    // Returns once the first read has ended, whether it worked or failed. Tests that need a good
    // read check the table or the status themselves.
    EmployeeSalaries &loaded()
    {
        auto &page = open<EmployeeSalaries>();
        EXPECT_TRUE(settled(page));
        return page;
    }
    // Waits for the loading status to end, and a failed read ends it too. That is why the retry
    // test can use this for its failures.
    static bool settled(EmployeeSalaries &page)
    {
        return processUntil(
            [&] { return page.controller().state().status != PageController::Status::loading; });
    }
    // Collects label texts in the order of the row's children. The edit button is no label, so it
    // is missing from the list, while the dash shown in its place is included.
    static QStringList cells(RaisedResultRow *row)
    {
        QStringList texts;
        for (QLabel *label : row->findChildren<QLabel *>()) {
            texts.append(label->text());
        }
        return texts;
    }
    // Lists the page numbers asked for, and on the way checks that the requests ask for twenty
    // rows, although the server answers in its own size.
    std::vector<QString> pagesRead() const
    {
        std::vector<QString> pages;
        for (const FakeRequest &request : requestsTo(salariesPath)) {
            const QUrlQuery query(QString::fromLatin1(request.query));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("20"));
            pages.push_back(query.queryItemValue(QStringLiteral("page")));
        }
        return pages;
    }
};

// Tests both sides of the edge: 20 rows fill one page and need no pager, while the 21st brings a
// second page with a single row. In both cases the first page shows 20.
TEST_F(EmployeeSalariesTest, ThePagerFollowsTheTotalAndReadsTheNextTwenty)
{
    const struct {
        int total;
        bool pager;
    } cases[] = { { 20, false }, { 21, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        closePage();
        serve(c.total);
        auto &page = loaded();
        ASSERT_TRUE(page.table());
        EXPECT_EQ(page.table()->shownRows().size(), 20);
        EXPECT_EQ(page.pager()->isVisible(), c.pager);
        if (!c.pager) {
            continue;
        }
        EXPECT_FALSE(page.pager()->previousButton()->isEnabled());
        EXPECT_TRUE(page.pager()->nextButton()->isEnabled());
        const size_t before = requestsTo(salariesPath).size();
        page.pager()->nextButton()->click();
        // The status is already loaded from page 1, so the wait also asks for a new request and
        // for page 2. Otherwise it could end before the click has had any effect.
        ASSERT_TRUE(processUntil([&] {
            return requestsTo(salariesPath).size() > before && page.controller().page() == 2
                && page.controller().state().status == PageController::Status::loaded;
        }));
        EXPECT_EQ(page.table()->shownRows().size(), 1);
        // Employees are numbered from 0, so the 21st row is Employee 20.
        EXPECT_EQ(cells(page.table()->shownRows().front()).front(), QStringLiteral("Employee 20"));
        EXPECT_TRUE(page.pager()->previousButton()->isEnabled());
        EXPECT_FALSE(page.pager()->nextButton()->isEnabled());
        // Page 2 of twenty lies in the server's first page of 25.
        EXPECT_EQ(pagesRead().back(), QStringLiteral("1"));
    }
}

TEST_F(EmployeeSalariesTest, TheCellsShowTheDisplayedAmountsAndTheActionByPermission)
{
    // This row lacks the keys for basic salary and allowances and has a gross of zero. A missing
    // basic shows as a dash and missing allowances as an empty cell, while a zero amount shows as
    // 0.
    Json bare = test::salaryRow(1, "Aisha Al-Balushi");
    bare.erase("basic_salary");
    bare.erase("allowances");
    bare["gross"] = "0.000";
    const Json rows = Json::array({ test::salaryRow(0), bare });
    server_->route("GET", salariesPath, jsonReply(Json { { "items", rows }, { "total", 2 } }));
    const struct {
        Json permissions;
        bool edits;
    } cases[] = {
        { Json::array({ "finance.read", "hr.read", "finance.write" }), true },
        { Json::array({ "finance.read", "hr.read" }), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edits);
        closePage();
        // Signs in after the old page is closed and before the new one opens, so the page is built
        // under these permissions.
        signIn(officeUser(c.permissions));
        auto &page = loaded();
        ASSERT_TRUE(page.table());
        const auto shown = page.table()->shownRows();
        ASSERT_EQ(shown.size(), 2);
        QStringList first = cells(shown[0]);
        QStringList second = cells(shown[1]);
        if (c.edits) {
            first.append(QStringLiteral("edit"));
            second.append(QStringLiteral("edit"));
            EXPECT_NE(shown[0]->findChild<QToolButton *>(
                          QString::fromStdString("editSalary-" + test::employeeId(0))),
                nullptr);
        }
        const QString action = c.edits ? QStringLiteral("edit") : QStringLiteral("—");
        const auto texts = [&action](std::initializer_list<const char *> cells) {
            QStringList out;
            for (const char *cell : cells) {
                out.append(QString::fromUtf8(cell));
            }
            out.append(action);
            return out;
        };
        // The first row adds up: 300 plus 50.5 plus 20 is 370.5.
        EXPECT_EQ(first,
            texts({ "Salim Al-Harthy", "300", "Housing: 50.5 · Transport: 20", "370.5", "0", "370.5" }));
        // The last amount stays at 370.5 beside a gross of 0: the page shows the figures as sent
        // and doesn't work them out again.
        EXPECT_EQ(second, texts({ "Aisha Al-Balushi", "—", "", "0", "0", "370.5" }));
    }
}

TEST_F(EmployeeSalariesTest, AnyFailedReadOffersTheRetryWhichReadsAgain)
{
    // The first answer is an HTTP failure. The other two arrive with a success status but can't be
    // used: one row where the total of 30 calls for more, and a list without a total.
    const struct {
        const char *what;
        FakeReply answer;
    } cases[] = {
        { "a server fault", jsonReply(R"({"error": {"code": "internal"}})", 500) },
        { "a short page",
            jsonReply(Json { { "items", Json::array({ test::salaryRow(0) }) }, { "total", 30 } }) },
        { "no total", jsonReply(R"({"items": []})") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        server_->route("GET", salariesPath, c.answer);
        auto &page = loaded();
        EXPECT_TRUE(page.retryButton()->isVisible());
        EXPECT_EQ(page.retryButton()->text(), QStringLiteral("Salary details unavailable · retry"));
        // The table may not have been made yet or may just be hidden. Either way the user must not
        // see rows beside the retry button.
        EXPECT_TRUE(!page.table() || !page.table()->isVisible());
        // The good answer is in place before the click. Its 3 rows agree with its total, so it
        // isn't taken for a short page.
        serve(3);
        const size_t before = requestsTo(salariesPath).size();
        page.retryButton()->click();
        ASSERT_TRUE(settled(page));
        // One click costs exactly one more read.
        EXPECT_EQ(requestsTo(salariesPath).size(), before + 1);
        EXPECT_FALSE(page.retryButton()->isVisible());
        ASSERT_TRUE(page.table());
        EXPECT_EQ(page.table()->shownRows().size(), 3);
    }
}

TEST_F(EmployeeSalariesTest, OnlyTheNewestReadIsShown)
{
    // The first read is answered last: its older list must not replace the refreshed one.
    auto reads = std::make_shared<std::atomic<int>>(0);
    // The first request gets 5 rows and is held back, later ones get 2 at once, so the number of
    // rows tells which answer is on screen.
    server_->route("GET", salariesPath, [reads](const FakeRequest &request) {
        FakeReply reply = serverPage(request, ++*reads == 1 ? 5 : 2);
        // The line above has already counted this request, so 1 means that this is the first.
        reply.holdUntilReleased = *reads == 1;
        return reply;
    });
    auto &page = open<EmployeeSalaries>();
    // Waits until the first read has reached the server. Refreshing earlier would leave it open
    // which request is counted first and held.
    ASSERT_TRUE(processUntil([&] { return requestsTo(salariesPath).size() == 1; }));
    EXPECT_TRUE(page.busy()->isVisible());
    page.refreshButton()->click();
    // The first answer is still held, so this status can come only from the refresh.
    ASSERT_TRUE(
        processUntil([&] { return page.controller().state().status == PageController::Status::loaded; }));
    EXPECT_EQ(page.table()->shownRows().size(), 2);
    server_->release(salariesPath);
    test::settlesWithoutWaiting([] { return false; });
    // The condition stays false on purpose, so the loop runs for the full 50 ms and the released
    // answer has time to arrive. The returned false is expected and ignored.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(page.controller().rows().rowCount(), 2);
}

// Clicks the row itself and not its edit button. The fixture's navigator records the request, so
// the test checks where the page wanted to go without opening the profile.
TEST_F(EmployeeSalariesTest, ARowOpensTheEmployeesFileByNameAndNothingReloads)
{
    serve(3);
    auto &page = loaded();
    ASSERT_TRUE(page.table());
    QTest::mouseClick(page.table()->shownRows()[1], Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    const test::NavigationRequest &opened = navigator_.requests.back();
    EXPECT_EQ(opened.kind, test::NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(opened.target, QStringLiteral("EmployeeProfilePage"));
    // The second row must hand over the id of employee 1, and the language goes along as a flag.
    EXPECT_EQ(opened.args, (Json { { "employee_id", test::employeeId(1) }, { "arabic", false } }));
    test::settlesWithoutWaiting([] { return false; });
    // The one request is the first read: opening a profile must not read the list again.
    EXPECT_EQ(requestsTo(salariesPath).size(), 1u);
}

// Of 45 employees, the second page of twenty holds 20 to 39, which spans the server's first two
// pages. Its second row is Employee 21, whose id is in the routed post path.
TEST_F(EmployeeSalariesTest, ASavedEditReadsTheSamePageAgain)
{
    serve(45);
    const QByteArray postPath
        = "/api/v1/finance/employee-salaries/" + QByteArray::fromStdString(test::employeeId(21));
    server_->route("POST", postPath, jsonReply(R"({"ok": true})"));
    auto &page = loaded();
    page.pager()->nextButton()->click();
    ASSERT_TRUE(processUntil([&] {
        return page.controller().page() == 2
            && page.controller().state().status == PageController::Status::loaded;
    }));
    // Counted after page 2 has loaded, since its own reads would otherwise pass for the reload.
    const size_t reads = requestsTo(salariesPath).size();
    auto *edit = page.table()->shownRows()[1]->findChild<QToolButton *>();
    ASSERT_NE(edit, nullptr);
    edit->click();
    SalaryEditor *editor = test::shownWindow<SalaryEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Salary · Employee 21"));
    // Saved without changing a figure: it is the save that sets off the reload.
    editor->saveButton()->click();
    ASSERT_TRUE(processUntil([&] {
        return requestsTo(salariesPath).size() > reads
            && page.controller().state().status == PageController::Status::loaded;
    }));
    EXPECT_EQ(requestsTo(postPath, "POST").size(), 1u);
    // The reload must stay on page 2 and not go back to the start.
    EXPECT_EQ(page.controller().page(), 2);
    EXPECT_FALSE(test::showing<SalaryEditor>());
}

// Uses the demo office's own data in place of a routed answer and checks the sums on both of its
// pages, 20 rows and then 10.
TEST_F(EmployeeSalariesTest, TheDemoOfficeShowsThirtyEmployeesWhoseFiguresAddUp)
{
    openPublicDemoAsOwner();
    auto &page = loaded();
    // loaded() also accepts a failed read, so success is asserted here before the figures are
    // looked at.
    ASSERT_EQ(page.controller().state().status, PageController::Status::loaded);
    EXPECT_EQ(page.controller().total(), 30);
    for (const int wanted : { 1, 2 }) {
        if (wanted == 2) {
            page.pager()->nextButton()->click();
            ASSERT_TRUE(processUntil([&] {
                return page.controller().page() == 2
                    && page.controller().state().status == PageController::Status::loaded;
            }));
        }
        const RecordListModel &rows = page.controller().rows();
        EXPECT_EQ(rows.rowCount(), wanted == 1 ? 20 : 10);
        for (int row = 0; row < rows.rowCount(); ++row) {
            const Json &record = rows.record(row);
            // Turns a text amount into whole baisa, so the sums are exact and free of
            // floating-point rounding. A missing key or an unreadable amount throws and so fails
            // the test.
            const auto baisa = [&](const Json &from, const char *key) {
                return salaryBaisa(QString::fromStdString(from.at(key).get<std::string>())).value();
            };
            // Adds the allowances to the basic salary. The sum must equal the stated gross, and
            // the gross less the deduction must equal the total.
            qint64 gross = baisa(record, "basic_salary");
            for (const Json &allowance : record.at("allowances")) {
                gross += baisa(allowance, "amount");
            }
            EXPECT_EQ(gross, baisa(record, "gross")) << row;
            EXPECT_EQ(gross - baisa(record, "deduction"), baisa(record, "total")) << row;
        }
    }
}

// The allowance amount is expected between the Unicode marks that open and close a left-to-right
// isolate, so its digits keep their order within the Arabic text.
TEST_F(EmployeeSalariesTest, InArabicTheTableReadsRightToLeftWithAmountsLeftToRight)
{
    // Set before the page opens, so that its layout and texts are built in Arabic.
    language_ = "ar";
    serve(2);
    auto &page = loaded();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    ASSERT_TRUE(page.table());
    const auto labels = page.table()->shownRows()[0]->findChildren<QLabel *>();
    ASSERT_GE(labels.size(), 2);
    // The first label is the name and must stand to the right of the second, so the order of the
    // columns is mirrored and not just the text.
    EXPECT_TRUE(test::firstColumnOnTheRight(labels[0], labels[1]));
    // The amounts are held left to right inside the Arabic row.
    EXPECT_TRUE(labels[2]->text().contains(QStringLiteral("\u206650.5\u2069")))
        << labels[2]->text().toStdString();
    // The retry button has its wording even after a read that worked, so no failure has to be
    // staged to check the translation.
    EXPECT_EQ(page.retryButton()->text(), QStringLiteral("تعذر تحميل الرواتب · إعادة المحاولة"));
}

} // namespace
} // namespace rarade
