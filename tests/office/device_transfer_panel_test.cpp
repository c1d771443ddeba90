// The formal device transfers: the rows and their buttons, a request proved by a scripted
// authenticator step and posted under its own key, a cancelled proof, a refusal, and the review.
#include "app/office/device_transfer_panel.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/page/record_list_model.h"
#include "tests/office/shown_form.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Shared by the fake route and the read counter, so that both speak of the same path.
constexpr const char *transfersPath = "/api/v1/identity/transfers";

// What the scripted governance steps were asked, and what they answer.
struct Script {
    // One recorded call of the proof step, without the parent widget, page context and abort
    // signal, which the tests do not check.
    struct Proof {
        QString purpose;
        QString requestId;
        QString scopeHash;
    };
    // Kept in call order, so with two successful requests proofs[i] belongs to the i-th post.
    std::vector<Proof> proofs;
    // The text ends up as mfa_proof_id in the posted body; nullopt plays the user who cancels the
    // step.
    std::optional<QString> proofAnswer = QStringLiteral("proof-1");
    QStringList consents;
    // Left false in the review test, which still expects a new read: the reload does not hang on
    // the consent being given.
    bool consentAnswer = false;
};

GovernanceSteps scripted(std::shared_ptr<Script> script)
{
    // Both steps hold the script by shared pointer and read its answers when they are called, so a
    // test can change an answer between two requests.
    GovernanceSteps steps;
    steps.proof = [script](QWidget *, PageContext, QString purpose, QString requestId, QString scopeHash,
                      std::optional<AbortSignal>) -> Task<std::optional<QString>> {
        script->proofs.push_back({ purpose, requestId, scopeHash });
        // The outer lambda is no coroutine: it records the call at once, then returns a task. The
        // inner one captures nothing and takes the answer as a parameter, which is copied into the
        // coroutine frame. Captures would stay in the temporary lambda object and be gone if the
        // task resumed later.
        return [](std::optional<QString> answer) -> Task<std::optional<QString>> { co_return answer; }(
                                                     script->proofAnswer);
    };
    steps.reviewConsent
        = [script](QWidget *, PageContext, QString consentId, std::optional<AbortSignal>) -> Task<bool> {
        script->consents << consentId;
        return [](bool answer) -> Task<bool> { co_return answer; }(script->consentAnswer);
    };
    return steps;
}

