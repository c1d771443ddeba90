/*
 * Signs a secretary in with chosen permissions, fakes the server's answers and checks the
 * dashboard that is then drawn, from row heights and attention cards to permissions, deadlines,
 * sample data and Arabic. Each test goes through openReference(), which must have the sign-in and
 * the routes in place before the page opens. Widgets are then found by object name and read
 * through their labels, so those names are part of what is tested. Clicks and callbacks are
 * checked by the requests the navigator recorded. The dashboard can be built again while a test
 * runs, so later steps ask dashboard() anew and do not keep old pointers.
 */
#include "app/case_page/case_deadline_panel.h"
#include "app/dashboard/design/reference_dashboard.h"
#include "tests/dashboard/approved_dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::NavigationRequest;

// Holds no device permission, so the attention strip offers no device card to a user who has just
// these.
const Json reading = Json::array({ "cases.read", "sessions.read", "tasks.read", "documents.read" });

Json tasks(int count)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back(Json { { "id", "t" + std::to_string(i) }, { "title", "Task " + std::to_string(i) } });
    }
    return items;
}

class ReferenceDashboardTest : public test::ApprovedDashboardTest {
protected:
    // A secretary's reference layout over this answer.
    QWidget &openReference(
        Json permissions, const Json &answer, int height = 800, const Json &cases = Json::array())
    {
        // The order matters: the page reads its data as it opens, so the user and the answers have
        // to be there first.
        signInAs("SECRETARY", std::move(permissions));
        routeReads(answer, cases);
        openAt(1280, height);
        EXPECT_NE(dashboard(), nullptr);
        return *dashboard();
    }
    // Searches all descendants but not the widget itself, and gives null when the name is not
    // found; the attention test relies on that to end its loop.
    static QWidget *at(const QWidget &under, const QString &name) { return under.findChild<QWidget *>(name); }
    // A label's tool tip, where it has one, is taken in place of the text it shows.
    static QStringList labelTexts(const QWidget *under, const char *name)
    {
        QStringList out;
        for (const QLabel *label : under->findChildren<QLabel *>(QString::fromLatin1(name))) {
            out << (label->toolTip().isEmpty() ? label->text() : label->toolTip());
        }
        return out;
    }
};

TEST_F(ReferenceDashboardTest, RowsFollowTheWindowsHeightAndRunLeftToRightInBothLanguages)
{
    struct Case {
        const char *language;
        int height;
        int row;
    };
    // The Arabic case expects the same numbers as the English one at 800, the left edge included:
    // the order of the panels is not mirrored.
    for (const Case c : { Case { "en", 800, 155 }, Case { "en", 1200, 245 }, Case { "ar", 800, 155 } }) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.height));
        language_ = c.language;
        QWidget &board = openReference(reading, Json::object(), c.height);
        const QWidget *attention = at(board, QStringLiteral("approved-panel-attention"));
        const QWidget *sessions = at(board, QStringLiteral("approved-panel-todaySessions"));
        const QWidget *documents = at(board, QStringLiteral("approved-panel-recentDocuments"));
        const QWidget *intercom = at(board, QStringLiteral("approved-panel-intercom"));
        ASSERT_TRUE(attention && sessions && documents && intercom);
        EXPECT_EQ(attention->height(), c.row);
        // The row of documents is lower than the others: 155 * 0.78 = 120.9 gives 121, and 245 *
        // 0.78 = 191.1 gives 191.
        EXPECT_EQ(documents->height(), qRound(c.row * 0.78));
        EXPECT_EQ(sessions->y() - attention->y(), 0);
        // Two full rows and two gaps of 9 lie above it: 2 * (155 + 9) = 328, or 508 with rows of
        // 245.
        EXPECT_EQ(documents->y(), attention->y() + 2 * (c.row + 9));
        // Flex 7 and 3 of the row, the first at the left edge.
        EXPECT_EQ(attention->x(), 0);
        EXPECT_EQ(sessions->x(), attention->width() + 9);
        // Compares 7 to 3 without dividing. The margin of 21 leaves room for widths rounded to
        // whole pixels.
        EXPECT_NEAR(attention->width() * 3.0, sessions->width() * 7.0, 7 * 3);
        EXPECT_LT(documents->x(), intercom->x());
        // The rows follow the window as it grows taller.
        if (c.height == 800) {
            // The same attention pointer is read after the resize, so the panel must be resized in
            // place and not built again. It ends at the height the second case has from the start.
            pageWindow_->resize(1280, 1200);
            settle();
            EXPECT_EQ(attention->height(), 245);
        }
    }
}

