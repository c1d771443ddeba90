/*
 * Shows the office terminology catalog in a paged list for one language, and saves or resets
 * single labels on the server. saveLabel() and resetLabel() set the busy flag, which also blocks
 * the list, and launch write(). After a successful write the office's overrides are fetched and
 * installed, then the list is reloaded. Failures end in fail(), which sets the message and lifts
 * the busy flag. A message lasts until the next load starts, except for the reload that follows a
 * version conflict.
 */
#include "app/ui/pages/office_terminology_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace rarade {

namespace {

// The catalog answer; any other form is an invalid answer.
ListAnswer readCatalog(const Json &answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    ListAnswer page;
    if (const Json *total = json::find(answer, "total"); total != nullptr && !total->is_null()) {
        if (!total->is_number()) {
            throw ApiFailure::invalidResponse();
        }
        // A total written as 12.0 is taken too and cut to a whole number; a missing or null total
        // leaves the default of ListAnswer.
        page.total = total->is_number_float() ? qint64(total->get<double>()) : total->get<qint64>();
    }
    if (const Json *items = json::find(answer, "items"); items != nullptr) {
        if (!items->is_array()) {
            throw ApiFailure::invalidResponse();
        }
        for (const Json &item : *items) {
            // One entry of the wrong form rejects the whole answer, so the model gets no partial
            // page.
            if (!item.is_object()) {
                throw ApiFailure::invalidResponse();
            }
            page.items.push_back(item);
        }
    }
    return page;
}

// language, query and abort come by value because the coroutine frame must hold them across the
// request; api is only referenced and has to outlive it.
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
    // An entry without a version yields JSON null, which write() then sends as the expected
    // version.
    const Json *version = json::find(entry, "version");
    return version != nullptr ? *version : Json();
}

std::vector<ColumnSpec> catalogColumns()
{
    return {
        ColumnSpec { .key = "key" },
        ColumnSpec { .key = "label" },
        // Without a default label the key stands alone.
        ColumnSpec { .key = "default_label",
            .format =
                [](const Json &entry) {
                    const QString key = entryText(entry, "key");
                    const auto fallback = json::text(entry, "default_label");
                    return QVariant(fallback ? key + QStringLiteral(" · ") + *fallback : key);
                } },
        ColumnSpec { .key = "is_custom",
            .format = [](const Json &entry) { return QVariant(json::boolean(entry, "is_custom") == true); } },
    };
}

} // namespace

OfficeTerminologyController::OfficeTerminologyController(ApiClient &api, Strings strings, QObject *parent)
    : QObject(parent)
    , api_(api)
    , strings_(std::move(strings))
    , model_(catalogColumns(), strings_)
    , list_(new PagedListController(
          model_,
          [this](ListQuery query, AbortSignal abort) {
              // language_ is read anew at each load, so chooseLanguage() only has to set it before
              // it opens the list.
              return fetchCatalog(api_, language_, std::move(query), std::move(abort));
          },
          strings_, { .pageSize = kPageSize }, this))
{
    connect(list_, &PagedListController::changed, this, [this] {
        // A load that starts clears the last refusal, unless it is the reload that shows why.
        if (list_->loading() && !listLoading_) {
            if (!keepMessage_) {
                message_.reset();
            }
            keepMessage_ = false;
        }
        // The list also signals changed() when it is blocked or when a new load replaces a running
        // one. Remembering the last flag makes only the step from not loading to loading count as
        // a start above.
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
    // The language stays fixed while a write runs, so the reload after it shows the language that
    // was written to.
    if (busy_) {
        return;
    }
    language_ = language;
    list_->open();
}

void OfficeTerminologyController::setBusy(bool busy)
{
    busy_ = busy;
    // setBlocked() signals only when its flag changes, and that signal is passed on by the
    // connection in the constructor; the emit below tells of the busy flag in either case.
    list_->setBlocked(busy);
    emit changed();
}

void OfficeTerminologyController::saveLabel(const Json &entry, const QString &label)
{
    const QString trimmed = label.trimmed();
    if (busy_ || trimmed.isEmpty()) {
        return;
    }
    // Cleared before setBusy(), whose signal makes listeners read the message along with the busy
    // flag.
    message_.reset();
    setBusy(true);
    launch(this, write(entry, trimmed), [this](const ApiFailure &failure) { fail(failure); });
}

void OfficeTerminologyController::resetLabel(const Json &entry)
{
    if (busy_) {
        return;
    }
    message_.reset();
    setBusy(true);
    launch(this, write(entry, std::nullopt), [this](const ApiFailure &failure) { fail(failure); });
}

// A label is put as the new text, while no label posts a reset. Both send the version the entry
// was read with, so that the server can refuse an edit based on an older one. The entry comes by
// value, as the caller's record may be gone once the request is under way.
Task<> OfficeTerminologyController::write(Json entry, std::optional<QString> label)
{
    // The controller may be destroyed during either await, so self is tested after each before a
    // member is touched.
    QPointer<OfficeTerminologyController> self(this);
    const QString path
        = QStringLiteral("/office/terminology/") + language_ + QLatin1Char('/') + entryText(entry, "key");
    std::optional<ApiFailure> failure;
    try {
        Json body = Json::object();
        if (label) {
            body["label"] = json::toStd(*label);
            body["expected_version"] = entryVersion(entry);
            co_await api_.put(path, std::move(body));
        } else {
            body["expected_version"] = entryVersion(entry);
            co_await api_.post(path + QStringLiteral("/reset"), std::move(body));
        }
        if (!self) {
            co_return;
        }
        co_await refreshLabels();
    } catch (const ApiFailure &error) {
        failure = error;
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        fail(*failure);
        // A stale version after an edit: show the other user's label and the new version.
        if (label && failure->status() == 409) {
            // Set after fail() and right before reload(), which signals loading before it returns.
            // The handler in the constructor then finds the flag, leaves the message standing and
            // clears the flag for later loads.
            keepMessage_ = true;
            list_->reload();
        }
        co_return;
    }
    // The list is unblocked first, then loaded again for the new label and version.
    setBusy(false);
    list_->reload();
}

Task<> OfficeTerminologyController::refreshLabels()
{
    QPointer<OfficeTerminologyController> self(this);
    const Json answer = co_await api_.get(QStringLiteral("/office/terminology"));
    // An answer that isn't an object leaves the installed labels as they are and sends no signal;
    // the write itself still counts as done.
    if (!self || !answer.is_object()) {
        co_return;
    }
    const Json *overrides = json::find(answer, "overrides");
    Strings::installOfficeOverrides(overrides != nullptr ? *overrides : Json());
    emit labelsInstalled();
}

void OfficeTerminologyController::fail(const ApiFailure &failure)
{
    // The message is set before setBusy(false), whose signal is what makes it visible.
    message_ = forms::failureText(strings_, failure);
    setBusy(false);
}

} // namespace rarade

#include "moc_office_terminology_controller.cpp"
