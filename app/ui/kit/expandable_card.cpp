/*
 * Builds a folding card out of a header row, an optional line under it and the caller's body. The
 * button's checked state is the one record of whether the card is open: a tap on the title is
 * passed on to the button, and the button's toggled signal shows or hides the body. expandToggle
 * finds that button again by its object name.
 */
#include "app/ui/kit/expandable_card.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

QWidget *expandableCard(const QString &title, QWidget *body, QWidget *parent, const QString &name)
{
    return expandableCard(title, QString(), body, parent, name);
}

QWidget *expandableCard(
    const QString &title, const QString &subtitle, QWidget *body, QWidget *parent, const QString &name)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    auto *toggle = new QToolButton(inner);
    toggle->setObjectName(QStringLiteral("expand"));
    // The title is drawn by the label beside the button, which wraps where a button cannot; the
    // button keeps it for its accessible name. A server's "&" is no shortcut mark.
    toggle->setText(QString(title).replace(u'&', QStringLiteral("&&")));
    toggle->setAccessibleName(title);
    toggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The ink comes from parent's palette because inner has no parent yet at this point.
    toggle->setIcon(glyphIcon(filledIcon("expand_more"), 20, DesktopPalette::of(parent).ink()));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    head->addWidget(toggle, 0, Qt::AlignTop);
    // The tap clicks the button rather than showing the body itself, so the checked state and the
    // body cannot drift apart.
    auto *label = new Tappable<QLabel>([toggle] { toggle->click(); }, inner);
    label->setObjectName(QStringLiteral("expand-title"));
    label->setTextFormat(Qt::PlainText);
    label->setText(title);
    label->setWordWrap(true);
    // A title of digits (a time stamp) still starts where the reading does.
    alignAtReadingStart(label);
    head->addWidget(label, 1);
    column->addLayout(head);
    if (!subtitle.isEmpty()) {
        auto *under = new QLabel(subtitle, inner);
        under->setObjectName(QStringLiteral("expand-subtitle"));
        under->setTextFormat(Qt::PlainText);
        under->setWordWrap(true);
        alignAtReadingStart(under);
        column->addWidget(under);
    }
    body->setParent(inner);
    // Hidden explicitly, to match the unchecked button: a child that is merely not shown yet would
    // appear together with the card.
    body->setVisible(false);
    column->addWidget(body);
    QObject::connect(toggle, &QToolButton::toggled, body, &QWidget::setVisible);
    auto *card = new ReferenceCard(inner, false, false, {}, QMargins(12, 8, 12, 8), parent);
    card->setObjectName(name);
    return card;
}

QToolButton *expandToggle(QWidget *card)
{
    return card->findChild<QToolButton *>(QStringLiteral("expand"));
}

} // namespace rarade