// Starts each test with an empty transfer list and a signed-in user who holds devices.manage. A
// test sets its own list before show(), because the panel reads as it opens, and uses panel_ only
// after show() has filled it.
class DeviceTransferPanelTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        list(Json::array());
        signIn(officeUser(Json::array({ "devices.manage" })));
    }
    void list(Json items)
    {
        server_->route("GET", transfersPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    // Tests take this count before an action and compare it afterwards, to prove that the list was
    // read again or left alone.
    size_t reads() const { return requestsTo(transfersPath, "GET").size(); }
    DeviceTransferPanel &show()
    {
        panel_ = &open<DeviceTransferPanel>(scripted(script_));
        // Taken after the panel opens, so the first read may already be counted; the wait below
        // accepts that case too.
        const size_t before = reads();
        processUntil([&] { return reads() > before || reads() > 0; });
        // The condition is never true, so this simply runs the event loop for 30 ms. A read that
        // has reached the server is not yet a row on the panel.
        processUntil([] { return false; }, std::chrono::milliseconds(30));
        return *panel_;
    }
    static EditDialog *form() { return test::shownForm(); }
    static void save(EditDialog &form) { test::saveForm(form); }
    // Fills and saves the create form for device.
    void fileRequest(const char *device)
    {
        panel_->findChild<QPushButton *>(QStringLiteral("requestDeviceTransfer"))->click();
        EditDialog *dialog = form();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own waits.
        ASSERT_NE(dialog, nullptr);
        // The order matters as well as the names, since the fields below are filled by index.
        ASSERT_EQ(test::fieldKeys(*dialog),
            (QStringList { QStringLiteral("device_id"), QStringLiteral("target_tenant_id"),
                QStringLiteral("target_branch_id"), QStringLiteral("target_user_id"),
                QStringLiteral("reason") }));
        EXPECT_TRUE(dialog->controller().options().sensitive);
        // The device is a choice with a value and a shown label; the other four are typed text.
        // The spaces around office-2 are deliberate: the posted body must carry it without them.
        dialog->controller().pick(0, QString::fromLatin1(device), QStringLiteral("Laptop"));
        dialog->controller().setText(1, QStringLiteral(" office-2 "));
        dialog->controller().setText(2, QStringLiteral("branch-2"));
        dialog->controller().setText(3, QStringLiteral("user-2"));
        dialog->controller().setText(4, QStringLiteral("Moved office"));
        save(*dialog);
    }

    // Null when no such widget exists, so tests use it both as a wait condition and to prove
    // absence. With several matches it gives just one, so rows are looked up by their own name.
    template<class W = QWidget> W *child(const QString &name) const { return panel_->findChild<W *>(name); }

    std::shared_ptr<Script> script_ = std::make_shared<Script>();
    DeviceTransferPanel *panel_ = nullptr;
};

// Whether a button's icon puts any ink on its face.
bool drawsInk(const QAbstractButton &button)
{
    // A missing icon gives an empty image, so the loops do not run and the answer is false.
    const QImage image = button.icon().pixmap(18).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // One pixel that is not fully transparent is enough; colour is not looked at.
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// Pending without a consent offers only the cancel, approved with a consent only the review, and
// completed neither. The fourth row has an unknown status: it must still be listed, with a state
// line that starts with a general word.
TEST_F(DeviceTransferPanelTest, EachRowOffersWhatItsStatusAndConsentAllow)
{
    list(Json::array({ { { "id", "t-1" }, { "status", "PENDING_APPROVAL" }, { "target_branch_id", "b-1" } },
        { { "id", "t-2" }, { "status", "APPROVED" }, { "consent_id", "c-2" } },
        { { "id", "t-3" }, { "status", "COMPLETED" } },
        { { "id", "t-4" }, { "status", "NO_SUCH_STATUS_X" } } }));
    show();
    struct Case {
        const char *id;
        bool review;
        bool cancel;
    };
    for (const Case &item :
        { Case { "t-1", false, true }, Case { "t-2", true, false }, Case { "t-3", false, false } }) {
        SCOPED_TRACE(item.id);
        QWidget *row
            = panel_->findChild<QWidget *>(QStringLiteral("device-transfer:") + QString::fromLatin1(item.id));
        ASSERT_NE(row, nullptr);
        // Comparing presence with the expected flag checks both directions: a missing button
        // fails, and so does one that should not be there.
        EXPECT_EQ(row->findChild<QPushButton *>(QStringLiteral("reviewApprove")) != nullptr, item.review);
        EXPECT_EQ(
            row->findChild<QToolButton *>(QStringLiteral("cancelDeviceTransfer")) != nullptr, item.cancel);
    }
    EXPECT_EQ(panel_->findChild<QWidget *>(QStringLiteral("device-transfer:t-1"))
                  ->findChild<QLabel *>(QStringLiteral("device-transfer-state"))
                  ->text(),
        QStringLiteral("Awaiting approvals · Destination branch UUID: b-1"));
    EXPECT_TRUE(panel_->findChild<QWidget *>(QStringLiteral("device-transfer:t-4"))
                    ->findChild<QLabel *>(QStringLiteral("device-transfer-state"))
                    ->text()
                    .startsWith(QStringLiteral("Details · ")));
    // The tester checks the model as it is constructed. In Warning mode it logs a broken model
    // rule instead of failing the test by itself.
    QAbstractItemModelTester tester(
        &panel_->controller().transfers(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(panel_->controller().transfers().rowCount(), 4);
    // Both buttons show their glyph, not an empty face.
    EXPECT_TRUE(drawsInk(*child<QToolButton>(QStringLiteral("cancelDeviceTransfer"))));
    EXPECT_TRUE(drawsInk(*child<QPushButton>(QStringLiteral("requestDeviceTransfer"))));
}

// Two loads overlap and the one started first answers last. Its t-old list must be dropped, or it
// would replace the newer t-new. The error from the failed first read stays on the panel even
// after a good list.
TEST_F(DeviceTransferPanelTest, AnOverlappedReadChangesNothingAndAGoodReadKeepsTheEarlierFailure)
{
    // The first read fails; of the next two, the first is held and answers last with an older list.
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The answer depends on the order of arrival: read 0 fails with 500, read 1 gets t-old and is
    // held, and later reads get t-new at once. The counter is atomic, as the handler and the test
    // both use it.
    server_->route("GET", transfersPath, [answered](const test::FakeRequest &) {
        const int n = answered->fetch_add(1);
        if (n == 0) {
            return jsonReply(R"({"detail":"down"})", 500);
        }
        test::FakeReply reply = jsonReply(Json { { "items",
            Json::array({ { { "id", n == 1 ? "t-old" : "t-new" }, { "status", "PENDING_APPROVAL" },
                { "consent_id", "c-1" } } }) } });
        reply.holdUntilReleased = n == 1;
        return reply;
    });
    show();
    ASSERT_TRUE(processUntil([&] { return child(QStringLiteral("deviceTransferError")) != nullptr; }));
    DeviceTransferController &controller = panel_->controller();
    // Held by the test, so that its end is awaited rather than guessed.
    Task<> older = controller.load();
    // The older load must have taken the held answer before the next one starts; otherwise the two
    // could swap lists.
    ASSERT_TRUE(processUntil([&] { return *answered == 2; }));
    controller.run(controller.load(), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return child(QStringLiteral("device-transfer:t-new")) != nullptr; }));
    server_->release(transfersPath);
    // Runs the older load to its end before the checks. Without this, t-old could be absent merely
    // because its answer had not been handled yet.
    test::runToEnd(std::move(older));
    EXPECT_EQ(child(QStringLiteral("device-transfer:t-old")), nullptr);
    EXPECT_NE(child(QStringLiteral("device-transfer:t-new")), nullptr);
    EXPECT_NE(child(QStringLiteral("deviceTransferError")), nullptr);
}

// As a path segment ".." means the parent, so transfers/../cancel would name another route. The
// form must show the error and stay open instead of posting.
TEST_F(DeviceTransferPanelTest, ACancelOfAnIdThePathCannotHoldStaysInItsFormWithNothingSent)
{
    list(Json::array({ { { "id", ".." }, { "status", "PENDING_APPROVAL" } } }));
    show();
    ASSERT_TRUE(processUntil([&] { return child<QToolButton>(QStringLiteral("cancelDeviceTransfer")); }));
    const size_t readsBefore = reads();
    child<QToolButton>(QStringLiteral("cancelDeviceTransfer"))->click();
    EditDialog *dialog = form();
    ASSERT_NE(dialog, nullptr);
    dialog->controller().setText(0, QStringLiteral("Wrong device"));
    // Turns null if saving destroys the dialog, so the next assertion fails cleanly instead of
    // reading a deleted object.
    QPointer<EditDialog> held = dialog;
    save(*dialog);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->isVisible());
    EXPECT_TRUE(held->controller().error().has_value());
    // Looks through the whole log, not one path, because a post built from ".." could arrive under
    // a different path.
    for (const test::FakeRequest &sent : server_->requests()) {
        EXPECT_NE(sent.method, "POST") << sent.path.toStdString();
    }
    held->reject();
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    // Neither the failed save nor closing the form may cause another read of the list.
    EXPECT_EQ(reads(), readsBefore);
}

TEST_F(DeviceTransferPanelTest, InArabicIdsReadLeftToRightFromTheRightAndNarrowRowsKeepTheirButtonsWhole)
{
    language_ = "ar";
    // SetUp has already signed in, so the sign-in is repeated once the language is changed and
    // before the panel opens.
    signIn(officeUser(Json::array({ "devices.manage" })));
    const char *id = "5d1c2f0e-8a43-4b7e-9c11-2f6a7d3e9b40";
    list(Json::array({ { { "id", id }, { "status", "PENDING_APPROVAL" }, { "consent_id", "c-1" },
        { "target_branch_id", "b-2" } } }));
    show();
    const QString name = QStringLiteral("device-transfer:") + QString::fromLatin1(id);
    ASSERT_TRUE(processUntil([&] { return child(name) != nullptr; }));
    for (const int width : { 900, 380 }) {
        SCOPED_TRACE(width);
        panel_->window()->resize(width, 700);
        panel_->resize(width, 700);
        processUntil([] { return false; }, std::chrono::milliseconds(30));
        QWidget *row = child(name);
        ASSERT_NE(row, nullptr);
        QLabel *title = nullptr;
        for (QLabel *label : row->findChildren<QLabel *>()) {
            // The title is found by its id, with contains rather than equality because the text
            // also carries the direction marks.
            if (label->text().contains(QString::fromLatin1(id))) {
                title = label;
            }
        }
        ASSERT_NE(title, nullptr);
        // Without isolation, the hyphen-separated groups of an id could be reordered inside
        // right-to-left text.
        EXPECT_EQ(title->text(), isolatedLeftToRight(QString::fromLatin1(id)));
        EXPECT_TRUE(title->alignment() & Qt::AlignRight);
        EXPECT_TRUE(child<QLabel>(QStringLiteral("device-transfer-state"))
                        ->text()
                        .endsWith(isolatedLeftToRight(QStringLiteral("b-2"))));
        auto *review = row->findChild<QPushButton *>(QStringLiteral("reviewApprove"));
        ASSERT_NE(review, nullptr);
        // A button narrower than its size hint would have its text cut; the next check keeps its
        // right edge within the row.
        EXPECT_GE(review->width(), review->sizeHint().width());
        EXPECT_GE(row->width() - review->geometry().right(), 0);
        // Where a long id leaves no room beside it, the buttons stand under the lines.
        const int linesEnd
            = row->findChild<QLabel *>(QStringLiteral("device-transfer-state"))->geometry().bottom();
        // The equality tests both layouts: below wideWidth the button must start under the state
        // line, and from wideWidth up it must not.
        EXPECT_EQ(review->y() > linesEnd, width < DeviceTransferPanel::wideWidth);
    }
}

// The operation id made for a request goes both to the proof step and into the body, which ties
// the proof to that one request. Filing the same transfer twice shows that neither this id nor the
// idempotency key is reused.
TEST_F(DeviceTransferPanelTest, ARequestIsProvedByItsOperationIdThenPostedUnderItsOwnKey)
{
    const QByteArray path = "/api/v1/identity/devices/d-1/transfer";
    server_->route("POST", path, jsonReply("{}"));
    show();
    for (int i = 0; i < 2; ++i) {
        // Taken anew in each round, since each successful post is followed by exactly one more
        // read.
        const size_t before = reads();
        fileRequest("d-1");
        ASSERT_TRUE(processUntil([&] { return requestsTo(path, "POST").size() == size_t(i + 1); }));
        EXPECT_TRUE(processUntil([&] { return reads() == before + 1; }));
    }
    const auto posts = requestsTo(path, "POST");
    ASSERT_EQ(script_->proofs.size(), 2u);
    // The fixed 4 is the UUID version digit, and the group after it must begin with 8, 9, a or b,
    // the variant bits of a random UUID.
    const QRegularExpression uuid4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (size_t i = 0; i < 2; ++i) {
        const Json body = json::parse(posts[i].body);
        std::vector<std::string> keys;
        for (const auto &[key, value] : body.items()) {
            keys.push_back(key);
        }
        // This order is not alphabetical, so the comparison also relies on Json keeping keys in
        // the order they were written.
        EXPECT_EQ(keys,
            (std::vector<std::string> { "target_tenant_id", "target_branch_id", "target_user_id", "reason",
                "operation_id", "mfa_proof_id" }));
        EXPECT_EQ(body.value("target_tenant_id", std::string()), "office-2");
        EXPECT_EQ(body.value("mfa_proof_id", std::string()), "proof-1");
        const QString operation = QString::fromStdString(body.value("operation_id", std::string()));
        EXPECT_TRUE(uuid4.match(operation).hasMatch()) << operation.toStdString();
        EXPECT_EQ(script_->proofs[i].purpose, QStringLiteral("device_transfer:request"));
        EXPECT_EQ(script_->proofs[i].requestId, operation);
        // Both rounds expect the same hash although their operation ids differ, so the hash must
        // follow the transfer's fields and not the operation id.
        EXPECT_EQ(script_->proofs[i].scopeHash,
            QStringLiteral("6b46cef95a8c222ec10cb9ed422aeea3e059f49ab9ba777a1067984f265aff63"));
    }
    EXPECT_NE(json::parse(posts[0].body).value("operation_id", std::string()),
        json::parse(posts[1].body).value("operation_id", std::string()));
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
}

// Three requests in a row: the first stops at the cancelled proof, the second is posted and
// refused with 409, and the third has an id that cannot form a path.
TEST_F(DeviceTransferPanelTest, ACancelledProofARefusalAndAnUnplaceableIdSendNothingMore)
{
    show();
    script_->proofAnswer = std::nullopt;
    fileRequest("d-1");
    processUntil([&] { return script_->proofs.size() == 1; });
    server_->route(
        "POST", "/api/v1/identity/devices/d-1/transfer", jsonReply(R"({"detail":"refused"})", 409));
    script_->proofAnswer = QStringLiteral("proof-2");
    const size_t readsBefore = reads();
    fileRequest("d-1");
    // The refusal is expected to give the first notice and the ".." id the second; the cancelled
    // proof adds none.
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    fileRequest("..");
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    // The single post is the refused one. The loop below then checks that no post went to any
    // other path.
    EXPECT_EQ(requestsTo("/api/v1/identity/devices/d-1/transfer", "POST").size(), 1u);
    for (const test::FakeRequest &sent : server_->requests()) {
        if (sent.method == "POST") {
            EXPECT_EQ(sent.path, "/api/v1/identity/devices/d-1/transfer");
        }
    }
    // A reload follows success only, so the refusal and the unusable id leave the count as it was.
    EXPECT_EQ(reads(), readsBefore);
}

TEST_F(DeviceTransferPanelTest, TheReviewTakesTheConsentAsTextThenReadsAgainAndTheCancelPostsTheReason)
{
    // Only t-2 has a consent to review and only t-1 can be cancelled, so looking up either button
    // by name finds the right row. The consent id is a JSON number on purpose: the step must
    // receive it as the text "42".
    list(Json::array({ { { "id", "t-1" }, { "status", "PENDING_APPROVAL" } },
        { { "id", "t-2" }, { "status", "APPROVED" }, { "consent_id", 42 } } }));
    server_->route("POST", "/api/v1/identity/transfers/t-1/cancel", jsonReply("{}"));
    show();
    const size_t before = reads();
    panel_->findChild<QPushButton *>(QStringLiteral("reviewApprove"))->click();
    ASSERT_TRUE(processUntil([&] { return reads() == before + 1; }));
    EXPECT_EQ(script_->consents, QStringList { QStringLiteral("42") });

    // The review has just caused a new read, so the cancel button is waited for and looked up
    // afresh before the click.
    processUntil(
        [&] { return panel_->findChild<QToolButton *>(QStringLiteral("cancelDeviceTransfer")) != nullptr; });
    panel_->findChild<QToolButton *>(QStringLiteral("cancelDeviceTransfer"))->click();
    EditDialog *dialog = form();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->controller().options().sensitive);
    dialog->controller().setText(0, QStringLiteral("Changed our mind"));
    save(*dialog);
    const auto cancels = requestsTo("/api/v1/identity/transfers/t-1/cancel", "POST");
    ASSERT_EQ(cancels.size(), 1u);
    // Compares the whole body, so any field besides the reason would fail the test.
    EXPECT_EQ(json::parse(cancels.front().body), (Json { { "reason", "Changed our mind" } }));
    // One read after the review and one after the cancel make two more than at the start.
    EXPECT_TRUE(processUntil([&] { return reads() == before + 2; }));
}

} // namespace
} // namespace rarade
