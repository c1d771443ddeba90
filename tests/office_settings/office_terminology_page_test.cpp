/*
 * Drives the terminology page through its widgets and its controller against a fake server, then
 * checks both what the page shows and which requests arrived. A test routes its answers first,
 * opens the page, and waits until it is idle before looking for widgets. Routing a path again
 * replaces its answer for later requests, which is how a test changes the catalog under an open
 * page. The helpers work on the page opened last, so open has to come before them.
 */
#include "app/office_settings/office_terminology_controller.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/ui/kit/text_cut.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Builds a catalog answer with a single item, whatever the total says: a total of 21 gives two
// pages though one row is sent. The key is fixed, which is why the edit and reset paths in the
// tests end in "cases".
QByteArray entries(int total, const char *label, int version, bool custom)
{
    Json answer = Json::object();
    answer["total"] = total;
    Json item = Json::object();
    item["key"] = "cases";
    item["label"] = label;
    item["default_label"] = "القضايا";
    item["is_custom"] = custom;
    item["version"] = version;
    answer["items"] = Json::array({ item });
    return QByteArray::fromStdString(answer.dump());
}

class OfficeTerminologyPageTest : public test::PageTest {
protected:
    // Hides the base class's open to set the language before the page is built and to keep a
    // pointer to the page. The language is that of the page's own texts; the catalog still starts
    // in Arabic. Another call moves page_ to the new page.
    OfficeTerminologyPage &open(const char *language = "en")
    {
        language_ = language;
        page_ = &PageTest::open<OfficeTerminologyPage>();
        return *page_;
    }
    // Takes the method first, the reverse of requestsTo, and returns the matching requests in
    // order of arrival, so front() is the oldest and back() the newest.
    std::vector<FakeRequest> seen(const QByteArray &method, const QByteArray &path) const
    {
        return requestsTo(path, method);
    }
    // Both flags count, because an edit is followed by a reload of the list: a wait that looked at
    // one of them could end between the two.
    bool idle() const { return !page_->controller().loading() && !page_->controller().busy(); }
    // Gives null when the page has no such child, which tests use to check that a button or an
    // error text is absent.
    template<class W> W *find(const char *name) const
    {
        return page_->findChild<W *>(QString::fromLatin1(name));
    }

    static inline const QByteArray kCatalog = QByteArrayLiteral("/api/v1/office/terminology/catalog");
    OfficeTerminologyPage *page_ = nullptr;
};

