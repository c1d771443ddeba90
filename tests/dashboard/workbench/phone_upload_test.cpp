// The desktop end of a phone upload over the fake office server and the page's hand-driven time:
// the creation, the 3 s polls and their guards, the final states, leaving and cancelling.
#include "app/dashboard/workbench/phone_upload.h"
#include "app/dashboard/workbench/phone_wait_dialog.h"

#include "app/net/api/api_failure.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace rarade::test {
namespace {

// The server is faked by path, so these three have to agree with the id 41 in the replies below:
// the dialog builds its poll and cancel addresses from the id that the creation returned.
const QByteArray createPath = "/api/v1/mobile-uploads";
const QByteArray pollPath = "/api/v1/mobile-uploads/41";
const QByteArray cancelPath = "/api/v1/mobile-uploads/41/cancel";

// Searches the application's windows, since the code under test makes the dialog and hands no
// pointer back. Hidden ones are passed over, so a dialog that has closed but still exists counts
// as gone, and null means that no wait is on screen.
PhoneWaitDialog *waitDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PhoneWaitDialog *>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

class PhoneUploadTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("POST", createPath,
            jsonReply(R"({"id":41,"document_type":"Memo","case_number":"12/2026","state":"pending"})"));
        state("pending");
        view_->show();
    }
    // Sets the answer that later polls get. A status other than 200 leaves the value out and sends
    // an error body; with hold the reply stays back until releaseAll(), which keeps a poll in
    // flight for as long as a test needs.
    void state(const char *value, int status = 200, bool hold = false)
    {
        FakeReply reply = status == 200 ? jsonReply(Json::object({ { "id", 41 }, { "state", value } }))
                                        : jsonReply(R"({"detail":"down"})", status);
        reply.holdUntilReleased = hold;
        server_->route("GET", pollPath, reply);
    }
    // Starts the request for a case; its answer lands in result_, a failure in failure_.
    void start(std::optional<QString> clientId = std::nullopt)
    {
        // The lambda captures nothing. What the coroutine needs after a suspension comes in as
        // parameters and lives in its frame, while captures would live in this local object and be
        // gone once start() has returned.
        auto ask = [](std::shared_ptr<Outcome> out, QWidget *view, PageContext context,
                       std::optional<QString> client) -> Task<> {
            try {
                const std::optional<bool> answer
                    = co_await requestPhoneUpload(view, std::move(context), u"c-7"_qs, client, u"Memo"_qs);
                out->answer = answer;
            } catch (const ApiFailure &failure) {
                out->failure = failure.status();
            }
            // Reached after an answer and after a caught failure alike, so ended() can wait for
            // either.
            out->done = true;
        };
        launch(
            &holder_, ask(outcome_, view_.get(), context(), std::move(clientId)), [](const ApiFailure &) {});
    }
    // On a timeout the expectation fails but the test runs on with null, so callers assert the
    // pointer before using it.
    PhoneWaitDialog *opened()
    {
        EXPECT_TRUE(processUntil([] { return waitDialog() != nullptr; }));
        return waitDialog();
    }
    void ended()
    {
        EXPECT_TRUE(processUntil([this] { return outcome_->done; }));
    }
    // One poll period, and the poll it starts run to its end.
    void tick(PhoneWaitDialog *dialog)
    {
        time_.advance(phone_upload::pollInterval);
        if (dialog) {
            // The order of the test matters: a poll that completes the request closes the dialog,
            // so its state is read only while the request is still running.
            EXPECT_TRUE(processUntil([this, dialog] { return outcome_->done || !dialog->state().busy(); }));
        }
    }
    int polls() const { return int(requestsTo(pollPath, "GET").size()); }
    QString status(PhoneWaitDialog *dialog) const
    {
        // A hidden line reads as empty, so a test can wait for a message by waiting for text.
        auto *label = dialog->findChild<QWidget *>(u"phone-upload-status"_qs);
        return label->isVisible() ? label->property("text").toString() : QString();
    }

    struct Outcome {
        bool done = false;
        std::optional<bool> answer;
        // The outer optional says that a failure was caught; the inner one is the status it
        // carried, if any.
        std::optional<std::optional<int>> failure;
    };
    QObject holder_;
    // Held by pointer so that a test can destroy the caller's view in the middle of a request.
    std::unique_ptr<QWidget> view_ = std::make_unique<QWidget>();
    // Shared with the coroutine, which keeps it alive by itself. Tests with several rows clear it
    // in place and let each request end before the next begins, so no earlier run writes into a
    // later row.
    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