TEST_F(ReferenceDashboardTest, TheAttentionStripFillsFourPlacesAndOffersDevicesToThoseWhoManageThem)
{
    struct Case {
        const char *name;
        Json permissions;
        int items;
        QStringList texts;
    };
    const QString none = QStringLiteral("No urgent items right now");
    const QString devices = QStringLiteral("Devices awaiting approval");
    // Tasks come first, then the device card if the user may manage devices, then the empty text
    // up to four places. Four is a minimum and not a limit: six tasks give six cards. They leave
    // no free place, so the device card is missing there although the user manages devices.
    const Case cases[] = {
        { "one item", reading, 1, { QStringLiteral("Task 0"), none, none, none } },
        { "one item, devices managed", Json::array({ "tasks.read", "devices.manage" }), 1,
            { QStringLiteral("Task 0"), devices, none, none } },
        { "devices only read", Json::array({ "tasks.read", "devices.read" }), 1,
            { QStringLiteral("Task 0"), none, none, none } },
        { "six items", Json::array({ "tasks.read", "devices.manage" }), 6,
            { QStringLiteral("Task 0"), QStringLiteral("Task 1"), QStringLiteral("Task 2"),
                QStringLiteral("Task 3"), QStringLiteral("Task 4"), QStringLiteral("Task 5") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Three devices are pending in every case, so whether their card appears depends on the
        // permission and the free places alone.
        const Json answer { { "today_tasks", tasks(c.items) },
            { "security_attention", { { "pending_devices", 3 } } } };
        QWidget &board = openReference(c.permissions, answer);
        QStringList shown;
        // Counts until an index has no card, so a card too many fails the comparison just as a
        // missing one does.
        for (int i = 0;; ++i) {
            const QWidget *card = at(board, QStringLiteral("attention-card-%1").arg(i));
            if (!card) {
                break;
            }
            // value(0) gives an empty string for a card without a text label, which shows up as a
            // difference and not as a crash.
            shown << labelTexts(card, "attention-text").value(0);
        }
        EXPECT_EQ(shown, c.texts);
        // -1 when the case expects no device card, and the click is then left out. In the second
        // case it is 1, the place right after the one task.
        const int devicesCard = int(c.texts.indexOf(devices));
        if (devicesCard >= 0) {
            auto *button = at(board, QStringLiteral("attention-card-%1").arg(devicesCard))
                               ->findChild<QPushButton *>(QStringLiteral("attention-button"));
            EXPECT_EQ(button->text(), QStringLiteral("Review devices"));
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_FALSE(navigator_.requests.empty());
            EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::choose);
            EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("devices"));
        }
    }
}

TEST_F(ReferenceDashboardTest, EntriesShowTheirDateAndOpenTheirRecord)
{
    // The second date is shorter than a full day on purpose. The first loses its time and shows as
    // 2026-10-20, while 2026-10 is shown as it is.
    const Json answer { { "today_sessions",
        Json::array(
            { Json { { "id", "s1" }, { "title", "Hearing" }, { "scheduled_at", "2026-10-20T09:00:00" } },
                Json { { "id", "s2" }, { "title", "Short" }, { "scheduled_at", "2026-10" } } }) } };
    QWidget &board = openReference(reading, answer);
    const QWidget *sessions = at(board, QStringLiteral("approved-panel-todaySessions"));
    // The parentheses are needed: braces do not stop the macro from splitting its arguments at the
    // comma.
    EXPECT_EQ(labelTexts(sessions, "approved-entry-date"),
        (QStringList { QStringLiteral("2026-10-20"), QStringLiteral("2026-10") }));
    // findChild() gives the first entry, which is why s1 is expected below.
    QTest::mouseClick(sessions->findChild<QWidget *>(QStringLiteral("approved-entry")), Qt::LeftButton);
    // A hearing opens its decision flow by name.
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().args.at("session").at("id"), "s1");
}

