#pragma once

#include "app/ui/palette.h"
#include "app/ui/typography.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QDialog;
class QScrollArea;
class QWidget;

// The one style object of the application: colour scheme, palette, type scale, text scaler and the
// looks of buttons, cards, dialogs, chips, inputs and tables. Every piece asks Theme::of for the
// theme in force where it stands; the style sheet of a subtree is built from the same object.
namespace rarade {

class UserTypography;

// Per-corner radii. Start and end corners follow the text direction unless absolute.
struct Corners {
    double topStart = 0, topEnd = 0, bottomStart = 0, bottomEnd = 0;
    bool absolute = false; // start means left in both directions

    static Corners all(double r) { return { r, r, r, r, false }; }
    // Top-left, top-right, bottom-left, bottom-right, the same in both directions.
    static Corners fixed(double tl, double tr, double bl, double br) { return { tl, tr, bl, br, true }; }
    bool isZero() const { return topStart == 0 && topEnd == 0 && bottomStart == 0 && bottomEnd == 0; }
    bool operator==(const Corners &) const = default;
};

struct Side {
    QColor color;
    double width = 1;
    bool operator==(const Side &) const = default;
};

// A rounded outline that paints the office-depth rim inside its shape.
struct OfficeRaisedBorder {
    Corners corners;
    std::optional<Side> side;

    // A copy with a new side; no side keeps the old one.
    OfficeRaisedBorder withSide(std::optional<Side> newSide) const
    {
        return { corners, newSide ? newSide : side };
    }
    bool operator==(const OfficeRaisedBorder &) const = default;
};

// An outline: a plain rounded one, or a raised one with the rim.
struct Outline {
    Corners corners;
    std::optional<Side> side;
    bool raised = false;

    static Outline of(const OfficeRaisedBorder &border) { return { border.corners, border.side, true }; }
    bool operator==(const Outline &) const = default;
};

enum class WidgetState { idle, hovered, pressed, disabled };

struct ButtonStyle {
    std::optional<QSizeF> minimumSize;
    std::optional<QSizeF> padding; // horizontal, vertical
    std::optional<double> iconSize;
    std::optional<QColor> foreground, disabledForeground, background, disabledBackground;
    std::optional<TextStyle> label;
    std::optional<double> elevationIdle, elevationPressed, elevationDisabled;
    std::optional<QColor> shadow;
    std::optional<Outline> outline;
    bool compact = false;

    double elevation(WidgetState state) const;
    // Every setting this style leaves unset, taken from fill.
    ButtonStyle completedBy(const ButtonStyle &fill) const;
    bool operator==(const ButtonStyle &) const = default;
};

struct CardLook {
    std::optional<QColor> color;
    double elevation = 1;
    bool surfaceTint = true;
    std::optional<QColor> shadow;
    std::optional<Outline> outline;
    QSizeF margin { 4, 4 };
    bool operator==(const CardLook &) const = default;
};

struct DialogLook {
    std::optional<Outline> outline;
    double elevation = 6;
    std::optional<QColor> background;
    bool surfaceTint = true;
    bool operator==(const DialogLook &) const = default;
};

struct ChipLook {
    std::optional<Outline> outline;
    double elevation = 0, pressedElevation = 0;
    std::optional<QColor> shadow;
    bool operator==(const ChipLook &) const = default;
};

struct InputLook {
    bool filled = false;
    std::optional<QColor> fill;
    std::optional<TextStyle> label;
    std::optional<Outline> outline, focusedOutline;
    bool dense = false;
    std::optional<QSizeF> contentPadding;
    bool operator==(const InputLook &) const = default;
};

struct TableLook {
    std::optional<double> rowMinHeight, rowMaxHeight, headingRowHeight, dividerThickness;
    std::optional<TextStyle> cell, heading;
    bool operator==(const TableLook &) const = default;
};

struct ColorScheme {
    QColor primary, onPrimary, surface, surfaceLow, surfaceHigh, onSurface, onSurfaceVariant, outline,
        outlineVariant, error;
    // The green of confirmations and success lines.
    QColor secondary = QColor::fromRgba(0xFF187849);
    bool operator==(const ColorScheme &) const = default;
};

// The colours of required actions: a decided action's marks and chips, and the three action
// categories' card gradients (legal deadlines, urgent orders, lawyer tasks; start first).
struct ActionColours {
    QColor done = QColor::fromRgba(0xFF15803D);
    // The mark of an ignored action, and the darker amber of its chip and row accent.
    QColor ignoredMark = QColor::fromRgba(0xFF926012);
    QColor ignored = QColor::fromRgba(0xFFA3610B);
    std::pair<QColor, QColor> deadlines { QColor::fromRgba(0xFF30466B), QColor::fromRgba(0xFF192638) };
    std::pair<QColor, QColor> urgentOrders { QColor::fromRgba(0xFFBB1034), QColor::fromRgba(0xFF790A26) };
    std::pair<QColor, QColor> lawyerTasks { QColor::fromRgba(0xFF336557), QColor::fromRgba(0xFF213D35) };
    bool operator==(const ActionColours &) const = default;
};

// The badges of the places a document is shared to: the mail disc, the office's WhatsApp disc
// with its corner, and the lawyer's WhatsApp green.
struct ShareColours {
    QColor mail = QColor::fromRgba(0xFF1D4ED8);
    QColor mailDisc = QColor::fromRgba(0xFFDBEAFE);
    QColor officeDisc = QColor::fromRgba(0xFF14213D);
    QColor officeCorner = QColor::fromRgba(0xFFC8102E);
    QColor whatsApp = QColor::fromRgba(0xFF25D366);
    QColor mark = QColor::fromRgba(0xFFFFFFFF);
    bool operator==(const ShareColours &) const = default;
};

// The platform owner's console: the server and service states (teal passed, blue-grey running
// without a check, orange anything else, red a disk nearly full), the system disk's indigo, the
// three parts of cloud storage (documents blue, backups green, other orange), and the light tints
// of a sound and of a doubtful upload check.
struct PlatformColours {
    QColor teal = QColor::fromRgba(0xFF00897B);
    QColor blueGrey = QColor::fromRgba(0xFF546E7A);
    QColor orange = QColor::fromRgba(0xFFEF6C00);
    QColor red = QColor::fromRgba(0xFFD32F2F);
    QColor indigo = QColor::fromRgba(0xFF3949AB);
    QColor blue = QColor::fromRgba(0xFF1E88E5);
    QColor green = QColor::fromRgba(0xFF43A047);
    QColor calmTint = QColor::fromRgba(0xFFE0F2F1);
    QColor attentionTint = QColor::fromRgba(0xFFFFF3E0);
    bool operator==(const PlatformColours &) const = default;
};

// The icon size and opacity of a subtree.
struct IconTheme {
    std::optional<double> size;
    std::optional<double> opacity;
    bool operator==(const IconTheme &) const = default;
};

struct Theme {
    bool dark = false;
    ColorScheme scheme;
    ActionColours actions;
    ShareColours share;
    PlatformColours platform;
    QColor canvas;
    TextTheme text;
    TextScaler scaler;
    std::optional<DesktopPalette> palette;
    ButtonStyle outlinedButton, filledButton, elevatedButton, textButton;
    CardLook card;
    DialogLook dialog;
    ChipLook chip;
    InputLook input;
    TableLook table;
    IconTheme icons;
    bool compactDensity = false;
    bool denseListTiles = false;
    // Display settings that stop animations.
    bool reducedMotion = false;
    bool accessibleNavigation = false;

