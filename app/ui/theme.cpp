/*
 * Builds themes as plain values and turns them into fonts, palettes and style sheets for Qt
 * widgets. Theme::plain gives the base, and the functions further down take a theme and return a
 * changed copy, so a later step overwrites what an earlier one set. Theme::set stores a shared
 * copy on the widget as a dynamic property and then applies it. Theme::of finds the nearest stored
 * copy by climbing the parents and ends at one process-wide application theme. Text sizes stay
 * unscaled in the theme; the scaler is applied only when a font or a sheet is made.
 */
#include "app/ui/theme.h"

#include "app/ui/theme_palette.h"
#include "app/ui/user_typography.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

#include <cmath>

// Lets Theme::set and Theme::of carry the shared pointer in a QVariant. The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(std::shared_ptr<const rarade::Theme>)

namespace rarade {

namespace {

// Name of the dynamic property that links Theme::set, which writes it, with Theme::of, which reads
// it.
const char themeProperty[] = "raradeTheme";

// Holds the plain theme until setApplication assigns another. Callers get a reference to this one
// object, so an assignment also shows through references handed out earlier.
Theme &applicationTheme()
{
    static Theme theme = Theme::plain();
    return theme;
}

// Rounds to whole pixels, halves away from zero: a 1.5 wide focus border becomes "2px", a 1.2 wide
// side "1px", and anything below 0.5 disappears as "0px".
QString px(double value)
{
    return QString::number(std::lround(value)) + QStringLiteral("px");
}

// Keeps the number within the range of CSS font weights, 100 to 900, whatever a text style holds.
int cssWeight(int weight)
{
    return std::clamp(weight, 100, 900);
}

// Corners without a side colour of their own; the office button styles share this shape.
OfficeRaisedBorder raisedCorners(double radius)
{
    return { Corners::all(radius), std::nullopt };
}

// Marks the accepting button of a button box as filled before the style sheet polishes it; the
// box's other buttons are text buttons by the sheet itself. A variant set by the page stays.
class ButtonBoxVariants final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The application filter sees the polish event before the button itself does, so the
        // property is in place when the sheet's selectors are matched.
        if (event->type() != QEvent::Polish) {
            return false;
        }
        auto *button = qobject_cast<QPushButton *>(watched);
        auto *box = button ? qobject_cast<QDialogButtonBox *>(button->parentWidget()) : nullptr;
        // Only a button whose direct parent is the box gets here with a box; isValid() is false
        // only while nobody has set a variant.
        if (box && !button->property("variant").isValid()) {
            const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
            if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole) {
                setButtonVariant(button, "filled");
            }
        }
        // False lets the event go on to the button, which still needs it to be polished.
        return false;
    }
};

