// The formal device transfers: the rows and their buttons, a request proved by a scripted
// authenticator step and posted under its own key, a cancelled proof, a refusal, and the review.
#include "app/office/device_transfer_panel.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr const char *transfersPath = "/api/v1/identity/transfers";

// What the scripted governance steps were asked, and what they answer.
struct Script {
    struct Proof {
        QString purpose;
        QString requestId;
        QString scopeHash;
    };
    std::vector<Proof> proofs;
    std::optional<QString> proofAnswer = QStringLiteral("proof-1");
    QStringList consents;
    bool consentAnswer = false;
};

GovernanceSteps scripted(std::shared_ptr<Script> script)
{
    GovernanceSteps steps;
    steps.proof = [script](QWidget *, PageContext, QString purpose, QString requestId, QString scopeHash,
                      std::optional<AbortSignal>) -> Task<std::optional<QString>> {
        script->proofs.push_back({ purpose, requestId, scopeHash });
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
    size_t reads() const { return requestsTo(transfersPath, "GET").size(); }
    DeviceTransferPanel &show()
    {
        panel_ = &open<DeviceTransferPanel>(scripted(script_));
        const size_t before = reads();
        processUntil([&] { return reads() > before || reads() > 0; });
        processUntil([] { return false; }, std::chrono::milliseconds(30));
        return *panel_;
    }
    EditDialog *form()
    {
        EditDialog *found = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<EditDialog *>(widget); dialog && dialog->isVisible()) {
                    found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    static void save(EditDialog &form)
    {
        QPointer<EditDialog> held = &form;
        processUntil([&] { return !held || !held->controller().passwordShown(); });
        held->controller().save();
        processUntil([&] { return !held || !held->controller().saving(); });
    }
    // Fills and saves the create form for device.
    void fileRequest(const char *device)
    {
        panel_->findChild<QPushButton *>(QStringLiteral("requestDeviceTransfer"))->click();
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(test::fieldKeys(*dialog),
            (QStringList { QStringLiteral("device_id"), QStringLiteral("target_tenant_id"),
                QStringLiteral("target_branch_id"), QStringLiteral("target_user_id"),
                QStringLiteral("reason") }));
        EXPECT_TRUE(dialog->controller().options().sensitive);
        dialog->controller().pick(0, QString::fromLatin1(device), QStringLiteral("Laptop"));
        dialog->controller().setText(1, QStringLiteral(" office-2 "));
        dialog->controller().setText(2, QStringLiteral("branch-2"));
        dialog->controller().setText(3, QStringLiteral("user-2"));
        dialog->controller().setText(4, QStringLiteral("Moved office"));
        save(*dialog);
    }

    std::shared_ptr<Script> script_ = std::make_shared<Script>();
    DeviceTransferPanel *panel_ = nullptr;
};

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
}

TEST_F(DeviceTransferPanelTest, ARequestIsProvedByItsOperationIdThenPostedUnderItsOwnKey)
{
    const QByteArray path = "/api/v1/identity/devices/d-1/transfer";
    server_->route("POST", path, jsonReply("{}"));
    show();
    for (int i = 0; i < 2; ++i) {
        const size_t before = reads();
        fileRequest("d-1");
        ASSERT_TRUE(processUntil([&] { return requestsTo(path, "POST").size() == size_t(i + 1); }));
        EXPECT_TRUE(processUntil([&] { return reads() == before + 1; }));
    }
    const auto posts = requestsTo(path, "POST");
    ASSERT_EQ(script_->proofs.size(), 2u);
    const QRegularExpression uuid4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (size_t i = 0; i < 2; ++i) {
        const Json body = json::parse(posts[i].body);
        std::vector<std::string> keys;
        for (const auto &[key, value] : body.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> { "target_tenant_id", "target_branch_id", "target_user_id", "reason",
                "operation_id", "mfa_proof_id" }));
        EXPECT_EQ(body.value("target_tenant_id", std::string()), "office-2");
        EXPECT_EQ(body.value("mfa_proof_id", std::string()), "proof-1");
        const QString operation = QString::fromStdString(body.value("operation_id", std::string()));
        EXPECT_TRUE(uuid4.match(operation).hasMatch()) << operation.toStdString();
        EXPECT_EQ(script_->proofs[i].purpose, QStringLiteral("device_transfer:request"));
        EXPECT_EQ(script_->proofs[i].requestId, operation);
        EXPECT_EQ(script_->proofs[i].scopeHash,
            QStringLiteral("6b46cef95a8c222ec10cb9ed422aeea3e059f49ab9ba777a1067984f265aff63"));
    }
    EXPECT_NE(json::parse(posts[0].body).value("operation_id", std::string()),
        json::parse(posts[1].body).value("operation_id", std::string()));
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
}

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
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    fileRequest("..");
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(requestsTo("/api/v1/identity/devices/d-1/transfer", "POST").size(), 1u);
    for (const test::FakeRequest &sent : server_->requests()) {
        if (sent.method == "POST") {
            EXPECT_EQ(sent.path, "/api/v1/identity/devices/d-1/transfer");
        }
    }
    EXPECT_EQ(reads(), readsBefore);
}

TEST_F(DeviceTransferPanelTest, TheReviewTakesTheConsentAsTextThenReadsAgainAndTheCancelPostsTheReason)
{
    list(Json::array({ { { "id", "t-1" }, { "status", "PENDING_APPROVAL" } },
        { { "id", "t-2" }, { "status", "APPROVED" }, { "consent_id", 42 } } }));
    server_->route("POST", "/api/v1/identity/transfers/t-1/cancel", jsonReply("{}"));
    show();
    const size_t before = reads();
    panel_->findChild<QPushButton *>(QStringLiteral("reviewApprove"))->click();
    ASSERT_TRUE(processUntil([&] { return reads() == before + 1; }));
    EXPECT_EQ(script_->consents, QStringList { QStringLiteral("42") });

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
    EXPECT_EQ(json::parse(cancels.front().body), (Json { { "reason", "Changed our mind" } }));
    EXPECT_TRUE(processUntil([&] { return reads() == before + 2; }));
}

} // namespace
} // namespace rarade
