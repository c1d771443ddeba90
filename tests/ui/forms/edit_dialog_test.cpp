// The shared edit dialog: validation of the shown fields, office days, picker fields and their
// titles, the password asked again for sensitive actions, the account check, one key for every
// attempt, one save at a time, the restart barrier, and the Arabic layout.
#include "app/ui/forms/edit_dialog.h"

#include "app/net/api/api_client.h"
#include "app/offline/update_restart_barrier.h"
#include "app/ui/forms/office_lawyer_dropdown.h"
#include "app/ui/kit/record_picker.h"
#include "tests/support/page_test.h"
#include "tests/ui/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::runToEnd;

const QByteArray thingsPath = "/api/v1/things";
const QByteArray statusPath = "/api/v1/auth/reauth-status";
const QByteArray reauthPath = "/api/v1/auth/reauth";

// The parameters are taken by value because the coroutine may go on after its caller has returned.
// The client is a plain pointer and must outlive the request. All values go out as JSON strings,
// so an amount of 12.345 is sent as "12.345".
Task<> postValues(ApiClient *api, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    ApiClient::WriteOptions options;
    // The key chosen by the form is passed on unchanged; the tests find it again in the
    // Idempotency-Key header.
    options.key = key;
    co_await api->post(QStringLiteral("/things"), std::move(body), std::move(options));
}

// A named coroutine keeps its own copy of the completion for as long as it waits. Copies share one
// state, so completing the test's copy resumes this one.
Task<bool> untilCompleted(Completion<bool> done)
{
    co_return co_await done;
}

// Keeps the barrier in a hand-over until the test completes done. Completing it with false means
// that the program did not exit, and handoff then reports false as well.
Task<> handOver(offline::UpdateRestartBarrier *barrier, Completion<bool> done)
{
    std::function<Task<bool>()> action = [done] { return untilCompleted(done); };
    const bool exited = co_await barrier->handoff(std::move(action));
    EXPECT_FALSE(exited);
}

// Gives the tests a form that posts its values to the fake server. A test either drives a bare
// controller, which is enough for rules and requests, or opens the whole dialog when widgets
// matter. Requests add up during a test, so checks inside a loop compare with an earlier count or
// look at the last body.
class EditDialogTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, because it provides the server that the route is added
        // to.
        PageTest::SetUp();
        server_->route("POST", thingsPath, jsonReply(R"({"id":1})"));
    }
    FormSubmit submit()
    {
        // Holds the address of the session's client, so the session must outlive any form that
        // uses this function.
        return [api = &session_->api()](url::QueryItems values, QString key) {
            return postValues(api, std::move(values), std::move(key));
        };
    }
    std::unique_ptr<EditDialogController> shown(std::vector<FieldSpec> fields, EditFormOptions options = {})
    {
        auto controller
            = std::make_unique<EditDialogController>(context(), std::move(fields), submit(), options);
        // Stands in for the dialog opening. Work that belongs to the opening, such as loading the
        // title of a picked record, starts here and not in the constructor.
        controller->setShown(true);
        return controller;
    }
    // Saves and waits for the end of the save; true when it closed the dialog.
    bool saved(EditDialogController &controller)
    {
        bool closed = false;
        QObject::connect(&controller, &EditDialogController::saved, [&closed] { closed = true; });
        controller.save();
        processUntil([&] { return !controller.saving(); });
        return closed;
    }
    Json lastBody(const QByteArray &path) const
    {
        const auto requests = requestsTo(path, "POST");
        // Without a request this is a null value, which differs from any expected body and so
        // fails the comparison.
        return requests.empty() ? Json() : json::parse(requests.back().body);
    }
    // Can be called again in the middle of a test: the newer answer replaces the older one, which
    // lets a confirmation lapse between opening and saving.
    void answerRecent(bool recent)
    {
        server_->route("GET", statusPath,
            jsonReply(recent ? R"({"recent":true,"valid_for_seconds":6})" : R"({"recent":false})"));
    }
};

