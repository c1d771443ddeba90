#pragma once

#include "app/ui/typography.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
class QWidget;

// The pieces both account pages are laid out from: a scrolling column of limited width, labelled
// fields with a refusal line under each, and lines of text that show only when they have one.
namespace rarade::account {

// Fills page with a scroll area whose content is a column at most maxWidth wide, centred, starting
// at the top; returns the column's layout.
QVBoxLayout *scrollingColumn(QWidget *page, int maxWidth);

// The label of a field, in the account's fonts, added to column and named `name`.
QLabel *caption(const QString &label, const QString &name, QVBoxLayout *column);

struct FieldRow {
    QWidget *row;
    QLabel *label;
    QLineEdit *edit;
    QLabel *error; // hidden until a refusal is shown
};

// label above edit above its refusal line, added to column; the edit is named `name`, its refusal
// line "<name>Error". Every field of these pages is free of input suggestions and correction.
FieldRow fieldRow(const QString &label, QLineEdit *edit, const QString &name, QVBoxLayout *column);

// A part of the column that shows and hides as one, named `name`, added to column; returns its own
// column.
QVBoxLayout *section(const QString &name, QVBoxLayout *column);

// The thin bar that runs while an action does, added to column.
QProgressBar *busyBar(QVBoxLayout *column);

// A text in the account's fonts, wrapped and at the reading start, added to column.
QLabel *textLine(TextRole role, const QString &name, QVBoxLayout *column);

// Sets the kit's button variant and lets the style draw the change at once.
void setVariant(QWidget *button, const char *variant);

// Shows the text on label, or hides label when there is none.
void showText(QLabel *label, const std::optional<QString> &text);

} // namespace rarade::account
