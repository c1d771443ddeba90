// The office home as the program registers it, over the public demo office's owner.
#include "app/core/app_host.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/shell/program_entry.h"
#include "app/ui/kit/case_widgets.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredOfficeHome = test::ShellTest;

// The shown dashboard page of the shell once its read has come, or null.
template<class Fixture> ModulePage *shownHome(MainShell &shell)
{
    // A page counts only when its module is "dashboard", its read is over and it is visible. The
    // wait then goes on until the body also holds "office-home", so callers can look for the
    // home's tiles at once.
    ModulePage *page = nullptr;
    processUntil([&] {
        // Cleared on each pass, so the result comes from the widgets that exist now and not from
        // an earlier look.
        page = nullptr;
        for (ModulePage *candidate : shell.findChildren<ModulePage *>()) {
            if (candidate->state().module() == QLatin1String("dashboard") && !candidate->state().loading()
                && candidate->isVisible()) {
                page = candidate;
            }
        }
        return page && page->body()->findChild<QWidget *>(QStringLiteral("office-home"));
    });
    return page;
}

TEST_F(RegisteredOfficeHome, TheDemoOwnersHomeShowsTheOfficesDayAndThePlainBoardBelow)
{
    registerApplicationPages(pages_);
    openDemo(true);
    // Below the width from which the section holds the approved dashboard in place of the board.
    MainShell &shell = openShell(1200);
    shell.choose(QStringLiteral("dashboard"));
    ModulePage *page = shownHome<RegisteredOfficeHome>(shell);
    ASSERT_NE(page, nullptr);
    QWidget *home = page->body()->findChild<QWidget *>(QStringLiteral("office-home"));
    QStringList values;
    // The order of the keys gives the order of the values compared below: 28 belongs to
    // cases_total, 32 to clients_total, 12 to sessions_week_total and 18 to pending_tasks.
    for (const char *key : { "cases_total", "clients_total", "sessions_week_total", "pending_tasks" }) {
        const QWidget *tile
            = home->findChild<QWidget *>(QStringLiteral("dashboard-metric-") + QLatin1String(key));
        ASSERT_NE(tile, nullptr) << key;
        values << tile->findChild<QLabel *>(QStringLiteral("metric-value"))->text();
    }
    EXPECT_EQ(values,
        (QStringList {
            QStringLiteral("28"), QStringLiteral("32"), QStringLiteral("12"), QStringLiteral("18") }));
    // The buttons are picked by the "quick-" prefix of their names, so other buttons on the home
    // do not matter. The lists are compared in order: moving a shortcut fails the test just as
    // adding or removing one does.
    QStringList quick;
    for (const QPushButton *button : home->findChildren<QPushButton *>()) {
        if (button->objectName().startsWith(QLatin1String("quick-"))) {
            quick << button->objectName();
        }
    }
    EXPECT_EQ(quick,
        (QStringList { QStringLiteral("quick-devices"), QStringLiteral("quick-cases"),
            QStringLiteral("quick-clients"), QStringLiteral("quick-sessions"),
            QStringLiteral("quick-today") }));
    const auto *ring = home->findChild<RaradeCaseStatusDonut *>();
    ASSERT_NE(ring, nullptr);
    // The three counts add up to 28 (18 + 0 + 10), the same number the cases_total tile shows. A
    // change to the demo's cases has to be carried into both expectations.
    EXPECT_EQ(ring->counts(), (std::array<qint64, 3> { 18, 0, 10 }));
    // The intercom's tile lists the demo's colleagues, read from its node.
    QWidget *intercom = home->findChild<QWidget *>(QStringLiteral("office-live-intercom"));
    ASSERT_NE(intercom, nullptr);
    const auto *colleagues = intercom->findChild<QComboBox *>(QStringLiteral("intercom-colleague"));
    ASSERT_NE(colleagues, nullptr);
    // The box is built before its colleagues have been read, so the count is waited for and not
    // checked once.
    EXPECT_TRUE(processUntil([colleagues] { return colleagues->count() == 3; }));

    auto *tools = page->body()->findChild<QToolButton *>(QStringLiteral("officeTools"));
    QWidget *board = page->body()->findChild<QWidget *>(QStringLiteral("plain-board"));
    ASSERT_TRUE(tools && board);
    // The board is already in the body but hidden, which is why it can be found before the click.
    // The click runs its handler directly, so the board can be checked on the next line without a
    // wait.
    EXPECT_FALSE(board->isVisible());
    tools->click();
    EXPECT_TRUE(board->isVisible());
    const auto *bag = board->findChild<QPushButton *>(QStringLiteral("action-dailyBag"));
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->text(), QStringLiteral("Daily lawyer bag"));
}

