/*
 * Shows one page of case records as a summary with counts, a search row, status chips, and a table
 * beside or above a detail panel, as MasterDetail lays them out. The model is the single source of
 * rows: its rowsChanged signal runs rebuild(), which replaces counters and chips and then calls
 * rebuildBody() for table and detail. The chosen status and the selected id are kept apart from
 * those widgets, so they survive each redraw. Searching and opening are left to the owner's
 * callbacks; status filtering works only on the rows already loaded.
 */
#include "app/cases/case_directory.h"

#include "app/cases/register_rows.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/master_detail.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

// The open count stands out on the primary colour in a light tint of the error colour.
// The open cases' number stands out in a light red on the dark panel.
const QColor openCount = QColor::fromRgba(0xFFFF7583);

// The summary's background: the primary colour behind white counts.
class SummaryPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the full rectangle with rounded corners of radius 16. The theme is looked up at each
    // paint, so a changed colour takes effect at the next repaint; the labels on top use the
    // onBrand colour to stay readable.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(path, Theme::of(this).scheme.primary);
    }
};

} // namespace

// The vertical order is fixed here: summary, then search row, with chips and body added by
// rebuild(). The model is released from its unique_ptr into a raw pointer and gets the directory
// as its parent further down, which from then on owns it. rowsChanged is connected just before the
// first rebuild(), so later loads redraw by themselves.
CaseDirectory::CaseDirectory(std::unique_ptr<RecordListModel> cases, qint64 total, bool arabic,
    QLineEdit *search, std::function<void()> onSearch, std::function<void(const Json &)> onOpen,
    Options options, QWidget *parent)
    : QWidget(parent)
    , cases_(cases.release())
    , total_(total)
    , arabic_(arabic)
    , onSearch_(std::move(onSearch))
    , onOpen_(std::move(onOpen))
    , options_(std::move(options))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);

    summary_ = new SummaryPanel(this);
    summary_->setObjectName(QStringLiteral("caseSummary"));
    auto *summaryColumn = new QVBoxLayout(summary_);
    summaryColumn->setContentsMargins(18, 16, 18, 16);
    title_ = new UserText(QString(),
        TextStyle { .size = 18, .weight = 700, .color = DesktopPalette::of(this).onBrand() }, summary_);
    title_->setObjectName(QStringLiteral("caseRegisterTitle"));
    title_->setWordWrap(true);
    alignAtReadingStart(title_);
    summaryColumn->addWidget(title_);
    layout_->addWidget(summary_);

    // The search row: the owner's field with its hint, a search button, then the owner's wrapper.
    auto *searchRow = new QWidget(this);
    auto *searchLine = new QHBoxLayout(searchRow);
    searchLine->setContentsMargins(0, 0, 0, 0);
    // The field may be null; the search button is still made and calls onSearch_ on its own.
    if (search) {
        search->setPlaceholderText(inlineText(
            arabic_, "ابحث بعنوان القضية أو رقمها أو الموكل", "Search by case title, number or client"));
        search->setParent(searchRow);
        // Qt hides a widget when its parent changes, so the field has to be shown again
        // explicitly.
        search->show();
        searchLine->addWidget(search, 1);
        connect(search, &QLineEdit::returnPressed, this, [this] {
            // An empty std::function throws when called, so the callback is checked at every place
            // that uses it.
            if (onSearch_) {
                onSearch_();
            }
        });
        // Comes in addition to the Return key and the button, so each edit of the text, typed or
        // set by code, calls onSearch_ once, with no delay added here.
        if (options_.searchAsYouType) {
            connect(search, &QLineEdit::textChanged, this, [this] {
                if (onSearch_) {
                    onSearch_();
                }
            });
        }
    }
    auto *searchButton = new QToolButton(searchRow);
    searchButton->setObjectName(QStringLiteral("caseSearch"));
    searchButton->setIcon(glyphIcon(filledIcon("search"), 20, Theme::of(this).scheme.primary));
    searchButton->setToolTip(Strings::forLanguage(arabic_)(QStringLiteral("search")));
    connect(searchButton, &QToolButton::clicked, this, [this] {
        if (onSearch_) {
            onSearch_();
        }
    });
    searchLine->addWidget(searchButton);
    // The builder receives the whole row, field and button together. Only the widget it returns
    // goes into the layout, so that widget has to hold the row for the search to be seen.
    QWidget *searchPiece = options_.searchBuilder ? options_.searchBuilder(searchRow) : searchRow;
    layout_->addWidget(searchPiece);
    cases_->setParent(this);
    connect(cases_, &RecordListModel::rowsChanged, this, [this] { rebuild(); });
    rebuild();
}

