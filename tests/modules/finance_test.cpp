// The finance module: its reads for readers and non-readers, the month of collected fees, the money
// rule, review and paging of the ledgers, and its forms, on the module page over the fake office.
#include "app/modules/finance_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/record_values.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/pager.h"
#include "tests/modules/act_form_driving.h"
#include "tests/modules/module_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::listAnswer;
using test::processUntil;
using test::queryValue;

const QByteArray ledgerPath = "/api/v1/finance/ledger";
const QByteArray claimsPath = "/api/v1/finance/claims";
const QByteArray summaryPath = "/api/v1/finance/summary";
const QByteArray courtFeesPath = "/api/v1/finance/court-fees";
const QByteArray reportPath = "/api/v1/reports/finance";

// The author matters where the signed-in user, whose id is 7, must not decide on an entry of their
// own. The amount is text with three decimals, as the office sends it.
Json entry(const char *id, const char *state, int author, const char *amount = "5.000")
{
    return Json { { "id", id }, { "title", std::string("Entry ") + id }, { "amount", amount },
        { "entry_date", "2026-01-02" }, { "state", state }, { "author_id", author } };
}

// Runs the finance page over a fake office whose default answers are empty but valid, so a test
// changes just the reply it is about. The usual order is to route, sign in with as, call show, and
// then look at widgets and recorded requests.
class FinanceTest : public test::PageTest {
protected:
    // Some tests call this again in the middle of a run to get back to a fresh fixture with
    // default replies; they then have to sign in again.
    void SetUp() override
    {
        PageTest::SetUp();
        ledgers(Json::array(), 0);
        server_->route("GET", claimsPath, jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", summaryPath, jsonReply(R"({"total_amount": "100.000", "received": "40.500"})"));
        server_->route("GET", courtFeesPath, jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", reportPath, jsonReply(R"({"received": "12.250"})"));
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    }
    // Every ledger answers these entries of this total.
    void ledgers(Json items, qint64 total, Json totals = Json::array())
    {
        // The totals per category and state are not part of the common list answer, so they are
        // added to it here. The route does not look at the category asked for.
        Json answer = listAnswer(std::move(items), total);
        answer["totals"] = std::move(totals);
        server_->route("GET", ledgerPath, jsonReply(answer));
    }
    void as(const char *role, Json permissions) { signIn(officeUser(std::move(permissions), role)); }
    // Opens a new page and returns once it has loaded. Widgets found on an earlier page should be
    // looked up again afterwards, because page_ now points to the new one.
    ModulePage &show()
    {
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        page_ = &open<ModulePage>(QStringLiteral("finance"), std::move(options));
        EXPECT_TRUE(settled());
        return *page_;
    }
    // Returns true at once when nothing is loading, so it tells something only after the step that
    // starts the load.
    bool settled()
    {
        return processUntil([this] { return !page_->state().loading(); });
    }
    // Looks through the whole page unless a parent is given. The ledgers share names such as
    // addEntry and ledgerPager, so these need their ledger as parent. A null parent widens the
    // search to the page, which is why a ledger that may be missing is checked first.
    template<class W = QWidget> W *find(const QString &name, QWidget *under = nullptr) const
    {
        return (under ? under : static_cast<QWidget *>(page_))->findChild<W *>(name);
    }
    QWidget *ledger(const char *category) const
    {
        return find(QStringLiteral("ledger-") + QLatin1String(category));
    }
    // Valid only for a user with finance.read, since the month pager is not there for others.
    QString monthShown() const { return find<Pager>(QStringLiteral("monthPager"))->text(); }
    // Gives null when nothing has been posted to the path, so a comparison with an expected body
    // fails without reading an empty list.
    Json lastBody(const QByteArray &path) const
    {
        const auto posts = requestsTo(path, "POST");
        return posts.empty() ? Json() : json::parse(posts.back().body);
    }
    // One load of the page adds three, one for each category. Tests therefore check that the count
    // has grown, not by how much.
    size_t ledgerReads() const { return requestsTo(ledgerPath, "GET").size(); }

    static Task<> noExit() { co_return; }

    ModulePage *page_ = nullptr;
};

TEST_F(FinanceTest, ANonReaderReadsTheThreeLedgersAlone)
{
    as("LAWYER", Json::array());
    show();
    std::vector<QString> categories;
    for (const FakeRequest &request : requestsTo(ledgerPath, "GET")) {
        // Exactly category, page and page_size: a further parameter would fail here.
        EXPECT_EQ(test::decodedQuery(request).size(), 3u);
        categories.push_back(queryValue(request, "category").value_or(QString()));
        EXPECT_EQ(queryValue(request, "page"), QStringLiteral("1"));
        EXPECT_EQ(queryValue(request, "page_size"), QStringLiteral("20"));
    }
    EXPECT_EQ(categories,
        (std::vector<QString> {
            QStringLiteral("fees"), QStringLiteral("payroll"), QStringLiteral("expenses") }));
    // The reads a non-reader has no right to must not be sent at all. Hiding their answers would
    // not be enough.
    for (const QByteArray &path : { claimsPath, summaryPath, courtFeesPath, reportPath }) {
        EXPECT_TRUE(requestsTo(path).empty()) << path.constData();
    }
    EXPECT_EQ(find(QStringLiteral("section-claims")), nullptr);
    EXPECT_EQ(find(QStringLiteral("section-courtFees")), nullptr);
    EXPECT_EQ(find(QStringLiteral("ownerTiles")), nullptr);
    EXPECT_EQ(find(QStringLiteral("financeMonth")), nullptr);
}

TEST_F(FinanceTest, AReaderHasEveryReadInFlightAtOnce)
{
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    // The five paths make seven reads, because the ledger path is asked once per category: 3 + 4 =
    // 7. Holding every answer shows that no read waits for another.
    for (const QByteArray &path : { ledgerPath, claimsPath, summaryPath, courtFeesPath, reportPath }) {
        FakeReply held = jsonReply(listAnswer(Json::array(), 0));
        held.holdUntilReleased = true;
        server_->route("GET", path, held);
    }
    ModulePageOptions options;
    // Opened directly because show waits for loading to end, which cannot happen while the answers
    // are held.
    page_ = &open<ModulePage>(QStringLiteral("finance"), std::move(options));
    // Seven requests reach the server while none has been answered.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount() >= 7 + 1; })) << server_->requestCount();
    EXPECT_TRUE(page_->state().loading());
    // A held answer is let go once the server holds it.
    ASSERT_TRUE(processUntil([this] {
        server_->releaseAll();
        return !page_->state().loading();
    }));
    EXPECT_FALSE(page_->state().failure());
    const auto claims = requestsTo(claimsPath, "GET");
    ASSERT_EQ(claims.size(), 1u);
    // Without a search text the parameter is left out and not sent empty.
    EXPECT_EQ(queryValue(claims.front(), "q"), std::nullopt);
    EXPECT_EQ(queryValue(requestsTo(courtFeesPath).front(), "page_size"), QStringLiteral("20"));
    EXPECT_NE(find(QStringLiteral("ownerTiles")), nullptr);
    EXPECT_NE(find(QStringLiteral("section-claims")), nullptr);
}

TEST_F(FinanceTest, OnlyTheMonthlyReportMayFail)
{
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    for (const QByteArray &path : { claimsPath, ledgerPath, summaryPath, courtFeesPath }) {
        // Starts over for each path, so the failure routed for the previous one does not remain
        // and exactly one read fails at a time.
        SetUp();
        as("OFFICE_OWNER", Json::array({ "finance.read" }));
        server_->route("GET", path, jsonReply("{}", 500));
        show();
        EXPECT_TRUE(page_->state().failure()) << path.constData();
        // After a failed read the page shows none of its panels, not the part that did arrive.
        EXPECT_EQ(find(QStringLiteral("financePanels")), nullptr) << path.constData();
    }
    SetUp();
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    server_->route("GET", reportPath, jsonReply("{}", 500));
    show();
    EXPECT_FALSE(page_->state().failure());
    // The report alone may fail: the page stands and its figure becomes a dash.
    EXPECT_EQ(find<QLabel>(QStringLiteral("monthFigure"))->text(), QStringLiteral("—"));
}

TEST_F(FinanceTest, TheMonthPagerAsksForWholeMonthsInOman)
{
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    show();
    // Joins start, end and period of the latest report request into one string, so a single
    // comparison covers all three.
    const auto lastMonth = [this] {
        const FakeRequest request = requestsTo(reportPath).back();
        return queryValue(request, "start").value_or(QString()) + QLatin1Char(' ')
            + queryValue(request, "end").value_or(QString()) + QLatin1Char(' ')
            + queryValue(request, "period").value_or(QString());
    };
    EXPECT_EQ(lastMonth(), QStringLiteral("2026-01-01 2026-01-31 monthly"));
    EXPECT_EQ(monthShown(), QStringLiteral("1 / 2026"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("monthFigure"))->text(), QStringLiteral("12.25 OMR"));

    // Stepping back from January has to change the year as well, from 1 / 2026 to 12 / 2025.
    QTest::mouseClick(find<Pager>(QStringLiteral("monthPager"))->previousButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(monthShown(), QStringLiteral("12 / 2025"));
    EXPECT_EQ(lastMonth(), QStringLiteral("2025-12-01 2025-12-31 monthly"));

    // The month is set by hand to January 2028, so that one click leads to February of a leap
    // year, whose last day is the 29th.
    page_->state().finance().month = QDate(2028, 1, 1);
    QTest::mouseClick(find<Pager>(QStringLiteral("monthPager"))->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastMonth(), QStringLiteral("2028-02-01 2028-02-29 monthly"));

    // 21:00 UTC on the last of January is already February in Oman.
    time_.advance(std::chrono::hours(24 * 30 + 13));
    // The clock started at 08:00 UTC on 1 January, and 24 * 30 + 13 hours are 30 days and 13
    // hours. Oman is four hours ahead, so there it is 01:00 on 1 February.
    ASSERT_EQ(time_.nowUtc(), QDateTime(QDate(2026, 1, 31), QTime(21, 0), Qt::UTC));
    // A new page takes its month from the clock when it opens; the page already open has had its
    // month moved by the clicks.
    show();
    EXPECT_EQ(monthShown(), QStringLiteral("2 / 2026"));
}

TEST_F(FinanceTest, AmountsFollowTheMoneyRule)
{
    struct Case {
        Json value;
        const char *shown;
    };
    // Trailing zeros after the point go, and the point with them if nothing is left: 1250.500
    // gives 1250.5 and 7.000 gives 7. What is missing or is no number gives a dash, not zero.
    const Case cases[] = {
        { "1250.500", "1250.5 OMR" },
        { "7.000", "7 OMR" },
        { "12", "12 OMR" },
        { Json(), "—" },
        { "about 5", "—" },
        { "", "—" },
    };
    for (const Case &c : cases) {
        // A null value is passed as a null pointer, which is how an absent field reaches
        // moneyText.
        EXPECT_EQ(finance::moneyText(c.value.is_null() ? nullptr : &c.value), QString::fromUtf8(c.shown))
            << c.value.dump();
    }
    const Strings english(QStringLiteral("en"));
    EXPECT_EQ(finance::financeLabel(english, QStringLiteral("pending")), QStringLiteral("Pending review"));
    // A state without a label of its own is shown by its raw name.
    EXPECT_EQ(finance::financeLabel(english, QStringLiteral("archived")), QStringLiteral("archived"));
}

TEST_F(FinanceTest, LedgerTilesShowTheStateTotalsOrZero)
{
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    // The payroll total comes first, so the fees tiles have to select by category and not take the
    // first approved row.
    ledgers(Json::array({ entry("e1", "approved", 7) }), 1,
        Json::array({ Json { { "category", "payroll" }, { "state", "approved" }, { "amount", "9.000" } },
            Json { { "category", "fees" }, { "state", "approved" }, { "amount", "1250.500" } } }));
    show();
    QStringList fees;
    for (const QLabel *label :
        find(QStringLiteral("ledgerTiles"), ledger("fees"))->findChildren<QLabel *>()) {
        fees << label->text();
    }
    EXPECT_TRUE(fees.contains(QStringLiteral("1250.5 OMR"))) << fees.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fees.count(QStringLiteral("0 OMR")), 2) << "pending and rejected have no totals row";
    QStringList owner;
    for (const QLabel *label : find(QStringLiteral("ownerTiles"))->findChildren<QLabel *>()) {
        owner << label->text();
    }
    // The summary reply has received but no overdue. A missing summary figure is a dash, whereas a
    // ledger state without a totals row counts as 0 OMR.
    EXPECT_TRUE(owner.contains(QStringLiteral("40.5 OMR")));
    EXPECT_TRUE(owner.contains(QStringLiteral("—"))) << "the summary has no overdue amount";
}

TEST_F(FinanceTest, ReviewIsForAFinanceWriterOnAnotherAuthorsPendingEntry)
{
    struct Case {
        const char *role;
        Json permissions;
        bool addEntry;
        bool review;
        bool newClaim;
    };
    // Reading and writing are separate: the lawyer with finance.read alone may add an entry but
    // may not decide on one or open a claim. The secretary without rights gets none of the three.
    const Case cases[] = {
        { "OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }), true, true, true },
        { "LAWYER", Json::array({ "finance.read" }), true, false, false },
        { "SECRETARY", Json::array(), false, false, false },
    };
    // e1 is the signed-in user's own (id 7), e2 another's, e3 already approved.
    ledgers(
        Json::array({ entry("e1", "pending", 7), entry("e2", "pending", 8), entry("e3", "approved", 8) }), 3);
    for (const Case &c : cases) {
        // Each case signs in and opens its own page, over the same three entries.
        as(c.role, c.permissions);
        show();
        QWidget *fees = ledger("fees");
        EXPECT_EQ(find(QStringLiteral("addEntry"), fees) != nullptr, c.addEntry) << c.role;
        EXPECT_EQ(find(QStringLiteral("review-e2"), fees) != nullptr, c.review) << c.role;
        EXPECT_EQ(find(QStringLiteral("review-e1"), fees), nullptr) << "never one's own entry";
        EXPECT_EQ(find(QStringLiteral("review-e3"), fees), nullptr) << "only a pending one";
        EXPECT_EQ(find(QStringLiteral("newClaim")) != nullptr, c.newClaim) << c.role;
        // The claim button belongs to the page's other sections, so it must not turn up in the
        // payroll ledger even for the owner.
        EXPECT_EQ(find(QStringLiteral("newClaim"), ledger("payroll")), nullptr);
    }
}

TEST_F(FinanceTest, ALedgerPagesBeyondTwentyEntriesAndReloadsItsOwnPage)
{
    // Twenty entries fill exactly one page, so there is no pager. With 21 a second page is needed
    // and the pager appears.
    ledgers(test::numbered(20), 20);
    show();
    EXPECT_EQ(find(QStringLiteral("ledgerPager"), ledger("fees")), nullptr);

    ledgers(test::numbered(20), 21);
    show();
    auto *pager = find<Pager>(QStringLiteral("ledgerPager"), ledger("payroll"));
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    EXPECT_TRUE(pager->nextButton()->isEnabled());
    const size_t before = requestsTo(ledgerPath).size();
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    const auto reads = requestsTo(ledgerPath);
    // A turn of the page loads the whole page again, three ledger reads in all. The loop below
    // checks that payroll alone asks for page 2 while the others stay on page 1.
    ASSERT_EQ(reads.size(), before + 3);
    for (size_t i = before; i < reads.size(); ++i) {
        const bool payroll = queryValue(reads[i], "category") == QStringLiteral("payroll");
        EXPECT_EQ(queryValue(reads[i], "page"), payroll ? QStringLiteral("2") : QStringLiteral("1"));
    }
    // Looked up again, because the reload may have replaced the pager found before the click.
    EXPECT_EQ(find<Pager>(QStringLiteral("ledgerPager"), ledger("payroll"))->text(), QStringLiteral("2 / 2"));
}

TEST_F(FinanceTest, AbsurdTotalsGiveASanePager)
{
    struct Case {
        const char *total;
        // The entries tile and each pager's text; none: no pager.
        const char *entries;
        // The same text is expected of all three pagers, since they are given the same total.
        std::optional<QString> pages;
    };
    // A total that is no count of records pages as unknown, as a missing one does.
    const Case cases[] = {
        { "9223372036854775807", "9223372036854775807", QStringLiteral("1 / 2147483647") },
        { "18446744073709551615", "0", std::nullopt },
        { "-1", "0", std::nullopt },
        { "1.5", "0", std::nullopt },
        { "\"12\"", "0", std::nullopt },
        { "1e308", "0", std::nullopt },
    };
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    for (const Case &c : cases) {
        const auto answer = [&c](Json items) {
            Json body = listAnswer(std::move(items), 0);
            // A placeholder that is replaced in the finished text, so literals such as 1e308 reach
            // the page exactly as written and are not reshaped by the JSON library first.
            body["total"] = "TOTAL";
            return jsonReply(QByteArray::fromStdString(body.dump()).replace("\"TOTAL\"", c.total));
        };
        server_->route("GET", ledgerPath, answer(test::numbered(20)));
        // Court fees have no rows at all, so a pager there can come only from the total.
        server_->route("GET", courtFeesPath, answer(Json::array()));
        server_->route("GET", claimsPath, answer(test::numbered(20)));
        show();
        ASSERT_FALSE(page_->state().failure()) << c.total;
        QStringList tiles;
        for (const QLabel *label :
            find(QStringLiteral("ledgerTiles"), ledger("fees"))->findChildren<QLabel *>()) {
            tiles << label->text();
        }
        EXPECT_TRUE(tiles.contains(QString::fromLatin1(c.entries)))
            << c.total << tiles.join(u'|').toStdString();
        // Pairs each pager's name with the section it has to be in, because the ledgers use one
        // name among them.
        const std::pair<QWidget *, const char *> pagers[] = { { ledger("payroll"), "ledgerPager" },
            { find(QStringLiteral("section-courtFees")), "courtFeesPager" },
            { find(QStringLiteral("pagination"), find(QStringLiteral("section-claims"))), "pager" } };
        for (const auto &[under, name] : pagers) {
            // A section that is missing counts as having no pager. This also keeps a null parent
            // from widening the search to the whole page.
            const auto *pager = under ? find<Pager>(QString::fromLatin1(name), under) : nullptr;
            ASSERT_EQ(pager != nullptr, c.pages.has_value()) << c.total << name;
            if (pager) {
                EXPECT_EQ(pager->text(), *c.pages) << c.total << name;
                EXPECT_FALSE(pager->previousButton()->isEnabled()) << c.total << name;
                EXPECT_TRUE(pager->nextButton()->isEnabled()) << c.total << name;
            }
        }
    }
}

TEST_F(FinanceTest, LedgerFormsPostTheirFieldsAndReload)
{
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    server_->route("POST", ledgerPath, jsonReply(R"({"id": "n1"})"));
    // The id e/2 holds a slash, which has to be sent as %2F, or it would split the path into one
    // segment more.
    server_->route("POST", "/api/v1/finance/ledger/e%2F2/review", jsonReply(R"({})"));
    ledgers(Json::array({ entry("e/2", "pending", 8) }), 1);
    show();

    size_t reads = ledgerReads();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("addEntry"), ledger("expenses")), Qt::LeftButton);
    EditDialog *add = test::shownWindow<EditDialog>();
    ASSERT_NE(add, nullptr);
    // Field 2 is the entry date. It starts at the test clock's day, which is why entry_date is in
    // the body below although the test never types it.
    EXPECT_EQ(add->controller().text(2), QStringLiteral("2026-01-01")) << "the date starts today";
    ASSERT_TRUE(test::saveForm(add,
        { { QStringLiteral("title"), QStringLiteral("Paper") },
            { QStringLiteral("amount"), QStringLiteral("3.250") } }));
    ASSERT_TRUE(settled());
    // The whole body is compared, so an extra key fails. The amount stays the text that was typed,
    // 3.250, with its last zero.
    EXPECT_EQ(lastBody(ledgerPath),
        (Json { { "category", "expenses" }, { "title", "Paper" }, { "amount", "3.250" },
            { "entry_date", "2026-01-01" } }));
    EXPECT_EQ(notices_.back(), QStringLiteral("Saved successfully"));
    EXPECT_GT(ledgerReads(), reads);

    reads = ledgerReads();
    // The object name keeps the id as it is, with its slash; the encoding applies to the request
    // path alone.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("review-e/2"), ledger("fees")), Qt::LeftButton);
    EditDialog *review = test::shownWindow<EditDialog>();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->controller().options().sensitive);
    // The reviewer has to choose the outcome, so the form must not suggest one.
    EXPECT_EQ(review->controller().text(0), QString()) << "no preset state";
    ASSERT_TRUE(test::saveForm(review,
        { { QStringLiteral("state"), QStringLiteral("rejected") },
            { QStringLiteral("reason"), QStringLiteral("No receipt") } }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastBody("/api/v1/finance/ledger/e%2F2/review"),
        (Json { { "state", "rejected" }, { "reason", "No receipt" } }));
    EXPECT_GT(ledgerReads(), reads);
}

TEST_F(FinanceTest, APaymentIsSensitiveAndStartsAtBank)
{
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    server_->route("POST", "/api/v1/finance/claims/c1/payments", jsonReply(R"({})"));
    show();
    // The form needs no more of the claim than its id, which goes into the request path.
    page_->state().run(finance::payment(page_->state(), Json { { "id", "c1" } }), [](const ApiFailure &) {});
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().options().sensitive);
    ASSERT_TRUE(test::saveForm(form,
        { { QStringLiteral("amount"), QStringLiteral("10.5") },
            { QStringLiteral("paid_on"), QStringLiteral("2026-01-03") },
            { QStringLiteral("reason"), QStringLiteral("Instalment") } }));
    // The method was not typed: "bank" is the form's initial value. The amount goes out as 10.5,
    // without padding to three decimals.
    EXPECT_EQ(lastBody("/api/v1/finance/claims/c1/payments"),
        (Json { { "amount", "10.5" }, { "paid_on", "2026-01-03" }, { "method", "bank" },
            { "reason", "Instalment" } }));
}

