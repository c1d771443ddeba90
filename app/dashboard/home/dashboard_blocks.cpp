/*
 * Builds the dashboard's widgets from a ModulePageState and the parsed answer: cards, metric
 * tiles, a month calendar, short record lists and the case status ring. The dates, counts and
 * permission choices come from dashboard_rules, and the functions here turn them into laid-out
 * widgets. A widget's look is settled when it is built, so the calendar's arrows and days do not
 * repaint themselves: they write the month or day to the state, and the change shows when the
 * calendar is built again. Taps on records go to the state's openRecord, and a day may also push a
 * page through openNamed.
 */
#include "app/dashboard/home/dashboard_blocks.h"

#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/home_rows.h"
#include "app/modules/module_page_state.h"
#include "app/modules/record_table.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/office_days.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

// Measures the top-level window because a widget still being built has no laid-out width of its
// own yet. A null widget gives 0, which callers comparing against a breakpoint take as the
// narrowest case.
int windowWidth(const QWidget *widget)
{
    return widget ? widget->window()->width() : 0;
}

namespace {

UserText *text(const QString &content, TextStyle style, QWidget *parent)
{
    auto *label = new UserText(content, style, parent);
    // Record titles and names may hold characters such as < and &. Without the plain format a
    // label guesses whether its content is markup and could drop or restyle part of it.
    label->setTextFormat(Qt::PlainText);
    alignAtReadingStart(label);
    return label;
}

QString stringKey(const char *key)
{
    return QString::fromLatin1(key);
}

// A glyph in a circle or rounded square tinted with its own colour.
class TintedIcon : public QWidget {
public:
    // The alpha, from 0 to 1, thins the background alone; the glyph is drawn in the full colour.
    // The box is the fixed outer size and should exceed iconSize, as in 44 around 23 for the
    // metric tiles, so that the tint shows around the glyph.
    TintedIcon(
        IconGlyph glyph, QColor color, int iconSize, int box, bool circle, double alpha, QWidget *parent)
        : QWidget(parent)
        , color_(color)
        , circle_(circle)
        , alpha_(alpha)
    {
        setFixedSize(box, box);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new GlyphIcon(std::move(glyph), iconSize, color, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = color_;
        fill.setAlphaF(alpha_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        if (circle_) {
            painter.drawEllipse(rect());
        } else {
            painter.drawRoundedRect(rect(), 8, 8);
        }
    }

private:
    QColor color_;
    bool circle_;
    double alpha_;
};

// The widget is 20 high with its line across the middle, so it brings its own space above and
// below. That is why DashboardCard adds either a divider or a spacing, not both.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(withAlpha(Theme::of(this).scheme.onSurface, 30));
        painter.drawLine(0, height() / 2, width(), height() / 2);
    }
};

using TapRow = Tappable<QWidget>;

// The tile's object name is built from the answer's key, not from the label: the cases metric
// becomes dashboard-metric-cases_total. Renaming a key in the metrics table therefore renames the
// widget too.
QWidget *metricTile(
    const Strings &strings, const dashboard::Metric &metric, const QString &value, QWidget *parent)
{
    auto *tile = new PlainCard(parent);
    tile->setObjectName(QStringLiteral("dashboard-metric-") + stringKey(metric.key));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(20, 14, 20, 22);
    row->setSpacing(12);
    row->addWidget(
        new TintedIcon(filledIcon(metric.icon), Theme::of(parent).scheme.error, 23, 44, true, 0.08, tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Wrapped, not cut: on a phone's narrow tile the label takes a second line.
    auto *label = text(strings(stringKey(metric.label)), TextStyle { .size = 12 }, tile);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("metric-label"));
    texts->addWidget(label);
    auto *shown = text(value, TextStyle { .size = 22, .weight = 800 }, tile);
    shown->setObjectName(QStringLiteral("metric-value"));
    texts->addWidget(shown);
    // The stretch gives the text column all the width left beside the icon, which the wrapping
    // label needs to break as late as it can.
    row->addLayout(texts, 1);
    return tile;
}

} // namespace

// The card becomes the parent of the content and so deletes it along with itself. Null content is
// allowed and leaves a card with a heading alone; content() then returns null as well.
DashboardCard::DashboardCard(const Heading &heading, QWidget *content, QWidget *parent)
    : PlainCard(parent)
    , content_(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 16, 22, 24);
    layout->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(heading.tinted ? 10 : 8);
    if (heading.tinted) {
        row->addWidget(new TintedIcon(heading.icon, heading.color, heading.iconSize, 36, false, 0.09, this));
    } else {
        row->addWidget(new GlyphIcon(heading.icon, heading.iconSize, heading.color, this));
    }
    auto *title = text(heading.title, TextStyle { .size = 16, .weight = 700 }, this);
    title->setObjectName(QStringLiteral("card-title"));
    row->addWidget(title, 1);
    layout->addLayout(row);
    if (heading.divider) {
        layout->addWidget(new Divider(this));
    } else {
        layout->addSpacing(12);
    }
    if (content) {
        content->setParent(this);
        layout->addWidget(content);
    }
    // A card stretched to its row's height keeps its heading and content at the top.
    layout->addStretch();
}

