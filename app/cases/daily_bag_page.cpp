/*
 * Draws the daily bag and passes the user's taps to DailyBagController, which holds the items and
 * the state. The constructor builds the lasting frame once: title bar, week bar, search field,
 * busy bar and error line. The header, chips, list and side panels are replaced by rebuild(),
 * which runs when the controller sends changed and when a resize crosses a width limit. Taps do
 * not alter the widgets themselves; they call the controller, and the new state comes back through
 * changed. The search field lies outside the replaced parts, so it keeps its text and cursor while
 * the list under it changes.
 */
#include "app/cases/daily_bag_page.h"

#include "app/cases/register_status.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/work_strips.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

const QString dash = QStringLiteral("—");

QString dayText(const QDateTime &week)
{
    return week.date().toString(Qt::ISODate);
}

// The header: the palette's banner behind white texts.
class HeaderCard : public QWidget {
public:
    explicit HeaderCard(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("bag-header"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto [start, end] = Theme::of(this).paletteOrDefault().banner();
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, start);
        fill.setColorAt(1, end);
        QPainterPath shape;
        // The half-pixel inset keeps the smoothed edge of the rounded shape inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(shape, fill);
    }
};

// A summary tile of the header: a label and a count, tapped to filter. It draws its own white
// texts: the application's style sheet colours labels for the page, not for the banner.
class SummaryTile : public QAbstractButton {
public:
    // Label and count are fixed for the tile's life: rebuild() makes a new tile when the figures
    // change, so there are no setters and the fonts are looked up once.
    SummaryTile(const QString &key, const QString &label, const QString &count, bool red, QWidget *parent)
        : QAbstractButton(parent)
        , label_(label)
        , count_(count)
        , red_(red)
    {
        setObjectName(QStringLiteral("tile-") + key);
        setCursor(Qt::PointingHandCursor);
        // The texts are painted, not held by labels, so this name is what a screen reader gets to
        // read.
        setAccessibleName(label + QStringLiteral(" · ") + count);
        setProperty("count", count);
        const Theme &theme = Theme::of(parent);
        labelFont_ = theme.font(TextRole::labelLarge);
        countFont_ = theme.font(TextRole::headlineSmall);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Room for a label on two lines over its count.
    QSize sizeHint() const override
    {
        // The 20 covers the 8 pixels paintEvent() leaves above and below the texts, with 4 to
        // spare.
        return { 140,
            QFontMetrics(labelFont_).lineSpacing() * 2 + QFontMetrics(countFont_).lineSpacing() + 20 };
    }
    // The tile may shrink in width to 80 but not in height, which would push the label into the
    // count.
    QSize minimumSizeHint() const override { return { 80, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // AlignLeading below follows the painter's direction, so in a right-to-left layout both
        // texts start at the right edge.
        painter.setLayoutDirection(layoutDirection());
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // A press changes the fill of an ordinary tile through isDown(); the red tile keeps its
        // colour.
        painter.fillPath(shape,
            red_ ? register_status::fixedColour(register_status::FixedColour::hearingsTile)
                 : DesktopPalette {}.onBrand(isDown() ? 60 : 38));
        painter.setPen(DesktopPalette {}.onBrand());
        const QRect inner = rect().adjusted(12, 8, -12, -8);
        const int countHeight = QFontMetrics(countFont_).lineSpacing();
        const int flags = int(Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap);
        painter.setFont(labelFont_);
        // The label's area ends one count line above the inner bottom edge, so a label that wraps
        // does not run into the count.
        painter.drawText(inner.adjusted(0, 0, 0, -countHeight), flags, label_);
        painter.setFont(countFont_);
        painter.drawText(QRect(inner.left(), inner.bottom() - countHeight, inner.width(), countHeight),
            int(Qt::AlignLeading | Qt::AlignVCenter), count_);
    }

private:
    QString label_;
    QString count_;
    bool red_;
    QFont labelFont_;
    QFont countFont_;
};

} // namespace

// Builds the frame, then connects, draws and starts, in that order. The controller is a child of
// the page and is deleted with it, so the connections made here need no undoing.
DailyBagPage::DailyBagPage(const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new DailyBagController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("DailyBagPage"));
    setLayoutDirection(context.direction());
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    // Set before the title label is made, because that label takes its text from windowTitle().
    setWindowTitle(inlineText(arabic, "حقيبة المحامي اليومية", "Daily lawyer bag"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = scrollArea(this);
    outer->addWidget(scroll);
    // Made without a parent; scroll->setWidget() takes ownership of it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("bag-content"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(12);
    scroll->setWidget(content);

    auto *bar = new QHBoxLayout;
    auto *title = plainLabel(windowTitle(), content, { .name = "title", .readingStart = false });
    title->setFont(theme.font(TextRole::headlineSmall));
    bar->addWidget(title, 1);
    // Captures locals by reference, so it can be used just within this constructor. The buttons
    // show an icon without text, which is why the tip is also their accessible name.
    const auto toolButton = [&](const char *name, const char *icon, const QString &tip) {
        auto *button
            = new QPushButton(glyphIcon(roundedIcon(icon), 20, theme.scheme.primary), QString(), content);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        setButtonVariant(button, "text");
        bar->addWidget(button);
        return button;
    };
    refresh_ = toolButton("refresh", "refresh", inlineText(arabic, "تحديث", "Refresh"));
    print_ = toolButton("print", "print", inlineText(arabic, "طباعة الحقيبة", "Print bag"));
    connect(refresh_, &QPushButton::clicked, controller_, &DailyBagController::load);
    connect(print_, &QPushButton::clicked, controller_, &DailyBagController::printBag);
    column_->addLayout(bar);

    // An empty holder that keeps the header's place in the column; rebuild() changes what is
    // inside it. The chips have a holder of the same sort.
    headerBox_ = new QWidget(content);
    (new QVBoxLayout(headerBox_))->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(headerBox_);

    auto *weekBar = new QHBoxLayout;
    previousWeek_ = new QPushButton(inlineText(arabic, "الأسبوع السابق", "Previous week"), content);
    previousWeek_->setObjectName(QStringLiteral("previous-week"));
    nextWeek_ = new QPushButton(inlineText(arabic, "الأسبوع التالي", "Next week"), content);
    nextWeek_->setObjectName(QStringLiteral("next-week"));
    for (QPushButton *button : { previousWeek_, nextWeek_ }) {
        setButtonVariant(button, "outlined");
    }
    range_ = plainLabel(QString(), content, { .name = "week-range", .readingStart = false });
    range_->setAlignment(Qt::AlignCenter);
    weekBar->addWidget(previousWeek_);
    weekBar->addWidget(range_, 1);
    weekBar->addWidget(nextWeek_);
    // The argument is a step relative to the week on show, not a week number: -1 goes back one, 1
    // goes on one.
    connect(previousWeek_, &QPushButton::clicked, this, [this] { controller_->moveWeek(-1); });
    connect(nextWeek_, &QPushButton::clicked, this, [this] { controller_->moveWeek(1); });
    column_->addLayout(weekBar);

    search_ = new QLineEdit(content);
    search_->setObjectName(QStringLiteral("search"));
    search_->addAction(
        glyphIcon(roundedIcon("search"), 18, theme.scheme.onSurfaceVariant), QLineEdit::LeadingPosition);
    search_->setPlaceholderText(
        inlineText(arabic, "ابحث باسم القضية أو رقمها أو المهمة", "Search case, number or task"));
    // Sent for each change of the text, so the controller gets the search while the user is still
    // typing.
    connect(search_, &QLineEdit::textChanged, controller_, &DailyBagController::setSearch);
    column_->addWidget(search_);

    chipsBox_ = new QWidget(content);
    (new QVBoxLayout(chipsBox_))->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(chipsBox_);

    progress_ = busyBar(content, { .thin = true });
    column_->addWidget(progress_);
    error_ = errorLine(content, { .name = "error", .readingStart = false });
    column_->addWidget(error_);
    // Has to stay the last entry of the column, since rebuild() finds the body's place by counting
    // back from the end. Widgets added to the frame later belong above this line.
    column_->addStretch(1);

    // Connected before start(), so a change sent during the first load is not missed. The
    // rebuild() in between gives the page its header, chips and body before there is data.
    connect(controller_, &PageController::changed, this, &DailyBagPage::rebuild);
    rebuild();
    controller_->start();
}

bool DailyBagPage::sideBySide() const
{
    // The 24 is the left and right margin of the column, 12 each. A page 824 wide leaves 800 and
    // gets two columns; one of 823 does not.
    return width() - 24 >= 800;
}

void DailyBagPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Two width limits packed in one number: 2 for the side column, 1 for four tiles in a row. The
    // 36 is the header card's own margins, 18 on each side. A width of 609 gives 0, 610 gives 1
    // and 824 gives 3. Rebuilding just when the number changes spares making the widgets again for
    // each pixel of a drag.
    const int shape = (sideBySide() ? 2 : 0) + (width() - 24 - 36 >= 550 ? 1 : 0);
    if (shape != shape_) {
        rebuild();
    }
}

// Can run any number of times: the old header, chips and body are retired before their successors
// go in. It reads the controller's state and does not change it.
void DailyBagPage::rebuild()
{
    const DailyBagController &state = *controller_;
    // Stored before header() is called, which reads the lowest bit for its tiles per row. It is
    // also the value the next resize is compared with. The sum has to match the one in
    // resizeEvent().
    shape_ = (sideBySide() ? 2 : 0) + (width() - 24 - 36 >= 550 ? 1 : 0);
    refresh_->setEnabled(!state.loading());
    // Printing also waits for a state without an error, while refreshing stays possible after a
    // failed load so that the user can try again.
    print_->setEnabled(!state.loading() && state.error().isEmpty());
    const QDateTime week = state.shownWeek();
    // The range names its first and last day, both included, hence 6 and not 7: a week that starts
    // on the 1st ends on the 7th.
    range_->setText(writtenNumbers(
        dayText(week) + QStringLiteral(" — ") + dayText(week.addDays(6)), context_.isArabic()));
    progress_->setVisible(state.loading());
    error_->setText(state.error());
    error_->setVisible(!state.error().isEmpty());

    retireAll(headerBox_->layout());
    headerBox_->layout()->addWidget(header(headerBox_));
    retireAll(chipsBox_->layout());
    chipsBox_->layout()->addWidget(chips(chipsBox_));
    // There is no body yet on the first run from the constructor.
    if (body_) {
        retire(body_);
    }
    // The search field's parent is the scrolled content widget, which the constructor does not
    // keep in a member.
    auto *content = search_->parentWidget();
    body_ = new QWidget(content);
    body_->setObjectName(QStringLiteral("bag-body"));
    auto *bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    // Both parts are made with the body as parent and then placed. The code below decides just
    // whether the side panels stand beside the list or under it.
    QWidget *listPart = list(body_);
    QWidget *side = sidePanels(body_);
    if (sideBySide()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(listPart, 1, Qt::AlignTop);
        // The side column keeps 280 pixels, and the list, with stretch 1, takes the rest of the
        // row.
        side->setFixedWidth(280);
        row->addWidget(side, 0, Qt::AlignTop);
        bodyColumn->addLayout(row);
    } else {
        bodyColumn->addWidget(listPart);
        bodyColumn->addWidget(side);
    }
    const PagedListController &paging = state.paging();
    // A single page needs no pager. When there is one it is made anew with the body, so its page
    // and its allowed directions are set here each time.
    if (paging.pageCount() > 1) {
        const bool arabic = context_.isArabic();
        auto *pager = new Pager(
            inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), body_);
        pager->setObjectName(QStringLiteral("bag-pager"));
        pager->setPage(paging.page(), paging.pageCount());
        pager->setAllowed(paging.canGoBack(), paging.canGoForward());
        connect(pager, &Pager::previousClicked, controller_, &DailyBagController::previousPage);
        connect(pager, &Pager::nextClicked, controller_, &DailyBagController::nextPage);
        bodyColumn->addWidget(pager);
    }
    // Before the stretch at the end of the column.
    column_->insertWidget(column_->count() - 1, body_);
}

