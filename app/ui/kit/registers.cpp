/*
 * The controls around a long list are built here: a sort chooser next to a search field, a padded
 * row, and a small table paged in memory. A chosen order travels out through a callback, and the
 * chip and menu ticks follow once the owner calls setOrder. The table hands its row count to a
 * LocalResultsPage, which calls back into buildPage for the slice on show. Both composite widgets
 * compute their geometry in arrange, which measures or places depending on its apply flag. Rows
 * must therefore be stored before the count is announced, and a change of size must be followed by
 * relayout.
 */
#include "app/ui/kit/registers.h"

#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade {

std::vector<Json> registerPage(std::vector<Json> records)
{
    // A shorter or exactly full page passes through untouched. With a page size of 20, 27 records
    // lose their last seven and keep their order.
    if (records.size() > size_t(LocalResultsPage::pageSize)) {
        records.erase(records.begin() + LocalResultsPage::pageSize, records.end());
    }
    return records;
}

QString registerOrderName(RegisterOrder order)
{
    switch (order) {
    case RegisterOrder::newest:
        return QStringLiteral("newest");
    case RegisterOrder::oldest:
        return QStringLiteral("oldest");
    case RegisterOrder::alphabetical:
        return QStringLiteral("alphabetical");
    }
    // The switch has no default, so a compiler that warns about switches can point out an
    // enumerator without a case. A value outside the enum ends here as an empty string.
    return {};
}

QString registerOrderLabel(RegisterOrder order, bool arabic)
{
    const Strings strings = Strings::forLanguage(arabic);
    switch (order) {
    case RegisterOrder::newest:
        return strings(QStringLiteral("orderNewest"));
    case RegisterOrder::oldest:
        return strings(QStringLiteral("orderOldest"));
    case RegisterOrder::alphabetical:
        return strings(QStringLiteral("orderAlphabetical"));
    }
    return {};
}

namespace {

constexpr int chipGlyph = 19;
constexpr int chipPadding = 12;
constexpr int chipGap = 6;

} // namespace

RegisterOrderChip::RegisterOrderChip(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setFont(Theme::of(parent).font(TextRole::labelLarge));
    // The fixed policy keeps layouts from stretching the chip; RegisterSearch also reads sizeHint
    // directly when it places it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize RegisterOrderChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A label 60 wide gives 12 + 19 + 6 + 60 + 12 = 109. The height is at least 40: a font 18 high
    // stays at 40, one 30 high gives 46. paintEvent uses the same constants, so both must change
    // together.
    return { chipPadding + chipGlyph + chipGap + metrics.horizontalAdvance(text()) + chipPadding,
        std::max(40, metrics.height() + 16) };
}

void RegisterOrderChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the one pixel pen on pixel centres, so the outline stays sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isDown() ? theme.scheme.primary : theme.scheme.outlineVariant, 1));
    painter.setBrush(
        isDown() ? over(withAlpha(theme.scheme.primary, 20), theme.scheme.surface) : theme.scheme.surfaceLow);
    painter.drawRoundedRect(r, 10, 10);
    // Positions are worked out left to right and mirrored by visualRect. In a chip 109 wide the
    // glyph starts at 12, or at 109 - 12 - 19 = 78 when the layout runs right to left.
    const QRect glyph = QStyle::visualRect(
        layoutDirection(), rect(), QRect(chipPadding, (height() - chipGlyph) / 2, chipGlyph, chipGlyph));
    paintGlyph(painter, glyph, filledIcon("sort"), chipGlyph, theme.scheme.primary);
    const int textStart = chipPadding + chipGlyph + chipGap;
    const QRect textRect
        = QStyle::visualRect(layoutDirection(), rect(), QRect(textStart, 0, width() - textStart, height()));
    painter.setPen(theme.scheme.onSurface);
    painter.drawText(
        textRect, QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeading), text());
}

RegisterSearch::RegisterSearch(QWidget *search, RegisterOrder order, bool arabic,
    std::function<void(RegisterOrder)> onOrder, QWidget *parent)
    : LayoutWidget(parent)
    , search_(search)
    , order_(order)
    , arabic_(arabic)
    , onOrder_(std::move(onOrder))
{
    // The field may be null. Otherwise this widget becomes its parent and so deletes it, whoever
    // created it.
    if (search_) {
        search_->setParent(this);
    }
    chip_ = new RegisterOrderChip(registerOrderLabel(order, arabic), this);
    chip_->setToolTip(Strings::forLanguage(arabic)(QStringLiteral("orderSortBy")));
    connect(chip_, &QAbstractButton::clicked, this, &RegisterSearch::openMenu);
}

