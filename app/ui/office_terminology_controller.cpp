/*
 * Holds one page of the terminology catalog and carries out its reads and writes. Each action
 * changes the language, query or page and calls load(), which numbers the request so that an
 * answer to an older one is dropped. A write sets busy_, sends the change, installs the office's
 * labels again and then reloads the list. State changes are announced through changed(), from
 * which a view redraws itself.
 */
#include "app/ui/office_terminology_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

struct CatalogPage {
    qint64 total = 0;
    std::vector<Json> items;
};

// The catalog answer, or nothing when its form is not the expected one.
std::optional<CatalogPage> readCatalog(const Json &answer)
{
    if (!answer.is_object()) {
        return std::nullopt;
    }
    CatalogPage page;
    // A missing or null total counts as 0 and missing items as an empty list; only a value of the
    // wrong type rejects the answer.
    if (const Json *total = json::find(answer, "total"); total != nullptr && !total->is_null()) {
        if (!total->is_number()) {
            return std::nullopt;
        }
        page.total = total->is_number_float() ? qint64(total->get<double>()) : total->get<qint64>();
    }
    if (const Json *items = json::find(answer, "items"); items != nullptr) {
        if (!items->is_array()) {
            return std::nullopt;
        }
        for (const Json &item : *items) {
            // One entry that is not an object rejects the whole page, so the list is not shown
            // with rows silently missing.
            if (!item.is_object()) {
                return std::nullopt;
            }
            page.items.push_back(item);
        }
    }
    return page;
}

QString entryText(const Json &entry, std::string_view key)
{
    return json::text(entry, key).value_or(QString());
}

// The version is passed on as the JSON value it came as, null when the entry has none; write()
// sends it back as expected_version.
Json entryVersion(const Json &entry)
{
    const Json *version = json::find(entry, "version");
    return version != nullptr ? *version : Json();
}

} // namespace

OfficeTerminologyController::OfficeTerminologyController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

int OfficeTerminologyController::pageCount() const
{
    // Rounds up: 41 entries give (41 + 19) / 20 = 3 pages, 40 give 2. An empty catalog still
    // counts as one page, so the page number stays within the count.
    return total_ <= 0 ? 1 : int((total_ + kPageSize - 1) / kPageSize);
}

void OfficeTerminologyController::open()
{
    page_ = 1;
    load();
}

void OfficeTerminologyController::chooseLanguage(const QString &language)
{
    // The language stays fixed while a write runs, so the reload at its end shows the language the
    // label was written in.
    if (busy_) {
        return;
    }
    language_ = language;
    page_ = 1;
    load();
}

void OfficeTerminologyController::search(const QString &text)
{
    query_ = text.trimmed();
    page_ = 1;
    load();
}

void OfficeTerminologyController::previousPage()
{
    if (canGoBack()) {
        --page_;
        load();
    }
}

void OfficeTerminologyController::nextPage()
{
    if (canGoForward()) {
        ++page_;
        load();
    }
}

void OfficeTerminologyController::load(bool keepMessage)
{
    // Taking a new number makes every earlier request stale; its answer or failure will find that
    // requests_ has moved on.
    const quint64 number = ++requests_;
    loading_ = true;
    if (!keepMessage) {
        message_.reset();
    }
    emit changed();
    run(loadList(number, language_, query_, page_),
        [this, number](const Error &error) { listFailed(number, error); });
}

// The arguments are taken by value, because the coroutine outlives the call and the fields may
// change while it waits.
Task<> OfficeTerminologyController::loadList(quint64 number, QString language, QString query, int page)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems {
        { QStringLiteral("language"), language },
        { QStringLiteral("q"), query },
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(kPageSize) },
    };
    options.abort = abortSignal();
    auto reply
        = co_await context().api().get(QStringLiteral("/office/terminology/catalog"), std::move(options));
    // A newer load owns loading_ and the list now, so this one leaves without touching either.
    if (number != requests_) {
        co_return;
    }
    auto answer = readCatalog(reply);
    if (!answer) {
        // The previous items and total stay on screen beside the message when the answer has the
        // wrong form.
        message_ = context().strings().call(QStringLiteral("invalidResponse"));
    } else {
        total_ = answer->total;
        items_ = std::move(answer->items);
    }
    loading_ = false;
    emit changed();
}

void OfficeTerminologyController::listFailed(quint64 number, const Error &error)
{
    // The same check as for answers: a late failure must not cover the result of a newer load.
    if (number != requests_) {
        return;
    }
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    message_ = failure ? forms::failureText(context().strings(), *failure)
                       : context().strings().call(QStringLiteral("invalidResponse"));
    loading_ = false;
    emit changed();
}

void OfficeTerminologyController::saveLabel(const Json &entry, const QString &label)
{
    const QString trimmed = label.trimmed();
    if (busy_ || trimmed.isEmpty()) {
        return;
    }
    busy_ = true;
    message_.reset();
    emit changed();
    run(write(entry, trimmed), [this](const Error &error) { writeFailed(true, error); });
}

void OfficeTerminologyController::resetLabel(const Json &entry)
{
    if (busy_) {
        return;
    }
    busy_ = true;
    message_.reset();
    emit changed();
    run(write(entry, std::nullopt), [this](const Error &error) { writeFailed(false, error); });
}

// Sends a PUT with the new label, or a POST to the entry's reset path when there is no label. Both
// carry the version the entry was read with, so the server can refuse a change based on an
// outdated one with 409.
Task<> OfficeTerminologyController::write(Json entry, std::optional<QString> label)
{
    const QString path
        = QStringLiteral("/office/terminology/") + language_ + QLatin1Char('/') + entryText(entry, "key");
    Json body = Json::object();
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    if (label) {
        body["label"] = json::toStd(*label);
        body["expected_version"] = entryVersion(entry);
        co_await context().api().put(path, std::move(body), std::move(options));
    } else {
        body["expected_version"] = entryVersion(entry);
        co_await context().api().post(path + QStringLiteral("/reset"), std::move(body), std::move(options));
    }
    // The labels are installed before the list is reloaded, and busy_ holds until then. A failure
    // here also ends in writeFailed(), although the write itself went through.
    co_await refreshLabels();
    // No changed() is needed at this point: load() emits it with busy_ already cleared.
    busy_ = false;
    load();
}

void OfficeTerminologyController::writeFailed(bool edit, const Error &error)
{
    busy_ = false;
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    if (failure) {
        message_ = forms::failureText(context().strings(), *failure);
    }
    // Emitted after busy_ is cleared so that the view can enable its controls again.
    emit changed();
    // A stale version after an edit: show the other user's label and the new version.
    if (edit && failure && failure->status() == 409) {
        load(true);
    }
}

Task<> OfficeTerminologyController::refreshLabels()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/office/terminology"), std::move(options));
    // An answer of another form leaves the labels installed earlier in force.
    if (!answer.is_object()) {
        co_return;
    }
    const Json *overrides = json::find(answer, "overrides");
    Strings::installOfficeOverrides(overrides != nullptr ? *overrides : Json());
    emit labelsInstalled();
}

} // namespace rarade

#include "moc_office_terminology_controller.cpp"
