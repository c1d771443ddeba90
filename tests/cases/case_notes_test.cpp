// A case's internal notes: who may read and write them, the add form's limits, the status menus
// and the order of notes and document activity.
#include "app/cases/case_notes.h"
#include "tests/cases/daily_bag_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace rarade::test {
namespace {

// The case id is "c 1", and its space must reach the server as %20. An id put into the path
// unencoded would miss these routes.
constexpr const char *notesPath = "/api/v1/cases/c%201/collaboration";
constexpr const char *activityPath = "/api/v1/cases/c%201/document-activity";

// The values in more win over the defaults, so a test can turn a pending note by Owner into a
// completed one by Aisha, or mark it as a system note.
Json note(const char *id, const char *title, const char *createdAt, const char *assignee,
    Json more = Json::object())
{
    return with(
        Json { { "id", id }, { "title", title }, { "created_at", createdAt }, { "actor_name", "Owner" },
            { "assignee_id", assignee }, { "assignee_name", "Lawyer" }, { "status", "pending" } },
        more);
}

class CaseNotesTest : public BagTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bagInMuscat);
        // The default answers: one note assigned to lawyer 7, two lawyers and no document
        // activity. A test that needs others routes them again before it opens the page.
        answer(Json::array({ note("n1", "Call the client", "2026-01-01T08:00:00Z", "7") }),
            Json::array({ { { "id", "7" }, { "name", "Me" } }, { { "id", "8" }, { "name", "Other" } } }));
        server_->route("GET", activityPath, jsonReply(R"({"items":[]})"));
    }
    // Has to run before openNotes(), since the page decides what to request and offer from the
    // signed-in user.
    void as(const char *role, Json permissions) { signIn(officeUser(std::move(permissions), role)); }
    void answer(Json items, Json lawyers)
    {
        server_->route("GET", notesPath,
            jsonReply(Json { { "items", std::move(items) }, { "lawyers", std::move(lawyers) } }));
    }
    // Returns once the first load has ended, so callers can read titles and buttons straight away.
    // With openAdd the page is also asked to bring up the add form.
    CaseNotesPage &openNotes(bool openAdd = false)
    {
        CaseNotesPage &page = open<CaseNotesPage>(QStringLiteral("c 1"), QStringLiteral("2026/15"), openAdd);
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }
    // Null when the note has no status menu, which is how the tests read whether the user may
    // change it.
    static QToolButton *menu(CaseNotesPage &page, const char *id)
    {
        return page.findChild<QToolButton *>(QStringLiteral("note-status-") + QLatin1String(id));
    }
    static Json everything() { return Json::array({ "cases.read", "tasks.write", "documents.read" }); }
};

TEST_F(CaseNotesTest, ASecretaryIsRefusedWithoutARequest)
{
    // The secretary holds both permissions the notes need, so it is the role that refuses.
    as("SECRETARY", Json::array({ "cases.read", "tasks.write" }));
    // Counted after signing in, so only requests made by the page itself would show.
    const size_t before = server_->requests().size();
    CaseNotesPage &page = openNotes();
    EXPECT_EQ(page.failureLabel()->text(), QStringLiteral("You do not have permission for this action."));
    EXPECT_TRUE(page.noteTitles().isEmpty());
    // A refusal must not look like an empty list. isVisibleTo() asks about the label relative to
    // the page, whether or not the page itself is on screen.
    EXPECT_FALSE(page.emptyLabel()->isVisibleTo(&page));
    EXPECT_EQ(server_->requests().size(), before);
}

TEST_F(CaseNotesTest, WritingAndMenusFollowTheRoleAndTheAssignee)
{
    // One note for the user, one for everybody and one written by the system. The lawyer gets a
    // menu on the first, the owner on the first two, and nobody on the system note. A lawyer
    // without tasks.write still reads all three but gets no menu and no add button.
    answer(Json::array({ note("mine", "Mine", "2026-01-01T08:00:00Z", "7"),
               note("all", "For all", "2026-01-01T07:00:00Z", "all"),
               note("sys", "Uploaded a file", "2026-01-01T06:00:00Z", "7", { { "system_note", true } }) }),
        Json::array({ { { "id", "7" }, { "name", "Me" } } }));
    const struct {
        const char *name;
        const char *role;
        Json permissions;
        bool add;
        std::vector<const char *> menus;
    } cases[] = {
        { "a lawyer", "LAWYER", everything(), true, { "mine" } },
        { "a lawyer who may not write tasks", "LAWYER", Json::array({ "cases.read" }), false, {} },
        { "the owner", "OFFICE_OWNER", everything(), true, { "mine", "all" } },
    };
    for (const auto &c : cases) {
        as(c.role, c.permissions);
        CaseNotesPage &page = openNotes();
        EXPECT_EQ(page.noteTitles(), lines({ "Mine", "For all", "Uploaded a file" })) << c.name;
        EXPECT_EQ(page.addButton() != nullptr, c.add) << c.name;
        for (const char *id : { "mine", "all", "sys" }) {
            // The ids are C strings, so one side is wrapped in a QByteArray to compare contents
            // instead of addresses.
            const bool expected = std::find_if(c.menus.begin(), c.menus.end(), [&](const char *m) {
                return QByteArray(m) == id;
            }) != c.menus.end();
            EXPECT_EQ(menu(page, id) != nullptr, expected) << c.name << " " << id;
        }
    }
}

