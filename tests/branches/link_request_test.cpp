// Identities and link requests: who may ask, the verify form's lookup and its failures, the
// reviewed agreement, the request form of each ownership with the body it sends, and a request's
// detail dialog with its lines and buttons.
#include "app/branches/link_request_dialog.h"
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"
#include "tests/support/edit_dialog_fields.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr const char *targetPath = "/api/v1/branches/link-target";
constexpr const char *requestsPath = "/api/v1/branches/link-requests";
constexpr const char *reauthPath = "/api/v1/auth/reauth";

Json reviewedVersion()
{
    return Json { { "id", "v1" }, { "title", "Link agreement" }, { "version", 1 }, { "status", "REVIEWED" },
        { "zeziv_review", Json { { "qualified_oman_review_attested", true } } }, { "text_hash", "h" } };
}

class LinkRequestTest : public test::BranchLinkingTest {
protected:
    void SetUp() override
    {
        BranchLinkingTest::SetUp();
        access(Json { { "can_manage", true }, { "principal_branch_id", "b2" },
            { "own_branches",
                Json::array({ Json { { "id", "b1" }, { "name", "Main" }, { "serial", "00001" } },
                    Json { { "id", "b2" }, { "legacy_label", "Old" }, { "serial", "00002" } } }) } });
        target(Json { { "name", "Branch 3" }, { "serial", "00003" }, { "ownership", "other_owner" } });
        server_->route("GET", "/api/v1/governance/agreements",
            jsonReply(Json { { "items", Json::array({ reviewedVersion() }) } }));
        server_->route("POST", reauthPath, jsonReply("{}"));
        server_->route("POST", requestsPath, jsonReply(R"({"id":"n1"})"));
    }
    void target(Json answer) { server_->route("GET", targetPath, jsonReply(answer)); }
    // Starts the flow and types serial into the verify form, which it saves; the form while it
    // stays open, else null.
    QPointer<EditDialog> verify(const char *serial)
    {
        startFlow(controller().createLink());
        QPointer<EditDialog> form = test::shownForm();
        if (form) {
            verifyTitle_ = form->windowTitle();
            verifySensitive_ = form->controller().options().sensitive;
            form->controller().setText(0, QString::fromUtf8(serial));
            test::saveForm(*form);
        }
        return form && form->isVisible() ? form : nullptr;
    }
    // Through the verify form and the agreement to the request form.
    EditDialog *requestForm()
    {
        verify("00003");
        if (!test::chooseFirstAgreement()) {
            return nullptr;
        }
        EditDialog *form = nullptr;
        processUntil([&] {
            form = test::shownForm();
            return form && form->windowTitle() == QStringLiteral("Request branch linking");
        });
        return form;
    }
    QString verifyTitle_;
    bool verifySensitive_ = true;

    static void set(EditDialog &form, const char *key, const char *value)
    {
        form.controller().setText(test::fieldIndex(form, key), QString::fromUtf8(value));
    }
};

TEST_F(LinkRequestTest, OnlyAnOwnerHoldingBranchesManageMayRequestALink)
{
    struct Case {
        const char *role;
        Json permissions;
        bool offered;
    };
    const Case cases[] = {
        { "OFFICE_OWNER", Json::array({ "branches.manage" }), true },
        { "LAWYER", Json::array({ "branches.manage" }), false },
        { "OFFICE_OWNER", Json::array({ "cases.read" }), false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.role) + " " + json::compact(row.permissions).toStdString());
        closePage();
        signIn(officeUser(row.permissions, row.role));
        show();
        auto *button = page_->findChild<QWidget *>(QStringLiteral("requestBranchLink"));
        EXPECT_EQ(button && button->isVisibleTo(page_), row.offered);
        if (!row.offered) {
            const size_t before = server_->requests().size();
            runFlow(controller().createLink());
            EXPECT_EQ(server_->requests().size(), before);
        }
    }
}

