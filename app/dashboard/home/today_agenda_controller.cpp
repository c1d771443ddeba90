/*
 * Loads today's entries from two sources, the private calendar and the paged office agenda, merges
 * them into one list ordered by start and puts it into the row model. start runs the first load
 * and arms a timer that loads and arms itself again. loading_ lets one load run at a time, and
 * finish, reached after success and failure alike, makes room for the next.
 */
#include "app/dashboard/home/today_agenda_controller.h"

#include "app/dashboard/personal/personal_calendar.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <algorithm>

namespace rarade {

namespace {

QString unavailable(bool arabic)
{
    return inlineText(arabic, "تعذر تحميل المواعيد الشخصية", "Personal calendar unavailable");
}

// The subtitle's function keeps a reference to the clock, so the clock must live as long as the
// model that holds these functions.
std::vector<RowValueSpec> agendaValues(const Clock &clock)
{
    return {
        { "title", [](const Json &item) -> QVariant { return json::textOr(item, "title"); } },
        { "subtitle",
            [&clock](const Json &item) -> QVariant {
                // Entries of any other kind show their office day. For office work that day comes
                // from the due date, which fetch copies into starts_at.
                if (json::text(item, "kind") != QStringLiteral("appointment")) {
                    return forms::officeDayLabel(json::find(item, "starts_at"));
                }
                QDateTime at = QDateTime::fromString(json::textOr(item, "starts_at"), Qt::ISODateWithMs);
                if (!at.isValid()) {
                    at = clock.nowUtc();
                }
                // Shown in local time: a start of 06:30 UTC reads as 09:30 where the offset is
                // three hours ahead.
                return QLocale::system().toString(at.toLocalTime().time(), QLocale::ShortFormat);
            } },
        { "work", [](const Json &item) -> QVariant { return json::boolean(item, "_work") == true; } },
        { "record_type", [](const Json &item) -> QVariant { return json::textOr(item, "record_type"); } },
    };
}

} // namespace

// The parameter has been moved into the base class by the time the model is made, hence
// this->context() for the clock and the strings.
PersonalAgendaController::PersonalAgendaController(PageContext context, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , items_(new RecordListModel({}, agendaValues(this->context().clock()), this->context().strings(), this))
{
}

void PersonalAgendaController::start()
{
    load();
    arm();
}

// Each tick arms the next, so the minute counts from the tick and not from the end of the load. A
// tick during a running load skips that load but still keeps the chain going.
void PersonalAgendaController::arm()
{
    tick_ = context().timers().start(kRefresh, [this] {
        load();
        arm();
    });
}

// Must be reached at the end of each load: with loading_ left set, load would return at once from
// then on.
void PersonalAgendaController::finish()
{
    loading_ = false;
    emit changed();
}

void PersonalAgendaController::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    emit changed();
    // On success fetch calls finish itself; this handler does it when the fetch ends in an
    // ApiFailure.
    run(fetch(), [this](const ApiFailure &) {
        // The last list stays: a passing fault should not empty the panel.
        error_ = unavailable(arabic_);
        finish();
    });
}

Task<> PersonalAgendaController::fetch()
{
    // The local day, not the UTC one: at 22:30 UTC with an offset of three hours ahead it is
    // already 01:30 of the next day.
    const QDate today = context().clock().nowUtc().toLocalTime().date();
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = personal_calendar::dayPeriod(today);
    const Json own
        = co_await context().api().get(QLatin1String(personal_calendar::kPath), std::move(options));
    if (!own.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> merged;
    // A missing list, or one that is not an array, counts as no entries; an answer that is not an
    // object at all is a failure.
    if (const Json *items = json::find(own, "items"); items != nullptr && items->is_array()) {
        for (const Json &item : *items) {
            if (item.is_object()) {
                merged.push_back(item);
            }
        }
    }
    bool ended = false;
    for (int page = 1; page <= kMaxPages && !ended; ++page) {
        ApiClient::GetOptions pageOptions;
        pageOptions.abort = abortSignal();
        pageOptions.query = url::QueryItems { { QStringLiteral("period"), QStringLiteral("today") },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(kPageSize) } };
        const Json answer
            = co_await context().api().get(QStringLiteral("/office/agenda"), std::move(pageOptions));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        const Json *items = json::find(answer, "items");
        const bool empty = items == nullptr || !items->is_array() || items->empty();
        if (!empty) {
            for (const Json &item : *items) {
                // Skipped entries still count toward the total, which is compared with the pages
                // read and not with the entries kept.
                if (!item.is_object() || json::text(item, "record_type") == QStringLiteral("sessions")) {
                    continue;
                }
                Json work = item;
                // The mark tells the rows, and so the taps, that this is office work. starts_at
                // takes the due date, or null without one, so that both sources are sorted by the
                // same key.
                work["_work"] = true;
                const Json *due = json::find(item, "due_at");
                work["starts_at"] = due != nullptr ? *due : Json();
                merged.push_back(std::move(work));
            }
        }
        const Json *totalValue = json::find(answer, "total");
        const double total = totalValue != nullptr && totalValue->is_number() ? totalValue->get<double>() : 0;
        // With a total of 250 and 100 to a page, pages 1 and 2 reach 100 and 200 and page 3
        // reaches 300, which ends the loop. An empty page ends it whatever the total says, and a
        // missing total counts as 0, so the first page is then the last.
        ended = empty || double(page) * kPageSize >= total;
    }
    // Reaching the page limit with entries still promised is a failure, not a shortened list.
    if (!ended) {
        throw ApiFailure::invalidResponse();
    }
    // By the text, as the server writes it.
    std::stable_sort(merged.begin(), merged.end(), [](const Json &a, const Json &b) {
        // An entry without a start compares as an empty text and comes first. The sort is stable,
        // so at equal starts the private entries stay ahead of the office work merged after them.
        return json::text(a, "starts_at").value_or(QString())
            < json::text(b, "starts_at").value_or(QString());
    });
    // The model and the error change only here, after both sources were read in full, so a failure
    // on a late page leaves the model's list as it was.
    items_->reset(std::move(merged));
    error_.reset();
    finish();
}

Task<> PersonalAgendaController::openToday()
{
    // The calendar opens on the local day, taken from the clock in the same way as in fetch, so
    // both mean the same today.
    co_await untilClosed(openPersonalCalendar(host(), context(), context().clock().nowUtc().toLocalTime()));
    load();
}

} // namespace rarade

#include "moc_today_agenda_controller.cpp"
