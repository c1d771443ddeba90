/*
 * Builds two kinds of register pieces. A status strip is a RegisterStrip whose content, an icon
 * tile, stacked texts and an end widget, is assembled by stripContent and handed to the base
 * constructor. The week is a set of ReferenceCards made once in the WorkdayCards constructor and
 * positioned by arrange, which asks perRow how many fit and then either measures or places them. A
 * card reports its index in the list of days to the callback; the selection is fixed at
 * construction, so changing it takes a new WorkdayCards.
 */
#include "app/ui/kit/work_strips.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

QLabel *textLabel(const QString &text, const TextStyle &style, const QColor &colour, QWidget *parent)
{
    // The strip is not told its language: a line that reads right to left keeps its dates as written.
    auto *label = new MeasuredLabel(writtenNumbers(text, text.isRightToLeft()), parent);
    // Plain text keeps any markup characters in a title or status from being read as formatting.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::of(parent).font(style));
    tint(label, colour);
    // Server texts mix scripts: an Arabic court name must not push an English line to the right.
    alignAtReadingStart(label);
    return label;
}

// The square tile of a work item's kind: the icon in white on a vertical gradient of its colour.
class WorkIconTile : public QWidget {
public:
    WorkIconTile(const QColor &colour, IconGlyph icon, QWidget *parent)
        : QWidget(parent)
        , colour_(colour)
        , icon_(std::move(icon))
    {
        // The widget is 52 by 54 and the tile a 44 square at (4, 2), which leaves 4 at each side,
        // 2 above and 8 below, most of it where the shadow falls.
        setFixedSize(44 + 8, 44 + 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const auto g = WorkStatusStrip::tileGradient(colour_);
        OfficeBox box;
        box.gradient = BoxGradient { { g[0], g[1], g[2] }, BoxGradient::Direction::vertical };
        box.corners = Corners::all(12);
        box.shadows = { { withAlpha(colour_, 80), QPointF(0, 3), 7 } };
        const QRectF square(4, 2, 44, 44);
        box.paint(painter, square, layoutDirection());
        paintGlyph(painter, square, icon_, 21, DesktopPalette::of(this).onBrand());
    }

private:
    QColor colour_;
    IconGlyph icon_;
};

// Runs while the strip's base class is still being initialised, so the strip cannot be the parent
// yet: the content starts without one and the theme is looked up with null. The texts take all the
// spare width, which pushes the end widget to the far edge.
QWidget *stripContent(const QString &title, const QString &subtitle, const QString &status,
    const QColor &colour, const IconGlyph &icon, QWidget *trailing)
{
    auto *content = new QWidget;
    const Theme &theme = Theme::of(nullptr);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *tile = new WorkIconTile(colour, icon, content);
    tile->setObjectName(QStringLiteral("tile"));
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel
        = textLabel(title, TextStyle { .size = 18, .weight = 900 }, theme.scheme.onSurface, content);
    titleLabel->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel);
    // An empty subtitle gets no label at all, so it leaves no gap, and a lookup of "subtitle"
    // among the children finds nothing.
    if (!subtitle.isEmpty()) {
        auto *sub = textLabel(
            subtitle, TextStyle { .size = 14, .weight = 600 }, theme.scheme.onSurfaceVariant, content);
        sub->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(sub);
    }
    auto *statusLabel = textLabel(status, TextStyle { .weight = 700 }, colour, content);
    statusLabel->setObjectName(QStringLiteral("status"));
    texts->addWidget(statusLabel);
    row->addLayout(texts, 1);
    if (trailing) {
        // The content becomes the parent, so the caller's widget is deleted together with it.
        trailing->setParent(content);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    } else {
        // Shown even when the strip does nothing on a tap.
        auto *chevron = new EndChevron(18, theme.scheme.onSurfaceVariant, content);
        chevron->setObjectName(QStringLiteral("chevron"));
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    return content;
}

} // namespace

std::array<QColor, 3> WorkStatusStrip::tileGradient(const QColor &colour)
{
    // A sheen at the top and a shade at the bottom of the tile's own colour.
    return { mixed(colour, DesktopPalette {}.onBrand(), 0.18), colour,
        mixed(colour, DesktopPalette {}.shade(), 0.22) };
}

WorkStatusStrip::WorkStatusStrip(const QString &title, const QString &subtitle, const QString &status,
    const QColor &colour, const IconGlyph &icon, std::function<void()> onTap, QWidget *trailing,
    QWidget *parent)
    : RegisterStrip(colour, false, std::move(onTap),
        stripContent(title, subtitle, status, colour, icon, trailing), parent)
{
}

int WorkdayCards::perRow(double width, double textScale, int count)
{
    const double s = 16 * textScale;
    // A card needs 3.2 times the scaled text size plus 52. The 6 is the gap, added to the width as
    // well because n cards have n - 1 gaps. At scale 1 a width of 760 gives 766 / 109.2, so 7
    // cards; at scale 1.5 it gives 766 / 134.8, so 5.
    const int n = int(std::floor((width + 6) / (s * 3.2 + 52 + 6)));
    // At least one card per row, however narrow the width. The inner max keeps the upper bound
    // from falling below the lower one when count is 0, which std::clamp does not allow.
    return std::clamp(n, 1, std::max(1, count));
}

