/*
 * Drives the private calendar's day page and its entry editor through their widgets, with the
 * device set to Oman's time, and compares the requests sent with exact UTC instants. EditorTest
 * opens an editor, presses chips and buttons and reads back the writes; DayTest opens a day and
 * follows its loads, including the reload after a deletion. Replies must be routed before the
 * action that triggers the request. Dialogs and pickers appear only after the event loop has run,
 * so they are awaited before use. One test without a fixture checks the date picker's default
 * range.
 */
#include "app/dashboard/personal/personal_calendar.h"
#include "app/dashboard/personal/personal_event_editor.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/shortcut_filter.h"
#include "tests/support/device_zone.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray kCalendar = QByteArrayLiteral("/api/v1/office/personal/calendar");

// The condition is never true, so the event loop runs for the full 30 ms. Tests use this before
// claiming that nothing was sent, to give an unwanted request time to show up.
void settle()
{
    processUntil([] { return false; }, std::chrono::milliseconds(30));
}

Json bodyOf(const test::FakeRequest &request)
{
    return Json::parse(request.body.toStdString());
}

// Decodes percent escapes fully, so a colon sent as %3A compares as a plain colon. A missing key
// reads as an empty string.
QString queryValue(const test::FakeRequest &request, const char *key)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// The device sits in Oman, as the office's devices do.
class CalendarTest : public test::PageTest {
protected:
    // Searches below the given root at any depth and gives null when nothing matches. The root is
    // a parameter because tests also look inside pickers and questions, not only in the page.
    template<class W> static W *child(QWidget *root, const QString &name)
    {
        return root->findChild<W *>(name);
    }
    // Clicks the button's centre with the mouse, as a user would. When the button is missing only
    // this helper stops; the test goes on.
    static void press(QWidget *root, const QString &name)
    {
        auto *button = child<QAbstractButton>(root, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // The device sits in Oman, as the office's devices do.
    test::DeviceZone zone_ { "Asia/Muscat" };
};

class EditorTest : public CalendarTest {
protected:
    // Noon on purpose differs from the nine o'clock at which a new entry is expected to start.
    const QDateTime day_ { QDate(2026, 1, 5), QTime(12, 0) };

    // Without an entry the editor creates a new one. The successful POST reply is routed here, so
    // a test that wants a failure has to route its own after this call.
    PersonalEventEditor &openEditor(std::optional<Json> entry = std::nullopt)
    {
        server_->route("POST", kCalendar, jsonReply("{}"));
        editor_ = &open<PersonalEventEditor>(day_, std::move(entry));
        return *editor_;
    }
    void setTitle(const char *title)
    {
        child<QLineEdit>(editor_, u"calendar-event-title"_qs)->setText(QLatin1String(title));
    }
    // Pressing a chip toggles it: a second press takes the reminder away again.
    void chip(int minutes) { press(editor_, QStringLiteral("calendar-reminder-%1").arg(minutes)); }
    // Every request that is not a GET, over the whole test and across all editors opened in it.
    std::vector<test::FakeRequest> writes() const
    {
        std::vector<test::FakeRequest> all;
        for (const auto &request : server_->requests()) {
            if (request.method != "GET") {
                all.push_back(request);
            }
        }
        return all;
    }
    // The number is the total of writes so far, not of this save. Waiting for busy() to end as
    // well makes sure that the reply has been handled, not just that the request arrived.
    void saveAndWait(size_t writesAfter)
    {
        press(editor_, u"calendar-save-event"_qs);
        ASSERT_TRUE(
            processUntil([&] { return writes().size() == writesAfter && !editor_->controller().busy(); }));
    }

    PersonalEventEditor *editor_ = nullptr;
};

// A stored entry, with id e1 and version 4, so saving it goes out as a PUT to the path ending in
// /e1.
Json appointment(const char *starts, const char *ends)
{
    return Json { { "id", "e1" }, { "version", 4 }, { "title", "Meeting" }, { "kind", "appointment" },
        { "starts_at", starts }, { "ends_at", ends } };
}

TEST_F(EditorTest, ANewEntryStartsAtNineForAnHourAndSavedAsANoteCoversTheOfficeDay)
{
    PersonalEventEditor &editor = openEditor();
    // The day was given at noon, yet the entry starts at 9:00: only the date is taken over.
    EXPECT_EQ(editor.controller().start(), QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    EXPECT_EQ(editor.controller().end(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    QStringList labels;
    // The chips are named by minutes before the start: 1440 is one day, 10080 is seven times that,
    // one week.
    for (int minutes : { 0, 5, 15, 30, 60, 1440, 10080 }) {
        auto *chipButton
            = child<QAbstractButton>(&editor, QStringLiteral("calendar-reminder-%1").arg(minutes));
        ASSERT_NE(chipButton, nullptr) << minutes;
        labels << chipButton->text();
    }
    EXPECT_EQ(labels,
        QStringList({ u"At start"_qs, u"5 min"_qs, u"15 min"_qs, u"30 min"_qs, u"60 min"_qs, u"1 day"_qs,
            u"1 week"_qs }));

    press(&editor, u"calendar-kind-note"_qs);
    setTitle("  Court fees  ");
    // Chosen in the order 10080, 0 but expected in the body as 0, 10080: reminders are sent in
    // ascending order.
    chip(10080);
    chip(0);
    saveAndWait(1);
    const auto sent = writes().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, kCalendar);
    const Json body = bodyOf(sent);
    // The expected list is not alphabetical, so the comparison covers the order of the keys as
    // well as their presence.
    std::vector<std::string> keys;
    for (const auto &item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "title", "notes", "kind", "starts_at", "ends_at", "reminders", "expected_version" }));
    // The blanks typed around the title are trimmed before sending.
    EXPECT_EQ(body["title"], "Court fees");
    EXPECT_EQ(body["kind"], "note");
    // As a note the entry gives up its nine to ten and spans 5 January in Oman, UTC+4: local
    // midnight is 20:00Z the day before, and the last second, 23:59:59, is 19:59:59Z.
    EXPECT_EQ(body["starts_at"], "2026-01-04T20:00:00.000Z");
    EXPECT_EQ(body["ends_at"], "2026-01-05T19:59:59.000Z");
    EXPECT_EQ(body["reminders"], Json::array({ 0, 10080 }));
    // A new entry has no stored version, which is sent as 0.
    EXPECT_EQ(body["expected_version"], 0);
}

TEST_F(EditorTest, ACreateSentAgainAfterAFailureCarriesTheSameKey)
{
    openEditor();
    // Replaces the success routed by openEditor(), in time because the POST leaves only on saving.
    server_->route("POST", kCalendar, jsonReply(R"({"message": "down"})", 500));
    setTitle("Visit");
    saveAndWait(1);
    // A failed save leaves the editor open with its content, so the second save repeats the same
    // creation.
    EXPECT_TRUE(editor_->isVisible());
    EXPECT_FALSE(child<QLabel>(editor_, u"calendar-event-error"_qs)->text().isEmpty());
    saveAndWait(2);
    const auto first = writes().at(0).header("Idempotency-Key");
    // Two absent or two empty keys would also compare equal, so the first is checked to be there
    // and not empty.
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->isEmpty());
    EXPECT_EQ(writes().at(1).header("Idempotency-Key"), first);
}

TEST_F(EditorTest, AnUntouchedStoredNoteKeepsItsInstants)
{
    server_->route("PUT", kCalendar + "/n1", jsonReply("{}"));
    // This note covers 10:30 to 11:15 local time, not a whole day. Changing only the title must
    // not stretch it to the day, as choosing the kind for a new entry does.
    openEditor(Json { { "id", "n1" }, { "version", 2 }, { "title", "Old" }, { "kind", "note" },
        { "starts_at", "2026-01-05T06:30:00.000Z" }, { "ends_at", "2026-01-05T07:15:00.000Z" } });
    setTitle("New");
    saveAndWait(1);
    const Json body = bodyOf(writes().front());
    EXPECT_EQ(writes().front().method, "PUT");
    EXPECT_EQ(body["title"], "New");
    EXPECT_EQ(body["starts_at"], "2026-01-05T06:30:00.000Z");
    EXPECT_EQ(body["ends_at"], "2026-01-05T07:15:00.000Z");
    // The version the entry was opened with goes back unchanged as the expected one.
    EXPECT_EQ(body["expected_version"], 2);
}

TEST_F(EditorTest, TheEndFollowsTheStartByAtMostThirtyOneDays)
{
    // One end instant for the fixed start, and whether saving it may reach the server.
    struct Case {
        const char *ends;
        bool sent;
    };
    // From 5 January 06:00Z to 5 February 06:00Z is 31 days of 86,400 s and still allowed. One
    // second more is refused, and so is an end equal to the start.
    const Case cases[] = {
        { "2026-02-05T06:00:00.000Z", true }, // exactly 2,678,400 s
        { "2026-02-05T06:00:01.000Z", false }, { "2026-01-05T06:00:00.000Z", false }, // equal to the start
    };
    server_->route("PUT", kCalendar + "/e1", jsonReply("{}"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ends);
        // Writes add up across the cases, so each case compares with the count before it: 0 for
        // the first, 1 for the other two.
        const size_t before = writes().size();
        openEditor(appointment("2026-01-05T06:00:00.000Z", c.ends));
        press(editor_, u"calendar-save-event"_qs);
        if (c.sent) {
            ASSERT_TRUE(processUntil([&] { return writes().size() == before + 1; }));
            EXPECT_EQ(bodyOf(writes().back())["ends_at"], c.ends);
        } else {
            // There is no request to wait for, so the loop gets a moment before the count is
            // compared.
            settle();
            EXPECT_EQ(writes().size(), before);
            EXPECT_EQ(child<QLabel>(editor_, u"calendar-event-error"_qs)->text(),
                u"End must follow start by no more than 31 days."_qs);
        }
        closePage();
    }
}

TEST_F(EditorTest, FiveRemindersAtMostAndOnesTheNewKindLacksStayChosen)
{
    openEditor();
    // Six presses with room for five: the last, 1440, is ignored and the first five stay.
    for (int minutes : { 0, 5, 15, 30, 60, 1440 }) {
        chip(minutes);
    }
    EXPECT_EQ(editor_->controller().reminders(), (std::set<int> { 0, 5, 15, 30, 60 }));
    // Letting go of 15 frees a place, and now 1440 is accepted.
    chip(15);
    chip(1440);
    EXPECT_EQ(editor_->controller().reminders(), (std::set<int> { 0, 5, 30, 60, 1440 }));

    press(editor_, u"calendar-kind-note"_qs);
    // A note offers no 5-minute chip, but the 5 chosen before the switch stays in the set and is
    // sent below.
    EXPECT_EQ(child<QAbstractButton>(editor_, u"calendar-reminder-5"_qs), nullptr);
    setTitle("Filing");
    saveAndWait(1);
    EXPECT_EQ(bodyOf(writes().front())["reminders"], Json::array({ 0, 5, 30, 60, 1440 }));
}

TEST_F(EditorTest, MovingTheStartADayOnMovesTheEnd)
{
    openEditor();
    // Opens the date picker first; the time picker follows once a date is taken.
    press(editor_, u"calendar-event-start"_qs);
    QWidget *picker = nullptr;
    ASSERT_TRUE(
        processUntil([&] { return (picker = child<QWidget>(editor_, u"datePicker"_qs)) != nullptr; }));
    auto *calendar = child<QCalendarWidget>(picker, u"calendar"_qs);
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    // Selecting a date in code does not emit activated, so the signal is emitted by hand, as a
    // double click or Enter on the day would do.
    calendar->setSelectedDate(QDate(2026, 1, 6));
    emit calendar->activated(QDate(2026, 1, 6));
    QWidget *times = nullptr;
    ASSERT_TRUE(processUntil([&] { return (times = child<QWidget>(editor_, u"timePicker"_qs)) != nullptr; }));
    // The time picker starts from the entry's present start, so accepting it unchanged moves the
    // date alone.
    EXPECT_EQ(child<QTimeEdit>(times, u"time"_qs)->time(), QTime(9, 0));
    child<QDialogButtonBox>(times, QString())->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(processUntil([&] { return editor_->controller().start().date() == QDate(2026, 1, 6); }));
    // The hour between start and end is kept: 9:00 to 10:00 on the 5th becomes 9:00 to 10:00 on
    // the 6th.
    EXPECT_EQ(editor_->controller().end(), QDateTime(QDate(2026, 1, 6), QTime(10, 0)));
}

TEST_F(EditorTest, AnEmptyTitleIsRequiredAndSendsNothing)
{
    openEditor();
    // Blanks alone count as empty, in line with the trimming of titles.
    setTitle("   ");
    press(editor_, u"calendar-save-event"_qs);
    settle();
    EXPECT_TRUE(writes().empty());
    auto *error = child<QLabel>(editor_, u"calendar-event-title-error"_qs);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), u"Required"_qs);
}