TEST_F(FinanceTest, ANewClaimPreviewsItsDatesAndGoesUnchanged)
{
    struct Case {
        const char *name;
        Json claim;
        std::vector<const char *> preview;
    };
    const Json base { { "case_id", "k1" }, { "title", "Claim A" }, { "total_amount", "300.000" },
        { "upfront_amount", "50.500" }, { "due_date", "2026-02-01" }, { "reason", "Agreed" } };
    // The parts make up the total: 50.500 upfront + 125.000 + 124.500 = 300.000.
    Json withInstalments = base;
    withInstalments["instalments"]
        = Json::array({ Json { { "amount", "125.000" }, { "due_date", "2026-03-01" } },
            Json { { "amount", "124.500" }, { "due_date", "2026-04-01" } } });
    // Without instalments the preview ends with the claim's own due date. With them that line
    // gives way to one line per instalment, with its date and amount.
    const Case cases[] = {
        { "without instalments", base,
            { "Claim A", "Total fees: 300 OMR", "Upfront: 50.5 OMR", "Due date (YYYY-MM-DD): 2026-02-01" } },
        { "with instalments", withInstalments,
            { "Claim A", "Total fees: 300 OMR", "Upfront: 50.5 OMR", "2026-03-01 · 125 OMR",
                "2026-04-01 · 124.5 OMR" } },
    };
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    server_->route("POST", claimsPath, jsonReply(R"({"id": "c9"})"));
    show();
    for (const Case &c : cases) {
        const Json claim = c.claim;
        // What a coroutine lambda captures lives in the lambda and not in the coroutine, so the
        // editor has to stay alive until its task has ended. It is moved into newClaim below.
        finance::FeeClaimEditor editor = [claim](QWidget *) -> Task<std::optional<Json>> { co_return claim; };
        const size_t reads = ledgerReads();
        page_->state().run(finance::newClaim(page_->state(), std::move(editor)), [](const ApiFailure &) {});
        EditDialog *confirm = test::shownWindow<EditDialog>();
        ASSERT_NE(confirm, nullptr) << c.name;
        // The confirmation asks for nothing; it shows the preview and waits to be saved.
        EXPECT_TRUE(confirm->controller().fields().empty());
        EXPECT_TRUE(confirm->controller().options().sensitive);
        QStringList preview;
        for (const char *line : c.preview) {
            preview << QString::fromUtf8(line);
        }
        EXPECT_EQ(confirm->controller().options().previewText, preview.join(QLatin1Char('\n'))) << c.name;
        ASSERT_TRUE(test::saveForm(confirm, {}));
        // Both parts are needed: loading is also false before the reload has begun, and the read
        // count rises before the page has settled.
        ASSERT_TRUE(processUntil([&] { return ledgerReads() > reads && !page_->state().loading(); }))
            << c.name;
        EXPECT_EQ(lastBody(claimsPath), c.claim) << c.name;
    }
}

