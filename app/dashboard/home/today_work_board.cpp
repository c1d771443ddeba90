/*
 * Lays out work items in one of three modes: four lanes as a board, the same lanes one under
 * another as a list, or a calendar with the entries of one chosen day. The functions at the top
 * hold the size rules and the day arithmetic, and rebuild turns their results into widgets. A
 * change of mode, chosen day, window width or body width ends in rebuild, which discards the
 * header and the content and makes both anew. builtWindow_ and builtWidth_ record the widths of
 * the last build, so that a resize that changes neither starts no new one.
 */
#include "app/dashboard/home/today_work_board.h"

#include "app/dashboard/home/dashboard_blocks.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_context.h"
#include "app/ui/palette.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <map>

namespace rarade {

namespace today_work_board {

// Each result divides the four lanes evenly, so no line is left part full: a body of 570 or more
// gets one line of 4, 400 to 569 gets two lines of 2, and less gets 1. List mode and compact
// boards stay at 1 whatever the width.
int lanesPerLine(int bodyWidth, int mode, bool compact)
{
    if (mode == listMode || compact) {
        return 1;
    }
    return bodyWidth >= 570 ? 4 : bodyWidth >= 400 ? 2 : 1;
}

// Shares out what the gaps leave; the 8 must match the spacing fillLanes gives its lines. At 600
// with 4 to a line this is (600 - 24) / 4 = 144. The division rounds down, so lanes may fall short
// of the width but do not overrun it: at 571 each gets 136 and 3 pixels remain.
int laneWidth(int bodyWidth, int perLine)
{
    return (bodyWidth - (perLine - 1) * 8) / perLine;
}

// Looks at the window's width, while the number of lanes follows the body's. A window of 900 with
// a body of 500 therefore has two lanes to a line, each at least 205 high.
int laneMinHeight(int mode, bool compact, int windowWidth)
{
    return mode == boardMode && !compact && windowWidth >= 800 ? 205 : 64;
}

// The binary search needs the days in ascending order, which calendarSpan sees to; a span filled
// in another way has to be sorted as well.
bool CalendarSpan::has(const QDate &day) const
{
    return std::binary_search(days.begin(), days.end(), day);
}

// A chosen day that no longer has work gives way to the first day that does. fillCalendar calls
// this only after ruling out an empty span.
QDate CalendarSpan::opening(const std::optional<QDate> &selected) const
{
    return selected && has(*selected) ? *selected : first();
}

// Reduces the items to their distinct local days in ascending order; items without a date are left
// out. Work on the 5th, the 3rd and the 5th again sorts to 3, 5, 5 and ends as 3, 5. The sort must
// come first, since unique drops only repeats that stand next to each other.
CalendarSpan calendarSpan(const std::vector<TodayWorkItem> &items)
{
    CalendarSpan span;
    for (const TodayWorkItem &item : items) {
        if (item.date) {
            span.days.push_back(item.date->toLocalTime().date());
        }
    }
    std::sort(span.days.begin(), span.days.end());
    span.days.erase(std::unique(span.days.begin(), span.days.end()), span.days.end());
    return span;
}

} // namespace today_work_board

using namespace today_work_board;

namespace {

// How a lane presents itself: its name in both languages, its icon, and a colour for the light and
// for the dark theme, each with the alpha in the top byte.
struct LaneLook {
    const char *arabic;
    const char *english;
    const char *icon;
    QRgb light;
    QRgb dark;
};

// The position in this table is the lane number the items carry, so rows can't be reordered here
// alone. Lane 0 is also the one that entry treats as urgent.
constexpr LaneLook lanes[4] = {
    { "عاجل", "Urgent", "warning", 0xFFB3261E, 0xFFF2B8B5 },
    { "قريبًا", "Upcoming", "schedule", 0xFFB25E00, 0xFFFFC870 },
    { "قيد التنفيذ", "In progress", "refresh", 0xFF1A56A8, 0xFF9CC4FF },
    { "منجزة", "Completed", "check_circle", 0xFF1E7B34, 0xFF8FD9A0 },
};

QColor laneColor(int lane, bool dark)
{
    // The clamp keeps a number outside the table from reading past it: 7 gets the colour of lane
    // 3, and -1 that of lane 0.
    const LaneLook &look = lanes[std::clamp(lane, 0, 3)];
    return QColor::fromRgba(dark ? look.dark : look.light);
}

// Plain text, so a title with angle brackets shows as it was typed. Word wrap makes the label's
// height depend on its width, which is why rebuild asks the layout for the height at a given
// width.
UserText *text(const QString &content, TextStyle style, QWidget *parent)
{
    auto *label = new UserText(content, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A title in the other language still starts at the reading edge of the board.
    alignAtReadingStart(label);
    return label;
}

// A rounded box tinted with its lane's colour.
class LaneBox : public QWidget {
public:
    LaneBox(QColor color, bool dark, QWidget *parent)
        : QWidget(parent)
        , color_(color)
        , dark_(dark)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = color_;
        fill.setAlphaF(dark_ ? 0.18 : 0.08);
        painter.setBrush(fill);
        painter.setPen(QPen(color_, 1));
        // The half pixel inset puts the one pixel outline on pixel centres; drawn on the widget's
        // very edge, part of it would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QColor color_;
    bool dark_;
};

using EntryCard = Tappable<PlainCard>;

} // namespace

// The object name is what the lookup in of searches for, so the two strings must stay the same.
TodayWorkModeStore::TodayWorkModeStore(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("today-work-modes"));
}

// Gives each owner one store, made at the first call and deleted with the owner as its child. Only
// direct children are searched, so a store that belongs to an object further down is not picked
// up. As the store outlives any single board, a board built later for the same owner can find its
// mode again.
TodayWorkModeStore *TodayWorkModeStore::of(QObject *owner)
{
    auto *store = owner->findChild<TodayWorkModeStore *>(
        QStringLiteral("today-work-modes"), Qt::FindDirectChildrenOnly);
    return store ? store : new TodayWorkModeStore(owner);
}

// No value means that nothing was chosen under this title yet, and the caller's own default
// stands. Boards that share a store and a title share the choice too.
std::optional<int> TodayWorkModeStore::mode(const QString &title) const
{
    const auto found = modes_.constFind(title);
    return found == modes_.constEnd() ? std::nullopt : std::optional<int>(*found);
}

void TodayWorkModeStore::setMode(const QString &title, int mode)
{
    modes_.insert(title, mode);
}

TodayWorkBoard::TodayWorkBoard(const PageContext &context, TodayWorkBoardOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("today-work-board"));
    setLayoutDirection(readingDirection(options_.arabic));
    if (options_.modes) {
        mode_ = options_.modes->mode(options_.title).value_or(mode_);
    }
    // Checked after the stored mode is read, because a calendar choice may have been kept by a
    // board that offered one. Only this board falls back; the store keeps its value.
    if (mode_ == calendarMode && !options_.calendarOffered) {
        mode_ = boardMode;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new PlainCard(this);
    outer->addWidget(card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    header_ = new QWidget(card);
    layout->addWidget(header_);
    body_ = new QWidget(card);
    body_->setObjectName(QStringLiteral("today-work-body"));
    layout->addWidget(body_);
    // The card's layout decides the body's width, so the body's own resize events are watched as
    // well as those of this widget.
    body_->installEventFilter(this);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(140);
    connect(animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { body_->setFixedHeight(value.toInt()); });
    // Comes last because it uses header_, body_ and animation_.
    rebuild();
}

// Stores the choice under the board's title before building, so a later board with the same store
// and title opens in this mode.
void TodayWorkBoard::selectMode(int mode)
{
    if (options_.modes) {
        options_.modes->setMode(options_.title, mode);
    }
    mode_ = mode;
    rebuild();
}

void TodayWorkBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The minimum height of the lanes depends on the window's width, which can change while the
    // body's width stays the same.
    if (windowWidth(this) != builtWindow_) {
        rebuild();
    }
}

bool TodayWorkBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The lanes follow the body's width; its height is ours to set.
    if (watched == body_ && event->type() == QEvent::Resize && body_->width() != builtWidth_) {
        // rebuild sets the body's height, which sends a resize here again. builtWidth_ already
        // holds the current width by then, so that resize does not start another build.
        rebuild();
    }
    return QWidget::eventFilter(watched, event);
}