TEST(DatePicker, WithoutARangeOffersNineteenFiftyToTwentyOneHundred)
{
    // The host is never shown; it only serves as the parent under which the picker is found.
    QWidget host;
    auto choice = forms::chooseDate(&host, QStringLiteral("Day"), QDate(2026, 1, 5));
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(processUntil(
        [&] { return (calendar = host.findChild<QCalendarWidget *>(u"calendar"_qs)) != nullptr; }));
    EXPECT_EQ(calendar->minimumDate(), QDate(1950, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    // The picker is closed and the loop run once more while the host still exists, so the closing
    // is handled before the host goes away.
    calendar->window()->close();
    settle();
}

class DayTest : public CalendarTest {
protected:
    // The reply is routed first because the day loads on opening. The time of 15:30 lets tests see
    // that the page works with the whole day and not from the given moment.
    PersonalCalendarDay &openDay(const Json &items)
    {
        server_->route("GET", kCalendar, jsonReply(Json { { "items", items } }));
        day_ = &open<PersonalCalendarDay>(QDateTime(QDate(2026, 1, 5), QTime(15, 30)));
        EXPECT_TRUE(processUntil([this] { return !day_->controller().loading(); }));
        return *day_;
    }
    PersonalCalendarDay *day_ = nullptr;
};

TEST_F(DayTest, AnEmptyDayIsAskedFromLocalMidnightToTheNext)
{
    PersonalCalendarDay &day = openDay(Json::array());
    EXPECT_EQ(day.windowTitle(), u"My appointments and notes — 2026/1/5"_qs);
    const auto gets = requestsTo(kCalendar, "GET");
    // An ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(gets.size(), 1u);
    // Midnight in Oman is 20:00Z, so 5 January runs from 20:00Z on the 4th to 20:00Z on the 5th,
    // exactly 24 hours.
    EXPECT_EQ(queryValue(gets.front(), "start"), u"2026-01-04T20:00:00.000Z"_qs);
    EXPECT_EQ(queryValue(gets.front(), "end"), u"2026-01-05T20:00:00.000Z"_qs);
    auto *empty = child<QLabel>(&day, u"calendar-empty"_qs);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), u"No appointments or notes for this day"_qs);
}

