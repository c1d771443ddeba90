/*
 * Loads pages of judicial principles into a record model for the page to show. A search or page
 * turn sets query_ or offset_ and calls start; load then makes two requests in turn, the access
 * settings and, only if these allow it, the principles. Each load takes a new generation number
 * and compares it after each wait, so an overtaken load changes nothing. Results, the locked state
 * and failures all reach the page through members followed by changed.
 */
#include "app/library/judicial_principles_controller.h"

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace rarade {

namespace {

// A field shown as text: a text as it is, a number in decimal, "—" when absent.
QVariant shownValue(const Json &record, const char *key)
{
    // The dash stands only for a missing or null value: an empty text is returned empty, and a
    // number 57 becomes "57".
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return QStringLiteral("—");
    }
    if (const std::optional<QString> text = json::asText(*value)) {
        return *text;
    }
    return QString::fromUtf8(json::compact(*value));
}

std::vector<RowValueSpec> cardValues(bool arabic)
{
    // Each name is paired with a function that reads its value from a record. The functions
    // outlive this call inside the model, so arabic is captured by value.
    return {
        { "circuit",
            [arabic](const Json &record) -> QVariant {
                const std::optional<QString> circuit = json::text(record, "circuit");
                return circuit ? *circuit : inlineText(arabic, "دائرة غير محددة", "Unspecified circuit");
            } },
        { "number", [](const Json &record) { return shownValue(record, "principle_number"); } },
        { "title", [](const Json &record) -> QVariant { return json::textOr(record, "title"); } },
        { "passage",
            [](const Json &record) -> QVariant {
                // The excerpt comes first; the full principle text is used only when the excerpt
                // is empty.
                const QString excerpt = json::textOr(record, "excerpt");
                return excerpt.isEmpty() ? json::textOr(record, "principle_text") : excerpt;
            } },
        { "appeal", [](const Json &record) { return shownValue(record, "appeal_number"); } },
        { "session", [](const Json &record) { return shownValue(record, "session_date"); } },
        { "page", [](const Json &record) { return shownValue(record, "source_page"); } },
        { "authority",
            [](const Json &record) -> QVariant { return json::textOr(record, "publishing_authority"); } },
        { "reviewed",
            [](const Json &record) -> QVariant {
                // Gives a bool, not a text: a missing status or one in other letter case counts as
                // not reviewed.
                return json::text(record, "status") == QStringLiteral("REVIEWED");
            } },
        { "source", [](const Json &record) -> QVariant { return json::textOr(record, "source_url"); } },
    };
}

// A member that must be a list when it is there.
bool listOrAbsent(const Json &answer, const char *key)
{
    // Null passes as absent; a text, number or object under the key makes the whole answer invalid
    // in load.
    const Json *value = json::find(answer, key);
    return !value || value->is_null() || value->is_array();
}

} // namespace

// The parameter has been moved into the base by the time items_ is made, so language and strings
// are read through this->context().
JudicialPrinciplesController::JudicialPrinciplesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , items_(std::make_unique<RecordListModel>(
          std::vector<ColumnSpec> {}, cardValues(this->context().isArabic()), this->context().strings()))
{
}

// Defined here because the header only declares RecordListModel, and unique_ptr needs the complete
// type to delete it.
JudicialPrinciplesController::~JudicialPrinciplesController() = default;

QString JudicialPrinciplesController::lockedText() const
{
    return inlineText(context().isArabic(), "المبادئ القانونية مقفلة حاليًا حتى يفعّلها مالك المنصة.",
        "Zeziv principles are locked until enabled by the platform owner.");
}

QString JudicialPrinciplesController::failedText() const
{
    return inlineText(
        context().isArabic(), "تعذر تحميل المبادئ. أعد المحاولة.", "Could not load principles. Retry.");
}

void JudicialPrinciplesController::search(const QString &text)
{
    // Kept as typed and trimmed only when the query is built. The offset must return to 0: left at
    // 40, it would skip all of a new search's 5 results.
    query_ = text;
    offset_ = 0;
    start();
}

void JudicialPrinciplesController::previous()
{
    // Going back from 20 gives 0, and from 10 gives 0 instead of -10. The sum is done in qint64
    // because clamp needs one type and total_ has that one.
    offset_ = int(std::clamp<qint64>(qint64(offset_) - pageSize, 0, total_));
    start();
}

