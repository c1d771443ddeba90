/*
 * Draws a filter chip by hand: a rounded, shadowed box with an artwork and a bold label, and maps
 * work filter keys to artwork names. The selected state is fixed at construction; a click only
 * reports the opposite state through the callback, so showing a new state takes a new chip. The
 * colour, font and elevation methods derive their results from that state and the theme, and
 * paintEvent combines them. sizeHint and paintEvent share the same spacing constants and must
 * change together.
 */
#include "app/ui/kit/shortcut_filter.h"

#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHash>
#include <QPainter>
#include <QStyle>

namespace rarade::shortcut_filter {

QString workFilterArtwork(const QString &key)
{
    static const QHash<QString, QString> table {
        { QStringLiteral("pending"), QStringLiteral("hourglass_done") },
        { QStringLiteral("on_hold"), QStringLiteral("hourglass_done") },
        { QStringLiteral("done"), QStringLiteral("check_mark_button") },
        { QStringLiteral("closed"), QStringLiteral("check_mark_button") },
        { QStringLiteral("late"), QStringLiteral("alarm_clock") },
        { QStringLiteral("decision"), QStringLiteral("balance_scale") },
        { QStringLiteral("cases"), QStringLiteral("balance_scale") },
        { QStringLiteral("cancelled"), QStringLiteral("wastebasket") },
        { QStringLiteral("today"), QStringLiteral("spiral_calendar") },
        { QStringLiteral("undated"), QStringLiteral("spiral_calendar") },
        { QStringLiteral("open"), QStringLiteral("file_folder") },
    };
    return table.value(key, QStringLiteral("card_index_dividers"));
}

namespace {

constexpr int artworkSide = 30;
constexpr int padX = 10, padY = 8, artGap = 8;
// Room round the chip for its shadow.
constexpr int room = 3;

} // namespace

ShortcutFilterChip::ShortcutFilterChip(const QString &label, std::function<void(bool)> onSelected,
    bool selected, ChipOptions options, QWidget *parent)
    : QAbstractButton(parent)
    , onSelected_(std::move(onSelected))
    , selected_(selected)
    , options_(std::move(options))
{
    setText(label);
    setCheckable(true);
    setChecked(selected);
    // Tests the member, because the parameter of nearly the same name has already been moved from.
    setEnabled(bool(onSelected_));
    if (options_.key) {
        setObjectName(*options_.key);
    }
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The page sets the new state; the chip only reports it.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A checkable button has already toggled itself when clicked arrives, so this puts the
        // check back before the callback runs.
        setChecked(selected_);
        if (onSelected_) {
            onSelected_(!selected_);
        }
    });
}

QFont ShortcutFilterChip::labelFont() const
{
    const Theme &theme = Theme::of(this);
    TextStyle style = theme.text[TextRole::labelLarge];
    if (options_.labelStyle) {
        style = style.merged(*options_.labelStyle);
    }
    // Set after the merge, so a caller's label style can change the size but not the weight.
    style.weight = 700;
    return theme.font(style);
}

QColor ShortcutFilterChip::labelColor() const
{
    const Theme &theme = Theme::of(this);
    if (!onSelected_) {
        // Alpha 97 of 255 dims the label to about 38 percent. This comes before the selected test,
        // so a disabled chip has a dimmed label even when selected.
        return withAlpha(theme.scheme.onSurface, 97);
    }
    return selected_ ? theme.scheme.onPrimary : theme.scheme.onSurface;
}

QColor ShortcutFilterChip::fillColor() const
{
    return selected_ ? options_.selectedColor.value_or(QColor::fromRgba(0xFFAA1528))
                     : Theme::of(this).scheme.surfaceLow;
}

QColor ShortcutFilterChip::outlineColor() const
{
    // A selected chip without a callback keeps its selected fill but takes the plain outline.
    return selected_ && onSelected_ ? QColor::fromRgba(0xFFB81B30) : Theme::of(this).scheme.outlineVariant;
}

QSize ShortcutFilterChip::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // With a label 60 wide and at most 30 high, this gives 124 by 53: the artwork and label with
    // their padding need 118 by 46, and the rest is room for the shadow, one more below than
    // above.
    return { room + padX + artworkSide + artGap + metrics.horizontalAdvance(text()) + padX + room,
        room + std::max(artworkSide, metrics.height()) + 2 * padY + room + 1 };
}

void ShortcutFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    const QRectF r = QRectF(rect()).adjusted(room, room, -room, -room - 1);
    OfficeBox box;
    box.color = fillColor();
    box.corners = Corners::all(10);
    box.border = Side { outlineColor(), 1 };
    // Pressing lowers the elevation from 3 to 1, so the shadow's offset shrinks from 1.5 to 0.5
    // and the chip seems to sink.
    const double e = elevation();
    box.shadows = { { DesktopPalette {}.shade(theme.dark ? 190 : 95), QPointF(0, e / 2), e } };
    box.paint(painter, r, layoutDirection());
    // Positions are worked out left to right and mirrored within the whole widget, which puts the
    // artwork on the right in a right-to-left layout.
    const QRect art = QStyle::visualRect(layoutDirection(), rect(),
        QRect(int(r.left()) + padX, int(r.center().y()) - artworkSide / 2, artworkSide, artworkSide));
    paintArtwork(painter, art, options_.artwork);
    const int textStart = int(r.left()) + padX + artworkSide + artGap;
    const QRect textRect = QStyle::visualRect(layoutDirection(), rect(),
        QRect(textStart, int(r.top()), int(r.right()) - padX - textStart, int(r.height())));
    painter.setFont(labelFont());
    painter.setPen(labelColor());
    painter.drawText(
        textRect, QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeading), text());
}

ShortcutFilterChip *shortcutFilter(const QString &label, std::function<void(bool)> onSelected, bool selected,
    ChipOptions options, QWidget *parent)
{
    return new ShortcutFilterChip(label, std::move(onSelected), selected, std::move(options), parent);
}

} // namespace rarade::shortcut_filter

#include "moc_shortcut_filter.cpp"
