/*
 * Paints and lays out the framed pieces of a page: cards, choice chips, icon tiles, sections, a
 * page header and metric tiles. The frames are described as an OfficeBox built from the palette at
 * paint time, while label colours are set once at construction. The section and the metric row
 * compute their rectangles in arrange(), where one pass both returns the height for a width and,
 * with apply set, places the children, so measuring and placing cannot drift apart. Rectangles are
 * written as if reading ran left to right and are mirrored on use. Space for shadows is part of a
 * widget's size, so layout margins and the insets used in painting have to change together.
 */
#include "app/ui/kit/reference_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

// The headings and figures of the reference pieces: each a value on a line of its own.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new MeasuredLabel(QString(), parent);
    // Plain text keeps a value such as "<b>5</b>" from being read as markup and shows it
    // literally.
    label->setTextFormat(Qt::PlainText);
    text_cut::showLine(label, text);
    const Theme &theme = Theme::of(parent);
    label->setFont(theme.font(style));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, theme.textColor(style));
    label->setPalette(p);
    return label;
}

TextStyle cairo(double size, int weight, QColor color)
{
    return TextStyle {
        .family = QString::fromLatin1(cairoFamily), .size = size, .weight = weight, .color = color
    };
}

int childHeight(const QWidget *w, int width)
{
    if (!w) {
        return 0;
    }
    // A widget with wrapping text grows taller as the width shrinks, so it is asked for this
    // width; others answer with their size hint whatever the width. A missing widget takes no
    // height.
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

void place(const QWidget *owner, QWidget *child, const QRect &r)
{
    // Mirrors within the owner's current rect, so the owner must already have its final width. In
    // an owner 300 wide, a child at x 22 with width 100 lands at x 178 when reading runs right to
    // left.
    child->setGeometry(QStyle::visualRect(owner->layoutDirection(), owner->rect(), r));
}

} // namespace

ReferenceCard::ReferenceCard(
    QWidget *child, bool selected, bool panel, std::function<void()> onTap, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , selected_(selected)
    , panel_(panel)
    , onTap_(std::move(onTap))
{
    auto *layout = new QVBoxLayout(this);
    // Room for the shadow, offset 7 down with a blur of 17.
    layout->setContentsMargins(padding + QMargins(4, 2, 4, 12));
    if (selected_) {
        // Text on the brand fill takes the on-primary colour, so that it stays readable on olive and
        // red. A style sheet, because labels under the theme's sheet do not inherit a palette.
        const QColor onPrimary = Theme::of(parent).scheme.onPrimary;
        setStyleSheet(QStringLiteral("QLabel { color: rgba(%1,%2,%3,%4); }")
                          .arg(onPrimary.red())
                          .arg(onPrimary.green())
                          .arg(onPrimary.blue())
                          .arg(onPrimary.alpha()));
    }
    // The child may be null, which leaves an empty frame. Otherwise the layout makes it a child of
    // the card.
    if (child) {
        layout->addWidget(child);
    }
    // The callback is what makes a card tappable; without it the cursor stays as it was and
    // presses are not tracked.
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("button"));
    }
}

// Selection outranks panel for border, shadow and fill, but the corners depend on panel alone. A
// selected panel card thus has the brand fill with the uneven panel corners.
OfficeBox ReferenceCard::frame() const
{
    const DesktopPalette palette = DesktopPalette::of(this);
    OfficeBox box;
    box.corners = panel_ ? Corners::fixed(30, 18, 18, 30) : Corners::all(22);
    box.border = Side { selected_ ? withAlpha(palette.brand(), 115)
            : panel_              ? QColor::fromRgba(0xB3FFFFFF)
                                  : withAlpha(palette.ink(), 17),
        1 };
    box.shadows = { { withAlpha(selected_ ? palette.brand() : palette.ink(), 33), QPointF(0, 7), 17 } };
    QColor from, to;
    if (selected_) {
        from = palette.brand();
        to = over(withAlpha(palette.deep(), 86), palette.brand());
    } else if (panel_) {
        from = over(QColor::fromRgba(0x8AFFFFFF), palette.page());
        to = palette.surface();
    } else {
        from = palette.surface();
        to = over(withAlpha(palette.brand(), 16), palette.surface());
    }
    box.gradient = BoxGradient { { from, to }, BoxGradient::Direction::startToEnd };
    return box;
}

void ReferenceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The same 4, 2, 4 and 12 that the constructor adds to the padding are taken off here. With
    // the default padding of 16, content starts 20 px from the widget's left edge and 16 px inside
    // the drawn frame.
    frame().paint(painter, QRectF(rect()).adjusted(4, 2, -4, -12), layoutDirection());
    // The pressed shade lies over the frame but beneath the card's child widgets, which Qt paints
    // after their parent.
    if (pressed_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesktopPalette::of(this).shade(18));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -12), 20, 20);
    }
}

void ReferenceCard::mousePressEvent(QMouseEvent *event)
{
    // A press on a plain label inside the card arrives here too, since the label ignores it and Qt
    // passes it up. A child that accepts the press, such as a push button, keeps it from the card.
    if (onTap_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void ReferenceCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before the callback and whatever the position, so the shade goes away
    // even when the pointer was dragged off the card, which cancels the tap.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (onTap_ && wasPressed && rect().contains(event->position().toPoint())) {
        onTap_();
    }
}

ReferenceChoice::ReferenceChoice(const QString &label, IconGlyph icon, bool selected,
    std::function<void(bool)> onSelected, QWidget *parent)
    : QWidget(parent)
    , label_(label)
    , icon_(std::move(icon))
    , selected_(selected)
    , onSelected_(std::move(onSelected))
{
    // Set on the widget itself so that sizeHint() measures with the font paintEvent() draws with.
    setFont(Theme::of(parent).font(
        TextStyle { .family = QString::fromLatin1(cairoFamily), .size = 13, .weight = 700 }));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize ReferenceChoice::sizeHint() const
{
    const QFontMetrics metrics(font());
    // From the leading edge: 14 of space, the 16 px icon, a gap of 8, the text and 16 of space. A
    // label 50 px wide gives 104. The height is at least 36 and follows the font beyond that:
    // metrics of 30 give 42.
    return { 14 + 16 + 8 + metrics.horizontalAdvance(label_) + 16, std::max(36, metrics.height() + 12) };
}

void ReferenceChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DesktopPalette palette = DesktopPalette::of(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on every side, so that the 1 px outline falls on whole pixels and is not cut
    // at the widget's edge. Half the height as radius then makes the ends round.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(selected_ ? palette.brand() : withAlpha(palette.ink(), 28), 1));
    painter.setBrush(selected_ ? palette.brand() : palette.surface());
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QRect iconRect
        = QStyle::visualRect(layoutDirection(), rect(), QRect(14, (height() - 16) / 2, 16, 16));
    paintGlyph(painter, iconRect, icon_, 16, selected_ ? palette.onBrand() : palette.brand());
    // Starts where sizeHint() puts the text but leaves 12 at the end instead of 16, so at the
    // hinted size the text has 4 px to spare. Both constants have to follow a change in
    // sizeHint().
    const QRect textRect = QStyle::visualRect(
        layoutDirection(), rect(), QRect(14 + 16 + 8, 0, width() - 14 - 16 - 8 - 12, height()));
    painter.setPen(selected_ ? palette.onBrand() : palette.ink());
    // The rectangle is mirrored already, but the alignment needs its own conversion: without it,
    // right-to-left text would start at the wrong side of its rectangle.
    painter.drawText(
        textRect, QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeading), label_);
}

// The chip reports the state it would change to and leaves selected_ alone. It has no setter, so
// showing the new state takes a chip built with it.
void ReferenceChoice::mouseReleaseEvent(QMouseEvent *event)
{
    if (onSelected_ && rect().contains(event->position().toPoint())) {
        onSelected_(!selected_);
    }
}

ReferenceIcon::ReferenceIcon(IconGlyph icon, double size, bool strong, QWidget *parent)
    : QWidget(parent)
    , icon_(std::move(icon))
    , size_(size)
    , strong_(strong)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReferenceIcon::sizeHint() const
{
    // Room for the shadow below the tile.
    const int s = int(std::ceil(size_));
    // paintEvent() draws the tile at (2, 1). A size of 42 gives 46 by 50, which leaves 2 px at
    // either side, 1 above and 7 below. A fractional size is rounded up so that the tile is not
    // clipped.
    return { s + 4, s + 8 };
}