void RegisterSearch::setOrder(RegisterOrder order)
{
    // The callback is not called from here, so a page may call setOrder from inside onOrder_
    // without starting a loop. The ticks are set through setChecked, which emits toggled and not
    // triggered.
    order_ = order;
    chip_->setText(registerOrderLabel(order, arabic_));
    // The new label may have another width, so the size hint is announced as changed and relayout
    // below places field and chip again.
    chip_->updateGeometry();
    // Before the first opening there is nothing to tick; openMenu reads order_ when it builds the
    // menu.
    if (menu_) {
        for (QAction *action : menu_->actions()) {
            action->setChecked(action->data().toInt() == int(order));
        }
    }
    relayout();
}

void RegisterSearch::openMenu()
{
    // The menu is built once and reused, so its labels and actions stay and setOrder moves the
    // tick.
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 20px; }"));
        // An action group is exclusive by default, so one order is ticked at a time.
        auto *group = new QActionGroup(menu_);
        for (const RegisterOrder order : registerOrders) {
            QAction *action = menu_->addAction(registerOrderLabel(order, arabic_));
            action->setCheckable(true);
            action->setChecked(order == order_);
            // setOrder compares this number with the new order to find the action to tick.
            action->setData(int(order));
            group->addAction(action);
            // Choosing the order in force still tells the page.
            connect(action, &QAction::triggered, this, [this, order] {
                if (onOrder_) {
                    onOrder_(order);
                }
            });
        }
    }
    // popup returns at once, unlike exec, and the choice arrives later through triggered. The menu
    // opens at the chip's lower left corner.
    menu_->popup(chip_->mapToGlobal(QPoint(0, chip_->height())));
}

// One calculation serves both measuring and placing, so the reported height matches the geometry
// set. Take a chip of 109 by 40 and a field 48 high: at width 400 the field gets 400 - 8 - 109 =
// 283 and the chip sits at x 291, y 4, for a height of 48. At width 300 the chip goes to y 56 and
// the height is 96.
int RegisterSearch::arrange(int width, bool apply) const
{
    const QSize chip = chip_->sizeHint();
    const bool one = width >= oneRowWidth;
    // Measuring may try widths that are never used, so oneRow_ changes only when the geometry is
    // applied.
    if (apply) {
        oneRow_ = one;
    }
    // A missing field counts as 0 high. A field whose height depends on its width is asked for the
    // exact width it will get.
    const auto fieldHeight = [this](int w) {
        if (!search_) {
            return 0;
        }
        return search_->hasHeightForWidth() ? search_->heightForWidth(w) : search_->sizeHint().height();
    };
    const auto place = [this](QWidget *child, const QRect &r) {
        child->setGeometry(QStyle::visualRect(layoutDirection(), rect(), r));
    };
    if (one) {
        // A very wide chip leaves the field 0 wide and not a negative width.
        const int fieldWidth = std::max(0, width - 8 - chip.width());
        const int h = std::max(fieldHeight(fieldWidth), chip.height());
        if (apply) {
            if (search_) {
                place(search_,
                    QRect(0, (h - fieldHeight(fieldWidth)) / 2, fieldWidth, fieldHeight(fieldWidth)));
            }
            place(chip_, QRect(width - chip.width(), (h - chip.height()) / 2, chip.width(), chip.height()));
        }
        return h;
    }
    const int fh = fieldHeight(width);
    if (apply) {
        if (search_) {
            place(search_, QRect(0, 0, width, fh));
        }
        // A chip wider than the space is cut to the available width.
        place(chip_, QRect(0, fh + 8, std::min(width, chip.width()), chip.height()));
    }
    return fh + 8 + chip.height();
}

RegisterStrip::RegisterStrip(
    std::optional<QColor> accent, bool selected, std::function<void()> onTap, QWidget *child, QWidget *parent)
    : RaisedResultRow(child, std::move(onTap), selected, false, accent, QMargins(16, 12, 16, 12), parent)
{
}

PieceBuilder textPiece(const QString &text)
{
    // The builder holds its own copy of the text, so it can be called again each time a page is
    // rebuilt.
    return [text](QWidget *parent) -> QWidget * {
        auto *label = new MeasuredLabel(text, parent);
        // Plain text format shows any markup in the text literally; a label left to detect the
        // format could render it.
        label->setTextFormat(Qt::PlainText);
        return label;
    };
}

namespace {

// A row of cells sharing the width equally, each at the start side and vertically centred.
QWidget *cellRow(const std::vector<PieceBuilder> &pieces, const TextStyle &style, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    // The parent may be null, in which case the layout the row is later added to adopts it.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const PieceBuilder &build : pieces) {
        auto *cell = new QWidget(row);
        // Ignoring the cells' own width hints, together with the equal stretch below, gives every
        // cell the same width whatever it contains. A long text therefore cannot push the columns
        // of its row out of step.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *inner = new QHBoxLayout(cell);
        inner->setContentsMargins(9, 0, 9, 0);
        // An empty builder, or one that returns null, still leaves its empty cell, so the
        // following columns keep their places.
        QWidget *piece = build ? build(cell) : nullptr;
        // The text style reaches labels alone; a piece of another kind keeps its own font and
        // colours.
        if (auto *label = qobject_cast<QLabel *>(piece)) {
            label->setFont(theme.font(style));
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, theme.textColor(style));
            label->setPalette(p);
        }
        if (piece) {
            inner->addWidget(piece, 0, Qt::AlignLeading | Qt::AlignVCenter);
        }
        inner->addStretch(1);
        layout->addWidget(cell, 1);
    }
    return row;
}

} // namespace

