/*
 * Reads the entries of one local day from the server and turns them into the values a row shows.
 * load runs fetch, which asks for the day's period and puts the usable entries into the model.
 * Success and failure both end in setLoading(false), whose signal tells the view to look again.
 * edit waits for the editor and starts another load after a save.
 */
#include "app/dashboard/personal/personal_calendar_controller.h"

#include "app/dashboard/personal/personal_event_editor.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace personal_calendar {

QString utcText(const QDateTime &at)
{
    // The pattern writes no zone, so the letter is added by hand. At UTC+3, 02:30 on the 5th
    // becomes 23:30:00.000Z on the 4th.
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The end is the next date's midnight rather than the start plus 24 hours, so a day on which the
// clocks change keeps its real length. At UTC+3 the day 2026-01-05 runs from
// 2026-01-04T21:00:00.000Z to 2026-01-05T21:00:00.000Z.
url::QueryItems dayPeriod(QDate day)
{
    // Local midnight to the next: the device's day, whatever its zone.
    return { { QStringLiteral("start"), utcText(QDateTime(day, QTime(0, 0))) },
        { QStringLiteral("end"), utcText(QDateTime(day.addDays(1), QTime(0, 0))) } };
}

QString dayTitle(QDate day)
{
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace personal_calendar

namespace {

std::vector<RowValueSpec> entryValues()
{
    return {
        { "note",
            [](const Json &entry) -> QVariant {
                return json::text(entry, "kind") == QStringLiteral("note");
            } },
        { "title", [](const Json &entry) -> QVariant { return json::textOr(entry, "title"); } },
        { "subtitle",
            [](const Json &entry) -> QVariant {
                const QDateTime starts
                    = QDateTime::fromString(json::textOr(entry, "starts_at"), Qt::ISODateWithMs)
                          .toLocalTime();
                QStringList notes = json::textOr(entry, "notes").split(QLatin1Char('\n'));
                // Five lines become the first three with an ellipsis on the third; exactly three
                // stay as they are.
                if (notes.size() > 3) {
                    notes = notes.mid(0, 3);
                    notes.last() += QStringLiteral("…");
                }
                return starts.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\n')
                    + notes.join(QLatin1Char('\n'));
            } },
    };
}

} // namespace

// The model needs this->context(), as the plain name means the parameter, which has already been
// moved into the base.
PersonalCalendarController::PersonalCalendarController(PageContext context, QDate day, QObject *parent)
    : PageController(std::move(context), parent)
    , day_(day)
    , entries_(new RecordListModel({}, entryValues(), this->context().strings(), this))
{
}

void PersonalCalendarController::setLoading(bool loading)
{
    loading_ = loading;
    emit changed();
}

void PersonalCalendarController::load()
{
    run(fetch(), [this](const ApiFailure &failure) {
        // Only the message is set here; entries from an earlier read stay in the model.
        error_ = forms::failureText(context().strings(), failure);
        setLoading(false);
    });
}

Task<> PersonalCalendarController::fetch()
{
    // Cleared before setLoading sends its signal, so that the old message disappears as the new
    // read starts.
    error_.reset();
    setLoading(true);
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = personal_calendar::dayPeriod(day_);
    const Json answer
        = co_await context().api().get(QLatin1String(personal_calendar::kPath), std::move(options));
    // Thrown as an ApiFailure, the type that load's handler takes. A missing "items" list, in
    // contrast, counts as a day without entries.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> entries;
    if (const Json *items = json::find(answer, "items"); items != nullptr && items->is_array()) {
        for (const Json &item : *items) {
            // A day holds a handful: a server that sends more must not make the dialog build a row
            // for each.
            if (entries.size() == size_t(maxEntries)) {
                break;
            }
            // Anything but an object is skipped and does not use up the limit: 25 items with two
            // such among them still give 20 rows.
            if (item.is_object()) {
                entries.push_back(item);
            }
        }
    }
    // The model is filled before the signal below, because the view reads it in answer to that
    // signal.
    entries_->reset(std::move(entries));
    setLoading(false);
}

Task<> PersonalCalendarController::edit(QDateTime at, std::optional<Json> entry)
{
    const bool saved
        = co_await untilClosed(editPersonalEvent(host(), context(), std::move(at), std::move(entry)));
    if (saved) {
        load();
    }
}

} // namespace rarade

#include "moc_personal_calendar_controller.cpp"