QWidget *DailyBagPage::header(QWidget *parent)
{
    const DailyBagController &state = *controller_;
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    auto *card = new HeaderCard(parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    const QColor ink = DesktopPalette {}.onBrand();
    const auto whiteLabel = [&](const QString &text, const char *name, TextRole role) {
        auto *label = plainLabel(text, card, name);
        label->setFont(theme.font(role));
        tint(label, ink);
        column->addWidget(label);
        return label;
    };
    headerLine_ = whiteLabel(writtenNumbers(state.day(), arabic) + QStringLiteral("   ·   ")
            + inlineText(arabic, "تحديث تلقائي كل دقيقة", "Refreshes every minute"),
        "header-line", TextRole::labelLarge);
    whiteLabel(inlineText(arabic, "مرحبًا", "Welcome") + u' ' + state.userName(), "greeting",
        TextRole::headlineMedium);
    auto *tiles = new QGridLayout;
    tiles->setSpacing(8);
    // The four tile keys fill one row of four or two rows of two. With two in a row, index 3 lands
    // in row 3 / 2 = 1, column 3 % 2 = 1.
    const int perRow = (shape_ & 1) ? 4 : 2;
    int index = 0;
    for (const QString &key : daily_bag::tileKeys()) {
        // Until the office day is known a status has nothing to be measured against, so the tile
        // shows a dash and not a count.
        const QString count = state.day().isEmpty() ? dash : QString::number(state.weekCount(key));
        auto *tile = new SummaryTile(key, daily_bag::label(key, arabic), count, key == u"hearings", card);
        // The key is captured by copy, as the lambda outlives this loop. The same holds for the
        // chips and the alert buttons.
        connect(tile, &QAbstractButton::clicked, controller_, [this, key] { controller_->select(key); });
        tiles->addWidget(tile, index / perRow, index % perRow);
        ++index;
    }
    column->addLayout(tiles);
    return card;
}

QWidget *DailyBagPage::chips(QWidget *parent)
{
    const DailyBagController &state = *controller_;
    const bool arabic = context_.isArabic();
    // The chips wrap onto a further line rather than scroll sideways: no page of the program
    // scrolls sideways at a phone's width.
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("bag-chips"));
    for (const QString &key : daily_bag::chipKeys()) {
        shortcut_filter::ChipOptions options;
        options.artwork = shortcut_filter::workFilterArtwork(key);
        options.key = key;
        // Counts within the shown week and the search but regardless of the chosen filter, so a
        // chip tells how many items choosing it would list.
        const QString label
            = daily_bag::label(key, arabic) + QStringLiteral(" · ") + QString::number(state.searchCount(key));
        // The callback ignores the chip's new checked state: a tap on the chosen chip selects the
        // same key again and does not clear the filter.
        auto *chip = shortcut_filter::shortcutFilter(
            label, [this, key](bool) { controller_->select(key); }, state.filter() == key, options, row);
        chip->setObjectName(QStringLiteral("chip-") + key);
        row->add(chip);
    }
    return row;
}

