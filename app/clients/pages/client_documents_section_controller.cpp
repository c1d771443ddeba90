#include "app/clients/pages/client_documents_section_controller.h"
#include "app/clients/pages/object_read.h"

#include "app/core/errors.h"
#include "app/documents/upload/document_upload.h"
#include "app/documents/view/document_preview.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_count.h"

#include <QWidget>

namespace rarade::detail {

namespace {

QString idOf(const Json &record)
{
    return forms::textForm(json::find(record, "id"));
}

} // namespace

ClientDocumentsController::ClientDocumentsController(
    PageContext context, QString clientId, bool identity, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
    , identity_(identity)
{
}

QString ClientDocumentsController::prefix() const
{
    return identity_ ? QStringLiteral("client-identity") : QStringLiteral("client-documents");
}

std::vector<ClientDocumentPreset> ClientDocumentsController::presets() const
{
    if (identity_) {
        return { { QStringLiteral("جواز سفر"), "إضافة جواز سفر", "Add passport" },
            { QStringLiteral("إقامة"), "إضافة إقامة", "Add residence permit" },
            { QStringLiteral("بطاقة شخصية"), "إضافة بطاقة شخصية", "Add identity card" } };
    }
    return { { QString::fromUtf8(document_upload::powerOfAttorney), "إضافة وكالة", "Add power of attorney" },
        { std::nullopt, "إضافة مستند", "Add document" } };
}

int ClientDocumentsController::pageCount() const
{
    return rarade::pageCount(total_, pageSize);
}

const Json *ClientDocumentsController::expiry(const QString &id) const
{
    const auto found = expiries_.find(id);
    return found == expiries_.end() ? nullptr : &found->second;
}

const ApiFailure *ClientDocumentsController::expiryFailure(const QString &id) const
{
    const auto found = expiryFailures_.find(id);
    return found == expiryFailures_.end() ? nullptr : &found->second;
}

url::QueryItems ClientDocumentsController::listQuery() const
{
    url::QueryItems query { { QStringLiteral("client_id"), clientId_ },
        { QStringLiteral("page"), QString::number(page_) },
        { QStringLiteral("page_size"), QString::number(pageSize) } };
    if (!casesView_) {
        if (identity_) {
            query.emplace_back(QStringLiteral("document_category"), QStringLiteral("identity"));
        } else if (powerOfAttorney_) {
            query.emplace_back(
                QStringLiteral("document_type"), QString::fromUtf8(document_upload::powerOfAttorney));
        }
    }
    if (const QString q = search_.trimmed(); !q.isEmpty()) {
        query.emplace_back(QStringLiteral("q"), q);
    }
    return query;
}

bool ClientDocumentsController::canShowPhoto(const Json &record) const
{
    const QString media = forms::textForm(json::find(record, "media_type"));
    const Json *size = json::find(record, "size_bytes");
    // A size that is no whole number is not known to be small.
    std::optional<qint64> bytes = 0;
    if (size && !size->is_null()) {
        bytes = json::asInteger(*size);
    }
    return identity_ && media.startsWith(QLatin1String("image/")) && bytes && *bytes <= photoLimit;
}

Task<> ClientDocumentsController::load()
{
    const quint64 generation = ++generation_;
    loading_ = true;
    failure_.reset();
    records_.clear();
    total_ = 0;
    expiries_.clear();
    expiryFailures_.clear();
    expiryReads_.clear();
    opened_.clear();
    forgetPhoto();
    if (!context().can(QStringLiteral("documents.read"))) {
        loading_ = false;
        emit changed();
        co_return;
    }
    emit changed();
    const bool cases = !identity_ && casesView_;
    ApiClient::GetOptions options { .query = listQuery(), .abort = abortSignal() };
    const auto path = [cases] { return cases ? QStringLiteral("/cases") : QStringLiteral("/documents"); };
    ObjectRead read = co_await readObject(context().api(), path, std::move(options));
    if (generation != generation_) {
        co_return;
    }
    std::optional<ApiFailure> failure = std::move(read.failure);
    if (read.answer) {
        try {
            // The section asked for pageSize rows: a server that sends more must not make it build a
            // row for each.
            const qint64 total = json::total(*read.answer).value_or(0);
            records_ = api::takeRecords(std::move(*read.answer), std::size_t(LocalResultsPage::pageSize));
            total_ = total;
        } catch (const ApiFailure &error) {
            failure = error;
        }
    }
    failure_ = std::move(failure);
    loading_ = false;
    emit changed();
}

void ClientDocumentsController::reload()
{
    run(load());
}

Task<> ClientDocumentsController::loadExpiry(QString id)
{
    if (expiries_.contains(id) || expiryReads_.contains(id)) {
        co_return;
    }
    const quint64 generation = generation_;
    expiryReads_.insert(id);
    expiryFailures_.erase(id);
    emit changed();
    ApiClient::GetOptions options { .abort = abortSignal() };
    const auto path = [id] { return api::path({ "administration/document-expiry", api::Id { id } }); };
    ObjectRead read = co_await readObject(context().api(), path, std::move(options));
    if (generation != generation_) {
        co_return;
    }
    if (read.answer) {
        expiries_.insert_or_assign(id, std::move(*read.answer));
    } else if (read.failure) {
        expiryFailures_.insert_or_assign(id, std::move(*read.failure));
    }
    expiryReads_.erase(id);
    emit changed();
}

Task<> ClientDocumentsController::loadPhoto(Json record)
{
    const QString id = idOf(record);
    const quint64 generation = generation_;
    photoDocument_ = id;
    photoBytes_.reset();
    photoFailure_.reset();
    photoLoading_ = true;
    emit changed();
    std::optional<ApiFailure> failure;
    std::optional<QByteArray> bytes;
    try {
        const QString path = api::path({ "documents", api::Id { id }, "content" });
        ApiClient::DownloadOptions options { .abort = abortSignal() };
        auto read = co_await context().api().download(path, std::move(options));
        bytes = std::move(read);
    } catch (const ApiFailure &error) {
        failure = error;
    } catch (const FormatError &) {
        failure = ApiFailure::invalidResponse();
    }
    ++finishedPhotoReads_;
    // A later list load or another opened picture took the slot: these bytes go.
    if (generation != generation_ || photoDocument_ != id) {
        co_return;
    }
    if (bytes && context().can(QStringLiteral("documents.read"))) {
        photoBytes_ = std::move(bytes);
    } else if (failure) {
        photoFailure_ = std::move(failure);
    }
    photoLoading_ = false;
    emit changed();
}

void ClientDocumentsController::forgetPhoto()
{
    photoDocument_.reset();
    photoBytes_.reset();
    photoFailure_.reset();
    photoLoading_ = false;
}

void ClientDocumentsController::toggle(const Json &record)
{
    const QString id = idOf(record);
    if (opened_.erase(id) > 0) {
        if (photoDocument_ == id) {
            forgetPhoto();
        }
        emit changed();
        return;
    }
    opened_.insert(id);
    emit changed();
    run(loadExpiry(id));
    if (canShowPhoto(record)) {
        run(loadPhoto(record));
    }
}

void ClientDocumentsController::submitSearch()
{
    page_ = 1;
    reload();
}

void ClientDocumentsController::choosePowerOfAttorney()
{
    powerOfAttorney_ = true;
    casesView_ = false;
    page_ = 1;
    reload();
}

void ClientDocumentsController::chooseCases()
{
    // The cases are searched afresh; choosing them again reads them again under the same search.
    if (!casesView_) {
        search_.clear();
    }
    casesView_ = true;
    page_ = 1;
    reload();
}

void ClientDocumentsController::chooseAllDocuments()
{
    powerOfAttorney_ = false;
    casesView_ = false;
    page_ = 1;
    reload();
}

void ClientDocumentsController::previousPage()
{
    if (page_ > 1) {
        --page_;
        reload();
    }
}

void ClientDocumentsController::nextPage()
{
    if (qint64(page_) * pageSize < total_) {
        ++page_;
        reload();
    }
}

void ClientDocumentsController::retryExpiry(const QString &id)
{
    run(loadExpiry(id));
}

void ClientDocumentsController::retryPhoto(const Json &record)
{
    run(loadPhoto(record));
}

void ClientDocumentsController::act(Task<> task, QWidget *over)
{
    // over is the section, whose child this controller is: it lives as long as the handler may run.
    run(std::move(task), [this, over](const ApiFailure &failure) {
        context().notice(over, forms::failureText(context().strings(), failure));
    });
}

void ClientDocumentsController::view(Json record, QWidget *over)
{
    act(viewNow(std::move(record), over), over);
}

Task<> ClientDocumentsController::viewNow(Json record, QWidget *over)
{
    DocumentPreviewOptions options;
    options.parent = over;
    co_await untilClosed(previewDocument(context(), std::move(record), std::move(options)));
    co_await load();
}

void ClientDocumentsController::add(std::optional<QString> type, QWidget *over)
{
    act(addNow(std::move(type), over), over);
}

Task<> ClientDocumentsController::addNow(std::optional<QString> type, QWidget *over)
{
    DocumentUploadOptions options;
    options.clientId = clientId_;
    options.presetDocumentType = type;
    const std::optional<bool> added = co_await untilClosed(showUpload(context(), std::move(options), over));
    if (added != true) {
        co_return;
    }
    powerOfAttorney_ = type == QString::fromUtf8(document_upload::powerOfAttorney);
    page_ = 1;
    co_await load();
}

void ClientDocumentsController::openCase(QString caseId)
{
    run(openCaseNow(std::move(caseId)));
}

Task<> ClientDocumentsController::openCaseNow(QString caseId)
{
    const QString page = QStringLiteral("CasePage");
    Json args { { "case_id", json::toStd(caseId) } };
    co_await untilClosed(context().navigator().pushNamed(page, std::move(args)));
    co_await load();
}

} // namespace rarade::detail

#include "moc_client_documents_section_controller.cpp"
