/*
 * Opens a whole case page against a fake server and checks which controls it shows for a role, a
 * set of permissions and a case record, and what follows when a control's form is saved or
 * cancelled. Most tests go through as(), which signs in, routes the answers and opens the page;
 * the Control constants then tell shows() which section to select before looking a control up.
 * Tests with a table of rows call as() again for each row, so a row depends on its own sign-in and
 * page, while routes set before the loop stay in force. The last test replaces the signed-in
 * session with the public demo's and opens the page from the demo's own case list.
 */
#include "tests/case_page/case_page_test_support.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "tests/modules/act_form_driving.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::caseListAnswer;
using test::jsonReply;
using test::processUntil;

// The controls of the case page's own forms, where the page shows them and to whom.
class CaseActionControls : public test::CasePageTest {
protected:
    // The routes stand before show(), so the page's first load already finds its answers. The
    // sign-in is reported as recent, which lets sensitive forms be saved without a password. A
    // failed ASSERT_TRUE ends only this helper; the calling test goes on with its next line.
    void as(const char *role, Json permissions, Json record = baseCase())
    {
        signIn(officeUser(std::move(permissions), role));
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        routeCase(record);
        show();
        ASSERT_TRUE(settled());
    }
    // Whether the control is on the page, looking in the section it stands in (none: outside them).
    bool shows(const char *name, const char *section = nullptr)
    {
        // A section's control can be looked up only once its section is selected. The selection
        // stays after the call, which does not disturb later lookups without a section, as those
        // controls stand outside the sections.
        if (section) {
            state().selectSection(QString::fromLatin1(section));
        }
        return find<QWidget>(name) != nullptr;
    }
    static EditDialog *dialog() { return test::shownWindow<EditDialog>(); }
    // Callers take this count before an action and compare it afterwards, so the reads of the
    // first load do not pass for a reload.
    size_t caseReads() const { return requestsTo("/api/v1/cases/c1", "GET").size(); }
};

// A null section means the control stands outside the sections, and shows() then leaves the
// selection as it is.
struct Control {
    const char *name;
    const char *section;
};

const Control caseType { "case-type-button", nullptr };
const Control fileNumber { "edit-case-file-number", nullptr };
const Control hearingTile { "case-schedule-hearing", nullptr };
const Control message { "case-send-message", nullptr };
const Control archiving { "case-archive", nullptr };
const Control docketAlias { "case-add-docket-alias", "caseDocketAliases" };
const Control link { "case-link-case", "linkedCases" };
const Control attendance { "case-record-attendance", "caseWorkLog" };
// The visibility test walks this list, not the rows' own lists. A new control has to be added here
// too, or it is checked neither for being shown nor for being hidden.
const Control everyControl[]
    = { caseType, fileNumber, hearingTile, message, archiving, docketAlias, link, attendance };

// Each row lists the full set of controls it expects. Whatever else stands in everyControl must be
// absent, so a control that appears under too loose a condition fails as surely as one that is
// missing.
TEST_F(CaseActionControls, EachControlShowsUnderItsOwnConditions)
{
    struct Case {
        const char *name;
        const char *role;
        Json permissions;
        bool sharedReadOnly;
        std::vector<Control> shown;
    };
    // The owner and the secretary get these same three permissions. The secretary's row still
    // lacks three of the eight controls (archive, docket alias, attendance), so that difference
    // comes from the role alone.
    const Json writes = Json::array({ "cases.write", "sessions.write", "messages.write" });
    const std::vector<Case> cases {
        { "an owner with every right", "OFFICE_OWNER", writes, false,
            { caseType, fileNumber, hearingTile, message, archiving, docketAlias, link, attendance } },
        { "a lawyer without write rights archives and records attendance", "LAWYER", Json::array(), false,
            { archiving, attendance } },
        { "a secretary may write but neither archive, add agency numbers nor record attendance", "SECRETARY",
            writes, false, { caseType, fileNumber, hearingTile, message, link } },
        { "a case shared read-only keeps the case-type button and the role's controls", "OFFICE_OWNER",
            writes, true, { caseType, archiving, attendance } },
        { "each write right opens only its own control", "LAWYER", Json::array({ "messages.write" }), false,
            { message, archiving, attendance } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Json record = baseCase();
        // The first and fourth rows differ in this flag only: the same owner with the same rights
        // drops from eight controls to three, losing those that need a write right except the
        // case-type button.
        record["shared_read_only"] = row.sharedReadOnly;
        as(row.role, row.permissions, record);
        for (const Control &control : everyControl) {
            // Names are compared as text through string_view; comparing the bare pointers would
            // compare addresses. For the lawyer with messages.write this gives true for three
            // controls and false for the other five.
            const bool expected = std::any_of(row.shown.begin(), row.shown.end(),
                [&](const Control &shown) { return std::string_view(shown.name) == control.name; });
            EXPECT_EQ(shows(control.name, control.section), expected) << control.name;
        }
    }
}

// Records every top-level window that is shown.
class WindowShows : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so a stray window is
    // caught without knowing beforehand which widget it will be.
    WindowShows() { qApp->installEventFilter(this); }
    ~WindowShows() override { qApp->removeEventFilter(this); }
    // Holds object names. A window without a name adds an empty string, so the list is still not
    // empty and the test fails as it should.
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // isWindow() is asked at the moment of showing. A control shown before it has a parent
        // counts as a window then, even if it is put into the page straight afterwards.
        if (event->type() == QEvent::Show && widget && widget->isWindow()) {
            shown << widget->objectName();
        }
        // False lets the event go on to its target; the recorder only watches.
        return false;
    }
};

