/*
 * Opens the dashboard page against scripted routes and a recording navigator, then checks which
 * layout a session gets and how its header, quick actions and panels behave. Role, permissions,
 * sample preview, design state and window width are the inputs. The tests sign in first and then
 * open the page, because the session and any routes must be in place when it loads. State changed
 * on an open page needs settle() before widgets are looked up again, since a redraw may have
 * replaced them. Widgets are mostly found by object name, and the layout is read from chosen().
 */
#include "app/dashboard/design/editable_design_dashboard.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/dashboard/approved_dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using approved_dashboard::Layout;
using test::NavigationRequest;

// The full set of permissions. Tests that are not about permissions pass it, so that a missing one
// cannot explain what they see.
const Json everything = Json::array({ "cases.read", "clients.read", "sessions.read", "tasks.read",
    "tasks.write", "documents.read", "documents.write", "messages.read", "devices.manage" });

// The titles begin with "Live", which tells the office's own rows from the sample rows that
// replace them in the preview.
Json answer()
{
    return Json::parse(R"({
        "date": "2026-03-10",
        "today_sessions": [{"id": "s1", "title": "Live hearing", "scheduled_at": "2026-03-10T09:00:00"}],
        "today_tasks": [{"id": "t1", "title": "Live task", "due_at": "2026-03-10"}],
        "security_attention": {"pending_devices": 2}
    })");
}

// Reads the tool tips, not the displayed text, so expected strings must match the tool tip.
// Without a matching label the list is empty, and value(0) then gives an empty string instead of
// failing.
QStringList texts(const QWidget *under, const char *name)
{
    QStringList out;
    for (const QLabel *label : under->findChildren<QLabel *>(QString::fromLatin1(name))) {
        out << label->toolTip();
    }
    return out;
}

// Gives the tests a suite in this namespace; every helper comes from the shared fixture.
class ApprovedDashboardTest : public test::ApprovedDashboardTest { };

// The table shows which input wins. A published design reaches a secretary but not an owner, who
// keeps the personal layout until the sample preview is on. Editing replaces even a lawyer's
// personal layout.
TEST_F(ApprovedDashboardTest, EachUserGetsTheLayoutOfTheirRoleThePreviewAndTheDesign)
{
    enum class Design { none, published, editing };
    struct Case {
        const char *name;
        const char *role;
        bool preview;
        Design design;
        Layout layout;
    };
    const Case cases[] = {
        { "a secretary", "SECRETARY", false, Design::none, Layout::reference },
        { "an owner", "OFFICE_OWNER", false, Design::none, Layout::personal },
        { "a lawyer", "LAWYER", false, Design::none, Layout::personal },
        { "an owner previewing", "OFFICE_OWNER", true, Design::none, Layout::reference },
        { "a secretary under a published design", "SECRETARY", false, Design::published, Layout::published },
        { "an owner under a published design", "OFFICE_OWNER", false, Design::published, Layout::personal },
        { "an owner previewing a published design", "OFFICE_OWNER", true, Design::published,
            Layout::published },
        { "a lawyer while a design is edited", "LAWYER", false, Design::editing, Layout::editing },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeveloperDesign design;
        design.setEditing(c.design == Design::editing);
        if (c.design == Design::published) {
            design.setPublished();
        }
        signInAs(c.role, everything);
        routeReads(answer());
        // Cases without a design pass null, not an idle design object, so the page runs with no
        // design at all.
        openAt(1280, 800, c.design == Design::none ? nullptr : &design);
        // The preview is switched on after the page has opened, as a user would do it, so the page
        // needs time to redraw before the lookups.
        if (c.preview) {
            page_->state().setSamplePreview(true);
            settle();
        }
        ApprovedDashboard *shown = dashboard();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->chosen(), c.layout);
        // Comparing two booleans checks both directions: the widget exists in its own layout and
        // is absent from each of the others. The checks below work the same way.
        EXPECT_EQ(find("dashboard-preview-status") != nullptr, c.layout == Layout::reference);
        EXPECT_EQ(find<PersonalDashboardPanels>("personal-dashboard-panels") != nullptr,
            c.layout == Layout::personal);
        EXPECT_EQ(shown->findChild<EditableDesignDashboard *>() != nullptr, c.layout == Layout::editing);
        EXPECT_EQ(shown->findChild<PublishedDesignDashboard *>() != nullptr, c.layout == Layout::published);
        // The personal layout starts with the quick actions; the others with the 110-pixel header.
        const QWidget *header = find("approved-header");
        ASSERT_EQ(header != nullptr, c.layout != Layout::personal);
        if (header) {
            EXPECT_EQ(header->height(), 110);
        }
        // Only the reference layout greets.
        EXPECT_EQ(find("approved-greeting") != nullptr, c.layout == Layout::reference);
        if (c.preview) {
            // The built-in panels show the sample, whichever layout places them.
            const QWidget *sessions
                = shown->findChild<QWidget *>(QStringLiteral("approved-panel-todaySessions"));
            // In the preview the first session must be the sample's title and not "Live hearing"
            // from answer().
            ASSERT_NE(sessions, nullptr);
            EXPECT_EQ(
                texts(sessions, "approved-entry-title").value(0), QStringLiteral("Hearing — Primary Court"));
        }
    }
}

