#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

class QWidget;

// The state of one documents section of a client's profile: a page of the client's documents (or,
// in the documents kind, of its cases) as a paged list, each opened row's expiry read at most once
// per list load, and one picture slot for an identity document that is a small image.
namespace rarade::detail {

// A preset type of the add buttons: the server's type value (none: a plain document) and its label.
struct ClientDocumentPreset {
    std::optional<QString> type;
    const char *arabic;
    const char *english;
};

// A document's expiry as read: its date's text, none when the document has no expiry date.
struct DocumentExpiry {
    std::optional<QString> on;
};

class ClientDocumentsController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    // The largest identity picture shown in the row: 5 MiB, inclusive.
    static constexpr qint64 photoLimit = 5'242'880;

    ClientDocumentsController(
        PageContext context, QString clientId, bool identity, QObject *parent = nullptr);

    const QString &clientId() const { return clientId_; }
    bool identity() const { return identity_; }
    // "client-identity" or "client-documents": the start of every control key of the section.
    QString prefix() const;
    // The add buttons of this kind, in order.
    std::vector<ClientDocumentPreset> presets() const;

    // The rows of the page: a document's "id", "name", "document_type", "version", "title",
    // "document_date" and "notes", or a case's "id", "file_number", "number", "court" and "status",
    // each as its text.
    const RecordListModel &records() const { return records_; }
    // Also before the first read has started.
    bool loading() const;
    const std::optional<ApiFailure> &failure() const { return list_->failure(); }
    int page() const { return list_->page(); }
    qint64 total() const { return list_->total(); }
    int pageCount() const { return list_->pageCount(); }
    bool canGoBack() const { return list_->canGoBack(); }
    bool canGoForward() const { return list_->canGoForward(); }
    quint64 generation() const { return list_->generation(); }
    bool powerOfAttorney() const { return powerOfAttorney_; }
    bool casesView() const { return casesView_; }
    const QString &searchText() const { return search_; }

    // The expiry read for a document, its failure, and whether its read is under way.
    const DocumentExpiry *expiry(const QString &id) const;
    const ApiFailure *expiryFailure(const QString &id) const;
    bool expiryLoading(const QString &id) const { return expiryReads_.contains(id); }

    const std::optional<QString> &photoDocument() const { return photoDocument_; }
    const std::optional<QByteArray> &photoBytes() const { return photoBytes_; }
    bool photoLoading() const { return photoLoading_; }
    const std::optional<ApiFailure> &photoFailure() const { return photoFailure_; }
    // Picture downloads that came to an end, whether their bytes applied or were dropped.
    int finishedPhotoReads() const { return finishedPhotoReads_; }

    bool opened(const QString &id) const { return opened_.contains(id); }
    // Unfolds the row when closed (reading its expiry, and its picture when it may show one) or
    // folds it when open (forgetting its picture).
    void toggle(int row);

    // The list's query for a page, in the server's order.
    url::QueryItems listQuery(int page) const;
    bool canShowPhoto(const Json &record) const;

    // The list read of the current page, filter and search: the latest one started wins.
    Task<> load() { return list_->load(); }
    void reload() { list_->reload(); }
    Task<> loadExpiry(QString id);
    Task<> loadPhoto(Json record);

    void setSearchText(const QString &text) { search_ = text; }
    void submitSearch();
    void choosePowerOfAttorney();
    void chooseCases();
    void chooseAllDocuments();
    void previousPage();
    void nextPage();
    void retryExpiry(const QString &id);
    void retryPhoto(int row);

    // The preview of the row's document over the section; the same page is read again once it
    // closed.
    void view(int row);
    // The add-document flow for this client with the preset type, over the section; after an added
    // document the filter follows the type and page 1 is read.
    void add(std::optional<QString> type);
    // The case's page; the list is read again once it closed.
    void openCase(QString caseId);

private:
    Task<std::optional<ListAnswer>> fetch(ListQuery query, AbortSignal abort);
    // The row's record, or none for a row no longer shown.
    const Json *recordAt(int row) const;
    Task<> viewNow(Json record);
    Task<> addNow(std::optional<QString> type);
    Task<> openCaseNow(QString caseId);
    // Starts an action whose refusal is told in a notice over the section.
    void act(Task<> task);
    void forgetPhoto();

    QString clientId_;
    bool identity_;
    RecordListModel records_;
    PagedListController *list_;
    bool powerOfAttorney_ = true;
    bool casesView_ = false;
    QString search_;
    std::map<QString, DocumentExpiry> expiries_;
    std::map<QString, ApiFailure> expiryFailures_;
    std::set<QString> expiryReads_;
    std::set<QString> opened_;
    std::optional<QString> photoDocument_;
    std::optional<QByteArray> photoBytes_;
    bool photoLoading_ = false;
    std::optional<ApiFailure> photoFailure_;
    int finishedPhotoReads_ = 0;
};

} // namespace rarade::detail