void markButtonBoxVariants()
{
    // The application owns the filter and deletes it. The QPointer then turns null, so a later
    // application object gets a filter of its own, while repeated calls within one application
    // install just one.
    static QPointer<ButtonBoxVariants> filter;
    if (!filter && qApp) {
        filter = new ButtonBoxVariants(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

// Writes the alpha as an integer from 0 to 255, the same scale as the colour channels, not as a
// fraction.
QString cssColor(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Blends top onto below by top's alpha and returns an opaque colour. The alpha of below is
// ignored, so it should be opaque itself. Black with alpha 6 over white gives 255 * (1 - 6/255) =
// 249 in each channel.
QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
        float(top.greenF() * a + below.greenF() * (1 - a)), float(top.blueF() * a + below.blueF() * (1 - a)),
        1.0f);
}

// Moves each channel the given part of the way: 0 gives colour, 1 gives target, and 0.25 takes a
// channel from 0.2 to 0.3 when the target has 0.6. The alpha stays that of colour, and amount is
// not clamped.
QColor mixed(const QColor &colour, const QColor &target, double amount)
{
    return QColor::fromRgbF(float(colour.redF() + (target.redF() - colour.redF()) * amount),
        float(colour.greenF() + (target.greenF() - colour.greenF()) * amount),
        float(colour.blueF() + (target.blueF() - colour.blueF()) * amount), float(colour.alphaF()));
}

// Follows the same parent search as Theme::of, so a widget without a theme gets the palette of the
// application theme.
DesktopPalette DesktopPalette::of(const QWidget *widget)
{
    return Theme::of(widget).paletteOrDefault();
}

// The values set in other win, the reverse of ButtonStyle::completedBy. An empty fallback list
// counts as unset, so merging cannot clear a list. A new field of TextStyle needs its own step
// here or it is lost from other.
TextStyle TextStyle::merged(const TextStyle &other) const
{
    TextStyle out = *this;
    if (other.family) {
        out.family = other.family;
    }
    if (!other.fallback.isEmpty()) {
        out.fallback = other.fallback;
    }
    if (other.size) {
        out.size = other.size;
    }
    if (other.weight) {
        out.weight = other.weight;
    }
    if (other.color) {
        out.color = other.color;
    }
    if (other.height) {
        out.height = other.height;
    }
    if (other.letterSpacing) {
        out.letterSpacing = other.letterSpacing;
    }
    return out;
}

// The entries carry no role names: the position alone decides which role gets which size, weight
// and height, so the order must follow TextRole. Family and colour stay unset, which leaves the
// family to Theme::font and the colour to later steps.
std::array<TextStyle, textRoleCount> TextTheme::defaults()
{
    auto s = [](double size, int weight, double height) {
        TextStyle style;
        style.size = size;
        style.weight = weight;
        style.height = height;
        return style;
    };
    return { s(57, 400, 1.12), s(45, 400, 1.16), s(36, 400, 1.22), s(32, 400, 1.25), s(28, 400, 1.29),
        s(24, 400, 1.33), s(22, 400, 1.27), s(16, 500, 1.5), s(14, 500, 1.43), s(16, 400, 1.5),
        s(14, 400, 1.43), s(12, 400, 1.33), s(14, 500, 1.43), s(12, 500, 1.33), s(11, 500, 1.45) };
}

// Compares positions in the enum, so titleSmall and everything declared before it count as
// headings. Moving or inserting a role changes the answer.
bool isHeadingRole(TextRole role)
{
    return static_cast<int>(role) <= static_cast<int>(TextRole::titleSmall);
}

// Pressed falls back to the idle value, but disabled falls back to 0. With only elevationIdle = 1
// set, idle, hovered and pressed give 1 and disabled gives 0.
double ButtonStyle::elevation(WidgetState state) const
{
    switch (state) {
    case WidgetState::disabled:
        return elevationDisabled.value_or(0);
    case WidgetState::pressed:
        return elevationPressed.value_or(elevationIdle.value_or(0));
    case WidgetState::idle:
    case WidgetState::hovered:
        return elevationIdle.value_or(0);
    }
    // Reached only for a value outside the enum. Without a default label the compiler can warn
    // when a new state is not handled above.
    return 0;
}

// Keeps every value this style has set and takes the rest from fill. A set value of 0 still counts
// as set, and a label is taken whole or not at all, never merged field by field. A new optional
// field must be added to the list below, or the fill's value is dropped.
ButtonStyle ButtonStyle::completedBy(const ButtonStyle &fill) const
{
    ButtonStyle out = *this;
    auto take = [](auto &mine, const auto &theirs) {
        if (!mine) {
            mine = theirs;
        }
    };
    take(out.minimumSize, fill.minimumSize);
    take(out.padding, fill.padding);
    take(out.iconSize, fill.iconSize);
    take(out.foreground, fill.foreground);
    take(out.disabledForeground, fill.disabledForeground);
    take(out.background, fill.background);
    take(out.disabledBackground, fill.disabledBackground);
    take(out.label, fill.label);
    take(out.elevationIdle, fill.elevationIdle);
    take(out.elevationPressed, fill.elevationPressed);
    take(out.elevationDisabled, fill.elevationDisabled);
    take(out.shadow, fill.shadow);
    take(out.outline, fill.outline);
    // A plain bool has no unset state, so either side can switch compact on and neither can switch
    // it off.
    out.compact = out.compact || fill.compact;
    return out;
}

// Base for the other themes. Without an argument the colours come from a default palette, while
// the theme's own palette stays unset, so that it still shows that none was chosen.
Theme Theme::plain(std::optional<DesktopPalette> palette)
{
    const DesktopPalette colours = palette.value_or(DesktopPalette {});
    Theme t;
    t.palette = palette;
    t.scheme.primary = colours.brand();
    t.scheme.onPrimary = colours.onBrand();
    t.scheme.surface = colours.surface();
    // The surface steps are ink laid thinly over the surface, 6/255 (about 2%) and 14/255 (about
    // 5%). They are blended to opaque colours here, because over() later takes them as a ground.
    t.scheme.surfaceLow = over(withAlpha(colours.ink(), 6), colours.surface());
    t.scheme.surfaceHigh = over(withAlpha(colours.ink(), 14), colours.surface());
    t.scheme.onSurface = colours.ink();
    t.scheme.onSurfaceVariant = colours.muted();
    t.scheme.outline = withAlpha(colours.ink(), 90);
    t.scheme.outlineVariant = withAlpha(colours.ink(), 36);
    t.scheme.error = QColor::fromRgba(0xFFBA202B);
    t.canvas = colours.page();
    TextStyle label = t.text[TextRole::labelLarge];
    t.filledButton = { .minimumSize = QSizeF(64, 40),
        .padding = QSizeF(24, 8),
        .label = label,
        .elevationIdle = 0,
        .outline = Outline { Corners::all(20), std::nullopt, false } };
    t.elevatedButton = t.filledButton;
    t.elevatedButton.elevationIdle = 1;
    // The same measures as the filled button. The difference in look comes from the fallback
    // colours and the side that styleSheet() passes for each variant.
    t.outlinedButton = t.filledButton;
    t.textButton = { .minimumSize = QSizeF(64, 40),
        .padding = QSizeF(12, 8),
        .label = label,
        .outline = Outline { Corners::all(20), std::nullopt, false } };
    t.card = { .elevation = 1, .outline = Outline { Corners::all(12), std::nullopt, false } };
    t.dialog = { .outline = Outline { Corners::all(28), std::nullopt, false } };
    t.chip = { .outline = Outline { Corners::all(8), std::nullopt, false } };
    t.input = { .outline = Outline { Corners::all(4), Side { t.scheme.outline, 1 }, false } };
    return t;
}

// The search does not stop at a window, so a dialog with a parent finds its parent's theme, and a
// null widget gets the application theme. The reference into a stored theme lasts only while the
// widget keeps that property: do not hold it across a Theme::set on that widget or the widget's
// deletion.
const Theme &Theme::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(themeProperty);
        if (value.isValid()) {
            if (auto theme = value.value<std::shared_ptr<const Theme>>()) {
                return *theme;
            }
        }
    }
    return applicationTheme();
}