QWidget *DailyBagPage::list(QWidget *parent)
{
    const DailyBagController &state = *controller_;
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("bag-list"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Said just when a load has ended without an error; before that, an empty list does not mean
    // there is no work. While loading or after an error the code goes on and draws the rows there
    // are.
    if (state.nothingMatches() && !state.loading() && state.error().isEmpty()) {
        auto *empty = new EmptyState(inlineText(arabic, "لا توجد أعمال مطابقة", "No matching work"), box);
        empty->setObjectName(QStringLiteral("no-matching-work"));
        column->addWidget(empty);
        return box;
    }
    const RecordListModel &rows = state.rows();
    // Row numbers, not records, are sorted into the two groups, and each group keeps the model's
    // order. A row of kind "shared_case" goes with the work, as it does in the ordering of view().
    std::vector<int> work;
    std::vector<int> cases;
    for (int row = 0; row < rows.rowCount(); ++row) {
        (rows.value(row, "kind").toString() == u"case" ? cases : work).push_back(row);
    }
    // An empty group adds nothing, not even its heading, so a page that holds just cases starts
    // with the cases.
    const auto group = [&](const QString &heading, const std::vector<int> &items, const char *name) {
        if (items.empty()) {
            return;
        }
        auto *title = plainLabel(heading, box, { .name = name, .readingStart = false });
        title->setFont(theme.font(TextRole::titleMedium));
        column->addWidget(title);
        for (const int row : items) {
            column->addWidget(strip(rows, row, box));
        }
    };
    // The work heading names the chosen filter, except for "all", which has a wording of its own
    // here.
    group(state.filter() == u"all" ? inlineText(arabic, "أعمال الحقيبة", "Work in your bag")
                                   : daily_bag::label(state.filter(), arabic),
        work, "work-heading");
    group(inlineText(arabic, "قضاياي النشطة", "Active cases"), cases, "cases-heading");
    return box;
}

QWidget *DailyBagPage::sidePanels(QWidget *parent)
{
    const DailyBagController &state = *controller_;
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    auto *side = new QWidget(parent);
    side->setObjectName(QStringLiteral("bag-side"));
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto heading = [&](const QString &text, const char *name) {
        auto *label = plainLabel(text, side, { .name = name, .readingStart = false });
        label->setFont(theme.font(TextRole::titleMedium));
        column->addWidget(label);
    };
    heading(inlineText(arabic, "الجلسة القادمة", "Next hearing"), "next-hearing-heading");
    if (state.nextHearing().rowCount() > 0) {
        // The narrow column leaves no room for the strip's button: a tap opens the case.
        column->addWidget(strip(state.nextHearing(), 0, side, false));
    } else {
        // Without an office day the page cannot tell whether a hearing is coming, so it shows a
        // dash and does not claim there is none.
        column->addWidget(plainLabel(
            state.day().isEmpty() ? dash : inlineText(arabic, "لا توجد جلسة قادمة", "No upcoming hearing"),
            side, { .name = "next-hearing", .readingStart = false }));
    }
    heading(inlineText(arabic, "تنبيهات الأعمال", "Work alerts"), "alerts-heading");
    // allCount() looks past the shown week and the search, so an overdue task from an earlier week
    // still raises the figure while another week is on show.
    for (const char *key : { "late", "decision" }) {
        const QString filter = QLatin1String(key);
        const int count = state.allCount(filter);
        auto *button = new QPushButton(
            daily_bag::label(filter, arabic) + QStringLiteral(" · ") + QString::number(count), side);
        button->setObjectName(QStringLiteral("alert-") + filter);
        setButtonVariant(button, "text");
        connect(button, &QPushButton::clicked, controller_, [this, filter] { controller_->select(filter); });
        column->addWidget(button, 0, Qt::AlignLeading);
    }
    return side;
}

// Builds one row's strip from the model: an action button chosen by kind, status and permission,
// and a tap that works without the button. At most one button is made; where no branch fits,
// action stays null and the strip gets none.
QWidget *DailyBagPage::strip(const RecordListModel &rows, int row, QWidget *parent, bool withAction)
{
    const bool arabic = context_.isArabic();
    const QString status = rows.value(row, "status").toString();
    const bool hearing = rows.value(row, "hearing").toBool();
    const QString kind = rows.value(row, "kind").toString();
    const QString id = rows.value(row, "id").toString();
    const Theme &theme = Theme::of(this);
    QPushButton *action = nullptr;
    // Leaves the new button in action, which goes to the strip at the end, and returns it so that
    // the caller can connect it in the same statement.
    const auto button = [&](const char *name, const char *icon, const QString &label) {
        action = new QPushButton(glyphIcon(roundedIcon(icon), 18, theme.scheme.primary), label);
        action->setObjectName(QLatin1String(name));
        setButtonVariant(action, "outlined");
        return action;
    };
    // Tested first because a shared case also has the status "cases" and would otherwise get the
    // button that opens a case.
    if (kind == u"shared_case" || !withAction) {
        // Read only: no action.
    } else if (status == u"cases" && context_.can(QStringLiteral("cases.read"))) {
        // For a row with this status the row's own id is the case's id; a hearing has to use
        // "caseId" instead, as its tap does below.
        connect(button("open-case", "open_in_full", inlineText(arabic, "فتح القضية", "Open case")),
            &QPushButton::clicked, controller_, [this, id] { controller_->casePage(id); });
    } else if (!hearing && status != u"cases" && status != u"done"
        && context_.can(QStringLiteral("tasks.write"))) {
        // The lambda holds its own copy of the record, so the button acts on the item as it was
        // drawn, even if the model's rows have changed since.
        connect(button("complete-task", "check", inlineText(arabic, "إكمال المهمة", "Complete task")),
            &QPushButton::clicked, controller_,
            [this, item = rows.record(row)] { controller_->updateToday(item); });
    } else if (hearing && status != u"done" && context_.can(QStringLiteral("sessions.write"))) {
        connect(button("record-decision", "edit_note", inlineText(arabic, "تسجيل القرار", "Record decision")),
            &QPushButton::clicked, controller_,
            [this, item = rows.record(row)] { controller_->recordDecision(item); });
    }
    std::function<void()> onTap;
    // A tap on a hearing leads to its case; for other rows the controller gets the whole record
    // and chooses the way out. Shared cases, which have no button, are opened this way.
    if (hearing) {
        onTap = [this, caseId = rows.value(row, "caseId").toString()] { controller_->casePage(caseId); };
    } else {
        onTap = [this, item = rows.record(row)] { controller_->open(item); };
    }
    // A shared office's folder may carry texts of megabytes: the strip lays out their start.
    const QString title = rows.value(row, "title").toString();
    auto *strip = new WorkStatusStrip(text_cut::shown(title),
        text_cut::shown(rows.value(row, "detail").toString()), rows.value(row, "statusLabel").toString(),
        daily_bag::colour(status), daily_bag::icon(hearing, status), std::move(onTap), action, parent);
    // Gets the uncut title, whereas the strip above was given the shortened one.
    text_cut::keepFull(strip, title);
    // The kind is part of the name because ids of different kinds may be equal: task 7 and case 7
    // get different names.
    strip->setObjectName(QStringLiteral("bag-item-") + kind + u'-' + id);
    return strip;
}

} // namespace rarade

#include "moc_daily_bag_page.cpp"
