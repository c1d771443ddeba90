/*
 * Checks how a widget finds the activity flag that governs it, walking from itself up through its
 * parents, and that a flag signals real changes alone. The first test stacks two flags and moves a
 * widget between them; the second feeds one flag a run of values and counts its signals.
 */
#include "app/library/library_panel_activity.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

namespace rarade {
namespace {

TEST(LibraryPanelActivityTest, TheNearestFlagAboveCountsAndNoneMeansActive)
{
    QWidget outer;
    auto *middle = new QWidget(&outer);
    auto *inner = new QWidget(middle);
    EXPECT_EQ(LibraryPanelActivity::find(inner), nullptr);
    EXPECT_TRUE(LibraryPanelActivity::of(inner));

    auto *far = new LibraryPanelActivity(&outer, true);
    auto *near = new LibraryPanelActivity(middle, false);
    EXPECT_EQ(LibraryPanelActivity::find(inner), near);
    // The search starts at the widget itself, so outer finds the flag set on it.
    EXPECT_EQ(LibraryPanelActivity::find(&outer), far);
    EXPECT_FALSE(LibraryPanelActivity::of(inner));
    EXPECT_TRUE(LibraryPanelActivity::of(&outer));

    // A widget moved out from under the near flag follows the far one.
    inner->setParent(&outer);
    EXPECT_EQ(LibraryPanelActivity::find(inner), far);
}

TEST(LibraryPanelActivityTest, TellsOnlyChanges)
{
    QWidget holder;
    auto *flag = new LibraryPanelActivity(&holder);
    QSignalSpy changes(flag, &LibraryPanelActivity::changed);
    // A new flag starts active, so the first true is silent. Of five calls, only the second (to
    // false) and the fourth (back to true) signal.
    for (const bool value : { true, false, false, true, true }) {
        flag->setActive(value);
    }
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), false);
    EXPECT_EQ(changes.at(1).at(0).toBool(), true);
    EXPECT_TRUE(flag->active());
}

} // namespace
} // namespace rarade