// Stores a copy, so later changes to the caller's theme have no effect here. Children without a
// theme of their own find this one through Theme::of.
void Theme::set(QWidget *widget, const Theme &theme)
{
    widget->setProperty(themeProperty, QVariant::fromValue(std::make_shared<const Theme>(theme)));
    widget->setFont(theme.font(TextRole::bodyMedium));
    // What the style draws from the palette (grounds, selections, the focus ring of a check box)
    // takes the theme's roles, not the style's greys.
    widget->setPalette(widgetPalette(theme));
    // Must be installed before buttons get their polish event; a button polished earlier is not
    // marked.
    markButtonBoxVariants();
    widget->setStyleSheet(theme.styleSheet());
}

const Theme &Theme::application()
{
    return applicationTheme();
}

// Stores the theme and sets the application palette, but no style sheet and no font; those come
// with Theme::set on a widget.
void Theme::setApplication(const Theme &theme)
{
    markButtonBoxVariants();
    applicationTheme() = theme;
    // Dialogs, menus and pages shown as windows of their own take the application's palette, not
    // their parent's.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Needs a QApplication. With none running, or only a QCoreApplication, the cast above
        // gives null and just the theme is stored.
        QApplication::setPalette(widgetPalette(theme));
    }
}

// Makes the QFont for a text style. Unset values become size 14 and weight 400. Colour and line
// height are not carried over, as a QFont has no place for them.
QFont Theme::font(const TextStyle &style) const
{
    QFont font;
    QStringList families;
    // Every text style is Cairo unless it names its own family, with Noto Sans Arabic behind it.
    families << style.family.value_or(QString::fromLatin1(cairoFamily));
    families << style.fallback;
    // Noto Sans Arabic has no Latin letters: they come from Cairo before the last resort.
    families << QString::fromLatin1(notoArabicFamily) << QString::fromLatin1(cairoFamily)
             << QStringLiteral("DejaVu Sans");
    // Keeps the first occurrence of each name. A style without a family lists Cairo twice and ends
    // as Cairo, Noto Sans Arabic, DejaVu Sans; one with its own family keeps Cairo in third place.
    families.removeDuplicates();
    font.setFamilies(families);
    // Scaled first, then rounded. The lower bound of 1 is there because Qt refuses a pixel size of
    // 0 or less.
    font.setPixelSize(std::max(1, int(std::lround(scaler.scale(style.size.value_or(14))))));
    font.setWeight(static_cast<QFont::Weight>(style.weight.value_or(400)));
    if (style.letterSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    }
    return font;
}