// Starts at "a", so a field shown for kind "b" is hidden at first. The menu is a field too and
// adds "kind" to what is sent.
FieldSpec kindMenu()
{
    return FieldSpec { .key = QStringLiteral("kind"),
        .label = QStringLiteral("Kind"),
        .initial = QStringLiteral("a"),
        .options = url::QueryItems {
            { QStringLiteral("a"), QStringLiteral("A") }, { QStringLiteral("b"), QStringLiteral("B") } } };
}

TEST_F(EditDialogTest, ValidatesOnlyShownFieldsAndSendsNothingWhileOneFails)
{
    // Without an expected error the save must close the form and send exactly this body; with one,
    // nothing may be sent.
    struct Case {
        const char *name;
        FieldSpec field;
        QString typed;
        std::optional<QString> error;
        Json sent;
    };
    const FieldSpec amount {
        .key = QStringLiteral("amount"), .label = QStringLiteral("Amount"), .number = true
    };
    FieldSpec count = amount;
    count.integer = true;
    FieldSpec hidden { .key = QStringLiteral("reason"), .label = QStringLiteral("Reason"), .required = true };
    // Shown only while "kind" is "b". The menu stays at "a" in this test, so the field is neither
    // checked nor sent, although it is required and holds text.
    hidden.visibleWhen = std::pair(QStringLiteral("kind"), QStringLiteral("b"));
    const QString invalidNumber = QStringLiteral("Enter a valid amount");
    // An amount may have up to three decimals: 12.345 passes and goes out as typed, 12.3456 is
    // refused. Signs and exponents are refused too. An optional number left empty is no error and
    // is missing from the body, not sent as an empty text.
    const Case cases[] = {
        { "a hidden required field holding text", hidden, QStringLiteral("x"), std::nullopt,
            Json { { "kind", "a" } } },
        { "three decimals", amount, QStringLiteral("12.345"), std::nullopt,
            Json { { "kind", "a" }, { "amount", "12.345" } } },
        { "four decimals", amount, QStringLiteral("12.3456"), invalidNumber, Json() },
        { "negative", amount, QStringLiteral("-1"), invalidNumber, Json() },
        { "exponent", amount, QStringLiteral("1e3"), invalidNumber, Json() },
        { "a fraction in a whole number", count, QStringLiteral("1.5"), invalidNumber, Json() },
        { "an empty optional number", amount, QString(), std::nullopt, Json { { "kind", "a" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same server answers all rows, so "nothing sent" means that the count has not grown
        // since this point.
        const size_t before = requestsTo(thingsPath).size();
        auto controller = shown({ kindMenu(), c.field });
        // Index 1 is the field under test; the menu is at 0.
        controller->setText(1, c.typed);
        EXPECT_EQ(saved(*controller), !c.error);
        EXPECT_EQ(controller->fieldError(1), c.error);
        if (c.error) {
            EXPECT_EQ(requestsTo(thingsPath).size(), before);
        } else {
            EXPECT_EQ(lastBody(thingsPath), c.sent);
        }
    }
}

TEST_F(EditDialogTest, ChoosingInAMenuShowsTheFieldsItConditions)
{
    FieldSpec reason { .key = QStringLiteral("reason"), .label = QStringLiteral("Reason"), .required = true };
    reason.visibleWhen = std::pair(QStringLiteral("kind"), QStringLiteral("b"));
    auto &dialog = open<EditDialog>(QStringLiteral("Title"), std::vector { kindMenu(), reason }, submit());
    QWidget *row = dialog.findChild<QWidget *>(QStringLiteral("row-reason"));
    EXPECT_FALSE(row->isVisible());
    auto *menu = static_cast<QComboBox *>(dialog.input(QStringLiteral("kind")));
    menu->setCurrentIndex(1);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so the
    // test has to emit it itself.
    Q_EMIT menu->activated(1);
    EXPECT_TRUE(row->isVisible());
    // Now that the field is visible, its "required" counts: the save stops at the empty reason and
    // sends nothing.
    dialog.findChild<QPushButton *>(QStringLiteral("submit"))->click();
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("error-reason"))->text(), QStringLiteral("Required"));
    EXPECT_TRUE(requestsTo(thingsPath).empty());
}

// A day left alone is sent back exactly as it came, time included. A newly picked one becomes a
// timestamp at +04:00, at the last second of the day for due_at and at its start for starts_at.
TEST_F(EditDialogTest, OfficeDaysTravelAsOmanTimestamps)
{
    struct Case {
        const char *key;
        QString initial;
        std::optional<QString> picked;
        QString shown;
        std::optional<QString> sent;
    };
    const QString first = QStringLiteral("2024-05-01T09:15:00+04:00");
    // "soon" is no date: it shows as a dash and stops the save until a day is picked. With
    // 2024-05-02 picked for due_at it becomes 2024-05-02T23:59:59+04:00.
    const Case cases[] = {
        { "due_at", first, std::nullopt, QStringLiteral("2024-05-01"), first },
        { "due_at", first, QStringLiteral("2024-05-02"), QStringLiteral("2024-05-01"),
            QStringLiteral("2024-05-02T23:59:59+04:00") },
        { "starts_at", first, QStringLiteral("2024-05-02"), QStringLiteral("2024-05-01"),
            QStringLiteral("2024-05-02T00:00:00+04:00") },
        { "due_at", QStringLiteral("soon"), std::nullopt, QStringLiteral("—"), std::nullopt },
        { "due_at", QStringLiteral("soon"), QStringLiteral("2024-05-02"), QStringLiteral("—"),
            QStringLiteral("2024-05-02T23:59:59+04:00") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.initial.toStdString() + " "
            + c.picked.value_or(QString()).toStdString());
        const QString key = QString::fromLatin1(c.key);
        auto controller
            = shown({ FieldSpec { .key = key, .label = key, .officeDay = true, .initial = c.initial } });
        // Read before a day is picked, so this is the text made from the initial value.
        EXPECT_EQ(controller->text(0), c.shown);
        if (c.picked) {
            controller->pickDay(0, *c.picked);
        }
        EXPECT_EQ(saved(*controller), c.sent.has_value());
        if (c.sent) {
            EXPECT_EQ(json::text(lastBody(thingsPath), c.key), c.sent);
        } else {
            EXPECT_EQ(controller->fieldError(0), QStringLiteral("Enter a valid ISO date"));
        }
    }
}

// A picker field holds an id and shows a title. The title is for display only, so the id must be
// submitted even when the title could not be loaded.
TEST_F(EditDialogTest, APickerFieldLoadsItsTitleAndSubmitsItsIdEvenWhenTheLoadFails)
{
    server_->route("GET", "/api/v1/cases/42", jsonReply(R"({"item":{"id":42,"name":"Rent claim"}})"));
    struct Case {
        const char *language;
        FieldSpec field;
        QByteArray path;
        QString placeholder;
        QString title;
    };
    // The key decides where the title is read from: case_id reads under cases, client_id under
    // clients. The id "a b" has to be encoded as a%20b in the path but is submitted as it was
    // given.
    const Case cases[] = {
        { "en",
            FieldSpec { .key = QStringLiteral("case_id"),
                .label = QStringLiteral("Case"),
                .initial = QStringLiteral("42") },
            "/api/v1/cases/42", QStringLiteral("Selected — tap to change"), QStringLiteral("Rent claim") },
        { "ar",
            FieldSpec { .key = QStringLiteral("case_id"),
                .label = QStringLiteral("Case"),
                .initial = QStringLiteral("42") },
            "/api/v1/cases/42", QStringLiteral("تم الاختيار — اضغط للتغيير"), QStringLiteral("Rent claim") },
        // Not routed: the load fails and the placeholder stays.
        { "en",
            FieldSpec { .key = QStringLiteral("client_id"),
                .label = QStringLiteral("Client"),
                .initial = QStringLiteral("a b") },
            "/api/v1/clients/a%20b", QStringLiteral("Selected — tap to change"),
            QStringLiteral("Selected — tap to change") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        language_ = c.language;
        // Not made with shown(), because the placeholder must be read before setShown starts the
        // load.
        auto controller = std::make_unique<EditDialogController>(
            context(), std::vector { c.field }, submit(), EditFormOptions {});
        EXPECT_EQ(controller->text(0), c.placeholder);
        // Two rows ask for the same path, so the second has to wait for a request of its own and
        // not be content with the first one's.
        const size_t before = requestsTo(c.path, "GET").size();
        controller->setShown(true);
        ASSERT_TRUE(processUntil([&] { return requestsTo(c.path, "GET").size() > before; }));
        processUntil([&] { return controller->text(0) == c.title; }, std::chrono::milliseconds(500));
        EXPECT_EQ(controller->text(0), c.title);
        EXPECT_TRUE(saved(*controller));
        // What is sent is the id the field started with, not the title it shows.
        EXPECT_EQ(json::text(lastBody(thingsPath), json::toStd(c.field.key)), *c.field.initial);
    }
}

TEST_F(EditDialogTest, ALawyerFieldReadsItsChosenUserAndDropsOneNoLongerOffered)
{
    // User 9 is on the list, active but with the role SECRETARY, and the field does not keep this
    // user as its choice.
    server_->route("GET", "/api/v1/users",
        jsonReply(R"({"items":[{"id":9,"name":"Huda","role":"SECRETARY","is_active":true}],"total":1})"));
    FieldSpec lawyer { .key = QStringLiteral("assignee_id"),
        .label = QStringLiteral("Assignee"),
        .initial = QStringLiteral("9") };
    lawyer.picker = QStringLiteral("office_lawyers");
    auto &dialog = open<EditDialog>(QStringLiteral("Title"), std::vector { lawyer }, submit());
    EXPECT_TRUE(processUntil([&] { return requestsTo("/api/v1/users/9", "GET").size() == 1; }));
    auto *field = static_cast<OfficeLawyerDropdown *>(dialog.input(QStringLiteral("assignee_id")));
    // Saving has to wait for the list, because the field cannot tell before then whether its
    // chosen user is still on offer.
    ASSERT_TRUE(processUntil([&] { return !field->controller().loading(); }));
    dialog.findChild<QPushButton *>(QStringLiteral("submit"))->click();
    ASSERT_TRUE(processUntil([&] { return !dialog.isVisible(); }));
    // The form was saved, so submitted() has a value, but an empty one: the dropped user is left
    // out. A cancelled form would have no value and would not compare equal.
    EXPECT_EQ(dialog.submitted(), url::QueryItems {});
}

// The recent confirmation is asked for twice, at opening to decide whether the password field is
// needed, and again at the save, because it may have run out in between.
TEST_F(EditDialogTest, ASensitiveSaveAsksForThePasswordOnlyWithoutARecentConfirmation)
{
    const FieldSpec note { .key = QStringLiteral("note"), .label = QStringLiteral("Note") };
    server_->route("POST", reauthPath, jsonReply(R"({"ok":true})"));

    // Confirmed recently at opening and at the save: no password at all.
    answerRecent(true);
    auto recent = shown({ note }, { .sensitive = true });
    ASSERT_TRUE(processUntil([&] { return !recent->passwordShown(); }));
    EXPECT_TRUE(saved(*recent));
    EXPECT_TRUE(requestsTo(reauthPath).empty());

    // Recent at opening, no longer at the save, no password typed.
    auto lapsed = shown({ note }, { .sensitive = true });
    ASSERT_TRUE(processUntil([&] { return !lapsed->passwordShown(); }));
    // The form has already hidden its password field on the strength of the first answer. The save
    // must notice the change, send nothing, and bring the field back.
    answerRecent(false);
    EXPECT_FALSE(saved(*lapsed));
    EXPECT_EQ(
        lapsed->error(), QStringLiteral("This sensitive action requires a recent password confirmation."));
    EXPECT_TRUE(lapsed->passwordShown());

    // Now shown, an empty password is refused before anything is sent.
    const size_t statusAsked = requestsTo(statusPath).size();
    EXPECT_FALSE(saved(*lapsed));
    EXPECT_EQ(lapsed->passwordError(), QStringLiteral("Required"));
    EXPECT_EQ(requestsTo(statusPath).size(), statusAsked);

    // The outer spaces are part of the password and must reach the server untrimmed.
    lapsed->setPassword(QStringLiteral(" pass word "));
    EXPECT_TRUE(saved(*lapsed));
    EXPECT_EQ(json::text(lastBody(reauthPath), "password"), QStringLiteral(" pass word "));
    // One post from the form with a recent confirmation and one from the last save here; the two
    // refused saves added none.
    EXPECT_EQ(requestsTo(thingsPath).size(), 2u);
}

// A form belongs to the account it was opened under. If the token changes while it is open, saving
// is refused before a request is made, so the entry cannot be written under someone else's
// account.
TEST_F(EditDialogTest, AChangedAccountIsRefusedAndARetryKeepsTheKey)
{
    const FieldSpec note { .key = QStringLiteral("note"), .label = QStringLiteral("Note") };
    auto moved = shown({ note });
    session_->api().setToken(QStringLiteral("tok-other"));
    EXPECT_FALSE(saved(*moved));
    EXPECT_EQ(moved->error(), QStringLiteral("You do not have permission for this action."));
    EXPECT_TRUE(requestsTo(thingsPath).empty());
    // Puts the token back, so that the second half tests a server error and not the account check
    // again.
    session_->api().setToken(QStringLiteral("tok-1"));

    // The first save fails on the server and the form stays usable. The route is then changed to
    // succeed, and the same controller saves again.
    server_->route("POST", thingsPath, jsonReply(R"({"detail":"busy"})", 500));
    auto retried = shown({ note });
    EXPECT_FALSE(saved(*retried));
    EXPECT_TRUE(retried->error());
    server_->route("POST", thingsPath, jsonReply(R"({"id":1})"));
    EXPECT_TRUE(saved(*retried));
    const auto attempts = requestsTo(thingsPath);
    ASSERT_GE(attempts.size(), 2u);
    // The key is made once for the form, as 48 lowercase hex digits, and repeated on each attempt.
    // A server can then recognise a retry of a write it has already carried out; a new key would
    // make it look like a second entry.
    const auto key = attempts.front().header("Idempotency-Key");
    ASSERT_TRUE(key);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(QString::fromLatin1(*key)).hasMatch());
    for (const auto &attempt : attempts) {
        EXPECT_EQ(attempt.header("Idempotency-Key"), key);
    }
}

TEST_F(EditDialogTest, TwoFastClicksMakeOneRequestAndSavingHoldsTheDialog)
{
    FakeReply held = jsonReply(R"({"id":1})");
    // Holding the answer keeps the form in the middle of its save for as long as the test needs.
    // With an immediate answer the save might be over before the later steps are tried.
    held.holdUntilReleased = true;
    server_->route("POST", thingsPath, held);
    auto &dialog = open<EditDialog>(QStringLiteral("Title"),
        std::vector { FieldSpec { .key = QStringLiteral("note"), .label = QStringLiteral("Note") } },
        submit());
    auto *save = dialog.findChild<QPushButton *>(QStringLiteral("submit"));
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    // The third attempt goes straight to the controller, so the guard against a second save cannot
    // rest on the disabled look of a button alone.
    dialog.controller().save();
    ASSERT_TRUE(processUntil([&] { return requestsTo(thingsPath).size() == 1; }));
    EXPECT_EQ(save->text(), QStringLiteral("Loading…"));
    // Neither Escape nor reject() may close the dialog while its request is open, as the user
    // would not learn how the save ended.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    server_->release(thingsPath);
    ASSERT_TRUE(processUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(requestsTo(thingsPath).size(), 1u);
    EXPECT_TRUE(dialog.submitted());
}

// An open form holds back the restart for an update, since its entries would be lost. While a
// hand-over is running the rule is turned round: a new form ends at once without being shown.
TEST_F(EditDialogTest, TheDialogIsAnOpenEditorAndIsNotShownDuringAHandOver)
{
    auto &barrier = offline::UpdateRestartBarrier::officeUpdateRestart();
    // The barrier is shared by the process, so the test first makes sure that nothing else is
    // holding it.
    ASSERT_TRUE(barrier.canRestart());
    // Starts as true so that the check below also fails if the callback never runs.
    bool restartableWhileOpen = true;
    test::whenShown<EditDialog>([&](EditDialog &dialog) {
        restartableWhileOpen = barrier.canRestart();
        dialog.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    });
    const std::vector fields { FieldSpec { .key = QStringLiteral("note"), .label = QStringLiteral("Note") } };
    EXPECT_FALSE(runToEnd(forms::editForm(nullptr, context(), QStringLiteral("Title"), fields, submit())));
    EXPECT_FALSE(restartableWhileOpen);
    // Closing the form, here by Cancel, must let go of the barrier again.
    EXPECT_TRUE(barrier.canRestart());

    QObject owner;
    Completion<bool> handOverEnds;
    launch(&owner, handOver(&barrier, handOverEnds), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return barrier.handingOver(); }));
    // No whenShown callback is registered this time. The form has to end on its own, with no
    // value.
    EXPECT_FALSE(runToEnd(forms::editForm(nullptr, context(), QStringLiteral("Title"), fields, submit())));
    // A hand-over that gives up frees the barrier again.
    handOverEnds.complete(false);
    ASSERT_TRUE(processUntil([&] { return !barrier.handingOver(); }));
    // The hand-over is over by now, so this also rules out a dialog that was merely put off until
    // the barrier was free.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(widget) && widget->isVisible());
    }
}