TEST_F(FinanceTest, WithoutAnEditorTheRegisteredOneIsAwaitedByName)
{
    struct Case {
        const char *name;
        Json answer;
        bool posts;
    };
    const Json claim { { "case_id", "k1" }, { "title", "Claim R" }, { "total_amount", "80.000" },
        { "upfront_amount", "0.000" }, { "due_date", "2026-02-01" }, { "reason", "Agreed" } };
    // Null stands for a cancelled editor and a plain string for an answer of the wrong kind. Both
    // end the task without a confirmation and without a request.
    const Case cases[] = {
        { "a claim", claim, true },
        { "cancelled", Json(), false },
        { "an answer that is no claim", Json("claim"), false },
    };
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    server_->route("POST", claimsPath, jsonReply(R"({"id": "c9"})"));
    show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        navigator_.answers[QStringLiteral("FeeClaimEditor")] = c.answer;
        navigator_.requests.clear();
        const size_t posts = requestsTo(claimsPath, "POST").size();
        bool done = false;
        // Sets a flag once the wrapped task has ended. The flag and the task are parameters and
        // not captures, so they stay valid in the coroutine after this lambda's call has returned.
        const auto finished = [](bool &done, Task<> task) -> Task<> {
            co_await std::move(task);
            done = true;
        };
        // The empty editor makes newClaim ask the navigator for the page registered as
        // FeeClaimEditor.
        page_->state().run(finished(done, finance::newClaim(page_->state(), {})), [](const ApiFailure &) {});
        ASSERT_FALSE(navigator_.requests.empty());
        EXPECT_EQ(navigator_.requests.front().kind, test::NavigationRequest::Kind::pushNamed);
        EXPECT_EQ(navigator_.requests.front().target, QStringLiteral("FeeClaimEditor"));
        if (c.posts) {
            EditDialog *confirm = test::shownWindow<EditDialog>();
            ASSERT_NE(confirm, nullptr);
            ASSERT_TRUE(test::saveForm(confirm, {}));
        }
        // Only when the task has ended is the number of posts final. Counting sooner would let the
        // two cases that post nothing pass too early.
        ASSERT_TRUE(processUntil([&] { return done; }));
        EXPECT_EQ(requestsTo(claimsPath, "POST").size(), posts + (c.posts ? 1 : 0));
        if (c.posts) {
            EXPECT_EQ(lastBody(claimsPath), claim);
        }
    }
}

