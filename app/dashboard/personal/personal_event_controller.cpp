/*
 * Holds one calendar entry while it is edited and carries out its save or delete. The constructor
 * reads the stored JSON into plain fields, or sets defaults for a new entry, and the setters then
 * alter those fields and emit changed() so that a view can redraw. save() checks the times and
 * builds the request body, and send() posts or puts it; remove() goes through sendDelete() in the
 * same way. busy_ is true during a request and makes setKind(), setReminder(), save() and remove()
 * return at once. A request that succeeds ends in done(), one that fails leaves its text in
 * error_.
 */
#include "app/dashboard/personal/personal_event_controller.h"

#include "app/dashboard/personal/personal_calendar.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace personal_event {

std::vector<int> offeredMinutes(const QString &kind)
{
    if (kind == QLatin1String("note")) {
        return { 0, 1440, 10080 };
    }
    return { 0, 5, 15, 30, 60, 1440, 10080 };
}

QString reminderLabel(int minutes, bool arabic)
{
    switch (minutes) {
    case 0:
        return inlineText(arabic, "عند الموعد", "At start");
    case 1440:
        return inlineText(arabic, "يوم", "1 day");
    case 10080:
        return inlineText(arabic, "أسبوع", "1 week");
    // Minutes other than 0, 1440 and 10080 are shown as a plain number: 15 gives "15 min".
    default:
        return QString::number(minutes) + QLatin1Char(' ') + inlineText(arabic, "دقيقة", "min");
    }
}

QString officeDay(const QDateTime &local)
{
    return forms::officeDayLabel(local.toString(Qt::ISODate));
}

} // namespace personal_event

namespace {

// A missing or malformed time comes back as an invalid QDateTime, which save() later refuses
// through its isValid() test.
QDateTime parsedLocal(const Json &entry, std::string_view key)
{
    return QDateTime::fromString(json::text(entry, key).value_or(QString()), Qt::ISODateWithMs).toLocalTime();
}

QString idText(const Json &entry)
{
    const Json *id = json::find(entry, "id");
    if (id == nullptr) {
        return {};
    }
    // A numeric id is written out as its JSON digits, so 42 becomes "42".
    if (id->is_number()) {
        return json::fromStd(id->dump());
    }
    return json::asText(*id).value_or(QString());
}

QString entryPath(const Json &entry)
{
    const QString id = idText(entry);
    return api::path({ "office", "personal", "calendar", api::Id { id } });
}

} // namespace

PersonalEventController::PersonalEventController(
    PageContext context, QDateTime day, std::optional<Json> entry, QObject *parent)
    : PageController(std::move(context), parent)
    , entry_(std::move(entry))
    , key_(api::requestKey())
{
    if (!entry_) {
        // A new entry runs from 09:00 to 10:00 on the given day; the time of day within day is
        // ignored.
        start_ = QDateTime(day.date(), QTime(9, 0));
        end_ = start_.addSecs(3600);
        kind_ = QStringLiteral("appointment");
        return;
    }
    start_ = parsedLocal(*entry_, "starts_at");
    end_ = parsedLocal(*entry_, "ends_at");
    kind_ = json::text(*entry_, "kind").value_or(QStringLiteral("appointment"));
    title_ = json::textOr(*entry_, "title");
    notes_ = json::textOr(*entry_, "notes");
    if (const Json *chosen = json::find(*entry_, "reminders"); chosen != nullptr && chosen->is_array()) {
        // Elements that are not integers are skipped, and the set drops duplicates and sorts: [60,
        // "x", 15, 60] becomes {15, 60}.
        for (const Json &minutes : *chosen) {
            if (minutes.is_number_integer()) {
                reminders_.insert(minutes.get<int>());
            }
        }
    }
}

void PersonalEventController::setBusy(bool busy)
{
    busy_ = busy;
    emit changed();
}

void PersonalEventController::setKind(const QString &kind)
{
    if (busy_) {
        return;
    }
    kind_ = kind;
    changed_ = true;
    emit changed();
}

void PersonalEventController::setReminder(int minutes, bool chosen)
{
    if (busy_) {
        return;
    }
    if (!chosen) {
        // Removing is possible at the limit too. An addition beyond it is ignored, yet changed()
        // is still emitted, so the view redraws from reminders_ and the refused choice does not
        // stay marked.
        reminders_.erase(minutes);
    } else if (reminders_.size() < size_t(personal_event::kMaxReminders)) {
        reminders_.insert(minutes);
    }
    emit changed();
}

