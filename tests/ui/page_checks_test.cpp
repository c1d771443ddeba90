/*
 * Runs two layout checks on small widget trees whose direction is known beforehand. Trees that
 * must be refused stand beside those that must pass, since a check that accepted everything would
 * otherwise go unnoticed.
 */
#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace rarade {
namespace {

TEST(PageChecksTest, RightToLeftAllowsOnlyFieldsToReadLeftToRight)
{
    struct Case {
        const char *name;
        Qt::LayoutDirection root;
        bool fieldLeftToRight;
        bool rowLeftToRight;
        bool passes;
    };
    for (const Case c : {
             Case { "all right to left", Qt::RightToLeft, false, false, true },
             Case { "a password field left to right", Qt::RightToLeft, true, false, true },
             Case { "a row of the page left to right", Qt::RightToLeft, false, true, false },
             Case { "an English tree", Qt::LeftToRight, false, false, false },
         }) {
        QWidget root;
        root.setLayoutDirection(c.root);
        auto *row = new QWidget(&root);
        auto *layout = new QHBoxLayout(row);
        auto *field = new QLineEdit(row);
        layout->addWidget(field);
        layout->addWidget(new QLabel(QStringLiteral("x"), row));
        // A direction set on a widget overrides the one it inherits; without this the field
        // follows the row, and the row follows the root.
        if (c.fieldLeftToRight) {
            field->setLayoutDirection(Qt::LeftToRight);
        }
        // This reaches the field and the label too, as neither has a direction of its own in this
        // case.
        if (c.rowLeftToRight) {
            row->setLayoutDirection(Qt::LeftToRight);
        }
        EXPECT_EQ(bool(test::laidOutRightToLeft(&root)), c.passes) << c.name;
    }
}

TEST(PageChecksTest, TheFirstColumnSitsOnTheRightOnlyInRightToLeft)
{
    for (const Qt::LayoutDirection direction : { Qt::RightToLeft, Qt::LeftToRight }) {
        const bool expected = direction == Qt::RightToLeft;
        QWidget window;
        window.setLayoutDirection(direction);
        auto *layout = new QHBoxLayout(&window);
        auto *first = new QLabel(QStringLiteral("first"), &window);
        auto *second = new QLabel(QStringLiteral("second"), &window);
        layout->addWidget(first);
        layout->addWidget(second);
        auto *table = new QTableWidget(1, 2, &window);
        layout->addWidget(table);
        window.resize(600, 200);
        // Showing the window activates its layout. Until then the labels and the table have not
        // been given their places, and comparing their positions would mean nothing.
        window.show();
        // The check has two forms, one for a pair of widgets and one for a table's columns.
        EXPECT_EQ(bool(test::firstColumnOnTheRight(first, second)), expected) << direction;
        EXPECT_EQ(bool(test::firstColumnOnTheRight(table)), expected) << direction;
    }
}

} // namespace
} // namespace rarade