TEST_F(LinkRequestTest, RegisteringAnIdentityIsASensitiveFormThatReloads)
{
    server_->route("POST", "/api/v1/identity/branches", jsonReply("{}"));
    show();
    QWidget *button = page_->findChild<QWidget *>(QStringLiteral("newBranchIdentity"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisibleTo(page_));
    test::press(page_, "newBranchIdentity");
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().options().sensitive);
    EXPECT_EQ(test::fieldKeys(*form), (QStringList { QStringLiteral("label"), QStringLiteral("reason") }));
    set(*form, "label", "Sohar");
    set(*form, "reason", "New office");
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(json::compact(bodyOf("/api/v1/identity/branches")),
        QByteArray(R"({"label":"Sohar","reason":"New office"})"));
    EXPECT_EQ(keyOf("/api/v1/identity/branches").size(), 48);

    // Cancelled, nothing is sent; while loading and without "can_manage" the button is hidden.
    startFlow(controller().createBranch());
    EditDialog *second = test::shownForm();
    ASSERT_NE(second, nullptr);
    second->reject();
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(requestsTo("/api/v1/identity/branches").size(), 1u);
    test::FakeReply held = jsonReply(R"({"can_manage":true})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/branches/access", held);
    const size_t asked = accessReads();
    startFlow(controller().load());
    ASSERT_TRUE(processUntil([&] { return accessReads() > asked; }));
    EXPECT_TRUE(controller().loading());
    EXPECT_FALSE(button->isVisibleTo(page_));
    server_->releaseAll();
    settle();
    access(Json { { "can_manage", "true" } });
    runFlow(controller().load());
    settle();
    EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("newBranchIdentity"))->isVisibleTo(page_));
}

TEST_F(LinkRequestTest, TheVerifyFormLooksTheTrimmedSerialUpAndKeepsItsFailures)
{
    show();
    EXPECT_EQ(verify("  00003 "), nullptr);
    EXPECT_EQ(verifyTitle_, QStringLiteral("Verify branch"));
    EXPECT_FALSE(verifySensitive_);
    ASSERT_EQ(requestsTo(targetPath, "GET").size(), 1u);
    EXPECT_EQ(requestsTo(targetPath, "GET").front().query, QByteArray("target_serial=00003"));
    test::shownDialog("branchAgreement")->reject();

    struct Case {
        const char *name;
        Json access;
        Json target;
        const char *error;
        bool lookedUp;
    };
    const Json own = Json::array({ Json { { "id", "b1" }, { "serial", "00001" } } });
    const Case cases[] = {
        { "no own branches", Json { { "can_manage", true }, { "own_branches", Json::array() } },
            Json::object(), "This record is unavailable or outside your authorized access.", false },
        { "refused", Json { { "can_manage", false } }, Json::object(),
            "You do not have permission for this action.", false },
        { "a list as the target", Json { { "can_manage", true }, { "own_branches", own } }, Json::array(),
            "The request could not be completed.", true },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        access(row.access);
        target(row.target);
        const size_t lookups = requestsTo(targetPath, "GET").size();
        QPointer<EditDialog> failing = verify("00009");
        ASSERT_NE(failing, nullptr);
        EXPECT_EQ(failing->controller().error().value_or(QString()), QString::fromUtf8(row.error));
        EXPECT_TRUE(failing->isVisible());
        EXPECT_EQ(requestsTo(targetPath, "GET").size() - lookups, row.lookedUp ? 1u : 0u);
        // Cancelling ends the flow with nothing more sent.
        const size_t before = server_->requests().size();
        failing->reject();
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(server_->requests().size(), before);
    }
    // The page's own access answer stays as its load left it.
    EXPECT_EQ(controller().access().value("principal_branch_id", ""), "b2");
}

TEST_F(LinkRequestTest, WithoutAReviewedAgreementOneNoticeAndNoRequestForm)
{
    server_->route("GET", "/api/v1/governance/agreements", jsonReply(R"({"items":[]})"));
    show();
    verify("00003");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(requestsTo("/api/v1/governance/agreements").front().query, QByteArray("purpose=branch_link"));
    EXPECT_EQ(notices_,
        QStringList {
            QStringLiteral("Branch 3 · 00003\nA reviewed agreement for this purpose is required.") });
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(widget) && widget->isVisible());
    }
}

