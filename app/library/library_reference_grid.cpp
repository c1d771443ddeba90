/*
 * Computes the card geometry and paints the whole grid from it, with no child widgets. The pure
 * function referenceGridLayout gives left-to-right rectangles, and mirrored turns them over for a
 * right-to-left widget. Painting, hit testing and the height reported to the parent layout share
 * that geometry, so a change to it reaches the three together. A card's index is also its position
 * in librarySections, in the counts and, for the first five, in the icons; the last card gets
 * generated book spines instead of an image.
 */
#include "app/library/library_reference_grid.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/theme.h"
#include "app/ui/theme_library.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace rarade::library {

namespace {

constexpr double cornerRadius = 22;

// The text cut to at most `lines` lines of width, the last ending in an ellipsis when cut.
QString elidedLines(const QString &text, const QFont &font, double width, int lines)
{
    const QFontMetricsF metrics(font);
    QStringList out;
    QString rest = text;
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        // The last allowed line takes the whole remainder and elides it; a remainder that already
        // fits passes through elidedText unchanged.
        if (line == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            out.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        int cut = int(rest.size());
        // Steps back to the previous space until the piece fits, or by one character when a single
        // word is wider than the line. Stopping at 1 means each line consumes something, even at a
        // tiny or negative width.
        while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width) {
            const int space = int(rest.lastIndexOf(u' ', cut - 1));
            cut = space > 0 ? space : cut - 1;
        }
        out.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return out.join(u'\n');
}

} // namespace

// The order is a contract: sectionCount singles out position 5, and paintCard styles cards by
// position. The keys serve as lookup names in the summary, as parts of the icon paths and as the
// argument of onOpen, so changing one affects all three uses.
const std::array<LibrarySection, 6> &librarySections()
{
    static const std::array<LibrarySection, 6> sections { {
        { "law", "القوانين", "Laws", "نصوص القوانين في المكتبة", "Zeziv texts" },
        { "royal_decree", "المراسيم السلطانية", "Royal decrees", "مراسيم سلطانية وتنظيمية",
            "Royal and administrative decrees" },
        { "ministerial_decision", "القرارات الوزارية", "Ministerial decisions", "قرارات الوزارات والهيئات",
            "Ministries and authorities" },
        { "judgment", "الأحكام", "Judgments", "أحكام المحاكم", "Court judgments" },
        { "gazette", "الجريدة الرسمية", "Official gazette", "أعداد الجريدة وملاحقها",
            "Issues and supplements" },
        { "book", "الكتب والمراجع", "Books and references", "شروح ودوريات وأبحاث قانونية",
            "Commentaries, journals and research" },
    } };
    return sections;
}

// The window's width sets gap and card height, while the available width sets the columns. With a
// window of 1200 and 900 available, the gap is 12 and a small card is (900 - 36) / 4 = 216 wide.
// The first card is then 444 by 332, the block of four starts at x 456, and the last card spans
// the full width from y 344, for a total height of 504.
ReferenceGridLayout referenceGridLayout(double windowWidth, double available)
{
    ReferenceGridLayout layout;
    layout.narrowWindow = windowWidth <= 700;
    layout.gap = layout.narrowWindow ? 10 : 12;
    const double height = layout.narrowWindow ? 150 : 160;
    layout.wide = available > 780;
    layout.compact = available <= 460;
    const double gap = layout.gap;
    const double small = (available - gap * (layout.wide ? 3 : 1)) / (layout.wide ? 4 : 2);
    const QSizeF first(layout.wide ? small * 2 + gap : available, height * 2 + gap);
    layout.cards[0] = QRectF(QPointF(0, 0), first);
    // The block of four stands beside the first card when wide and below it otherwise.
    const QPointF block = layout.wide ? QPointF(first.width() + gap, 0) : QPointF(0, first.height() + gap);
    for (int i = 1; i <= 4; ++i) {
        const int row = (i - 1) / 2;
        const int column = (i - 1) % 2;
        layout.cards[size_t(i)]
            = QRectF(block + QPointF(column * (small + gap), row * (height + gap)), QSizeF(small, height));
    }
    // When wide, the first card and the block end level; otherwise card 4 ends lower, and the
    // maximum covers both.
    const double below = std::max(layout.cards[0].bottom(), layout.cards[4].bottom()) + gap;
    layout.cards[5] = QRectF(0, below, available, height);
    layout.height = layout.cards[5].bottom();
    return layout;
}