// Rewrites the title and the foot without rebuilding widgets. When new rows are loaded first,
// rowsChanged draws them against the previous total until this is called.
void CaseDirectory::setTotal(qint64 total)
{
    total_ = total;
    showCounts();
}

void CaseDirectory::showCounts()
{
    // The title compares all loaded rows with the total, while the foot counts just those that
    // pass the filter. With 25 rows loaded, 7 of them open, a total of 140 and the filter on
    // "open", the title carries the current page suffix and the foot reads "Showing 7 / 140".
    title_->setText(inlineText(arabic_, "سجل القضايا", "Case register")
        + (cases_->rowCount() < total_
                ? inlineText(arabic_, " · مؤشرات الصفحة الحالية", " · Current page metrics")
                : QString()));
    if (foot_) {
        foot_->setText(inlineText(arabic_, "المعروض", "Showing") + QLatin1Char(' ')
            + QString::number(visibleRows().size()) + QStringLiteral(" / ") + QString::number(total_));
    }
}

// None shows all statuses. The full rebuild is needed because the chips also mark which filter is
// active; the owner is not asked to search again.
void CaseDirectory::setStatusFilter(std::optional<QString> status)
{
    statusFilter_ = std::move(status);
    rebuild();
}

// Only the body depends on the selection, so counters and chips are kept. An id that is not among
// the visible rows is accepted and stored; selectedRow() then falls back to the first visible one.
void CaseDirectory::select(const QString &id)
{
    selectedId_ = id;
    rebuildBody();
}

// Gives model row numbers, not positions in the table: with statuses open, closed, open and the
// filter on "open" the result is 0 and 2. A row without a valid statusKey appears only when no
// filter is set.
std::vector<int> CaseDirectory::visibleRows() const
{
    std::vector<int> out;
    for (int row = 0; row < cases_->rowCount(); ++row) {
        const QVariant status = cases_->value(row, "statusKey");
        if (!statusFilter_ || (status.isValid() && status.toString() == *statusFilter_)) {
            out.push_back(row);
        }
    }
    return out;
}

// Looks the selection up by id, as row numbers change with each load. If the selected case is
// filtered out or not on this page, the first visible row stands in, but selectedId_ is not
// cleared, so the choice returns once its case is visible again. None means that no row is
// visible.
std::optional<int> CaseDirectory::selectedRow() const
{
    const auto visible = visibleRows();
    if (selectedId_) {
        for (const int row : visible) {
            if (cases_->value(row, "id").toString() == *selectedId_) {
                return row;
            }
        }
    }
    if (visible.empty()) {
        return std::nullopt;
    }
    return visible.front();
}

