#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

class QWidget;

// The state of one documents section of a client's profile: a page of the client's documents (or,
// in the documents kind, of its cases) under a load generation, each opened row's expiry read at
// most once per list load, and one picture slot for an identity document that is a small image.
namespace rarade::detail {

// A preset type of the add buttons: the server's type value (none: a plain document) and its label.
struct ClientDocumentPreset {
    std::optional<QString> type;
    const char *arabic;
    const char *english;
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

    const std::vector<Json> &records() const { return records_; }
    bool loading() const { return loading_; }
    const std::optional<ApiFailure> &failure() const { return failure_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    int pageCount() const;
    quint64 generation() const { return generation_; }
    bool powerOfAttorney() const { return powerOfAttorney_; }
    bool casesView() const { return casesView_; }
    const QString &searchText() const { return search_; }

    // The expiry object read for a document, its failure, and whether its read is under way.
    const Json *expiry(const QString &id) const;
    const ApiFailure *expiryFailure(const QString &id) const;
    bool expiryLoading(const QString &id) const { return expiryReads_.contains(id); }

    const std::optional<QString> &photoDocument() const { return photoDocument_; }
    const std::optional<QByteArray> &photoBytes() const { return photoBytes_; }
    bool photoLoading() const { return photoLoading_; }
    const std::optional<ApiFailure> &photoFailure() const { return photoFailure_; }
    // Picture downloads that came to an end, whether their bytes applied or were dropped.
    int finishedPhotoReads() const { return finishedPhotoReads_; }

    bool opened(const QString &id) const { return opened_.contains(id); }
    // Unfolds a closed row (reading its expiry, and its picture when it may show one) or folds an
    // open one (forgetting its picture).
    void toggle(const Json &record);

    // The list's query, in the server's order.
    url::QueryItems listQuery() const;
    bool canShowPhoto(const Json &record) const;

    // The list read of the current page, filter and search: the latest one started wins.
    Task<> load();
    void reload();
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
    void retryPhoto(const Json &record);

    // The preview of the record over `over`; the same page is read again once it closed.
    void view(Json record, QWidget *over);
    // The add-document flow for this client with the preset type; after an added document the
    // filter follows the type and page 1 is read.
    void add(std::optional<QString> type, QWidget *over);
    // The case's page; the list is read again once it closed.
    void openCase(QString caseId);

private:
    Task<> viewNow(Json record, QWidget *over);
    Task<> addNow(std::optional<QString> type, QWidget *over);
    Task<> openCaseNow(QString caseId);
    // Starts an action whose refusal is told in a notice over `over`.
    void act(Task<> task, QWidget *over);
    void forgetPhoto();

    QString clientId_;
    bool identity_;
    std::vector<Json> records_;
    bool loading_ = true;
    std::optional<ApiFailure> failure_;
    int page_ = 1;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool powerOfAttorney_ = true;
    bool casesView_ = false;
    QString search_;
    std::map<QString, Json> expiries_;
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