TEST_F(LinkRequestTest, ASameOwnerRequestAsksForEverythingAndSendsThePasswordOnlyToReauth)
{
    target(Json { { "name", "Branch 3" }, { "serial", "00003" }, { "ownership", "same_owner" } });
    show();
    verify(" 3 ");
    QDialog *agreement = test::shownDialog("branchAgreement");
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->findChild<QLabel *>(QStringLiteral("verifiedBranch"))->text(),
        QStringLiteral("Branch 3 · 00003"));
    agreement->findChild<QToolButton *>(QStringLiteral("expand"))->click();
    agreement->findChild<QPushButton *>(QStringLiteral("select"))->click();
    EditDialog *form = nullptr;
    ASSERT_TRUE(processUntil([&] {
        form = test::shownForm();
        return form && form->windowTitle() == QStringLiteral("Request branch linking");
    }));
    EXPECT_EQ(test::fieldKeys(*form),
        (QStringList { QStringLiteral("source_branch_id"), QStringLiteral("display_name"),
            QStringLiteral("password") }));
    EXPECT_EQ(form->controller().options().previewText,
        QStringLiteral(
            "Branch 3 · 00003\nBoth branches have the same owner. The link covers administration, cases, "
            "clients, hearings, and finances, with all case permissions for the initiating owner."));
    // A wrong password stops the request before it is sent, inside the form.
    server_->route("POST", reauthPath, jsonReply(R"({"error":{"code":"invalid_credentials"}})", 401));
    set(*form, "password", "wrong");
    test::saveForm(*form);
    ASSERT_TRUE(form->controller().error().has_value());
    EXPECT_TRUE(requestsTo(requestsPath, "POST").empty());
    server_->route("POST", reauthPath, jsonReply("{}"));
    set(*form, "password", " pw ");
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(json::compact(bodyOf(reauthPath, 1)), QByteArray(R"({"password":" pw "})"));
    EXPECT_FALSE(requestsTo(reauthPath).back().header("Idempotency-Key").has_value());
    EXPECT_EQ(json::compact(bodyOf(requestsPath)),
        QByteArray(
            R"({"source_branch_id":"b2","display_name":"Branch 3","ownership":"same_owner",)"
            R"("target_serial":"00003","scopes":["administrative","cases","finance"],)"
            R"("case_actions":["read","create","update","delete","download","print","export","manage"],)"
            R"("agreement_version_id":"v1","submit":true})"));
    EXPECT_EQ(notices_,
        QStringList {
            QStringLiteral("Request recorded for verification; target identity remains protected.") });
}

TEST_F(LinkRequestTest, AnotherOwnersScopeAndActionsShapeTheBody)
{
    show();
    struct Case {
        const char *scope;
        const char *scopes;
        std::vector<const char *> yes;
        const char *actions;
    };
    const Case cases[] = {
        { "administrative", R"(["administrative"])", {}, R"(["read"])" },
        { "cases", R"(["administrative","cases"])", {}, R"(["read"])" },
        { "finance", R"(["administrative","finance"])", { "print" }, R"(["read","print"])" },
        { "all", R"(["administrative","cases","finance"])", {}, R"(["read"])" },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.scope);
        EditDialog *form = requestForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(test::fieldKeys(*form).mid(0, 4),
            (QStringList { QStringLiteral("source_branch_id"), QStringLiteral("display_name"),
                QStringLiteral("link_scope"), QStringLiteral("action_read") }));
        EXPECT_EQ(test::fieldKeys(*form).size(), 12);
        EXPECT_EQ(form->controller().options().previewText,
            QStringLiteral(
                "Branch 3 · 00003\nThe other branch’s data is available within the approved scope. "
                "Financial visibility requires separate consent."));
        // Defaults: the principal's identity, the target's name, "cases", only "read".
        EXPECT_EQ(form->controller().text(0), QStringLiteral("b2"));
        EXPECT_EQ(form->controller().text(1), QStringLiteral("Branch 3"));
        form->controller().choose(test::fieldIndex(*form, "link_scope"), QString::fromLatin1(row.scope));
        for (const char *action : row.yes) {
            form->controller().choose(
                test::fieldIndex(*form, (std::string("action_") + action).c_str()), QStringLiteral("true"));
        }
        set(*form, "password", "pw");
        const size_t sent = requestsTo(requestsPath, "POST").size();
        test::saveForm(*form);
        ASSERT_TRUE(processUntil([&] { return requestsTo(requestsPath, "POST").size() > sent; }));
        const Json body = bodyOf(requestsPath, sent);
        EXPECT_EQ(json::compact(body.at("scopes")), QByteArray(row.scopes));
        EXPECT_EQ(json::compact(body.at("case_actions")), QByteArray(row.actions));
        EXPECT_EQ(body.value("ownership", ""), "other_owner");
        for (const char *absent : { "password", "link_scope", "action_read" }) {
            EXPECT_FALSE(body.contains(absent)) << absent;
        }
        settle();
    }
}