// This runs the whole Program with a command line argument, in place of the shell the fixture
// would open. It needs the host's window and callbacks set before run() is called.
TEST(RegisteredReviewRun, TheSampleButtonStandsAboveThePriorityDecisions)
{
    AppHost host;
    auto window = std::make_unique<QWidget>();
    window->resize(1000, 720);
    window->show();
    // The host gets a bare pointer; the window stays owned by the unique_ptr above, and the test
    // destroys it itself at the end.
    host.window = window.get();
    host.arguments = { QStringLiteral("--review-lawyer-dashboard") };
    host.firstPageShown = [] {};
    // A failed start is recorded with its own text. Without this the test would only show that the
    // button never appeared.
    host.startupFailed = [](const QString &text) { ADD_FAILURE() << text.toStdString(); };
    auto *program = new Program(host, applicationPages());
    test::runToEnd(program->run());
    QPushButton *button = nullptr;
    QWidget *decisions = nullptr;
    // Both pointers are cleared and looked up again on each pass. The decisions are searched for
    // under the visible button's own parent, so the two widgets compared below belong to the same
    // page.
    ASSERT_TRUE(processUntil([&] {
        button = nullptr;
        decisions = nullptr;
        for (QPushButton *candidate : window->findChildren<QPushButton *>(QStringLiteral("review-sample"))) {
            if (candidate->isVisible()) {
                button = candidate;
                decisions = candidate->parentWidget()->findChild<QWidget *>(
                    QStringLiteral("office-priority-decisions"));
            }
        }
        return button && decisions;
    }));
    EXPECT_EQ(button->text(), QStringLiteral("تجربة تسجيل قرار المحكمة"));
    // The two widgets may have different parents, so their own y values could not be compared.
    // Mapping each top left corner to the window gives one scale, on which the smaller y stands
    // higher.
    EXPECT_LT(button->mapTo(window.get(), QPoint()).y(), decisions->mapTo(window.get(), QPoint()).y());
    QStringList titles;
    for (const QLabel *label : decisions->findChildren<QLabel *>()) {
        titles << label->text();
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("قرارات المحكمة ذات الأولوية")));
    EXPECT_TRUE(titles.contains(QStringLiteral("عاجل · تجريبي 101")));
    // The window goes while the host is still alive. Deletes that its widgets put off would
    // otherwise wait for an event loop, and none runs after this, so they are carried out here.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The demo owner's home and plain board at 1200 and at 700, for a person to look at.
class OfficeHomeScreenshots : public test::ShellFixture<test::ScreenshotTest> { };

TEST_F(OfficeHomeScreenshots, TheHomeAndThePlainBoard)
{
    // Held for the whole test, so it outlives each window opened and saved in the loops.
    const test::ProgramLook look;
    for (const char *language : { "ar", "en" }) {
        // Below 1,250 the section holds the plain board; above, the approved dashboard's own pictures.
        for (const int width : { 1200, 700 }) {
            registerApplicationPages(pages_);
            openDemo(true);
            language_ = language;
            MainShell &shell = openShell(width);
            shell.choose(QStringLiteral("dashboard"));
            ModulePage *page = shownHome<OfficeHomeScreenshots>(shell);
            ASSERT_NE(page, nullptr);
            // The width and language keep the four passes apart: the first one saves
            // office-home-window-1200-ar, office-home-1200-ar and office-board-1200-ar.
            const QString suffix = QStringLiteral("%1-%2").arg(width).arg(QLatin1String(language));
            save(*window_, QStringLiteral("office-home-window-") + suffix);
            save(*page->body()->findChild<QWidget *>(QStringLiteral("office-home")),
                QStringLiteral("office-home-") + suffix);
            // The board is hidden until this button is clicked, so its picture can only come after
            // those of the window and the home.
            page->body()->findChild<QToolButton *>(QStringLiteral("officeTools"))->click();
            save(*page->body()->findChild<QWidget *>(QStringLiteral("plain-board")),
                QStringLiteral("office-board-") + suffix);
            // The window is dropped before the next pass sets another language or width and opens
            // a new shell.
            window_.reset();
        }
    }
}

} // namespace
} // namespace rarade