// Redraws everything that depends on the rows or the filter. Old widgets are handed to retire()
// and new ones built, so pointers to a counter, chip or table row must not be kept across a call.
void CaseDirectory::rebuild()
{
    const std::array<std::optional<QString>, 4> statuses { std::nullopt, QStringLiteral("open"),
        QStringLiteral("on_hold"), QStringLiteral("closed") };
    // Counts over the loaded rows whatever the filter, so the numbers stay put when a chip is
    // chosen. A row with some other status or none counts under "all" alone: 10 rows with 4 open,
    // 1 on hold and 3 closed show 10, 4, 1 and 3.
    const auto count = [this](const std::optional<QString> &status) {
        if (!status) {
            return qint64(cases_->rowCount());
        }
        qint64 n = 0;
        for (int row = 0; row < cases_->rowCount(); ++row) {
            const QVariant key = cases_->value(row, "statusKey");
            n += key.isValid() && key.toString() == *status ? 1 : 0;
        }
        return n;
    };

    if (counters_) {
        retire(counters_);
    }
    auto *counters = new ColumnGrid(fourCountersWidth, 4, 2, 12, summary_);
    counters_ = counters;
    counters_->setObjectName(QStringLiteral("caseCounters"));
    for (const auto &status : statuses) {
        auto *counter = new QWidget;
        auto *column = new QVBoxLayout(counter);
        column->setContentsMargins(0, 0, 0, 0);
        auto *name = new UserText(case_rows::statusLabel(status, arabic_),
            TextStyle { .size = 13, .color = DesktopPalette::of(this).onBrand() }, counter);
        // The comparison with "open" is false for the empty optional of the "all" counter, which
        // therefore keeps the plain colour.
        auto *number = new UserText(QString::number(count(status)),
            TextStyle { .size = 22,
                .weight = 800,
                .color = status == QLatin1String("open") ? openCount : DesktopPalette::of(this).onBrand() },
            counter);
        number->setObjectName(QStringLiteral("count-") + status.value_or(QStringLiteral("all")));
        alignAtReadingStart(name);
        alignAtReadingStart(number);
        column->addWidget(name);
        column->addWidget(number);
        counters->add(counter);
    }
    // The cast relies on the constructor having given summary_ a QVBoxLayout; changing that
    // layout's type there means changing this line too.
    static_cast<QVBoxLayout *>(summary_->layout())->addWidget(counters_);

    if (chips_) {
        retire(chips_);
    }
    auto *chips = new WrappingRow(8, this);
    chips_ = chips;
    chips_->setObjectName(QStringLiteral("caseFilters"));
    for (const auto &status : statuses) {
        shortcut_filter::ChipOptions chipOptions;
        chipOptions.artwork = QStringLiteral("balance_scale");
        chipOptions.key = status.value_or(QStringLiteral("all"));
        // The status is captured by value because the loop variable is gone by the time of a
        // click. The flag passed in is ignored, so clicking the active chip sets the same filter
        // again and does not clear it. The click rebuilds the row that holds this chip, from
        // within the chip's own callback.
        auto *chip = shortcut_filter::shortcutFilter(
            case_rows::statusLabel(status, arabic_) + QStringLiteral(" (") + QString::number(count(status))
                + QLatin1Char(')'),
            [this, status](bool) { setStatusFilter(status); }, statusFilter_ == status, chipOptions);
        chip->setObjectName(QStringLiteral("filter-") + *chipOptions.key);
        chips->add(chip);
    }
    // The summary is at index 0 and the search piece at 1, so 2 places the chips directly under
    // the search.
    layout_->insertWidget(2, chips_);
    rebuildBody();
    showCounts();
}

void CaseDirectory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    const bool selected = selectedRow().has_value();
    // Rows and detail are costly to build, so a resize replaces them only when the new width gives
    // another arrangement than the width they were built for. Otherwise builtFor_ keeps the older
    // width, which stands for the same shape.
    if (builtFor_ < 0
        || MasterDetail::shapeAt(width, selected, cellsWidth)
            != MasterDetail::shapeAt(builtFor_, selected, cellsWidth)) {
        rebuildBody();
    }
}