TEST_F(ApprovedDashboardTest, PreviewingDisablesEveryTapAndSwapsTheDailyBagForAVoiceNote)
{
    signInAs("OFFICE_OWNER", everything);
    // The second argument supplies the office's cases. "Live case" is there to be hidden: the
    // resume panel must show a sample title at the end.
    routeReads(answer(), Json::parse(R"([{"id": "c1", "title": "Live case"}])"));
    openAt(1280);
    page_->state().setSamplePreview(true);
    settle();
    ASSERT_NE(dashboard(), nullptr);
    // The daily bag tile is gone, not merely disabled, and the voice note tile is present.
    EXPECT_EQ(find("approved-quick-dailyBag"), nullptr);
    auto *voice = find<QAbstractButton>("approved-quick-voiceNote");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->text(), QStringLiteral("Voice note"));
    // The quick action still listed is there but does not react.
    ASSERT_NE(find("approved-quick-cases"), nullptr);
    // The tiles, the links and the attention strip's buttons; the switch back stays live.
    int checked = 0;
    for (const QAbstractButton *button : dashboard()->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name.startsWith(QLatin1String("approved-")) || name == QLatin1String("attention-button")) {
            EXPECT_FALSE(button->isEnabled()) << name.toStdString();
            // Counting guards the loop: if the buttons were missing or renamed, no check would run
            // and the test would pass without proving anything. The total must be 17.
            ++checked;
        }
    }
    // Seven tiles and the voice note, five links, four cards.
    EXPECT_EQ(checked, 8 + 5 + 4);
    EXPECT_TRUE(find<QAbstractButton>("dashboard-preview-toggle")->isEnabled());
    // Rows are not buttons, so the loop above says nothing about them. They are clicked for real,
    // and the number of recorded requests must stay the same.
    const size_t before = navigator_.requests.size();
    for (QWidget *row : dashboard()->findChildren<QWidget *>(QStringLiteral("approved-entry"))) {
        QTest::mouseClick(row, Qt::LeftButton);
    }
    EXPECT_EQ(navigator_.requests.size(), before);
    // The sample cases stand in for the office's in "resume".
    EXPECT_EQ(texts(dashboard()->findChild<QWidget *>(QStringLiteral("approved-panel-resume")),
                  "approved-entry-title")
                  .value(0),
        QStringLiteral("Commercial claim — Example Co."));
}

