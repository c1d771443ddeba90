/*
 * Fetches the official updates record and splits it into two list models, one for the watched
 * sources and one for the discovered items. The models' column formatters turn raw JSON into
 * display text, so a page reads finished strings. load guards against overlapping reads and starts
 * fetch; success replaces both lists, and failure only sets the error text. Both outcomes clear
 * busy_ and emit changed.
 */
#include "app/library/official_updates_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The pointer leads into source and is valid only as long as that record lives. A health value
// that is not an object counts as no health at all.
const Json *healthOf(const Json &source)
{
    const Json *health = json::find(source, "health");
    return health && health->is_object() ? health : nullptr;
}

// Copies the records out, so they outlive the answer. Entries that are not objects are dropped,
// and a missing or mistyped list gives an empty one.
std::vector<Json> listOf(const Json &answer, std::string_view key)
{
    std::vector<Json> records;
    if (const Json *list = json::find(answer, key); list && list->is_array()) {
        for (const Json &record : *list) {
            if (record.is_object()) {
                records.push_back(record);
            }
        }
    }
    return records;
}

} // namespace

OfficialUpdatesController::OfficialUpdatesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    // The context parameter has been moved into the base class by now, so the stored one is read
    // through this. The formatters run after the constructor has ended and therefore capture the
    // flag by value.
    const bool arabic = this->context().isArabic();
    sources_ = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> {
            { .key = "name" },
            { .key = "url" },
            { .key = "last_success",
                .format =
                    [arabic](const Json &source) {
                        const Json *health = healthOf(source);
                        const std::optional<QString> last
                            = health ? json::text(*health, "last_success") : std::nullopt;
                        return QVariant(last.value_or(inlineText(arabic, "لم يُفحص بعد", "Not checked yet")));
                    } },
            { .key = "error",
                .format =
                    [](const Json &source) {
                        const Json *health = healthOf(source);
                        return QVariant(health ? json::textOr(*health, "error") : QString());
                    } },
        },
        std::vector<RowValueSpec> { { .name = "health",
            .read =
                [](const Json &source) {
                    const Json *health = healthOf(source);
                    if (!health) {
                        return QVariant(QStringLiteral("none"));
                    }
                    const Json *error = json::find(*health, "error");
                    // A health object whose error is missing or null is "ok"; a value of any other
                    // kind there makes it "error".
                    return QVariant(
                        error && !error->is_null() ? QStringLiteral("error") : QStringLiteral("ok"));
                } } },
        this->context().strings());
    items_ = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> {
            { .key = "title" },
            { .key = "url" },
            { .key = "discovered_at" },
            { .key = "change",
                .format =
                    [arabic](const Json &item) {
                        const Json *previous = json::find(item, "previous_sha256");
                        // An earlier hash means the item was seen before with other content; a
                        // missing or null one marks it as new.
                        return QVariant(previous && !previous->is_null()
                                ? inlineText(arabic, "تغيير في المصدر", "Source changed")
                                : inlineText(arabic, "جديد", "New"));
                    } },
        },
        this->context().strings());
}

OfficialUpdatesController::~OfficialUpdatesController() = default;

void OfficialUpdatesController::load()
{
    if (busy_) {
        return;
    }
    // Set before the coroutine starts, so that a second load is turned away and listeners can show
    // the wait.
    busy_ = true;
    emit changed();
    run(fetch(), [this](const ApiFailure &) {
        // The server's own words are never shown; the last record stays.
        errorText_ = inlineText(
            context().isArabic(), "تعذر تحميل سجل التحديثات الرسمية", "Could not load official updates");
        busy_ = false;
        emit changed();
    });
}

Task<> OfficialUpdatesController::fetch()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/zeziv/official-updates"), std::move(options));
    // Checked before either model is touched, so an unusable answer takes the failure path with
    // the old rows intact.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    sources_->reset(listOf(answer, "sources"));
    items_->reset(listOf(answer, "items"));
    // The error of an earlier read stays up until a later one succeeds; starting a read does not
    // clear it.
    errorText_.reset();
    busy_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_official_updates_controller.cpp"
