#include "app/ui/kit/record_picker_controller.h"

// The request road's headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"

#include <QLoggingCategory>

#include <algorithm>

namespace rarade {

Q_LOGGING_CATEGORY(lcPicker, "rarade.ui.picker", QtWarningMsg)

RecordPickerController::RecordPickerController(
    PageContext context, QString source, url::QueryItems filters, QObject *parent)
    : PageController(std::move(context), parent)
    , source_(std::move(source))
    , filters_(std::move(filters))
    , rows_(new RecordListModel({},
          { { .name = "title",
                .read = [](const Json &record) -> QVariant { return forms::recordTitle(record); } },
              { .name = "subtitle",
                  .read = [](const Json &record) -> QVariant { return forms::pickerSubtitle(record); } } },
          this->context().strings(), this))
{
}

void RecordPickerController::setShown(bool shown)
{
    shown_ = shown;
}

url::QueryItems RecordPickerController::query() const
{
    url::QueryItems items {
        { QStringLiteral("q"), search_.trimmed() },
        { QStringLiteral("page"), QString::number(page_) },
        { QStringLiteral("page_size"), QString::number(pageSize) },
    };
    for (const auto &[name, value] : filters_) {
        auto same
            = std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.first == name; });
        if (same != items.end()) {
            same->second = value;
        } else {
            items.emplace_back(name, value);
        }
    }
    return items;
}

void RecordPickerController::fetch()
{
    if (!shown_) {
        return;
    }
    const quint64 generation = ++generation_;
    loading_ = true;
    error_.reset();
    emit changed();
    run(load(generation, QStringLiteral("/") + source_, query()),
        [this, generation](const Error &error) { failed(generation, error); });
}

void RecordPickerController::search(const QString &text)
{
    search_ = text;
    page_ = 1;
    fetch();
}

void RecordPickerController::previousPage()
{
    --page_;
    fetch();
}

void RecordPickerController::nextPage()
{
    ++page_;
    fetch();
}

std::optional<qint64> forms::listTotal(const Json &answer)
{
    return truncatedInteger(json::find(answer, "total"));
}

Task<> RecordPickerController::load(quint64 generation, QString path, url::QueryItems query)
{
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = abortSignal();
    auto answer = co_await context().api().get(path, std::move(options));
    if (!shown_ || generation != generation_) {
        co_return;
    }
    auto rows = api::records(answer);
    const std::optional<qint64> total = answer.is_object() ? forms::listTotal(answer) : std::nullopt;
    total_ = total.value_or(qint64(rows.size()));
    rows_->reset(std::move(rows));
    loading_ = false;
    emit changed();
}

void RecordPickerController::failed(quint64 generation, const Error &error)
{
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    if (!failure) {
        // Not shown to the user: the previous rows stay.
        qCWarning(lcPicker) << "record picker load failed:" << error.what();
    }
    if (!shown_ || generation != generation_) {
        return;
    }
    if (failure) {
        error_ = forms::failureText(context().strings(), *failure);
    }
    loading_ = false;
    emit changed();
}

namespace forms {

QString pickerSubtitle(const Json &record)
{
    QStringList parts;
    for (const char *key : { "phone", "court", "branch" }) {
        const Json *value = json::find(record, key);
        if (value != nullptr && !value->is_null()) {
            parts << textForm(value);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString pickerTitle(const Strings &strings, const QString &source)
{
    if (source == u"cases") {
        return strings(QStringLiteral("pickCase"));
    }
    if (source == u"clients") {
        return strings(QStringLiteral("pickClient"));
    }
    return strings(source.section(QLatin1Char('/'), -1));
}

} // namespace forms

} // namespace rarade

#include "moc_record_picker_controller.cpp"
