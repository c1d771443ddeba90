#include "app/ui/forms/document_selection_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_count.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <algorithm>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcDocuments, "rarade.forms.documents", QtWarningMsg)

} // namespace

DocumentSelectionController::DocumentSelectionController(DocumentPageLoad load, bool arabic, QObject *parent)
    : QObject(parent)
    , load_(std::move(load))
    , arabic_(arabic)
    , items_(new RecordListModel({},
          { { .name = "id", .read = [](const Json &document) -> QVariant { return idOf(document); } },
              { .name = "name",
                  .read
                  = [](const Json &document) -> QVariant { return json::fieldText(document, "name"); } },
              { .name = "size",
                  .read
                  = [arabic](const Json &document) -> QVariant { return sizeText(document, arabic); } } },
          Strings(arabic ? QStringLiteral("ar") : QStringLiteral("en")), this))
{
}

DocumentSelectionController::~DocumentSelectionController()
{
    // A load still running changes nothing.
    ++generation_;
}

void DocumentSelectionController::load()
{
    const quint64 generation = ++generation_;
    loading_ = true;
    error_.reset();
    items_->clear();
    emit changed();
    launch(this, read(generation, page_, search_.trimmed()), [this, generation](const std::exception &error) {
        qCInfo(lcDocuments) << "documents not loaded:" << error.what();
        failed(generation);
    });
}

Task<> DocumentSelectionController::read(quint64 generation, int page, QString search)
{
    auto answer = co_await load_(page, std::move(search));
    if (generation != generation_) {
        co_return;
    }
    const Json *items = json::find(answer, "items");
    const std::optional<qint64> total = forms::truncatedInteger(json::find(answer, "total"));
    if (!items || !items->is_array() || !total) {
        throw FormatError("Malformed documents page");
    }
    std::vector<Json> rows;
    for (const Json &item : *items) {
        if (!item.is_object()) {
            throw FormatError("Malformed documents page");
        }
        rows.push_back(item);
    }
    items_->reset(std::move(rows));
    total_ = *total;
    loading_ = false;
    emit changed();
}

void DocumentSelectionController::failed(quint64 generation)
{
    if (generation != generation_) {
        return;
    }
    // The failure's own message is never shown: one text, with "Try again".
    error_ = inlineText(
        arabic_, u"تعذر تحميل المستندات. أعد المحاولة.", u"Unable to load documents. Try again.");
    loading_ = false;
    emit changed();
}

void DocumentSelectionController::search(const QString &text)
{
    search_ = text;
    page_ = 1;
    load();
}

void DocumentSelectionController::previousPage()
{
    if (canGoBack()) {
        --page_;
        load();
    }
}

void DocumentSelectionController::nextPage()
{
    if (canGoForward()) {
        ++page_;
        load();
    }
}

QString DocumentSelectionController::idOf(const Json &document)
{
    return json::fieldText(document, "id");
}

bool DocumentSelectionController::ticked(const Json &document) const
{
    const QString id = idOf(document);
    return std::any_of(
        selected_.begin(), selected_.end(), [&](const auto &entry) { return entry.first == id; });
}

bool DocumentSelectionController::tickable(const Json &document) const
{
    return ticked(document) || int(selected_.size()) < mostTicked;
}

void DocumentSelectionController::setTicked(const Json &document, bool tick)
{
    const QString id = idOf(document);
    if (tick == ticked(document) || (tick && !tickable(document))) {
        return;
    }
    if (tick) {
        selected_.emplace_back(id, document);
    } else {
        std::erase_if(selected_, [&](const auto &entry) { return entry.first == id; });
    }
    emit changed();
}

std::vector<Json> DocumentSelectionController::selection() const
{
    std::vector<Json> documents;
    for (const auto &entry : selected_) {
        documents.push_back(entry.second);
    }
    return documents;
}

qint64 DocumentSelectionController::pageCount() const
{
    return std::min(rarade::pageCount(total_, pageSize), 999999);
}

QString DocumentSelectionController::countText() const
{
    const QString count = QString::number(selected_.size());
    return inlineText(arabic_, "المحدد: %1 من ٥", "Selected: %1 of 5").arg(count);
}

QString DocumentSelectionController::sizeText(const Json &document, bool arabic)
{
    const qint64 bytes = forms::truncatedInteger(json::find(document, "size_bytes")).value_or(0);
    constexpr qint64 mebibyte = 1048576;
    if (bytes < mebibyte) {
        const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
        return QString::number(kilobytes) + (inlineText(arabic, " كيلوبايت", " KB"));
    }
    return QString::number(double(bytes) / double(mebibyte), 'f', 1)
        + (inlineText(arabic, " ميغابايت", " MB"));
}

namespace forms {

namespace {

Task<Json> documentsPage(ApiClient *api, int page, QString search)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems {
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(DocumentSelectionController::pageSize) },
        { QStringLiteral("q"), search },
    };
    co_return co_await api->get(QStringLiteral("/documents"), std::move(options));
}

} // namespace

DocumentPageLoad officeDocumentsLoad(ApiClient &api)
{
    return [api = &api](int page, QString search) { return documentsPage(api, page, std::move(search)); };
}

} // namespace forms

} // namespace rarade

#include "moc_document_selection_controller.cpp"