TEST_F(FinanceTest, ACancelledOrOvertakenClaimPostsNothing)
{
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    show();
    // Taken once for both halves, so the last check covers the cancelled claim and the overtaken
    // one.
    const size_t reads = ledgerReads();
    finance::FeeClaimEditor cancelled
        = [](QWidget *) -> Task<std::optional<Json>> { co_return std::nullopt; };
    bool done = false;
    const auto finished = [](bool &done, Task<> task) -> Task<> {
        co_await std::move(task);
        done = true;
    };
    page_->state().run(
        finished(done, finance::newClaim(page_->state(), std::move(cancelled))), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return done; }));

    // The editor returns after the session went to another office.
    done = false;
    Completion<std::optional<Json>> answer;
    // The outer lambda is an ordinary function. It passes the completion to an inner coroutine as
    // a parameter, which copies it into the coroutine, so the waiting task does not depend on the
    // editor object.
    finance::FeeClaimEditor slow = [answer](QWidget *) {
        return [](Completion<std::optional<Json>> answer) -> Task<std::optional<Json>> {
            auto claim = co_await answer;
            co_return claim;
        }(answer);
    };
    page_->state().run(
        finished(done, finance::newClaim(page_->state(), std::move(slow))), [](const ApiFailure &) {});
    // The order matters: the claim is under way, the token changes, and only then does the editor
    // answer. The late claim therefore belongs to a session that no longer holds.
    session_->api().setToken(QStringLiteral("another-token"));
    answer.complete(std::optional<Json>(Json { { "title", "Late" } }));
    ASSERT_TRUE(processUntil([&] { return done; }));
    EXPECT_TRUE(requestsTo(claimsPath, "POST").empty());
    EXPECT_EQ(ledgerReads(), reads) << "nothing reloads";
}

