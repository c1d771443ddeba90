/*
 * Sorts the records of a home page's two answers into one row model per list, plus a second
 * notifications model shaped for the record table. HomeLists::of finds or makes the single
 * instance under the page's state and refills it on each call. At construction valuesOf fixes how
 * a list's row texts are worked out; at each fill recordsOf picks the records that go in. Both
 * switch on the same enum whose number also indexes the model array, so a new list needs a case in
 * each of them.
 */
#include "app/dashboard/home/home_rows.h"

#include "app/cases/register_rows.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/modules/module_page_state.h"
#include "app/modules/record_values.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

using dashboard::HomeList;

namespace {

// Takes the smaller of 4 and the present size, because a plain resize to 4 would pad a list of two
// records with two default-made ones and show them as rows.
std::vector<Json> firstFour(std::vector<Json> records)
{
    records.resize(std::min<size_t>(4, records.size()));
    return records;
}

QVariant fieldForm(const Json &record, std::string_view key)
{
    return json::fieldText(record, key);
}

// The flag is captured by value, as the lambdas are kept by the models long after this call.
std::vector<RowValueSpec> miniValues(bool dated)
{
    return {
        { "title", [](const Json &record) -> QVariant { return forms::recordTitle(record); } },
        { "date",
            [dated](const Json &record) -> QVariant {
                if (!dated) {
                    return pages::dateLabel(json::find(record, "created_at"));
                }
                const Json *scheduled = json::find(record, "scheduled_at");
                // A record with scheduled_at is dated by it even when it also has due_at; the
                // latter counts only when find gives no pointer for the former.
                return forms::officeDayLabel(scheduled ? scheduled : json::find(record, "due_at"));
            } },
    };
}

std::vector<RowValueSpec> decisionValues()
{
    return {
        { "urgent",
            [](const Json &record) -> QVariant {
                return json::fieldText(record, "decision_priority") == QLatin1String("urgent");
            } },
        { "case_number", [](const Json &record) { return fieldForm(record, "case_number"); } },
        { "decision", [](const Json &record) { return fieldForm(record, "decision"); } },
    };
}

std::vector<RowValueSpec> recentCaseValues(const Strings &strings)
{
    // Both lambdas copy strings, since the returned specs outlive the reference passed in; field
    // may stay a bare pointer because the callers below pass literals.
    const auto shown = [strings](const char *field) {
        return [strings, field](const Json &record) -> QVariant {
            return ModulePageState::value_(
                strings, QStringLiteral("dashboard"), record, QString::fromLatin1(field));
        };
    };
    return {
        { "title",
            [](const Json &record) -> QVariant {
                return case_rows::joinedTexts(record, { "number", "title" });
            } },
        { "client", shown("client") },
        { "court", shown("court") },
        { "status", [](const Json &record) { return fieldForm(record, "status"); } },
    };
}

std::vector<RowValueSpec> valuesOf(HomeList list, const Strings &strings)
{
    switch (list) {
    case HomeList::decisions:
        return decisionValues();
    case HomeList::recentCaseCards:
        return recentCaseValues(strings);
    case HomeList::recentCases:
    case HomeList::recentDocuments:
    case HomeList::notifications:
        return miniValues(false);
    case HomeList::hearings:
    case HomeList::todaySessions:
    case HomeList::upcoming:
    case HomeList::todayTasks:
    case HomeList::needsAttention:
        break;
    }
    return miniValues(true);
}

// The records of a list from the two answers.
std::vector<Json> recordsOf(HomeList list, const Json &answer, const Json &extra)
{
    switch (list) {
    case HomeList::decisions:
        return dashboard::listOf(answer, "priority_decisions");
    case HomeList::hearings: {
        // The cut comes after the joining: three hearings today and five upcoming give today's
        // three and the first upcoming one.
        std::vector<Json> hearings = dashboard::listOf(answer, "today_sessions");
        for (Json &record : dashboard::listOf(answer, "upcoming")) {
            hearings.push_back(std::move(record));
        }
        return firstFour(std::move(hearings));
    }
    case HomeList::todaySessions:
        return firstFour(dashboard::listOf(answer, "today_sessions"));
    case HomeList::upcoming:
        return firstFour(dashboard::listOf(answer, "upcoming"));
    case HomeList::todayTasks:
        return firstFour(dashboard::listOf(answer, "today_tasks"));
    case HomeList::needsAttention:
        return firstFour(dashboard::listOf(answer, "needs_attention"));
    case HomeList::notifications:
        return firstFour(dashboard::listOf(answer, "notifications"));
    case HomeList::recentCases:
    case HomeList::recentCaseCards:
        // Both case lists hold the same records and differ just in the values valuesOf gives their
        // rows.
        return firstFour(dashboard::listOf(extra, "recent_cases"));
    case HomeList::recentDocuments:
        return firstFour(dashboard::listOf(extra, "recent_documents"));
    }
    return {};
}

} // namespace

HomeLists::HomeLists(const Strings &strings, const Clock &clock, QObject *parent)
    : QObject(parent)
    , notificationTable_(pages::recordTableModel(
          strings, QStringLiteral("notifications"), QStringLiteral("dashboard"), clock))
{
    setObjectName(QStringLiteral("home-lists"));
    // Casting the index to HomeList relies on the enum counting up from 0 without gaps.
    for (int i = 0; i < dashboard::homeListCount; ++i) {
        lists_[size_t(i)] = std::make_unique<RecordListModel>(
            std::vector<ColumnSpec> {}, valuesOf(HomeList(i), strings), strings);
    }
}

HomeLists::~HomeLists() = default;

HomeLists &HomeLists::of(ModulePageState &state)
{
    // The name must match the one set in the constructor, or each call would add another instance
    // to the state.
    auto *lists = state.findChild<HomeLists *>(QStringLiteral("home-lists"), Qt::FindDirectChildrenOnly);
    if (!lists) {
        lists = new HomeLists(state.context().strings(), state.context().clock(), &state);
    }
    lists->fill(state.answerObject(), state.extra().value_or(Json::object()));
    return *lists;
}

// The models stay the same objects, so references from rows() remain good, but a row number taken
// before a fill may now mean another record.
void HomeLists::fill(const Json &answer, const Json &extra)
{
    for (int i = 0; i < dashboard::homeListCount; ++i) {
        lists_[size_t(i)]->reset(recordsOf(HomeList(i), answer, extra));
    }
    notificationTable_->reset(recordsOf(HomeList::notifications, answer, extra));
}

RecordListModel &HomeLists::rows(HomeList list) const
{
    return *lists_[size_t(list)];
}

} // namespace rarade

#include "moc_home_rows.cpp"