ReferenceTable::ReferenceTable(std::vector<ReferenceTableColumn> columns, std::vector<ReferenceTableRow> rows,
    int minWidth, QWidget *parent)
    : LayoutWidget(parent)
    , columns_(std::move(columns))
    , rows_(std::move(rows))
    , minWidth_(minWidth)
{
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // arrange sizes the content itself, so that it can be wider than the viewport; a resizable
    // content would be fitted by the scroll area.
    scroll_->setWidgetResizable(false);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The scroll area takes ownership of content_, which was created without a parent.
    scroll_->setWidget(content_);
    const Theme &theme = Theme::of(parent);
    std::vector<PieceBuilder> labels;
    for (const ReferenceTableColumn &c : columns_) {
        labels.push_back(c.label);
    }
    TextStyle heading = theme.table.heading.value_or(TextStyle { .weight = 700 });
    header_ = new QWidget(content_);
    auto *headerLayout = new QVBoxLayout(header_);
    // On the left, 19 equals the rows' padding of 16 plus the 3 that RaisedResultRow adds for its
    // bar.
    headerLayout->setContentsMargins(19, 12, 19, 12);
    headerLayout->addWidget(cellRow(labels, heading, header_));
    column->addWidget(header_);
    // LocalResultsPage calls the builder from its own constructor, so buildPage runs before pages_
    // is assigned and must not use it.
    pages_ = new LocalResultsPage(
        true, [this](int first, int count, QWidget *p) { return buildPage(first, count, p); }, content_);
    column->addWidget(pages_);
    content_->installEventFilter(this);
    pages_->setItems(int(rows_.size()), 0);
}

void ReferenceTable::setRows(std::vector<ReferenceTableRow> rows)
{
    // The rows must be replaced first, because setItems rebuilds the page from rows_ before it
    // returns. If the third page was open and 25 rows remain, the second page is shown.
    rows_ = std::move(rows);
    pages_->setItems(int(rows_.size()), 0);
    relayout();
}

QWidget *ReferenceTable::buildPage(int first, int count, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    TextStyle cell = theme.table.cell.value_or(TextStyle {});
    if (!cell.color) {
        cell.color = theme.scheme.onSurface;
    }
    auto *page = new QWidget(parent);
    // The guarded pointer follows the newest page and turns null if that page is deleted, which
    // shownRows relies on.
    page_ = page;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = first; i < first + count; ++i) {
        // The index is in range because first and count come from the size last given to setItems,
        // so rows_ must not change without that call.
        const ReferenceTableRow &row = rows_[std::size_t(i)];
        std::function<void()> tap;
        if (row.onSelect) {
            // The tap holds a copy of the callback and stays valid when rows_ is replaced. A row
            // without onSelect gets an empty tap and does not react to clicks.
            tap = [select = row.onSelect] { select(true); };
        }
        auto *raised = new RaisedResultRow(cellRow(row.cells, cell, nullptr), std::move(tap), false, false,
            theme.scheme.primary, QMargins(16, 12, 16, 12), page);
        if (row.key) {
            raised->setObjectName(*row.key);
        }
        layout->addWidget(raised);
    }
    return page;
}

QList<RaisedResultRow *> ReferenceTable::shownRows() const
{
    if (!page_) {
        return {};
    }
    // Only direct children count, so a raised row nested in a cell is left out.
    return page_->findChildren<RaisedResultRow *>(Qt::FindDirectChildrenOnly);
}

bool ReferenceTable::eventFilter(QObject *watched, QEvent *event)
{
    // The relayout is queued so that it runs after this event has been handled, and it is dropped
    // if the table is destroyed first. The event itself still goes on to content_.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // A new page or a grown row changes the table's height.
        QMetaObject::invokeMethod(
            this, [this] { relayout(); }, Qt::QueuedConnection);
    }
    return LayoutWidget::eventFilter(watched, event);
}

int ReferenceTable::arrange(int width, bool apply) const
{
    // With a minimum of 700 and 500 available, the content is 700 wide and the height includes the
    // scroll bar. With 800 available it is 800 wide and nothing is added for the bar.
    const int inner = tableWidth(width);
    auto *layout = content_->layout();
    const int h
        = layout->hasHeightForWidth() ? layout->totalHeightForWidth(inner) : layout->totalSizeHint().height();
    // Vertical scrolling is off, so without this extra height the horizontal bar would cover the
    // bottom of the table.
    const int bar = inner > width ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
    if (apply) {
        content_->resize(inner, h);
        scroll_->setGeometry(0, 0, width, h + bar);
    }
    return h + bar;
}

} // namespace rarade

#include "moc_registers.cpp"