TEST_F(OfficeTerminologyPageTest, OpensOnTheArabicCatalogAndPages)
{
    struct Case {
        int total;
        const char *pageText;
        bool next;
    };
    // The cases sit around the page size of 20: 20 records fill one page, 21 need a second, and
    // none still reads "1 / 1" rather than "1 / 0".
    for (const Case c :
        { Case { 0, "1 / 1", false }, Case { 20, "1 / 1", false }, Case { 21, "1 / 2", true } }) {
        server_->route("GET", kCatalog, jsonReply(entries(c.total, "Cases", 1, false)));
        open();
        ASSERT_TRUE(processUntil([&] { return idle(); }));
        EXPECT_EQ(find<QLabel>("pageLabel")->text(), QString::fromLatin1(c.pageText)) << c.total;
        EXPECT_EQ(find<QPushButton>("next")->isEnabled(), c.next) << c.total;
        EXPECT_FALSE(find<QPushButton>("previous")->isEnabled());
    }
    const auto requests = seen("GET", kCatalog);
    ASSERT_FALSE(requests.empty());
    // The first request of the first open. It asks for Arabic although the page itself was opened
    // in English.
    EXPECT_EQ(requests.front().query, QByteArrayLiteral("language=ar&q=&page=1&page_size=20"));

    // Uses the page left by the last case, total 21, the one whose next button is enabled.
    QTest::mouseClick(find<QPushButton>("next"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    EXPECT_EQ(seen("GET", kCatalog).back().query, QByteArrayLiteral("language=ar&q=&page=2&page_size=20"));
    EXPECT_EQ(find<QLabel>("pageLabel")->text(), QStringLiteral("2 / 2"));
}

TEST_F(OfficeTerminologyPageTest, AbsurdTotalsGiveASanePager)
{
    struct Case {
        // Kept as JSON text, so that a case can hold a string, null, a fraction or a number too
        // large for the int that entries takes.
        const char *total;
        const char *pageText;
        bool next;
    };
    // A total that is no count of records pages as unknown, as a missing one does.
    const Case cases[] = {
        { "9223372036854775807", "1 / 2147483647", true },
        { "18446744073709551615", "1 / 1", false },
        { "-1", "1 / 1", false },
        { "1.5", "1 / 1", false },
        { "\"12\"", "1 / 1", false },
        { "1e308", "1 / 1", false },
        { "null", "1 / 1", false },
    };
    for (const Case &c : cases) {
        Json answer = Json::parse(entries(1, "Cases", 1, false).toStdString());
        // With the total gone the object dumps as {"items":[...]}. Dropping its first brace with
        // mid(1) lets the raw total be put in front, giving for instance {"total": 1e308,
        // "items":[...]}.
        answer.erase("total");
        const QByteArray body
            = QByteArray("{\"total\": ") + c.total + ", " + QByteArray::fromStdString(answer.dump()).mid(1);
        server_->route("GET", kCatalog, jsonReply(body));
        open();
        ASSERT_TRUE(processUntil([&] { return idle(); })) << c.total;
        // The first case is the largest signed 64-bit value: a valid count, whose number of pages
        // is held at 2147483647, the largest 32-bit int. The next is beyond the signed 64-bit
        // range and falls back to one page.
        EXPECT_EQ(find<QLabel>("pageLabel")->text(), QString::fromLatin1(c.pageText)) << c.total;
        EXPECT_EQ(find<QPushButton>("next")->isEnabled(), c.next) << c.total;
        // A bad total is no failure of the load: the page shows no error text.
        EXPECT_EQ(find<QLabel>("errorText"), nullptr) << c.total;
    }
}

// A catalog answer far larger than the page asked for, or a label of a megabyte: the page draws
// one page of rows and cuts the label before laying it out.
TEST_F(OfficeTerminologyPageTest, ALargeCatalogAnswerDrawsOnePageOfCutLabels)
{
    struct Case {
        int entries;
        qsizetype labelLength;
    };
    // The first case is many rows with short labels, the second one row with a label of 1,048,576
    // characters.
    for (const Case c : { Case { 100000, 8 }, Case { 1, qsizetype(1) << 20 } }) {
        Json items = Json::array();
        for (int i = 0; i < c.entries; ++i) {
            items.push_back(Json { { "key", "key" + std::to_string(i) },
                { "label", std::string(size_t(c.labelLength), 'x') }, { "default_label", "Default" },
                { "is_custom", false }, { "version", 1 } });
        }
        server_->route("GET", kCatalog, jsonReply(Json { { "total", c.entries }, { "items", items } }));
        open();
        // The first body holds 100000 items, so the wait is given far more time than elsewhere.
        ASSERT_TRUE(processUntil([&] { return idle(); }, std::chrono::minutes(2)));
        ASSERT_TRUE(test::settlesWithoutWaiting([&] { return find<QLabel>("label") != nullptr; }, 5));
        EXPECT_LE(page_->findChildren<QLabel *>(QStringLiteral("label")).size(), 20) << c.entries;
        // Counts widgets of all kinds, so rows that were built under another name would show up
        // here too.
        EXPECT_LT(page_->findChildren<QWidget *>().size(), 600) << c.entries;
        for (const QLabel *label : page_->findChildren<QLabel *>()) {
            EXPECT_LE(label->text().size(), text_cut::shownLength + 1) << c.labelLength;
        }
        closePage();
    }
}

TEST_F(OfficeTerminologyPageTest, SavesTheTrimmedLabelThenInstallsTheOfficeLabels)
{
    server_->route(
        "GET", kCatalog, [](const FakeRequest &) { return jsonReply(entries(1, "Cases", 7, false)); });
    server_->route("PUT", "/api/v1/office/terminology/ar/cases", jsonReply("{}"));
    server_->route("GET", "/api/v1/office/terminology",
        jsonReply(R"({"overrides": {"ar": {"cases": "New"}, "en": {}}})"));
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    // The entry is not custom, so there is nothing to reset and no button for it.
    EXPECT_EQ(find<QPushButton>("reset"), nullptr);

    QTest::mouseClick(find<QPushButton>("edit"), Qt::LeftButton);
    auto *field = page_->findChild<QLineEdit *>(QStringLiteral("labelField"));
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("  New  "));
    QTest::keyClick(field, Qt::Key_Return);
    // Waiting for idle() alone could succeed before the save has begun. The request for the office
    // labels comes after the PUT, so its arrival shows that the save went through.
    ASSERT_TRUE(
        processUntil([&] { return server_->requestCount("/api/v1/office/terminology") == 1 && idle(); }));

    const auto puts = seen("PUT", "/api/v1/office/terminology/ar/cases");
    ASSERT_EQ(puts.size(), 1u);
    // The version is the 7 that the catalog gave for this entry, and the typed spaces are gone.
    // Comparing parsed JSON keeps member order and spacing out of the check.
    EXPECT_EQ(Json::parse(puts[0].body), Json::parse(R"({"label":"New","expected_version":7})"));
    // A newly made Strings already gives the new label, so it was installed for the whole
    // application and not just drawn on the page.
    EXPECT_EQ(Strings(QStringLiteral("ar"))(QStringLiteral("cases")), QStringLiteral("New"));
    // One load from opening the page and at least one more after the save.
    EXPECT_GE(seen("GET", kCatalog).size(), 2u);
}

TEST_F(OfficeTerminologyPageTest, RefusesBlankAndOverlongLabels)
{
    server_->route("GET", kCatalog, jsonReply(entries(1, "Cases", 1, false)));
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    QTest::mouseClick(find<QPushButton>("edit"), Qt::LeftButton);
    auto *field = page_->findChild<QLineEdit *>(QStringLiteral("labelField"));
    ASSERT_NE(field, nullptr);
    field->clear();
    // Types one character more than the field takes: of 73, 72 stay.
    QTest::keyClicks(field, QString(73, QLatin1Char('a')));
    EXPECT_EQ(field->text().size(), 72);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("    "));
    QTest::keyClick(field, Qt::Key_Return);
    // The condition never holds, so this simply runs the event loop for 100 ms, giving an unwanted
    // request time to reach the server before the count is checked.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server_->requestCount("/api/v1/office/terminology/ar/cases"), 0);
    EXPECT_FALSE(page_->controller().busy());
}

