/*
 * Lists records as status strips under a row of filter chips. rebuild() gives each row a status,
 * counts the statuses for the chips, keeps the rows that pass the filter and shows them in one
 * column or in pages. It runs at construction, when the model's rows change and when a chip sets
 * the filter. Chips and list are made anew each time, while the filter lives in the widget and so
 * survives a reload.
 */
#include "app/cases/work_register.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/work_strips.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <map>

namespace rarade {

// Takes over the model, which becomes a child of the widget, but only refers to the clock, which
// must outlive it. The hearings flag goes into the status of each row and decides whether the
// decision chip is offered.
WorkRegister::WorkRegister(std::unique_ptr<RecordListModel> records, bool arabic, bool hearings,
    OpenAction onOpen, const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , records_(records.release())
    , arabic_(arabic)
    , hearings_(hearings)
    , onOpen_(std::move(onOpen))
    , clock_(clock)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    records_->setParent(this);
    connect(records_, &RecordListModel::rowsChanged, this, [this] { rebuild(); });
    rebuild();
}

void WorkRegister::setStatusFilter(std::optional<RegisterStatus> status)
{
    // An empty value means no filter.
    statusFilter_ = status;
    rebuild();
}

QList<QWidget *> WorkRegister::strips() const
{
    QList<QWidget *> out;
    // The search goes through all levels, so it finds strips inside a page's column as well. With
    // the empty-view label as the list it finds none.
    if (list_) {
        for (QWidget *strip : list_->findChildren<WorkStatusStrip *>()) {
            // A page left behind is hidden until it is deleted.
            if (!strip->parentWidget()->isHidden()) {
                out.append(strip);
            }
        }
    }
    return out;
}

void WorkRegister::rebuild()
{
    // A chip's own click can lead here, so the old row is retired rather than deleted on the spot.
    if (chips_) {
        retire(chips_);
    }
    if (list_) {
        retire(list_);
    }
    // Read once, so that all rows are judged against the same Oman day. A day that changes while
    // the widget is open takes effect at the next rebuild.
    const QString today = forms::officeDayLabel(clock_.nowUtc().toString(Qt::ISODateWithMs));
    std::vector<RegisterStatus> statuses;
    std::map<RegisterStatus, int> counts;
    const int rows = records_->rowCount();
    for (int row = 0; row < rows; ++row) {
        statuses.push_back(register_status::of(records_->value(row, "statusKey").toString(),
            records_->value(row, "day").toString(), records_->value(row, "needsDecision").toBool(), hearings_,
            today));
        // Counted before the filter applies: with 5 records of which 2 are done, the chips keep
        // saying 5 and 2 whichever one is chosen.
        ++counts[statuses.back()];
    }

    chips_ = new WrappingRow(8, this);
    chips_->setObjectName(QStringLiteral("workFilters"));
    const auto chip = [this](const QString &label, std::optional<RegisterStatus> status, int count) {
        shortcut_filter::ChipOptions options;
        options.artwork
            = shortcut_filter::workFilterArtwork(status ? register_status::name(*status) : QString());
        options.key = status ? register_status::name(*status) : QStringLiteral("all");
        auto *c = shortcut_filter::shortcutFilter(
            label + QStringLiteral(" · ") + QString::number(count),
            [this, status](bool) { setStatusFilter(status); }, statusFilter_ == status, options);
        c->setObjectName(QStringLiteral("filter-") + *options.key);
        chips_->add(c);
    };
    chip(inlineText(arabic_, "الكل", "All"), std::nullopt, rows);
    for (RegisterStatus status : { RegisterStatus::pending, RegisterStatus::done, RegisterStatus::late }) {
        chip(register_status::label(status, arabic_), status, counts[status]);
    }
    if (hearings_) {
        chip(register_status::label(RegisterStatus::decision, arabic_), RegisterStatus::decision,
            counts[RegisterStatus::decision]);
    }
    // Offered only when there is something to show, unlike the chips above, which stay at a count
    // of 0.
    if (counts[RegisterStatus::cancelled] > 0) {
        chip(register_status::label(RegisterStatus::cancelled, arabic_), RegisterStatus::cancelled,
            counts[RegisterStatus::cancelled]);
    }
    layout_->addWidget(chips_);

    // Holds model row numbers, while statuses is indexed by model row. If rows 1 and 4 pass,
    // position 1 here leads to row 4 and to statuses[4].
    std::vector<int> shown;
    for (int row = 0; row < rows; ++row) {
        if (!statusFilter_ || statuses[size_t(row)] == *statusFilter_) {
            shown.push_back(row);
        }
    }
    if (shown.empty()) {
        auto *none
            = new QLabel(inlineText(arabic_, "لا توجد سجلات في هذا العرض", "No records in this view"), this);
        none->setObjectName(QStringLiteral("noWork"));
        none->setWordWrap(true);
        alignAtReadingStart(none);
        // The label takes the list's place, so the next rebuild retires it like any other list.
        list_ = none;
        layout_->addWidget(list_);
        return;
    }
    // Strips only for the page in view: a register of thousands of records stays one page of widgets.
    const auto strips = [this, statuses = std::move(statuses), shown](int first, int count, QWidget *parent) {
        // The function owns its statuses and row numbers, because a page can be built after
        // rebuild() has returned. statuses was moved in and must not be read below; shown was
        // copied, as its size is still needed.
        auto *column = new QWidget(parent);
        auto *lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        for (int i = first; i < first + count; ++i) {
            const int row = shown[size_t(i)];
            const RegisterStatus status = statuses[size_t(row)];
            std::function<void()> tap;
            if (onOpen_) {
                // Copies of the callback and the record keep the tap independent of later changes
                // to the model. Without a callback the strip gets an empty function.
                tap = [open = onOpen_, record = records_->record(row)] { open(record); };
            }
            const QString title = records_->value(row, "title").toString();
            auto *strip = new WorkStatusStrip(text_cut::shown(title),
                text_cut::shown(records_->value(row, "subtitle").toString()),
                register_status::label(status, arabic_), register_status::colour(status),
                register_status::mark(status), std::move(tap), nullptr, column);
            strip->setObjectName(QStringLiteral("work-") + records_->value(row, "id").toString());
            // The strip was given the title as cut for display, so the whole title is passed on
            // here.
            text_cut::keepFull(strip, title);
            lines->addWidget(strip);
        }
        return column;
    };
    // A list of exactly one page's size still goes in a plain column, without a pager.
    if (shown.size() <= size_t(LocalResultsPage::pageSize)) {
        list_ = strips(0, int(shown.size()), this);
    } else {
        auto *pages = new LocalResultsPage(false, strips, this);
        pages->setObjectName(QStringLiteral("workPages"));
        // The number rises with each paged list, so a new list does not reuse the one before.
        pages->setItems(int(shown.size()), ++listId_);
        // Apart from the pager of the page the register stands on.
        for (Pager *pager : pages->findChildren<Pager *>()) {
            pager->setObjectName(QStringLiteral("workPager"));
        }
        list_ = pages;
    }
    layout_->addWidget(list_);
}

} // namespace rarade

#include "moc_work_register.cpp"