TEST_F(FinanceTest, TheReportSendsOnlyFilledFilters)
{
    as("OFFICE_OWNER", Json::array({ "finance.read" }));
    show();
    // An empty report has to give "Received: 0.000" and a table without rows, not an error.
    server_->route("GET", reportPath, jsonReply("{}"));
    const size_t before = requestsTo(reportPath).size();
    page_->state().run(finance::financeReport(page_->state()), [](const ApiFailure &) {});
    EditDialog *filters = test::shownWindow<EditDialog>();
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->controller().fields().size(), 6u) << "no lawyer filter without users.read";
    ASSERT_TRUE(test::saveForm(filters, { { QStringLiteral("branch"), QStringLiteral("Sohar") } }));
    const auto reads = requestsTo(reportPath);
    ASSERT_EQ(reads.size(), before + 1);
    // The period is sent because it starts as monthly, the branch because it was filled in. The
    // four remaining filters are empty and leave no parameter behind.
    EXPECT_EQ(test::decodedQuery(reads.back()),
        (std::vector<std::pair<QString, QString>> { { QStringLiteral("period"), QStringLiteral("monthly") },
            { QStringLiteral("branch"), QStringLiteral("Sohar") } }));
    QDialog *report = test::shownWindow<QDialog>("financeReportDialog");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->findChild<QLabel *>(QStringLiteral("reportReceived"))->text(),
        QStringLiteral("Received: 0.000"));
    EXPECT_EQ(report->findChild<QTableView *>(QStringLiteral("dailyReceipts"))->model()->rowCount(), 0);
    report->reject();
}