// The look is copied and stays fixed for the widget's life. The minimum of 24 by 28 is what
// paintEvent draws: a circle 24 across, a gap of 1 and a mark 3 high.
CalendarDay::CalendarDay(Look look, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , look_(look)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("calendar-day-%1").arg(look.day));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 28);
}

void CalendarDay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme &theme = Theme::of(this);
    // Centres the 28-high block of circle and mark, not the circle alone. In a row 44 high the
    // circle runs from 8 to 32 and the mark from 33 to 36. The lower bound of 0 keeps the circle's
    // top inside a cell that is too short.
    const QRectF circle(width() / 2.0 - 12, std::max(0.0, (height() - 28) / 2.0), 24, 24);
    if (look_.selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.scheme.error);
        painter.drawEllipse(circle);
    } else if (look_.today) {
        painter.setPen(QPen(theme.scheme.error, 1.3));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half its pen width of 1.3, so the stroke's outer edge matches the
        // filled circle of a selected day and is not clipped.
        painter.drawEllipse(circle.adjusted(0.65, 0.65, -0.65, -0.65));
    }
    QFont font = theme.font(TextStyle { .size = 12, .weight = look_.selected || look_.today ? 700 : 400 });
    painter.setFont(font);
    painter.setPen(look_.selected ? DesktopPalette::of(this).onBrand() : theme.scheme.onSurface);
    painter.drawText(circle, Qt::AlignCenter, QString::number(look_.day));
    if (look_.marked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.scheme.secondary);
        painter.drawEllipse(QRectF(width() / 2.0 - 1.5, circle.bottom() + 1, 3, 3));
    }
}

// Acts on release, so a press dragged off the cell before letting go does nothing. An empty onTap
// is allowed and makes the day inert.
void CalendarDay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

