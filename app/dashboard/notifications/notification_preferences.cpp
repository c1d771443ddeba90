/*
 * Loads, edits and saves the user's notification choices, and emits changed after each step so
 * that a page can redraw. Loads are numbered, and the outcome of an outdated one is dropped; a
 * valid answer replaces catalog, choices and revision together. Edits touch memory only and mark
 * it dirty, until a save sends all the choices with the revision they were based on. When a save
 * fails as still pending, edits and saves are turned away until a refresh has replayed the
 * journalled writes.
 */
#include "app/dashboard/notifications/notification_preferences.h"

#include "app/core/json.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

// Serves both the GET that loads and the PUT that saves.
const QString kPath = QStringLiteral("/notifications/preferences");

// Holds a whole answer apart from the controller, whose members change only once every check has
// passed.
struct Preferences {
    std::vector<NotificationPreferencesController::Kind> catalog;
    std::vector<std::pair<QString, bool>> choices;
    qint64 revision = 0;
};

// The server's answer, or FormatError for any other shape: a half-read answer would show switches
// that do not say what is stored.
Preferences readPreferences(const Json &answer)
{
    const auto malformed = [] { return FormatError("invalid_response"); };
    if (!answer.is_object()) {
        throw malformed();
    }
    Preferences read;
    const std::optional<qint64> revision = json::integer(answer, "revision");
    if (!revision) {
        throw malformed();
    }
    read.revision = *revision;
    const Json *catalog = json::find(answer, "catalog");
    if (catalog == nullptr || !catalog->is_array()) {
        throw malformed();
    }
    for (const Json &row : *catalog) {
        // A single row without a usable id rejects the whole answer, because the id is what links
        // a switch to its stored choice.
        std::optional<QString> id = row.is_object() ? json::text(row, "id") : std::nullopt;
        if (!id || id->isEmpty()) {
            throw malformed();
        }
        // The other values may be missing: without a priority the kind falls in no group, and
        // without a label its text is empty.
        read.catalog.push_back({ .id = *id,
            .priority = json::integer(row, "priority"),
            .labelAr = json::text(row, "label_ar").value_or(QString()),
            .labelEn = json::text(row, "label_en").value_or(QString()) });
    }
    // Missing or null choices mean that nothing was stored, which leaves every kind on. Any other
    // value that is not an object is refused.
    if (const Json *choices = json::find(answer, "choices"); choices != nullptr && !choices->is_null()) {
        if (!choices->is_object()) {
            throw malformed();
        }
        for (const auto &[key, value] : choices->items()) {
            const std::optional<bool> on = json::asBoolean(value);
            if (!on) {
                throw malformed();
            }
            read.choices.emplace_back(json::fromStd(key), *on);
        }
    }
    return read;
}

} // namespace

NotificationPreferencesController::NotificationPreferencesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void NotificationPreferencesController::open(QWidget *host)
{
    setHost(host);
    load();
}

// The pointers lead into catalog_, so they hold only until the next load replaces it; use them at
// once and don't keep them.
std::vector<const NotificationPreferencesController::Kind *> NotificationPreferencesController::group(
    int priority) const
{
    std::vector<const Kind *> rows;
    for (const Kind &kind : catalog_) {
        // An empty priority equals no number, so such a kind is never returned, whichever group is
        // asked for.
        if (kind.priority == priority) {
            rows.push_back(&kind);
        }
    }
    return rows;
}

bool NotificationPreferencesController::enabled(const QString &id) const
{
    const auto found = std::find_if(
        choices_.begin(), choices_.end(), [&id](const auto &choice) { return choice.first == id; });
    // With the single choice {"a", false}, "a" is off and "b", which has no entry, is on.
    return found == choices_.end() || found->second;
}

void NotificationPreferencesController::choose(const QString &id, bool on)
{
    if (!canEdit()) {
        return;
    }
    const auto found = std::find_if(
        choices_.begin(), choices_.end(), [&id](const auto &choice) { return choice.first == id; });
    // Changing the entry in place keeps one entry per id and the existing order.
    if (found != choices_.end()) {
        found->second = on;
    } else {
        choices_.emplace_back(id, on);
    }
    // Nothing is compared with the stored state: switching a kind off and on again still counts as
    // a change to save.
    dirty_ = true;
    emit changed();
}

void NotificationPreferencesController::setAll(bool on)
{
    if (!canSetAll()) {
        return;
    }
    // Rebuilding from the catalog also drops ids it no longer lists: with choices old and a, and a
    // catalog of a and b, setAll(false) leaves a and b, both off.
    choices_.clear();
    for (const Kind &kind : catalog_) {
        choices_.emplace_back(kind.id, on);
    }
    dirty_ = true;
    emit changed();
}

// Loads overlap when "Refresh status" is used during one: only the latest may change the page.
void NotificationPreferencesController::load()
{
    // If load 1 is still under way when load 2 starts, loads_ becomes 2, and both the answer and
    // the failure of load 1 see that their number no longer matches.
    const int number = ++loads_;
    loading_ = true;
    errorText_.reset();
    emit changed();
    run(fetch(number), [this, number](const Error &error) { loadFailed(number, error); });
}