// Static, so a tile can be drawn into another widget's painter without creating a child. Corners
// and glyph scale with the width of the square: a strong tile of 40 has a radius of 12 and a glyph
// of 22. The shadow falls outside the square, so the caller must leave room for it.
void ReferenceIcon::paint(QPainter &painter, const QRectF &square, const IconGlyph &icon, bool strong,
    const DesktopPalette &palette)
{
    const double size = square.width();
    OfficeBox box;
    if (strong) {
        const auto h = palette.highlight();
        box.corners = Corners::all(0.3 * size);
        box.gradient = BoxGradient { { h[0], h[1], h[2] }, BoxGradient::Direction::diagonal };
        box.border = Side { QColor::fromRgba(0x8AFFFFFF), 1 };
        box.shadows = { { withAlpha(h[2], 95), QPointF(0, 3), 6 } };
    } else {
        box.corners = Corners::all(0.31 * size);
        box.gradient = BoxGradient { { over(withAlpha(palette.brand(), 12), palette.surface()),
                                         over(withAlpha(palette.brand(), 35), palette.surface()) },
            BoxGradient::Direction::diagonal };
        box.border = Side { palette.onBrand(220), 1 };
        box.shadows = { { withAlpha(palette.brand(), 16), QPointF(0, 3), 8 } };
        box.rim = false;
    }
    // A fixed direction keeps the box from being mirrored in right-to-left layouts.
    box.paint(painter, square, Qt::LeftToRight);
    paintGlyph(
        painter, square, icon, (strong ? 0.55 : 0.52) * size, strong ? palette.onBrand() : palette.brand());
}

void ReferenceIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(2, 1, size_, size_), icon_, strong_, DesktopPalette::of(this));
}

