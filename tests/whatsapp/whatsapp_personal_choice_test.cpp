// A lawyer's own sending mode: an unchosen mode, the amber line for Meta while the office is not set
// up, what a save sends and a refused one, a failed load, and another user signing in.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/whatsapp/whatsapp_personal_choice.h"

#include <QLabel>
#include <QRadioButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// One path for both directions: GET reads the user's mode and PUT saves it.
const QByteArray modePath = "/api/v1/channels/whatsapp/assistant/my-mode";
// The modes that have a radio button. "unselected" is a value the server may answer with but has
// no button, so it is not listed.
const char *const modes[] = { "business_app", "meta_cloud", "hybrid" };

// Fixture that opens the panel over a fixed answer and reads its state from the widgets by object
// name. Call serve before openChoice, since the panel reads the mode on opening.
class PersonalChoiceTest : public test::PageTest {
protected:
    void serve(const Json &record, int status = 200)
    {
        server_->route("GET", modePath, jsonReply(record, status));
    }
    WhatsAppPersonalChoice &openChoice()
    {
        auto &panel = open<WhatsAppPersonalChoice>();
        // The server's list of requests grows over the whole test, so each opening waits for one
        // more read than the last: the third panel, with loads_ at 2, waits for 3.
        EXPECT_TRUE(processUntil([&] { return requestsTo(modePath, "GET").size() >= loads_ + 1; }));
        ++loads_;
        test::settleWidgets();
        return panel;
    }
    static QRadioButton *option(QWidget &panel, const char *mode)
    {
        return panel.findChild<QRadioButton *>(QStringLiteral("whatsapp-personal-") + QLatin1String(mode));
    }
    static QPushButton *saveButton(QWidget &panel)
    {
        return panel.findChild<QPushButton *>(QStringLiteral("whatsapp-personal-save"));
    }
    static bool shown(QWidget &panel, const char *name)
    {
        // isHidden tells only whether the label itself was hidden, so the answer does not depend
        // on the panel being visible on the screen.
        return !panel.findChild<QLabel *>(QLatin1String(name))->isHidden();
    }
    // Gives an empty string when no button is checked, which is how the tests recognise an
    // unchosen mode.
    static QString checkedMode(QWidget &panel)
    {
        for (const char *mode : modes) {
            if (option(panel, mode)->isChecked()) {
                return QLatin1String(mode);
            }
        }
        return {};
    }
    size_t loads_ = 0;
};

// The server's "unselected" checks no button, and saving stays disabled until the user picks one.
TEST_F(PersonalChoiceTest, AnUnchosenModeMarksNothingUntilOneIsPicked)
{
    serve(Json { { "version", 1 }, { "mode", "unselected" }, { "meta_ready", false } });
    auto &panel = openChoice();
    EXPECT_EQ(checkedMode(panel), QString());
    EXPECT_FALSE(shown(panel, "whatsapp-personal-saved"));
    EXPECT_FALSE(saveButton(panel)->isEnabled());
    option(panel, "business_app")->click();
    EXPECT_EQ(checkedMode(panel), QStringLiteral("business_app"));
    EXPECT_TRUE(saveButton(panel)->isEnabled());
    // Picking sends nothing.
    EXPECT_TRUE(requestsTo(modePath, "PUT").empty());
}

// The warning needs both a mode that uses Meta and an office that is not ready; "business_app"
// never shows it in these rows, nor does "meta_cloud" once the office is ready.
TEST_F(PersonalChoiceTest, MetaModesWarnWhileTheOfficeIsNotSetUp)
{
    const struct {
        const char *mode;
        bool metaReady;
        bool warns;
    } cases[] = {
        { "meta_cloud", false, true },
        { "hybrid", false, true },
        { "business_app", false, false },
        { "meta_cloud", true, false },
    };
    serve(Json { { "version", 1 }, { "mode", "unselected" }, { "meta_ready", false } });
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.metaReady ? " ready" : " not ready"));
        serve(Json { { "version", 1 }, { "mode", c.mode }, { "meta_ready", c.metaReady } });
        auto &panel = openChoice();
        EXPECT_EQ(checkedMode(panel), QLatin1String(c.mode));
        EXPECT_EQ(shown(panel, "whatsapp-personal-warning"), c.warns);
        EXPECT_TRUE(shown(panel, "whatsapp-personal-saved"));
        // The text is checked in each row, also where the label is hidden, so the label keeps its
        // text and only its visibility changes.
        EXPECT_EQ(panel.findChild<QLabel *>(QStringLiteral("whatsapp-personal-warning"))->text(),
            QStringLiteral("Your choice can be saved; Meta sending awaits office setup."));
        closePage();
    }
}

