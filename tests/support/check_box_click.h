#pragma once

#include <QCheckBox>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace rarade::test {

// Clicks a check box on its indicator, wherever its layout has put it so far: until its row is laid
// out a box keeps the first size of 100 by 30, whose middle lies past the indicator, where a click
// does nothing.
inline void clickIndicator(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.icon = box->icon();
    option.iconSize = box->iconSize();
    const QPoint at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
}

} // namespace rarade::test