// With every permission granted, the tiles must appear in a fixed order, and a click must send the
// navigator the right kind of request. Upload pushes a named page, while the other clicked tiles
// choose a section whose name equals the tile's key.
TEST_F(ApprovedDashboardTest, TheQuickActionsFollowPermissionsAndRunTheirTargets)
{
    struct Case {
        const char *key;
        NavigationRequest::Kind kind;
        const char *target;
    };
    const Case cases[] = {
        { "dailyBag", NavigationRequest::Kind::choose, "dailyBag" },
        { "cases", NavigationRequest::Kind::choose, "cases" },
        { "upload", NavigationRequest::Kind::pushNamed, "pages.showUpload" },
        { "documents", NavigationRequest::Kind::choose, "documents" },
        { "search", NavigationRequest::Kind::choose, "search" },
        { "connectedMail", NavigationRequest::Kind::choose, "connectedMail" },
        { "sessions", NavigationRequest::Kind::choose, "sessions" },
    };
    signInAs("SECRETARY", everything);
    routeReads(answer());
    openAt(1280);
    // Compared as a whole list, so an extra, missing or moved tile fails. It holds eight labels;
    // the click table covers seven, without "Add follow-up".
    QStringList order;
    for (const QAbstractButton *tile : find("approved-quick-actions")->findChildren<QAbstractButton *>()) {
        order << tile->text();
    }
    EXPECT_EQ(order,
        (QStringList { QStringLiteral("Daily bag"), QStringLiteral("Case work"),
            QStringLiteral("Add follow-up"), QStringLiteral("Upload document"),
            QStringLiteral("Zeziv documents"), QStringLiteral("Search"), QStringLiteral("Email"),
            QStringLiteral("Court schedule") }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for find() to use its characters.
        auto *tile = find<QAbstractButton>(("approved-quick-" + std::string(c.key)).c_str());
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_FALSE(navigator_.requests.empty());
        EXPECT_EQ(navigator_.requests.back().kind, c.kind);
        // Requests pile up over the cases, so the newest one belongs to the click just made.
        EXPECT_EQ(navigator_.requests.back().target, QString::fromLatin1(c.target));
    }
}

// Only an answer of exactly true counts as a stored upload. False and null, which a page closed
// without a result might give, must leave the page as it is.
TEST_F(ApprovedDashboardTest, AStoredUploadReloadsThePageAndAnyOtherAnswerDoesNot)
{
    for (const Json &answered : { Json(true), Json(false), Json() }) {
        SCOPED_TRACE(answered.dump());
        signInAs("SECRETARY", everything);
        routeReads(answer());
        openAt(1280);
        // Set before the click, because the navigator answers the push at once.
        navigator_.answers[QStringLiteral("pages.showUpload")] = answered;
        // The generation rises when a load starts, so comparing it with this value detects a
        // reload even if it has not finished.
        const quint64 before = page_->state().loadGeneration();
        QTest::mouseClick(find<QAbstractButton>("approved-quick-upload"), Qt::LeftButton);
        // The push answers at once, so a reload starts without waiting for anything.
        EXPECT_EQ(test::settlesWithoutWaiting([&] { return page_->state().loadGeneration() > before; }),
            answered == Json(true));
        EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("pages.showUpload"));
    }
}

TEST_F(ApprovedDashboardTest, WithoutARunnableActionTheRowSaysSo)
{
    // With no permissions every tile drops out, the daily bag included, and a label takes the
    // place of the row.
    signInAs("SECRETARY", Json::array());
    routeReads(answer());
    openAt(1280);
    const QLabel *none = find<QLabel>("approved-quick-none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No actions available"));
    EXPECT_TRUE(find("approved-quick-actions")->findChildren<QAbstractButton *>().isEmpty());
}

TEST_F(ApprovedDashboardTest, TheSectionHoldsThePlainBoardBelowTheWidthAndStaysOpenAcrossRedraws)
{
    // 1250 is the first width that gets the dashboard; 1249 still gets the plain board. The order
    // matters: the page left open after the loop is the 1250 one, and the steps below need its
    // preview switch.
    for (const int width : { 1249, 1250 }) {
        SCOPED_TRACE(width);
        signInAs("SECRETARY", everything);
        routeReads(answer());
        openAt(width);
        EXPECT_EQ(dashboard() != nullptr, width >= 1250);
        EXPECT_EQ(find("plain-board") != nullptr, width < 1250);
        // The section itself is there at both widths; only its content changes.
        EXPECT_NE(find("office-home"), nullptr);
    }
    // The switch into sample data redraws the page; the section it sits in stays open.
    find<QAbstractButton>("dashboard-preview-toggle")->click();
    settle();
    ASSERT_TRUE(page_->state().samplePreview());
    EXPECT_TRUE(dashboard()->isVisible());
}

