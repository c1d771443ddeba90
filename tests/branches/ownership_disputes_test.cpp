// A link's ownership disputes: the list and the steps an open one offers, recording a dispute
// under the form's key, a settlement under a reviewed agreement and a resolution, each proved.
#include "app/branches/ownership_disputes.h"
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"
#include "tests/support/edit_dialog_fields.h"

#include <QLabel>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr const char *disputesPath = "/api/v1/branches/links/l1/disputes";
constexpr const char *settlePath = "/api/v1/branches/links/l1/disputes/d1/resolution-requests";
constexpr const char *resolvePath = "/api/v1/branches/links/l1/disputes/d1/resolve";

class OwnershipDisputesTest : public test::BranchLinkingTest {
protected:
    void SetUp() override
    {
        BranchLinkingTest::SetUp();
        list(listPaths[1], Json::array({ link_ }));
        disputes(Json::array({ open_ }));
        server_->route("GET", "/api/v1/governance/agreements",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "v1" }, { "title", "Settlement" }, { "status", "REVIEWED" },
                    { "zeziv_review", Json { { "qualified_oman_review_attested", true } } } } }) } }));
        server_->route("POST", settlePath, jsonReply("{}"));
        server_->route("POST", resolvePath, jsonReply("{}"));
        server_->route("POST", disputesPath, jsonReply("{}"));
        show();
    }
    void disputes(Json items)
    {
        server_->route("GET", disputesPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    QDialog *openList()
    {
        startFlow(controller().disputes(link_));
        return test::shownDialog("ownershipDisputes");
    }
    static QStringList buttons(QWidget *card)
    {
        QStringList names;
        if (QWidget *row = card->findChild<QWidget *>(QStringLiteral("actions"))) {
            for (QPushButton *button : row->findChildren<QPushButton *>()) {
                names << button->objectName();
            }
        }
        return names;
    }

    Json link_ = Json { { "id", "l1" }, { "status", "ACTIVE" } };
    Json open_ = Json { { "id", "d1" }, { "status", "OPEN" }, { "reason", "Ours" },
        { "create_proof", test::proofOf("dispute_settle", "d1", "hs") },
        { "resolve_proof", test::proofOf("dispute_resolve", "d1", "hr") } };
};

TEST_F(OwnershipDisputesTest, CardsShowTheirStateAndOnlyAnOpenOneOffersItsSteps)
{
    const char *markup = "<b>x</b><img src=\"https://example.invalid/a.png\">";
    disputes(Json::array({ Json { { "id", "a" }, { "status", "open" }, { "reason", markup } },
        Json { { "id", "b" }, { "status", "CLOSED" }, { "details_withheld", true }, { "reason", "secret" } },
        Json { { "id", "c" }, { "status", "OPEN" } },
        Json { { "id", "d" }, { "status", "OPEN" }, { "resolved_consent_id", "k1" } } }));
    QDialog *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(requestsTo(disputesPath, "GET").size(), 1u);
    const auto cards = dialog->findChildren<QWidget *>(QStringLiteral("dispute"));
    ASSERT_EQ(cards.size(), 4);
    struct Case {
        const char *reason;
        QStringList buttons;
    };
    const Case cases[] = {
        { markup, {} },
        { "Zeziv dispute details are protected by the original office.", {} },
        { "", { QStringLiteral("requestSettlement"), QStringLiteral("disputeResolution") } },
        { "",
            { QStringLiteral("requestSettlement"), QStringLiteral("reviewApprove"),
                QStringLiteral("disputeResolution") } },
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QLabel *reason = cards[i]->findChild<QLabel *>(QStringLiteral("reason"));
        EXPECT_EQ(reason->text(), QString::fromUtf8(cases[i].reason));
        EXPECT_EQ(reason->textFormat(), Qt::PlainText);
        EXPECT_EQ(buttons(cards[i]), cases[i].buttons);
    }
    // The review closes the list and leaves the page as it is.
    const size_t reads = accessReads();
    cards[3]->findChild<QPushButton *>(QStringLiteral("reviewApprove"))->click();
    ASSERT_TRUE(processUntil([&] { return script_->reviewed.size() == 1; }));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(script_->reviewed, QStringList { QStringLiteral("k1") });
    EXPECT_EQ(accessReads(), reads);
}

TEST_F(OwnershipDisputesTest, AFailingListIsANoticeAndNoDialog)
{
    server_->route("GET", disputesPath, jsonReply(R"({"detail":"down"})", 404));
    runFlow(controller().disputes(link_));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("This record is unavailable or outside your authorized access.") });
    EXPECT_EQ(test::findDialog("ownershipDisputes"), nullptr);
}

