/*
 * Builds a scroll area over a column of rows, with a centred row of previous button, page label
 * and next button after it, and returns the pieces as plain pointers. It connects no signal and
 * writes no page text, so the buttons do nothing and the label stays empty until the caller sees
 * to them.
 */
#include "app/ui/paged_list.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace rarade::ui {

PagedList addPagedList(
    QBoxLayout *layout, QWidget *parent, const QString &previousText, const QString &nextText)
{
    PagedList list;
    list.scroll = new QScrollArea(parent);
    list.scroll->setWidgetResizable(true);
    list.scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget(list.scroll);
    list.rows = new QVBoxLayout(column);
    list.rows->addStretch();
    list.scroll->setWidget(column);
    // Stretch factor 1 gives the scroll area the spare room in layout; the pager, added with none,
    // keeps its own size.
    layout->addWidget(list.scroll, 1);

    auto *pager = new QHBoxLayout;
    list.previous = new QPushButton(previousText, parent);
    list.previous->setObjectName(QStringLiteral("previous"));
    list.pageLabel = new QLabel(parent);
    list.pageLabel->setObjectName(QStringLiteral("pageLabel"));
    // "page / pages" reads left to right in both languages; in a right-to-left paragraph the
    // bidirectional order would show "2 / 1".
    list.pageLabel->setLayoutDirection(Qt::LeftToRight);
    list.next = new QPushButton(nextText, parent);
    list.next->setObjectName(QStringLiteral("next"));
    pager->addStretch();
    pager->addWidget(list.previous);
    pager->addWidget(list.pageLabel);
    pager->addWidget(list.next);
    pager->addStretch();
    layout->addLayout(pager);
    return list;
}

} // namespace rarade::ui