// A window flashed by a redraw takes the activation from the page, and with it the focus of
// someone typing in the document search.
TEST_F(CaseActionControls, ARedrawShowsNoControlAsAWindowOfItsOwn)
{
    as("OFFICE_OWNER", Json::array({ "cases.write", "sessions.write", "messages.write" }));
    // Created after as(), so that the page's own window is not recorded. From here on any
    // top-level show is a failure.
    WindowShows shows;
    // Two switches, one into a section that has an add button and one out of it, so both building
    // and replacing the controls are watched.
    state().selectSection(QStringLiteral("caseDocketAliases"));
    state().selectSection(QStringLiteral("documents"));
    EXPECT_TRUE(shows.shown.isEmpty()) << shows.shown.join(QLatin1Char(',')).toStdString();
}

// In each row exactly one of two things must stand in the section: the control that adds a record
// or the text saying there is none. Both together, or neither, fails. The pairs of rows vary the
// role or the permissions for one control, because linking hangs on cases.write while attendance
// hangs on the role.
TEST_F(CaseActionControls, AnEmptySectionTellsItIsEmptyOnlyToWhoCannotAdd)
{
    struct Case {
        const char *role;
        Json permissions;
        Control control;
    };
    const Json writes = Json::array({ "cases.write" });
    const std::vector<Case> cases {
        { "LAWYER", writes, docketAlias },
        { "SECRETARY", writes, docketAlias },
        { "LAWYER", writes, link },
        { "LAWYER", Json::array(), link },
        { "LAWYER", Json::array(), attendance },
        { "SECRETARY", writes, attendance },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.control.section) + " as " + row.role + " " + row.permissions.dump());
        as(row.role, row.permissions);
        const bool adds = shows(row.control.name, row.control.section);
        // The panel is named after its section, such as case-panel-linkedCases. shows() has just
        // selected that section, and searching inside the panel keeps another section's empty text
        // from being counted.
        auto *panel = find<QWidget>((std::string("case-panel-") + row.control.section).c_str());
        ASSERT_NE(panel, nullptr);
        auto *empty = panel->findChild<EmptyState *>(QStringLiteral("section-empty"));
        EXPECT_NE(adds, empty != nullptr);
        if (empty) {
            EXPECT_TRUE(test::CasePageTest::texts(empty).contains(QStringLiteral("No records yet")));
        }
    }
}

TEST_F(CaseActionControls, OnlyTheOwnerSeesVerifyAndOnlyOnADraftNumber)
{
    for (const char *role : { "OFFICE_OWNER", "LAWYER" }) {
        SCOPED_TRACE(role);
        // One draft and one verified number stand side by side, so a single button proves that the
        // status decides. The route is set before as() because as() opens the page.
        server_->route("GET", "/api/v1/cases/c1/docket-aliases",
            jsonReply(caseListAnswer(
                Json::array({ { { "id", "a1" }, { "docket_number", "7" }, { "status", "DRAFT" } },
                    { { "id", "a2" }, { "docket_number", "8" }, { "status", "VERIFIED" } } }),
                2)));
        as(role, Json::array({ "cases.write" }));
        state().selectSection(QStringLiteral("caseDocketAliases"));
        const auto buttons = page_->findChildren<QPushButton *>(QStringLiteral("case-verify-docket-alias"));
        EXPECT_EQ(buttons.size(), std::string_view(role) == "OFFICE_OWNER" ? 1 : 0);
        // The lawyer's round ends here, with no button to press. The same exit keeps front() from
        // being called on an empty list if the owner's count is wrong.
        if (buttons.size() != 1) {
            continue;
        }
        server_->route("POST", "/api/v1/case-docket-aliases/a1/verify", jsonReply("{}"));
        buttons.front()->click();
        EditDialog *verify = dialog();
        ASSERT_NE(verify, nullptr);
        // Saving waits until the form asks for no password, which follows from the recent sign-in
        // that as() routes. The reason in field 0 is then all that has to be filled in.
        processUntil([&] { return !verify->controller().passwordShown(); });
        verify->controller().setText(0, QStringLiteral("Seen at court"));
        verify->controller().save();
        EXPECT_TRUE(
            processUntil([&] { return requestsTo("/api/v1/case-docket-aliases/a1/verify").size() == 1; }));
    }
}