std::vector<ShelfSpine> shelfSpines(const QRectF &box)
{
    // A fixed seed and a small linear congruential generator replace real randomness, so repaints
    // do not reshuffle the books. Each step lies from 0 up to but not including 1.
    qint64 x = 11;
    const auto step = [&x] {
        x = (x * 9301 + 49297) % 233280;
        return double(x) / 233280;
    };
    std::vector<ShelfSpine> spines;
    double right = box.right();
    for (int i = 0; i < 34; ++i) {
        ShelfSpine spine;
        // The three draws must keep their order, since each advances the same sequence. They give
        // widths of 12 to 24, heights of 50 to 96 percent and colours 0 to 9; the first spine
        // comes out 20 wide, 92 percent high, in colour 2.
        spine.width = int(std::lround(step() * 12)) + 12;
        spine.heightPercent = int(std::lround(step() * 46)) + 50;
        spine.colour = int(std::floor(step() * 10));
        // Stops before a spine would cross the left edge, so a narrow box gets fewer than 34 and a
        // very narrow one none.
        if (right - spine.width < box.left()) {
            break;
        }
        const double height = box.height() * spine.heightPercent / 100;
        // The 3 pixels left at the foot are where paintShelf draws the shelf base.
        spine.rect = QRectF(right - spine.width, box.bottom() - 3 - height, spine.width, height);
        spines.push_back(spine);
        right -= spine.width + 5;
    }
    return spines;
}

LibraryReferenceGrid::LibraryReferenceGrid(Options options, QWidget *parent)
    : LayoutWidget(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("library-reference-grid"));
    setCursor(Qt::PointingHandCursor);
    const bool dark = Theme::of(parent).dark;
    // Runs over the five icons, not the six sections, because the last card has no image to load.
    for (size_t i = 0; i < icons_.size(); ++i) {
        icons_[i]
            = QImage(QStringLiteral(":/assets/library/section-") + QLatin1String(librarySections()[i].key)
                + (dark ? QStringLiteral("-night.webp") : QStringLiteral(".webp")));
    }
}

QString LibraryReferenceGrid::countText(int index) const
{
    return options_.showCounts ? QString::number(options_.counts[size_t(index)]) : QStringLiteral("—");
}

QStringList LibraryReferenceGrid::chipTitles() const
{
    // A shorter list is returned as it is, since mid stops at the end.
    return options_.recent.mid(0, 3);
}

ReferenceGridLayout LibraryReferenceGrid::layoutNow() const
{
    const QWidget *shown = window();
    return referenceGridLayout(shown ? shown->width() : width(), width());
}

// Mirrors with the same function as paintCard, so a click lands on the card that is drawn there.
std::array<QRectF, 6> LibraryReferenceGrid::cardRects() const
{
    const QRectF whole = rect();
    std::array<QRectF, 6> cards = layoutNow().cards;
    for (QRectF &card : cards) {
        card = mirrored(card, whole);
    }
    return cards;
}

void LibraryReferenceGrid::open(int index) const
{
    // An index outside 0 to 5 or an unset callback makes this do nothing.
    if (options_.onOpen && index >= 0 && index < 6) {
        options_.onOpen(QString::fromLatin1(librarySections()[size_t(index)].key));
    }
}

// There are no children to place, so the apply flag is ignored and just the height is worked out.
// Rounding up keeps a fractional last row from being cut off.
int LibraryReferenceGrid::arrange(int width, bool) const
{
    const QWidget *shown = window();
    return int(std::ceil(referenceGridLayout(shown ? shown->width() : width, width).height));
}

QRectF LibraryReferenceGrid::mirrored(const QRectF &rect, const QRectF &within) const
{
    if (layoutDirection() != Qt::RightToLeft) {
        return rect;
    }
    // Reflects across the middle of within: in a width of 900, a card from 0 to 444 moves to 456
    // to 900, keeping its size.
    return QRectF(within.left() + within.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

void LibraryReferenceGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const std::array<QRectF, 6> cards = cardRects();
    for (int i = 0; i < 6; ++i) {
        if (cards[size_t(i)].contains(event->position())) {
            open(i);
            return;
        }
    }
    // A release in a gap between cards is left to the base class.
    LayoutWidget::mouseReleaseEvent(event);
}

void LibraryReferenceGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ReferenceGridLayout layout = layoutNow();
    for (int i = 0; i < 6; ++i) {
        paintCard(painter, layout, i);
    }
}