TEST_F(EditDialogTest, ArabicLaysOutRightToLeftWithThePasswordLeftToRight)
{
    language_ = "ar";
    answerRecent(false);
    auto &dialog = open<EditDialog>(QStringLiteral("Title"),
        std::vector { FieldSpec { .key = QStringLiteral("note"), .label = QStringLiteral("Note") } },
        submit(), EditFormOptions { .sensitive = true });
    ASSERT_TRUE(processUntil([&] { return !requestsTo(statusPath).empty(); }));
    // The condition is never true, so this simply runs the event loop for 100 ms. The server has
    // seen the status request by now, but the dialog still needs time to act on the answer.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(dialog.passwordField()->isVisible());
    // The password field stays left to right in an Arabic dialog, against the direction of
    // everything around it.
    EXPECT_EQ(dialog.passwordField()->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    EXPECT_TRUE(test::firstColumnOnTheRight(dialog.findChild<QPushButton *>(QStringLiteral("cancel")),
        dialog.findChild<QPushButton *>(QStringLiteral("submit"))));
}

// A note typed in an Arabic form starts at the right of its field, in an English one at the left.
TEST_F(EditDialogTest, AMultiLineFieldsTextStartsAtTheReadingStart)
{
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        language_ = language;
        auto &dialog = open<EditDialog>(QStringLiteral("Title"),
            std::vector { FieldSpec {
                .key = QStringLiteral("note"), .label = QStringLiteral("Note"), .multiline = true } },
            submit());
        auto *edit = dialog.findChild<QPlainTextEdit *>();
        ASSERT_NE(edit, nullptr);
        // The text is Arabic in both rounds, so the side it stands on can come only from the
        // language of the form.
        edit->setPlainText(QStringLiteral("تأجيل"));
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        const QImage picture = edit->viewport()->grab().toImage();
        // Start values for a search of the drawn text: left begins past the last column and right
        // before the first. If no dark pixel is found right stays at -1, and the assertion below
        // stops the test before the sides are compared.
        int left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Counts pixels darker than mid-grey as text, which relies on dark writing on a
                // light field.
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0);
        if (QByteArray(language) == "ar") {
            // The leftmost dark pixel is already in the right half, so the whole word is there;
            // the English check mirrors this.
            EXPECT_GT(left, picture.width() / 2);
        } else {
            EXPECT_LT(right, picture.width() / 2);
        }
        dialog.close();
    }
}

