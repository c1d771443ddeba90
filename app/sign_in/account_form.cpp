/*
 * Builds the parts of a form page as rows of a vertical column. scrollingColumn() gives a page its
 * scrolling, width-limited column and returns the layout that the other builders append to, so
 * rows appear in the order of the calls. Each of those builders takes the column's parent widget
 * as the parent of what it makes, so the layout must already belong to a widget. The last two
 * functions change a button's look and a label's text later on.
 */
#include "app/sign_in/account_form.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade::account {

QVBoxLayout *scrollingColumn(QWidget *page, int maxWidth)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = scrollArea(page, { .name = "scroll" });
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(content);
    column->setObjectName(QStringLiteral("column"));
    column->setMaximumWidth(maxWidth);
    // The column takes the width up to its limit, the margins either side what is left; its own
    // layout ends in a stretch, which keeps it at the top.
    centre->addStretch(1);
    // With a limit of 480 and 1000 pixels between the margins, the column gets 480 and each side
    // about 260. The large factor leaves the sides next to nothing while the column is below its
    // limit.
    centre->addWidget(column, 1000);
    centre->addStretch(1);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    scroll->setWidget(content);
    return layout;
}

QLabel *caption(const QString &label, const QString &name, QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    auto *text = new UserText(label, Theme::of(parent).text[TextRole::labelLarge], parent);
    text->setObjectName(name);
    alignAtReadingStart(text);
    column->addWidget(text);
    return text;
}

FieldRow fieldRow(const QString &label, QLineEdit *edit, const QString &name, QVBoxLayout *column)
{
    auto *row = new QWidget(column->parentWidget());
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The inner layout already belongs to the row, so the caption becomes the row's child. A field
    // named "email" gets "emailLabel" and "emailError" beside it.
    QLabel *labelText = caption(label, name + QStringLiteral("Label"), layout);
    edit->setParent(row);
    edit->setObjectName(name);
    // Added to the hints the caller has set, which stay in force.
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhNoPredictiveText);
    labelText->setBuddy(edit);
    layout->addWidget(edit);
    auto *error = new QLabel(row);
    error->setObjectName(name + QStringLiteral("Error"));
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    tint(error, Tint::error);
    alignAtReadingStart(error);
    // A hidden label takes no room in the layout, so the row grows only when an error is shown.
    error->hide();
    layout->addWidget(error);
    column->addWidget(row);
    return { row, labelText, edit, error };
}

QVBoxLayout *section(const QString &name, QVBoxLayout *column)
{
    auto *widget = new QWidget(column->parentWidget());
    widget->setObjectName(name);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    // Rows inside a section keep the distance they would have in the column itself. As they share
    // one widget, they can be shown or hidden together.
    layout->setSpacing(column->spacing());
    column->addWidget(widget);
    return layout;
}

QProgressBar *busyBar(QVBoxLayout *column)
{
    auto *bar = new QProgressBar(column->parentWidget());
    bar->setObjectName(QStringLiteral("progress"));
    // An empty range makes Qt show a moving busy indicator instead of a share done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    column->addWidget(bar);
    return bar;
}

QLabel *textLine(TextRole role, const QString &name, QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    auto *line = new UserText(QString(), Theme::of(parent).text[role], parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    alignAtReadingStart(line);
    column->addWidget(line);
    return line;
}

void setVariant(QWidget *button, const char *variant)
{
    if (button->property("variant").toString() == QLatin1String(variant)) {
        return;
    }
    setButtonVariant(button, variant);
    // Qt matches style sheet rules on a property when a widget is polished, so a changed variant
    // shows only after the style is taken off and applied again. The early return spares this when
    // nothing changes.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

void showText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    // No text hides the label; a text that is present but empty leaves it visible and blank, still
    // holding its place.
    label->setVisible(text.has_value());
}

} // namespace rarade::account