void JudicialPrinciplesController::next()
{
    offset_ += pageSize;
    start();
}

bool JudicialPrinciplesController::canGoBack() const
{
    return !loading_ && offset_ != 0;
}

bool JudicialPrinciplesController::canGoOn() const
{
    // At offset 40 with 20 rows of 65 there is more, since 60 is below 65; at offset 60 with 5
    // rows there is not.
    return !loading_ && offset_ + items_->rowCount() < total_;
}

QString JudicialPrinciplesController::range() const
{
    // Offset 20 with 20 rows of 45 reads "21–40 / 45". With no rows the first number is not
    // raised, so an empty result reads "0–0 / 0" and not "1–0 / 0".
    const int shown = items_->rowCount();
    const int first = shown == 0 ? offset_ : offset_ + 1;
    return QString::number(first) + u'–' + QString::number(offset_ + shown) + QStringLiteral(" / ")
        + QString::number(total_);
}

void JudicialPrinciplesController::start()
{
    // Failures become the page's error text inside load itself.
    run(load(), [](const ApiFailure &) {});
}

// Path and query are taken by value so that they live in the coroutine while it is suspended,
// after the caller's temporaries are gone.
Task<Json> JudicialPrinciplesController::get(QString path, std::optional<url::QueryItems> query)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = std::move(query);
    co_return co_await context().api().get(std::move(path), std::move(options));
}

Task<> JudicialPrinciplesController::load()
{
    const quint64 generation = ++generation_;
    loading_ = true;
    errorText_.reset();
    emit changed();
    bool failed = false;
    try {
        Json settings
            = co_await get(QStringLiteral("/zeziv/collected-library/access-settings"), std::nullopt);
        // A newer load may have started during the wait; it now owns loading_ and the signals, so
        // this one leaves without touching them.
        if (generation != generation_) {
            co_return;
        }
        // Only an explicit true unlocks: a missing setting counts as locked.
        enabled_ = json::boolean(settings, "principles_enabled") == true;
        if (!enabled_) {
            loading_ = false;
            // Rows from an earlier, permitted load are removed so that none stay visible once
            // access is off, and the return comes before any principles are requested.
            items_->clear();
            total_ = 0;
            errorText_ = lockedText();
            emit changed();
            co_return;
        }
        url::QueryItems query { { QStringLiteral("kind"), QStringLiteral("judicial_principle") },
            { QStringLiteral("q"), query_.trimmed() }, { QStringLiteral("circuit"), QString() },
            { QStringLiteral("sort"), QStringLiteral("newest") },
            { QStringLiteral("limit"), QString::number(pageSize) },
            { QStringLiteral("offset"), QString::number(offset_) } };
        Json found = co_await get(QStringLiteral("/zeziv/collected-library"), std::move(query));
        if (generation != generation_) {
            co_return;
        }
        const Json *total = json::find(found, "total");
        // An absent or null total counts as 0, but one that is there and can't be read leaves
        // count empty and fails the check below.
        const std::optional<qint64> count = total && !total->is_null() ? json::total(found) : qint64(0);
        // The whole answer is checked before items_ changes, so a refused one leaves the earlier
        // rows in place.
        if (!found.is_object() || !listOrAbsent(found, "items") || !listOrAbsent(found, "circuits")
            || !count) {
            throw FormatError("invalid_response");
        }
        std::vector<Json> records;
        if (const Json *items = json::find(found, "items"); items && items->is_array()) {
            for (const Json &item : *items) {
                // An item that is not an object is passed over and doesn't fail the page.
                if (item.is_object()) {
                    records.push_back(item);
                }
            }
        }
        items_->reset(std::move(records));
        // Set together with the rows before changed goes out, because range and canGoOn combine
        // the two.
        total_ = *count;
        loading_ = false;
        emit changed();
    } catch (const AbortError &) {
        // An abort passes on without an error text or a signal.
        throw;
    } catch (const Error &) {
        failed = true;
    }
    // A failure of an overtaken load is dropped. For the latest one, rows and total_ keep their
    // last values and only the error is added.
    if (failed && generation == generation_) {
        loading_ = false;
        errorText_ = failedText();
        emit changed();
    }
}

} // namespace rarade

#include "moc_judicial_principles_controller.cpp"
