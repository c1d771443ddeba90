// The official updates page against the fake office: its one read at a time, the health of each
// watched source, the change of each found item, its empty line and its failure, in both languages.
#include "app/library/official_updates_controller.h"
#include "app/library/official_updates_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

constexpr char updatesPath[] = "/api/v1/zeziv/official-updates";

// One source for each state of health: none at all, an error without a success, and a success with
// a null error. The items differ in previous_sha256, null for the first and set for the second,
// and the second's address uses a scheme the page must not open. Tests find cards by position, so
// reordering the record breaks them.
const char *const watchRecord = R"json({
  "sources": [
    {"name": "الجريدة الرسمية", "url": "https://qanoon.om/gazette"},
    {"name": "وزارة العدل", "url": "https://mjla.gov.om", "health": {"error": "HTTP 503"}},
    {"name": "مجلس الوزراء", "url": "https://cm.gov.om",
     "health": {"last_success": "2026-12-28T06:00:00Z", "error": null}}
  ],
  "items": [
    {"title": "مرسوم سلطاني رقم 12/2026", "url": "https://qanoon.om/p/2026/rd12",
     "discovered_at": "2026-12-28T05:45:00Z", "previous_sha256": null},
    {"title": "قرار وزاري رقم 88/2026", "url": "javascript:alert(1)",
     "discovered_at": "2026-12-27T10:00:00Z", "previous_sha256": "9f2c"}
  ]
})json";

class OfficialUpdatesPageTest : public PageTest {
protected:
    // The opener only records the address and reports success, so no test launches anything.
    // opened_ belongs to the fixture and keeps the clicks in order.
    OfficialUpdatesPage &openPage()
    {
        OfficialUpdatesOptions options;
        options.openLink = [this](const QUrl &url) {
            opened_.append(url.toString());
            return true;
        };
        return open<OfficialUpdatesPage>(std::move(options));
    }
    // Waits for the page's read to end.
    void settled(OfficialUpdatesPage &page)
    {
        // A failed ASSERT leaves only this helper: on a timeout the widgets are not settled, the
        // test is marked failed, and its caller still runs on.
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        settleWidgets();
    }
    // Looks through every child of that name, since a hidden one may come before the shown one.
    // isVisibleTo asks about visibility relative to the page, so the page itself need not be on
    // screen. An absent child and a hidden one both give nullptr.
    template<class W = QWidget> W *shownChild(const QWidget &page, const QString &name) const
    {
        for (W *child : page.findChildren<W *>(name)) {
            if (child->isVisibleTo(&page)) {
                return child;
            }
        }
        return nullptr;
    }
    // Needs a non-null card that holds a label of this name; both pointers are followed directly.
    QString text(const QWidget *card, const char *name) const
    {
        return card->findChild<QLabel *>(QLatin1String(name))->text();
    }
    QStringList opened_;
};

TEST_F(OfficialUpdatesPageTest, WhileTheFirstReadRunsAndAfterItFailsTheHeaderDividerAndEmptyLineShow)
{
    // One held reply gives both states: the page is loading until releaseAll lets the 500 go, and
    // failed after it.
    server_->route("GET", updatesPath, FakeReply { .status = 500, .holdUntilReleased = true });
    OfficialUpdatesPage &page = openPage();
    ASSERT_TRUE(processUntil([&] { return requestsTo(updatesPath).size() == 1; }));
    for (const bool failed : { false, true }) {
        SCOPED_TRACE(failed ? "failed" : "loading");
        if (failed) {
            server_->releaseAll();
            settled(page);
        }
        EXPECT_TRUE(shownChild(page, u"official-updates-title"_qs));
        EXPECT_TRUE(shownChild(page, u"official-updates-divider"_qs));
        auto *empty = shownChild<QLabel>(page, u"official-updates-empty"_qs);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->text(), u"No updates recorded yet. Actual scan results appear here."_qs);
        // findChild, not shownChild: no source card may exist here, not even a hidden one.
        EXPECT_FALSE(page.findChild<QWidget *>(u"official-source-0"_qs));
        EXPECT_EQ(bool(shownChild(page, u"official-updates-progress"_qs)), !failed);
        auto *error = shownChild<QLabel>(page, u"official-updates-error"_qs);
        // A missing label counts as empty text, so while loading this checks that no error shows,
        // and after the failure that it shows with its exact words.
        EXPECT_EQ(
            error ? error->text() : QString(), failed ? u"Could not load official updates"_qs : QString());
    }
}