TEST_F(FinanceTest, EachDaysReceivedAmountEndsItsLine)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        as("OFFICE_OWNER", Json::array({ "finance.read" }));
        show();
        // The second amount is a JSON number, not text, and has to be shown as 18 without added
        // decimals, while 12.500 keeps its zeros.
        server_->route("GET", reportPath, jsonReply(R"({"received": "30.500", "daily_receipts": [
            {"date": "2026-01-04", "received": "12.500"}, {"date": "2026-01-05", "received": 18}]})"));
        page_->state().run(finance::financeReport(page_->state()), [](const ApiFailure &) {});
        EditDialog *filters = test::shownWindow<EditDialog>();
        ASSERT_NE(filters, nullptr) << language;
        ASSERT_TRUE(test::saveForm(filters, {})) << language;
        QDialog *report = test::shownWindow<QDialog>("financeReportDialog");
        ASSERT_NE(report, nullptr) << language;
        EXPECT_EQ(report->findChild<QLabel *>(QStringLiteral("reportReceived"))->text(),
            QString::fromUtf8(arabic ? "المستلم: 30.500" : "Received: 30.500"));
        auto *days = report->findChild<QTableView *>(QStringLiteral("dailyReceipts"));
        ASSERT_NE(days, nullptr);
        // The positions compared below exist only after the table has been laid out, which needs a
        // few turns of the event loop.
        processUntil([] { return false; }, std::chrono::milliseconds(10));
        struct Line {
            const char *date;
            const char *received;
        };
        const Line lines[] = { { "2026-01-04", "12.500" }, { "2026-01-05", "18" } };
        ASSERT_EQ(days->model()->rowCount(), int(std::size(lines))) << language;
        for (int row = 0; row < int(std::size(lines)); ++row) {
            const QModelIndex day = days->model()->index(row, 0);
            // The amount is looked for in the last column, however many columns the table has.
            const QModelIndex amount = days->model()->index(row, days->model()->columnCount() - 1);
            EXPECT_EQ(day.data().toString(), pages::dateLabel(QString::fromLatin1(lines[row].date))) << row;
            EXPECT_EQ(amount.data().toString(), QString::fromLatin1(lines[row].received)) << row;
            // The mask drops the vertical part, so only the horizontal alignment is compared.
            // Trailing follows the layout direction and is the left side in Arabic.
            EXPECT_EQ(amount.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                Qt::AlignTrailing);
            const QRect dayRect = days->visualRect(day);
            const QRect amountRect = days->visualRect(amount);
            EXPECT_EQ(amountRect.top(), dayRect.top()) << "one line per day";
            // The line's end is the right in English and the left in Arabic.
            if (arabic) {
                EXPECT_EQ(amountRect.left(), 0) << row;
                EXPECT_GT(dayRect.left(), amountRect.left()) << row;
            } else {
                // The right edge of a QRect is left + width - 1, so the last pixel of the viewport
                // is at its width - 1.
                EXPECT_EQ(amountRect.right(), days->viewport()->width() - 1) << row;
                EXPECT_LT(dayRect.left(), amountRect.left()) << row;
            }
        }
        report->reject();
        // Gives the second language a fresh fixture, so its counts and replies do not carry over
        // from the first.
        SetUp();
    }
}