TEST_F(OfficeTerminologyPageTest, ConflictShowsTheTextAndReloads)
{
    server_->route("GET", kCatalog, jsonReply(entries(1, "Cases", 1, true)));
    server_->route("PUT", "/api/v1/office/terminology/ar/cases",
        jsonReply(R"({"error": {"code": "version_conflict"}})", 409));
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    const int loads = server_->requestCount(kCatalog);
    // Routed after the page has loaded, so the page still holds version 1 when it saves, and the
    // reload that follows the conflict brings the other label.
    server_->route("GET", kCatalog, jsonReply(entries(1, "Their label", 2, true)));
    page_->controller().saveLabel(page_->controller().model().record(0), QStringLiteral("Mine"));
    // Exactly one load more than before the save.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(kCatalog) == loads + 1 && idle(); }));
    EXPECT_EQ(find<QLabel>("message")->text(),
        QStringLiteral("The record has changed or this action is already recorded. Refresh and review before "
                       "retrying."));
    EXPECT_EQ(find<QLabel>("label")->text(), QStringLiteral("Their label"));
}

TEST_F(OfficeTerminologyPageTest, ResetSendsTheVersionAndShowsOnlyForCustomLabels)
{
    server_->route("GET", kCatalog, jsonReply(entries(1, "Matters", 4, true)));
    server_->route("POST", "/api/v1/office/terminology/en/cases/reset", jsonReply("{}"));
    server_->route("GET", "/api/v1/office/terminology", jsonReply(R"({"overrides": {}})"));
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    // Changes the language of the catalog, not that of the page, and loads the list again. The
    // reset path below then has "en" in it.
    page_->controller().chooseLanguage(QStringLiteral("en"));
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    EXPECT_EQ(seen("GET", kCatalog).back().query, QByteArrayLiteral("language=en&q=&page=1&page_size=20"));
    QTest::mouseClick(find<QPushButton>("reset"), Qt::LeftButton);
    ASSERT_TRUE(
        processUntil([&] { return server_->requestCount("/api/v1/office/terminology") == 1 && idle(); }));
    const auto posts = seen("POST", "/api/v1/office/terminology/en/cases/reset");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Json::parse(posts[0].body), Json::parse(R"({"expected_version":4})"));
}

