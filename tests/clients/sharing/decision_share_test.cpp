/*
 * Follows the sharing of a saved decision from the first question to the written PNG. The desktop,
 * the drawing and the writing go in through the options, so a test can see what was asked, drawn
 * and written, and can make the write fail. A test starts the share, answers the question, fills
 * the form if a detail is missing, and then runs the task to its end before it checks requests,
 * files and notices. The last test needs no page: it checks how a decision becomes the rows of the
 * image.
 */
#include "app/clients/sharing/decision_share.h"
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/page_controller.h"
#include "tests/clients/sharing/saving_desktop.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::SavingDesktop;

// Every detail the image needs is here, so no form opens, and there is no case id, so no case is
// read. Tests add or remove one key to reach the other paths.
const Json fullRow { { "office_name", "Row office" }, { "case_number", "55/2026" },
    { "client_name", "Salim" }, { "opponent_name", "Bank" } };
const Json decision { { "decision", "Adjourned for pleadings" }, { "urgent_orders", Json::array() } };

class DecisionShareTest : public test::PageTest {
protected:
    void start(Json hearing, Json said = decision)
    {
        // A second `start` in the same test replaces the host, and the page controller of the
        // earlier share goes with it.
        host_ = std::make_unique<QWidget>();
        host_->show();
        // The page that saved the decision, with its controller.
        auto *page = new PageController(context(), host_.get());
        DecisionShareOptions options;
        options.desktop = &desktop_;
        // The title and first value are noted before both arguments are moved on. The real drawing
        // still runs, so the bytes that reach the write are a true PNG.
        options.draw = [this](QString title, std::vector<decision_image::Row> rows, bool arabic) {
            drawn_.emplace_back(title, rows.empty() ? QString() : rows.front().value);
            return decision_image::decisionImage(std::move(title), std::move(rows), arabic);
        };
        options.write = [this](QString path, QByteArray bytes) -> Task<> {
            // The flag is read when the write happens, so the failure comes at the last step,
            // after the image was drawn and a path chosen.
            if (failWrite_) {
                throw FileSystemError("No space left on device", path, 28);
            }
            written_.emplace_back(path, bytes);
            co_return;
        };
        task_ = std::make_unique<Task<>>(
            shareSessionPortal(*page, std::move(hearing), std::move(said), options));
    }
    void answerQuestion(bool share)
    {
        auto *question = test::shownWindow<QDialog>("decisionShareQuestion");
        ASSERT_NE(question, nullptr);
        // The same question has both buttons; `share` goes on and `skip` ends the share.
        QTest::mouseClick(
            question->findChild<QPushButton *>(QLatin1String(share ? "share" : "skip")), Qt::LeftButton);
    }
    // The task is moved out to be run, so one `finish` belongs to one `start`.
    void finish() { test::runToEnd(std::move(*task_)); }

    std::unique_ptr<QWidget> host_;
    std::unique_ptr<Task<>> task_;
    SavingDesktop desktop_;
    bool failWrite_ = false;
    std::vector<std::pair<QString, QByteArray>> written_;
    // The title and first row's value of each image drawn.
    std::vector<std::pair<QString, QString>> drawn_;
};

