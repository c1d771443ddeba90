/*
 * Drives the notification choices page through its own widgets against a scripted server, then
 * checks what the page shows and what it sends. A test routes its replies, opens the page, flips
 * switches or clicks buttons, and waits until the controller neither loads nor saves before it
 * looks at anything. Later routes for the same method and path take over from earlier ones, so one
 * page can be led from a refusal to a pending write to a refresh. The helpers all work on the page
 * last stored in page_, which therefore has to be opened first. The demo test swaps the session
 * instead of scripting replies.
 */
#include "app/dashboard/notifications/notification_preferences.h"
#include "app/dashboard/notifications/notification_preferences_page.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/support/check_box_click.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Loading and saving share this path, so requests are told apart by method alone: GET loads, PUT
// saves.
const QByteArray kPath = QByteArrayLiteral("/api/v1/notifications/preferences");

// Groups 0 and 2 and a kind of priority 3, which is never shown; no kind of group 1.
constexpr const char *kPreferences = R"({
    "catalog": [
        {"id": "case_mention", "priority": 0, "label_ar": "الإشارات في القضايا", "label_en": "Case mentions"},
        {"id": "deadline_due", "priority": 0, "label_ar": "المواعيد العاجلة", "label_en": "Urgent deadlines"},
        {"id": "office_news", "priority": 2, "label_ar": "أخبار المكتب", "label_en": "Office news"},
        {"id": "hidden_kind", "priority": 3, "label_ar": "مخفي", "label_en": "Hidden"}
    ],
    "choices": {"deadline_due": false, "retired_kind": true},
    "revision": 7
})";