// Builds the table and the detail anew for the current width, filter and selection. The old body's
// table, foot and detail are its descendants, so table_, foot_ and detail_ are all set again here.
void CaseDirectory::rebuildBody()
{
    // Kept at 1 or more, so a directory squeezed to nothing still has a positive width to lay out
    // for.
    const int width = std::max(1, this->width());
    builtFor_ = width;
    if (body_) {
        retire(body_);
    }
    // Computed once and used for both the highlighted row and the detail panel, so the two show
    // the same case.
    const std::optional<int> selected = selectedRow();
    body_ = new MasterDetail(width, selected.has_value(), MasterDetail::Share::stretch, this);
    sideBySide_ = body_->sideBySide();
    tableWidth_ = body_->tableWidth();

    table_ = new QWidget(body_);
    table_->setObjectName(QStringLiteral("caseTable"));
    auto *rows = new QVBoxLayout(table_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const auto visible = visibleRows();
    if (visible.empty()) {
        auto *none = plainLabel(inlineText(arabic_, "لا توجد قضايا ضمن هذا العرض", "No cases in this view"),
            std::nullopt, table_);
        none->setObjectName(QStringLiteral("noCases"));
        rows->addWidget(none);
    }
    for (const int shown : visible) {
        // Compares an int with an optional, which is true only when the optional holds that same
        // row number. The width passed is the table's share, not the directory's, as it decides
        // between cells and a single line.
        rows->addWidget(row(shown, shown == selected, tableWidth_, table_));
    }
    foot_ = plainLabel(QString(), std::nullopt, table_);
    // Has to follow the assignment of foot_: showCounts() writes through that pointer, which until
    // then refers to the label of the retired body.
    showCounts();
    foot_->setObjectName(QStringLiteral("caseFoot"));
    rows->addWidget(foot_);
    body_->setTable(table_);

    // Cleared first, so detail() gives null when no case is visible and not the panel of the old
    // body.
    detail_ = nullptr;
    if (selected) {
        detail_ = buildDetail(*selected, body_);
        body_->setDetail(detail_);
    }
    layout_->addWidget(body_);
    body_->show();
}

// Makes one clickable table row: title and number, an optional priority mark and deadline, then
// the remaining values as cells or as one line, depending on the width. The content widget is made
// without a parent and handed to the RegisterStrip.
QWidget *CaseDirectory::row(int record, bool selected, int width, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new GlyphIcon(filledIcon("folder"), 24, theme.scheme.primary, content), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    const auto shown = [this, record](const char *key) {
        return writtenNumbers(cases_->value(record, key).toString(), arabic_);
    };
    auto *title = new UserText(shown("title"), TextStyle { .size = 15, .weight = 700 }, content);
    // Titles are record data, so any markup in them is shown literally.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    alignAtReadingStart(title);
    names->addWidget(title);
    names->addWidget(plainLabel(shown("number"), std::nullopt, content));
    top->addLayout(names, 1);
    if (cases_->value(record, "attention").toBool()) {
        auto *mark = new GlyphIcon(filledIcon("priority_high"), 22, theme.scheme.error, content);
        mark->setObjectName(QStringLiteral("priorityMark"));
        top->addWidget(mark, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    // A record without a deadline gets no line at all; a near one takes the error colour.
    if (const QVariant deadline = cases_->value(record, "deadline"); deadline.isValid()) {
        const QColor colour
            = cases_->value(record, "deadlineNear").toBool() ? theme.scheme.error : theme.scheme.primary;
        auto *line = new UserText(writtenNumbers(deadline.toString(), arabic_),
            TextStyle { .weight = 700, .color = colour }, content);
        line->setObjectName(QStringLiteral("deadline"));
        line->setTextFormat(Qt::PlainText);
        alignAtReadingStart(line);
        column->addWidget(line);
    }

    if (width >= cellsWidth) {
        auto *cells = new QHBoxLayout;
        cells->setSpacing(8);
        for (const char *key : { "client", "court", "status", "file_number", "branch" }) {
            auto *cell = plainLabel(shown(key), std::nullopt, content);
            // Leaves room for two lines of text and 2 pixels more, so a long value cannot stretch
            // the row: a line spacing of 16 gives a limit of 34.
            cell->setMaximumHeight(cell->fontMetrics().lineSpacing() * 2 + 2);
            cells->addWidget(cell, 1);
        }
        column->addLayout(cells);
    } else {
        // Each value is cut already; the line of several is cut again so that it too lays out a
        // page's worth at most.
        column->addWidget(plainLabel(
            text_cut::shown(inlineText(arabic_, "الموكل", "Client") + QStringLiteral(": ") + shown("client")
                + QStringLiteral("   ") + inlineText(arabic_, "المحكمة", "Court") + QStringLiteral(": ")
                + shown("court") + QStringLiteral("   ") + shown("statusLabel") + QStringLiteral("   ")
                + inlineText(arabic_, "رقم الملف", "File number") + QStringLiteral(": ")
                + shown("file_number")),
            std::nullopt, content));
    }
    const QString id = cases_->value(record, "id").toString();
    // The click captures the id, not the row number, which may belong to another case after a
    // load. select() stores the id and then replaces the body that contains this strip.
    auto *strip = new RegisterStrip(
        std::nullopt, selected, [this, id] { select(id); }, content, parent);
    strip->setObjectName(QStringLiteral("case-") + id);
    return strip;
}

QWidget *CaseDirectory::buildDetail(int record, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->addWidget(new GlyphIcon(filledIcon("folder_open"), 26, theme.scheme.primary, content));
    const auto shown = [this, record](const char *key) {
        return writtenNumbers(cases_->value(record, key).toString(), arabic_);
    };
    auto *title = new UserText(shown("title"), TextStyle { .size = 16, .weight = 700 }, content);
    title->setObjectName(QStringLiteral("detailTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    alignAtReadingStart(title);
    head->addWidget(title, 1);
    column->addLayout(head);
    // Labels and values are two parallel arrays matched by position. The loop runs to the length
    // of boxes, so an entry added here needs its value at the same place in values, or the loop
    // reads past the end.
    const std::pair<const char *, const char *> boxes[] = { { "رقم القضية", "Case number" },
        { "الموكل", "Client" }, { "المحكمة", "Court" }, { "الفرع", "Branch" }, { "الحالة", "Status" } };
    const QString values[]
        = { shown("number"), shown("client"), shown("court"), shown("branch"), shown("statusLabel") };
    for (size_t i = 0; i < std::size(boxes); ++i) {
        auto *name = plainLabel(inlineText(arabic_, boxes[i].first, boxes[i].second), std::nullopt, content);
        auto *text = new UserText(values[i], TextStyle { .weight = 600 }, content);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        alignAtReadingStart(text);
        column->addWidget(name);
        column->addWidget(text);
    }
    // This adds a remark only; the open button below is offered for read-only cases as well.
    if (cases_->value(record, "readOnly").toBool()) {
        column->addWidget(
            plainLabel(inlineText(arabic_, "متاحة للقراءة فقط", "Read only"), std::nullopt, content));
    }
    auto *open = new QPushButton(
        options_.openLabel.value_or(inlineText(arabic_, "فتح ملف القضية", "Open case file")), content);
    open->setObjectName(QStringLiteral("openCase"));
    // A custom label also switches the icon from the folder to a check mark, so the button reads
    // as choosing a case.
    open->setIcon(
        glyphIcon(filledIcon(options_.openLabel ? "check" : "folder_open"), 18, theme.scheme.primary));
    // Copied when the panel is built, so a click passes on the record shown here and does not
    // depend on a row number still being valid.
    const Json chosen = cases_->record(record);
    connect(open, &QPushButton::clicked, this, [this, chosen] {
        if (onOpen_) {
            onOpen_(chosen);
        }
    });
    column->addWidget(open);
    column->addStretch();
    auto *card = new ReferenceCard(content, false, true, {}, QMargins(16, 16, 16, 16), parent);
    card->setObjectName(QStringLiteral("caseDetail"));
    return card;
}

} // namespace rarade

#include "moc_case_directory.cpp"
