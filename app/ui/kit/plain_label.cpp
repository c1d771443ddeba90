/*
 * The plainLabel overloads pick the widget class and hand the new label to prepared, which applies
 * the shared options. Colour is a separate step: tintColour maps a Tint to a theme colour and tint
 * writes it into the widget's palette, so a label can be coloured again later without touching its
 * font or text. tintedLabel and errorLine combine the two steps.
 */
#include "app/ui/kit/plain_label.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QPalette>

namespace rarade {

namespace {

// Returns the pointer type it was given, so the UserText overload needs no cast.
template<class Label> Label *prepared(Label *label, QWidget *parent, const PlainLabelOptions &options)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(options.wrap);
    if (options.name) {
        label->setObjectName(QLatin1String(options.name));
    }
    if (options.role) {
        label->setFont(Theme::of(parent).font(*options.role));
    }
    if (options.readingStart) {
        alignAtReadingStart(label);
    }
    return label;
}

} // namespace

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    return plainLabel(text, parent, PlainLabelOptions { .name = name });
}

QLabel *plainLabel(const QString &text, QWidget *parent, PlainLabelOptions options)
{
    return prepared(new MeasuredLabel(text, parent), parent, options);
}

UserText *plainLabel(
    const QString &text, std::optional<TextStyle> style, QWidget *parent, PlainLabelOptions options)
{
    return prepared(new UserText(text, std::move(style), parent), parent, options);
}

QColor tintColour(const QWidget *widget, Tint tint)
{
    const Theme &theme = Theme::of(widget);
    const DesktopPalette palette = theme.paletteOrDefault();
    switch (tint) {
    case Tint::error:
        return theme.scheme.error;
    case Tint::success:
        return theme.scheme.secondary;
    case Tint::muted:
        return palette.muted();
    case Tint::brand:
        return palette.brand();
    case Tint::ink:
        return palette.ink();
    case Tint::onBrand:
        return palette.onBrand();
    }
    // Reached only by a value that no case handles, so a Tint added without a case would land
    // here.
    return theme.scheme.onSurface;
}

void tint(QWidget *widget, Tint tint)
{
    // The parameter hides the function of the same name, so the call needs its namespace.
    rarade::tint(widget, tintColour(widget, tint));
}

void tint(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    // Labels draw with WindowText and edited fields with Text; the other roles keep their colours.
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    widget->setPalette(colours);
}

QLabel *tintedLabel(const QString &text, Tint tint, QWidget *parent, PlainLabelOptions options)
{
    QLabel *label = plainLabel(text, parent, options);
    rarade::tint(label, tint);
    return label;
}

QLabel *errorLine(QWidget *parent, PlainLabelOptions options)
{
    QLabel *label = tintedLabel(QString(), Tint::error, parent, options);
    // The text is empty at first; the caller sets it and shows the label when something fails.
    label->hide();
    return label;
}

} // namespace rarade