class NotificationPreferencesTest : public test::PageTest {
protected:
    // Waits for the first load to end, whether it succeeded or failed. The wait uses EXPECT
    // because ASSERT returns without a value and cannot stand in a function that returns a
    // reference.
    NotificationPreferencesPage &openPage(const char *language = "en")
    {
        language_ = language;
        page_ = &open<NotificationPreferencesPage>();
        EXPECT_TRUE(processUntil([this] { return settled(); }));
        return *page_;
    }
    // Says only that nothing is under way. A load or save that failed counts as settled too, so
    // callers check the outcome themselves.
    bool settled() const { return !page_->controller().loading() && !page_->controller().saving(); }
    template<class W> W *find(const QString &name) const { return page_->findChild<W *>(name); }
    // Null when the page has no switch for the id, which tests use to show that a kind is not
    // offered.
    QCheckBox *toggle(const char *id) const
    {
        return find<QCheckBox>(QStringLiteral("notification-choice-") + QLatin1String(id));
    }
    QPushButton *button(const char *name) const { return find<QPushButton>(QLatin1String(name)); }
    // Unlike click(), this does not ask for an enabled target, so it can also try a switch on a
    // held page. The ASSERT leaves only this helper; the calling test runs on.
    void flip(const char *id)
    {
        QCheckBox *box = toggle(id);
        ASSERT_NE(box, nullptr) << id;
        test::clickIndicator(box);
    }
    // The enabled check makes a disabled button fail here by name, rather than later as a wait
    // that runs out.
    void click(const char *name)
    {
        QPushButton *target = button(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isEnabled()) << name;
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // Empty when the label is hidden, even if it still carries text. isVisibleTo asks about the
    // label relative to the page, so the answer does not depend on the page's window being on
    // screen.
    QString errorShown() const
    {
        auto *error = find<QLabel>(QStringLiteral("notification-choices-error"));
        return error->isVisibleTo(page_) ? error->text() : QString();
    }
    // The saves the server received, as JSON bodies.
    std::vector<Json> saves() const
    {
        std::vector<Json> bodies;
        for (const auto &request : requestsTo(kPath, "PUT")) {
            bodies.push_back(json::parse(request.body));
        }
        return bodies;
    }
    // The count is the total of PUTs since the test began, not those of this call: three saves in
    // one test pass 1, 2 and 3. Both conditions are needed, since settled() can still be true from
    // before the click took effect.
    void saveAndSettle(size_t count)
    {
        click("save-notification-choices");
        ASSERT_TRUE(processUntil([&] { return settled() && requestsTo(kPath, "PUT").size() == count; }));
    }

    // Set by openPage(), or by a test that has to look at the page before its load ends.
    NotificationPreferencesPage *page_ = nullptr;
};

// Each row is one reply to the load. Error statuses and bodies of the wrong shape must both end in
// a message, no switches and a working refresh.
TEST_F(NotificationPreferencesTest, ALoadThatFailsShowsWhyAndLeavesNothingToSwitch)
{
    const QString setup = QStringLiteral(
        "The office server needs the new notification setup. Existing notifications are unchanged.");
    const QString retry = QStringLiteral("Unable to load choices. Retry.");
    const struct {
        const char *what;
        FakeReply reply;
        QString shown; // empty: the failure text of the server's refusal
    } rows[] = {
        { "not set up", jsonReply(R"({"detail": "Not Found"})", 404), setup },
        { "unavailable", jsonReply(R"({"detail": "down"})", 503), setup },
        { "refused", jsonReply(R"({"error": {"code": "forbidden"}})", 403), QString() },
        { "a list", jsonReply("[]"), retry },
        { "no revision", jsonReply(R"({"catalog": [], "choices": {}})"), retry },
        { "a choice not a truth value",
            jsonReply(R"({"catalog": [], "choices": {"a": "no"}, "revision": 1})"), retry },
        { "a row without id", jsonReply(R"({"catalog": [{"priority": 0}], "revision": 1})"), retry },
    };
    // The row's reply is routed before the page opens, because opening is what starts the load.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        server_->route("GET", kPath, row.reply);
        openPage();
        const QString shown = errorShown();
        // For the refusal the exact wording is left open. It only has to be there and differ from
        // the setup and retry texts, so a 403 is not mistaken for either case.
        if (row.shown.isEmpty()) {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_NE(shown, setup);
            EXPECT_NE(shown, retry);
        } else {
            EXPECT_EQ(shown, row.shown);
        }
        // Without a catalog there is nothing to enable or disable, while refresh stays available
        // as the way out.
        EXPECT_FALSE(button("enable-all-notification-choices")->isEnabled());
        EXPECT_FALSE(button("disable-all-notification-choices")->isEnabled());
        EXPECT_TRUE(button("refresh-notification-choices")->isEnabled());
        EXPECT_TRUE(page_->findChildren<QCheckBox *>().isEmpty());
        // Ends this row's page so that the next row starts with a fresh one and no message left
        // over.
        closePage();
    }
}

TEST_F(NotificationPreferencesTest, KindsAreGroupedByPriorityAndOnUnlessChosenOff)
{
    // The reply is held back so that the loading state lasts long enough to be examined.
    FakeReply held = jsonReply(kPreferences);
    held.holdUntilReleased = true;
    server_->route("GET", kPath, held);
    language_ = "en";
    // Opened directly, as openPage() would wait for a load that cannot finish before releaseAll().
    page_ = &open<NotificationPreferencesPage>();
    // While loading only the progress indicator shows.
    ASSERT_TRUE(processUntil([&] { return requestsTo(kPath, "GET").size() == 1; }));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("notification-choices-loading"))->isVisible());
    EXPECT_FALSE(button("save-notification-choices")->isVisible());
    server_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return settled(); }));

    EXPECT_EQ(find<QLabel>(QStringLiteral("notification-group-0"))->text(), u"Urgent and priority"_qs);
    // A group without kinds gets no heading either.
    EXPECT_EQ(find<QLabel>(QStringLiteral("notification-group-1")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("notification-group-2"))->text(), u"General updates"_qs);
    EXPECT_EQ(toggle("hidden_kind"), nullptr);
    // Four catalog rows less the one of priority 3 leave three switches.
    EXPECT_EQ(page_->findChildren<QCheckBox *>().size(), 3);
    // The stored choices name only deadline_due among the shown kinds, as false. case_mention and
    // office_news have no entry and so start switched on.
    EXPECT_TRUE(toggle("case_mention")->isChecked());
    EXPECT_FALSE(toggle("deadline_due")->isChecked());
    EXPECT_TRUE(toggle("office_news")->isChecked());
    EXPECT_EQ(toggle("office_news")->accessibleName(), u"Office news"_qs);
    // The examples have no object name to look up, so the texts of all labels are gathered. With
    // groups 0 and 2 present, the first example must be among them and the second must not.
    QStringList texts;
    for (const QLabel *label : page_->findChildren<QLabel *>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(u"Example: You were mentioned in your client’s case."_qs));
    EXPECT_FALSE(texts.contains(u"Example: Tomorrow’s cases are assigned. Check your bag."_qs));
    // Nothing changed yet.
    EXPECT_FALSE(button("save-notification-choices")->isEnabled());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("notification-choices-saving"))->isVisible());
}

