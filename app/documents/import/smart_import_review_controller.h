#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/import/office_folder_inventory.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The office's existing files brought in under explicit consent: picked files, or the owner's whole
// office folder, staged as names, SHA-256 digests and sizes only; each server candidate assigned to
// a case or discarded with a reason; contents sent only when the bytes found again hash to what was
// staged. The owner can also have one power-of-attorney PDF inspected. Nothing on the computer is
// changed and no case is made here. The state lives as long as the page.
namespace rarade::documents {

using FilesPicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;
// The chosen folder, none when cancelled; a failure means the picker is unavailable.
using FolderPicker = std::function<Task<std::optional<QString>>(QWidget *parent, QString title)>;

struct SmartImportReviewOptions {
    // Several files of the accepted kinds; one such file; one PDF. Null: the system's dialogs.
    FilesPicker pickFiles;
    FilesPicker pickOne;
    FilesPicker pickPdf;
    FolderPicker pickFolder;
    // Whether the folder flows are offered.
    bool desktop = true;
    office_folder::Limits limits;
    // Called before each folder entry is hashed in a folder review (tests change the tree here).
    std::function<void(const office_folder::Entry &)> beforeDigest;
};

class SmartImportReviewController : public PageController {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 20'971'520;
    static constexpr int stageBatch = 100;
    static constexpr int candidatePage = 100;
    static constexpr int poaRowsShown = 25;

    struct ReviewState {
        qint64 poaPages = 0;
        std::optional<QString> batchId;
        std::optional<Json> batch;
        std::optional<QString> error;
        bool busy = false;
        bool consent = false;
        bool ownerApproved = false;
        bool allowOcr = false;
        bool stopInventory = false;
        bool transferRunning = false;
        bool stopTransfer = false;
        qint64 selected = 0;
        qint64 processed = 0;
        qint64 completed = 0;
        qint64 failed = 0;
        qint64 approved = 0;
        qint64 page = 1;
        qint64 total = 0;
    };

    SmartImportReviewController(
        PageContext context, SmartImportReviewOptions options = {}, QObject *parent = nullptr);

    const ReviewState &review() const { return review_; }
    // The saved batches: "id", "mode", "created_at".
    const RecordListModel &batches() const { return *batchRows_; }
    // The shown batch's candidates: "display_name", "details" (classification, case hint and status
    // of those present) and "status".
    const RecordListModel &candidates() const { return *candidateRows_; }
    // The inspected PDF's power-of-attorney candidates: "reference", "start_page", "end_page" and
    // "principals" (how many it names).
    const RecordListModel &poaCandidates() const { return *poaRows_; }
    bool owner() const;
    bool desktop() const { return options_.desktop; }
    // At least 1.
    qint64 pageCount() const;
    // The folder button's label follows the selected batch.
    bool resumesFolder() const;

    // Dialogs go over host; reads the batches.
    void start(QWidget *host);
    void setConsent(bool on);
    void setOwnerApproved(bool on);
    void setAllowOcr(bool on);
    void openBatch(const QString &id);
    void previousPage();
    void nextPage();
    void chooseAndStage();
    void selectOfficeFolder();
    void uploadReviewedFolder();
    void inspectPoaPdf();
    void assign(const Json &candidate);
    void discard(const Json &candidate);
    void confirmExisting(const Json &candidate);
    void uploadMatched(const Json &candidate);
    void stopInventory();
    void stopTransfer();

private:
    void update();
    void refresh();
    void loadPage(QString id, bool resetPage, bool keepError = false);
    void fail(const Error &error, const QString &otherwise);
    Task<> refreshBatches();
    Task<> loadCandidates(QString id, bool resetPage, bool keepError);
    Task<> stage(QString batchId, std::vector<Json> files);
    // Stages what is left, if anything, and reads the batches again.
    Task<> stageRest(QString batchId, std::vector<Json> files);
    Task<QString> createBatch(QString mode, qint64 count);
    Task<> stageChosen();
    Task<> reviewFolder();
    Task<> transferFolder();
    Task<> inspectPoa();
    Task<> assignNow(Json candidate);
    Task<> discardNow(Json candidate);
    Task<> confirmNow(Json candidate);
    Task<> uploadMatchedNow(Json candidate);

    SmartImportReviewOptions options_;
    QWidget *host_ = nullptr;
    std::vector<Json> batches_;
    std::vector<Json> candidates_;
    std::vector<Json> poaCandidates_;
    RecordListModel *batchRows_;
    RecordListModel *candidateRows_;
    RecordListModel *poaRows_;
    ReviewState review_;
};

} // namespace rarade::documents