// Writes the whole sheet from the theme's current values. It is a snapshot: changing a theme
// afterwards needs a new Theme::set before widgets show it.
QString Theme::styleSheet() const
{
    const QColor onSurface = scheme.onSurface;
    // Writes the normal, disabled, hover and pressed rules for one selector. The fg and bg
    // arguments are the colours for a style that names none, and fallbackSide is the border for
    // one whose outline has no side.
    auto button = [&](const QString &selector, const ButtonStyle &style, const QColor &fg, const QColor &bg,
                      const std::optional<Side> &fallbackSide) {
        const QSizeF padding = style.padding.value_or(QSizeF(16, 8));
        // A side of the style's own wins, then the fallback side; only without either can the
        // raised rim be drawn.
        const std::optional<Side> side
            = style.outline && style.outline->side ? style.outline->side : fallbackSide;
        const double border = side ? side->width : (style.outline && style.outline->raised ? 1 : 0);
        // The theme's minimum covers the whole button, but min-width and min-height in a sheet
        // cover only the content, so padding and border are taken off twice. A minimum of 64 by 40
        // with padding 24 by 8 and a border of 1 leaves 64 - 48 - 2 = 14 by 40 - 16 - 2 = 22. When
        // nothing is left the result is held at 0: 48 wide with padding 24 would otherwise give
        // -2.
        const QSizeF minimum = style.minimumSize.value_or(QSizeF(0, 0));
        const TextStyle label = style.label.value_or(text[TextRole::labelLarge]);
        const double radius = style.outline ? style.outline->corners.topStart : 20;
        QString borderCss;
        if (side) {
            borderCss = QStringLiteral("border: %1 solid %2;").arg(px(side->width), cssColor(side->color));
        } else if (style.outline && style.outline->raised) {
            // The raised rim: light at the top, a faint shade at the bottom.
            borderCss = QStringLiteral("border: 1px solid %1; border-top-color: %2; border-bottom-color: %3;")
                            .arg(cssColor(paletteOrDefault().onBrand(0x36)),
                                cssColor(paletteOrDefault().onBrand(0xB8)),
                                cssColor(QColor(0x28, 0x38, 0x50, 0x23)));
        } else {
            borderCss = QStringLiteral("border: none;");
        }
        // The first arg call fills %1 to %9 and the second fills %10, so a new placeholder has to
        // keep this numbering in step.
        QString out = selector
            + QStringLiteral(" { color: %1; background: %2; %3 border-radius: %4; padding: %5 %6;"
                             " min-width: %7; min-height: %8; font-size: %9; font-weight: %10; }\n")
                  .arg(cssColor(style.foreground.value_or(fg)), cssColor(style.background.value_or(bg)),
                      borderCss, px(radius), px(padding.height()), px(padding.width()),
                      px(std::max(0.0, minimum.width() - 2 * padding.width() - 2 * border)),
                      px(std::max(0.0, minimum.height() - 2 * padding.height() - 2 * border)),
                      px(scaler.scale(label.size.value_or(14))))
                  .arg(cssWeight(label.weight.value_or(500)));
        out += selector
            + QStringLiteral(":disabled { color: %1; background: %2; }\n")
                  .arg(cssColor(style.disabledForeground.value_or(withAlpha(onSurface, 97))),
                      cssColor(style.disabledBackground.value_or(withAlpha(onSurface, 20))));
        // The tint is blended to an opaque colour. A fully transparent ground is replaced by the
        // surface first: over() ignores the alpha below, and QColor(0,0,0,0) would count as black
        // and turn the button nearly black.
        out += selector
            + QStringLiteral(":hover { background: %1; }\n")
                  .arg(cssColor(over(withAlpha(fg, 20),
                      style.background.value_or(bg).alpha() == 0 ? scheme.surface
                                                                 : style.background.value_or(bg))));
        // Twice the hover tint. It has to follow the hover rule, since a pressed button under the
        // pointer matches both and the later of two equally specific rules wins.
        out += selector
            + QStringLiteral(":pressed { background: %1; }\n")
                  .arg(cssColor(over(withAlpha(fg, 40),
                      style.background.value_or(bg).alpha() == 0 ? scheme.surface
                                                                 : style.background.value_or(bg))));
        return out;
    };
    QString sheet;
    // The attribute in the selector makes it more specific than both general button rules, so a
    // named variant wins also inside a button box.
    auto variant = [](const char *name) {
        return QStringLiteral("QPushButton[variant=\"%1\"]").arg(QString::fromLatin1(name));
    };
    const Side outlinedSide { scheme.outlineVariant, 1 };
    // A button that names no variant is an outlined one, and one in a button box a text one (the
    // box's accepting button is marked filled when it is polished); a named variant overrides both.
    sheet += button(
        QStringLiteral("QPushButton"), outlinedButton, scheme.primary, scheme.surface, outlinedSide);
    sheet += button(QStringLiteral("QDialogButtonBox QPushButton"), textButton, scheme.primary,
        QColor(0, 0, 0, 0), std::nullopt);
    sheet += button(variant("outlined"), outlinedButton, scheme.primary, scheme.surface, outlinedSide);
    sheet += button(variant("filled"), filledButton, scheme.onPrimary, scheme.primary, std::nullopt);
    sheet += button(variant("elevated"), elevatedButton, scheme.primary, scheme.surfaceLow, std::nullopt);
    sheet += button(variant("text"), textButton, scheme.primary, QColor(0, 0, 0, 0), std::nullopt);
    // An explicit content padding wins over the dense flag, which only chooses between the two
    // defaults.
    const QSizeF inputPadding = input.contentPadding.value_or(input.dense ? QSizeF(10, 9) : QSizeF(12, 10));
    const Outline inputOutline
        = input.outline.value_or(Outline { Corners::all(4), Side { scheme.outline, 1 }, false });
    // Takes the corners of the normal outline, but the sheet below uses only the side, so focus
    // changes the border and leaves the radius as it was.
    const Outline focused
        = input.focusedOutline.value_or(Outline { inputOutline.corners, Side { scheme.primary, 2 } });
    sheet += QStringLiteral("QLineEdit { color: %1; background: %2; border: %3 solid %4; border-radius: %5;"
                            " padding: %6 %7; selection-background-color: %8; }\n")
                 .arg(cssColor(onSurface), cssColor(input.fill.value_or(scheme.surface)),
                     px(inputOutline.side ? inputOutline.side->width : 1),
                     cssColor(inputOutline.side ? inputOutline.side->color : scheme.outline),
                     px(inputOutline.corners.topStart), px(inputPadding.height()), px(inputPadding.width()),
                     cssColor(withAlpha(scheme.primary, 90)));
    // At least 1 pixel wide, so that the focus mark stays visible even when the theme asks for a
    // thinner side.
    sheet += QStringLiteral("QLineEdit:focus { border: %1 solid %2; }\n")
                 .arg(px(std::max(1.0, focused.side ? focused.side->width : 2)),
                     cssColor(focused.side ? focused.side->color : scheme.primary));
    // A scroll area fills its content with the window colour: inside a dialog it takes the dialog's.
    const QString dialogBackground = cssColor(dialog.background.value_or(scheme.surface));
    sheet += QStringLiteral("QDialog, QDialog QScrollArea > #qt_scrollarea_viewport,"
                            " QDialog QScrollArea > #qt_scrollarea_viewport > QWidget { background: %1; }\n")
                 .arg(dialogBackground);
    // Applies only to labels that are direct children of a dialog and carry one of these two
    // object names; the size goes through the scaler like every other text size here.
    const TextStyle title = text[TextRole::titleLarge];
    sheet += QStringLiteral("QDialog > QLabel#title, QDialog > QLabel#dialogTitle { color: %1;"
                            " font-size: %2; font-weight: %3; }\n")
                 .arg(cssColor(textColor(title)), px(scaler.scale(title.size.value_or(22))))
                 .arg(cssWeight(title.weight.value_or(400)));
    const QColor field = input.fill.value_or(scheme.surface);
    const QString fieldBorder = cssColor(inputOutline.side ? inputOutline.side->color : scheme.outline);
    // The first arg call fills %1 to %8 and the second %9 to %12. The vertical padding is 4 less
    // than a line edit's but at least 4: 10 becomes 6, and a dense 9 becomes 5. Focus changes only
    // the border's colour, so the box keeps its size.
    sheet += QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: %4;"
                            " padding: %5 %6; }\n"
                            "QComboBox:focus, QComboBox:on { border-color: %7; }\n"
                            "QComboBox:disabled { color: %8; }\n"
                            // A triangle drawn by the borders of an empty box (its sides in the field's
                            // colour): no picture to ship.
                            "QComboBox::drop-down { border: none; background: transparent; width: 28px; }\n"
                            "QComboBox::down-arrow { width: 0; height: 0; border-left: 5px solid %2;"
                            " border-right: 5px solid %2; border-top: 6px solid %12; }\n"
                            "QComboBox QAbstractItemView { color: %1; background: %9; border: 1px solid %10;"
                            " outline: none; selection-color: %1; selection-background-color: %11; }\n")
                 .arg(cssColor(onSurface), cssColor(field), fieldBorder, px(inputOutline.corners.topStart),
                     px(std::max(4.0, inputPadding.height() - 4)), px(inputPadding.width()),
                     cssColor(scheme.primary), cssColor(withAlpha(onSurface, 97)))
                 .arg(cssColor(scheme.surface), cssColor(scheme.outlineVariant),
                     cssColor(withAlpha(scheme.primary, 28)), cssColor(scheme.onSurfaceVariant));
    // The indicator stays the style's own, which draws its mark in the text colour.
    sheet += QStringLiteral("QCheckBox { color: %1; spacing: 8px; }\nQCheckBox:disabled { color: %2; }\n")
                 .arg(cssColor(onSurface), cssColor(withAlpha(onSurface, 97)));
    sheet += QStringLiteral(
        "QTabWidget::pane { border: 1px solid %1; border-radius: 12px; background: %2; top: -1px; }\n"
        "QTabBar::tab { color: %3; background: transparent; border: none; border-bottom: 2px solid %1;"
        " padding: 8px 16px; min-height: 24px; }\n"
        "QTabBar::tab:hover { background: %4; }\n"
        "QTabBar::tab:selected { color: %5; border-bottom: 3px solid %5; }\n"
        "QTabBar::tab:disabled { color: %6; }\n")
                 .arg(cssColor(scheme.outlineVariant), cssColor(scheme.surface),
                     cssColor(scheme.onSurfaceVariant), cssColor(withAlpha(scheme.primary, 18)),
                     cssColor(scheme.primary), cssColor(withAlpha(onSurface, 97)));
    // Thin bars without arrows; the toolkit still decides on which side they stand.
    sheet += QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; border: none; }\n"
        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; border: none; }\n"
        "QScrollBar::handle { background: %1; border-radius: 3px; margin: 2px; }\n"
        "QScrollBar::handle:vertical { min-height: 32px; }\n"
        "QScrollBar::handle:horizontal { min-width: 32px; }\n"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }\n"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none;"
        " background: none; }\n"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
                 .arg(cssColor(withAlpha(onSurface, 80)), cssColor(withAlpha(onSurface, 140)));
    sheet += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                            " padding: 6px; }\nQMenu::item { min-height: 36px; padding: 6px 28px 6px 28px;"
                            " border-radius: 8px; }\nQMenu::item:selected { background: %4; }\n"
                            "QMenu::item:disabled { color: %5; }\n")
                 .arg(cssColor(scheme.surface), cssColor(onSurface), cssColor(scheme.outlineVariant),
                     cssColor(withAlpha(scheme.primary, 28)), cssColor(withAlpha(onSurface, 97)));
    // The surface colours are swapped, so the tip stands out from the page below it.
    sheet += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 4px 8px; }\n")
                 .arg(cssColor(onSurface), cssColor(scheme.surface));
    sheet += QStringLiteral(
        "QProgressBar { background: %1; border: none; max-height: 4px; border-radius: 2px; }\n"
        "QProgressBar::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(cssColor(withAlpha(scheme.primary, 40)), cssColor(scheme.primary));
    // Colours only the scroll area itself. The dialog rule above names the viewport and its
    // content, which are other widgets, so both rules hold together.
    sheet += QStringLiteral("QScrollArea { background: transparent; border: none; }\n");
    sheet += QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 8px; }\n"
                            "QToolButton:hover { background: %1; }\n")
                 .arg(cssColor(withAlpha(scheme.onSurface, 18)));
    return sheet;
}

