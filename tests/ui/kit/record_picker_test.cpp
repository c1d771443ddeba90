/*
 * Drives the record picker against a fake server and checks both sides: the query strings it
 * sends, and the rows, pager and messages it shows. Opening a picker already sends the first
 * request, so each test sets its route before it opens one. The fixture's helpers then wait for
 * loading to end and read widgets by object name. Two tests go another way: one runs the dialog
 * through forms::pickRecord and acts on it from a timer, and the last saves screenshots.
 */
#include "kit_test_support.h"

#include "app/ui/kit/record_picker.h"
#include "tests/support/page_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rarade;
using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

namespace {

// The answer after a delay: an older request's answer may then arrive after a newer one's.
FakeReply delayedReply(const Json &body, std::chrono::milliseconds delay)
{
    FakeReply reply = jsonReply(body);
    reply.delayBeforeHeaders = delay;
    return reply;
}

const QByteArray kCases = QByteArrayLiteral("/api/v1/cases");

// Ids and names count from 1, so the first row of the default list is "Case 1". The result is a
// bare array, one of the two answer shapes the picker is tested with.
Json caseList(int count, const std::string &prefix = "Case ")
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        Json item = Json::object();
        item["id"] = i + 1;
        item["name"] = prefix + std::to_string(i + 1);
        items.push_back(item);
    }
    return items;
}

// total is independent of the number of items, so page(20, 41) is a full page of a longer list. It
// is a Json so that a fraction can be sent too; nullopt leaves the key out altogether.
Json page(int count, std::optional<Json> total)
{
    Json answer = Json::object();
    answer["items"] = caseList(count);
    if (total) {
        answer["total"] = *total;
    }
    return answer;
}

// picker_ points at the picker opened last. settle, find, shown and pagerShown all use it, so
// open() has to come before them.
class RecordPickerTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // A fatal failure here returns before the base fixture is set up, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(registerApplicationFonts());
        Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
        PageTest::SetUp();
    }
    RecordPicker &open(
        const char *source = "cases", url::QueryItems filters = {}, const char *language = "en")
    {
        // Set before the picker is built, since its texts are checked right after construction and
        // loading.
        language_ = language;
        picker_ = &PageTest::open<RecordPicker>(QString::fromLatin1(source), std::move(filters));
        return *picker_;
    }
    bool settle()
    {
        // Returns at once if nothing is loading, so it relies on a click or search marking the
        // controller as loading before control comes back to the test.
        return processUntil([this] { return !picker_->controller().loading(); });
    }
    // Raw query strings of the GET requests to one path, so order and escaping of the parameters
    // are compared as well.
    std::vector<QByteArray> queries(const QByteArray &path = kCases) const
    {
        std::vector<QByteArray> out;
        for (const FakeRequest &request : requestsTo(path, "GET")) {
            out.push_back(request.query);
        }
        return out;
    }
    template<class W> W *find(const char *name) const
    {
        return picker_->findChild<W *>(QString::fromLatin1(name));
    }
    QStringList shown(const char *name) const
    {
        QStringList out;
        for (QLabel *label : picker_->findChildren<QLabel *>(QString::fromLatin1(name))) {
            // isVisibleTo asks whether the label would show if the picker did, so the result does
            // not depend on the dialog's own window being visible.
            if (label->isVisibleTo(picker_)) {
                out << label->text();
            }
        }
        return out;
    }
    // The "next" button stands for the whole pager.
    bool pagerShown() const { return find<QPushButton>("next")->isVisibleTo(picker_); }

    RecordPicker *picker_ = nullptr;
};

} // namespace

