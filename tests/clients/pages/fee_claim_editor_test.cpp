/*
 * Drives the fee claim editor with key and mouse events, and in places through its controller,
 * then reads its labels by object name and the claim it produces. A review that passes closes the
 * editor and leaves a claim; a refused one keeps it open without a claim and shows why. Most tests
 * start from a form that `fill` makes valid and then change one thing, so the result can be put
 * down to that change. `show` has to come first, since the other helpers work on the editor it
 * opened.
 */
#include "app/clients/pages/fee_claim_editor.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/result_lists.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using Field = FeeClaimController::Field;

class FeeClaimEditorTest : public test::PageTest {
protected:
    FeeClaimEditor &show()
    {
        editor_ = &open<FeeClaimEditor>();
        return *editor_;
    }
    template<class W = QWidget> W *find(const char *name) const
    {
        return editor_->findChild<W *>(QString::fromLatin1(name));
    }
    void type(const char *name, const QString &text)
    {
        // One key event with the whole text, as an input method sends Arabic digits.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        if (auto *edit = find<QLineEdit>(name)) {
            // Selecting the old text first makes the key event replace it; otherwise a second call
            // would add to what the field already holds. `sendEvent` delivers at once, so a test
            // can look at the result on its next line.
            edit->selectAll();
            QApplication::sendEvent(edit, &key);
        } else if (auto *notes = find<QPlainTextEdit>(name)) {
            notes->selectAll();
            QApplication::sendEvent(notes, &key);
        } else {
            ADD_FAILURE() << "no field " << name;
        }
    }
    // Every field valid; a case and a date chosen unless told otherwise.
    void fill(bool withCase = true, bool withDate = true)
    {
        // The spaces around the description and the notes are deliberate: the claims compared
        // further down hold both texts trimmed. The upfront amount is not typed, and such a form
        // yields an upfront amount of 0.000.
        type("description", QStringLiteral(" Lease dispute "));
        type("total", QStringLiteral("100"));
        type("notes", QStringLiteral(" Agreed at the first meeting "));
        if (withCase) {
            editor_->controller().setCase(Json { { "id", 42 }, { "title", "Lease" } });
        }
        if (withDate) {
            editor_->controller().setDate(QDate(2026, 1, 31));
        }
    }
    void review() { QTest::mouseClick(find<QPushButton>("review"), Qt::LeftButton); }
    QString shown(const char *name) const
    {
        // `isHidden` asks whether the label itself was hidden, so the answer still holds after a
        // review has closed the editor, when `isVisible` would be false for every label in it. A
        // label that is absent, hidden or blank gives an empty string.
        auto *label = find<QLabel>(name);
        return label && !label->isHidden() ? label->text() : QString();
    }

    FeeClaimEditor *editor_ = nullptr;
};

TEST_F(FeeClaimEditorTest, FieldChecksRunOnReviewAndStayUntilTheNext)
{
    struct Row {
        const char *field;
        QString typed;
        const char *check;
        QString expected;
    };
    // Zero is refused as a total but accepted as an upfront amount. A fourth decimal is refused,
    // and Arabic digits with the Arabic decimal sign, here 12.5, are read as a number. Lengths
    // count after trimming: " ab " has two characters and fails, "abc" passes, and a description
    // of spaces counts as empty.
    const std::vector<Row> rows = {
        { "total", QStringLiteral("0"), "totalCheck", QStringLiteral("Enter a valid amount") },
        { "total", QStringLiteral("1.2345"), "totalCheck", QStringLiteral("Enter a valid amount") },
        { "total", QStringLiteral("١٢٫٥"), "totalCheck", QString() },
        { "upfront", QStringLiteral("0"), "upfrontCheck", QString() },
        { "upfront", QStringLiteral("-1"), "upfrontCheck", QStringLiteral("Enter a valid amount") },
        { "notes", QStringLiteral(" ab "), "notesCheck", QStringLiteral("Enter at least 3 characters") },
        { "notes", QStringLiteral("abc"), "notesCheck", QString() },
        { "description", QStringLiteral("   "), "descriptionCheck", QStringLiteral("Required") },
    };
    // A valid review closes the editor, so each row opens a new one and types its value over a
    // form that is otherwise valid.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.field + (": " + row.typed.toStdString()));
        show();
        fill();
        type(row.field, row.typed);
        EXPECT_EQ(shown(row.check), QString()) << "nothing checked before review";
        review();
        EXPECT_EQ(shown(row.check), row.expected);
        EXPECT_EQ(editor_->isVisible(), !row.expected.isEmpty() || false) << "a valid form closes";
        closePage();
    }
}