TEST_F(NotificationPreferencesTest, ASaveSendsTheChoicesHeldWithTheRevisionItWasBasedOn)
{
    server_->route("GET", kPath, jsonReply(kPreferences));
    server_->route("PUT", kPath, jsonReply(R"({"revision": 8})"));
    openPage();

    // A touched switch is sent; a kind never chosen is not, and an id the server still holds stays.
    flip("deadline_due");
    // Loaded as false, so one flip turns it on.
    EXPECT_TRUE(toggle("deadline_due")->isChecked());
    saveAndSettle(1);
    // case_mention and office_news look switched on but were never chosen, so they are left out;
    // retired_kind has no switch and still goes along. The base is 7, the revision that was
    // loaded.
    EXPECT_EQ(saves().at(0),
        Json::parse(R"({"choices": {"deadline_due": true, "retired_kind": true}, "expected_revision": 7})"));
    EXPECT_EQ(notices_, QStringList { u"Notification choices saved."_qs });
    // After a successful save the page matches the server again, so there is nothing left to send.
    EXPECT_FALSE(button("save-notification-choices")->isEnabled());

    // "Disable all" covers every catalog id, the hidden kind too, and drops the others; the saved
    // revision is the next one's base.
    click("disable-all-notification-choices");
    for (QCheckBox *box : page_->findChildren<QCheckBox *>()) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    saveAndSettle(2);
    EXPECT_EQ(saves().at(1),
        Json::parse(R"({"choices": {"case_mention": false, "deadline_due": false, "office_news": false,
            "hidden_kind": false}, "expected_revision": 8})"));
    // Changes the switches only. No PUT leaves before the save, so the new reply can still be
    // routed after this click.
    click("enable-all-notification-choices");
    server_->route("PUT", kPath, jsonReply(R"({"revision": 9})"));
    saveAndSettle(3);
    EXPECT_EQ(saves().at(2).at("choices"),
        Json::parse(
            R"({"case_mention": true, "deadline_due": true, "office_news": true, "hidden_kind": true})"));
    // The second save was still answered with revision 8, so the third is based on 8. The 9 routed
    // just above is the reply to this third save and cannot be its base.
    EXPECT_EQ(saves().at(2).at("expected_revision"), 8);

    // Each save is its own action.
    const QRegularExpression key(QRegularExpression::anchoredPattern(u"[0-9a-f]{48}"_qs));
    QStringList keys;
    for (const auto &request : requestsTo(kPath, "PUT")) {
        keys << QString::fromLatin1(request.header("Idempotency-Key").value_or(QByteArray()));
        EXPECT_TRUE(key.match(keys.last()).hasMatch()) << keys.last().toStdString();
    }
    // Three saves must leave three keys once duplicates are gone; a reused key would leave fewer.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(NotificationPreferencesTest, ARefusedSaveKeepsTheChoicesAndAPendingWriteHoldsThePage)
{
    server_->route("GET", kPath, jsonReply(kPreferences));
    server_->route("PUT", kPath, jsonReply(R"({"error": {"code": "revision_conflict"}})", 422));
    openPage();
    click("disable-all-notification-choices");
    saveAndSettle(1);
    EXPECT_FALSE(errorShown().isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
    // The refusal does not roll the switches back: they stay off as chosen and can be edited, and
    // the same choices can be saved again.
    EXPECT_FALSE(toggle("case_mention")->isChecked());
    EXPECT_TRUE(toggle("case_mention")->isEnabled());
    EXPECT_TRUE(button("save-notification-choices")->isEnabled());

    // Kept by the journal, not confirmed: nothing may change until the status is refreshed.
    server_->route("PUT", kPath, jsonReply(R"({"error": {"code": "write_saved_pending"}})", 400));
    saveAndSettle(2);
    for (QCheckBox *box : page_->findChildren<QCheckBox *>()) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    for (const char *name : { "enable-all-notification-choices", "disable-all-notification-choices",
             "save-notification-choices" }) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    // The switch is already off from "Disable all". If the held page took this click, it would
    // turn on.
    flip("case_mention");
    EXPECT_FALSE(toggle("case_mention")->isChecked());

    // The refresh replays, then shows what the server holds.
    server_->route("GET", kPath, jsonReply(R"({"catalog": [{"id": "case_mention", "priority": 0,
        "label_en": "Case mentions"}], "choices": {"case_mention": false}, "revision": 11})"));
    // click() also proves here that refresh stays enabled while the page is held.
    click("refresh-notification-choices");
    // The first GET came from opening the page, the second from the refresh.
    ASSERT_TRUE(processUntil([&] { return requestsTo(kPath, "GET").size() == 2 && settled(); }));
    EXPECT_TRUE(toggle("case_mention")->isEnabled());
    EXPECT_FALSE(toggle("case_mention")->isChecked());
    // The new catalog replaces the old one whole, so kinds it no longer lists lose their switches.
    EXPECT_EQ(toggle("office_news"), nullptr);
    EXPECT_TRUE(button("disable-all-notification-choices")->isEnabled());
    EXPECT_TRUE(errorShown().isEmpty());
    // Taken from the refreshed reply, so a later save would be based on 11 and not on the 7 loaded
    // first.
    EXPECT_EQ(page_->controller().revision(), 11);
}