// The pager is expected as soon as there are more than 20 records. A bare list is counted by its
// length, a fractional total of 21.7 counts as 21, and an object with three items and no total
// gets no pager.
TEST_F(RecordPickerTest, FirstRequestAndThePagerPast20)
{
    struct Case {
        const char *name;
        Json answer;
        bool pager;
    };
    const std::vector<Case> cases {
        { "20 with total", page(20, Json(20)), false },
        { "21 by total", page(20, Json(21)), true },
        { "a bare list of 21", caseList(21), true },
        { "a bare list of 20", caseList(20), false },
        { "total as a fraction", page(20, Json(21.7)), true },
        { "object without total", page(3, std::nullopt), false },
    };
    for (const Case &c : cases) {
        server_->route("GET", kCases, jsonReply(c.answer));
        open();
        ASSERT_TRUE(settle()) << c.name;
        // The last query is the one this case's picker sent; earlier cases used the same server.
        EXPECT_EQ(queries().back(), QByteArrayLiteral("q=&page=1&page_size=20")) << c.name;
        EXPECT_EQ(pagerShown(), c.pager) << c.name;
        if (c.pager) {
            // 21 records at 20 a page make two pages, the second holding one record.
            EXPECT_EQ(find<QLabel>("page")->text(), QStringLiteral("1 / 2")) << c.name;
            EXPECT_FALSE(find<QPushButton>("previous")->isEnabled()) << c.name;
            EXPECT_TRUE(find<QPushButton>("next")->isEnabled()) << c.name;
            EXPECT_EQ(picker_->controller().total(), 21) << c.name;
        }
        EXPECT_EQ(shown("rowTitle").value(0), QStringLiteral("Case 1")) << c.name;
    }
    // The fixed English texts do not depend on the answer, so they are read once, from the picker
    // of the last case.
    EXPECT_EQ(find<QLabel>("title")->text(), QStringLiteral("Find a case"));
    EXPECT_EQ(find<QLineEdit>("search")->placeholderText(),
        QStringLiteral("Client, case / internal file number or phone"));
    EXPECT_EQ(find<QToolButton>("searchButton")->toolTip(), QStringLiteral("Search"));
}

TEST_F(RecordPickerTest, PagingAndSearchingAskForTheirPage)
{
    server_->route("GET", kCases, jsonReply(page(20, Json(41))));
    open();
    ASSERT_TRUE(settle());
    find<QPushButton>("next")->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(find<QLabel>("page")->text(), QStringLiteral("2 / 3"));
    find<QPushButton>("next")->click();
    ASSERT_TRUE(settle());
    // 3 × 20 reaches 41: no next page.
    EXPECT_FALSE(find<QPushButton>("next")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("previous")->isEnabled());
    // Back to page 2, so that the search that follows has a page to reset: its query must say
    // page=1.
    find<QPushButton>("previous")->click();
    ASSERT_TRUE(settle());
    // The spaces at the ends must be gone from the query, while the one between the words is sent
    // as %20.
    find<QLineEdit>("search")->setText(QStringLiteral("  Salma al-Harthi "));
    QTest::keyClick(find<QLineEdit>("search"), Qt::Key_Return);
    ASSERT_TRUE(settle());
    // Searching again with unchanged text still sends a request, which accounts for the repeated
    // last query.
    find<QToolButton>("searchButton")->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(queries(),
        (std::vector<QByteArray> { "q=&page=1&page_size=20", "q=&page=2&page_size=20",
            "q=&page=3&page_size=20", "q=&page=2&page_size=20", "q=Salma%20al-Harthi&page=1&page_size=20",
            "q=Salma%20al-Harthi&page=1&page_size=20" }));

    // A failed page change keeps the new page and shows the failure in place of the rows.
    server_->route("GET", kCases, jsonReply(Json::object(), 500));
    // The last search left the picker on page 1, so this asks for page 2.
    find<QPushButton>("next")->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(picker_->controller().page(), 2);
    EXPECT_TRUE(picker_->controller().error());
    EXPECT_EQ(shown("message"), QStringList { *picker_->controller().error() });
    EXPECT_TRUE(shown("rowTitle").isEmpty());
}