// The header's button depends on the layout, not only on the user: the same owner signs in each
// time and gets a different button, or none.
TEST_F(ApprovedDashboardTest, TheHeaderActionOffersTheOfficesPictureOnlyWhereTheLayoutGivesThisSession)
{
    // The platform owner's session as the workbench hands it to the design it edits.
    DeveloperPreviewSession platformOwner(QStringLiteral("PLATFORM_OWNER"), QStringList(),
        DeveloperPreviewSession::Options { .clock = &time_, .timers = &time_ });
    struct Case {
        const char *name;
        bool editing;
        bool published;
        const char *button;
    };
    const Case cases[] = {
        { "the design being edited: only the picture for everyone", true, false, "add-home-header-image" },
        { "a published design: no action", false, true, nullptr },
        { "the reference layout: the owner's own", false, false, "edit-office-header-image" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeveloperDesign design;
        // Given to the design in every case, so the platform owner's session is present even where
        // its button must not appear. Only the layout makes the difference.
        design.setOwnerSession(&platformOwner);
        design.setEditing(c.editing);
        if (c.published) {
            design.setPublished();
        }
        signInAs("OFFICE_OWNER", everything);
        routeReads(answer());
        openAt(1280, 800, &design);
        // The design being edited shows its header without the preview, so that case skips the
        // switch.
        if (!c.editing) {
            // Owners get their personal layout unless they preview.
            page_->state().setSamplePreview(true);
            settle();
        }
        const QWidget *header = dashboard()->findChild<QWidget *>(QStringLiteral("approved-header"));
        ASSERT_NE(header, nullptr);
        QStringList buttons;
        for (const QAbstractButton *button : header->findChildren<QAbstractButton *>()) {
            buttons << button->objectName();
        }
        // Comparing the whole list also catches a second button beside the expected one. A null
        // name stands for an empty list.
        EXPECT_EQ(buttons, c.button ? QStringList { QString::fromLatin1(c.button) } : QStringList());
    }
}

// The dashboard object exists while the section is closed, but it holds no layout and has sent no
// read for the deadlines.
TEST_F(ApprovedDashboardTest, ACollapsedSectionBuildsNothingThatReads)
{
    signInAs("SECRETARY", everything);
    routeReads(answer());
    server_->route("GET", "/api/v1/case-deadlines", test::jsonReply(R"({"items": [], "has_more": false})"));
    // The last argument keeps the section closed, unlike the other calls in these tests.
    openAt(1280, 800, nullptr, false);
    // Gives a read that starts late the chance to show up before the test claims there was none.
    settle();
    ASSERT_NE(dashboard(), nullptr);
    EXPECT_EQ(dashboard()->shown(), nullptr);
    EXPECT_TRUE(requestsTo("/api/v1/case-deadlines").empty());
    openSection();
    ASSERT_NE(dashboard()->shown(), nullptr);
    // The request leaves only once events run, so it is awaited. Seeing it now also proves that
    // the earlier empty list was not due to a panel that never reads.
    EXPECT_TRUE(test::processUntil([&] { return !requestsTo("/api/v1/case-deadlines").empty(); }));
}

// The dashboard stands alone only when three things hold: a preview session, a design being edited
// and at least 1250 pixels. Each later row of the table breaks exactly one of them.
TEST_F(ApprovedDashboardTest, ARolePreviewEditingADesignShowsTheDashboardAloneOnWideWindows)
{
    struct Case {
        const char *name;
        bool preview;
        bool editing;
        int width;
        bool alone;
    };
    const Case cases[] = {
        { "preview editing at 1250", true, true, 1250, true },
        { "preview editing at 1249", true, true, 1249, false },
        { "preview not editing", true, false, 1280, false },
        { "an office session editing", false, true, 1280, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.preview) {
            // A preview session gets its permissions directly and needs no office routes here.
            signInPreview("SECRETARY", { QStringLiteral("cases.read"), QStringLiteral("sessions.read") });
        } else {
            signInAs("SECRETARY", everything);
            routeReads(answer());
        }
        DeveloperDesign design;
        design.setEditing(c.editing);
        openAt(c.width, 800, &design);
        // Alone means that the section and its button are both gone, not just hidden.
        EXPECT_EQ(find("office-home") == nullptr, c.alone);
        EXPECT_EQ(find("officeTools") == nullptr, c.alone);
        // Width alone decides whether the dashboard exists. At 1249 a preview that is editing
        // falls back to the page with its section.
        ASSERT_EQ(dashboard() != nullptr, c.width >= 1250);
        if (c.alone) {
            EXPECT_TRUE(dashboard()->isVisible());
            EXPECT_EQ(dashboard()->chosen(), Layout::editing);
        }
    }
}

// The design starts idle and changes while the page is open, so the page has to react to it
// without being opened again.
TEST_F(ApprovedDashboardTest, ThePageFollowsTheScopeIntoAndOutOfEditing)
{
    signInPreview("LAWYER", { QStringLiteral("cases.read") });
    DeveloperDesign design;
    openAt(1280, 800, &design);
    EXPECT_NE(find("office-home"), nullptr);
    design.setEditing(true);
    settle();
    EXPECT_EQ(find("office-home"), nullptr);
    ASSERT_NE(dashboard(), nullptr);
    EXPECT_EQ(dashboard()->chosen(), Layout::editing);
    // An edit redraws neither the page nor the dashboard: the edited panels keep their boxes.
    const QWidget *body = page_->body();
    // Addresses are kept to compare identity: after the edit the same objects must still be there,
    // not equal ones built anew.
    const QWidget *shown = dashboard()->shown();
    // Sets the height of one panel to 300, an edit inside the design that leaves the editing state
    // alone.
    design.panel(QStringLiteral("resume"), "height", 300);
    settle();
    EXPECT_EQ(page_->body(), body);
    EXPECT_EQ(dashboard()->shown(), shown);
    // Leaving editing brings the section back, so the change works in both directions.
    design.setEditing(false);
    settle();
    EXPECT_NE(find("office-home"), nullptr);
}

// The panel needs both messages.read and a registered factory; each failing row takes away one of
// them.
TEST_F(ApprovedDashboardTest, ThePersonalLayoutPlacesTheWhatsAppTasksOnlyWithMessagesAndARegisteredPanel)
{
    struct Case {
        const char *name;
        bool messages;
        bool registered;
        bool shown;
    };
    const Case cases[] = {
        { "messages read, registered", true, true, true },
        { "no messages read", false, true, false },
        { "not in this build", true, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tasksRegistered_ = c.registered;
        // Cleared so that arguments recorded in an earlier case cannot pass for this one's.
        tasksArgs_.reset();
        signInAs("LAWYER", c.messages ? everything : Json::array({ "cases.read" }));
        routeReads(answer());
        openAt(1280);
        const QWidget *tasks = find("approved-whatsapp-tasks");
        ASSERT_EQ(tasks != nullptr, c.shown);
        if (tasks) {
            EXPECT_EQ(*tasksArgs_, (Json { { "arabic", false }, { "compact", true } }));
            // Between the quick actions and the panels.
            EXPECT_GT(tasks->mapTo(dashboard(), QPoint()).y(), find("approved-quick-actions")->y());
            // mapTo gives both positions in the dashboard's coordinates, so widgets with different
            // parents can be compared.
            EXPECT_LT(tasks->mapTo(dashboard(), QPoint()).y(),
                find("personal-dashboard-panels")->mapTo(dashboard(), QPoint()).y());
        }
        // The panel map's intercom is the sample one.
        ASSERT_TRUE(intercomArgs_);
        // Checked in every case, so the intercom is the sample one with or without messages.read
        // and the tasks panel.
        EXPECT_EQ(intercomArgs_->at("sample"), true);
    }
}

} // namespace
} // namespace rarade