TEST_F(CaseNotesTest, ANoteIsTrimmedAndAtMostThreeHundredCharacters)
{
    as("LAWYER", everything());
    server_->route("POST", notesPath, jsonReply(R"({"id":"new"})"));
    const struct {
        const char *name;
        QString text;
        bool saved;
    } cases[] = {
        { "300 after trimming", QStringLiteral("  ") + QString(300, u'x') + QStringLiteral("  "), true },
        { "301", QString(301, u'x'), false },
        { "blanks", QStringLiteral("   "), false },
    };
    CaseNotesPage &page = openNotes();
    for (const auto &c : cases) {
        // Counted anew for each case, because the posts of earlier cases stay in the server's
        // list.
        const size_t posts = requestsTo(notesPath, "POST").size();
        page.addButton()->click();
        EditDialog *form = shownWindow<EditDialog>();
        ASSERT_TRUE(form) << c.name;
        // The form starts with the user as assignee, and the body posted below carries the same 7.
        EXPECT_EQ(form->controller().text(1), QStringLiteral("7")) << c.name;
        EXPECT_EQ(saveForm(form, { { QStringLiteral("title"), c.text } }), c.saved) << c.name;
        if (c.saved) {
            ASSERT_EQ(requestsTo(notesPath, "POST").size(), posts + 1) << c.name;
            const Json body = json::parse(requestsTo(notesPath, "POST").back().body);
            EXPECT_EQ(json::text(body, "title"), QString(300, u'x')) << c.name;
            EXPECT_EQ(json::text(body, "assignee_id"), QStringLiteral("7")) << c.name;
            EXPECT_EQ(json::text(body, "status"), QStringLiteral("pending")) << c.name;
            EXPECT_TRUE(requestsTo(notesPath, "POST").back().header("Idempotency-Key")) << c.name;
        } else {
            EXPECT_EQ(form->controller().error(),
                QStringLiteral("Review the required fields, dates and amount precision, then try again."))
                << c.name;
            // The form refuses by itself: no POST goes out, and it stays open until it is rejected
            // here.
            EXPECT_EQ(requestsTo(notesPath, "POST").size(), posts) << c.name;
            form->reject();
        }
        // The list is read again when the form closes, saved or not.
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    }
}

TEST_F(CaseNotesTest, WithoutDocumentsReadOnlyTheNotesAreRead)
{
    as("LAWYER", Json::array({ "cases.read", "tasks.write" }));
    CaseNotesPage &page = openNotes();
    EXPECT_EQ(page.noteTitles(), lines({ "Call the client" }));
    // The activity route does have an answer from SetUp, so a stray request would succeed
    // unnoticed on the page. Only the request list shows that none was made.
    EXPECT_TRUE(requestsTo(activityPath).empty());
}

TEST_F(CaseNotesTest, WithoutLawyersNothingCanBeAddedEvenWhenOpenedForAdding)
{
    as("OFFICE_OWNER", everything());
    // With no lawyers there is nobody to assign a note to, so the owner sees the add button but
    // cannot press it, and the request to open the form has to be dropped as well.
    answer(Json::array(), Json::array());
    CaseNotesPage &page = openNotes(true);
    ASSERT_TRUE(page.addButton());
    EXPECT_FALSE(page.addButton()->isEnabled());
    // Lets queued widget work run first; otherwise a form about to open would be missed by the
    // search below.
    settleWidgets();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(top) && top->isVisible());
    }
    EXPECT_TRUE(page.emptyLabel()->isVisibleTo(&page));
    EXPECT_EQ(page.emptyLabel()->text(), QStringLiteral("No notes yet"));
}

TEST_F(CaseNotesTest, OpenedForAddingTheFormFollowsTheFirstLoad)
{
    as("LAWYER", everything());
    CaseNotesPage &page = openNotes(true);
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Add case note"));
    form->reject();
    // Closing the form reads the list again even though nothing was saved: one read for the page
    // and one after the reject. Waiting for it keeps the reload from running on past the test.
    ASSERT_TRUE(
        processUntil([&] { return requestsTo(notesPath).size() == 2 && !page.controller().loading(); }));
}

