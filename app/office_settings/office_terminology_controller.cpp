/*
 * Loads pages of the label catalog and sends edits and resets of single labels to the server. The
 * paged list calls fetchCatalog with the current language, and readCatalog checks the answer.
 * saveLabel and resetLabel set busy and run write, which sends the change, installs the office's
 * labels again, clears busy and reloads the list; a failure goes to writeFailed instead. The busy
 * flag keeps a second write or a language change from starting in between, and keepMessage_
 * carries an error text through one reload.
 */
#include "app/office_settings/office_terminology_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/text_cut.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The catalog answer; any other form is an invalid answer.
ListAnswer readCatalog(const Json &answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    ListAnswer page;
    page.total = json::total(answer).value_or(0);
    // A missing "items" gives an empty page, but a null one is refused, since null is not an
    // array.
    if (const Json *items = json::find(answer, "items"); items != nullptr) {
        if (!items->is_array()) {
            throw ApiFailure::invalidResponse();
        }
        for (const Json &item : *items) {
            // Entries beyond the page size are checked too: a 21st entry that is no object refuses
            // the whole answer, while a well-formed one is just left out.
            if (!item.is_object()) {
                throw ApiFailure::invalidResponse();
            }
            // The page shows one page: a server that sends more makes no more rows.
            if (page.items.size() < size_t(OfficeTerminologyController::kPageSize)) {
                page.items.push_back(item);
            }
        }
    }
    return page;
}

Task<std::optional<ListAnswer>> fetchCatalog(
    ApiClient &api, QString language, ListQuery query, AbortSignal abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    options.query = url::QueryItems {
        { QStringLiteral("language"), language },
        { QStringLiteral("q"), query.q },
        { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) },
    };
    auto reply = co_await api.get(QStringLiteral("/office/terminology/catalog"), std::move(options));
    co_return readCatalog(reply);
}

QString entryText(const Json &entry, std::string_view key)
{
    return json::text(entry, key).value_or(QString());
}

Json entryVersion(const Json &entry)
{
    // The version goes back to the server in the form it came, whatever its JSON type; a missing
    // one is sent as null.
    const Json *version = json::find(entry, "version");
    return version != nullptr ? *version : Json();
}

std::vector<ColumnSpec> catalogColumns()
{
    // The order must match the Column enum, by which the page reads the cells.
    return {
        ColumnSpec { .key = "key" },
        // Cut as drawn: a label of a megabyte would hold the window while it is laid out.
        ColumnSpec { .key = "label",
            .format
            = [](const Json &entry) { return QVariant(text_cut::shown(entryText(entry, "label"))); } },
        // Without a default label the key stands alone.
        ColumnSpec { .key = "default_label",
            .format =
                [](const Json &entry) {
                    const QString key = entryText(entry, "key");
                    const auto fallback = json::text(entry, "default_label");
                    return QVariant(
                        text_cut::shown(fallback ? key + QStringLiteral(" · ") + *fallback : key));
                } },
        ColumnSpec { .key = "is_custom",
            .format = [](const Json &entry) { return QVariant(json::boolean(entry, "is_custom") == true); } },
    };
}

} // namespace

OfficeTerminologyController::OfficeTerminologyController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(catalogColumns(), this->context().strings())
    , list_(new PagedListController(
          this->context(), model_,
          [this](ListQuery query, AbortSignal abort) {
              // language_ is read anew for each fetch, so chooseLanguage just sets it and opens
              // the list again. The coroutine gets its own copy, which a later choice does not
              // alter.
              return fetchCatalog(this->context().api(), language_, std::move(query), std::move(abort));
          },
          { .pageSize = kPageSize }, this))
{
    connect(list_, &PagedListController::changed, this, [this] {
        // A load that starts clears the last refusal, unless it is the reload that shows why.
        if (list_->loading() && !listLoading_) {
            // keepMessage_ covers a single load: the reload after a stale edit uses it up, and the
            // next load clears the message.
            if (!keepMessage_) {
                message_.reset();
            }
            keepMessage_ = false;
        }
        // Holds the previous state, so that the test above sees the step from idle to loading and
        // not further changes during the same load. It is updated before the signal, so listeners
        // find the state settled.
        listLoading_ = list_->loading();
        emit changed();
    });
}

void OfficeTerminologyController::open()
{
    list_->open();
}

void OfficeTerminologyController::chooseLanguage(const QString &language)
{
    // The path of a write and the reload after it both use language_, so it must stay the same
    // until the write has ended.
    if (busy_) {
        return;
    }
    language_ = language;
    list_->open();
}

void OfficeTerminologyController::setBusy(bool busy)
{
    // The flag is set first, so whatever reacts to the blocked list or to the signal already reads
    // the new value.
    busy_ = busy;
    list_->setBlocked(busy);
    emit changed();
}

void OfficeTerminologyController::saveLabel(const Json &entry, const QString &label)
{
    const QString trimmed = label.trimmed();
    // A label of blanks is empty after trimming and is dropped; it does not act as a reset.
    if (busy_ || trimmed.isEmpty()) {
        return;
    }
    message_.reset();
    setBusy(true);
    run(write(entry, trimmed), [this](const Error &error) { writeFailed(true, error); });
}

void OfficeTerminologyController::resetLabel(const Json &entry)
{
    if (busy_) {
        return;
    }
    message_.reset();
    setBusy(true);
    // False marks a reset: a 409 then shows its text but does not reload the list.
    run(write(entry, std::nullopt), [this](const Error &error) { writeFailed(false, error); });
}

Task<> OfficeTerminologyController::write(Json entry, std::optional<QString> label)
{
    // For language "ar" and key "client", an edit is a PUT to /office/terminology/ar/client and a
    // reset is a POST to the same path with /reset added. Entry and label are taken by value
    // because the coroutine goes on after its caller has returned.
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
    co_await refreshLabels();
    // Busy is cleared before the reload because it also blocks the list. An error in one of the
    // waits above skips these lines, which is why writeFailed clears busy itself.
    setBusy(false);
    list_->reload();
}

void OfficeTerminologyController::writeFailed(bool edit, const Error &error)
{
    // A failure that is not the server's shows no text.
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        message_ = forms::failureText(context().strings(), *failure);
    }
    setBusy(false);
    // A stale version after an edit: show the other user's label and the new version.
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error);
        edit && failure && failure->status() == 409) {
        // Set before the reload, because the load it starts would otherwise wipe the message
        // stored above.
        keepMessage_ = true;
        list_->reload();
    }
}

Task<> OfficeTerminologyController::refreshLabels()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/office/terminology"), std::move(options));
    // An answer that is no object leaves the installed labels alone and sends no signal. An object
    // without "overrides" installs a null value, and the signal still goes out.
    if (!answer.is_object()) {
        co_return;
    }
    const Json *overrides = json::find(answer, "overrides");
    Strings::installOfficeOverrides(overrides != nullptr ? *overrides : Json());
    emit labelsInstalled();
}

} // namespace rarade

#include "moc_office_terminology_controller.cpp"
