#include "app/ui/office_terminology_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"

#include <nlohmann/json.hpp>

#include <QPointer>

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

Json entryVersion(const Json &entry)
{
    const Json *version = json::find(entry, "version");
    return version != nullptr ? *version : Json();
}

} // namespace

OfficeTerminologyController::OfficeTerminologyController(ApiClient &api, Strings strings, QObject *parent)
    : QObject(parent)
    , api_(api)
    , strings_(std::move(strings))
{
}

int OfficeTerminologyController::pageCount() const
{
    return total_ <= 0 ? 1 : int((total_ + kPageSize - 1) / kPageSize);
}

void OfficeTerminologyController::open()
{
    page_ = 1;
    load();
}

void OfficeTerminologyController::chooseLanguage(const QString &language)
{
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
    const quint64 number = ++requests_;
    loading_ = true;
    if (!keepMessage) {
        message_.reset();
    }
    emit changed();
    launch(this, loadList(number, language_, query_, page_),
        [this](const ApiFailure &failure) { fail(forms::failureText(strings_, failure)); });
}

Task<> OfficeTerminologyController::loadList(quint64 number, QString language, QString query, int page)
{
    QPointer<OfficeTerminologyController> self(this);
    std::optional<ApiFailure> failure;
    std::optional<CatalogPage> answer;
    try {
        ApiClient::GetOptions options;
        options.query = url::QueryItems {
            { QStringLiteral("language"), language },
            { QStringLiteral("q"), query },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(kPageSize) },
        };
        auto reply = co_await api_.get(QStringLiteral("/office/terminology/catalog"), std::move(options));
        answer = readCatalog(reply);
    } catch (const ApiFailure &error) {
        failure = error;
    }
    if (!self || number != requests_) {
        co_return;
    }
    if (failure) {
        message_ = forms::failureText(strings_, *failure);
    } else if (!answer) {
        message_ = strings_.call(QStringLiteral("invalidResponse"));
    } else {
        total_ = answer->total;
        items_ = std::move(answer->items);
    }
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
    launch(this, write(entry, trimmed),
        [this](const ApiFailure &failure) { fail(forms::failureText(strings_, failure)); });
}

void OfficeTerminologyController::resetLabel(const Json &entry)
{
    if (busy_) {
        return;
    }
    busy_ = true;
    message_.reset();
    emit changed();
    launch(this, write(entry, std::nullopt),
        [this](const ApiFailure &failure) { fail(forms::failureText(strings_, failure)); });
}

Task<> OfficeTerminologyController::write(Json entry, std::optional<QString> label)
{
    QPointer<OfficeTerminologyController> self(this);
    const QString path
        = QStringLiteral("/office/terminology/") + language_ + QLatin1Char('/') + entryText(entry, "key");
    std::optional<ApiFailure> failure;
    try {
        if (label) {
            Json body = Json::object();
            body["label"] = json::toStd(*label);
            body["expected_version"] = entryVersion(entry);
            co_await api_.put(path, std::move(body));
        } else {
            Json body = Json::object();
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
    busy_ = false;
    if (failure) {
        message_ = forms::failureText(strings_, *failure);
        emit changed();
        // A stale version after an edit: show the other user's label and the new version.
        if (label && failure->status() == 409) {
            load(true);
        }
        co_return;
    }
    load();
}

Task<> OfficeTerminologyController::refreshLabels()
{
    QPointer<OfficeTerminologyController> self(this);
    const Json answer = co_await api_.get(QStringLiteral("/office/terminology"));
    if (!self || !answer.is_object()) {
        co_return;
    }
    const Json *overrides = json::find(answer, "overrides");
    Strings::installOfficeOverrides(overrides != nullptr ? *overrides : Json());
    emit labelsInstalled();
}

void OfficeTerminologyController::fail(const QString &text)
{
    busy_ = false;
    loading_ = false;
    message_ = text;
    emit changed();
}

} // namespace rarade

#include "moc_office_terminology_controller.cpp"