TEST_F(NotificationPreferencesTest, InArabicTheKindsReadRightToLeftUnderTheirArabicLabels)
{
    server_->route("GET", kPath, jsonReply(kPreferences));
    openPage("ar");
    EXPECT_EQ(page_->windowTitle(), u"اختيارات تنبيهاتك"_qs);
    EXPECT_EQ(find<QLabel>(QStringLiteral("notification-group-0"))->text(), u"عاجلة وذات أولوية"_qs);
    EXPECT_EQ(toggle("office_news")->accessibleName(), u"أخبار المكتب"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // "Enable all" comes first in reading order, so in Arabic it has to sit to the right of
    // "Disable all".
    EXPECT_TRUE(test::firstColumnOnTheRight(
        button("enable-all-notification-choices"), button("disable-all-notification-choices")));
}

// The demo office's user meets its choices, grouped and switched as the demo stores them.
TEST_F(NotificationPreferencesTest, TheDemoOfficeHasChoicesToShow)
{
    // The session has to be replaced before the page opens. No route is set: the choices come from
    // the demo session, whose clock and timers both run on the test's time_.
    session_ = std::make_unique<PublicDemoOfficeSession>([]() -> Task<> { co_return; },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    openPage();
    EXPECT_EQ(errorShown(), QString());
    // Checked for null first, since the next line dereferences the switch. One kind that is on and
    // one that is off show that stored choices are read, not just the default.
    ASSERT_NE(toggle("hearing_reminder"), nullptr);
    EXPECT_TRUE(toggle("hearing_reminder")->isChecked());
    ASSERT_NE(toggle("library_news"), nullptr);
    EXPECT_FALSE(toggle("library_news")->isChecked());
}

} // namespace
} // namespace rarade
