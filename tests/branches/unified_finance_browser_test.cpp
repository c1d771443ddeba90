// The unified finance view: its reads, its four lines per record and its paging.
#include "tests/branches/unified_browser_test.h"

#include "app/branches/unified_finance_browser.h"
#include "app/ui/kit/reference_widgets.h"

#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::queryValue;

// Both routing and request lookup use this one path, so the answer given and the reads checked
// belong to the same endpoint.
const QByteArray financePath = "/api/v1/branches/unified/finance";

// Each test sets the route before it opens the page, because opening the page already sends the
// first read.
class UnifiedFinanceBrowserTest : public test::UnifiedBrowserTest {
protected:
    // Returns only after the first read has ended, so callers can look at rows, buttons and
    // requests at once. A timeout is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    UnifiedFinanceBrowser &openFinance()
    {
        auto &page = open<UnifiedFinanceBrowser>();
        EXPECT_TRUE(idle(page.controller()));
        return page;
    }
    // Builds an answer with n records that carry nothing but a title. It holds no total, so the
    // number of records is all the page can judge by.
    static Json records(int n)
    {
        Json items = Json::array();
        for (int i = 0; i < n; ++i) {
            items.push_back({ { "title", "Fee " + std::to_string(i) } });
        }
        return { { "items", items } };
    }
};

// Twenty records fill a page, so Next is enabled although the answer does not say whether more
// follow.
TEST_F(UnifiedFinanceBrowserTest, ItsReadsSendTheSearchEvenEmptyAndPageByTwenty)
{
    server_->route("GET", financePath, jsonReply(records(20)));
    UnifiedFinanceBrowser &page = openFinance();
    EXPECT_EQ(page.windowTitle(), u"Approved unified financial view"_qs);
    // Exactly one read may come from opening the page, which makes first[0] the initial request.
    const auto first = requestsTo(financePath);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(queryValue(first[0], "search"), QString());
    EXPECT_EQ(queryValue(first[0], "limit"), u"20"_qs);
    EXPECT_EQ(queryValue(first[0], "offset"), u"0"_qs);
    EXPECT_TRUE(page.list().nextButton()->isEnabled());
    EXPECT_FALSE(page.list().previousButton()->isEnabled());
    // The offset moves on by the limit, from 0 to 20.
    page.list().nextButton()->click();
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(queryValue(requestsTo(financePath).back(), "offset"), u"20"_qs);
    // The page is at offset 20 here. Return must start the search from offset 0 again, with the
    // spaces around the word trimmed off.
    page.list().searchField()->setText(u" fee "_qs);
    QTest::keyClick(page.list().searchField(), Qt::Key_Return);
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(queryValue(requestsTo(financePath).back(), "offset"), u"0"_qs);
    EXPECT_EQ(queryValue(requestsTo(financePath).back(), "search"), u"fee"_qs);
    closePage();

    // One record less than the limit marks the last page, so Next stays disabled.
    server_->route("GET", financePath, jsonReply(records(19)));
    UnifiedFinanceBrowser &short_ = openFinance();
    EXPECT_FALSE(short_.list().nextButton()->isEnabled());
}

TEST_F(UnifiedFinanceBrowserTest, ACardShowsItsFourLinesAsSent)
{
    // In the first case the office name wins over source_name "x", and the amounts keep the form
    // they were sent in: the number as 12.5, the text "3.000" with its zeros. The others show the
    // fallbacks: source_name, then a fixed phrase, a dash for a missing date and blanks for
    // missing amounts, not zeros.
    const struct {
        const char *name;
        const char *language;
        Json record;
        const char *title;
        const char *source;
        const char *due;
        const char *amounts;
    } cases[] = {
        { "whole", "en",
            { { "title", "Fees" }, { "source_office_name", "Sohar" }, { "source_name", "x" },
                { "due_date", "2026-04-01" }, { "total_amount", 12.5 }, { "received", "3.000" },
                { "outstanding", 9.5 } },
            "Fees", "Source: Sohar", "Due date (YYYY-MM-DD): 2026-04-01",
            "Amount (OMR): 12.5 · Received: 3.000 · Outstanding: 9.5" },
        { "source name", "en", { { "source_name", "Nizwa" } }, "", "Source: Nizwa",
            "Due date (YYYY-MM-DD): —", "Amount (OMR):  · Received:  · Outstanding: " },
        { "no source", "en", { { "title", "<b>x</b><img src=y>" } }, "<b>x</b><img src=y>",
            "Source: Linked office", "Due date (YYYY-MM-DD): —",
            "Amount (OMR):  · Received:  · Outstanding: " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", financePath, jsonReply(Json { { "items", Json::array({ c.record }) } }));
        UnifiedFinanceBrowser &page = openFinance();
        // Comparing with a list of one text also proves that the card has exactly one such label.
        EXPECT_EQ(shownTexts(page, "financeTitle"), QStringList { QString::fromUtf8(c.title) });
        EXPECT_EQ(shownTexts(page, "source"), QStringList { QString::fromUtf8(c.source) });
        EXPECT_EQ(shownTexts(page, "due"), QStringList { QString::fromUtf8(c.due) });
        EXPECT_EQ(shownTexts(page, "amounts"), QStringList { QString::fromUtf8(c.amounts) });
        // QLabel::text gives back the same string whether or not markup is rendered, so the format
        // needs its own check for the "<b>" title.
        for (const QLabel *label : page.findChildren<QLabel *>(u"financeTitle"_qs)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        auto *card = page.findChild<ReferenceCard *>(u"financeRow"_qs);
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->tappable());
        closePage();
    }
}

TEST_F(UnifiedFinanceBrowserTest, InArabicTheUnnamedOfficeAndTheLayoutAreArabic)
{
    // The language is set before the page is built by openFinance.
    language_ = "ar";
    server_->route(
        "GET", financePath, jsonReply(Json { { "items", Json::array({ { { "title", "x" } } }) } }));
    UnifiedFinanceBrowser &page = openFinance();
    const QStringList source = shownTexts(page, "source");
    // Stops the test before source[0] is read from an empty list.
    ASSERT_EQ(source.size(), 1);
    EXPECT_TRUE(source[0].endsWith(u"المكتب المرتبط"_qs)) << source[0].toStdString();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
}

TEST_F(UnifiedFinanceBrowserTest, AFailedReadShowsItsTextInPlaceOfTheRows)
{
    // The reply carries only a code; the sentence expected below is supplied by the application.
    server_->route("GET", financePath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    UnifiedFinanceBrowser &page = openFinance();
    EXPECT_EQ(page.list().errorText()->text(), u"You do not have permission for this action."_qs);
    EXPECT_EQ(page.controller().rows().rowCount(), 0);
    EXPECT_FALSE(page.list().nextButton()->isEnabled());
}

} // namespace
} // namespace rarade