void TodayWorkBoard::rebuild()
{
    const Theme &theme = Theme::of(this);
    // A widget accepts a new layout only once the old one is deleted. Deleting a layout leaves its
    // widgets in place, so they are removed separately right after.
    delete header_->layout();
    qDeleteAll(header_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // The chips wrap under the title on a narrow window rather than widen the page.
    auto *stack = new QVBoxLayout(header_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto *head = new QHBoxLayout;
    stack->addLayout(head);
    auto *chips = new WrappingRow(8, header_);
    stack->addWidget(chips);
    auto *icon = new QLabel(header_);
    icon->setPixmap(glyphIcon(filledIcon("work"), 24, theme.scheme.error).pixmap(24, 24));
    head->addWidget(icon);
    auto *title = text(options_.title, TextStyle { .size = 18, .weight = 800 }, header_);
    title->setObjectName(QStringLiteral("today-work-title"));
    head->addWidget(title, 1);
    // The index in this list is used as the mode number, so the order must match the mode
    // constants. Calendar comes last, which lets it be left out without shifting the other two.
    std::vector<std::pair<const char *, const char *>> modes { { "بطاقات", "Board" }, { "قائمة", "List" } };
    if (options_.calendarOffered) {
        modes.emplace_back("تقويم", "Calendar");
    }
    for (int index = 0; index < int(modes.size()); ++index) {
        shortcut_filter::ChipOptions chip;
        chip.selectedColor = theme.scheme.error;
        chip.labelStyle = TextStyle { .size = 13,
            .weight = 600,
            .color = index == mode_ ? DesktopPalette::of(this).onBrand() : std::optional<QColor>() };
        // The chip's new state is ignored: a tap on the selected chip chooses the same mode again,
        // so one mode is always selected.
        auto *button = shortcut_filter::shortcutFilter(
            inlineText(options_.arabic, modes[index].first, modes[index].second),
            [this, index](bool) { selectMode(index); }, index == mode_, chip, header_);
        button->setObjectName(QStringLiteral("today-work-mode-%1").arg(index));
        chips->add(button);
    }

    // Read before anything is replaced, as the height from which the animation starts.
    const int before = body_->height();
    delete content_;
    // The pointer led into the content just deleted. fillCalendar sets it again when there is a
    // calendar to show.
    calendar_ = nullptr;
    content_ = new QWidget(body_);
    auto *layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Recorded before the content is filled, because fillLanes reads builtWindow_, and before the
    // height is set, because eventFilter compares with builtWidth_.
    builtWidth_ = body_->width();
    builtWindow_ = windowWidth(this);
    if (mode_ == calendarMode) {
        fillCalendar(layout);
    } else {
        // The lower bound of 1 keeps a body without any width from giving the lanes a width of
        // zero.
        fillLanes(layout, std::max(1, builtWidth_));
    }
    // Wrapped titles need the height at the body's width, not the natural one.
    const int width = std::max(1, builtWidth_);
    const int after
        = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    // The content is not in a layout of the body, so it is placed by hand at the full width.
    content_->setGeometry(0, 0, width, after);
    // A child added to a parent that is already visible stays hidden until it is shown.
    content_->show();
    // The height is set at once when motion is reduced, the board is not visible or nothing
    // changes. Both branches stop a running animation first, since its next step would otherwise
    // overwrite the new height.
    if (theme.reducedMotion || !isVisible() || before == after) {
        animation_->stop();
        body_->setFixedHeight(after);
    } else {
        animation_->stop();
        animation_->setStartValue(before);
        animation_->setEndValue(after);
        animation_->start();
    }
}

// Each lane goes through the items twice, once to count them for its heading and once to add their
// cards in the order given. An empty lane keeps its box and shows a notice. An item with a lane
// number outside 0 to 3 appears in none of them.
void TodayWorkBoard::fillLanes(QVBoxLayout *layout, int width)
{
    const bool dark = Theme::of(this).dark;
    const int perLine = lanesPerLine(width, mode_, options_.compact);
    const int laneW = laneWidth(width, perLine);
    const int minHeight = laneMinHeight(mode_, options_.compact, builtWindow_);
    QHBoxLayout *line = nullptr;
    for (int lane = 0; lane < 4; ++lane) {
        // Lane 0 starts a line whatever perLine is, so line is set before its first use. With 2 to
        // a line, lanes 0 and 2 start new lines, giving 0 and 1, then 2 and 3.
        if (lane % perLine == 0) {
            line = new QHBoxLayout;
            line->setSpacing(8);
            line->setAlignment(Qt::AlignLeading | Qt::AlignTop);
            layout->addLayout(line);
        }
        const QColor color = laneColor(lane, dark);
        auto *box = new LaneBox(color, dark, content_);
        box->setObjectName(QStringLiteral("today-work-lane-%1").arg(lane));
        box->setFixedWidth(laneW);
        box->setMinimumHeight(minHeight);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(10, 8, 10, 8);
        column->setSpacing(4);
        auto *heading = new QHBoxLayout;
        auto *icon = new QLabel(box);
        icon->setPixmap(glyphIcon(filledIcon(lanes[lane].icon), 18, color).pixmap(18, 18));
        heading->addWidget(icon);
        int count = 0;
        for (const TodayWorkItem &item : options_.items) {
            count += item.lane == lane;
        }
        auto *name = text(inlineText(options_.arabic, lanes[lane].arabic, lanes[lane].english)
                + QStringLiteral("  (") + QString::number(count) + QLatin1Char(')'),
            TextStyle { .size = 14, .weight = 700, .color = color }, box);
        name->setObjectName(QStringLiteral("today-work-lane-name"));
        heading->addWidget(name, 1);
        column->addLayout(heading);
        if (count == 0) {
            auto *empty = text(
                inlineText(options_.arabic, "لا توجد أعمال", "No items"), TextStyle { .size = 12 }, box);
            empty->setObjectName(QStringLiteral("today-work-empty"));
            column->addWidget(empty);
        }
        for (const TodayWorkItem &item : options_.items) {
            if (item.lane == lane) {
                column->addWidget(entry(item, box));
            }
        }
        // The stretch holds the entries at the top when the box is taller than they need, as its
        // minimum height can make it.
        column->addStretch(1);
        line->addWidget(box);
    }
}

void TodayWorkBoard::fillCalendar(QVBoxLayout *layout)
{
    const CalendarSpan span = calendarSpan(options_.items);
    if (span.days.empty()) {
        auto *empty = text(inlineText(options_.arabic, "لا توجد أعمال مجدولة", "No scheduled work"),
            TextStyle { .size = 13 }, content_);
        empty->setObjectName(QStringLiteral("today-work-empty"));
        layout->addWidget(empty);
        return;
    }
    auto *calendar = new forms::DayCalendar(options_.arabic, content_);
    calendar_ = calendar;
    calendar->setObjectName(QStringLiteral("today-work-calendar"));
    calendar->setFixedWidth(330);
    calendar->setDateRange(span.first(), span.last());
    QTextCharFormat idle;
    idle.setForeground(DesktopPalette::of(this).idleDay());
    // The months shown around the span too: a day outside it refuses the choice as well.
    for (QDate day = span.first().addDays(-42); day <= span.last().addDays(42); day = day.addDays(1)) {
        // With work on the 3rd and the 10th, the walk starts 42 days before the 3rd, ends 42 days
        // after the 10th and gives every day but those two the idle look.
        if (!span.has(day)) {
            calendar->setDateTextFormat(day, idle);
        }
    }
    const QDate shown = span.opening(selected_);
    // Set before selectionChanged is connected, so opening on this day is not taken for a choice
    // by the user.
    calendar->setSelectedDate(shown);
    layout->addWidget(calendar, 0, Qt::AlignLeading);
    auto *entries = new QWidget(content_);
    auto *list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    // The same conversion to a local day as in calendarSpan. With another one, a day offered in
    // the calendar could turn out to have no entries.
    for (const TodayWorkItem &item : options_.items) {
        if (item.date && item.date->toLocalTime().date() == shown) {
            list->addWidget(entry(item, entries));
        }
    }
    layout->addWidget(entries);
    connect(calendar, &QCalendarWidget::selectionChanged, this, [this, calendar, span, shown] {
        const QDate day = calendar->selectedDate();
        if (!span.has(day)) {
            // Days without work refuse the choice.
            QSignalBlocker block(calendar);
            // Signals are blocked here, so going back to the shown day does not call this handler
            // again.
            calendar->setSelectedDate(shown);
            return;
        }
        if (day != shown) {
            // Kept in the board and not in the calendar, so it survives the rebuild, which opens
            // on this day.
            selected_ = day;
            // Queued because rebuild deletes the very calendar whose signal is being handled, so
            // the handler has to return first. The call is dropped if the board is deleted before
            // it runs.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        }
    });
}

QWidget *TodayWorkBoard::entry(const TodayWorkItem &item, QWidget *parent)
{
    // The card holds its own copies of the callback and the item, so a later tap does not depend
    // on the reference passed in.
    auto open = options_.open;
    auto *card = new EntryCard(
        [open, item] {
            if (open) {
                open(item);
            }
        },
        parent);
    card->setObjectName(QStringLiteral("today-work-entry"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    const bool urgent = item.lane == 0;
    if (urgent) {
        row->addWidget(new PriorityPulse(card, &context_.timers()));
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    TextStyle style { .size = 13, .weight = urgent ? 700 : 500 };
    // Other lanes leave the colour unset, so their titles keep the text's default.
    if (urgent) {
        style.color = laneColor(0, Theme::of(this).dark);
    }
    auto *title = text(item.title, style, card);
    title->setObjectName(QStringLiteral("today-work-entry-title"));
    texts->addWidget(title);
    // An item without a date gets no date line at all. The day is the local one, so it agrees with
    // the day under which the calendar lists the item.
    if (item.date) {
        const QDate day = item.date->toLocalTime().date();
        const QString when = options_.arabic ? WesternDigitArabicMaterial::westernDigits(
                                 QLocale(QLocale::Arabic).toString(day, QLocale::ShortFormat))
                                             : QLocale(QLocale::English).toString(day, QLocale::ShortFormat);
        auto *date = text(when, TextStyle { .size = 11 }, card);
        date->setObjectName(QStringLiteral("today-work-entry-date"));
        texts->addWidget(date);
    }
    row->addLayout(texts, 1);
    return card;
}

} // namespace rarade