void PersonalEventController::moveStart(const QDateTime &start)
{
    // The distance must be taken before start_ is overwritten. An entry from 09:00 to 10:00 moved
    // to 14:00 then ends at 15:00.
    const qint64 distance = start_.secsTo(end_);
    start_ = start;
    end_ = start.addSecs(distance);
    changed_ = true;
    emit changed();
}

void PersonalEventController::moveEnd(const QDateTime &end)
{
    end_ = end;
    changed_ = true;
    emit changed();
}

void PersonalEventController::failed(const ApiFailure &failure)
{
    const QString text = forms::failureText(context().strings(), failure);
    error_
        = text.isEmpty() ? inlineText(context().isArabic(), "تعذر حفظ الموعد", "Could not save event") : text;
    // Comes after error_ is set, because setBusy() emits the changed() that shows the text.
    setBusy(false);
}

void PersonalEventController::save(const QString &title, const QString &notes)
{
    if (busy_) {
        return;
    }
    const bool note = kind_ == QLatin1String("note");
    // A stored note whose times and kind were not touched keeps its exact stored times; editing
    // just its title, notes or reminders does not round it to whole days. isNew() is tested before
    // entry_ is dereferenced.
    const bool wholeDays
        = note && (changed_ || isNew() || json::text(*entry_, "kind") != QStringLiteral("note"));
    QDateTime starts = start_;
    QDateTime ends = end_;
    if (wholeDays) {
        // Notes cover whole office days, which are Oman's whatever the device's zone.
        starts = QDateTime::fromString(
            personal_event::officeDay(start_) + QStringLiteral("T00:00:00+04:00"), Qt::ISODate);
        ends = QDateTime::fromString(
            personal_event::officeDay(end_) + QStringLiteral("T23:59:59+04:00"), Qt::ISODate);
    }
    // A note on a single day spans 86399 seconds, so it passes even when start_ equals end_. One
    // covering 31 days spans 2678399 seconds, one less than the limit, and a 32nd day is refused.
    const qint64 span = starts.secsTo(ends);
    if (!starts.isValid() || !ends.isValid() || span <= 0 || span > personal_event::kMaxSpanSeconds) {
        error_ = inlineText(context().isArabic(), "وقت النهاية يجب أن يلي البداية، بمدة لا تتجاوز 31 يومًا.",
            "End must follow start by no more than 31 days.");
        emit changed();
        return;
    }
    Json body = Json::object();
    body["title"] = json::toStd(title.trimmed());
    body["notes"] = json::toStd(notes.trimmed());
    body["kind"] = json::toStd(kind_);
    body["starts_at"] = json::toStd(personal_calendar::utcText(starts));
    body["ends_at"] = json::toStd(personal_calendar::utcText(ends));
    Json reminders = Json::array();
    for (int minutes : reminders_) {
        reminders.push_back(minutes);
    }
    body["reminders"] = std::move(reminders);
    // The version is the one read when the editor opened; a new entry, or one without an integer
    // version, sends 0.
    body["expected_version"] = entry_ ? json::integer(*entry_, "version").value_or(0) : 0;
    run(send(std::move(body)), [this](const ApiFailure &failure) { failed(failure); });
}

Task<> PersonalEventController::send(Json body)
{
    error_.reset();
    setBusy(true);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    if (isNew()) {
        options.key = key_;
        co_await context().api().post(
            QLatin1String(personal_calendar::kPath), std::move(body), std::move(options));
    } else {
        const QString path = entryPath(*entry_);
        co_await context().api().put(path, std::move(body), std::move(options));
    }
    setBusy(false);
    // Must stay last: the editor answers done() by closing, and it owns this controller.
    emit done();
}

void PersonalEventController::remove()
{
    // A new entry has nothing stored to delete, and sendDelete() relies on this test because it
    // dereferences entry_.
    if (busy_ || isNew()) {
        return;
    }
    run(sendDelete(), [this](const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
        setBusy(false);
    });
}

Task<> PersonalEventController::sendDelete()
{
    error_.reset();
    setBusy(true);
    Json body = Json::object();
    body["expected_version"] = json::integer(*entry_, "version").value_or(0);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const QString path = entryPath(*entry_);
    co_await context().api().delete_(path, std::move(body), std::move(options));
    setBusy(false);
    emit done();
}

} // namespace rarade

#include "moc_personal_event_controller.cpp"