TEST_F(CaseActionControls, AFormReloadsTheCaseWhenItClosesTheClassificationOnlyWhenSaved)
{
    struct Case {
        const char *name;
        Control control;
        bool save;
        bool reloads;
    };
    const std::vector<Case> cases {
        { "file number saved", fileNumber, true, true },
        { "file number cancelled", fileNumber, false, true },
        { "classification saved", caseType, true, true },
        { "classification cancelled", caseType, false, false },
        { "hearing cancelled", hearingTile, false, true },
    };
    // Routed once for all rows, since as() leaves earlier routes in place.
    server_->route("PATCH", "/api/v1/cases/c1", jsonReply("{}"));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        as("OFFICE_OWNER", Json::array({ "cases.write", "sessions.write" }));
        QWidget *control = find<QWidget>(row.control.name);
        ASSERT_NE(control, nullptr);
        // A control that is not a QPushButton has no click() to call through this cast, so it gets
        // a real left click instead.
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            button->click();
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
        EditDialog *form = dialog();
        ASSERT_NE(form, nullptr);
        // Both marks are taken with the form open, just before it closes, so that only a load
        // caused by the closing can change them.
        const quint64 generation = state().loadGeneration();
        const size_t reads = caseReads();
        if (row.save) {
            // Fields are found by key because their positions differ between forms. The file
            // number form has neither key and is saved untouched, which must still reload the
            // case.
            const auto &fields = form->controller().fields();
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].key == QLatin1String("case_type")) {
                    form->controller().choose(int(i), QStringLiteral("labor"));
                } else if (fields[i].key == QLatin1String("case_authority")) {
                    form->controller().choose(int(i), QStringLiteral("prosecution"));
                }
            }
            form->controller().save();
        } else {
            form->reject();
        }
        if (row.reloads) {
            // More reads, not exactly one more: how many a reload takes is left open. Waiting for
            // the page to settle then keeps this reload from running into the next row.
            EXPECT_TRUE(processUntil([&] { return caseReads() > reads; }));
            EXPECT_TRUE(settled());
        } else {
            // The reload would start as soon as the closed form hands back.
            ASSERT_TRUE(processUntil([&] { return !form->isVisible(); }));
            // No event marks a reload that does not happen, so two things are checked instead: the
            // load generation has not moved and no further read was sent.
            EXPECT_FALSE(test::settlesWithoutWaiting([&] { return state().loadGeneration() != generation; }));
            EXPECT_EQ(caseReads(), reads);
        }
    }
}

TEST_F(CaseActionControls, TheCaseTypeButtonNamesTheCasesType)
{
    Json record = baseCase();
    // The record is changed before as(), which hands it to the route and opens the page from it.
    record["case_type"] = "cheques";
    as("LAWYER", Json::array({ "cases.write" }), record);
    auto *button = find<QPushButton>("case-type-button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("جزائي – دعاوى الشيكات"));
}

TEST_F(CaseActionControls, TheDemoLawyersArchiveButtonOpensANewRequestThatTheDemoRefuses)
{
    // The demo session takes the place of the one as() would make, so no fake server route answers
    // here. Without the owner preview the visitor is the lawyer, and time_ serves as both clock
    // and timers.
    session_ = std::make_unique<PublicDemoOfficeSession>([]() -> Task<> { co_return; },
        PublicDemoOfficeSession::Options { .ownerPreview = false, .clock = &time_, .timers = &time_ });
    // Takes the first case of the demo's own list, as its ids are not fixed here. The record is
    // copied out because the list ends with the lambda, and an empty list gives nullopt, which
    // stops the test before an id is read.
    const std::optional<Json> demoCase = [&]() -> std::optional<Json> {
        const Json list = test::runToEnd(session_->api().get(QStringLiteral("/cases")));
        const auto records = api::records(list);
        return records.empty() ? std::nullopt : std::optional<Json>(records.front());
    }();
    ASSERT_TRUE(demoCase);
    language_ = "en";
    page_ = &open<CasePage>(forms::textForm(json::find(*demoCase, "id")), CasePageOptions {});
    ASSERT_TRUE(settled());
    auto *archive = find<QPushButton>("case-archive");
    ASSERT_NE(archive, nullptr);
    archive->click();
    EditDialog *request = dialog();
    ASSERT_NE(request, nullptr);
    // This is the title of a new request; the review of a pending one carries another.
    EXPECT_EQ(request->windowTitle(), QString::fromUtf8("حفظ القضية ونقلها إلى الأرشيف"));
    for (size_t i = 0; i < request->controller().fields().size(); ++i) {
        if (request->controller().fields()[i].key == QLatin1String("reason")) {
            request->controller().setText(int(i), QStringLiteral("Closed"));
        }
    }
    request->controller().setPassword(QStringLiteral("demo"));
    request->controller().save();
    // Waits for the save to be over and for an error to be there. If the demo accepted the
    // request, no error would come and the wait would fail.
    ASSERT_TRUE(
        processUntil([&] { return !request->controller().saving() && request->controller().error(); }));
    EXPECT_TRUE(request->isVisible());
}

} // namespace
} // namespace rarade
