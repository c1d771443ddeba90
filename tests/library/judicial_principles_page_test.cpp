// The judicial principles page against the fake office: the access settings before every search,
// the query it sends, its pager, its cards and its failures.
#include "app/library/judicial_principles_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace rarade::test {
namespace {

// This path is a prefix of the settings path, yet requests to the two are counted separately. The
// counts hold only if requestsTo() compares whole paths.
constexpr char cataloguePath[] = "/api/v1/zeziv/collected-library";
constexpr char settingsPath[] = "/api/v1/zeziv/collected-library/access-settings";

// A reviewed record whose id, title and number all follow from n. It has no passage, appeal,
// session or source address; tests add those where they matter.
Json principle(int n)
{
    Json record = Json::object();
    record["id"] = "jp-" + std::to_string(n);
    record["title"] = "مبدأ " + std::to_string(n);
    record["circuit"] = "الدائرة المدنية";
    record["principle_number"] = n;
    record["status"] = "REVIEWED";
    return record;
}

QString queryValue(const FakeRequest &request, const char *key)
{
    // Full decoding turns percent escapes back into text, so Arabic queries compare as typed. A
    // key that is absent gives an empty string.
    return QUrlQuery(QString::fromUtf8(request.query))
        .queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// Starts each test with principles enabled and 45 of them on the server. Routing a path again
// replaces its earlier answer, which is how tests change the server while the page is open.
class JudicialPrinciplesPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        enable(true);
        servePrinciples(45);
    }

    // Changes just the server's answer. An open page learns of it when it next reads the settings,
    // which it does before a search.
    void enable(bool on)
    {
        server_->route("GET", settingsPath, jsonReply(Json { { "principles_enabled", on } }));
    }

    // total principles, served twenty from the asked offset.
    void servePrinciples(int total)
    {
        // The total is captured by value because the handler runs long after this function has
        // returned.
        server_->route("GET", cataloguePath, [total](const FakeRequest &request) {
            const int offset = queryValue(request, "offset").toInt();
            Json items = Json::array();
            // Offsets count from 0 and principles from 1. With 45 in total, offset 40 serves
            // principles 41 to 45; an offset at or past the total gives an empty list.
            for (int n = offset; n < std::min(total, offset + 20); ++n) {
                items.push_back(principle(n + 1));
            }
            return jsonReply(Json { { "items", items }, { "total", total }, { "circuits", Json::array() } });
        });
    }

    // Opening the page starts a search by itself, and this returns after that load. Request counts
    // in the tests therefore include one settings read and, if principles are enabled, one search.
    // The two callbacks only record what they receive; openLink answers true, as if the link had
    // opened.
    JudicialPrinciplesPage &openPage()
    {
        JudicialPrinciplesOptions options;
        options.readPrinciple = [this](QWidget *, const Json &record) { read_.push_back(record); };
        options.openLink = [this](const QUrl &url) {
            links_.push_back(url);
            return true;
        };
        auto &page = open<JudicialPrinciplesPage>(std::move(options));
        settle();
        return page;
    }

    // The unchecked cast holds only while the page opened last is a JudicialPrinciplesPage, so
    // openPage() has to come first.
    JudicialPrinciplesPage &page() const { return *static_cast<JudicialPrinciplesPage *>(openedPage()); }
    JudicialPrinciplesController &state() const { return page().controller(); }

    // Waits for the load under way to end.
    void settle()
    {
        // A failed assertion leaves just this helper, not the test that called it. The widgets are
        // then not settled, and the caller carries on with its next line.
        ASSERT_TRUE(processUntil([this] { return !state().loading(); }));
        settleWidgets();
    }

