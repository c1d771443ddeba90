#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The office server's shared-folder interface, the paths under "/shared-case-folders": it keeps a
// connected model up to date and carries every change of the shared-folder pages in server mode.
// The server is the authority; the connection only sends, reads and merges. None of these writes
// carries an Idempotency-Key: they are no journalled office writes, so ApiClient adds none.
// Failures reach the caller unchanged: ApiFailure, FormatError for a record without a required key,
// SharedFolderRefusal for entries that arrive for a folder a later refresh replaced.
namespace rarade {

class ApiClient;

class SharedCaseFolderConnection {
public:
    using Abort = std::optional<AbortSignal>;

    // availableCases reads pages of pageSize, no more than pageLimit of them (as many cases as the
    // office's other capped case reads hold): a server that never ends its list fails.
    static constexpr int pageSize = 50;
    static constexpr int pageLimit = 200;

    // refresh reads the entries of this many accepted folders at once: more than the transport's
    // six connections to the server, well within what the request gate queues.
    static constexpr int entryReadsAtOnce = 8;

    explicit SharedCaseFolderConnection(ApiClient &api);

    ApiClient &api() const { return *api_; }
    SharedCaseFolderReviewModel &model() { return model_; }
    const SharedCaseFolderReviewModel &model() const { return model_; }
    // The signed-in office as the server names it; a StateError before the first refresh read it.
    const SharedFolderReviewOffice &office() const;
    bool hasOffice() const { return office_.has_value(); }
    bool documentsAvailable() const { return documentsAvailable_; }

    // The folder list, then the entries of every accepted folder, read together (entryReadsAtOnce
    // at a time).
    Task<> refresh(Abort abort = std::nullopt);
    Task<> refreshCases(SharedFolder folder, Abort abort = std::nullopt);
    Task<SharedFolderReviewOffice> lookup(QString serial, Abort abort = std::nullopt);
    Task<> invite(QString serial, Abort abort = std::nullopt);
    Task<> decide(SharedFolder folder, bool accept, Abort abort = std::nullopt);
    // The office's own cases that may be put into a folder, every page of them.
    Task<std::vector<SharedFolderReviewCase>> availableCases(Abort abort = std::nullopt);
    Task<> add(SharedFolder folder, QString caseId, bool documents, bool print, std::optional<QString> note,
        Abort abort = std::nullopt);
    Task<> remove(SharedFolder folder, QString entryId, Abort abort = std::nullopt);
    Task<> changePrintAccess(
        SharedFolder folder, QString entryId, bool documents, bool print, Abort abort = std::nullopt);
    // "/shared-case-folders/<id>/cases/<entry>/documents", each id one encoded segment. Throws
    // ApiFailure "invalid_response" for an id that cannot be one ("", ".", "..").
    static QString documentsPath(const SharedFolderReviewLink &folder, const QString &entryId);
    Task<std::vector<Json>> sharedDocuments(SharedFolder folder, QString entryId, Abort abort = std::nullopt);
    // The server's summary for printing; an answer that is no object is invalid_response.
    Task<Json> printSummary(SharedFolder folder, QString entryId, Abort abort = std::nullopt);
    Task<> addToDailyBag(SharedFolder folder, QString entryId, Abort abort = std::nullopt);
    Task<std::vector<Json>> dailyBagLawyers(Abort abort = std::nullopt);
    Task<> assignToDailyBag(
        SharedFolder folder, QString entryId, QStringList userIds, Abort abort = std::nullopt);
    Task<> close(SharedFolder folder, QString password, Abort abort = std::nullopt);

    // The shared cases in the user's daily bag: none when the server has no shared folders (404).
    static Task<std::vector<Json>> dailyBag(ApiClient &api, Abort abort = std::nullopt);

private:
    Task<> post(QString path, Json body, Abort abort);

    ApiClient *api_;
    SharedCaseFolderReviewModel model_ = SharedCaseFolderReviewModel::connected();
    std::optional<SharedFolderReviewOffice> office_;
    bool documentsAvailable_ = false;
};

// The server's records as the connection reads them; FormatError for a missing or mistyped
// required key, an unknown status or an unreadable date. Offices read are remembered in model.
namespace shared_folder_records {
SharedFolderReviewOffice office(const Json &value, SharedCaseFolderReviewModel &model);
SharedFolderReviewCase sharedCase(const Json &record);
SharedFolderReviewEntry entry(const Json &record, SharedCaseFolderReviewModel &model);
// An ISO-8601 date-time, or a date alone as local midnight; none when unreadable.
std::optional<QDateTime> date(const QString &text);
} // namespace shared_folder_records

} // namespace rarade