TEST_F(DecisionShareTest, TheDetailsComeFromTheSessionTheCaseAndTheRow)
{
    struct Row {
        const char *name;
        Json principalOffice; // null: none
        Json hearing;
        Json caseRecord; // answered for the row's case_id
        const char *office;
        const char *caseNumber;
    };
    Json withCase = fullRow;
    withCase["case_id"] = "c/1";
    // The office name is taken from the session first and from the row otherwise. The case record
    // wins over the row for the case number, but the record here names no office, so "Row office"
    // remains in the last case.
    const std::vector<Row> rows = {
        { "no case id: the row alone, no read", Json(), fullRow, Json(), "Row office", "55/2026" },
        { "the session's office name wins", "Session office", fullRow, Json(), "Session office", "55/2026" },
        { "the case record over the row", Json(), withCase,
            Json { { "case_number", "77/2026" }, { "client_name", "Maha" }, { "opponent_name", "Insurer" } },
            "Row office", "77/2026" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Json principal = officeUser();
        if (!row.principalOffice.is_null()) {
            principal["office_name"] = row.principalOffice;
        }
        signIn(principal);
        if (!row.caseRecord.is_null()) {
            // The id "c/1" has to be encoded as c%2F1, or its slash would split the path and ask
            // for another address.
            server_->route("GET", "/api/v1/cases/c%2F1", jsonReply(row.caseRecord));
        }
        // The written files add up over the rows of the table, so the check is for one more than
        // before, not for a fixed count.
        const size_t before = written_.size();
        start(row.hearing);
        answerQuestion(true);
        finish();
        EXPECT_EQ(requestsTo("/api/v1/cases/c%2F1").size(), row.caseRecord.is_null() ? 0u : 1u);
        ASSERT_EQ(written_.size(), before + 1) << "no form: every detail was known";
        EXPECT_EQ(written_.back().first, QStringLiteral("/tmp/chosen/decision.png"));
        ASSERT_FALSE(drawn_.empty());
        // The first value drawn is the case number, which shows whether the record or the row was
        // used.
        EXPECT_EQ(drawn_.back(), std::pair(QString::fromUtf8(row.office), QString::fromUtf8(row.caseNumber)));
        const QImage image = QImage::fromData(written_.back().second, "PNG");
        EXPECT_EQ(image.width(), 1104);
        EXPECT_EQ(desktop_.asked.back(), QStringLiteral("Share decision image|decision.png|png"));
        EXPECT_TRUE(notices_.isEmpty());
    }
}

TEST_F(DecisionShareTest, SkippingOrCancellingEndsWithoutAWordOrAFile)
{
    Json withCase = fullRow;
    withCase["case_id"] = "c1";
    start(withCase);
    answerQuestion(false);
    finish();
    // Skipping ends the share before the case is read, although the row has an id.
    EXPECT_TRUE(requestsTo("/api/v1/cases/c1").empty());

    server_->route("GET", "/api/v1/cases/c1", jsonReply(fullRow));
    // Without a path the desktop answers as if the file choice was cancelled. The share then ends
    // quietly: no file and no notice.
    desktop_.path.reset();
    start(withCase);
    answerQuestion(true);
    finish();
    // Two shares ran but one path was asked for, so the skipped one never came to the file choice.
    EXPECT_EQ(desktop_.asked.size(), 1u);
    EXPECT_TRUE(written_.empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(DecisionShareTest, AMissingDetailIsAskedAndBlanksAreRefused)
{
    Json row = fullRow;
    // One missing detail is enough to open the form, and the form then holds all four, so known
    // values can be corrected too.
    row.erase("opponent_name");
    start(row);
    answerQuestion(true);
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Decision image details"));
    EXPECT_EQ(
        form->controller().options().submitLabel, std::optional<QString>(QStringLiteral("Create image")));
    EXPECT_EQ(form->controller().fields().size(), 4u);
    // Field 3 is the opponent, last in the order office, case number, client, opponent. Two spaces
    // count as empty, so saving keeps the form open with its reason.
    form->controller().setText(3, QStringLiteral("  "));
    form->controller().save();
    test::settleWidgets();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->controller().fieldError(3), std::optional<QString>(QStringLiteral("Required")));
    ASSERT_TRUE(test::saveForm(form, { { QStringLiteral("opponent_name"), QStringLiteral(" Bank ") } }));
    finish();
    EXPECT_EQ(written_.size(), 1u);
}

TEST_F(DecisionShareTest, AFailedSaveIsToldOnce)
{
    failWrite_ = true;
    start(fullRow);
    answerQuestion(true);
    finish();
    // The text says that the decision itself is saved, since the share runs after that. The list
    // is compared whole, so a second notice would fail the test, and `finish` returning shows that
    // the error does not leave the task.
    EXPECT_EQ(
        notices_, QStringList { QStringLiteral("Decision saved. Image sharing could not be completed.") });
}

TEST_F(DecisionShareTest, AChangeOfSessionEndsItSilently)
{
    Json withCase = fullRow;
    withCase["case_id"] = "c1";
    server_->route("GET", "/api/v1/cases/c1", jsonReply(fullRow));
    start(withCase);
    // The token changes while the question is open. The case route would answer, so the missing
    // request shows that the share notices the change before it reads, and ends without an error
    // or a notice.
    session_->api().setToken(QStringLiteral("another-token"));
    answerQuestion(true);
    finish();
    EXPECT_TRUE(requestsTo("/api/v1/cases/c1").empty());
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
}

// The page that goes ends the share where it waits: no read, file or notice follows, and no
// failure is told for it.
TEST_F(DecisionShareTest, APageThatGoesEndsItWhereItWaits)
{
    struct Case {
        const char *name;
        bool underTheForm; // else under the question
    };
    const Case cases[] = { { "under the question", false }, { "under the details' form", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without the opponent's name the answer leads to the form, which gives the second case
        // its place to wait.
        Json row = fullRow;
        row.erase("opponent_name");
        start(row);
        if (c.underTheForm) {
            answerQuestion(true);
            ASSERT_NE(test::shownWindow<EditDialog>(), nullptr);
        } else {
            ASSERT_NE(test::shownWindow<QDialog>("decisionShareQuestion"), nullptr);
        }
        // Destroying the host takes the page controller with it while the task still waits on a
        // dialog. The checks above make sure that the dialog was open at that moment.
        host_.reset();
        // The end of the page reaches the caller as `AbortError`, unlike a changed session, where
        // the task ends normally.
        EXPECT_THROW(finish(), AbortError);
        EXPECT_TRUE(desktop_.asked.isEmpty());
        EXPECT_TRUE(written_.empty());
        EXPECT_TRUE(notices_.isEmpty());
    }
}

TEST(DecisionImageRows, RowsOfTheDecision)
{
    // The order matters: office, case number, client, opponent. The office gets no row of its own.
    const std::array<QString, 4> details { QStringLiteral("Office"), QStringLiteral("55/2026"),
        QStringLiteral("Salim"), QStringLiteral("Bank") };
    struct Row {
        const char *name;
        Json decision;
        std::vector<std::pair<const char *, const char *>> rows;
    };
    // A missing `next_session_at` or `urgent_orders` leaves its rows out, while an empty decision
    // keeps its row and shows a dash. The time "2026-03-05T09:00" is cut at the T to "2026-03-05".
    // An order without a due date keeps the separator, so its value ends in a dot and a space.
    const std::vector<Row> cases = {
        { "no next hearing, no orders: three rows", Json { { "decision", "Adjourned" } },
            { { "Case number", "55/2026" }, { "Case parties", "Client · Salim\nOpposing party · Bank" },
                { "Hearing decision", "Adjourned" } } },
        { "the next hearing's day before the T; an order without a due date",
            Json { { "decision", "" }, { "next_session_at", "2026-03-05T09:00" },
                { "urgent_orders",
                    Json::array({ Json { { "title", "Title" } },
                        Json { { "title", "Report" }, { "due_date", "2026-03-01" } } }) } },
            { { "Case number", "55/2026" }, { "Case parties", "Client · Salim\nOpposing party · Bank" },
                { "Hearing decision", "—" }, { "Next hearing", "2026-03-05" },
                { "Additional order", "Title · " }, { "Additional order", "Report · 2026-03-01" } } },
        { "a next hearing without T is shown whole",
            Json { { "decision", "x" }, { "next_session_at", "soon" } },
            { { "Case number", "55/2026" }, { "Case parties", "Client · Salim\nOpposing party · Bank" },
                { "Hearing decision", "x" }, { "Next hearing", "soon" } } },
    };
    for (const Row &c : cases) {
        // Both sides become plain pairs of label and value, so one comparison covers the texts,
        // the number of rows and their order.
        std::vector<std::pair<QString, QString>> got, expected;
        for (const auto &row : decisionImageRows(details, c.decision, false)) {
            got.emplace_back(row.label, row.value);
        }
        for (const auto &[label, value] : c.rows) {
            expected.emplace_back(QString::fromUtf8(label), QString::fromUtf8(value));
        }
        EXPECT_EQ(got, expected) << c.name;
    }
}

} // namespace
} // namespace rarade
