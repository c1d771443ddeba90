/*
 * Reads office documents page by page through a loader function and remembers which are ticked.
 * PagedListController does the paging and searching and fills the record model, while the ticks
 * live in a separate vector that reloads never touch. Changes from either side reach listeners
 * through the same changed signal. Each loader answer is checked before it enters the list; a
 * failed load is logged with its cause and shown to the user as one fixed text.
 */
#include "app/ui/forms/document_selection_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/paged_list_controller.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <algorithm>

namespace rarade {

namespace {

// The category starts at warning level, so the info line written by notLoaded() appears only when
// the logging rules enable it.
Q_LOGGING_CATEGORY(lcDocuments, "rarade.forms.documents", QtWarningMsg)

// A page of the loader's answer; anything but a list of records with its total is malformed.
// The load takes no abort signal: the list ends its wait when it goes.
Task<std::optional<ListAnswer>> documentsPage(DocumentPageLoad load, ListQuery query)
{
    // The loader is taken by value, so the function object lives in this coroutine's frame for the
    // whole wait and does not depend on the controller's member.
    const Json answer = co_await load(query.page, query.q);
    const Json *items = json::find(answer, "items");
    const std::optional<qint64> total = json::total(answer);
    // An empty items array passes and gives an empty page; a missing array or an unreadable total
    // fails the load.
    if (!items || !items->is_array() || !total) {
        throw FormatError("Malformed documents page");
    }
    ListAnswer page;
    page.total = *total;
    for (const Json &item : *items) {
        // One entry that is not an object rejects the whole page, so a list is never shown with
        // records silently left out.
        if (!item.is_object()) {
            throw FormatError("Malformed documents page");
        }
        page.items.push_back(item);
    }
    co_return page;
}

// The failure's own message is never shown (error()): the log keeps its cause.
ApiFailure notLoaded(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &cause) {
        qCInfo(lcDocuments) << "documents not loaded:" << cause.what();
    }
    return ApiFailure(QStringLiteral("documents_not_loaded"));
}

} // namespace

// The model has to exist before the paged list, which is given a reference to it; the member order
// in the class ensures this. The context is read back through this->context() because the
// parameter has already been moved into the base. The model's Strings follow the arabic flag, not
// the context's language.
DocumentSelectionController::DocumentSelectionController(
    PageContext context, DocumentPageLoad load, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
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
    , list_(new PagedListController(
          this->context(), *items_,
          [this](ListQuery query, AbortSignal) { return documentsPage(load_, std::move(query)); },
          { .pageSize = pageSize, .clearWhileLoading = true, .failure = notLoaded }, this))
{
    connect(list_, &PageController::changed, this, &PageController::changed);
}

void DocumentSelectionController::load()
{
    list_->reload();
}

void DocumentSelectionController::search(const QString &text)
{
    list_->search(text);
}

void DocumentSelectionController::previousPage()
{
    // The guard also covers calls made while a page is loading, when canGoBack() is false whatever
    // the page number.
    if (canGoBack()) {
        list_->previousPage();
    }
}

void DocumentSelectionController::nextPage()
{
    if (canGoForward()) {
        list_->nextPage();
    }
}

bool DocumentSelectionController::loading() const
{
    return list_->unsettled();
}

std::optional<QString> DocumentSelectionController::error() const
{
    if (list_->state().status != Status::failed) {
        return std::nullopt;
    }
    return inlineText(
        arabic_, u"تعذر تحميل المستندات. أعد المحاولة.", u"Unable to load documents. Try again.");
}

int DocumentSelectionController::page() const
{
    return list_->page();
}

qint64 DocumentSelectionController::total() const
{
    return list_->total();
}

bool DocumentSelectionController::canGoBack() const
{
    return !loading() && list_->canGoBack();
}

bool DocumentSelectionController::canGoForward() const
{
    return !loading() && list_->canGoForward();
}

QString DocumentSelectionController::idOf(const Json &document)
{
    return json::fieldText(document, "id");
}

// Documents are matched by id and not by comparing whole records, so one that is read again on
// another page or in a later search still shows as ticked.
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
    // Repeating the current state does nothing, so a document cannot enter the list twice. A sixth
    // tick is refused here as well, without relying on the disabled box. Neither case emits
    // changed.
    if (tick == ticked(document) || (tick && !tickable(document))) {
        return;
    }
    if (tick) {
        // The whole record is stored with its id, so selection() can return documents whose page
        // is no longer loaded.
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
    return std::min(list_->pageCount(), 999999);
}

QString DocumentSelectionController::countText() const
{
    // The limit is written out in both texts, so a change to mostTicked needs a change here too.
    const QString count = QString::number(selected_.size());
    return inlineText(arabic_, "المحدد: %1 من ٥", "Selected: %1 of 5").arg(count);
}

QString DocumentSelectionController::sizeText(const Json &document, bool arabic)
{
    // A size that is missing or cannot be read as an integer counts as 0 and is shown as 0 KB,
    // like a negative one.
    const qint64 bytes = forms::truncatedInteger(json::find(document, "size_bytes")).value_or(0);
    constexpr qint64 mebibyte = 1048576;
    if (bytes < mebibyte) {
        // Adding 1023 before the division rounds up: 1 byte gives 1, 1024 give 1 and 1025 give 2.
        // The largest size on this branch, 1048575 bytes, is shown as 1024 KB; 1572864 bytes take
        // the other one and become 1.5 MB.
        const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
        return QString::number(kilobytes) + (inlineText(arabic, " كيلوبايت", " KB"));
    }
    return QString::number(double(bytes) / double(mebibyte), 'f', 1)
        + (inlineText(arabic, " ميغابايت", " MB"));
}

namespace forms {

namespace {

// Returns the raw answer; its shape is checked by the function of the same name that feeds the
// paged list. The search text is held by value because it must last through the request.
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
    // The returned function keeps only a pointer to the client, so the client must outlive the
    // function and each request started through it.
    return [api = &api](int page, QString search) { return documentsPage(api, page, std::move(search)); };
}

} // namespace forms

} // namespace rarade

#include "moc_document_selection_controller.cpp"