// Gives buttons, dialogs, chips and cards the raised office look. It reads the label text style,
// the onSurface colour and the dark flag from the theme it is given, so set those before calling
// it.
Theme withOfficeDepth(const Theme &theme)
{
    const Outline raised = Outline::of(raisedCorners(14));
    // The first byte is the alpha: 0x60 (about 38%) on a dark theme, where a shadow is harder to
    // see, and 0x30 (about 19%) on a light one.
    const QColor shadow = QColor::fromRgba(theme.dark ? 0x60253348 : 0x30344456);
    TextStyle label = theme.text[TextRole::labelLarge];
    label.weight = 800;
    // Works on its own copy and replaces elevation, shadow, outline and label. Minimum size,
    // padding and colours stay as the theme had them unless they are set again afterwards.
    auto raise = [&](ButtonStyle style) {
        style.elevationIdle = 1;
        style.elevationPressed = 0;
        style.elevationDisabled = 0;
        style.shadow = shadow;
        style.outline = raised;
        style.label = label;
        return style;
    };
    Theme t = theme;
    t.outlinedButton = raise(theme.outlinedButton);
    t.outlinedButton.minimumSize = QSizeF(116, 54);
    t.outlinedButton.padding = QSizeF(16, 12);
    t.outlinedButton.iconSize = 33;
    t.outlinedButton.foreground = theme.scheme.onSurface;
    t.outlinedButton.disabledForeground = withAlpha(theme.scheme.onSurface, 97);
    // A text button takes the shape and the label only; it is not passed through raise(), so it
    // gains no elevation or shadow.
    t.textButton.outline = raised;
    t.textButton.label = label;
    t.filledButton = raise(theme.filledButton);
    t.elevatedButton = raise(theme.elevatedButton);
    t.dialog.outline = raised;
    t.dialog.elevation = 9;
    t.chip.outline = raised;
    t.chip.elevation = 2;
    t.chip.pressedElevation = 1;
    t.chip.shadow = shadow;
    t.card = officePanelCardTheme(theme);
    return t;
}