QString WorkdayCards::weekdayName(int position, bool arabic)
{
    static const std::array<const char *, 7> keys { "workdaySun", "workdayMon", "workdayTue", "workdayWed",
        "workdayThu", "workdayFri", "workdaySat" };
    // A position outside the week gives an empty string instead of reading past the table.
    if (position < 0 || position >= 7) {
        return {};
    }
    return Strings::forLanguage(arabic)(QLatin1String(keys[std::size_t(position)]));
}

namespace {

class SpiralCalendar : public QWidget {
public:
    explicit SpiralCalendar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintArtwork(painter, QRectF(rect()), QStringLiteral("spiral_calendar"));
    }
};

// The weekday name comes from position and the number from day, with no check that they agree, so
// the caller's list must start on a Sunday and run in order.
QWidget *dayContent(const QDate &day, int position, int count, bool arabic, bool selected, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    const QColor colour = selected ? theme.scheme.onPrimary : theme.scheme.onSurface;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addStretch(1);
    top->addWidget(new SpiralCalendar(content), 0, Qt::AlignVCenter);
    auto *name = new QLabel(WorkdayCards::weekdayName(position, arabic), content);
    name->setFont(theme.font(TextStyle { .weight = 700 }));
    top->addWidget(name, 0, Qt::AlignVCenter);
    top->addStretch(1);
    column->addLayout(top);
    auto *date = new QLabel(QString::number(day.day()), content);
    date->setObjectName(QStringLiteral("day"));
    date->setFont(theme.font(TextStyle { .size = 20, .weight = 700 }));
    date->setAlignment(Qt::AlignCenter);
    column->addWidget(date);
    auto *hearings = new QLabel(Strings::forLanguage(arabic)(QStringLiteral("workdayHearings"))
            + QStringLiteral(" · ") + QString::number(count),
        content);
    hearings->setObjectName(QStringLiteral("count"));
    hearings->setAlignment(Qt::AlignCenter);
    column->addWidget(hearings);
    // Runs after the name, date and count labels exist, since it colours whatever labels it finds
    // under content at that moment.
    for (QLabel *label : content->findChildren<QLabel *>()) {
        tint(label, colour);
    }
    content->setMinimumHeight(64);
    return content;
}

} // namespace

WorkdayCards::WorkdayCards(std::vector<QDate> days, std::vector<int> counts, bool arabic,
    std::optional<int> selected, std::function<void(int)> onSelect, QWidget *parent)
    : LayoutWidget(parent)
{
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int index = int(i);
        // An index outside the list matches no card, so nothing is selected.
        const bool isSelected = selected && *selected == index;
        std::function<void()> tap;
        // tap stays empty without a callback. Wrapping an empty onSelect would give a function
        // that tests as set and throws when called.
        if (onSelect) {
            tap = [onSelect, index] { onSelect(index); };
        }
        // A day beyond the end of counts shows 0, so counts may be shorter than days.
        auto *card = new ReferenceCard(
            dayContent(days[i], index, i < counts.size() ? counts[i] : 0, arabic, isSelected, parent),
            isSelected, false, std::move(tap), QMargins(0, 0, 0, 0), this);
        card->setObjectName(QStringLiteral("workday-%1").arg(index));
        if (isSelected) {
            card->setAccessibleDescription(Strings::forLanguage(arabic)(QStringLiteral("workdaySelected")));
        }
        cards_.push_back(card);
    }
}

// One pass serves both measuring and placing: the height returned is the same either way, and
// cards move only when apply is true. Rows are filled in index order.
int WorkdayCards::arrange(int width, bool apply) const
{
    const int count = int(cards_.size());
    if (count == 0) {
        return 0;
    }
    const int per = perRow(width, Theme::of(this).scaler.factor(), count);
    // The last row keeps empty places so that its cards are as wide as the others.
    const double cardWidth = (width - (per - 1) * 6.0) / per;
    int y = 0;
    for (int first = 0; first < count; first += per) {
        if (first > 0) {
            y += 6;
        }
        const int last = std::min(count, first + per);
        int rowHeight = 0;
        for (int i = first; i < last; ++i) {
            // A row is as high as its tallest card. heightForWidth can be -1 for a widget that has
            // none, so the size hint is taken into account too.
            rowHeight = std::max(rowHeight, cards_[i]->heightForWidth(int(cardWidth)));
            rowHeight = std::max(rowHeight, cards_[i]->sizeHint().height());
        }
        if (apply) {
            for (int i = first; i < last; ++i) {
                const double x = (i - first) * (cardWidth + 6);
                // Both edges are rounded rather than the width, so rounding errors do not add up.
                // With 3 cards in a width of 400, each is 129.33 wide and they span 0 to 129, 135
                // to 265 and 271 to 400, ending exactly at the edge.
                const int x0 = int(std::lround(x)), x1 = int(std::lround(x + cardWidth));
                // Mirrors only the horizontal position, so in a right-to-left layout the first day
                // stands at the right; the height of 1 in the outer rectangle has no effect.
                cards_[i]->setGeometry(QStyle::visualRect(
                    layoutDirection(), QRect(0, 0, width, 1), QRect(x0, y, x1 - x0, rowHeight)));
            }
        }
        y += rowHeight;
    }
    return y;
}

} // namespace rarade

#include "moc_work_strips.cpp"