TEST_F(FinanceTest, AnEntrysDescriptionRunsToTwoLinesWithin280Pixels)
{
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    Json longEntry = entry("long", "approved", 8);
    // The title and the reason are shown joined by " · ", and together they are too long for two
    // lines of 280 pixels.
    longEntry["title"] = "Fees of the appeal hearing in the lease dispute before the primary court of Muscat";
    longEntry["review_reason"] = "Receipt checked against the office's bank statement of January";
    ledgers(Json::array({ longEntry, entry("short", "pending", 8) }), 2);
    show();
    // With the window this wide, the limit on the description comes from the label itself and not
    // from a lack of room.
    page_->window()->resize(1800, 1400);
    processUntil([] { return false; }, std::chrono::milliseconds(10));
    struct Case {
        const char *id;
        const char *full;
        int lines;
        bool cut;
    };
    const Case cases[] = {
        { "long",
            "Fees of the appeal hearing in the lease dispute before the primary court of Muscat · Receipt "
            "checked against the office's bank statement of January",
            2, true },
        { "short", "Entry short", 1, false },
    };
    for (const Case &c : cases) {
        QWidget *row = find(QString::fromLatin1(c.id), find(QStringLiteral("entries-fees")));
        ASSERT_NE(row, nullptr) << c.id;
        auto *label = find<QLabel>(QStringLiteral("description"), row);
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_LE(label->width(), 280) << c.id;
        const QString shown = label->text();
        const QFontMetrics metrics = label->fontMetrics();
        // Measures the shown text wrapped at the label's width and divides by the line spacing.
        // The height of 10000 just has to be large enough not to limit the result.
        const int lines
            = metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, shown).height()
            / metrics.lineSpacing();
        EXPECT_EQ(lines, c.lines) << c.id << " " << shown.toStdString();
        // The rows grow to the fitted text in a few layout passes.
        EXPECT_TRUE(processUntil([&] { return label->height() >= c.lines * metrics.lineSpacing(); }))
            << c.id << ": every line shows";
        const QString full = QString::fromUtf8(c.full);
        if (c.cut) {
            // A cut text ends in the single ellipsis character. What stands before it must be an
            // unchanged beginning of the full description.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, full);
        }
    }
}

