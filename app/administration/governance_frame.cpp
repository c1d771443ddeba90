/*
 * Builds the common frame of the governance panels and terms dialogs: headed columns, name labels,
 * check boxes with long texts and a dialog whose middle part scrolls. A terms dialog is made in
 * two halves. termsDialog sets up the title and the scrolling column, the caller fills that
 * column, and closeTermsDialog then places the scroll area, adds the buttons and fits the size.
 * The widgets are parented to the panel or dialog passed in, which owns them.
 */
#include "app/administration/governance_frame.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade::governance {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QVBoxLayout *panelColumn(QWidget *panel, const PageContext &context, const char *title, const char *titleName)
{
    // Set before the caller adds its children, as nameLabel reads the direction of its parent when
    // it is called.
    panel->setLayoutDirection(context.direction());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    column->addWidget(divider(panel));
    column->addWidget(plainLabel(context.strings()(QString::fromLatin1(title)), panel,
        { .name = titleName, .role = TextRole::titleMedium }));
    return column;
}

// The text itself always runs left to right, yet the label sits at the side where the parent's
// reading starts.
QLabel *nameLabel(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, { .name = name, .readingStart = false });
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setLayoutDirection(Qt::LeftToRight);
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from swapping left and right by the label's own direction, so the
    // side worked out from the parent is the one used.
    label->setAlignment(
        (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}

// QCheckBox does not wrap its text, so the box stays bare and a label beside it carries the words
// and passes taps on.
QCheckBox *wrappingCheckBox(const QString &text, QWidget *parent, QVBoxLayout *column, const char *name)
{
    auto *check = new QCheckBox(parent);
    check->setObjectName(QLatin1String(name));
    // The box has no text of its own, so a screen reader needs the name set here.
    check->setAccessibleName(text);
    auto *label = new Tappable<QLabel>(
        [check] {
            // toggle() also works on a disabled box, so without this test a tap on the words could
            // change one the user may not change.
            if (check->isEnabled()) {
                check->toggle();
            }
        },
        parent);
    label->setObjectName(QLatin1String(name) + QStringLiteral("-text"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    auto *row = new QHBoxLayout;
    // Keeps the box beside the first line when the text wraps over several.
    row->addWidget(check, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    column->addLayout(row);
    return check;
}

TermsDialog termsDialog(
    QDialog *dialog, const PageContext &context, const QString &title, const char *titleName)
{
    constexpr int columnWidth = 650;
    dialog->setModal(true);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    outer->addWidget(plainLabel(title, dialog, { .name = titleName, .role = TextRole::titleLarge }));
    const auto [scroll, content, column]
        = scrollingPart(dialog, { .margins = QMargins(0, 0, 0, 0), .spacing = 10 });
    // The fixed width makes long terms wrap and grow downwards, which the missing horizontal
    // scroll bar relies on.
    content->setFixedWidth(columnWidth);
    // The column keeps its width; only its height scrolls.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves room for the vertical bar beside the column: with a bar of 16 pixels the minimum is
    // 666, and no text is covered.
    scroll->setMinimumWidth(columnWidth + dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return { outer, scroll, content, column };
}

// Call it once, after the column has been filled: the stretch must follow the last entry, and the
// fitting must see the whole content. The confirm button is returned so that the caller can go on
// working with it.
QPushButton *closeTermsDialog(QDialog *dialog, const TermsDialog &frame, const PageContext &context,
    const char *cancelName, const char *confirmLabel, const char *confirmName)
{
    frame.column->addStretch();
    frame.outer->addWidget(frame.scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(context.strings()(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QLatin1String(cancelName));
    setButtonVariant(cancel, "text");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *confirm = new QPushButton(context.strings()(QString::fromLatin1(confirmLabel)), dialog);
    confirm->setObjectName(QLatin1String(confirmName));
    setButtonVariant(confirm, "filled");
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    for (QPushButton *button : { cancel, confirm }) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could accept
        // or reject the terms without a button being chosen.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    frame.outer->addLayout(buttons);
    fitDialogToContent(dialog, frame.scroll, 720);
    return confirm;
}

} // namespace rarade::governance