    template<class W> W *find(const char *name) const
    {
        return page().findChild<W *>(QString::fromLatin1(name));
    }
    QString text(const char *name) const { return find<QLabel>(name)->text(); }
    // True only if the widget and all its parents are shown, so a label inside a hidden container
    // counts as not visible.
    bool visible(const char *name) const { return find<QWidget>(name)->isVisible(); }
    // Waits for the resulting load to end, so it does not suit a test that needs to act while a
    // request is still held.
    void click(const char *name)
    {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        settle();
    }
    // The labels of one card, by object name.
    QString cardText(int row, const char *name) const
    {
        // Label names repeat from card to card, so the search is narrowed to one card first. The
        // two placeholder texts tell a missing card from a card without that label, and spare
        // callers a null check.
        auto *card = page().findChild<QWidget *>(QStringLiteral("principle-") + QString::number(row));
        if (!card) {
            return QStringLiteral("<no card>");
        }
        auto *label = card->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Records handed to readPrinciple, in the order of the clicks.
    std::vector<Json> read_;
    std::vector<QUrl> links_;
};

TEST_F(JudicialPrinciplesPageTest, LockedPrinciplesSendNoSearch)
{
    enable(false);
    openPage();
    // The settings are read first, and a locked answer ends the load there, with no search sent.
    EXPECT_TRUE(requestsTo(cataloguePath).empty());
    EXPECT_EQ(requestsTo(settingsPath).size(), 1u);
    EXPECT_EQ(text("principles-error"),
        QStringLiteral("Zeziv principles are locked until enabled by the platform owner."));
    EXPECT_TRUE(visible("principles-error"));
    EXPECT_EQ(text("principles-total"), QStringLiteral("0 library results"));
    // The empty-result message stays hidden: no search took place, so nothing can be said about
    // matches.
    EXPECT_FALSE(visible("principles-none"));
    EXPECT_FALSE(find<QPushButton>("principles-search-button")->isEnabled());

    // Enter still searches, and reads the settings again: enabled meanwhile, the search goes out.
    enable(true);
    QTest::keyClick(find<QLineEdit>("principles-query"), Qt::Key_Return);
    settle();
    // One settings read from opening and one from Enter, but a single search, as the first load
    // stopped at the lock.
    EXPECT_EQ(requestsTo(settingsPath).size(), 2u);
    EXPECT_EQ(requestsTo(cataloguePath).size(), 1u);
    EXPECT_FALSE(visible("principles-error"));
    EXPECT_TRUE(find<QPushButton>("principles-search-button")->isEnabled());
}

// Compares the raw query bytes, so the order of the keys and the escaping both count. Empty values
// are still sent as "q=" and "circuit=".
TEST_F(JudicialPrinciplesPageTest, TheQueryGoesInItsOrderWithTheTextTrimmed)
{
    openPage();
    const struct {
        const char *typed;
        const char *query;
    } cases[] = {
        { "   ", "kind=judicial_principle&q=&circuit=&sort=newest&limit=20&offset=0" },
        { "  إيجار ",
            "kind=judicial_principle&q=%D8%A5%D9%8A%D8%AC%D8%A7%D8%B1&circuit=&sort=newest&limit=20&offset="
            "0" },
    };
    for (const auto &c : cases) {
        find<QLineEdit>("principles-query")->setText(QString::fromUtf8(c.typed));
        click("principles-search-button");
        // Takes the last request, because opening the page and the earlier case have already sent
        // their own.
        EXPECT_EQ(requestsTo(cataloguePath).back().query, QByteArray(c.query)) << c.typed;
    }
}

TEST_F(JudicialPrinciplesPageTest, ThePagerWalksFortyFiveInTwenties)
{
    openPage();
    // Each step gives the button to press and the state expected after it; back and on say whether
    // Previous and Next are enabled. The first has no button and checks the page as opened. The
    // last page ends at 45, not at 40 + 20 = 60.
    const struct {
        const char *action;
        const char *range;
        int offset;
        bool back, on;
    } steps[] = {
        { nullptr, "1–20 / 45", 0, false, true },
        { "principles-next", "21–40 / 45", 20, true, true },
        { "principles-next", "41–45 / 45", 40, true, false },
        { "principles-previous", "21–40 / 45", 20, true, true },
        { "principles-previous", "1–20 / 45", 0, false, true },
    };
    for (const auto &step : steps) {
        if (step.action) {
            click(step.action);
        }
        SCOPED_TRACE(step.range);
        EXPECT_EQ(text("principles-range"), QString::fromUtf8(step.range));
        EXPECT_EQ(state().offset(), step.offset);
        // Checks the offset actually sent as well as the one the controller holds, so the two
        // cannot drift apart.
        EXPECT_EQ(queryValue(requestsTo(cataloguePath).back(), "offset"), QString::number(step.offset));
        EXPECT_EQ(find<QPushButton>("principles-previous")->isEnabled(), step.back);
        EXPECT_EQ(find<QPushButton>("principles-next")->isEnabled(), step.on);
    }
    EXPECT_EQ(text("principles-total"), QStringLiteral("45 library results"));

    servePrinciples(0);
    click("principles-search-button");
    // With no results the range must start at 0; offset plus one would read 1–0.
    EXPECT_EQ(text("principles-range"), QStringLiteral("0–0 / 0"));
    EXPECT_FALSE(find<QPushButton>("principles-previous")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("principles-next")->isEnabled());
    EXPECT_TRUE(visible("principles-none"));
}

TEST_F(JudicialPrinciplesPageTest, CardsShowWhatEachRecordHas)
{
    // Three levels of detail: a record with just an id and title, one with an empty excerpt, and
    // one with its fields filled in. An empty excerpt falls back to principle_text, and a filled
    // one wins over it. A missing status and "DRAFT" both show as pending.
    Json bare = Json { { "id", "b" }, { "title", "بلا تفاصيل" } };
    Json textOnly = principle(2);
    textOnly["excerpt"] = "";
    textOnly["principle_text"] = "نص المبدأ كاملًا";
    textOnly["status"] = "DRAFT";
    Json excerpt = principle(3);
    excerpt["excerpt"] = "مقتطف";
    excerpt["principle_text"] = "نص";
    excerpt["appeal_number"] = "512/2024";
    excerpt["session_date"] = "2024-03-01";
    excerpt["source_page"] = 17;
    excerpt["publishing_authority"] = "المحكمة العليا";
    server_->route(
        "GET", cataloguePath, jsonReply(Json { { "items", Json::array({ bare, textOnly, excerpt }) } }));
    openPage();
    const struct {
        int row;
        const char *label;
        const char *shown;
    } cases[] = {
        { 0, "principle-circuit", "Unspecified circuit" },
        { 0, "principle-number", "Principle —" },
        { 0, "principle-passage", "<none>" },
        { 0, "principle-review", "Pending source comparison and review" },
        { 0, "principle-appeal", "Appeal: —" },
        { 1, "principle-passage", "نص المبدأ كاملًا" },
        { 1, "principle-number", "Principle 2" },
        { 1, "principle-review", "Pending source comparison and review" },
        { 2, "principle-passage", "مقتطف" },
        { 2, "principle-circuit", "الدائرة المدنية" },
        { 2, "principle-review", "Reviewed" },
        { 2, "principle-appeal", "Appeal: 512/2024" },
        { 2, "principle-session", "Session: 2024-03-01" },
        { 2, "principle-page", "Page: 17" },
        { 2, "principle-authority", "المحكمة العليا" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cardText(c.row, c.label), QString::fromUtf8(c.shown)) << c.row << " " << c.label;
    }
    // No total in the answer counts as none.
    EXPECT_EQ(text("principles-total"), QStringLiteral("0 library results"));

    // Looks for the button inside the third card, since the other cards can hold one of the same
    // name.
    QTest::mouseClick(page()
                          .findChild<QWidget *>(QStringLiteral("principle-2"))
                          ->findChild<QPushButton *>(QStringLiteral("principle-read")),
        Qt::LeftButton);
    ASSERT_EQ(read_.size(), 1u);
    // The callback gets the record as the server sent it, including fields the card leaves out,
    // such as the full text behind the excerpt.
    EXPECT_EQ(read_.front(), excerpt);
}

TEST_F(JudicialPrinciplesPageTest, ALongPassageIsCutAtFourLinesWithAnEllipsis)
{
    Json record = principle(1);
    std::string words;
    // Seven characters 400 times make 2800, far more than four lines can hold.
    for (int i = 0; i < 400; ++i) {
        words += "المبدأ ";
    }
    record["excerpt"] = words;
    server_->route(
        "GET", cataloguePath, jsonReply(Json { { "items", Json::array({ record }) }, { "total", 1 } }));
    openPage();
    auto *passage = page().findChild<QLabel *>(QStringLiteral("principle-passage"));
    ASSERT_TRUE(passage);
    // The label's own text has to be shortened and end in the single ellipsis character; clipping
    // at paint time would leave text() whole.
    EXPECT_TRUE(passage->text().endsWith(u'…')) << passage->text().size();
    // Converted to a QString first so that both sizes count UTF-16 units. The byte length of the
    // UTF-8 string is nearly double and would make the check too easy to pass.
    EXPECT_LT(passage->text().size(), json::fromStd(words).size());
    // The two extra pixels leave room for rounding in the label's height.
    EXPECT_LE(passage->height(), passage->fontMetrics().lineSpacing() * 4 + 2);
}

TEST_F(JudicialPrinciplesPageTest, OnlyTheLatestSearchShows)
{
    openPage();
    // Echoes the query as the title, so the card tells which search it came from. Only the answer
    // to "first" is held back, which makes the older search finish after the newer one.
    server_->route("GET", cataloguePath, [](const FakeRequest &request) {
        const QString q = queryValue(request, "q");
        Json one = principle(1);
        one["title"] = json::toStd(q);
        FakeReply reply = jsonReply(Json { { "items", Json::array({ one }) }, { "total", 1 } });
        reply.holdUntilReleased = q == u"first";
        return reply;
    });
    find<QLineEdit>("principles-query")->setText(QStringLiteral("first"));
    // Clicks directly because click() would wait for a load whose answer is being held.
    QTest::mouseClick(find<QPushButton>("principles-search-button"), Qt::LeftButton);
    // One search came from opening the page and one from this click. Waiting for the second makes
    // sure "first" is under way before "second" is typed.
    ASSERT_TRUE(processUntil([this] { return requestsTo(cataloguePath).size() == 2; }));
    // Enter starts a load while one runs.
    find<QLineEdit>("principles-query")->setText(QStringLiteral("second"));
    QTest::keyClick(find<QLineEdit>("principles-query"), Qt::Key_Return);
    ASSERT_TRUE(processUntil([this] { return cardText(0, "principle-title") == u"second"; }));
    server_->releaseAll();
    // The condition is never true, so this just handles events for 200 ms and gives the released
    // answer time to arrive. Its result is ignored on purpose.
    processUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(cardText(0, "principle-title"), QStringLiteral("second"));
    // The overtaken search must not leave the page loading either.
    EXPECT_FALSE(state().loading());
}

TEST_F(JudicialPrinciplesPageTest, AnswersOfTheWrongShapeFailAndKeepTheResults)
{
    openPage();
    // Fixes the starting state, as the loop checks that these same results survive each failure.
    ASSERT_EQ(text("principles-range"), QStringLiteral("1–20 / 45"));
    const struct {
        const char *name;
        Json answer;
        // The first four cases keep status 200, so their shape alone must cause the failure.
        int status = 200;
    } cases[] = {
        { "items not a list", Json { { "items", Json::object() }, { "total", 1 } } },
        { "total as text", Json { { "items", Json::array() }, { "total", "5" } } },
        { "total a fraction", Json { { "items", Json::array() }, { "total", 2.5 } } },
        { "circuits not a list", Json { { "items", Json::array() }, { "circuits", "civil" } } },
        { "a server fault", Json { { "detail", "secret server words" } }, 500 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", cataloguePath, jsonReply(c.answer, c.status));
        click("principles-search-button");
        // The same fixed message covers each case; the detail text sent with the 500 is not shown
        // to the user.
        EXPECT_EQ(text("principles-error"), QStringLiteral("Could not load principles. Retry."));
        EXPECT_EQ(text("principles-range"), QStringLiteral("1–20 / 45"));
        EXPECT_EQ(cardText(0, "principle-title"), QStringLiteral("مبدأ 1"));
        // A failed search must not be mistaken for locked principles.
        EXPECT_TRUE(state().enabled());
    }
    // A failed settings read gives the load error too, not the message about locked principles.
    server_->route("GET", settingsPath, jsonReply("{}", 503));
    click("principles-search-button");
    EXPECT_EQ(text("principles-error"), QStringLiteral("Could not load principles. Retry."));
}

TEST_F(JudicialPrinciplesPageTest, OnlyAPublicHttpsSourceOpens)
{
    // Three sources: plain http, none at all, and https. The first two must end in a notice and
    // the third in a call to openLink.
    Json refused = principle(1);
    refused["source_url"] = "http://mjla.gov.om/p/1";
    Json missing = principle(2);
    Json opened = principle(3);
    opened["source_url"] = "https://mjla.gov.om/p/3";
    server_->route(
        "GET", cataloguePath, jsonReply(Json { { "items", Json::array({ refused, missing, opened }) } }));
    openPage();
    for (int row = 0; row < 3; ++row) {
        QTest::mouseClick(page()
                              .findChild<QWidget *>(QStringLiteral("principle-") + QString::number(row))
                              ->findChild<QPushButton *>(QStringLiteral("principle-source")),
            Qt::LeftButton);
    }
    // Waits for all three outcomes together, since none of them has to be ready when its click
    // returns.
    ASSERT_TRUE(processUntil([this] { return notices_.size() == 2 && links_.size() == 1; }));
    EXPECT_EQ(notices_,
        (QStringList { QStringLiteral("Could not open source"), QStringLiteral("Could not open source") }));
    EXPECT_EQ(links_.front(), QUrl(QStringLiteral("https://mjla.gov.om/p/3")));
}

TEST_F(JudicialPrinciplesPageTest, ArabicLaysThePageOutRightToLeft)
{
    // Must precede openPage(), which builds the page in the language set at that time.
    language_ = "ar";
    JudicialPrinciplesPage &shown = openPage();
    EXPECT_TRUE(laidOutRightToLeft(&shown));
    EXPECT_EQ(text("principles-title"), QStringLiteral("المبادئ القضائية"));
    EXPECT_EQ(text("principles-total"), QStringLiteral("45 نتيجة في المكتبة"));
    EXPECT_EQ(cardText(0, "principle-number"), QStringLiteral("المبدأ 1"));
    // Mirroring also swaps the pager, putting Previous to the right of Next.
    EXPECT_TRUE(firstColumnOnTheRight(
        find<QPushButton>("principles-previous"), find<QPushButton>("principles-next")));
}

} // namespace
} // namespace rarade::test