TEST_F(OfficialUpdatesPageTest, SourcesShowTheirHealthAndItemsTheirChange)
{
    server_->route("GET", updatesPath, jsonReply(watchRecord));
    OfficialUpdatesPage &page = openPage();
    settled(page);
    // Row by row as in watchRecord. The middle source has an error but no last_success, so it
    // takes the warning icon yet still reads as not checked; the last one's null error becomes an
    // empty text.
    const struct {
        const char *icon, *checked, *error;
    } sources[] = {
        { "clock", "Last successful check: Not checked yet", "" },
        { "warning", "Last successful check: Not checked yet", "HTTP 503" },
        { "check", "Last successful check: 2026-12-28T06:00:00Z", "" },
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto *card = page.findChild<QWidget *>(u"official-source-"_qs + QString::number(row));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->findChild<QLabel *>(u"official-source-health"_qs)->property("icon").toString(),
            QLatin1String(sources[row].icon));
        EXPECT_EQ(text(card, "official-source-checked"), QString::fromUtf8(sources[row].checked));
        EXPECT_EQ(text(card, "official-source-error"), QString::fromUtf8(sources[row].error));
    }
    // A null previous_sha256 makes the first item New; the second has 9f2c there and so reads
    // Source changed.
    const char *lines[] = {
        "2026-12-28T05:45:00Z · New · Pending review",
        "2026-12-27T10:00:00Z · Source changed · Pending review",
    };
    for (int row = 0; row < 2; ++row) {
        auto *card = page.findChild<QWidget *>(u"official-item-"_qs + QString::number(row));
        ASSERT_TRUE(card);
        EXPECT_EQ(text(card, "official-item-line"), QString::fromUtf8(lines[row]));
    }
    EXPECT_FALSE(shownChild(page, u"official-updates-empty"_qs));

    // A card opens its address; one that is no public https address is passed over in silence.
    QTest::mouseClick(page.findChild<QWidget *>(u"official-item-0"_qs), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QWidget *>(u"official-item-1"_qs), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QWidget *>(u"official-source-1"_qs), Qt::LeftButton);
    settleWidgets();
    EXPECT_EQ(opened_, QStringList({ u"https://qanoon.om/p/2026/rd12"_qs, u"https://mjla.gov.om"_qs }));
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(OfficialUpdatesPageTest, AnEmptyOrAbsentItemListShowsTheEmptyLine)
{
    // An empty list, a missing key and a null all count as no items; the last answer lacks sources
    // too. None of them may be taken for a failure.
    for (const char *answer :
        { R"({"sources": [], "items": []})", R"({"sources": []})", R"({"items": null})" }) {
        SCOPED_TRACE(answer);
        server_->route("GET", updatesPath, jsonReply(answer));
        OfficialUpdatesPage &page = openPage();
        settled(page);
        EXPECT_TRUE(shownChild(page, u"official-updates-empty"_qs));
        EXPECT_FALSE(shownChild(page, u"official-updates-error"_qs));
    }
}

TEST_F(OfficialUpdatesPageTest, RefreshWhileAReadRunsSendsNothingAndAFailureKeepsTheLastRecord)
{
    server_->route("GET", updatesPath, jsonReply(watchRecord));
    OfficialUpdatesPage &page = openPage();
    settled(page);
    auto *refresh = page.findChild<QPushButton *>(u"official-updates-refresh"_qs);
    // Routed only after the first read has ended, so the record is already on the page when the
    // held 502 answers the refresh.
    server_->route("GET", updatesPath,
        FakeReply { .status = 502, .body = "{\"detail\":\"upstream\"}", .holdUntilReleased = true });
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_FALSE(refresh->isEnabled());
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The disabled button already stops the second click; calling load directly checks that the
    // controller itself turns a second read away.
    page.controller().load();
    ASSERT_TRUE(processUntil([&] { return requestsTo(updatesPath).size() == 2; }));
    settleWidgets();
    server_->releaseAll();
    settled(page);
    // Counted again after the release, in case a refused load had been queued and sent later.
    EXPECT_EQ(requestsTo(updatesPath).size(), 2u);
    EXPECT_EQ(shownChild<QLabel>(page, u"official-updates-error"_qs)->text(),
        u"Could not load official updates"_qs);
    // The last source and the last item of the record: the failure cleared neither list.
    EXPECT_TRUE(shownChild(page, u"official-source-2"_qs));
    EXPECT_TRUE(shownChild(page, u"official-item-1"_qs));
    EXPECT_TRUE(refresh->isEnabled());
}

TEST_F(OfficialUpdatesPageTest, AnAnswerThatIsNoObjectFails)
{
    // Valid JSON, but its outermost value is an array, so the read fails and the titled entry
    // inside never becomes an item.
    server_->route("GET", updatesPath, jsonReply(R"([{"title": "x"}])"));
    OfficialUpdatesPage &page = openPage();
    settled(page);
    EXPECT_EQ(page.controller().errorText(), u"Could not load official updates"_qs);
    EXPECT_EQ(page.controller().items().rowCount(), 0);
}

TEST_F(OfficialUpdatesPageTest, InArabicThePageReadsFromTheRight)
{
    language_ = "ar";
    server_->route("GET", updatesPath, jsonReply(watchRecord));
    OfficialUpdatesPage &page = openPage();
    settled(page);
    EXPECT_TRUE(laidOutRightToLeft(&page));
    auto *card = page.findChild<QWidget *>(u"official-item-0"_qs);
    // Only the ending is compared, as the line starts with the discovery time.
    EXPECT_TRUE(text(card, "official-item-line").endsWith(u" · جديد · بانتظار المراجعة"_qs));
    EXPECT_EQ(text(page.findChild<QWidget *>(u"official-source-0"_qs), "official-source-checked"),
        u"آخر تحقق ناجح: لم يُفحص بعد"_qs);
}

} // namespace
} // namespace rarade::test