TEST_F(PhoneUploadTest, TheCreationSendsOnlyWhatItWasGivenUnderAFreshUuid)
{
    const struct {
        const char *name;
        std::optional<QString> client;
        Json body;
    } rows[] = {
        { "a case", std::nullopt, Json::object({ { "case_id", "c-7" }, { "document_type", "Memo" } }) },
        { "a case and a client", u"k-3"_qs,
            Json::object({ { "case_id", "c-7" }, { "client_id", "k-3" }, { "document_type", "Memo" } }) },
    };
    QStringList keys;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        *outcome_ = {};
        start(row.client);
        PhoneWaitDialog *dialog = opened();
        ASSERT_TRUE(dialog);
        const FakeRequest create = requestsTo(createPath, "POST").back();
        EXPECT_EQ(Json::parse(create.body.toStdString()), row.body);
        const QString key = QString::fromLatin1(create.header("Idempotency-Key").value_or(QByteArray()));
        // The form of a random UUID: version digit 4, variant digit 8, 9, a or b, lower case and
        // without the braces that QUuid::toString() adds by default.
        EXPECT_TRUE(
            QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs)
                .match(key)
                .hasMatch())
            << key.toStdString();
        keys << key;
        dialog->findChild<QPushButton *>(u"phone-upload-later"_qs)->click();
        ended();
    }
    EXPECT_NE(keys.at(0), keys.at(1));
}

// The 409 leaves requestPhoneUpload as an exception before any wait begins, so the caller gets a
// status and no answer.
TEST_F(PhoneUploadTest, ARefusedCreationReachesTheCallerWithNoDialog)
{
    server_->route("POST", createPath, jsonReply(R"({"detail":"no"})", 409));
    start();
    ended();
    EXPECT_EQ(outcome_->failure, std::optional<int>(409));
    EXPECT_FALSE(waitDialog());
    EXPECT_EQ(polls(), 0);
}

