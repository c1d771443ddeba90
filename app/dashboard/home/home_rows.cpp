#include "app/dashboard/home/home_rows.h"

#include "app/cases/register_rows.h"
#include "app/modules/module_page_state.h"
#include "app/modules/record_values.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::dashboard {

namespace {

std::vector<Json> firstFour(const std::vector<Json> &records)
{
    return { records.begin(), records.begin() + std::ptrdiff_t(std::min<size_t>(4, records.size())) };
}

QVariant fieldForm(const Json &record, std::string_view key)
{
    return forms::textForm(json::find(record, key));
}

} // namespace

RecordListModel *miniRows(
    const Strings &strings, const std::vector<Json> &records, bool dated, QObject *parent)
{
    std::vector<RowValueSpec> values {
        { "title", [](const Json &record) -> QVariant { return forms::recordTitle(record); } },
        { "date",
            [dated](const Json &record) -> QVariant {
                if (!dated) {
                    return pages::dateLabel(json::find(record, "created_at"));
                }
                const Json *scheduled = json::find(record, "scheduled_at");
                return forms::officeDayLabel(scheduled ? scheduled : json::find(record, "due_at"));
            } },
    };
    auto *model = new RecordListModel({}, std::move(values), strings, parent);
    model->reset(firstFour(records));
    return model;
}

RecordListModel *decisionRows(const Strings &strings, std::vector<Json> records, QObject *parent)
{
    std::vector<RowValueSpec> values {
        { "urgent",
            [](const Json &record) -> QVariant {
                return forms::textForm(json::find(record, "decision_priority")) == QLatin1String("urgent");
            } },
        { "case_number", [](const Json &record) { return fieldForm(record, "case_number"); } },
        { "decision", [](const Json &record) { return fieldForm(record, "decision"); } },
    };
    auto *model = new RecordListModel({}, std::move(values), strings, parent);
    model->reset(std::move(records));
    return model;
}

RecordListModel *recentCaseRows(const Strings &strings, const std::vector<Json> &records, QObject *parent)
{
    const auto shown = [strings](const char *field) {
        return [strings, field](const Json &record) -> QVariant {
            return ModulePageState::value_(
                strings, QStringLiteral("dashboard"), record, QString::fromLatin1(field));
        };
    };
    std::vector<RowValueSpec> values {
        { "title",
            [](const Json &record) -> QVariant {
                return case_rows::joinedTexts(record, { "number", "title" });
            } },
        { "client", shown("client") },
        { "court", shown("court") },
        { "status", [](const Json &record) { return fieldForm(record, "status"); } },
    };
    auto *model = new RecordListModel({}, std::move(values), strings, parent);
    model->reset(firstFour(records));
    return model;
}

} // namespace rarade::dashboard