TEST_F(ReferenceDashboardTest, WithoutCasesReadResumeIsEmptyAndPriorityCasesIsTheEmptyUrgentPanel)
{
    for (const bool casesRead : { false, true }) {
        SCOPED_TRACE(casesRead);
        // The answer holds a case in both rounds, so the empty resume panel comes from the missing
        // permission and not from a lack of cases.
        QWidget &board = openReference(casesRead ? reading : Json::array({ "sessions.read" }), Json::object(),
            800, Json::parse(R"([{"id": "c1", "title": "Live case", "created_at": "2026-01-02"}])"));
        const QWidget *resume = at(board, QStringLiteral("approved-panel-resume"));
        EXPECT_EQ(labelTexts(resume, "approved-empty"),
            casesRead ? QStringList() : QStringList { QStringLiteral("No records yet") });
        const QWidget *priority = at(board, QStringLiteral("approved-panel-priorityCases"));
        EXPECT_EQ(labelTexts(priority, "approved-panel-title"),
            QStringList {
                casesRead ? QStringLiteral("Priority cases") : QStringLiteral("Urgent action required") });
        // Without the permission the frame stays, under its other title, but no deadline panel is
        // put in it.
        EXPECT_EQ(priority->findChild<CaseDeadlinePanel *>() != nullptr, casesRead);
        // No "View all →" without the permission.
        EXPECT_EQ(
            resume->findChild<QPushButton *>(QStringLiteral("approved-view-all")) != nullptr, casesRead);
    }
}

TEST_F(ReferenceDashboardTest, TheDeadlinePanelIsTheUrgentViewAndItsExpansionOpensCasesAfterClosing)
{
    openReference(reading, Json::object());
    // The dashboard as it stands now: it builds itself again as its reads arrive.
    settle();
    // Looked up again and not kept from openReference(), since that dashboard may have been
    // replaced by now.
    ASSERT_NE(dashboard(), nullptr);
    QWidget *frame = at(*dashboard(), QStringLiteral("approved-panel-priorityCases"));
    ASSERT_NE(frame, nullptr);
    auto *panel = frame->findChild<CaseDeadlinePanel *>();
    ASSERT_NE(panel, nullptr);
    // These options are what the dashboard handed to the panel: urgent cases, all loaded at once,
    // with no manual deadlines and no category.
    const CaseDeadlinePanelOptions &options = panel->controller().options();
    EXPECT_TRUE(options.urgent);
    EXPECT_FALSE(options.active);
    EXPECT_TRUE(options.loadAll);
    EXPECT_FALSE(options.assignmentView);
    EXPECT_FALSE(options.allowManualDeadline);
    EXPECT_FALSE(options.category.has_value());
    ASSERT_TRUE(options.onOpenCase && options.onExpand);
    // Opening a case reloads the page when it closes, so the panel opens its dialog first.
    options.onExpand();
    settle();
    QDialog *dialog = nullptr;
    // A dialog is a window of its own, so it is looked for among the application's windows. A
    // hidden one of the same name does not count.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("approved-deadlines-dialog") && window->isVisible()) {
            dialog = qobject_cast<QDialog *>(window);
        }
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(dialog->maximumWidth(), 840);
    // 85 percent of the 800 high window openReference() uses by default, which is 680.
    EXPECT_LE(dialog->maximumHeight(), 800 * 85 / 100);
    auto *expanded = dialog->findChild<CaseDeadlinePanel *>();
    ASSERT_NE(expanded, nullptr);
    const CaseDeadlinePanelOptions &paged = expanded->controller().options();
    EXPECT_TRUE(paged.urgent);
    EXPECT_FALSE(paged.loadAll);
    // Unlike the panel on the dashboard, the one in the dialog loads page by page and cannot be
    // expanded again.
    EXPECT_FALSE(paged.onExpand);
    // The dialog may be deleted on closing or just hidden. The QPointer lets the check below
    // accept both without touching a deleted object.
    QPointer<QDialog> open = dialog;
    // Taken before the case is opened, so the request checked below is known to be a new one.
    const size_t before = navigator_.requests.size();
    paged.onOpenCase(QStringLiteral("c8"));
    // From here on the dialog and its panel may be gone, so neither they nor the options read from
    // them are used again.
    settle();
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    ASSERT_GT(navigator_.requests.size(), before);
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CasePage"));
    EXPECT_EQ(navigator_.requests.back().args.at("case_id"), "c8");
    // The page reloads after the case: its dashboard is built again once it is shown.
    ASSERT_TRUE(test::processUntil([&] {
        // dashboard() can be null while the page loads, so it is tested before the search in it.
        return dashboard()
            && dashboard()->findChild<CaseDeadlinePanel *>(QStringLiteral("approved-priority-deadlines"));
    }));
    auto *again = dashboard()->findChild<CaseDeadlinePanel *>(QStringLiteral("approved-priority-deadlines"));
    // On the dashboard itself a case opens without a dialog in between. The id differs from the c8
    // above, so the earlier request cannot pass for this one.
    again->controller().options().onOpenCase(QStringLiteral("c7"));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CasePage"));
    EXPECT_EQ(navigator_.requests.back().args.at("case_id"), "c7");
}

