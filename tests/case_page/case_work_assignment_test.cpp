// Assigning case work to a lawyer: which documents offer it, the choices the server gives, the form
// for the case or a document, what is sent, and the account checked before sending.
#include "app/case_page/case_work_assignment.h"

#include "app/net/api/api_client.h"
#include "tests/case_page/case_work_driving.h"
#include "tests/modules/act_form_driving.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;

// Both paths carry the case id c1 that start() hands to the flow, so the three must change
// together. The listing is read before the form opens; the assignment is posted when the form is
// saved.
const QByteArray assigneesPath = "/api/v1/cases/c1/task-assignees";
const QByteArray assignmentsPath = "/api/v1/cases/c1/assignments";

TEST(CaseWorkAssignable, OnlyADocumentOfTheCaseFileMayBeAssigned)
{
    // An absent or null access_scope counts like "case", while "task" and "private" rule a
    // document out. A shared_read_only of true refuses it as well, though false is as good as
    // leaving it out.
    struct Case {
        const char *document;
        bool assignable;
    };
    const std::vector<Case> cases {
        { R"({"id":"d1"})", true },
        { R"({"id":"d1","access_scope":"case","source":"upload","shared_read_only":false})", true },
        { R"({"id":"d1","access_scope":null})", true },
        { R"({"id":"d1","media_type":"application/pdf","source":"attachment"})", false },
        { R"({"id":"d1","shared_read_only":true})", false },
        { R"({"id":"d1","access_scope":"task"})", false },
        { R"({"id":"d1","access_scope":"private"})", false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(case_work_assignment::assignable(json::parse(c.document)), c.assignable) << c.document;
    }
}

class CaseWorkAssignmentTest : public test::CaseWorkTest {
protected:
    void SetUp() override
    {
        CaseWorkTest::SetUp();
        // The listing mixes number and text ids on purpose: 4 and "4" must be taken for the same
        // lawyer.
        server_->route("GET", assigneesPath,
            jsonReply(
                R"({"items":[{"id":4,"name":"Salim"},{"id":"9","name":"Aisha"},{"id":"4","name":"Salim A."}]})"));
        server_->route("POST", assignmentsPath, jsonReply(R"({"id":"a1"})"));
    }
    // The result stays empty while the flow runs and then holds what the flow returned, so an
    // unfinished flow can be told from one that returned false. The document is captured by value
    // because the flow goes on after this method has returned.
    std::shared_ptr<std::optional<bool>> start(std::optional<Json> document = std::nullopt)
    {
        return CaseWorkTest::start([document](PageController &owner) {
            return case_work_assignment::assignCaseWork(owner, QStringLiteral("c1"), document);
        });
    }
};

TEST_F(CaseWorkAssignmentTest, TheFormOffersTheServersLawyersThenAllWithReviewPreset)
{
    auto result = start();
    EditDialog *dialog = formOrEnd(result);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Assign a lawyer"));
    // Without a document there is nothing to preview, so the label must be missing and not just
    // blank.
    EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("previewText")));
    EditDialogController &form = dialog->controller();
    QStringList keys;
    for (const FieldSpec &field : form.fields()) {
        keys << field.key;
    }
    EXPECT_EQ(keys, (QStringList { u"assignee_id"_qs, u"kind"_qs, u"instructions"_qs, u"due_at"_qs }));
    // Ids are merged as text: the second "4" replaces the name Salim with Salim A. but keeps the
    // first place, ahead of 9. The choice for everyone comes last.
    const url::QueryItems choices { { u"4"_qs, u"Salim A."_qs }, { u"9"_qs, u"Aisha"_qs },
        { u"all"_qs, u"All eligible lawyers"_qs } };
    EXPECT_EQ(form.fields()[0].options, choices);
    // Nobody is preselected, so the user has to pick the lawyer; only the kind has a preset.
    EXPECT_EQ(form.text(0), QString());
    EXPECT_EQ(form.text(1), QStringLiteral("review"));
    EXPECT_TRUE(form.fields()[2].multiline && form.fields()[2].required);
    EXPECT_TRUE(form.fields()[3].officeDay && !form.fields()[3].required);
    dialog->reject();
    ASSERT_TRUE(ended(result));
    // Leaving the form is a plain false: nothing is posted and no notice is shown.
    EXPECT_EQ(*result, false);
    EXPECT_TRUE(requestsTo(assignmentsPath).empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(CaseWorkAssignmentTest, TheSubmitSendsTheValuesAndTheDocument)
{
    struct Case {
        const char *name;
        std::optional<Json> document;
        std::vector<std::pair<QString, QString>> typed;
        std::optional<QString> preview;
        Json body;
    };
    // The first row types no kind, so the preset "review" is sent; its instructions lose their
    // outer spaces, and no due_at or document_id key appears. In the second row the day 2026-03-05
    // becomes its last second at +04:00, and the document's id 31 stays a number.
    const std::vector<Case> cases {
        { "the whole case to everyone", std::nullopt,
            { { u"assignee_id"_qs, u"all"_qs }, { u"instructions"_qs, u"  Draft the memo  "_qs } },
            std::nullopt,
            Json { { "assignee_id", "all" }, { "kind", "review" }, { "instructions", "Draft the memo" } } },
        { "a document by a day", Json { { "id", 31 }, { "name", "Lease.pdf" } },
            { { u"assignee_id"_qs, u"9"_qs }, { u"kind"_qs, u"writing"_qs },
                { u"instructions"_qs, u"Check clause 4"_qs }, { u"due_at"_qs, u"2026-03-05"_qs } },
            QStringLiteral("Lease.pdf"),
            Json { { "assignee_id", "9" }, { "kind", "writing" }, { "instructions", "Check clause 4" },
                { "due_at", "2026-03-05T23:59:59+04:00" }, { "document_id", 31 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notices_.clear();
        auto result = start(c.document);
        EditDialog *dialog = formOrEnd(result);
        ASSERT_TRUE(dialog);
        auto *preview = dialog->findChild<QLabel *>(QStringLiteral("previewText"));
        EXPECT_EQ(preview ? std::optional(preview->text()) : std::nullopt, c.preview);
        // The server's request log runs on through the loop, so each case counts from here: 0
        // posts before the first case, 1 before the second.
        const size_t before = requestsTo(assignmentsPath).size();
        EditDialogController &form = dialog->controller();
        for (const auto &[key, value] : c.typed) {
            for (size_t i = 0; i < form.fields().size(); ++i) {
                if (form.fields()[i].key == key) {
                    // A field with options takes its value through choose(), the others through
                    // setText(). Going by key keeps the table free of field positions.
                    form.fields()[i].options ? form.choose(int(i), value) : form.setText(int(i), value);
                }
            }
        }
        // The values are in the form already, so saveForm() gets none to fill in.
        EXPECT_TRUE(test::saveForm(dialog, {}));
        ASSERT_TRUE(ended(result));
        EXPECT_EQ(*result, true);
        const auto posts = requestsTo(assignmentsPath, "POST");
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(json::parse(posts.back().body), c.body);
        EXPECT_TRUE(posts.back().header("Idempotency-Key"));
        EXPECT_EQ(notices_, QStringList { u"Assignment sent to the lawyer."_qs });
        closePage();
    }
}

TEST_F(CaseWorkAssignmentTest, AnAccountChangedWhileTheFormIsOpenIsRefusedAndSendsNothing)
{
    struct Case {
        const char *name;
        std::function<void(ApiClient &)> change;
        // Puts the account back for the next row, because session_ lives through the whole loop.
        std::function<void(ApiClient &)> undo;
    };
    const std::vector<Case> cases {
        { "another token", [](ApiClient &api) { api.setToken(QStringLiteral("tok-other")); },
            [](ApiClient &api) { api.setToken(QStringLiteral("tok-1")); } },
        // Server, office and token stay: only the flow's own check sees this one.
        { "a new generation", [](ApiClient &api) { api.bumpGeneration(); }, [](ApiClient &) {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto result = start();
        EditDialog *dialog = formOrEnd(result);
        ASSERT_TRUE(dialog);
        // The change has to fall between opening and saving: the flow began under the old account,
        // and the save must notice the difference.
        c.change(session_->api());
        EXPECT_FALSE(
            test::saveForm(dialog, { { u"assignee_id"_qs, u"9"_qs }, { u"instructions"_qs, u"Call"_qs } }));
        EXPECT_EQ(
            dialog->controller().error(), QStringLiteral("You do not have permission for this action."));
        // No row may post, so the whole log is checked here and not a difference.
        EXPECT_TRUE(requestsTo(assignmentsPath).empty());
        // The refused save leaves the form open and the flow waiting; only closing the form ends
        // it, with false.
        dialog->reject();
        ASSERT_TRUE(ended(result));
        EXPECT_EQ(*result, false);
        c.undo(session_->api());
        closePage();
    }
}

TEST_F(CaseWorkAssignmentTest, NoLawyerOrAFailedListingIsANoticeWithoutForm)
{
    struct Case {
        const char *answer;
        int status;
        const char *notice;
    };
    // A listing whose one entry has no id offers nobody, and ends with the same notice as an empty
    // one. A refused listing gives the failure's own text instead.
    const std::vector<Case> cases {
        { R"({"items":[]})", 200, "No other lawyer has access to this case." },
        { R"([{"name":"no id"}])", 200, "No other lawyer has access to this case." },
        { R"({"detail":"x"})", 403, "You do not have permission for this action." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        notices_.clear();
        // Replaces the listing that SetUp() routed, and must come before start(), since the flow
        // asks for it first.
        server_->route("GET", assigneesPath, jsonReply(c.answer, c.status));
        auto result = start();
        EXPECT_EQ(formOrEnd(result), nullptr);
        // This compares the optional itself with false, so a flow that has not ended fails here
        // too.
        EXPECT_EQ(*result, false);
        EXPECT_EQ(notices_, QStringList { QString::fromUtf8(c.notice) });
        closePage();
    }
}

} // namespace
} // namespace rarade
