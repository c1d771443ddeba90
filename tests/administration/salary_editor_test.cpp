// The salary editor over the fake office server: the figures as typed, the body and its key, the
// refusals that send nothing, the allowance limit, and how each save failure leaves the editor.
#include "app/administration/salary_editor.h"
#include "app/native/local_files.h"
#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "app/offline/recovery_queue_file.h"
#include "app/ui/failure_texts.h"
#include "tests/administration/payroll_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Both the fake route and saves() use this path, and it names the same employee 3 that
// editedRecord() is built from. If the two numbers differed, the editor's post would miss the
// route and saves() would not find it.
const QByteArray savePath
    = "/api/v1/finance/employee-salaries/" + QByteArray::fromStdString(test::employeeId(3));

// A record with no allowances and null figures, so the totals in the tests come from what is
// typed. Revision 12 is the number that must come back as expected_revision in the save body.
Json editedRecord()
{
    Json record = test::salaryRow(3);
    record["allowances"] = Json::array();
    record["basic_salary"] = nullptr;
    record["deduction"] = nullptr;
    record["revision"] = 12;
    return record;
}

// Each test opens the editor through a coroutine that stays suspended until the editor is done.
// That coroutine writes through pointers to result_ and answered_, so tests wait for answered_
// before they read result_.
class SalaryEditorTest : public test::PayrollTest {
protected:
    // The editor as the register opens it, awaited; its answer lands in result_.
    SalaryEditor &editor(Json record = editedRecord())
    {
        auto &host = open<test::PayrollHost>();
        // Needed because one test opens several editors in turn: a true left from the one before
        // would end the next wait at once. result_ needs no reset, since the coroutine writes it
        // before answered_ turns true.
        answered_ = false;
        controller_ = std::make_unique<PageController>(context());
        controller_->setHost(&host);
        // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
        // into the coroutine frame, while captures would sit in this temporary lambda, which is
        // gone before the editor answers.
        controller_->run(
            [](QWidget *parent, PageContext context, Json record, bool *result, bool *answered) -> Task<> {
                const bool saved = co_await editSalary(parent, std::move(context), std::move(record));
                *result = saved;
                *answered = true;
            }(&host, context(), std::move(record), &result_, &answered_),
            [](const ApiFailure &) {});
        SalaryEditor *shown = test::shownWindow<SalaryEditor>();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Basic 300, allowances Housing 50.5 and Transport 20, deduction empty.
    static void fill(SalaryEditor &editor)
    {
        // The fields are typed in this order, so the amount of the last allowance is the last
        // input touched. The focus check in the typing test depends on that.
        test::typeInto(editor.basicField(), QStringLiteral("300"));
        for (const auto &[name, amount] : { std::pair { "Housing", "50.5" }, { "Transport", "20" } }) {
            editor.addButton()->click();
            // Fetched again after each click, because the click adds a row; back() is then the
            // new, still empty one.
            const auto fields = editor.allowanceFields();
            test::typeInto(fields.back().first, QString::fromLatin1(name));
            test::typeInto(fields.back().second, QString::fromLatin1(amount));
        }
    }
    std::vector<FakeRequest> saves() const { return requestsTo(savePath, "POST"); }
    // Every input of the editor but Close is disabled.
    static bool lockedButClose(SalaryEditor &editor)
    {
        // Close must be enabled for this to hold, so an editor that is busy saving, with Close
        // disabled too, does not count as locked.
        bool locked = !editor.saveButton()->isEnabled() && !editor.addButton()->isEnabled()
            && !editor.basicField()->isEnabled() && !editor.deductionField()->isEnabled()
            && editor.closeButton()->isEnabled();
        for (QPushButton *remove : editor.findChildren<QPushButton *>(QStringLiteral("removeAllowance"))) {
            locked = locked && !remove->isEnabled();
        }
        // With no allowance rows this loop and the one above check nothing, which is why callers
        // run fill() first.
        for (const auto &[name, amount] : editor.allowanceFields()) {
            locked = locked && !name->isEnabled() && !amount->isEnabled();
        }
        return locked;
    }

    // Replaced on each call of editor(), so every opened editor is run by its own controller.
    std::unique_ptr<PageController> controller_;
    bool result_ = false;
    bool answered_ = false;
};

// The sum is 300 + 50.5 + 20 = 370.5, and the empty deduction takes nothing off. The gross is
// shown with three decimals, the net without trailing zeros.
TEST_F(SalaryEditorTest, TheFiguresFollowTheTypingAndSavePostsTheBodyInOrder)
{
    server_->route("POST", savePath, jsonReply(R"({"ok": true})"));
    SalaryEditor &shown = editor();
    QLineEdit *basic = shown.basicField();
    fill(shown);
    EXPECT_EQ(shown.grossLabel()->text(), QStringLiteral("Gross salary · 370.500 OMR"));
    EXPECT_EQ(shown.netLabel()->text(), QStringLiteral("Net salary · 370.5 OMR"));
    // The typing changed only the lines: the basic field is the same widget, still holding focus.
    EXPECT_EQ(shown.basicField(), basic);
    // fill() typed last into the amount of Transport, so the focus must still be there after the
    // totals were refreshed. A rebuild of the rows on each keystroke would lose it.
    EXPECT_EQ(shown.focusWidget(), shown.allowanceFields().back().second);

    shown.saveButton()->click();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    EXPECT_TRUE(result_);
    ASSERT_EQ(saves().size(), 1u);
    // Compared as bytes, so the order of the keys counts as well as the values. Amounts travel as
    // text with three decimals: 50.5 becomes "50.500", and the empty deduction becomes "0.000".
    EXPECT_EQ(saves()[0].body,
        QByteArray(R"({"basic_salary":"300.000","deduction":"0.000","expected_revision":12,"allowances":)"
                   R"([{"name":"Housing","amount":"50.500"},{"name":"Transport","amount":"20.000"}]})"));
    EXPECT_TRUE(test::isRequestKey(test::keyOf(saves()[0])));
}

TEST_F(SalaryEditorTest, AFormThatDoesNotAddUpIsRefusedAndNothingSent)
{
    const QString refusal
        = QStringLiteral("Check amounts and allowance names. Deduction cannot exceed gross salary.");
    struct Case {
        const char *what;
        const char *basic;
        std::vector<std::pair<const char *, const char *>> allowances;
        const char *deduction;
        const char *gross;
        const char *net;
    };
    // The totals and the refusal are separate checks. " transport " repeats "Transport" once case
    // and outer spaces are ignored, yet both amounts count: 300 + 10 + 5 = 315. An empty allowance
    // leaves both totals as a dash, while an unreadable deduction blanks just the net. The
    // deduction 310.001 is one thousandth above the gross of 310.000, the closest case over the
    // limit.
    const Case cases[] = {
        { "a name twice", "300", { { "Transport", "10" }, { " transport ", "5" } }, "", "315.000", "315" },
        { "an empty name", "300", { { "  ", "10" } }, "", "310.000", "310" },
        { "a zero allowance", "300", { { "Housing", "0" } }, "", "300.000", "300" },
        { "an empty allowance", "300", { { "Housing", "" } }, "", "—", "—" },
        { "a zero basic", "0", {}, "", "0.000", "0" },
        { "a deduction above the gross", "300", { { "Housing", "10" } }, "310.001", "310.000", "—" },
        { "a deduction that does not read", "300", {}, "1,5", "300.000", "—" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        SalaryEditor &shown = editor();
        test::typeInto(shown.basicField(), QString::fromLatin1(c.basic));
        for (const auto &[name, amount] : c.allowances) {
            shown.addButton()->click();
            test::typeInto(shown.allowanceFields().back().first, QString::fromLatin1(name));
            test::typeInto(shown.allowanceFields().back().second, QString::fromLatin1(amount));
        }
        test::typeInto(shown.deductionField(), QString::fromLatin1(c.deduction));
        // The expected figures are read as UTF-8 because the dash takes several bytes; read as
        // Latin-1 it would turn into several wrong characters.
        EXPECT_EQ(shown.grossLabel()->text(),
            QStringLiteral("Gross salary · %1 OMR").arg(QString::fromUtf8(c.gross)));
        EXPECT_EQ(
            shown.netLabel()->text(), QStringLiteral("Net salary · %1 OMR").arg(QString::fromUtf8(c.net)));
        shown.saveButton()->click();
        // Checked right after the click with no waiting, so the refusal must come from the form
        // itself and not from a reply.
        EXPECT_TRUE(shown.errorLabel()->isVisible());
        EXPECT_EQ(shown.errorLabel()->text(), refusal);
        // The next keystroke clears it.
        test::typeInto(shown.basicField(), QStringLiteral("301"));
        EXPECT_FALSE(shown.errorLabel()->isVisible());
        shown.reject();
        ASSERT_TRUE(processUntil([&] { return answered_; }));
        EXPECT_FALSE(result_);
    }
    test::settlesWithoutWaiting([] { return false; });
    // Checked once after the loop, so a request sent by any of the seven cases would show up here.
    EXPECT_TRUE(saves().empty());
}

TEST_F(SalaryEditorTest, TheFiftiethAllowanceDisablesAddAndARemovalKeepsTheOthersTexts)
{
    SalaryEditor &shown = editor();
    for (int i = 0; i < SalaryEditorController::maxAllowances; ++i) {
        EXPECT_TRUE(shown.addButton()->isEnabled()) << i;
        shown.addButton()->click();
        // QLineEdit::setText does not emit textEdited, which stands for typing by the user, so the
        // signal is sent by hand to pass the name on to the controller.
        shown.allowanceFields().back().first->setText(QStringLiteral("A%1").arg(i));
        emit shown.allowanceFields().back().first->textEdited(QStringLiteral("A%1").arg(i));
    }
    EXPECT_FALSE(shown.addButton()->isEnabled());
    auto removes = shown.findChildren<QPushButton *>(QStringLiteral("removeAllowance"));
    // The literal 50 also pins the value of maxAllowances, which the loop above would otherwise
    // follow wherever it went.
    ASSERT_EQ(removes.size(), 50);
    // This removes A1, the second of A0 to A49. A2 then moves up to index 1 and A49 to index 48,
    // while A0 stays in place.
    removes[1]->click();
    EXPECT_TRUE(shown.addButton()->isEnabled());
    const auto fields = shown.allowanceFields();
    ASSERT_EQ(fields.size(), 49u);
    EXPECT_EQ(fields[0].first->text(), QStringLiteral("A0"));
    EXPECT_EQ(fields[1].first->text(), QStringLiteral("A2"));
    EXPECT_EQ(fields[48].first->text(), QStringLiteral("A49"));
    // The controller's own list is checked beside the widgets, since a removal has to take the
    // same row out of both.
    EXPECT_EQ(shown.controller().allowances()[1].name, QStringLiteral("A2"));
}

TEST_F(SalaryEditorTest, AConflictLeavesOnlyCloseWhichAnswersTrue)
{
    server_->route("POST", savePath, jsonReply(R"({"error": {"code": "revision_conflict"}})", 409));
    SalaryEditor &shown = editor();
    fill(shown);
    shown.saveButton()->click();
    ASSERT_TRUE(processUntil([&] { return shown.controller().locked(); }));
    EXPECT_EQ(shown.errorLabel()->text(), QStringLiteral("Salary changed. Close and reopen to refresh."));
    EXPECT_TRUE(lockedButClose(shown));
    shown.closeButton()->click();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    // The answer is true although this save was turned down, so true from editSalary does not mean
    // that the typed figures were stored.
    EXPECT_TRUE(result_);
}

TEST_F(SalaryEditorTest, AnotherFailureAllowsARetryWithTheSameKeyUntilTheFormChanges)
{
    server_->route("POST", savePath, jsonReply(R"({"error": {"code": "internal"}})", 500));
    SalaryEditor &shown = editor();
    fill(shown);
    // Clicks Save, checks the busy state, then waits until `count` requests in total have been
    // sent. The checks directly after the click need saving() to be set within the click itself.
    const auto saveAndWait = [&](size_t count) {
        shown.saveButton()->click();
        EXPECT_TRUE(shown.controller().saving());
        EXPECT_FALSE(shown.closeButton()->isEnabled());
        // While saving neither Escape nor the window's close ends it.
        shown.reject();
        shown.close();
        EXPECT_TRUE(shown.isVisible());
        // Both conditions are needed: the server can have recorded the request while the editor
        // has yet to handle the reply, and the next click must not come before that.
        ASSERT_TRUE(processUntil([&] { return saves().size() == count && !shown.controller().saving(); }));
    };
    saveAndWait(1);
    EXPECT_EQ(shown.errorLabel()->text(), QStringLiteral("Could not save salary. Retry."));
    EXPECT_TRUE(shown.saveButton()->isEnabled());
    saveAndWait(2);
    // Changes the form between the second and third save, which is what must produce a new key.
    test::typeInto(shown.deductionField(), QStringLiteral("10"));
    saveAndWait(3);
    const auto sent = saves();
    // The unchanged retry repeats the key, so it can be recognised as the same write; the edited
    // form is a different write and must not share it.
    EXPECT_EQ(test::keyOf(sent[0]), test::keyOf(sent[1]));
    EXPECT_NE(test::keyOf(sent[1]), test::keyOf(sent[2]));
    EXPECT_EQ(test::bodyOf(sent[2]).at("deduction"), "10.000");
    shown.closeButton()->click();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    // After an ordinary failure Close answers false, unlike after a conflict or a write kept in
    // the journal.
    EXPECT_FALSE(result_);
}

TEST_F(SalaryEditorTest, AWriteTheJournalKeptLocksTheEditorWithItsPendingText)
{
    // Holds the pending store and the recovery files for this test, so nothing is left behind for
    // another run.
    QTemporaryDir dir;
    auto files = std::make_shared<native::PosixFiles>();
    auto store = std::make_shared<offline::EncryptedPendingUploadStore>(
        std::make_shared<MemoryVault>(), files, dir.path() + QStringLiteral("/pending"));
    ApiClient::Options options;
    options.clock = &time_;
    options.timers = &time_;
    options.coreWrites = std::make_shared<offline::CoreWriteJournal>(store,
        offline::CoreWriteJournal::lockRunner(
            offline::RecoveryStore(files, dir.path() + QStringLiteral("/recovery"))));
    // The session is replaced before editor() is called, because the editor gets its context there
    // and has to save through the client that has the journal.
    session_ = test::signedInSession(*server_, test::startedVault(*server_),
        officeUser(Json::array({ "finance.write" })), time_, std::move(options));
    session_->api().bindCoreWrites(
        QStringLiteral("7"), QStringLiteral("3f2c8a10-5b7e-4d21-9c3a-0123456789ab"));
    SalaryEditor &shown = editor();
    fill(shown);
    // The server goes away after the form is filled and before Save, so the write cannot be
    // delivered and has to end up in the journal.
    server_.reset();
    shown.saveButton()->click();
    ASSERT_TRUE(processUntil([&] { return shown.controller().locked(); }));
    EXPECT_NE(shown.errorLabel()->text(), QStringLiteral("Could not save salary. Retry."));
    // The expected text is looked up from the failure code, so this test follows a change of
    // wording but still fails if the editor shows another failure.
    EXPECT_EQ(shown.errorLabel()->text(),
        forms::failureText(context().strings(), ApiFailure(QStringLiteral("write_saved_pending"))));
    EXPECT_TRUE(lockedButClose(shown));
    shown.closeButton()->click();
    ASSERT_TRUE(processUntil([&] { return answered_; }));
    EXPECT_TRUE(result_);
}

} // namespace
} // namespace rarade