// The heading has a row layout of its own, but heading, trailing piece and child are in no common
// layout: arrange() sets their geometry. Trailing piece and child may be null and are otherwise
// taken over as children of the section.
ReferenceSection::ReferenceSection(const QString &title, IconGlyph icon, QWidget *child,
    std::optional<QString> subtitle, QWidget *trailing, bool panel, QWidget *parent)
    : LayoutWidget(parent)
    , panel_(panel)
    , trailing_(trailing)
    , child_(child)
{
    const DesktopPalette palette = DesktopPalette::of(parent);
    heading_ = new QWidget(this);
    auto *row = new QHBoxLayout(heading_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A panel shows a narrow bar in place of the icon tile, so the icon passed in is not used
    // there.
    if (panel) {
        auto *bar = new QWidget(heading_);
        bar->setFixedSize(4, 20);
        const auto paintBar = [palette](QWidget *w) {
            QPalette p = w->palette();
            // The gradient runs over 20 px, the fixed height of the bar; changing one means
            // changing the other. The brush shows because autoFillBackground is turned on below.
            QLinearGradient g(0, 0, 0, 20);
            g.setColorAt(0, palette.accent());
            g.setColorAt(1, palette.deep());
            p.setBrush(QPalette::Window, g);
            w->setPalette(p);
            w->setAutoFillBackground(true);
        };
        paintBar(bar);
        row->addWidget(bar, 0, Qt::AlignVCenter);
    } else {
        row->addWidget(new ReferenceIcon(std::move(icon), 42, false, heading_), 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLabel = styledLabel(title, cairo(panel ? 16 : 19, 900, palette.ink()), heading_);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (subtitle) {
        auto *sub = styledLabel(*subtitle, cairo(12, 600, withAlpha(palette.ink(), 155)), heading_);
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    if (trailing_) {
        trailing_->setParent(this);
    }
    if (child_) {
        child_->setParent(this);
    }
}

int ReferenceSection::arrange(int width, bool apply) const
{
    const int inner = std::max(0, width - horizontalChrome);
    const int x = horizontalChrome / 2;
    int y = 22;
    // The limit applies to the width inside the padding, so the section itself must be at least
    // 724 wide. At the preferred 720 the inside is 676 and the trailing piece goes below the
    // heading.
    const bool beside = trailing_ && inner >= trailingBesideWidth;
    // Kept out of the measuring pass, so that asking for the height at some other width does not
    // change what trailingBeside() reports about the layout in force.
    if (apply) {
        beside_ = beside;
    }
    int headingWidth = inner;
    int trailingWidth = 0;
    if (beside) {
        // The trailing piece gets at most half the inside. With an inside of 1000 and a hint of
        // 600 it is cut to 500, and the heading keeps 484 after the gap of 16.
        trailingWidth = std::min(trailing_->sizeHint().width(), inner / 2);
        headingWidth = inner - 16 - trailingWidth;
    }
    // heightForWidth() answers -1 when the layout has nothing that depends on width; the size hint
    // is the floor that covers this case.
    const int headingHeight = std::max(heading_->heightForWidth(headingWidth), heading_->sizeHint().height());
    int rowHeight = headingHeight;
    if (beside) {
        const int th = childHeight(trailing_, trailingWidth);
        rowHeight = std::max(headingHeight, th);
        if (apply) {
            // The lower of the two is centred on the taller: a heading of 40 in a row of 60 moves
            // down by 10.
            place(this, heading_, QRect(x, y + (rowHeight - headingHeight) / 2, headingWidth, headingHeight));
            place(this, trailing_, QRect(x + headingWidth + 16, y + (rowHeight - th) / 2, trailingWidth, th));
        }
        y += rowHeight;
    } else {
        if (apply) {
            place(this, heading_, QRect(x, y, headingWidth, headingHeight));
        }
        y += headingHeight;
        if (trailing_) {
            y += 12;
            const int th = childHeight(trailing_, inner);
            if (apply) {
                place(this, trailing_, QRect(x, y, inner, th));
            }
            y += th;
        }
    }
    if (child_) {
        y += 18;
        const int ch = childHeight(child_, inner);
        if (apply) {
            place(this, child_, QRect(x, y, inner, ch));
        }
        y += ch;
    }
    // 22 of padding below the content, then the 16 that paintEvent() keeps free for the shadow. A
    // heading of 50 and a child of 200 without a trailing piece make 22 + 50 + 18 + 200 + 38 =
    // 328.
    return y + 22 + 16;
}

void ReferenceSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DesktopPalette palette = DesktopPalette::of(this);
    OfficeBox box;
    if (panel_) {
        box.color = over(QColor::fromRgba(0x8AFFFFFF), palette.page());
        box.corners = Corners::fixed(30, 18, 18, 30);
        box.border = Side { QColor::fromRgba(0xB3FFFFFF), 1 };
    } else {
        box.color = palette.surface();
        box.corners = Corners::all(24);
        box.border = Side { withAlpha(palette.ink(), 18), 1 };
    }
    box.shadows = { { withAlpha(palette.ink(), 15), QPointF(0, 7), 18 },
        { QColor::fromRgba(0xB3FFFFFF), QPointF(0, -1), 1 } };
    // The frame is drawn 6 in from the sides while content starts at 22, which leaves a visible
    // side padding of 16.
    box.paint(painter, QRectF(rect()).adjusted(6, 2, -6, -16), layoutDirection());
}

// The subtitle stands above the title, as the order of the loop below decides. The text column has
// the stretch, so it takes the width that the tile and the optional action leave.
ReferencePageHeader::ReferencePageHeader(
    const QString &title, const QString &subtitle, IconGlyph icon, QWidget *action, QWidget *parent)
    : QWidget(parent)
{
    const DesktopPalette palette = DesktopPalette::of(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new ReferenceIcon(std::move(icon), 52, false, this), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Both lines wrap: a long title beside the tile and the action is wider than a phone.
    for (QLabel *line : { styledLabel(subtitle, cairo(12, 800, palette.brand()), this),
             styledLabel(title, cairo(29, 900, palette.ink()), this) }) {
        line->setWordWrap(true);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    if (action) {
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

namespace {

// One figure of the metrics row: an icon tile, and beside it the label above its value. It has no
// fixed size; ReferenceMetrics gives it its width and the common height of its row.
class MetricTile : public QWidget {
public:
    MetricTile(const ReferenceMetric &metric, QWidget *parent)
        : QWidget(parent)
    {
        const DesktopPalette palette = DesktopPalette::of(parent);
        auto *row = new QHBoxLayout(this);
        // The bottom margin is 4 larger than the top one because paintEvent() ends the frame 4 px
        // early for the shadow, so the content has 14 above and below within the frame.
        row->setContentsMargins(16, 14, 16, 18);
        row->setSpacing(12);
        row->addWidget(new ReferenceIcon(metric.icon, 38, false, this), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(5);
        auto *label = styledLabel(metric.label, cairo(12, 700, withAlpha(palette.ink(), 170)), this);
        label->setWordWrap(true);
        alignAtReadingStart(label);
        texts->addWidget(label);
        auto *value = styledLabel(metric.value, cairo(23, 900, palette.ink()), this);
        // Lets the user mark the figure with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        alignAtReadingStart(value);
        texts->addWidget(value);
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const DesktopPalette palette = DesktopPalette::of(this);
        OfficeBox box;
        box.gradient
            = BoxGradient { { palette.surface(), over(withAlpha(palette.brand(), 5), palette.surface()) },
                  BoxGradient::Direction::vertical };
        box.corners = Corners::all(22);
        box.border = Side { withAlpha(palette.ink(), 17), 1 };
        box.shadows = { { withAlpha(palette.ink(), 16), QPointF(0, 5), 12 } };
        box.rim = false;
        box.paint(painter, QRectF(rect()).adjusted(0, 0, 0, -4), layoutDirection());
    }
};

} // namespace

ReferenceMetrics::ReferenceMetrics(std::vector<ReferenceMetric> metrics, QWidget *parent)
    : LayoutWidget(parent)
{
    for (const ReferenceMetric &metric : metrics) {
        tiles_.push_back(new MetricTile(metric, this));
    }
}

int ReferenceMetrics::tilesPerRow(double width, double textScale, int count)
{
    // n tiles have n - 1 gaps, so one gap is added to the width before dividing. A width of 960 at
    // scale 1 gives 972 / 232, so 4 tiles; at scale 1.5 it gives 972 / 342, so 2.
    const int n = int(std::floor((width + 12) / (220 * textScale + 12)));
    // Never more columns than tiles, so two metrics share the full width. The inner max keeps the
    // upper bound from falling below 1 at a count of 0, which std::clamp does not allow.
    return std::clamp(n, 1, std::max(1, count));
}

int ReferenceMetrics::arrange(int width, bool apply) const
{
    // Without this return an empty row would still report 4 px, from the - 12 + 16 at the end.
    if (tiles_.empty()) {
        return 0;
    }
    const int count = int(tiles_.size());
    const int perRow = tilesPerRow(width, Theme::of(this).scaler.factor(), count);
    const double tile = tileWidth(width, perRow);
    int y = 0;
    for (int first = 0; first < count; first += perRow) {
        // 108 is the least height of a row; the tallest tile raises it for its whole row, while
        // other rows keep their own height.
        int rowHeight = 108;
        for (int i = first; i < std::min(count, first + perRow); ++i) {
            // Measured at the width rounded down, the narrowest a placed tile can get. Text that
            // wraps may then need less height than planned, but not more.
            rowHeight = std::max(rowHeight, tiles_[i]->heightForWidth(int(tile)));
            rowHeight = std::max(rowHeight, tiles_[i]->sizeHint().height());
        }
        if (apply) {
            for (int i = first; i < std::min(count, first + perRow); ++i) {
                const int column = i - first;
                // Both edges are rounded from the exact position, not the width, so errors do not
                // add up. Three tiles in 700 are 225.33 wide each and land at 0 to 225, 237 to 463
                // and 475 to 700: the gaps stay 12 and the last tile ends at the edge.
                const int x0 = int(std::lround(column * (tile + 12)));
                const int x1 = int(std::lround(column * (tile + 12) + tile));
                place(this, tiles_[i], QRect(x0, y, x1 - x0, rowHeight));
            }
        }
        y += rowHeight + 12;
    }
    // Takes back the gap added after the last row and leaves 16 below. One row of 108 reports 124,
    // two report 244.
    return y - 12 + 16;
}

} // namespace rarade

#include "moc_reference_widgets.cpp"