TEST_F(PhoneUploadTest, ACompletedRequestClosesWithTrueAtTheFirstPollThreeSecondsOn)
{
    state("completed");
    start();
    PhoneWaitDialog *dialog = opened();
    ASSERT_TRUE(dialog);
    // With a period of 3000 ms this stops at 2999 ms, where no poll may have gone out. The tick
    // that follows ends at 5999 ms, so it crosses just one period and exactly one poll is
    // expected.
    time_.advance(phone_upload::pollInterval - Milliseconds(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(polls(), 0);
    tick(dialog);
    ended();
    EXPECT_EQ(outcome_->answer, std::optional<bool>(true));
    EXPECT_EQ(polls(), 1);
    EXPECT_FALSE(waitDialog());
}

// Each row polls twice: a pending answer keeps the wait going, then the final one ends it. The
// dialog stays open with its message until it is left by hand, and only then does the caller get
// false.
TEST_F(PhoneUploadTest, AnyOtherStateEndsThePollingAndSaysSo)
{
    for (const char *final : { "expired", "cancelled", "" }) {
        SCOPED_TRACE(final);
        *outcome_ = {};
        state("pending");
        start();
        PhoneWaitDialog *dialog = opened();
        ASSERT_TRUE(dialog);
        tick(dialog);
        state(final);
        tick(dialog);
        EXPECT_EQ(status(dialog), u"Request cancelled or expired"_qs);
        EXPECT_FALSE(dialog->state().ticking());
        // The count is kept across rows, so the check compares with the number seen just before a
        // further period passes.
        const int seen = polls();
        tick(dialog);
        EXPECT_EQ(polls(), seen);
        EXPECT_FALSE(outcome_->done);
        dialog->findChild<QPushButton *>(u"phone-upload-later"_qs)->click();
        ended();
        EXPECT_EQ(outcome_->answer, std::optional<bool>(false));
    }
}

TEST_F(PhoneUploadTest, AFailedPollStaysShownWhileThePollingGoesOn)
{
    // A 503 is no final state: its message is shown, the timer keeps running, and the next good
    // answer still completes the request.
    state("pending", 503);
    start();
    PhoneWaitDialog *dialog = opened();
    ASSERT_TRUE(dialog);
    tick(dialog);
    EXPECT_FALSE(status(dialog).isEmpty());
    EXPECT_TRUE(dialog->state().ticking());
    state("completed");
    tick(dialog);
    ended();
    EXPECT_EQ(outcome_->answer, std::optional<bool>(true));
}

TEST_F(PhoneUploadTest, ATickDuringAHeldPollSendsNothing)
{
    state("pending", 200, true);
    start();
    PhoneWaitDialog *dialog = opened();
    ASSERT_TRUE(dialog);
    time_.advance(phone_upload::pollInterval);
    ASSERT_TRUE(processUntil([this] { return polls() == 1; }));
    EXPECT_TRUE(dialog->state().busy());
    // Two more periods pass while the first poll is unanswered; the busy state has to swallow
    // both, or polls would pile up behind a slow server.
    time_.advance(phone_upload::pollInterval * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls(), 1);
    server_->releaseAll();
    EXPECT_TRUE(processUntil([dialog] { return !dialog->state().busy(); }));
    // Replaces the held route, since otherwise the next poll would hang as well.
    state("pending");
    tick(dialog);
    EXPECT_EQ(polls(), 2);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ended();
}

// The answer has three values: false when one of the two buttons was used, and none for Escape.
// Only the cancel button tells the server, with an empty JSON object as the body.
TEST_F(PhoneUploadTest, LeavingTheDialogAnswersByHowItWasLeft)
{
    const struct {
        const char *name;
        const char *button; // null: Escape
        FakeReply cancel;
        std::optional<bool> answer;
        int cancels;
    } rows[] = {
        { "continue later", "phone-upload-later", {}, false, 0 },
        { "cancel request", "phone-upload-cancel", jsonReply("{}"), false, 1 },
        { "escape", nullptr, {}, std::nullopt, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        *outcome_ = {};
        server_->route("POST", cancelPath, row.cancel);
        // The fake server keeps its requests from row to row, so only the difference belongs to
        // this row.
        const size_t before = requestsTo(cancelPath).size();
        start();
        PhoneWaitDialog *dialog = opened();
        ASSERT_TRUE(dialog);
        if (row.button) {
            dialog->findChild<QPushButton *>(QLatin1String(row.button))->click();
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        ended();
        EXPECT_EQ(outcome_->answer, row.answer);
        const std::vector<FakeRequest> cancels = requestsTo(cancelPath, "POST");
        ASSERT_EQ(cancels.size() - before, size_t(row.cancels));
        if (row.cancels) {
            EXPECT_EQ(cancels.back().body, "{}");
        }
        // The dialog's timer went with it.
        const int seen = polls();
        time_.advance(phone_upload::pollInterval * 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(polls(), seen);
    }
}

TEST_F(PhoneUploadTest, ARefusedCancelIsShownAndTheDialogStays)
{
    server_->route("POST", cancelPath, jsonReply(R"({"detail":"gone"})", 409));
    start();
    PhoneWaitDialog *dialog = opened();
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton *>(u"phone-upload-cancel"_qs)->click();
    EXPECT_TRUE(processUntil([&] { return !status(dialog).isEmpty(); }));
    EXPECT_EQ(waitDialog(), dialog);
    EXPECT_FALSE(outcome_->done);
    // A refused cancel leaves the request as it was, so polling has to go on.
    EXPECT_TRUE(dialog->state().ticking());
    QTest::keyClick(dialog, Qt::Key_Escape);
    ended();
}

TEST_F(PhoneUploadTest, ACallerViewGoneAfterTheCreationGetsNone)
{
    const struct {
        const char *name;
        // The view goes while the creation is held, else once the wait's dialog is shown.
        bool duringCreation;
    } rows[] = {
        { "during the creation", true },
        { "while the wait is shown", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        *outcome_ = {};
        // The row before destroyed its view, so each one needs its own.
        view_ = std::make_unique<QWidget>();
        view_->show();
        FakeReply created = jsonReply(R"({"id":41,"state":"pending"})");
        created.holdUntilReleased = row.duringCreation;
        server_->route("POST", createPath, created);
        const size_t before = requestsTo(createPath).size();
        start();
        if (row.duringCreation) {
            ASSERT_TRUE(processUntil([&] { return requestsTo(createPath).size() == before + 1; }));
        } else {
            ASSERT_TRUE(opened());
        }
        // The view goes before the held creation is released, so the answer arrives with nobody to
        // show a dialog to. In the second row nothing is held and the release changes nothing.
        view_.reset();
        server_->releaseAll();
        ended();
        // The same empty answer as for Escape, and no failure: a vanished caller is not an error.
        EXPECT_EQ(outcome_->answer, std::nullopt);
        EXPECT_FALSE(outcome_->failure);
        EXPECT_FALSE(waitDialog());
        // Nothing of the wait polls on.
        const int seen = polls();
        time_.advance(phone_upload::pollInterval * 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(polls(), seen);
    }
}

TEST_F(PhoneUploadTest, InArabicTheDialogReadsRightToLeft)
{
    // Has to come before start(), which takes the page context for the request.
    language_ = "ar";
    start();
    PhoneWaitDialog *dialog = opened();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"الرفع من الهاتف"_qs);
    EXPECT_EQ(dialog->findChild<QPushButton *>(u"phone-upload-later"_qs)->text(), u"متابعة لاحقًا"_qs);
    EXPECT_TRUE(laidOutRightToLeft(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ended();
}

} // namespace
} // namespace rarade::test