    // A plain theme coloured from a palette: primary the brand colour, surfaces and page colour of
    // the palette. Without a palette the scheme is the red brand's but no palette is carried.
    static Theme plain(std::optional<DesktopPalette> palette = std::nullopt);

    // The theme in force at widget: the nearest one set on it or an ancestor, else the application's.
    // The reference holds until a theme is set again on that widget or the widget goes.
    static const Theme &of(const QWidget *widget);
    // Makes theme the one in force for widget and its subtree, and gives the subtree its style sheet.
    static void set(QWidget *widget, const Theme &theme);
    static const Theme &application();
    static void setApplication(const Theme &theme);

    // The palette in force, red brand when none is carried.
    DesktopPalette paletteOrDefault() const { return palette.value_or(DesktopPalette {}); }
    // A font for the style under this theme's scaler (size 14, weight 400 when unset).
    QFont font(const TextStyle &style) const;
    QFont font(TextRole role) const { return font(text[role]); }
    QColor textColor(const TextStyle &style) const { return style.color.value_or(scheme.onSurface); }
    // The style sheet of a subtree under this theme.
    QString styleSheet() const;

    bool operator==(const Theme &) const = default;
};

// A colour as a style sheet writes it, alpha included.
QString cssColor(const QColor &colour);

// The raised theme: buttons, dialogs, chips and cards with the office-depth outline.
Theme withOfficeDepth(const Theme &theme);
// The card look of raised panels.
CardLook officePanelCardTheme(const Theme &theme, std::optional<QColor> color = std::nullopt);
// The theme of native pages inside the desktop chrome. referenceBrand true: red brand.
Theme referenceNativeTheme(const Theme &theme, bool referenceBrand);
// The dense theme of work areas.
Theme compactWorkspace(const Theme &theme);
// The theme with all text enlarged by 1.2 over the scaler in force.
Theme officeReadableText(const Theme &theme);

// The application root's theme: the palette chosen (olive or red brand), the user's fonts when
// they chose their own (none: Cairo), raised and with the readable text scale.
Theme applicationRootTheme(bool olive, const UserTypography *typography = nullptr);

// Shows child under the dense theme of the theme in force where it stands.
void applyCompactWorkspace(QWidget *child);
// Shows child with the enlarged text scale.
void applyOfficeReadableText(QWidget *child);

// Gives dialog the height at which the content of scroll shows whole, up to maxHeight and the
// height of its screen; beyond that the content scrolls. A dialog already shown only grows.
void fitDialogToContent(QDialog *dialog, QScrollArea *scroll, int maxHeight);

// The variant of a QPushButton that the style sheet draws: "outlined", "filled", "elevated", "text".
void setButtonVariant(QWidget *button, const char *variant);

} // namespace rarade
