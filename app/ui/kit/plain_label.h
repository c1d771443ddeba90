#pragma once

#include "app/ui/typography.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The labels every page writes: server or user text shown as plain text, held to the reading-start
// edge so that a Latin name or a number alone still starts where the page reads from, and the
// theme's colour for a line that warns, confirms or recedes.
namespace rarade {

class UserText;

struct PlainLabelOptions {
    // The object name tests and styles find the label by; none when null.
    const char *name = nullptr;
    bool wrap = true;
    bool readingStart = true;
    // The theme's font of this role; the inherited font when unset.
    std::optional<TextRole> role;
};

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr);
QLabel *plainLabel(const QString &text, QWidget *parent, PlainLabelOptions options);
// The same in the account's fonts: a UserText, drawn in style changed to the account's heading or
// body font when the account has its own.
UserText *plainLabel(
    const QString &text, std::optional<TextStyle> style, QWidget *parent, PlainLabelOptions options = {});

// The theme's colours a piece of text takes.
enum class Tint {
    error, // the scheme's error red
    success, // the scheme's confirmation green
    muted, // the palette's receding grey
    brand, // the palette's brand colour
    ink, // the palette's text colour
    onBrand, // text over the brand colour
};

// The colour of tint under the theme in force at widget.
QColor tintColour(const QWidget *widget, Tint tint);
// Draws widget's text (label text and edited text alike) in tint, or in a colour the caller worked
// out from the theme.
void tint(QWidget *widget, Tint tint);
void tint(QWidget *widget, const QColor &colour);
// A plain label drawn in tint.
QLabel *tintedLabel(const QString &text, Tint tint, QWidget *parent, PlainLabelOptions options = {});
// The failure line under a page's controls, in the theme's error colour; hidden until it has a
// failure to tell.
QLabel *errorLine(QWidget *parent, PlainLabelOptions options = {});

} // namespace rarade