// A refused save leaves the panel ready for another try: the picked mode stays checked, the error
// shows, and the next success hides it again.
TEST_F(PersonalChoiceTest, ASaveSendsTheChoiceAndARefusalKeepsTheRecord)
{
    serve(Json { { "version", 2 }, { "mode", "business_app" }, { "meta_ready", true } });
    server_->route("PUT", modePath, jsonReply(R"({"code":"stale_version"})", 409));
    auto &panel = openChoice();
    option(panel, "hybrid")->click();
    saveButton(panel)->click();
    // The request is on the server's list before its answer has been handled, so the count alone
    // is not enough; the controller must also have stopped being busy.
    EXPECT_TRUE(
        processUntil([&] { return requestsTo(modePath, "PUT").size() == 1 && !panel.controller().busy(); }));
    test::settleWidgets();
    EXPECT_EQ(test::bodyOf(requestsTo(modePath, "PUT")[0]),
        (Json { { "expected_version", 2 }, { "mode", "hybrid" }, { "confirmed", true } }));
    auto *error = panel.findChild<QLabel *>(QStringLiteral("whatsapp-personal-error"));
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), QStringLiteral("Choice not saved; refresh and retry"));
    // The old record stands: its version goes with the next try, and the selection stays.
    EXPECT_EQ(checkedMode(panel), QStringLiteral("hybrid"));
    server_->route("PUT", modePath, jsonReply(R"({"version":3,"mode":"hybrid","meta_ready":true})"));
    saveButton(panel)->click();
    EXPECT_TRUE(
        processUntil([&] { return requestsTo(modePath, "PUT").size() == 2 && !panel.controller().busy(); }));
    test::settleWidgets();
    // Still 2 after the refusal, since the panel goes on using the version it last loaded.
    EXPECT_EQ(json::integer(test::bodyOf(requestsTo(modePath, "PUT")[1]), "expected_version"), 2);
    EXPECT_TRUE(error->isHidden());
}

// Picking a mode after a failed load does not enable saving, as no version was loaded to send with
// it.
TEST_F(PersonalChoiceTest, AfterAFailedLoadNothingCanBeSaved)
{
    serve(Json { { "code", "server_error" } }, 500);
    auto &panel = openChoice();
    EXPECT_EQ(panel.findChild<QLabel *>(QStringLiteral("whatsapp-personal-error"))->text(),
        QStringLiteral("Could not load your choice"));
    option(panel, "meta_cloud")->click();
    EXPECT_FALSE(saveButton(panel)->isEnabled());
    // Calls the controller past the disabled button, to show that it refuses by itself.
    panel.controller().save();
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(modePath, "PUT").empty());
}

// When the user changes, the first user's choice has to vanish at once, not only when the new
// answer arrives.
TEST_F(PersonalChoiceTest, AnotherUserSigningInSeesOnlyTheirOwnChoice)
{
    serve(Json { { "version", 1 }, { "mode", "meta_cloud" }, { "meta_ready", false } });
    auto &panel = openChoice();
    ASSERT_EQ(checkedMode(panel), QStringLiteral("meta_cloud"));
    // The next user's read is held, so the emptied panel can be seen before it answers.
    test::FakeReply held = jsonReply(R"({"version":5,"mode":"unselected"})");
    // Holding the answer keeps the panel between the two users long enough for the checks below;
    // releaseAll lets it go.
    held.holdUntilReleased = true;
    server_->route("GET", modePath, held);
    server_->route("GET", "/api/v1/auth/me", jsonReply(test::userPrincipal(8, "LAWYER")));
    test::runToEnd(session_->restore());
    // The second read is counted on arrival, although its answer is still held.
    EXPECT_TRUE(processUntil([&] { return requestsTo(modePath, "GET").size() == 2; }));
    EXPECT_EQ(checkedMode(panel), QString());
    EXPECT_FALSE(shown(panel, "whatsapp-personal-saved"));
    EXPECT_FALSE(saveButton(panel)->isEnabled());
    server_->releaseAll();
    EXPECT_TRUE(processUntil(
        [&] { return !panel.controller().busy() && panel.controller().selected().has_value(); }));
    // The controller tells "unselected", a loaded record without a choice, from no value at all,
    // which means nothing is loaded. The radio buttons look the same in both cases.
    EXPECT_EQ(panel.controller().selected(), QStringLiteral("unselected"));
    EXPECT_FALSE(shown(panel, "whatsapp-personal-warning"));
}

// The language is set before the panel opens, since the panel takes its direction and texts from
// it when built.
TEST_F(PersonalChoiceTest, ArabicChoiceReadsRightToLeft)
{
    language_ = "ar";
    serve(Json { { "version", 1 }, { "mode", "hybrid" }, { "meta_ready", false } });
    auto &panel = openChoice();
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    EXPECT_EQ(saveButton(panel)->text(), QStringLiteral("حفظ / تغيير اختياري"));
}

} // namespace
} // namespace rarade
