/*
 * Builds the cards and their text lines as plain widgets: cardList() calls the given function once
 * for each row, and line() appends a label to the layout that card() set up.
 */
#include "app/office/maintenance_cards.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rarade::maintenance {

QWidget *card(const QString &name, QWidget *parent)
{
    auto *frame = new PlainCard(parent);
    frame->setObjectName(name);
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(4);
    return frame;
}

// The card must already have a layout, as one from card() does.
QLabel *line(QWidget *card, const QString &label, const QString &value, const char *name, bool leftToRight)
{
    // An id or a time would otherwise take its neighbours' direction and read scrambled.
    const QString shown = leftToRight && !value.isEmpty() && card->layoutDirection() == Qt::RightToLeft
        ? isolatedLeftToRight(value)
        : value;
    QLabel *text = plainLabel(label + QStringLiteral(": ") + shown, card, name);
    card->layout()->addWidget(text);
    return text;
}

// With rows at 0 an empty list is still put in place, so the caller gets a widget to pass as old
// the next time.
QWidget *cardList(QWidget *old, QWidget *parent, QVBoxLayout *place, int rows,
    const std::function<QWidget *(int row, QWidget *parent)> &card)
{
    if (old) {
        retire(old);
    }
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("requests"));
    auto *lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);
    for (int row = 0; row < rows; ++row) {
        lines->addWidget(card(row, list));
    }
    place->addWidget(list);
    return list;
}

} // namespace rarade::maintenance