// Starts from the theme's card, so its margin and other settings remain. The colour is the
// argument if given, else the card's own, else the surface.
CardLook officePanelCardTheme(const Theme &theme, std::optional<QColor> color)
{
    CardLook look = theme.card;
    look.color = color ? *color : theme.card.color.value_or(theme.scheme.surface);
    look.elevation = 5;
    look.surfaceTint = false;
    look.shadow = QColor::fromRgba(theme.dark ? 0x60253348 : 0x40344456);
    look.outline = Outline { Corners::fixed(30, 18, 18, 30), Side { QColor::fromRgba(0xA8FFFFFF), 1 }, true };
    return look;
}

// Rebuilds the look around one of two palettes: olive unless referenceBrand is true. What is not
// set here, such as the dark flag, the scaler and the remaining text sizes, comes from the given
// theme.
Theme referenceNativeTheme(const Theme &theme, bool referenceBrand)
{
    const DesktopPalette colours { .olive = !referenceBrand };
    const QColor primary = colours.nativePrimary();
    const QColor ink = colours.ink();
    const QColor line = withAlpha(ink, 36);
    const QString cairo = QString::fromLatin1(cairoFamily);
    Theme t = theme;
    // Every role gets the family and the ink, also those whose sizes are not set below.
    for (TextStyle &style : t.text.styles) {
        style.family = cairo;
        style.color = ink;
    }
    // Changes size and weight only, so the role's line height factor stays and applies to the new
    // size.
    auto set = [&](TextRole role, double size, int weight) {
        t.text[role].size = size;
        t.text[role].weight = weight;
    };
    set(TextRole::bodyMedium, 14, 600);
    set(TextRole::bodyLarge, 14, 700);
    set(TextRole::titleMedium, 16, 800);
    set(TextRole::titleLarge, 24, 900);
    set(TextRole::headlineSmall, 30, 900);
    set(TextRole::labelLarge, 13, 900);

    TextStyle buttonLabel;
    buttonLabel.family = cairo;
    buttonLabel.size = 13;
    buttonLabel.weight = 900;
    // Common base of the four button kinds. All three elevations are given because an unset
    // disabled one would drop to 0. With a 1 pixel side the sheet leaves 42 - 36 - 2 = 4 by 44 -
    // 22 - 2 = 20 for the content's minimum.
    const ButtonStyle base { .minimumSize = QSizeF(42, 44),
        .padding = QSizeF(18, 11),
        .label = buttonLabel,
        .elevationIdle = 1,
        .elevationPressed = 1,
        .elevationDisabled = 1,
        .outline = Outline::of(raisedCorners(14)) };

    t.scheme.primary = primary;
    t.scheme.onPrimary = colours.onBrand();
    // One colour for all three levels, so the surfaces here differ by border and shadow, not by
    // tone.
    t.scheme.surface = t.scheme.surfaceLow = t.scheme.surfaceHigh = colours.surface();
    t.scheme.onSurface = ink;
    t.scheme.onSurfaceVariant = colours.muted();
    t.scheme.outline = t.scheme.outlineVariant = line;
    t.canvas = colours.page();
    // Kept in step with the scheme, as DesktopPalette::of and the raised rim read the palette and
    // not the scheme.
    t.palette = colours;
    // The surface is passed explicitly; otherwise a card colour already in the given theme would
    // win over this palette.
    t.card = officePanelCardTheme(theme, colours.surface());
    t.dialog.outline = Outline { Corners::all(24), std::nullopt, false };
    t.dialog.background = colours.surface();
    t.dialog.surfaceTint = false;

    t.filledButton = base;
    t.filledButton.background = primary;
    t.filledButton.disabledBackground = line;
    t.filledButton.foreground = colours.onBrand();
    t.outlinedButton = base;
    t.outlinedButton.foreground = ink;
    t.outlinedButton.background = colours.surface();
    // The outline can be dereferenced because base has just set it. Only this copy gets the side;
    // the other buttons keep an outline without this line.
    t.outlinedButton.outline->side = Side { line, 1 };
    t.elevatedButton = base;
    t.elevatedButton.foreground = ink;
    t.elevatedButton.background = colours.surface();
    // Names no colours, so the sheet's fallbacks apply: primary text on a transparent ground. The
    // elevations are set to 0 by hand because base has 1.
    t.textButton = base;
    t.textButton.elevationIdle = t.textButton.elevationPressed = t.textButton.elevationDisabled = 0;

    TextStyle inputLabel;
    inputLabel.family = cairo;
    inputLabel.weight = 700;
    inputLabel.color = colours.muted();
    t.input.filled = true;
    t.input.fill = colours.surface();
    t.input.label = inputLabel;
    t.input.outline = Outline { Corners::all(14), Side { line, 1 }, false };
    t.input.focusedOutline = Outline { Corners::all(14), Side { primary, 1.5 }, false };

    TextStyle cell;
    cell.family = cairo;
    cell.size = 13;
    cell.weight = 600;
    cell.color = ink;
    TextStyle heading;
    heading.family = cairo;
    heading.size = 11;
    heading.weight = 800;
    heading.color = colours.muted();
    t.table = { .rowMinHeight = 48,
        .rowMaxHeight = 64,
        .headingRowHeight = 44,
        .dividerThickness = 0.6,
        .cell = cell,
        .heading = heading };
    return t;
}