TEST_F(DayTest, AFailureReadsAsItsTextAndPressingItReloads)
{
    server_->route("GET", kCalendar, jsonReply(R"({"message": "Calendar closed"})", 503));
    // Opened directly, because openDay() would route a successful reply over the failure.
    day_ = &open<PersonalCalendarDay>(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    ASSERT_TRUE(processUntil([this] { return day_->controller().errorText().has_value(); }));
    auto *error = child<QPushButton>(day_, u"calendar-error"_qs);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), *day_->controller().errorText());
    // The good reply has to be in place before the press, which starts the reload.
    server_->route("GET", kCalendar, jsonReply(R"({"items": []})"));
    press(day_, u"calendar-error"_qs);
    // The failed load counts as the first GET, the reload as the second.
    ASSERT_TRUE(processUntil(
        [this] { return requestsTo(kCalendar, "GET").size() == 2 && !day_->controller().loading(); }));
    EXPECT_FALSE(day_->controller().errorText().has_value());
}

TEST_F(DayTest, DeletingAnEntryAsksSendsItsVersionAndReloadsTheDay)
{
    // The slash in the id must not split the path, so the request is expected at a%2Fb, as one
    // segment.
    PersonalCalendarDay &day = openDay(Json::array(
        { Json { { "id", "a/b" }, { "version", 3 }, { "title", "Lunch" }, { "kind", "appointment" },
            { "starts_at", "2026-01-05T08:00:00.000Z" }, { "ends_at", "2026-01-05T09:00:00.000Z" } } }));
    server_->route("DELETE", kCalendar + "/a%2Fb", jsonReply("{}"));
    // Entries are named by their position in the list, counted from 0.
    press(&day, u"calendar-entry-0"_qs);
    PersonalEventEditor *editor = nullptr;
    ASSERT_TRUE(processUntil([&] { return (editor = day.findChild<PersonalEventEditor *>()) != nullptr; }));
    press(editor, u"calendar-delete-event"_qs);
    QWidget *question = nullptr;
    // The first press only asks. The request leaves after the question, a child of the editor, is
    // answered with its own delete button.
    ASSERT_TRUE(processUntil(
        [&] { return (question = child<QWidget>(editor, u"calendar-delete-question"_qs)) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), u"Delete event and reminders?"_qs);
    press(question, u"delete"_qs);
    // A second GET shows that the day was loaded again after the deletion.
    ASSERT_TRUE(processUntil(
        [&] { return requestsTo(kCalendar, "GET").size() == 2 && !day.controller().loading(); }));
    const auto deletes = requestsTo(kCalendar + "/a%2Fb", "DELETE");
    ASSERT_EQ(deletes.size(), 1u);
    // The whole body is compared: the entry's version 3 and no other field.
    EXPECT_EQ(bodyOf(deletes.front()), (Json { { "expected_version", 3 } }));
}

TEST_F(CalendarTest, InArabicTheDayAndTheEditorReadRightToLeft)
{
    language_ = "ar";
    server_->route("GET", kCalendar,
        jsonReply(Json { { "items",
            Json::array({ appointment("2026-01-05T06:00:00.000Z", "2026-01-05T07:00:00.000Z") }) } }));
    auto &day = open<PersonalCalendarDay>(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    ASSERT_TRUE(processUntil([&] { return !day.controller().loading(); }));
    EXPECT_TRUE(test::laidOutRightToLeft(&day));
    // The day is closed first, so the editor is measured on its own as a page and not as a child
    // of the day.
    closePage();
    auto &editor = open<PersonalEventEditor>(QDateTime(QDate(2026, 1, 5), QTime(9, 0)), std::nullopt);
    EXPECT_TRUE(test::laidOutRightToLeft(&editor));
}

} // namespace
} // namespace rarade