TEST_F(FeeClaimEditorTest, AReviewWithoutItsChoicesShowsOneReasonAndKeepsIt)
{
    struct Row {
        const char *name;
        bool withCase;
        bool withDate;
        bool instalments;
        QString upfront;
    };
    // The last two rows stay close to the limit: 100.001 is just above the total of 100, and 100
    // paid upfront leaves nothing to spread over instalments. The same 100 without instalments is
    // a valid claim, as the next test shows.
    const std::vector<Row> rows = {
        { "no case", false, true, false, QStringLiteral("0") },
        { "no date", true, false, false, QStringLiteral("0") },
        { "upfront above the total", true, true, false, QStringLiteral("100.001") },
        { "upfront equal to the total, in instalments", true, true, true, QStringLiteral("100") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        show();
        fill(row.withCase, row.withDate);
        type("upfront", row.upfront);
        if (row.instalments) {
            find<QCheckBox>("instalments")->setChecked(true);
            type("instalment", QStringLiteral("30"));
        }
        review();
        EXPECT_EQ(shown("errorText"),
            QStringLiteral("Choose a case and date, and check amounts (maximum 120 instalments)."));
        EXPECT_TRUE(editor_->isVisible());
        EXPECT_FALSE(editor_->claim());
        // With a total of 200 the amounts of the last two rows would be in order, yet the reason
        // stays, because typing does not run the review again.
        type("total", QStringLiteral("200"));
        EXPECT_FALSE(shown("errorText").isEmpty()) << "retyping keeps the reason";
        closePage();
    }
}

TEST_F(FeeClaimEditorTest, AClaimPaidInFullUpfrontCarriesNoInstalments)
{
    show();
    fill();
    type("upfront", QStringLiteral("100"));
    // A schedule shown once and switched off again leaves no trace in the claim.
    find<QCheckBox>("instalments")->setChecked(true);
    type("instalment", QStringLiteral("30"));
    find<QCheckBox>("instalments")->setChecked(false);
    review();
    ASSERT_TRUE(editor_->claim());
    // The typed 100 comes out with three decimals, the case id stays a number, and there is no
    // instalments entry although an instalment amount was typed before the box was cleared.
    EXPECT_EQ(
        *editor_->claim(), Json::parse(R"({"case_id": 42, "title": "Lease dispute", "total_amount": "100.000",
            "upfront_amount": "100.000", "due_date": "2026-01-31", "reason": "Agreed at the first meeting"})"));
}

TEST_F(FeeClaimEditorTest, TheChosenCaseDateAndScheduleMakeTheClaim)
{
    // The case has no title, so the button has to fall back to its number, and its id is a string
    // with a slash that must reach the claim unchanged.
    server_->route("GET", "/api/v1/cases",
        jsonReply(Json { { "items", Json::array({ Json { { "id", "c/7" }, { "number", "12/2026" } } }) },
            { "total", 1 } }));
    show();
    fill(false, false);
    EXPECT_EQ(find<QPushButton>("date")->text(), QStringLiteral("Due date"));
    // The box changes what the date means, from the day the whole sum is due to the day of the
    // first instalment, and the button's text follows.
    find<QCheckBox>("instalments")->setChecked(true);
    EXPECT_EQ(find<QPushButton>("date")->text(), QStringLiteral("First instalment date"));
    type("instalment", QStringLiteral("30"));
    EXPECT_TRUE(find("schedule")->isHidden()) << "no schedule before a date is chosen";

    QTest::mouseClick(find<QPushButton>("case"), Qt::LeftButton);
    auto *picker = test::shownWindow<RecordPicker>();
    ASSERT_NE(picker, nullptr);
    // The picker fills its list from the fake server's reply, so the row is waited for before it
    // is clicked.
    QList<RaisedResultRow *> found;
    ASSERT_TRUE(processUntil([&] {
        found = picker->findChildren<RaisedResultRow *>();
        return found.size() == 1;
    }));
    QTest::mouseClick(found[0], Qt::LeftButton);
    // The picked case reaches the controller through the event loop, not within the click.
    ASSERT_TRUE(processUntil([&] { return editor_->controller().chosenCase().has_value(); }));
    EXPECT_EQ(find<QPushButton>("case")->text(), QStringLiteral("12/2026")) << "the number without a title";

    QTest::mouseClick(find<QPushButton>("date"), Qt::LeftButton);
    auto *dates = test::shownWindow<QDialog>("datePicker");
    ASSERT_NE(dates, nullptr);
    auto *calendar = dates->findChild<forms::DayCalendar *>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 1, 1)) << "opens on today";
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2200, 1, 1));
    calendar->setSelectedDate(QDate(2026, 3, 5));
    dates->accept();
    ASSERT_TRUE(processUntil([&] { return editor_->controller().date().has_value(); }));
    EXPECT_EQ(find<QPushButton>("date")->text(), QStringLiteral("5/3/2026"));

    // A total of 100 in steps of 30 gives three full instalments and a rest of 10. The 31st shows
    // how months are counted: February is cut to the 28th, but March is the 31st again, so dates
    // are reckoned from the first one and not from the one before.
    editor_->controller().setDate(QDate(2026, 1, 31));
    EXPECT_EQ(shown("scheduleTitle"), QStringLiteral("Payment schedule · 4"));
    const char *const amounts[] = { "30 OMR", "30 OMR", "30 OMR", "10 OMR" };
    const char *const days[] = { "2026-01-31", "2026-02-28", "2026-03-31", "2026-04-30" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown(QStringLiteral("scheduleAmount-%1").arg(i).toLatin1()), QLatin1String(amounts[i]));
        EXPECT_EQ(shown(QStringLiteral("scheduleDate-%1").arg(i).toLatin1()), QLatin1String(days[i]));
    }

    auto *frequency = find<QComboBox>("frequency");
    QTest::mouseClick(frequency, Qt::LeftButton);
    // Setting the index from code does not emit `activated`, which Qt keeps for a choice by the
    // user, so the test emits it. Index 4 stands for 12 months, which moves the second instalment
    // to 2027-01-31.
    frequency->setCurrentIndex(4);
    emit frequency->activated(4);
    EXPECT_EQ(editor_->controller().months(), 12);
    EXPECT_EQ(shown("scheduleTitle"), QStringLiteral("Payment schedule · 4"));
    EXPECT_EQ(shown("scheduleDate-1"), QStringLiteral("2027-01-31"));
    // Back to the first choice, since the claim below expects monthly dates.
    frequency->setCurrentIndex(0);
    emit frequency->activated(0);

    review();
    ASSERT_TRUE(editor_->claim());
    // The comparison is on the bytes, so the order of the keys and the three decimals count too.
    // With instalments the claim's own due date is that of the last one, 2026-04-30, not the
    // chosen first date.
    EXPECT_EQ(json::compact(*editor_->claim()),
        QByteArray(
            R"({"case_id":"c/7","title":"Lease dispute","total_amount":"100.000","upfront_amount":"0.000",)"
            R"("due_date":"2026-04-30","instalments":[{"amount":"30.000","due_date":"2026-01-31"},)"
            R"({"amount":"30.000","due_date":"2026-02-28"},{"amount":"30.000","due_date":"2026-03-31"},)"
            R"({"amount":"10.000","due_date":"2026-04-30"}],"reason":"Agreed at the first meeting"})"));
}