// Returns a denser variant of the theme. Text sizes are replaced outright, whereas button measures
// give way to those the theme chose itself.
Theme compactWorkspace(const Theme &theme)
{
    Theme t = theme;
    // Leaves weight, family and colour of the role alone.
    auto set = [&](TextRole role, double size, double height) {
        t.text[role].size = size;
        t.text[role].height = height;
    };
    set(TextRole::bodyLarge, 13, 1.3);
    set(TextRole::bodyMedium, 12, 1.3);
    set(TextRole::titleLarge, 17, 1.25);
    set(TextRole::titleMedium, 14, 1.25);
    set(TextRole::labelLarge, 12, 1.2);
    t.compactDensity = true;
    t.denseListTiles = true;
    t.input.dense = true;
    t.input.contentPadding = QSizeF(10, 9);
    t.card.margin = QSizeF(2, 3);
    // The compact values fill only what the theme's own button styles leave unset.
    auto compact = [](double minHeight, QSizeF padding) {
        ButtonStyle style;
        style.minimumSize = QSizeF(0, minHeight);
        style.padding = padding;
        style.compact = true;
        return style;
    };
    // Clears the measures that match plainStyle, then fills the gaps from compactStyle. An
    // outlined button still at 64 by 40 with padding 24 by 8 becomes 0 by 32 with 10 by 7, while
    // one set to 116 by 54 with 16 by 12 keeps both. The compact flag is switched on in either
    // case.
    auto keepOwn
        = [](const ButtonStyle &own, const ButtonStyle &compactStyle, const ButtonStyle &plainStyle) {
              // Settings equal to the plain defaults count as unset: the theme did not choose them.
              ButtonStyle chosen = own;
              if (chosen.minimumSize == plainStyle.minimumSize) {
                  chosen.minimumSize.reset();
              }
              if (chosen.padding == plainStyle.padding) {
                  chosen.padding.reset();
              }
              return chosen.completedBy(compactStyle);
          };
    const Theme plainTheme = Theme::plain(theme.palette);
    // Compared with an empty style, so every size and padding already set is kept, even one equal
    // to the plain default. A filled button of 64 by 40 therefore stays that size.
    t.filledButton = keepOwn(theme.filledButton, compact(32, QSizeF(12, 7)), ButtonStyle {});
    t.outlinedButton = keepOwn(theme.outlinedButton, compact(32, QSizeF(10, 7)), plainTheme.outlinedButton);
    t.textButton = keepOwn(theme.textButton, compact(30, QSizeF(8, 5)), plainTheme.textButton);
    return t;
}

// Only switches the scaler; the stored sizes do not change. Applying it twice therefore does not
// enlarge the text twice.
Theme officeReadableText(const Theme &theme)
{
    Theme t = theme;
    t.scaler.office = true;
    return t;
}