TEST_F(OfficeTerminologyPageTest, OnlyTheLatestSearchIsShown)
{
    server_->route("GET", kCatalog, [](const FakeRequest &request) {
        if (request.query.contains("q=first")) {
            FakeReply reply = jsonReply(entries(1, "First", 1, false));
            // The first search is answered 300 ms late and the second at once, so the answers come
            // back in the reverse order of the requests.
            reply.delayBeforeHeaders = std::chrono::milliseconds(300);
            return reply;
        }
        return jsonReply(entries(1, "Second", 1, false));
    });
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    auto *search = find<QLineEdit>("search");
    QTest::keyClicks(search, QStringLiteral("first"));
    QTest::keyClick(search, Qt::Key_Return);
    search->clear();
    QTest::keyClicks(search, QStringLiteral("second"));
    QTest::keyClick(search, Qt::Key_Return);
    // Three loads: the opening and one for each press of Return.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(kCatalog) == 3 && idle(); }));
    // Longer than the 300 ms delay, so a late answer to the first search would have had time to
    // replace the rows.
    processUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(find<QLabel>("label")->text(), QStringLiteral("Second"));
}

TEST_F(OfficeTerminologyPageTest, APageClosedDuringAnEditDoesNothingMore)
{
    server_->route("GET", kCatalog, jsonReply(entries(1, "Cases", 7, false)));
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    server_->route("PUT", "/api/v1/office/terminology/ar/cases", held);
    server_->route("GET", "/api/v1/office/terminology",
        jsonReply(R"({"overrides": {"ar": {"cases": "New"}, "en": {}}})"));
    open();
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    const int loads = server_->requestCount(kCatalog);
    page_->controller().saveLabel(page_->controller().model().record(0), QStringLiteral("New"));
    // The PUT has to be at the server before the page closes; otherwise the test could pass
    // without an edit under way.
    ASSERT_TRUE(
        processUntil([&] { return server_->requestCount("/api/v1/office/terminology/ar/cases") == 1; }));

    const int connection = seen("PUT", "/api/v1/office/terminology/ar/cases").front().connection;
    closePage();
    // The held request's connection closes with the page, before the server answers it.
    EXPECT_TRUE(processUntil([&] { return server_->connectionClosed(connection); }));
    // Lets the held answer go once the page is gone, then leaves time for any follow-up request to
    // show itself.
    server_->releaseAll();
    processUntil([] { return false; }, std::chrono::milliseconds(200));
    // Neither the labels' refresh nor the list's reload follows, and nothing is installed.
    EXPECT_EQ(server_->requestCount("/api/v1/office/terminology"), 0);
    EXPECT_EQ(server_->requestCount(kCatalog), loads);
    EXPECT_NE(Strings(QStringLiteral("ar"))(QStringLiteral("cases")), QStringLiteral("New"));
}

TEST_F(OfficeTerminologyPageTest, ArabicPageLaysOutRightToLeft)
{
    server_->route("GET", kCatalog, jsonReply(entries(1, "القضايا", 1, false)));
    open("ar");
    ASSERT_TRUE(processUntil([&] { return idle(); }));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    auto *title = find<QLabel>("title");
    EXPECT_EQ(title->text(), QString::fromUtf8("مصطلحات المكتب"));
    // Maps the title's right edge into the page: in a right-to-left layout it lies beyond the
    // middle.
    EXPECT_GT(title->mapTo(page_, QPoint(title->width(), 0)).x(), page_->width() / 2);
    EXPECT_TRUE(test::firstColumnOnTheRight(find<QLabel>("label"), find<QPushButton>("edit")));
}

} // namespace
} // namespace rarade