Task<> NotificationPreferencesController::fetch(int number)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(kPath, std::move(options));
    // Tested before parsing, so that an outdated answer can't raise an error either, whatever its
    // shape.
    if (number != loads_) {
        co_return;
    }
    // This may throw, so it comes before the first assignment; after a malformed answer the
    // earlier catalog and choices are still whole.
    Preferences read = readPreferences(answer);
    catalog_ = std::move(read.catalog);
    choices_ = std::move(read.choices);
    revision_ = read.revision;
    // The loaded choices have just replaced any unsaved ones, so nothing is left to save.
    dirty_ = false;
    ++catalogGeneration_;
    loading_ = false;
    emit changed();
}

void NotificationPreferencesController::loadFailed(int number, const Error &error)
{
    if (number != loads_) {
        return;
    }
    const bool arabic = context().isArabic();
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        // The status is optional: a failure without one equals neither number and gets the general
        // failure text.
        const std::optional<int> &status = failure->status();
        // The server has no notification choices yet.
        if (status == 404 || status == 503) {
            errorText_ = inlineText(arabic,
                "إعدادات التنبيهات الجديدة تحتاج تجهيز خادم المكتب. بقيت التنبيهات الحالية كما هي.",
                "The office server needs the new notification setup. Existing notifications are unchanged.");
        } else {
            errorText_ = forms::failureText(context().strings(), *failure);
        }
    } else {
        errorText_
            = inlineText(arabic, "تعذر تحميل الاختيارات. أعد المحاولة.", "Unable to load choices. Retry.");
    }
    loading_ = false;
    emit changed();
}

void NotificationPreferencesController::save()
{
    if (!canSave()) {
        return;
    }
    // Set before the request starts, since canSave() and canEdit() depend on it: a second click or
    // an edit during the save is ignored.
    saving_ = true;
    errorText_.reset();
    emit changed();
    // send() takes both by value, so the coroutine owns what it sends while it is suspended.
    run(send(choices_, revision_), [this](const Error &error) { saveFailed(error); });
}

Task<> NotificationPreferencesController::send(std::vector<std::pair<QString, bool>> choices, qint64 revision)
{
    Json chosen = Json::object();
    for (const auto &[id, on] : choices) {
        // With one kind switched off at revision 7, the body reads {"choices": {"case_mention":
        // false}, "expected_revision": 7}.
        chosen[json::toStd(id)] = on;
    }
    Json body = Json::object();
    body["choices"] = std::move(chosen);
    body["expected_revision"] = revision;
    ApiClient::WriteOptions options;
    options.key = api::requestKey();
    options.abort = abortSignal();
    const Json answer = co_await context().api().put(kPath, std::move(body), std::move(options));
    const std::optional<qint64> saved = answer.is_object() ? json::integer(answer, "revision") : std::nullopt;
    // Without a new revision the next save would have nothing valid to build on, so the save
    // counts as unconfirmed.
    if (!saved) {
        throw FormatError("invalid_response");
    }
    // The base of the next save: if 7 was sent and 8 came back, the next one expects 8. Clearing
    // dirty_ loses no edit, because choose() and setAll() did nothing while saving_ was set.
    revision_ = *saved;
    dirty_ = false;
    saving_ = false;
    emit changed();
    const bool arabic = context().isArabic();
    context().notice(host(), inlineText(arabic, "حُفظت اختيارات تنبيهاتك.", "Notification choices saved."));
}

// The choices on screen and dirty stay, so that the user can save again.
void NotificationPreferencesController::saveFailed(const Error &error)
{
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        errorText_ = forms::failureText(context().strings(), *failure);
        // Once this is true, choose(), setAll() and save() all return early; canRefresh() ignores
        // it, which leaves refresh() as the way out.
        pendingBlocked_ = failure->code() == QLatin1String("write_saved_pending");
    } else {
        errorText_ = inlineText(context().isArabic(), "تعذر تأكيد الحفظ. احتفظ بالاختيارات وأعد المحاولة.",
            "Saving was not confirmed. Keep your choices and retry.");
    }
    saving_ = false;
    emit changed();
}

void NotificationPreferencesController::refresh()
{
    if (!canRefresh()) {
        return;
    }
    run(replayThenLoad(), [this](const ApiFailure &failure) {
        errorText_ = forms::failureText(context().strings(), failure);
        emit changed();
    });
}

Task<> NotificationPreferencesController::replayThenLoad()
{
    co_await untilClosed(context().api().resumePendingCoreWrites());
    // Reached only if the replay did not throw; after a failed one the block stays and refresh()
    // can be tried again.
    pendingBlocked_ = false;
    // Only starts the load, which runs as a task of its own and reports its failures through
    // loadFailed(), not through the handler given in refresh().
    load();
}

} // namespace rarade

#include "moc_notification_preferences.cpp"