TEST_F(FinanceTest, InArabicThePageReadsRightToLeft)
{
    language_ = "ar";
    as("OFFICE_OWNER", Json::array({ "finance.read", "finance.write" }));
    // A total of 21 over one entry gives the ledgers a second page, so the direction is checked
    // with the pagers in place.
    ledgers(Json::array({ entry("e1", "pending", 8) }), 21);
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(
        find<QPushButton>(QStringLiteral("addEntry"), ledger("fees"))->text(), QStringLiteral("إضافة بند"));
}

TEST_F(FinanceTest, TheDemoOfficeShowsEmptyLedgersAndRefusesANewEntry)
{
    // The demo session takes the place of a sign-in and must be set before the page opens. It
    // answers by itself, so the routes from SetUp do not matter here.
    session_ = std::make_unique<PublicDemoOfficeSession>(
        [] { return noExit(); }, PublicDemoOfficeSession::Options { .clock = &time_, .timers = &time_ });
    show();
    ASSERT_FALSE(page_->state().failure());
    for (const char *category : { "fees", "payroll", "expenses" }) {
        // This must stop the test, because the searches below would look through the whole page if
        // the ledger were null.
        ASSERT_NE(ledger(category), nullptr) << category;
        EXPECT_EQ(find<QLabel>(QStringLiteral("noEntries"), ledger(category))->text(),
            QStringLiteral("No recorded entries in this section"));
        EXPECT_NE(find(QStringLiteral("addEntry"), ledger(category)), nullptr) << category;
    }
    QTest::mouseClick(find<QPushButton>(QStringLiteral("addEntry"), ledger("fees")), Qt::LeftButton);
    EditDialog *add = test::shownWindow<EditDialog>();
    ASSERT_NE(add, nullptr);
    // The form is filled in correctly, so a false result means that the demo office refused it.
    EXPECT_FALSE(test::saveForm(add,
        { { QStringLiteral("title"), QStringLiteral("Paper") },
            { QStringLiteral("amount"), QStringLiteral("3") } }));
    // The error is read only after the attempt has ended. The dialog stays open with it and has to
    // be rejected by hand.
    ASSERT_TRUE(processUntil([add] { return !add->controller().saving(); }));
    EXPECT_EQ(add->controller().error(), QStringLiteral("You do not have permission for this action."));
    add->reject();
}

} // namespace
} // namespace rarade