TEST_F(RecordPickerTest, FiltersGoOnTopOfThePickersOwnParameters)
{
    server_->route("GET", QByteArrayLiteral("/api/v1/hr/employees"), jsonReply(Json::array()));
    // page_size is a parameter the picker sends itself, so the filter's 50 replaces the 20 in its
    // place; status is new and goes at the end.
    open("hr/employees",
        { { QStringLiteral("page_size"), QStringLiteral("50") },
            { QStringLiteral("status"), QStringLiteral("open") } });
    ASSERT_TRUE(settle());
    EXPECT_EQ(queries(QByteArrayLiteral("/api/v1/hr/employees")),
        std::vector<QByteArray> { "q=&page=1&page_size=50&status=open" });
    EXPECT_EQ(find<QLabel>("title")->text(), QStringLiteral("Employees"));
    EXPECT_EQ(shown("message"), QStringList { QStringLiteral("No matching records") });
    EXPECT_FALSE(pagerShown());
}

// Two requests are under way at once, the empty one from opening and the search for "new".
// Whichever answer comes first, only the newer one's rows, total and loading state may show.
TEST_F(RecordPickerTest, OnlyTheLatestAnswerCounts)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds older;
        // Held until the test lets it go: a delay could run out on a loaded machine before the
        // test looks at the state between the two answers.
        bool newerHeld;
    };
    for (const Case c : { Case { "older answer arrives last", std::chrono::milliseconds(500), false },
             Case { "older answer arrives first", {}, true } }) {
        // The handler takes c by value because the server keeps it beyond this statement. It tells
        // the two requests apart by their query.
        server_->route("GET", kCases, [c](const FakeRequest &request) {
            const bool newer = request.query.startsWith("q=new");
            // Different lengths and prefixes show which answer was used: two "New" rows or five
            // "Old" ones.
            Json items = caseList(newer ? 2 : 5, newer ? "New " : "Old ");
            FakeReply reply = delayedReply(items, newer ? std::chrono::milliseconds(0) : c.older);
            reply.holdUntilReleased = newer && c.newerHeld;
            return reply;
        });
        open();
        picker_->controller().search(QStringLiteral("new"));
        // Both requests must have reached the server before the timing below means anything.
        ASSERT_TRUE(processUntil([this] { return server_->requestCount() >= 2; }));
        // A condition that is never true makes processUntil a plain wait that keeps handling
        // events.
        processUntil([] { return false; }, std::chrono::milliseconds(250));
        if (c.newerHeld) {
            // The older answer has come and gone; the spinner stays for the newer one.
            EXPECT_TRUE(picker_->controller().loading()) << c.name;
            EXPECT_EQ(picker_->controller().rows().rowCount(), 0) << c.name;
            EXPECT_TRUE(find<QWidget>("spinner")->isVisibleTo(picker_)) << c.name;
            server_->releaseAll();
        }
        ASSERT_TRUE(settle()) << c.name;
        // Together with the 250 ms above this makes 650 ms, past the older answer's 500 ms delay,
        // so a late answer that overwrote the rows would be seen.
        processUntil([] { return false; }, std::chrono::milliseconds(400));
        EXPECT_EQ(shown("rowTitle"), (QStringList { QStringLiteral("New 1"), QStringLiteral("New 2") }))
            << c.name;
        EXPECT_EQ(picker_->controller().total(), 2) << c.name;
        EXPECT_FALSE(picker_->controller().loading()) << c.name;
        closePage();
        processUntil([] { return false; }, std::chrono::milliseconds(100));
    }
}

TEST_F(RecordPickerTest, AnAnswerAfterTheDialogClosedChangesNothing)
{
    server_->route("GET", kCases, delayedReply(caseList(3), std::chrono::milliseconds(200)));
    RecordPicker &picker = open();
    picker.reject();
    // Twice the 200 ms delay, so the answer had time to arrive. loading() remaining true shows
    // that it was dropped completely, not just kept out of the rows.
    processUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_TRUE(picker.controller().loading());
    EXPECT_EQ(picker.controller().rows().rowCount(), 0);
}