TEST_F(LinkRequestTest, TheSourceDefaultsToTheFirstIdentityWhenThePrincipalsIsNotOwn)
{
    access(Json { { "can_manage", true }, { "principal_branch_id", "elsewhere" },
        { "own_branches",
            Json::array({ Json { { "id", "b1" }, { "name", "Main" }, { "serial", "00001" } },
                Json { { "id", "b2" }, { "legacy_label", "Old" }, { "serial", "00002" } } }) } });
    show();
    EditDialog *form = requestForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller().text(0), QStringLiteral("b1"));
    const FieldSpec &source = form->controller().fields()[0];
    ASSERT_TRUE(source.options.has_value());
    EXPECT_EQ(*source.options,
        (url::QueryItems { { QStringLiteral("b1"), QStringLiteral("00001 · Main") },
            { QStringLiteral("b2"), QStringLiteral("00002 · Old") } }));
    form->reject();
}

TEST_F(LinkRequestTest, ARefusedRequestStaysInItsFormAndItsRetryKeepsTheKey)
{
    server_->route("POST", requestsPath, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    show();
    EditDialog *form = requestForm();
    ASSERT_NE(form, nullptr);
    set(*form, "password", "pw");
    test::saveForm(*form);
    ASSERT_TRUE(form->controller().error().has_value());
    EXPECT_TRUE(form->isVisible());
    server_->route("POST", requestsPath, jsonReply("{}"));
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    ASSERT_EQ(requestsTo(requestsPath, "POST").size(), 2u);
    EXPECT_EQ(keyOf(requestsPath, 0), keyOf(requestsPath, 1));
    EXPECT_EQ(requestsTo(reauthPath).size(), 2u);
}

class LinkRequestDetailTest : public LinkRequestTest {
protected:
    // Opens the detail dialog of request 7 answered by detail.
    QDialog *detail(Json answer)
    {
        server_->route("GET", "/api/v1/branches/link-requests/7", jsonReply(answer));
        startFlow(controller().requestDetail(Json { { "id", 7 } }));
        return test::shownDialog("linkRequestDetail");
    }
    static QString line(QDialog *dialog, const char *name)
    {
        QLabel *label = dialog->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    static QStringList buttons(QDialog *dialog)
    {
        QStringList names;
        QWidget *row = dialog->findChild<QWidget *>(QStringLiteral("actions"));
        for (QPushButton *button : row->findChildren<QPushButton *>()) {
            names << button->objectName();
        }
        return names;
    }
};

TEST_F(LinkRequestDetailTest, TheLinesReadTheDetailAnswer)
{
    show();
    QDialog *dialog = detail(Json { { "id", 7 }, { "display_name", "<b>x</b>" },
        { "lifecycle_state", "APPROVED" },
        { "source_branch", Json { { "name", "Main" }, { "serial", "00001" } } }, { "target_branch", nullptr },
        { "requested_scopes", Json::array({ "cases", "x" }) }, { "attempt_count", 0 },
        { "last_failure_code", nullptr }, { "preparation_expires_at", "2026-03-05T05:07:59Z" },
        { "consent_requests",
            Json::array({ Json { { "id", "c1" }, { "purpose", "branch_finance_share" } },
                Json { { "id", "c2" }, { "purpose", "branch_link" }, { "status", "APPROVED" } } }) } });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Authorized linking preview"));
    EXPECT_EQ(line(dialog, "sourceBranch"), QStringLiteral("Source branch: Main 00001"));
    EXPECT_EQ(line(dialog, "targetBranch"),
        QStringLiteral("Target identity is protected until the required verification and approval."));
    EXPECT_EQ(line(dialog, "displayName"), QStringLiteral("Unified display name: <b>x</b>"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("displayName"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(line(dialog, "state"), QStringLiteral("Status: Approved"));
    EXPECT_EQ(
        line(dialog, "scopes"), QStringLiteral("Approval scope: Approved case sharing · Approval scope"));
    EXPECT_EQ(line(dialog, "attempts"), QStringLiteral("Recorded operation attempts: 0"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("operationFailed")), nullptr);
    EXPECT_EQ(
        line(dialog, "preparationLease"), QStringLiteral("Preparation lease expires at: 2026-03-05 09:07"));
    const auto rows = dialog->findChildren<QWidget *>(QStringLiteral("consentRequest"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel *>(QStringLiteral("purpose"))->text(),
        QStringLiteral("Independent financial approval"));
    EXPECT_EQ(rows[0]->findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Status"));
    EXPECT_EQ(
        rows[1]->findChild<QLabel *>(QStringLiteral("purpose"))->text(), QStringLiteral("Owner consent"));
    // A consent's review closes the dialog, reviews and reloads.
    const size_t reads = accessReads();
    rows[1]->findChild<QPushButton *>(QStringLiteral("reviewApprove"))->click();
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(script_->reviewed, QStringList { QStringLiteral("c2") });

    // Without "attempt_count" no attempts line; a named target shows its name and serial.
    dialog = detail(
        Json { { "id", 7 }, { "target_branch", Json { { "name", "<b>x</b>" }, { "serial", "00003" } } },
            { "last_failure_code", "timeout" } });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("attempts")), nullptr);
    EXPECT_NE(dialog->findChild<QLabel *>(QStringLiteral("operationFailed")), nullptr);
    EXPECT_EQ(line(dialog, "targetBranch"), QStringLiteral("Target branch: <b>x</b> 00003"));
    dialog->reject();
}

TEST_F(LinkRequestDetailTest, TheButtonsFollowTheFlagsInTheirOrder)
{
    show();
    const Json proof = test::proofOf("reject");
    struct Case {
        const char *name;
        Json flags;
        QStringList buttons;
    };
    const Case cases[] = {
        { "none", Json::object(), { QStringLiteral("close") } },
        { "all",
            Json { { "can_submit", true }, { "can_activate", true }, { "can_resume", true },
                { "can_cancel", true }, { "can_rollback", true }, { "rejection_proof", proof },
                { "lifecycle_state", "PARTIALLY_APPROVED" } },
            { QStringLiteral("submitForOwnerApproval"), QStringLiteral("activateLink"),
                QStringLiteral("resumeBranchOperation"), QStringLiteral("cancelBranchOperation"),
                QStringLiteral("rejectBranchOperation"), QStringLiteral("rollbackBranchOperation"),
                QStringLiteral("close") } },
        { "reject when active", Json { { "rejection_proof", proof }, { "lifecycle_state", "ACTIVE" } },
            { QStringLiteral("close") } },
        { "flags not true", Json { { "can_submit", "true" }, { "can_cancel", 1 } },
            { QStringLiteral("close") } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Json answer = row.flags;
        answer["id"] = 7;
        QDialog *dialog = detail(answer);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(buttons(dialog), row.buttons);
        test::dismiss(dialog);
    }
    // Resume activates the detail answer under the activation key.
    server_->route("POST", "/api/v1/branches/link-requests/7/resume", jsonReply("{}"));
    QDialog *dialog = detail(Json { { "id", 7 }, { "can_resume", true }, { "activation_proof", proof } });
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton *>(QStringLiteral("resumeBranchOperation"))->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/branches/link-requests/7/resume").empty(); }));
    EXPECT_EQ(keyOf("/api/v1/branches/link-requests/7/resume"), QByteArray("branch-7-activate"));
}

TEST_F(LinkRequestDetailTest, AFailingReadOrAnIdThePathCannotHoldShowsNoDialog)
{
    show();
    server_->route("GET", "/api/v1/branches/link-requests/7", jsonReply(R"({"detail":"down"})", 404));
    runFlow(controller().requestDetail(Json { { "id", 7 } }));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("This record is unavailable or outside your authorized access.") });
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        notices_.clear();
        const size_t before = server_->requests().size();
        runFlow(controller().requestDetail(Json { { "id", id } }));
        EXPECT_EQ(server_->requests().size(), before);
        EXPECT_EQ(notices_,
            QStringList { QStringLiteral(
                "The office server returned an invalid response. Refresh or contact support.") });
    }
    server_->route("GET", "/api/v1/branches/link-requests/a%2Fb", jsonReply(R"({"id":"a/b"})"));
    startFlow(controller().requestDetail(Json { { "id", "a/b" } }));
    QDialog *dialog = test::shownDialog("linkRequestDetail");
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
}

TEST_F(LinkRequestDetailTest, ACardsTapOpensItsDetail)
{
    list(listPaths[0], Json::array({ Json { { "id", 7 }, { "display_name", "Sohar" } } }));
    server_->route("GET", "/api/v1/branches/link-requests/7", jsonReply(R"({"id":7})"));
    show();
    QWidget *card = page_->findChild<QWidget *>(QStringLiteral("linkRequest-7"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    QDialog *dialog = test::shownDialog("linkRequestDetail");
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

TEST_F(LinkRequestTest, InArabicTheFormsAndTheDetailReadRightToLeftAndNamesStayPlain)
{
    closePage();
    language_ = "ar";
    target(Json { { "name", "<b>x</b>" }, { "serial", "00003" }, { "ownership", "same_owner" } });
    show();
    startFlow(controller().createLink());
    QPointer<EditDialog> verifyForm = test::shownForm();
    ASSERT_TRUE(verifyForm);
    EXPECT_EQ(verifyForm->windowTitle(), QStringLiteral("التحقق من الفرع"));
    EXPECT_TRUE(test::laidOutRightToLeft(verifyForm));
    verifyForm->controller().setText(0, QStringLiteral("00003"));
    test::saveForm(*verifyForm);
    ASSERT_TRUE(test::chooseFirstAgreement());
    EditDialog *form = nullptr;
    ASSERT_TRUE(processUntil([&] {
        form = test::shownForm();
        return form && form->windowTitle() == QStringLiteral("طلب ربط الفروع");
    }));
    EXPECT_TRUE(test::laidOutRightToLeft(form));
    const QString preview = QStringLiteral("<b>x</b> · 00003\n")
        + QStringLiteral(
            "الفرعان لنفس المالك. يشمل الربط الإدارة والقضايا والموكلين والجلسات والبيانات المالية، مع "
            "جميع صلاحيات القضايا للمالك الذي ينشئ الربط.");
    EXPECT_EQ(form->controller().options().previewText, preview);
    bool plain = false;
    for (QLabel *label : form->findChildren<QLabel *>()) {
        plain = plain || (label->text() == preview && label->textFormat() == Qt::PlainText);
    }
    EXPECT_TRUE(plain);
    form->reject();

    server_->route("GET", "/api/v1/branches/link-requests/7",
        jsonReply(Json {
            { "id", 7 }, { "source_branch", Json { { "name", "الرئيسي" }, { "serial", "00001" } } } }));
    startFlow(controller().requestDetail(Json { { "id", 7 } }));
    QDialog *detail = test::shownDialog("linkRequestDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(detail));
    test::dismiss(detail);
}

} // namespace
} // namespace rarade
