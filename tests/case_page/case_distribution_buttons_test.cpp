// The case page's controls for handing out work: who sees Reassign and the assignments and where,
// the access question asked once per page, the flows they start and the reload after them, and the
// demo office.
#include "app/case_page/case_distribution_buttons.h"

#include "app/net/demo/demo_office_session.h"
#include "tests/case_page/case_work_driving.h"
#include "tests/modules/act_form_driving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Used both to set the server's answer and to count the requests made, so a count of zero in a row
// below means the page never put the question.
const QByteArray accessPath = "/api/v1/office/distribution/access";

// Every test here works on the case c1 with the tasks and documents below, served by the fake
// server. The controls are found by object name, where the part after the prefix names the target:
// reassign-c1 is the case, reassign-t1 a task, assign-case-document-d1 a document. A reload is
// recognised by one more read of the case.
class CaseDistributionButtons : public test::CasePageTest {
protected:
    // One task should get a Reassign button and two should not: t1 is pending with a text id, the
    // second has the number 42 as its id, and t3 is completed. The expected lists below name
    // reassign-t1 alone among the tasks.
    static Json workCase(bool sharedReadOnly = false)
    {
        Json record = baseCase();
        record["tasks"]
            = Json::array({ Json { { "id", "t1" }, { "title", "Draft" }, { "status", "pending" } },
                Json { { "id", 42 }, { "title", "Numbered" }, { "status", "pending" } },
                Json { { "id", "t3" }, { "title", "Filed" }, { "status", "completed" } } });
        if (sharedReadOnly) {
            record["shared_read_only"] = true;
        }
        return record;
    }
    // The first document stays as caseDocuments made it. The other three each differ in one
    // property, an attachment source, a read-only share or a private scope, and each of these
    // alone must keep the assign button away, since the expected lists name only d1.
    static Json workDocuments()
    {
        Json items = test::caseDocuments(4);
        items[1]["source"] = "attachment";
        items[2]["shared_read_only"] = true;
        items[3]["access_scope"] = "private";
        return test::caseListAnswer(items, 4);
    }
    // The case and documents are routed after the base set-up, and a test may route them again
    // before it opens the page.
    void SetUp() override
    {
        CasePageTest::SetUp();
        routeCase(workCase());
        routeDocuments(workDocuments());
    }
    // The names of the distribution controls the page shows, in the documents and tasks sections.
    QStringList shownControls() const
    {
        // Both sections are selected in turn because the names are collected from the widgets that
        // exist at that moment. A control outside the sections is met on both passes, hence the
        // removal of duplicates, and sorting lets the result be compared without regard to layout.
        // The call leaves the documents section selected.
        QStringList names;
        for (const char *section : { "tasks", "documents" }) {
            state().selectSection(QString::fromLatin1(section));
            for (QWidget *widget : page_->findChildren<QWidget *>()) {
                const QString name = widget->objectName();
                if (name.startsWith(u"reassign-") || name.startsWith(u"assign-case-")) {
                    names << name;
                }
            }
        }
        names.removeDuplicates();
        names.sort();
        return names;
    }
    // The count is taken before the reload so that exactly one further read proves it. A failed
    // assertion leaves only this helper, not the test that called it.
    void reloadAndSettle()
    {
        const int reads = caseReads();
        page_->reloadCase();
        ASSERT_TRUE(processUntil([&] { return caseReads() == reads + 1; }));
        ASSERT_TRUE(settled());
    }
    // Returns void because the fatal assertion needs it; a missing button is reported by name and
    // never clicked.
    template<class B> void press(const char *name)
    {
        auto *button = find<B>(name);
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The tests' sign of a reload: a saved form must add one to this count and a cancelled one
    // nothing.
    int caseReads() const { return int(requestsTo("/api/v1/cases/c1").size()); }
};

TEST_F(CaseDistributionButtons, EachControlShowsOnlyUnderItsConditions)
{
    const Json all = allPermissions();
    Json noTasksWrite = Json::array();
    // Differs from the full set in one right, so the row that uses it shows what tasks.write alone
    // decides: the assign controls go and the Reassign ones stay.
    for (const Json &permission : all) {
        if (permission != "tasks.write") {
            noTasksWrite.push_back(permission);
        }
    }
    const QStringList reassign { u"reassign-c1"_qs, u"reassign-t1"_qs };
    const QStringList assign { u"assign-case-document-d1"_qs, u"assign-case-lawyer"_qs };
    struct Case {
        const char *name;
        const char *role;
        Json permissions;
        std::optional<test::FakeReply> access;
        bool sharedReadOnly;
        QStringList shown;
        int accessRequests;
    };
    // The two groups of controls depend on different things. A delegated secretary may reassign
    // but not assign, and a lawyer who is not delegated may assign but not reassign. The owner and
    // finance staff are settled by role, so their count is 0, even though the finance row would
    // have been told it is delegated. A failed question counts as a no.
    const std::vector<Case> cases {
        { "the owner, without asking", "OFFICE_OWNER", all, std::nullopt, false, reassign + assign, 0 },
        { "a delegated lawyer", "LAWYER", all, jsonReply(R"({"delegated":true})"), false, reassign + assign,
            1 },
        { "a delegated secretary", "SECRETARY", all, jsonReply(R"({"delegated":true})"), false, reassign, 1 },
        { "a lawyer not delegated", "LAWYER", all, jsonReply(R"({"delegated":false})"), false, assign, 1 },
        { "a secretary whose question fails", "SECRETARY", all, jsonReply(R"({"detail":"x"})", 500), false,
            {}, 1 },
        { "a case shared read-only", "OFFICE_OWNER", all, std::nullopt, true, {}, 0 },
        { "an owner without tasks.write", "OFFICE_OWNER", noTasksWrite, std::nullopt, false, reassign, 0 },
        { "finance staff", "FINANCE", all, jsonReply(R"({"delegated":true})"), false, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each row to put the default routes back. The row's own user, access answer
        // and case are laid over them afterwards, so this call has to come first.
        SetUp();
        signIn(officeUser(c.permissions, c.role));
        if (c.access) {
            server_->route("GET", accessPath, *c.access);
        }
        routeCase(workCase(c.sharedReadOnly));
        // Counted before the page opens, and the difference is taken after the reload, so 1 means
        // one question for both drawings together.
        const size_t before = requestsTo(accessPath).size();
        show();
        ASSERT_TRUE(settled());
        QStringList expected = c.shown;
        expected.sort();
        // The access answer may arrive after the page has settled, so the controls are waited for.
        // The outcome of the wait is ignored because the comparison that follows prints both lists
        // when they differ.
        processUntil([&] { return shownControls() == expected; });
        EXPECT_EQ(shownControls().join(u", "), expected.join(u", "));
        // A reload draws the page again without asking again.
        reloadAndSettle();
        EXPECT_EQ(shownControls().join(u", "), expected.join(u", "));
        EXPECT_EQ(int(requestsTo(accessPath).size() - before), c.accessRequests);
    }
}

TEST_F(CaseDistributionButtons, ReassigningFromTheHeaderOrATaskSendsItsTargetAndReloads)
{
    struct Case {
        const char *button;
        Json body;
    };
    // The listing gives the lawyer's id as the number 5, while the body must carry the text "5".
    // The header button sends the lawyer alone and the task's button adds its task_id.
    const std::vector<Case> cases {
        { "reassign-c1", Json { { "lawyer_id", "5" } } },
        { "reassign-t1", Json { { "lawyer_id", "5" }, { "task_id", "t1" } } },
    };
    server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers",
        jsonReply(R"({"items":[{"id":5,"name":"Aisha"}],"total":1})"));
    server_->route("POST", "/api/v1/cases/c1/reassign", jsonReply(R"({"ok":true})"));
    show();
    ASSERT_TRUE(settled());
    state().selectSection(QStringLiteral("tasks"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Read before the press, so that the reload after the save is the one counted.
        const int reads = caseReads();
        press<QPushButton>(c.button);
        EditDialog *dialog = test::shownWindow<EditDialog>();
        ASSERT_TRUE(dialog);
        dialog->controller().choose(0, QStringLiteral("5"));
        EXPECT_TRUE(test::saveForm(dialog, {}));
        ASSERT_TRUE(processUntil([&] { return caseReads() == reads + 1; }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(json::parse(requestsTo("/api/v1/cases/c1/reassign").back().body), c.body);
    }
    // A cancelled dialog sends nothing and reloads nothing.
    const int reads = caseReads();
    press<QPushButton>("reassign-c1");
    EditDialog *dialog = test::shownWindow<EditDialog>();
    ASSERT_TRUE(dialog);
    dialog->reject();
    // The condition is never true, so this just runs the event loop for 30 milliseconds, time for
    // an unwanted request to show itself.
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(caseReads(), reads);
    // The loop above sent one request for each row, so the cancelled dialog must leave the count
    // there.
    EXPECT_EQ(requestsTo("/api/v1/cases/c1/reassign").size(), cases.size());
}

TEST_F(CaseDistributionButtons, AssigningADocumentPreviewsItSendsItAndReloads)
{
    server_->route("GET", "/api/v1/cases/c1/task-assignees", jsonReply(R"([{"id":"9","name":"Aisha"}])"));
    server_->route("POST", "/api/v1/cases/c1/assignments", jsonReply(R"({"id":"a1"})"));
    show();
    ASSERT_TRUE(settled());
    const int reads = caseReads();
    press<QToolButton>("assign-case-document-d1");
    EditDialog *dialog = test::shownWindow<EditDialog>();
    ASSERT_TRUE(dialog);
    auto *preview = dialog->findChild<QLabel *>(QStringLiteral("previewText"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->text(), QStringLiteral("d1.pdf"));
    // The first save gives instructions but no lawyer and must leave the dialog open. The text
    // typed here stays in the form, which is why the second save passes no values and the body
    // still holds "Review it".
    EXPECT_TRUE(test::saveForm(dialog, { { u"instructions"_qs, u"Review it"_qs } }) == false)
        << "the lawyer is required";
    dialog->controller().choose(0, QStringLiteral("9"));
    EXPECT_TRUE(test::saveForm(dialog, {}));
    ASSERT_TRUE(processUntil([&] { return caseReads() == reads + 1; }));
    EXPECT_TRUE(notices_.contains(QStringLiteral("Assignment sent to the lawyer.")));
    const Json body = json::parse(requestsTo("/api/v1/cases/c1/assignments").back().body);
    // The test never sets the kind, so "review" is what the form sends by itself, and document_id
    // comes from the button pressed.
    EXPECT_EQ(body,
        (Json { { "assignee_id", "9" }, { "kind", "review" }, { "instructions", "Review it" },
            { "document_id", "d1" } }));
}

TEST_F(CaseDistributionButtons, InArabicBothDialogsReadRightToLeft)
{
    server_->route("GET", "/api/v1/cases/c1/task-assignees", jsonReply(R"([{"id":"9","name":"عائشة"}])"));
    server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers",
        jsonReply(R"({"items":[{"id":5,"name":"سالم"}],"total":1})"));
    show("ar");
    ASSERT_TRUE(settled());
    struct Case {
        const char *button;
        const char *title;
    };
    for (const Case c :
        { Case { "assign-case-document-d1", "تكليف محامٍ" }, Case { "reassign-c1", "إعادة إسناد القضية" } }) {
        SCOPED_TRACE(c.button);
        QAbstractButton *button = find<QAbstractButton>(c.button);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EditDialog *dialog = test::shownWindow<EditDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(test::laidOutRightToLeft(dialog));
        // The dialog must be gone before the next round, or the search for a shown dialog could
        // find this one again.
        dialog->reject();
        processUntil([] { return !test::visibleEditDialog(); });
    }
}

// Runs the case page on the demo session instead of the fake server's. useDemo has to come before
// showDemoCase, because the page is opened over the session in place at that time.
class DemoDistribution : public test::CasePageTest {
protected:
    static Task<> done() { co_return; }
    void useDemo(bool owner)
    {
        // The fixture's time_ serves as both clock and timers, so the session does not run on real
        // time.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = owner, .clock = &time_, .timers = &time_ });
    }
    CasePage &showDemoCase()
    {
        page_ = &open<CasePage>(QStringLiteral("demo-case-0"),
            CasePageOptions {
                .controller = { .applicationActive = [] { return true; }, .topmost = [] { return true; } } });
        settled();
        return *page_;
    }
};

TEST_F(DemoDistribution, TheOwnerFindsNoEligibleLawyerAndTheVisitorNoReassign)
{
    useDemo(true);
    CasePage &owned = showDemoCase();
    EXPECT_EQ(owned.title(), QStringLiteral("Case 360° · DEMO-101"));
    auto *reassign = owned.findChild<QPushButton *>(QStringLiteral("reassign-demo-case-0"));
    ASSERT_TRUE(reassign);
    QTest::mouseClick(reassign, Qt::LeftButton);
    // The press ends in a notice and no form, so the notice is what the test waits for.
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { QStringLiteral("No eligible lawyer found.") });
    EXPECT_FALSE(test::visibleEditDialog());

    // Closed before useDemo replaces the session, so that the owner's page does not outlive the
    // one it was opened on.
    closePage();
    useDemo(false);
    CasePage &visited = showDemoCase();
    // Without a loaded case the missing buttons would prove nothing, so the record is checked
    // first; the short wait then gives a late button time to appear.
    ASSERT_TRUE(visited.controller().caseRecord());
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    for (QWidget *widget : visited.findChildren<QWidget *>()) {
        EXPECT_FALSE(widget->objectName().startsWith(u"reassign-")) << widget->objectName().toStdString();
    }
}

} // namespace
} // namespace rarade
