// Registering an employee over the fake office server: the dialog's figures as typed, its field and
// cross-field refusals, the payload it builds, the review that posts it with its own key, and every
// way of ending without sending anything.
#include "app/administration/employee_registration.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/date_choice.h"
#include "tests/administration/payroll_test_support.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace rarade {
namespace {

using Field = EmployeeRegistrationController::Field;
using test::jsonReply;
using test::processUntil;

// Drives the registration window from the outside: a test opens it on a page, types into its
// fields or calls its controller, then reads the labels, the outcome or the requests the fake
// server recorded. The fixture opens it in two depths: dialog() ends with the payload, while
// registration() goes on through the review and the post. Both run as coroutines that write their
// outcome into fixture members and then raise a flag, so a test has to wait for the flag before it
// reads the outcome. Tests that loop over cases call closePage() first, then open a fresh window
// for the next case.
const QByteArray registerPath = "/api/v1/hr/employees/register";

// Holds what the coroutines write to. They get plain pointers to these members and finish long
// after the opening method has returned, so the outcome can't live in a local variable of that
// method.
class EmployeeRegistrationTest : public test::PayrollTest {
protected:
    // registerStaff over a page, as the HR module awaits it; its answer lands in result_.
    EmployeeRegistrationDialog &registration()
    {
        auto &host = open<test::PayrollHost>();
        // Cleared before the run, so that a later wait on answered_ can't be met by the previous
        // case. result_ keeps its old value until the coroutine writes it, so it means something
        // only once answered_ is true.
        answered_ = false;
        controller_ = std::make_unique<PageController>(context());
        controller_->setHost(&host);
        // The lambda captures nothing and takes what it needs as parameters. Parameters are kept
        // in the coroutine's own frame, while captures would die with the temporary lambda at the
        // end of this statement, with the coroutine still suspended.
        controller_->run(
            [](QWidget *parent, PageContext context, bool *result, bool *answered) -> Task<> {
                // Resumes when the registration has ended, by whatever way. The result is stored
                // before the flag, so whoever sees the flag also sees the matching result.
                const bool registered = co_await registerStaff(parent, std::move(context));
                *result = registered;
                *answered = true;
            }(&host, context(), &result_, &answered_),
            [](const ApiFailure &) {});
        auto *shown = test::shownWindow<EmployeeRegistrationDialog>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't stand in a
        // function that returns a reference.
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // The dialog alone; its payload lands in payload_ when it closes.
    EmployeeRegistrationDialog &dialog()
    {
        auto &host = open<test::PayrollHost>();
        closed_ = false;
        // Emptied along with the flag, so a payload seen after the close was given by this dialog
        // and not by an earlier one.
        payload_.reset();
        controller_ = std::make_unique<PageController>(context());
        // Built like the run in registration(): no captures, pointers as parameters, and the flag
        // raised last.
        controller_->run(
            [](QWidget *parent, PageContext context, std::optional<Json> *payload, bool *closed) -> Task<> {
                auto asked = co_await askEmployeeRegistration(parent, std::move(context));
                *payload = std::move(asked);
                *closed = true;
            }(&host, context(), &payload_, &closed_),
            [](const ApiFailure &) {});
        auto *shown = test::shownWindow<EmployeeRegistrationDialog>();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // A form that passes: names, dates a day apart, a salary.
    static void fillValid(EmployeeRegistrationDialog &shown, const QString &basic = QStringLiteral("350.500"))
    {
        // The spaces around the name are deliberate: the preview and the posted body are expected
        // to hold it without them.
        test::typeInto(shown.field(Field::name), QStringLiteral(" Maryam Al-Kindi "));
        test::typeInto(shown.field(Field::jobTitle), QStringLiteral("Paralegal"));
        test::typeInto(shown.field(Field::basic), basic);
        // The first argument picks the date: true for birth, false for the employment start. One
        // day apart is the closest pair that passes, since a start on the day of birth is refused.
        shown.controller().setDate(true, QDate(1994, 3, 7));
        shown.controller().setDate(false, QDate(1994, 3, 8));
    }
    // The review is a general EditDialog, told from the registration window by its type. The
    // result may be null, so callers assert it before use.
    EditDialog *review() { return test::shownWindow<EditDialog>(); }

    std::unique_ptr<PageController> controller_;
    bool result_ = false, answered_ = false, closed_ = false;
    // Empty while the dialog is still open, so emptiness alone doesn't tell that it has closed.
    // closed_ tells that.
    std::optional<Json> payload_;
};

TEST_F(EmployeeRegistrationTest, TheGrossAndTheIncreaseFollowTheTyping)
{
    // A null allowance means that no card is added. 5% of 1234.567 is 61.72835, shown as 61.728,
    // and 2.5% of 350.5 is 8.7625, where the half goes up to 8.763. In the third row the increase
    // comes from the gross of 350.5 and not from the basic 300, so 10% gives 35.05. Trailing zeros
    // are dropped: 350.500 shows as 350.5.
    const struct {
        const char *basic;
        const char *allowance;
        const char *percent;
        const char *gross;
        const char *increase;
    } cases[] = {
        { "1234.567", nullptr, "5", "1234.567", "61.728" },
        { "350.500", nullptr, "2.5", "350.5", "8.763" },
        { "300", "50.5", "10", "350.5", "35.05" },
        // A field that does not read counts as nothing.
        { "300", "x", "abc", "300", "0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.basic);
        // Ends the page of the previous case before dialog() opens another host and replaces
        // controller_.
        closePage();
        auto &shown = dialog();
        QLineEdit *basic = shown.field(Field::basic);
        test::typeInto(basic, QString::fromLatin1(c.basic));
        if (c.allowance) {
            shown.addButton()->click();
            // The new card is the last pair, with the name first and the amount second. The name
            // stays empty here, and the amount still counts towards the gross.
            test::typeInto(shown.allowanceFields().back().second, QString::fromLatin1(c.allowance));
        }
        test::typeInto(shown.field(Field::percent), QString::fromLatin1(c.percent));
        EXPECT_EQ(
            shown.grossLabel()->text(), QStringLiteral("Gross salary: %1 OMR").arg(QLatin1String(c.gross)));
        // The year is the one after the fixture's clock, which therefore starts in 2026.
        EXPECT_EQ(shown.increaseLabel()->text(),
            QStringLiteral(
                "From the start of next year · 2027\nCalculated from gross and added to basic: %1 OMR")
                .arg(QLatin1String(c.increase)));
        // Typed in place: the percent field keeps its focus and its cursor.
        EXPECT_EQ(shown.focusWidget(), shown.field(Field::percent));
        EXPECT_EQ(shown.field(Field::percent)->cursorPosition(), int(qstrlen(c.percent)));
        // Compares pointers: typing and adding a card must leave the same basic field in place,
        // not put a new one there with the same text.
        EXPECT_EQ(shown.field(Field::basic), basic);
        shown.reject();
    }
    // Next year is the manual clock's.
    closePage();
    // 366 days is more than what is left of 2026, so the clock passes into 2027 and the label has
    // to name 2028. The clock moves before the dialog opens, so nothing is claimed here about a
    // dialog already on screen.
    time_.advance(std::chrono::hours(24 * 366));
    auto &later = dialog();
    EXPECT_TRUE(
        later.increaseLabel()->text().startsWith(QStringLiteral("From the start of next year · 2028\n")));
}

// Starts from a form that passes and changes one thing per case, so a refusal can be put down to
// that change. These refusals share one message for the whole form, unlike those shown at a single
// field.
TEST_F(EmployeeRegistrationTest, TheCrossFieldChecksRefuseAtTheirEdges)
{
    const QString refusal = QStringLiteral("Check dates, salary, allowances and percentage.");
    struct Case {
        const char *what;
        Field field;
        const char *typed;
        std::optional<QDate> start;
        bool passes;
    };
    // Refused values stand beside the nearest accepted ones: 0.000 and 0.001 for the basic,
    // 100.001 and 100 for the percentage, 365.5 and 365 for the leave days. The birth date stays
    // at 7 March 1994, so the start date must be the 8th or later.
    const Case cases[] = {
        { "birth on the start date", Field::name, "Maryam", QDate(1994, 3, 7), false },
        { "birth a day earlier", Field::name, "Maryam", QDate(1994, 3, 8), true },
        { "no start date", Field::name, "Maryam", std::nullopt, false },
        { "basic 0.000", Field::basic, "0.000", QDate(1994, 3, 8), false },
        { "basic 0.001", Field::basic, "0.001", QDate(1994, 3, 8), true },
        { "percent 100.001", Field::percent, "100.001", QDate(1994, 3, 8), false },
        { "percent 100", Field::percent, "100", QDate(1994, 3, 8), true },
        { "365.5 days", Field::leaveDays, "365.5", QDate(1994, 3, 8), false },
        { "365 days", Field::leaveDays, "365", QDate(1994, 3, 8), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        auto &shown = dialog();
        fillValid(shown);
        // The case's value goes in after fillValid(), which would otherwise write over a name or a
        // basic salary.
        test::typeInto(shown.field(c.field), QString::fromLatin1(c.typed));
        shown.controller().setDate(true, QDate(1994, 3, 7));
        // An invalid day clears the choice: no start date at all.
        shown.controller().setDate(false, c.start.value_or(QDate()));
        EmployeeRegistrationDialog *current = &shown;
        current->submitButton()->click();
        if (c.passes) {
            // An accepted form closes the dialog through the event loop and not within the click,
            // hence the wait before the payload is read.
            ASSERT_TRUE(processUntil([&] { return closed_; }));
            EXPECT_TRUE(payload_.has_value());
        } else {
            // The condition is never met, so this just lets pending work run. A dialog that
            // wrongly closed would have raised closed_ by the time it is checked.
            test::settlesWithoutWaiting([] { return false; });
            EXPECT_FALSE(closed_);
            EXPECT_TRUE(current->errorLabel()->isVisible());
            EXPECT_EQ(current->errorLabel()->text(), refusal);
            current->reject();
        }
    }
}

// Submits a nearly empty form. Leave days are cleared by hand because they start with a value that
// passes: fillValid() leaves them alone and its form is still accepted. The percentage also starts
// out valid, so it is expected to show no refusal.
TEST_F(EmployeeRegistrationTest, EachFieldShowsItsOwnRefusal)
{
    auto &shown = dialog();
    shown.addButton()->click();
    // The card gets a name, so its empty amount is the one thing wrong with it.
    test::typeInto(shown.allowanceFields().back().first, QStringLiteral("Housing"));
    test::typeInto(shown.field(Field::leaveDays), QString());
    shown.submitButton()->click();
    // The new card is shown on the next turn of the loop.
    test::settlesWithoutWaiting([] { return false; });
    // Gives an empty string for a label that is missing, hidden or blank alike, so an empty result
    // means that the user sees no refusal there.
    const auto textOf = [&](const char *name) {
        auto *label = shown.findChild<QLabel *>(QLatin1String(name));
        return label && label->isVisible() ? label->text() : QString();
    };
    EXPECT_EQ(textOf("nameCheck"), QStringLiteral("Required"));
    EXPECT_EQ(textOf("jobTitleCheck"), QStringLiteral("Required"));
    EXPECT_EQ(textOf("basicCheck"), QStringLiteral("Required"));
    EXPECT_EQ(textOf("leaveDaysCheck"), QStringLiteral("Enter a valid number"));
    EXPECT_EQ(textOf("percentCheck"), QString());
    // The allowance's empty amount does not read as a number.
    QStringList visible;
    for (QLabel *label : shown.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == QStringLiteral("Enter a valid number")) {
            visible.append(label->objectName());
        }
    }
    // One is the leave days' label, the other belongs to the allowance's amount, which is found by
    // its text because its object name isn't fixed here.
    EXPECT_EQ(visible.size(), 2);
    // The message for the whole form stays hidden while single fields are being refused.
    EXPECT_FALSE(shown.errorLabel()->isVisible());
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_FALSE(closed_);
}

// Follows one registration from typing to the recorded request. The salary and the leave days are
// typed in Arabic digits to show that the two are treated differently on the way out.
TEST_F(EmployeeRegistrationTest, TheReviewPostsThePayloadInItsOrderWithTheReviewsKey)
{
    server_->route("POST", registerPath, jsonReply(R"({"id": "e-9"})", 201));
    auto &shown = registration();
    fillValid(shown, QString::fromUtf8("٣٥٠٫٥"));
    test::typeInto(shown.field(Field::leaveDays), QString::fromUtf8("٣٠"));
    shown.addButton()->click();
    test::typeInto(shown.allowanceFields().back().first, QStringLiteral(" Housing "));
    test::typeInto(shown.allowanceFields().back().second, QStringLiteral("50.5"));
    shown.submitButton()->click();
    EditDialog *shownReview = review();
    ASSERT_NE(shownReview, nullptr);
    EXPECT_EQ(shownReview->windowTitle(), QStringLiteral("Review employee"));
    // The preview shows the trimmed name and the short amount, 350.5, while the body below carries
    // the same salary as 350.500.
    EXPECT_EQ(shownReview->controller().options().previewText,
        QStringLiteral("Maryam Al-Kindi\nParalegal\nBasic salary: 350.5 OMR"));
    EXPECT_FALSE(shownReview->controller().options().sensitive);
    // The review asks for nothing more: it has a preview and no fields, so save() can be called
    // straight away.
    EXPECT_TRUE(shownReview->controller().fields().empty());
    shownReview->controller().save();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    EXPECT_TRUE(result_);
    const auto posts = requestsTo(registerPath, "POST");
    ASSERT_EQ(posts.size(), 1u);
    // Compared byte for byte, so key order and spacing count as well as values. The basic typed in
    // Arabic digits becomes 350.500, yet the leave days go out in the digits typed. Fields left
    // alone are still sent, as an empty string, 0 or 0.000, but without a linked user there is no
    // user_id key.
    EXPECT_EQ(posts[0].body,
        QByteArray(R"({"name":"Maryam Al-Kindi","job_title":"Paralegal","birth_date":"1994-03-07",)"
                   R"("start_date":"1994-03-08","annual_leave_days":")")
            + QString::fromUtf8("٣٠").toUtf8()
            + QByteArray(R"(","annual_percent":"0","phone":"","email":"","nationality":"",)"
                         R"("salary":{"expected_revision":0,"basic_salary":"350.500","deduction":"0.000",)"
                         R"("allowances":[{"name":"Housing","amount":"50.500"}]}})"));
    // Checks just the form of the key. That a retry keeps it is tested with the refused post.
    EXPECT_TRUE(test::isRequestKey(test::keyOf(posts[0])));
}

// The user_id key appears when a user is linked, between nationality and salary. The id is given
// as a number and must come out as the number 5, not as text.
TEST_F(EmployeeRegistrationTest, ALinkedUserGoesAsReceivedBeforeTheSalary)
{
    auto &shown = dialog();
    fillValid(shown, QStringLiteral("350.50"));
    shown.controller().linkUser(Json { { "id", 5 }, { "name", "Huda Al-Said" } });
    EXPECT_EQ(shown.userButton()->text(), QStringLiteral("Huda Al-Said"));
    shown.submitButton()->click();
    ASSERT_TRUE(processUntil([&] { return closed_; }));
    ASSERT_TRUE(payload_);
    // Collects the keys in the order in which the payload holds them, so the comparison fails on a
    // wrong order as well as on a wrong key.
    std::vector<std::string> keys;
    for (const auto &[key, value] : payload_->items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
        (std::vector<std::string> { "name", "job_title", "birth_date", "start_date", "annual_leave_days",
            "annual_percent", "phone", "email", "nationality", "user_id", "salary" }));
    EXPECT_EQ(payload_->at("user_id"), 5);
    EXPECT_EQ(payload_->at("salary").at("basic_salary"), "350.500");
}

// The first post is answered with a 500 and the second with a 201, both sent from the same review
// window.
TEST_F(EmployeeRegistrationTest, ARefusedPostKeepsTheReviewOpenAndARetrySendsTheSameKey)
{
    server_->route("POST", registerPath, jsonReply(R"({"error": {"code": "internal"}})", 500));
    auto &shown = registration();
    fillValid(shown, QStringLiteral("350.50"));
    shown.submitButton()->click();
    EditDialog *shownReview = review();
    ASSERT_NE(shownReview, nullptr);
    EXPECT_TRUE(shownReview->controller().options().previewText->endsWith(
        QStringLiteral("\nBasic salary: 350.5 OMR")));
    shownReview->controller().save();
    // An error on the review's controller marks the end of the failed post. Saving again before
    // that would overlap with the first attempt.
    ASSERT_TRUE(processUntil([&] { return shownReview->controller().error().has_value(); }));
    EXPECT_TRUE(shownReview->isVisible());
    // Routing the same path again replaces the failing answer, so the second save succeeds.
    server_->route("POST", registerPath, jsonReply(R"({"id": "e-9"})", 201));
    shownReview->controller().save();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    EXPECT_TRUE(result_);
    const auto posts = requestsTo(registerPath, "POST");
    ASSERT_EQ(posts.size(), 2u);
    // The key belongs to the review and not to the single attempt, so both posts can be recognised
    // as one request.
    EXPECT_EQ(test::keyOf(posts[0]), test::keyOf(posts[1]));
}

// Goes through four endings: steps 0 and 1 are cancelled by the user, while in steps 2 and 3 a
// valid form is submitted after its surroundings have changed.
TEST_F(EmployeeRegistrationTest, CancellingOrAnotherOfficeSendsNothingAndAnswersFalse)
{
    const struct {
        const char *what;
        int step;
    } cases[] = { { "cancel the dialog", 0 }, { "cancel the review", 1 }, { "another office meanwhile", 2 },
        { "the calling page hidden meanwhile", 3 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        auto &shown = registration();
        fillValid(shown);
        if (c.step == 0) {
            shown.reject();
        } else if (c.step == 1) {
            shown.submitButton()->click();
            EditDialog *shownReview = review();
            ASSERT_NE(shownReview, nullptr);
            shownReview->reject();
        } else if (c.step == 2) {
            // The switch to the other office is run to its end before the click, so the form is
            // submitted wholly under the new one.
            test::runToEnd(
                session_->api().configure(QString::fromLatin1(server_->baseUrl()), QStringLiteral("54321")));
            shown.submitButton()->click();
        } else {
            // Hides the calling page's window and leaves the dialog to be submitted. That must end
            // the registration without a review.
            openedPage()->window()->hide();
            shown.submitButton()->click();
        }
        ASSERT_TRUE(processUntil([&] { return answered_; }));
        EXPECT_FALSE(result_);
        EXPECT_FALSE(test::showing<EditDialog>());
    }
    test::settlesWithoutWaiting([] { return false; });
    // Checked once after the loop, so it covers the four endings together, whatever the request
    // method. The wait before it gives a late request time to show up.
    EXPECT_TRUE(requestsTo(registerPath).empty());
}

TEST_F(EmployeeRegistrationTest, TheDatePickersAreBoundedAndStartWhereTheyShould)
{
    // Taken from the manual clock and turned into the local day, which can differ from the UTC day
    // around midnight.
    const QDate today = time_.nowUtc().toLocalTime().date();
    // shown is the day selected on opening and last is the latest one allowed. With the clock in
    // 2026 the birth picker opens on 1 January 2001 and ends today, while the start picker opens
    // on today and runs to 2200.
    const struct {
        bool birth;
        QDate shown, last;
    } cases[] = { { true, QDate(today.year() - 25, 1, 1), today }, { false, today, QDate(2200, 1, 1) } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.birth);
        closePage();
        auto &shown = dialog();
        shown.dateButton(c.birth)->click();
        QDialog *picker = nullptr;
        // The picker is a window of its own, so it is looked for among the top-level widgets by
        // object name, until it is visible.
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("datePicker") && widget->isVisible()) {
                    picker = qobject_cast<QDialog *>(widget);
                }
            }
            return picker != nullptr;
        }));
        auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), c.last);
        EXPECT_EQ(calendar->selectedDate(), c.shown);
        // This day lies within both ranges, so one pick serves both cases.
        calendar->setSelectedDate(QDate(1990, 3, 7));
        picker->accept();
        ASSERT_TRUE(processUntil([&] {
            return (c.birth ? shown.controller().birthDate() : shown.controller().startDate()).has_value();
        }));
        EXPECT_EQ(shown.dateButton(c.birth)->text(),
            (c.birth ? QStringLiteral("Date of birth: ") : QStringLiteral("Employment start date: "))
                + QStringLiteral("1990-03-07"));
        // The other button must still show its dash, which proves that the pick went to the right
        // date.
        EXPECT_EQ(shown.dateButton(!c.birth)->text().endsWith(QStringLiteral(": —")), true);
    }
}

TEST_F(EmployeeRegistrationTest, InArabicTheDialogReadsRightToLeftWithAmountsLeftToRight)
{
    // Set before the dialog is opened, so that it is built in Arabic.
    language_ = "ar";
    auto &shown = dialog();
    test::typeInto(shown.field(Field::basic), QStringLiteral("350.5"));
    EXPECT_TRUE(test::laidOutRightToLeft(&shown));
    EXPECT_EQ(shown.windowTitle(), QString::fromUtf8("إضافة موظف"));
    // The two escapes are the Unicode marks that open and close a left-to-right run. They keep the
    // number ahead of OMR inside the right-to-left sentence.
    EXPECT_EQ(shown.grossLabel()->text(), QString::fromUtf8("إجمالي الراتب: \u202a350.5 OMR\u202c"));
    EXPECT_EQ(shown.field(Field::basic)->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace rarade
