/*
 * Drives the judgment editor and the court order editor on a bare page, through the same buttons
 * and forms a user would use. A judgment travels from its form into the editor's state and out
 * through a callback, which the page records in a list; orders land in a shared list that the test
 * holds too. The tests compare those two lists before and after each step, so a refused or
 * dismissed form shows up as no change. Where a notice or a list change can come after a form
 * closes, events are run before the check.
 */
#include "app/case_page/judgment_editors.h"
#include "tests/case_page/decision_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <optional>
#include <vector>

namespace rarade {
namespace {

using case_deadline_panel::CourtOrderEditor;
using case_deadline_panel::JudgmentEditor;
using case_deadline_panel::UrgentOrders;

// Both editors on one page, as a decision dialog holds them, with what the judgment editor told.
class EditorsPage : public QWidget {
public:
    // The order list is a shared pointer, so what the editor adds or removes is seen by whoever
    // else holds it. The raw editor pointers stay valid because this page is the parent of both.
    EditorsPage(const PageContext &context, UrgentOrders orders)
    {
        auto *column = new QVBoxLayout(this);
        judgment = new JudgmentEditor(
            context, [this](const std::optional<Json> &value) { heard.push_back(value); }, this);
        column->addWidget(judgment);
        courtOrders = new CourtOrderEditor(context, std::move(orders), this);
        column->addWidget(courtOrders);
    }
    JudgmentEditor *judgment;
    CourtOrderEditor *courtOrders;
    // One entry for each call of the judgment editor's callback, in order; an empty entry means
    // the judgment was removed.
    std::vector<std::optional<Json>> heard;
};

class JudgmentEditorsTest : public test::DecisionFlowTest {
protected:
    // The fixture copies the pointer before it is moved into the page, so both share one list.
    // Without an argument each call gets a new empty list.
    EditorsPage &show(UrgentOrders orders = std::make_shared<std::vector<Json>>())
    {
        orders_ = orders;
        return open<EditorsPage>(std::move(orders));
    }
    // Returns null when no form appears, so callers assert on the result before using it.
    EditDialog *editJudgment(EditorsPage &page)
    {
        page.findChild<QPushButton *>(u"judgmentIssued"_qs)->click();
        return form();
    }
    // What the sign-in read aside, requests that write.
    size_t writes() const
    {
        size_t count = 0;
        for (const auto &request : server_->requests()) {
            count += request.method != "GET" ? 1 : 0;
        }
        return count;
    }
    UrgentOrders orders_;
};

TEST_F(JudgmentEditorsTest, AJudgmentIsAtMostTwentyThousandCharactersAndNotAfterTodayInOman)
{
    // 21:00 UTC on 1 January is already 2 January in Oman.
    time_.advance(std::chrono::hours(13));
    struct Case {
        const char *name;
        QString text;
        const char *day;
        bool accepted;
    };
    // Each refused case breaks one limit only: the day is one past today in Oman, or the text is
    // one character over 20,000.
    const Case cases[] = {
        { "today in Oman", u"Ruled"_qs, "2026-01-02", true },
        { "yesterday", u"Ruled"_qs, "2026-01-01", true },
        { "tomorrow in Oman", u"Ruled"_qs, "2026-01-03", false },
        { "20,000 characters", QString(20000, u'x'), "2026-01-02", true },
        { "20,001 characters", QString(20001, u'x'), "2026-01-02", false },
    };
    EditorsPage &page = show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The judgment left by the case before is cleared first, and the callbacks are counted
        // only afterwards, so a notice caused by the clearing is not taken for one from the form.
        page.judgment->state()->update(std::nullopt);
        const size_t heard = page.heard.size();
        EditDialog *dialog = editJudgment(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Judgment issued"_qs);
        fill(*dialog, u"decision"_qs, c.text);
        fill(*dialog, u"judgment_date"_qs, QLatin1String(c.day));
        if (!c.accepted) {
            EXPECT_FALSE(submit(*dialog));
            EXPECT_EQ(errorOf(*dialog),
                u"Review the required fields, dates and amount precision, then try again."_qs);
            dialog->reject();
            // The condition is never met, so this just runs events for 5 ms and gives an unwanted
            // late notice the chance to arrive before the count is compared.
            test::processUntil([] { return false; }, std::chrono::milliseconds(5));
            EXPECT_EQ(page.heard.size(), heard);
            EXPECT_EQ(page.judgment->mark(), u"gavel"_qs);
            continue;
        }
        ASSERT_TRUE(submit(*dialog));
        ASSERT_TRUE(test::processUntil([&] { return page.heard.size() == heard + 1; }));
        // No filing kind was chosen, so the judgment carries just two keys; the key is absent, not
        // empty.
        EXPECT_EQ(
            page.heard.back(), (Json { { "decision", json::toStd(c.text) }, { "judgment_date", c.day } }));
        EXPECT_EQ(page.judgment->mark(), u"check"_qs);
    }
    EXPECT_EQ(writes(), 0u) << "the editors send nothing";
}

TEST_F(JudgmentEditorsTest, AJudgmentReopensWithItsValuesAndItsRemovalLeavesNone)
{
    EditorsPage &page = show();
    EditDialog *dialog = editJudgment(page);
    ASSERT_NE(dialog, nullptr);
    fill(*dialog, u"decision"_qs, u"Ruled"_qs);
    fill(*dialog, u"judgment_date"_qs, u"2026-01-01"_qs);
    fill(*dialog, u"filing_kind"_qs, u"cassation"_qs);
    ASSERT_TRUE(submit(*dialog));
    ASSERT_TRUE(test::processUntil([&] { return !page.heard.empty(); }));
    const Json expected { { "decision", "Ruled" }, { "judgment_date", "2026-01-01" },
        { "filing_kind", "cassation" } };
    EXPECT_EQ(page.heard.back(), expected);
    EXPECT_TRUE(page.findChild<QWidget *>(u"judgmentRow"_qs)->isVisible());
    EXPECT_EQ(page.findChild<QLabel *>(u"judgmentDate"_qs)->text(), u"2026-01-01"_qs);

    // The second form must start from the saved judgment, which shows that the editor kept it and
    // did not only pass it on.
    dialog = editJudgment(page);
    ASSERT_NE(dialog, nullptr);
    const auto &controller = dialog->controller();
    EXPECT_EQ(controller.text(field(*dialog, u"decision"_qs)), u"Ruled"_qs);
    EXPECT_EQ(controller.text(field(*dialog, u"filing_kind"_qs)), u"cassation"_qs);
    dialog->reject();
    test::processUntil([] { return false; }, std::chrono::milliseconds(5));
    EXPECT_EQ(page.heard.size(), 1u) << "a dismissed form changes nothing";

    auto *remove = page.findChild<QToolButton *>(u"removeJudgment"_qs);
    EXPECT_EQ(remove->toolTip(), u"Remove judgment from draft"_qs);
    remove->click();
    // Checked straight after the click, with no events run between: removal asks for no
    // confirmation and tells the page at once.
    EXPECT_EQ(page.heard.back(), std::nullopt);
    EXPECT_EQ(page.judgment->mark(), u"gavel"_qs);
    EXPECT_FALSE(page.findChild<QWidget *>(u"judgmentRow"_qs)->isVisible());
}

TEST_F(JudgmentEditorsTest, OrdersAreAtMost250CharactersAndTwelveInTheOwnersList)
{
    auto orders = std::make_shared<std::vector<Json>>();
    // Ten orders start the list, so two more reach the limit of twelve and both sides of it can be
    // checked.
    for (int i = 0; i < 10; ++i) {
        orders->push_back(Json { { "title", "order " + std::to_string(i) }, { "due_date", "2026-01-09" } });
    }
    EditorsPage &page = show(orders);
    QPushButton *add = page.courtOrders->addButton();
    // Returns whether the form accepted the order. A refused form is rejected here, since it would
    // otherwise stay visible and could be found by the next call to form(). The lambda returns a
    // value, so it can use EXPECT but not ASSERT.
    const auto addOne = [&](const QString &title) {
        add->click();
        EditDialog *dialog = form();
        EXPECT_NE(dialog, nullptr);
        fill(*dialog, u"title"_qs, title);
        fill(*dialog, u"due_date"_qs, u"2026-01-20"_qs);
        const bool saved = submit(*dialog);
        if (!saved) {
            EXPECT_EQ(errorOf(*dialog), u"The request could not be completed."_qs);
            dialog->reject();
        }
        test::processUntil([] { return false; }, std::chrono::milliseconds(5));
        return saved;
    };
    EXPECT_FALSE(addOne(QString(251, u'x')));
    EXPECT_EQ(orders->size(), 10u);
    EXPECT_TRUE(addOne(QString(250, u'x')));
    ASSERT_EQ(orders->size(), 11u);
    EXPECT_EQ(orders->back(), (Json { { "title", std::string(250, 'x') }, { "due_date", "2026-01-20" } }));
    EXPECT_TRUE(add->isEnabled()) << "11 orders";
    EXPECT_TRUE(addOne(u"Twelfth"_qs));
    EXPECT_FALSE(add->isEnabled()) << "12 orders";

    const auto rows = page.courtOrders->findChildren<QToolButton *>(u"removeOrder"_qs);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[3]->toolTip(), u"Remove from this draft"_qs);
    // Index 3 holds "order 3"; once it is gone "order 4" moves into its place, which tells this
    // removal from one at either end.
    rows[3]->click();
    test::processUntil([] { return false; }, std::chrono::milliseconds(5));
    ASSERT_EQ(orders->size(), 11u);
    EXPECT_EQ(json::text(orders->at(3), "title"), u"order 4"_qs) << "exactly that order went";
    EXPECT_TRUE(add->isEnabled()) << "after a removal";
    EXPECT_EQ(writes(), 0u);
}

TEST_F(JudgmentEditorsTest, InArabicTheEditorsAndTheirFormsReadRightToLeft)
{
    language_ = "ar";
    EditorsPage &page = show();
    // The judgment is set without opening its form, so the order form opened below is the only
    // edit form to find.
    page.judgment->state()->update(Json { { "decision", "حكم" }, { "judgment_date", "2026-01-01" } });
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(page.findChild<QPushButton *>(u"judgmentIssued"_qs)->text(), u"تم الحكم"_qs);
    page.courtOrders->addButton()->click();
    EditDialog *dialog = form();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"إضافة قرار مستعجل"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    dialog->reject();
}

} // namespace
} // namespace rarade