TEST_F(CaseNotesTest, ACardSaysWhoWroteANoteForWhomInWhatStateAndAnActivityWhen)
{
    as("LAWYER", everything());
    answer(Json::array({ note("p", "Pending", "2026-01-01T08:00:00Z", "7"),
               note("d", "Done", "2026-01-01T07:00:00Z", "8",
                   { { "status", "completed" }, { "actor_name", "Aisha" }, { "assignee_name", "Hamad" } }),
               note("s", "Uploaded", "2026-01-01T06:00:00Z", "7", { { "system_note", true } }) }),
        Json::array({ { { "id", "7" }, { "name", "Me" } } }));
    CaseNotesPage &page = openNotes();
    const struct {
        const char *id;
        QStringList lines;
    } cases[] = {
        { "p", lines({ "Pending", "By Owner", "To Lawyer • Pending" }) },
        { "d", lines({ "Done", "By Aisha", "To Hamad • Completed" }) },
        { "s", lines({ "Uploaded", "2026-01-01T06:00:00Z" }) },
    };
    for (const auto &c : cases) {
        QWidget *card = page.findChild<QWidget *>(QStringLiteral("note-") + QLatin1String(c.id));
        ASSERT_NE(card, nullptr) << c.id;
        // Picks the labels by object name but keeps the order in which the card holds them, so the
        // comparison also fixes that order.
        QStringList shown;
        for (const QLabel *label : card->findChildren<QLabel *>()) {
            if (lines({ "note-title", "by", "to", "created-at" }).contains(label->objectName())) {
                shown << label->text();
            }
        }
        EXPECT_EQ(shown, c.lines) << c.id;
    }
}

TEST_F(CaseNotesTest, NotesAndActivityInterleaveNewestFirstByTheirInstant)
{
    as("LAWYER", everything());
    // Sorting has to go by instant and not by text: 12:00+04:00 is 08:00 UTC, yet as a string it
    // would come before the rest. The half second puts "Half past" above it. "Muscat noon" and
    // "Uploaded" are the same instant, and there the note comes before the activity. An entry
    // without a time goes last.
    answer(Json::array({ note("a", "Half past", "2026-01-01T08:00:00.500Z", "7"),
               note("b", "Muscat noon", "2026-01-01T12:00:00+04:00", "7"), note("c", "No time", "", "7") }),
        Json::array());
    server_->route("GET", activityPath,
        jsonReply(Json { { "items",
            Json::array({ note("d", "Uploaded", "2026-01-01T08:00:00Z", "7", { { "system_note", true } }),
                note("e", "Later upload", "2026-01-01T08:30:00Z", "7", { { "system_note", true } }) }) } }));
    CaseNotesPage &page = openNotes();
    EXPECT_EQ(
        page.noteTitles(), lines({ "Later upload", "Half past", "Muscat noon", "Uploaded", "No time" }));
}

TEST_F(CaseNotesTest, AStatusIsPatchedAndReloadsAndAFailureIsANotice)
{
    as("LAWYER", everything());
    CaseNotesPage &page = openNotes();
    const char *patchPath = "/api/v1/cases/c%201/collaboration/n1";
    const struct {
        const char *status;
        int answer;
        QStringList notices;
    } cases[] = {
        { "in_progress", 200, {} },
        { "completed", 403, lines({ "You do not have permission for this action." }) },
    };
    // Both cases run on one page, so the second also shows that the menu still works after a
    // successful change and its reload.
    for (const auto &c : cases) {
        notices_.clear();
        server_->route("PATCH", patchPath, jsonReply(R"({})", c.answer));
        const size_t reads = requestsTo(notesPath).size();
        const size_t patches = requestsTo(patchPath, "PATCH").size();
        QToolButton *button = menu(page, "n1");
        ASSERT_TRUE(button) << c.status;
        // Triggers the action directly, so the menu never has to pop up.
        for (QAction *action : button->menu()->actions()) {
            if (action->objectName() == QLatin1String(c.status)) {
                action->trigger();
            }
        }
        // A success must also cause one more read of the notes. For the refusal only the PATCH is
        // awaited, and the notice is checked further down.
        ASSERT_TRUE(processUntil([&] {
            return requestsTo(patchPath, "PATCH").size() == patches + 1
                && (c.answer != 200 || requestsTo(notesPath).size() == reads + 1);
        })) << c.status;
        // The comparison is byte for byte: the status is the only thing sent, and the rest of the
        // note is left out.
        EXPECT_EQ(
            requestsTo(patchPath, "PATCH").back().body, QByteArray("{\"status\":\"") + c.status + "\"}");
        ASSERT_TRUE(processUntil([&] { return notices_ == c.notices && !page.controller().loading(); }))
            << c.status;
    }
}

TEST_F(CaseNotesTest, ArabicLaysOutRightToLeft)
{
    // Set before the page is opened, so that its texts and its direction are both built in Arabic.
    language_ = "ar";
    as("OFFICE_OWNER", everything());
    CaseNotesPage &page = openNotes();
    EXPECT_TRUE(laidOutRightToLeft(&page));
    EXPECT_EQ(page.windowTitle(), u8("ملاحظات القضية 2026/15"));
}

} // namespace
} // namespace rarade::test