TEST_F(OwnershipDisputesTest, RecordingADisputePostsTheFormAndReloadsEvenWhenCancelled)
{
    // From the card's button, through the list's action.
    test::press(page_->findChild<QWidget *>(QStringLiteral("link-l1")), "ownershipDisputes");
    QDialog *dialog = test::shownDialog("ownershipDisputes");
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton *>(QStringLiteral("recordDispute"))->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().options().sensitive);
    EXPECT_EQ(test::fieldKeys(*form),
        (QStringList {
            QStringLiteral("entity_type"), QStringLiteral("entity_id"), QStringLiteral("reason") }));
    EXPECT_EQ(form->controller().text(0), QStringLiteral("case"));
    form->controller().setText(1, QStringLiteral("c-9"));
    form->controller().setText(2, QStringLiteral("Filed by us"));
    size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(json::compact(bodyOf(disputesPath)),
        QByteArray(R"({"entity_type":"case","entity_id":"c-9","reason":"Filed by us"})"));
    EXPECT_EQ(keyOf(disputesPath).size(), 48);

    startFlow(controller().newDispute(link_));
    EditDialog *cancelled = test::shownForm();
    ASSERT_NE(cancelled, nullptr);
    reads = accessReads();
    cancelled->reject();
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(requestsTo(disputesPath, "POST").size(), 1u);
}

TEST_F(OwnershipDisputesTest, ASettlementIsProvedUnderAReviewedAgreementWithAFreshKeyEachTime)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t reads = accessReads();
        startFlow(controller().requestSettlement(link_, open_));
        ASSERT_TRUE(test::chooseFirstAgreement());
        ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    }
    EXPECT_EQ(requestsTo("/api/v1/governance/agreements").front().query,
        QByteArray("purpose=branch_dispute_resolution"));
    EXPECT_EQ(script_->asked.front().purpose, QStringLiteral("dispute_settle"));
    EXPECT_EQ(json::compact(bodyOf(settlePath)),
        QByteArray(R"({"agreement_version_id":"v1","mfa_proof_id":"p1"})"));
    ASSERT_EQ(requestsTo(settlePath).size(), 2u);
    EXPECT_NE(keyOf(settlePath, 0), keyOf(settlePath, 1));

    // Without a create proof: after the agreement, nothing more and nothing said.
    Json bare = open_;
    bare.erase("create_proof");
    notices_.clear();
    startFlow(controller().requestSettlement(link_, bare));
    ASSERT_TRUE(test::chooseFirstAgreement());
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(requestsTo(settlePath).size(), 2u);
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(OwnershipDisputesTest, AResolutionCarriesOnlyItsProof)
{
    const size_t reads = accessReads();
    runFlow(controller().resolveSettlement(link_, open_));
    EXPECT_EQ(json::compact(bodyOf(resolvePath)), QByteArray(R"({"mfa_proof_id":"p1"})"));
    EXPECT_EQ(script_->asked.front().scopeHash, QStringLiteral("hr"));
    EXPECT_GT(accessReads(), reads);
    runFlow(controller().resolveSettlement(link_, open_));
    EXPECT_NE(keyOf(resolvePath, 0), keyOf(resolvePath, 1));
    // Without a resolve proof the button does nothing; a refusal is a notice.
    Json bare = open_;
    bare.erase("resolve_proof");
    runFlow(controller().resolveSettlement(link_, bare));
    EXPECT_EQ(requestsTo(resolvePath).size(), 2u);
    server_->route("POST", resolvePath, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    runFlow(controller().resolveSettlement(link_, open_));
    EXPECT_EQ(notices_.size(), 1);
}

TEST_F(OwnershipDisputesTest, IdsThePathCannotHoldSendNothing)
{
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        notices_.clear();
        const size_t before = server_->requests().size();
        Json dispute = open_;
        dispute["id"] = id;
        runFlow(controller().disputes(Json { { "id", id } }));
        runFlow(controller().newDispute(Json { { "id", id } }));
        runFlow(controller().requestSettlement(link_, dispute));
        runFlow(controller().resolveSettlement(link_, dispute));
        EXPECT_EQ(server_->requests().size(), before);
        EXPECT_EQ(notices_,
            QStringList(4,
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support.")));
    }
}

TEST_F(OwnershipDisputesTest, InArabicTheListAndTheFormReadRightToLeft)
{
    closePage();
    language_ = "ar";
    show();
    QDialog *dialog = openList();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    dialog->findChild<QPushButton *>(QStringLiteral("recordDispute"))->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(form));
    form->reject();
}

} // namespace
} // namespace rarade