// A day shown in its field stands at the reading start, not at the left of an Arabic form because
// its digits read left to right.
TEST_F(EditDialogTest, ADayFieldsDateStandsAtTheReadingStart)
{
    struct Case {
        const char *language;
        bool officeDay;
        Qt::Alignment side;
    };
    // Office days and plain dates are both covered, as they are separate kinds of field that start
    // here from the same timestamp.
    const Case cases[] = {
        { "ar", false, Qt::AlignRight },
        { "ar", true, Qt::AlignRight },
        { "en", false, Qt::AlignLeft },
        { "en", true, Qt::AlignLeft },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.officeDay ? " office day" : " date"));
        language_ = c.language;
        auto &dialog = open<EditDialog>(QStringLiteral("Title"),
            std::vector { FieldSpec { .key = QStringLiteral("due"),
                .label = QStringLiteral("Due"),
                .officeDay = c.officeDay,
                .date = !c.officeDay,
                .initial = QStringLiteral("2026-12-28T05:30:00+04:00") } },
            submit());
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("due"));
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->text().isEmpty());
        // Without AlignAbsolute Qt mirrors left and right in a right-to-left widget, so AlignRight
        // alone would put the date at the left of an Arabic form. The flag is therefore part of
        // the comparison.
        EXPECT_EQ(
            edit->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), c.side | Qt::AlignAbsolute);
        dialog.close();
    }
}

