// The work board, the legislation band and the page host as the program registers them, over the
// public demo office's owner.
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredWorkBoard = test::ShellTest;

TEST_F(RegisteredWorkBoard, TheDemoOwnersHomeSitsInTheEntranceWithTheBoardAndTheBand)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("dashboard"));
    QWidget *home = nullptr;
    ASSERT_TRUE(processUntil([&] {
        home = nullptr;
        for (ModulePage *page : shell.findChildren<ModulePage *>()) {
            if (page->state().module() == QLatin1String("dashboard") && !page->state().loading()
                && page->isVisible()) {
                home = page->body()->findChild<QWidget *>(QStringLiteral("office-home"));
            }
        }
        return home && home->findChild<QAbstractButton *>(QStringLiteral("zeziv-news-item"));
    }));
    // The page is inside the entrance, which fills the place the page would have had.
    QWidget *entrance = shell.findChild<QWidget *>(QStringLiteral("panel-entrance"));
    ASSERT_TRUE(entrance);
    EXPECT_TRUE(entrance->isAncestorOf(home));
    QWidget *placed = nullptr;
    for (QWidget *child : entrance->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->isAncestorOf(home)) {
            placed = child;
        }
    }
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->geometry(), entrance->rect());

    // The demo office's library news fill the band.
    EXPECT_FALSE(home->findChild<QLabel *>(QStringLiteral("zeziv-news-empty")));
    EXPECT_TRUE(home->findChild<QAbstractButton *>(QStringLiteral("zeziv-news-item"))
                    ->text()
                    .contains(u"خبر تجريبي"));
    QWidget *board = home->findChild<QWidget *>(QStringLiteral("today-work-board"));
    ASSERT_TRUE(board);
    int entries = 0;
    for (QLabel *label : board->findChildren<QLabel *>(QStringLiteral("today-work-entry-title"))) {
        entries += !label->text().isEmpty();
    }
    EXPECT_GT(entries, 0);
}

} // namespace
} // namespace rarade