namespace dashboard {

// The name and arguments are taken by value so that the coroutine owns them however long it is
// suspended. The state and navigator are references, so they must still exist whenever the
// coroutine uses them.
Task<> openNamed(ModulePageState &state, Navigator &navigator, QString name, Json args)
{
    auto opened = navigator.pushNamed(std::move(name), std::move(args));
    co_await state.untilClosed(std::move(opened));
}

QWidget *metrics(ModulePageState &state, const Json &answer, QWidget *parent)
{
    const PageContext &context = state.context();
    const std::vector<std::pair<Metric, QString>> shown
        = shownMetrics(answer, [&context](const QString &p) { return context.can(p); });
    // Callers must be ready for null: it means no metric is both permitted and present as a
    // number, and no empty grid is made.
    if (shown.empty()) {
        return nullptr;
    }
    const bool lawyer = context.session().role() == QLatin1String("LAWYER");
    // A lawyer gets one column at any width; other roles follow metricColumns. The role is
    // captured by value because the grid may ask for its columns after this function has returned.
    auto *grid = new FlowGrid(
        { .columns = [lawyer](int width) { return lawyer ? 1 : metricColumns(width); }, .gap = 12 }, parent);
    grid->setObjectName(QStringLiteral("dashboard-metrics"));
    for (const auto &[metric, value] : shown) {
        grid->add(metricTile(context.strings(), metric, value, grid));
    }
    return grid;
}

QWidget *calendar(ModulePageState &state, const Json &answer, bool home, QWidget *parent)
{
    const PageContext &context = state.context();
    const Strings &strings = context.strings();
    const bool arabic = context.isArabic();
    // The answer's own date comes before the device's clock, so the day marked as today agrees
    // with the data shown. The local clock serves when the answer has no readable date.
    const QDate today = answerDay(answer).value_or(context.clock().nowUtc().toLocalTime().date());
    // The month is held as its first day, which monthOffset relies on. Month and selected day are
    // separate in the state, so stepping to another month keeps the selection, and it shows again
    // when its month returns.
    const QDate month = state.calendarMonth().value_or(QDate(today.year(), today.month(), 1));
    const QDate selected = state.selectedDay().value_or(today);
    const int offset = monthOffset(month, arabic);
    const int days = month.daysInMonth();
    const QSet<int> marked = markedDays(answer, month);

    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("dashboard-calendar"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *title = new QHBoxLayout;
    ModulePageState *page = &state;
    const auto stepButton = [&](const char *name, const char *tip, int step) {
        auto *button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(32, 32);
        button->setAutoRaise(true);
        button->setToolTip(strings(QString::fromLatin1(tip)));
        // The layout mirrors in Arabic: the back chevron points to the reading start.
        const bool pointsLeft = (step < 0) != arabic;
        // In Arabic the step of -1 makes pointsLeft false and picks the right chevron; in the
        // other layout the same step picks the left one.
        button->setIcon(glyphIcon(filledIcon(pointsLeft ? "chevron_left" : "chevron_right"), 22,
            Theme::of(parent).scheme.onSurface));
        // The page is the connection's context object, so the connection ends with it. The month
        // and step are captured by value; adding months to a first day stays on a first day and
        // crosses years, as from 1 December to 1 January.
        QObject::connect(button, &QToolButton::clicked, page,
            [page, month, step] { page->setCalendarMonth(month.addMonths(step)); });
        return button;
    };
    title->addWidget(stepButton("calendar-previous", "previousMonth", -1));
    auto *heading = text(strings(QStringLiteral("month%1").arg(month.month())) + QLatin1Char(' ')
            + QString::number(month.year()),
        TextStyle { .size = 15, .weight = 700 }, box);
    heading->setObjectName(QStringLiteral("calendar-title"));
    heading->setAlignment(Qt::AlignCenter);
    title->addWidget(heading, 1);
    title->addWidget(stepButton("calendar-next", "nextMonth", 1));
    layout->addLayout(title);

    // Seven columns without a gap, the same as the day grid below, keep the weekday names above
    // their days. Change both grids together.
    auto *weekdays = new FlowGrid({ .columns = [](int) { return 7; }, .gap = 0 }, box);
    weekdays->setObjectName(QStringLiteral("calendar-weekdays"));
    const QStringList sunFirst { QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"),
        QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat") };
    for (int i = 0; i < 7; ++i) {
        // Turns the Sunday-first list into a Saturday-first one: in Arabic i = 0 reads index 6,
        // sat, and i = 1 reads index 0, sun. The order must agree with monthOffset, or the days
        // stand under the wrong names.
        const QString key = sunFirst[arabic ? (i + 6) % 7 : i];
        auto *day = text(strings(key), TextStyle { .size = 11 }, weekdays);
        day->setAlignment(Qt::AlignCenter);
        day->setObjectName(QStringLiteral("weekday-") + key);
        weekdays->add(day);
    }
    layout->addWidget(weekdays);

    // All three heights leave room for the 28 that a CalendarDay needs. Off the home, a window at
    // least 1250 wide gets the tightest rows, 29.
    const int rowHeight = home ? 44 : windowWidth(parent) >= 1250 ? 29 : 36;
    auto *grid = new FlowGrid({ .columns = [](int) { return 7; }, .gap = 0, .fixedHeight = rowHeight }, box);
    grid->setObjectName(QStringLiteral("calendar-grid"));
    const QString role = context.session().role();
    const bool opensDay = role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER");
    Navigator *navigator = &context.navigator();
    for (int cell = 0; cell < calendarCells(offset, days); ++cell) {
        // With an offset of 3, cell 0 gives day -2 and cell 3 gives day 1. Cells outside the month
        // still get an empty widget, since the grid places its children in sequence and skipping
        // one would shift the following days.
        const int day = cell + 1 - offset;
        if (day < 1 || day > days) {
            auto *empty = new QWidget(grid);
            empty->setObjectName(QStringLiteral("calendar-empty"));
            grid->add(empty);
            continue;
        }
        const QDate date(month.year(), month.month(), day);
        // A day that is both today and selected counts as selected, so it gets the filled circle
        // and not the ring.
        CalendarDay::Look look { .day = day,
            .selected = date == selected,
            .today = date == today && date != selected,
            .marked = marked.contains(day) };
        grid->add(new CalendarDay(
            look,
            [page, navigator, month, date, opensDay] {
                // Every role can select a day, but the page opens for an office owner or a lawyer
                // alone, and not while sample data is previewed.
                const bool opens = opensDay && !page->samplePreview();
                page->setCalendarMonth(month);
                page->setSelectedDay(date);
                if (opens) {
                    // Local midnight, written with its offset so that no reader takes it for UTC.
                    const QDateTime local(date, QTime(0, 0));
                    // Qt::ISODate writes no offset for a plain local time, hence the conversion to
                    // a fixed offset. Two hours ahead of UTC, 9 March 2025 becomes
                    // 2025-03-09T00:00:00+02:00.
                    const QDateTime midnight = local.toOffsetFromUtc(local.offsetFromUtc());
                    page->run(dashboard::openNamed(*page, *navigator, QStringLiteral("PersonalCalendar"),
                        Json { { "at", json::toStd(midnight.toString(Qt::ISODate)) } }));
                }
            },
            grid));
    }
    layout->addWidget(grid);
    return box;
}

// Gives one of three widgets: a message when the chosen list has no rows, a RecordTable for
// notifications, or tappable rows with title and date for other modules. The module also goes to
// openRecord, so it has to match the records in the list.
QWidget *miniRecords(
    ModulePageState &state, const HomeLists &lists, HomeList which, const QString &module, QWidget *parent)
{
    const RecordListModel &rows = lists.rows(which);
    const PageContext &context = state.context();
    const Strings &strings = context.strings();
    ModulePageState *page = &state;
    if (rows.rowCount() == 0) {
        auto *empty = text(
            strings(module == QLatin1String("cases") ? QStringLiteral("allClear") : QStringLiteral("empty")),
            TextStyle { .size = 13 }, parent);
        empty->setObjectName(QStringLiteral("mini-empty"));
        empty->setContentsMargins(0, 15, 0, 15);
        return empty;
    }
    if (module == QLatin1String("notifications")) {
        RecordTableOptions options;
        options.pageModule = QStringLiteral("dashboard");
        options.onOpen = [page](const Json &record, const QString &key) { page->openRecord(record, key); };
        auto *table = new RecordTable(strings, module, lists.notificationTable(), std::move(options), parent);
        table->setObjectName(QStringLiteral("records-notifications"));
        return table;
    }
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("mini-records"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const RecordListModel *shown = &rows;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The row keeps the model's address and its index, and reads the record when tapped. The
        // lists must therefore outlive these widgets, and the rows must be rebuilt if the model's
        // order changes, or a tap opens a different record from the one shown.
        auto *row
            = new TapRow([page, shown, i, module] { page->openRecord(shown->record(i), module); }, list);
        row->setObjectName(QStringLiteral("mini-row"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title
            = twoLineText(rows.value(i, "title").toString(), TextStyle { .size = 14, .weight = 600 }, row);
        title->setObjectName(QStringLiteral("mini-title"));
        texts->addWidget(title);
        auto *dateText = text(rows.value(i, "date").toString(), TextStyle { .size = 12 }, row);
        dateText->setObjectName(QStringLiteral("mini-date"));
        texts->addWidget(dateText);
        line->addLayout(texts, 1);
        line->addWidget(new EndChevron(18, Theme::of(parent).scheme.onSurfaceVariant, row));
        layout->addWidget(row);
    }
    return list;
}

// Counts are matched to statuses by position alone. The array from caseStatusCounts runs open,
// on_hold, closed, so the donut's keys must keep that order, or the numbers land under the wrong
// labels.
QWidget *caseStatusSummary(ModulePageState &state, const std::array<qint64, 3> &read, QWidget *parent)
{
    const Strings &strings = state.context().strings();
    QMap<QString, qint64> byKey;
    QMap<QString, QString> labels;
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(RaradeCaseStatusDonut::keys[i]);
        byKey.insert(key, read[i]);
        labels.insert(key, strings(key));
    }
    auto *donut = new RaradeCaseStatusDonut(byKey, labels, strings(QStringLiteral("cases")), parent);
    donut->setObjectName(QStringLiteral("case-status"));
    return donut;
}

} // namespace dashboard

} // namespace rarade

#include "moc_dashboard_blocks.cpp"