// Paints in layers that rely on their order: background, then watermark and icon or shelf, then
// the label, then the first card's chips. Positions inside the card are written for right-to-left
// reading and go through place, which flips them for left-to-right.
void LibraryReferenceGrid::paintCard(QPainter &painter, const ReferenceGridLayout &layout, int index) const
{
    const Theme &theme = Theme::of(this);
    const LibraryColours colours = libraryColours(theme);
    const QRectF card = mirrored(layout.cards[size_t(index)], rect());
    const bool first = index == 0;
    const bool feature = index <= 1;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Inside a card the label holds the reading start and the pictures the far side: placed as an
    // Arabic card reads, then turned over for a left-to-right one.
    const auto place = [&card, rightToLeft](const QRectF &spot) {
        return rightToLeft
            ? spot
            : QRectF(card.left() + card.right() - spot.right(), spot.top(), spot.width(), spot.height());
    };
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);

    if (index == 0) {
        // The zero-size rectangle lets place flip a single point, so the glow starts in the top
        // corner on the picture's side. The radius is the card's diagonal, which brings the last
        // colour to the opposite corner.
        QRadialGradient gradient(
            place(QRectF(card.topLeft(), QSizeF())).topLeft(), std::hypot(card.width(), card.height()));
        gradient.setColorAt(0, colours.wine);
        gradient.setColorAt(0.55, colours.nearBlack);
        gradient.setColorAt(1, colours.slateBlue);
        painter.fillPath(shape, gradient);
    } else if (index == 1) {
        QLinearGradient gradient(card.topLeft(), card.bottomRight());
        gradient.setColorAt(0, colours.brightRed);
        gradient.setColorAt(1, colours.darkRed);
        painter.fillPath(shape, gradient);
    } else {
        const QColor fill
            = theme.dark ? theme.scheme.surface : (index == 4 ? colours.lightGrey : colours.onFeature);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(theme.scheme.outlineVariant, 1));
        painter.drawPath(shape);
    }
    const QColor ink = feature ? colours.onFeature : theme.scheme.onSurface;

    painter.save();
    // Clipping to the rounded shape cuts off the part of the watermark that hangs over the card's
    // edge.
    painter.setClipPath(shape);
    double iconSize = 0;
    if (index < 5) {
        const QImage &icon = icons_[size_t(index)];
        // Set even if the image failed to load, so the label keeps the same width with or without
        // an icon.
        iconSize = first ? (layout.compact ? 100 : layout.wide ? 150 : 118) : (layout.compact ? 48 : 58);
        if (!icon.isNull()) {
            // The watermark, turned and pushed out past the lower corner.
            const double mark = first ? 320 : 160;
            painter.save();
            painter.setOpacity(first ? 0.07 : 0.06);
            // Moving the origin to the mark's centre before rotating makes the image turn about
            // itself. For the 320 pixel mark the centre lies 57.6 pixels in from both edges, so a
            // good part falls outside.
            painter.translate(
                place(QRectF(card.left() + mark * 0.18, card.bottom() - mark * 0.18, 0, 0)).topLeft());
            // The angle is in radians and rotate wants degrees: -0.21 becomes about -12, a turn
            // anticlockwise.
            painter.rotate(-0.21 * 180 / M_PI);
            painter.drawImage(QRectF(-mark / 2, -mark / 2, mark, mark), icon);
            painter.restore();
            const double inset = first ? 20 : 14;
            painter.drawImage(
                place(QRectF(card.left() + inset, card.top() + inset, iconSize, iconSize)), icon);
        }
    } else {
        paintShelf(painter,
            place(QRectF(card.left() + 16, card.top() + 16, card.width() * 0.52, card.height() - 32)));
    }

    const LibrarySection &section = librarySections()[size_t(index)];
    const bool arabic = options_.arabic;
    const double inset = first ? 22 : 16;
    // These widths keep label and picture apart. On the last card the label begins exactly where
    // the shelf ends: at a width of 900 the shelf runs from 16 to 484, and the label, 400 wide,
    // from 484 to 884. On the first card 10 pixels remain between icon and label.
    const double labelWidth = index == 5 ? card.width() * 0.48 - inset * 2
        : first                          ? card.width() - inset - iconSize - 30
                                         : card.width() - inset * 2;
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(first ? (layout.narrowWindow ? 21 : 24) : 16);
    QFont count = font();
    count.setBold(true);
    count.setPixelSize(first ? (layout.compact ? 36
                               : layout.wide   ? 44
                                               : 38)
                             : (layout.narrowWindow ? 22 : 25));
    QFont description = font();
    description.setPixelSize(12);
    const QString titleText = inlineText(arabic, section.arabicTitle, section.englishTitle);
    const QString descriptionText
        = elidedLines(inlineText(arabic, section.arabicDescription, section.englishDescription), description,
            labelWidth, (index == 0 || index == 5) ? 3 : 1);
    const double titleHeight = QFontMetricsF(title).height();
    const double countHeight = QFontMetricsF(count).height();
    // The description was already broken into lines by elidedLines, so counting its line breaks
    // gives its height.
    const double descriptionHeight
        = QFontMetricsF(description).lineSpacing() * (descriptionText.count(u'\n') + 1);
    const double labelHeight = titleHeight + countHeight + descriptionHeight;
    // The first card's label hangs from the top to leave the bottom for chips; the others stand on
    // the bottom inset.
    const double top = first ? card.top() + inset : card.bottom() - inset - labelHeight;
    // AlignAbsolute stops Qt from swapping left and right itself in a right-to-left layout, which
    // would undo the choice made here.
    const int align = int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
    const auto draw = [&](const QFont &face, const QString &text, double y, double height, double opacity) {
        painter.setFont(face);
        painter.setPen(ink);
        painter.setOpacity(opacity);
        painter.drawText(
            place(QRectF(card.right() - inset - labelWidth, y, labelWidth, height)), align, text);
        // Put back to full, or the faded description would also dim the chips drawn after it.
        painter.setOpacity(1);
    };
    draw(title, QFontMetricsF(title).elidedText(titleText, Qt::ElideRight, labelWidth), top, titleHeight, 1);
    draw(count, countText(index), top + titleHeight, countHeight, 1);
    draw(description, descriptionText, top + titleHeight + countHeight, descriptionHeight, 0.74);

    if (first) {
        QFont chip = font();
        chip.setPixelSize(12);
        const QFontMetricsF metrics(chip);
        const QStringList titles = chipTitles();
        const double chipHeight = metrics.height() + 10;
        // Stacks the chips so that the last one ends at the bottom inset; the final 6 takes back
        // the gap counted after it. Three chips of height 25 start 109 pixels above the card's
        // bottom and end 22 above it.
        double y = card.bottom() - inset - (chipHeight + 6) * double(titles.size()) + 6;
        for (const QString &text : titles) {
            // The 20 reserved here is the padding added back to the pill's width below, so a pill
            // with an elided title still fits between the insets.
            const QString shown = metrics.elidedText(text, Qt::ElideRight, card.width() - inset * 2 - 20);
            const double chipWidth = metrics.horizontalAdvance(shown) + 20;
            const QRectF pill = place(QRectF(card.right() - inset - chipWidth, y, chipWidth, chipHeight));
            QColor glass = colours.onFeature;
            glass.setAlphaF(0.14);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glass);
            painter.drawRoundedRect(pill, chipHeight / 2, chipHeight / 2);
            painter.setFont(chip);
            painter.setPen(colours.onFeature);
            painter.drawText(pill, Qt::AlignCenter, shown);
            y += chipHeight + 6;
        }
    }
    painter.restore();
}

void LibraryReferenceGrid::paintShelf(QPainter &painter, const QRectF &box) const
{
    const LibraryColours colours = libraryColours(Theme::of(this));
    // The pen and brush changes stay inside this save and restore, so the label drawn next is
    // unaffected.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const ShelfSpine &spine : shelfSpines(box)) {
        painter.setBrush(colours.spines[size_t(spine.colour)]);
        painter.drawRoundedRect(spine.rect, 3, 3);
        painter.setBrush(colours.shelfBand);
        // Two thin bands cross each spine at 12 and 84 percent of its own height, 3 pixels in from
        // both sides; the narrowest spine, 12 wide, still has a band of 6.
        for (double at : { 0.12, 0.84 }) {
            painter.drawRect(QRectF(spine.rect.left() + 3, spine.rect.top() + spine.rect.height() * at,
                spine.rect.width() - 6, 2));
        }
    }
    painter.setBrush(colours.shelfBase);
    painter.drawRect(QRectF(box.left(), box.bottom() - 3, box.width(), 3));
    painter.restore();
}

} // namespace rarade::library

#include "moc_library_reference_grid.cpp"
