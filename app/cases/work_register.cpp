#include "app/cases/work_register.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/work_strips.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <map>

namespace rarade {

namespace {

QString textOf(const Json &record, std::string_view key)
{
    return forms::textForm(json::find(record, key));
}

} // namespace

WorkRegister::WorkRegister(std::vector<Json> records, bool arabic, bool hearings, OpenAction onOpen,
    const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , records_(std::move(records))
    , arabic_(arabic)
    , hearings_(hearings)
    , onOpen_(std::move(onOpen))
    , clock_(clock)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    rebuild();
}

void WorkRegister::setRecords(std::vector<Json> records)
{
    records_ = std::move(records);
    rebuild();
}

void WorkRegister::setStatusFilter(std::optional<RegisterStatus> status)
{
    statusFilter_ = status;
    rebuild();
}

QList<QWidget *> WorkRegister::strips() const
{
    QList<QWidget *> out;
    if (list_) {
        for (QWidget *strip : list_->findChildren<WorkStatusStrip *>(Qt::FindDirectChildrenOnly)) {
            out.append(strip);
        }
    }
    return out;
}

QString WorkRegister::title(const Json &record, bool hearings, bool arabic)
{
    if (!hearings) {
        return forms::recordTitle(record);
    }
    QString number = QStringLiteral("—");
    for (const char *key : { "case_number", "case_id" }) {
        const Json *value = json::find(record, key);
        if (value && (value->is_string() || value->is_number()) && !forms::textForm(value).isEmpty()) {
            number = forms::textForm(value);
            break;
        }
    }
    return inlineText(arabic, "القضية", "Case") + QLatin1Char(' ') + number + QStringLiteral(" · ")
        + textOf(record, "client_name");
}

QString WorkRegister::subtitle(const Json &record, bool hearings, bool arabic)
{
    QStringList parts;
    const auto add = [&parts](const QString &part) {
        if (!part.trimmed().isEmpty()) {
            parts << part;
        }
    };
    if (hearings) {
        add(textOf(record, "court"));
        const QString followup = textOf(record, "followup_lawyer_name");
        if (!followup.isEmpty()) {
            add(inlineText(arabic, "محامي المتابعة الدائمة", "Ongoing case lawyer") + QStringLiteral(" · ")
                + followup);
        }
        const QString lawyer = textOf(record, "lawyer_name");
        add(lawyer.isEmpty() ? inlineText(arabic, "بانتظار توزيع الجلسة", "Awaiting assignment")
                             : inlineText(arabic, "المكلّف بهذه الجلسة", "Assigned to this hearing")
                    + QStringLiteral(" · ") + lawyer);
    } else if (textOf(record, "kind") == QLatin1String("followup")) {
        add(inlineText(arabic, "متابعة", "Follow-up"));
    }
    if (textOf(record, "status") == QLatin1String("in_progress")) {
        add(inlineText(arabic, "قيد التنفيذ", "In progress"));
    }
    const Json *when = json::find(record, hearings ? "scheduled_at" : "due_at");
    add(when && !when->is_null() ? forms::officeDayLabel(when) : inlineText(arabic, "بلا تاريخ", "Undated"));
    return parts.join(QStringLiteral(" · "));
}

void WorkRegister::rebuild()
{
    if (chips_) {
        retire(chips_);
    }
    if (list_) {
        retire(list_);
    }
    const QString today = forms::officeDayLabel(clock_.nowUtc().toString(Qt::ISODateWithMs));
    std::vector<RegisterStatus> statuses;
    std::map<RegisterStatus, int> counts;
    for (const Json &record : records_) {
        statuses.push_back(register_status::of(record, hearings_, today));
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
    chip(inlineText(arabic_, "الكل", "All"), std::nullopt, int(records_.size()));
    for (RegisterStatus status : { RegisterStatus::pending, RegisterStatus::done, RegisterStatus::late }) {
        chip(register_status::label(status, arabic_), status, counts[status]);
    }
    if (hearings_) {
        chip(register_status::label(RegisterStatus::decision, arabic_), RegisterStatus::decision,
            counts[RegisterStatus::decision]);
    }
    if (counts[RegisterStatus::cancelled] > 0) {
        chip(register_status::label(RegisterStatus::cancelled, arabic_), RegisterStatus::cancelled,
            counts[RegisterStatus::cancelled]);
    }
    layout_->addWidget(chips_);

    list_ = new QWidget(this);
    auto *column = new QVBoxLayout(list_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int shown = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (statusFilter_ && statuses[i] != *statusFilter_) {
            continue;
        }
        const RegisterStatus status = statuses[i];
        std::function<void()> tap;
        if (onOpen_) {
            tap = [open = onOpen_, record = records_[i]] { open(record); };
        }
        auto *strip = new WorkStatusStrip(title(records_[i], hearings_, arabic_),
            subtitle(records_[i], hearings_, arabic_), register_status::label(status, arabic_),
            register_status::colour(status), register_status::mark(status), std::move(tap), nullptr, list_);
        strip->setObjectName(QStringLiteral("work-") + textOf(records_[i], "id"));
        column->addWidget(strip);
        ++shown;
    }
    if (shown == 0) {
        auto *none
            = new QLabel(inlineText(arabic_, "لا توجد سجلات في هذا العرض", "No records in this view"), list_);
        none->setObjectName(QStringLiteral("noWork"));
        none->setWordWrap(true);
        alignAtReadingStart(none);
        column->addWidget(none);
    }
    layout_->addWidget(list_);
}

} // namespace rarade

#include "moc_work_register.cpp"