TEST_F(ReferenceDashboardTest, TheToggleSwapsLiveAndSampleData)
{
    struct Step {
        const char *status;
        const char *toggle;
        bool sampleIntercom;
    };
    // The last step repeats the first: after two clicks the page has to be back at live data and
    // not stuck on the sample.
    const Step steps[] = {
        { "Live office data", "Preview sample data", false },
        { "Fictional preview data — not saved; record actions disabled", "Show live data", true },
        { "Live office data", "Preview sample data", false },
    };
    openReference(reading, Json::object());
    for (const Step &step : steps) {
        SCOPED_TRACE(step.status);
        ASSERT_NE(dashboard(), nullptr);
        // fromUtf8() because the sample text holds a long dash; the toggle's captions are plain
        // ASCII, so Latin-1 does for them.
        EXPECT_EQ(labelTexts(dashboard(), "dashboard-preview-text"),
            QStringList { QString::fromUtf8(step.status) });
        auto *toggle = dashboard()->findChild<QPushButton *>(QStringLiteral("dashboard-preview-toggle"));
        EXPECT_EQ(toggle->text(), QString::fromLatin1(step.toggle));
        ASSERT_TRUE(intercomArgs_);
        // The choice has to reach the intercom as well, which is told through its arguments
        // whether to show sample data.
        EXPECT_EQ(intercomArgs_->at("sample"), step.sampleIntercom);
        // Leads to the state the next step expects, so the steps depend on their order. The toggle
        // is looked up again each time.
        toggle->click();
        settle();
    }
}

TEST_F(ReferenceDashboardTest, TheArabicLayoutReadsRightToLeftInsideItsPanels)
{
    language_ = "ar";
    QWidget &board = openReference(reading, Json::object());
    // Only the inside of a panel is mirrored. The order of the panels stays left to right, as the
    // first test checks.
    EXPECT_TRUE(test::laidOutRightToLeft(at(board, QStringLiteral("approved-panel-attention"))));
    EXPECT_EQ(labelTexts(&board, "dashboard-preview-text"),
        QStringList { QStringLiteral("بيانات المكتب الفعلية") });
    EXPECT_EQ(labelTexts(&board, "approved-greeting"), QStringList { QStringLiteral("مرحبًا بك Salma") });
}

} // namespace
} // namespace rarade