TEST_F(RecordPickerTest, RowsShowTitleAndDetailsAndATapReturnsTheRecord)
{
    // One record for each way to a title: the name, then the number when there is no name, then
    // the Arabic placeholder when the name is empty. The second line joins the details that are
    // present, so the last record has none.
    Json items = Json::parse(R"([
        {"id": 7, "name": "Salma", "phone": "+968 9123", "court": "Muscat", "branch": "Sohar"},
        {"id": 8, "number": 42, "branch": "Nizwa"},
        {"id": 9, "name": ""}
    ])");
    server_->route("GET", kCases, jsonReply(items));
    std::optional<Json> picked;
    // runToEnd does not return until the dialog is done, so the code that clicks in it is queued
    // first and runs from the event loop. Capturing by reference works because this function is
    // still waiting at that point.
    QTimer::singleShot(0, [&] {
        processUntil([&] {
            // pickRecord does not hand out its dialog, so it is looked up among the visible
            // top-level windows.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *p = qobject_cast<RecordPicker *>(w);
                    p && p->isVisible() && !p->controller().loading()) {
                    return true;
                }
            }
            return false;
        });
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *p = qobject_cast<RecordPicker *>(w);
            if (!p || !p->isVisible()) {
                continue;
            }
            QStringList titles, subtitles;
            for (QLabel *label : p->findChildren<QLabel *>(QStringLiteral("rowTitle"))) {
                titles << label->text();
            }
            for (QLabel *label : p->findChildren<QLabel *>(QStringLiteral("rowSubtitle"))) {
                subtitles << label->text();
            }
            EXPECT_EQ(titles,
                (QStringList {
                    QStringLiteral("Salma"), QStringLiteral("42"), QStringLiteral("سجل بدون اسم") }));
            EXPECT_EQ(subtitles,
                (QStringList {
                    QStringLiteral("+968 9123 · Muscat · Sohar"), QStringLiteral("Nizwa"), QString() }));
            // The title label sits two levels below the widget that takes the click. Index 1 is
            // the second record, id 8, so returning the first row by mistake would show.
            QWidget *row = p->findChildren<QLabel *>(QStringLiteral("rowTitle"))
                               .value(1)
                               ->parentWidget()
                               ->parentWidget();
            QTest::mouseClick(row, Qt::LeftButton);
        }
    });
    picked = test::runToEnd(forms::pickRecord(nullptr, context(), QStringLiteral("cases")));
    ASSERT_TRUE(picked);
    EXPECT_EQ(json::integer(*picked, "id"), 8);

    // Cancel: no record.
    QTimer::singleShot(0, [&] {
        // A fixed wait is enough here, as the title and the cancel button do not depend on the
        // server's answer.
        processUntil([] { return false; }, std::chrono::milliseconds(100));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<RecordPicker *>(w); p && p->isVisible()) {
                EXPECT_EQ(p->findChild<QPushButton *>(QStringLiteral("cancel"))->text(),
                    Strings(QStringLiteral("ar"))(QStringLiteral("cancel")));
                EXPECT_EQ(p->findChild<QLabel *>(QStringLiteral("title"))->text(),
                    Strings(QStringLiteral("ar"))(QStringLiteral("pickClient")));
                EXPECT_TRUE(test::laidOutRightToLeft(p));
                QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
            }
        }
    });
    // Set after the timer is queued but before context() is called. The queued code runs only
    // inside runToEnd, so it meets the Arabic dialog.
    language_ = "ar";
    EXPECT_FALSE(test::runToEnd(forms::pickRecord(nullptr, context(), QStringLiteral("clients"))));
}

namespace {

class RecordPickerScreenshots : public test::ScreenshotTest { };

} // namespace

// The picker over its second page of 41 cases, for a person to look at in both languages.
TEST_F(RecordPickerScreenshots, TheListWithItsPager)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        server_->route("GET", kCases, jsonReply(page(20, Json(41))));
        auto &picker = open<RecordPicker>(QStringLiteral("cases"), url::QueryItems {});
        ASSERT_TRUE(processUntil([&] { return !picker.controller().loading(); }));
        // Page 2 of 3 is the one where both pager buttons can be used, so the picture shows them
        // enabled.
        picker.findChild<QPushButton *>(QStringLiteral("next"))->click();
        ASSERT_TRUE(processUntil([&] { return !picker.controller().loading(); }));
        picker.resize(480, 640);
        save(picker, QStringLiteral("record-picker-") + QLatin1String(language));
        // Closes this picker before the next language opens its own.
        closePage();
    }
}