// Assembles the theme for the whole application. The typography may be null, and then, as when it
// is not custom, the text is Cairo.
Theme applicationRootTheme(bool olive, const UserTypography *typography)
{
    const DesktopPalette palette { .olive = olive };
    Theme theme = Theme::plain(palette);
    const QString font
        = typography && typography->custom() ? typography->bodyFont() : QString::fromLatin1(cairoFamily);
    const QColor ink = QColor::fromRgba(0xFF1E2229);
    for (TextStyle &style : theme.text.styles) {
        style.family = font;
        style.fallback = { QString::fromLatin1(notoArabicFamily) };
        style.color = ink;
    }
    if (typography) {
        // Runs after the loop, so the typography receives styles that already have family,
        // fallback and ink, and has the last word on them.
        theme.text = typography->theme(theme.text);
    }
    theme.scheme.primary = palette.brand();
    // Set before withOfficeDepth, which takes the outlined button's text colour from it.
    theme.scheme.onSurface = ink;
    theme.canvas = palette.page();
    theme.dialog.background = palette.surface();
    theme.dialog.surfaceTint = false;
    // Survives the last step, because officePanelCardTheme prefers a colour the card already has
    // to the surface.
    theme.card.color = palette.surface();
    theme.card.elevation = 0;
    theme.card.outline
        = Outline::of(OfficeRaisedBorder { Corners::all(18), Side { QColor::fromRgba(0xFFE2E5ED), 1.2 } });
    theme.input.filled = true;
    theme.input.fill = QColor::fromRgba(0xFFF8F9FB);
    theme.input.outline = Outline { Corners::all(10), Side { QColor::fromRgba(0xFFD0D9E6), 1 }, false };
    theme.input.dense = false;
    // Wider and taller touch area; raise() leaves minimum sizes alone, so this one reaches the
    // finished theme.
    theme.filledButton.minimumSize = QSizeF(48, 48);
    theme.filledButton.outline = Outline::of(OfficeRaisedBorder { Corners::all(10), std::nullopt });
    theme.outlinedButton.minimumSize = QSizeF(48, 48);
    // The root's readable text scale covers every page below it.
    return officeReadableText(withOfficeDepth(theme));
}

// Takes the theme the child has or inherits now and stores the compact copy on the child itself.
// From then on a new theme on a parent no longer reaches the child through Theme::of.
void applyCompactWorkspace(QWidget *child)
{
    Theme::set(child, compactWorkspace(Theme::of(child)));
}

// Stores a copy on the child as applyCompactWorkspace does. Both start from the child's current
// theme, so they can be combined.
void applyOfficeReadableText(QWidget *child)
{
    Theme::set(child, officeReadableText(Theme::of(child)));
}

// Resizes the dialog's height so that the scrolled content fits without scrolling, up to maxHeight
// and the screen's free height. The width stays. The scroll area must be part of the dialog's own
// layout, because its hint is taken out of that layout's total. Without a content widget or a
// layout nothing happens.
void fitDialogToContent(QDialog *dialog, QScrollArea *scroll, int maxHeight)
{
    QWidget *content = scroll->widget();
    QLayout *outer = dialog->layout();
    if (!content || !outer) {
        return;
    }
    // The sheet's fonts and sizes count, also before the dialog is first shown.
    dialog->ensurePolished();
    // Size hints are cached until a shown widget's layout runs: refresh them now, shown or not.
    for (QWidget *child : content->findChildren<QWidget *>()) {
        child->updateGeometry();
    }
    // Refreshed from the inside out: children first, then the content, then the scroll area whose
    // hint depends on it.
    content->updateGeometry();
    scroll->updateGeometry();
    const QMargins margins = outer->contentsMargins();
    const int frame = 2 * scroll->frameWidth();
    // Content with a fixed width keeps it. Otherwise it gets what the dialog leaves after its
    // margins and the scroll area's frame, which matters for wrapped text: a narrower width needs
    // more lines.
    const int width = content->minimumWidth() == content->maximumWidth()
        ? content->minimumWidth()
        : dialog->width() - margins.left() - margins.right() - frame;
    const int contentHeight
        = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const int all = outer->hasHeightForWidth() ? outer->totalHeightForWidth(dialog->width())
                                               : outer->totalSizeHint().height();
    // The layout's total counts the scroll area at its own hint, so that part is exchanged for the
    // full content and frame. A total of 400 with a hint of 200, no frame and content of 350 gives
    // 550.
    const int wanted = all - scroll->sizeHint().height() + frame + contentHeight;
    int limit = maxHeight;
    // The available geometry leaves out task bars and the like; without a screen maxHeight alone
    // is the limit.
    if (QScreen *screen = dialog->screen()) {
        limit = std::min(limit, screen->availableGeometry().height());
    }
    const int fitted = std::min(wanted, limit);
    // Once shown it only grows, so that the buttons do not jump away from under the pointer.
    dialog->resize(dialog->width(), dialog->isVisible() ? std::max(dialog->height(), fitted) : fitted);
}

// Sets the property that the variant selectors of the sheet match. Call it before the button is
// polished, since Qt may not restyle a widget when a property used in a selector changes later.
void setButtonVariant(QWidget *button, const char *variant)
{
    button->setProperty("variant", QString::fromLatin1(variant));
}

} // namespace rarade