TEST_F(FeeClaimEditorTest, TooManyInstalmentsShowNoScheduleAndRefuseTheReview)
{
    show();
    fill();
    find<QCheckBox>("instalments")->setChecked(true);
    // At 1 per instalment, 120.001 needs 120 full ones and one more for the remaining 0.001, so
    // 121, one above the maximum. A total of 120 fits exactly, and the schedule returns on typing,
    // without a new review.
    type("total", QStringLiteral("120.001"));
    type("instalment", QStringLiteral("1"));
    EXPECT_TRUE(find("schedule")->isHidden());
    review();
    EXPECT_FALSE(shown("errorText").isEmpty());
    type("total", QStringLiteral("120"));
    EXPECT_EQ(shown("scheduleTitle"), QStringLiteral("Payment schedule · 120"));
}

TEST_F(FeeClaimEditorTest, CancelAnswersNothing)
{
    // The outer optional tells whether the editor answered at all, the inner one whether it
    // answered with a claim. Cancelling must set the first and leave the second empty.
    std::optional<std::optional<Json>> answer;
    // The lambda takes parameters and captures nothing: the closure is gone after this statement,
    // while the parameters live in the coroutine until it ends.
    auto task = [](PageContext context, std::optional<std::optional<Json>> *out) -> Task<> {
        auto claim = co_await editFeeClaim(nullptr, context);
        *out = std::move(claim);
    }(context(), &answer);
    auto *editor = test::shownWindow<FeeClaimEditor>();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    test::runToEnd(std::move(task));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST_F(FeeClaimEditorTest, ArabicReadsRightToLeft)
{
    // The language is set before the editor is built, so its layout and texts are made for Arabic.
    language_ = "ar";
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(editor_));
    EXPECT_EQ(find<QPushButton>("review")->text(), QStringLiteral("مراجعة المطالبة"));
}

} // namespace
} // namespace rarade