// Under the program's own theme and sheet: the messages a save shows make the dialog grow, up to
// 640, before its content scrolls.
TEST_F(EditDialogTest, MessagesOfASaveShowInADialogThatGrewForThemUnscrolled)
{
    // Kept so that the theme can be put back at the end; the theme and the style sheet apply to
    // the whole application.
    const Theme before = Theme::application();
    const Theme theme = applicationRootTheme(true);
    Theme::setApplication(theme);
    qApp->setStyleSheet(theme.styleSheet());
    // All three fields are required but only the date is filled, so the save leaves two messages,
    // under title and amount.
    const std::vector<FieldSpec> entry {
        { .key = QStringLiteral("title"), .label = QStringLiteral("title"), .required = true },
        { .key = QStringLiteral("amount"),
            .label = QStringLiteral("amount"),
            .required = true,
            .number = true },
        { .key = QStringLiteral("entry_date"),
            .label = QStringLiteral("date"),
            .required = true,
            .date = true,
            .initial = QStringLiteral("2026-12-28") },
    };
    auto &dialog = open<EditDialog>(QStringLiteral("Add entry"), entry, submit());
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // Measured after the event loop has run for a moment, so that the height compared with is that
    // of a finished layout.
    const int opened = dialog.height();
    dialog.controller().save();
    processUntil([&] { return !dialog.controller().saving(); });
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(dialog.controller().fieldError(0), QStringLiteral("Required"));
    EXPECT_GT(dialog.height(), opened);
    EXPECT_LE(dialog.height(), 640);
    auto *scroll = dialog.findChild<QScrollArea *>();
    // A maximum of 0 means that there is nothing to scroll, so the dialog took up the messages by
    // growing.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    const QRect viewport = scroll->viewport()->rect();
    for (const FieldSpec &field : entry) {
        QWidget *input = dialog.input(field.key);
        // The input's place is converted to the viewport's coordinates, and the whole rectangle
        // must lie inside. An input cut off at the edge fails.
        const QRect shown(input->mapTo(scroll->viewport(), QPoint()), input->size());
        EXPECT_TRUE(viewport.contains(shown)) << field.key.toStdString();
    }
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this clean-up.
    qApp->setStyleSheet(QString());
    Theme::setApplication(before);
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

class EditDialogChoosersTest : public EditDialogTest { };

TEST_F(EditDialogChoosersTest, TappingAPickerFieldChoosesARecordAndADayFieldOpensTheCalendar)
{
    server_->route(
        "GET", "/api/v1/clients", jsonReply(R"({"items":[{"id":"c-7","name":"Salma"}],"total":1})"));
    FieldSpec client {
        .key = QStringLiteral("client_id"), .label = QStringLiteral("Client"), .required = true
    };
    // The field's filters must be passed on to the picker's own request, which is checked below as
    // status=active in the query.
    client.filters = { { QStringLiteral("status"), QStringLiteral("active") } };
    const FieldSpec day { .key = QStringLiteral("filed_on"),
        .label = QStringLiteral("Filed"),
        .date = true,
        .initial = QStringLiteral("1987-03-04") };
    auto &dialog = open<EditDialog>(QStringLiteral("Title"), std::vector { client, day }, submit());

    QTest::mouseClick(dialog.input(QStringLiteral("client_id")), Qt::LeftButton);
    RecordPicker *picker = nullptr;
    // The picker opens and loads through the event loop, so the test waits until it exists and
    // then until its rows have arrived.
    ASSERT_TRUE(processUntil([&] {
        picker = dialog.findChild<RecordPicker *>();
        return picker && !picker->controller().loading();
    }));
    EXPECT_NE(requestsTo("/api/v1/clients").back().query.indexOf("status=active"), -1);
    // The click has to land on the row, which is two levels above the title label; a change to how
    // rows are nested breaks this lookup.
    QWidget *row = picker->findChild<QLabel *>(QStringLiteral("rowTitle"))->parentWidget()->parentWidget();
    QTest::mouseClick(row, Qt::LeftButton);
    // The field keeps the id c-7 for sending while its input shows the name Salma.
    ASSERT_TRUE(processUntil([&] { return dialog.controller().pickedId(0) == QStringLiteral("c-7"); }));
    EXPECT_EQ(
        static_cast<QLineEdit *>(dialog.input(QStringLiteral("client_id")))->text(), QStringLiteral("Salma"));

    QTest::mouseClick(dialog.input(QStringLiteral("filed_on")), Qt::LeftButton);
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(processUntil([&] {
        calendar = dialog.findChild<QCalendarWidget *>();
        return calendar && calendar->isVisible();
    }));
    EXPECT_EQ(calendar->minimumDate(), QDate(1950, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(1987, 3, 4));
    calendar->setSelectedDate(QDate(1999, 12, 31));
    // Setting the date in code does not emit clicked, which QCalendarWidget sends for a mouse
    // click, so the test sends it itself.
    Q_EMIT calendar->clicked(QDate(1999, 12, 31));
    ASSERT_TRUE(processUntil([&] { return dialog.controller().text(1) == QStringLiteral("1999-12-31"); }));

    dialog.findChild<QPushButton *>(QStringLiteral("submit"))->click();
    ASSERT_TRUE(processUntil([&] { return !dialog.isVisible(); }));
    // The picked client is submitted by id and the day in ISO form, in the order of the fields.
    const url::QueryItems expected = { { QStringLiteral("client_id"), QStringLiteral("c-7") },
        { QStringLiteral("filed_on"), QStringLiteral("1999-12-31") } };
    EXPECT_EQ(dialog.submitted(), expected);
}

TEST_F(EditDialogChoosersTest, ASideElementGoesUnderTheFieldWhenNarrow)
{
    FieldSpec note { .key = QStringLiteral("note"), .label = QStringLiteral("Note") };
    // The field is given a function instead of a widget, because the side element needs a parent
    // that exists only once the dialog is being built.
    note.side = [](QWidget *parent) {
        auto *side = new QLabel(QStringLiteral("side"), parent);
        side->setObjectName(QStringLiteral("side"));
        return side;
    };
    auto &dialog = open<EditDialog>(QStringLiteral("Title"), std::vector { note }, submit());
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    auto *side = dialog.findChild<QLabel *>(QStringLiteral("side"));
    QWidget *field = dialog.input(QStringLiteral("note"));
    // The side element starts above the lower edge of the input, so the two stand next to each
    // other at the opening width.
    EXPECT_LT(side->mapTo(&dialog, QPoint()).y(), field->mapTo(&dialog, QPoint(0, field->height())).y());
    dialog.setFixedWidth(400);
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // At a width of 400 the comparison turns round: the side element starts at or below the lower
    // edge of the input, so it has moved underneath.
    EXPECT_GE(side->mapTo(&dialog, QPoint()).y(), field->mapTo(&dialog, QPoint(0, field->height())).y());
}

} // namespace
} // namespace rarade
