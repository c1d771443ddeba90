#pragma once

#include "app/branches/shared_case_details.h"
#include "app/branches/shared_case_documents.h"
#include "app/branches/shared_case_folder_connection.h"
#include "app/branches/shared_case_folder_model.h"
#include "app/cases/daily_bag_print.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace rarade {

class RecordListModel;
class ReportDesktop;
class SharedCaseView;

// The normal form of a text for matching: trimmed, lower case, Arabic-Indic digits as Western ones.
QString sharedFolderSearchable(const QString &text);

// The state and flows of the shared cases page: which office it acts as and in which role, the open
// folder and the detailed case, the filter and the search, and the reload. In server mode every
// change goes through the shell's connection; in the review mode the model makes it itself.
class SharedCasesController : public PageController {
    Q_OBJECT

public:
    enum class CaseFilter { all, own, other };

    struct Options {
        SharedCaseFolderReviewModel *model = nullptr;
        // None in the review mode: its presence alone decides the mode.
        SharedCaseFolderConnection *connection = nullptr;
        bool officeOwner = false;
        // Prints and saves; the system's desktop when null.
        ReportDesktop *desktop = nullptr;
        // The summary's fonts; the shipped ones when empty.
        daily_bag::FontReader readFont;
    };

    SharedCasesController(PageContext context, Options options, QObject *parent = nullptr);
    ~SharedCasesController() override;

    bool serverMode() const { return connection_ != nullptr; }
    SharedCaseFolderReviewModel &model() const { return *model_; }
    SharedCaseFolderConnection *connection() const { return connection_; }
    const QString &ownSerial() const { return ownSerial_; }
    bool ownerView() const { return ownerView_; }
    const SharedFolder &selectedFolder() const { return selectedFolder_; }
    const std::optional<SharedFolderReviewEntry> &selectedEntry() const { return selectedEntry_; }
    CaseFilter caseFilter() const { return caseFilter_; }
    const QString &search() const { return search_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &loadError() const { return loadError_; }

    // Server mode: the role's owner flag and a first reload. Nothing in the review mode.
    void start();
    // Refreshes from the server; never two at once, nothing in the review mode.
    void reload();
    // Review mode: the office and role the page acts as. Another office returns to the offices.
    void actAs(const QString &serial);
    void setOwnerView(bool owner);
    // Opens a folder, or the offices with none: the search cleared, no case detailed, all shown.
    void choose(SharedFolder folder);
    void setCaseFilter(CaseFilter filter);
    void setSearch(const QString &text);
    void select(const SharedFolderReviewEntry &entry);

    QString officeName(const QString &serial) const;
    std::vector<SharedFolder> accepted() const;
    std::vector<SharedFolder> invitations() const;
    bool incoming(const SharedFolderReviewLink &folder) const { return folder.toSerial == ownSerial_; }
    int entryCount(const SharedFolder &folder) const;

    // The open folder: all its entries newest first, the shown ones (filter, then search), and the
    // detailed one (the selection when shown, else the first shown).
    const std::vector<SharedFolderReviewEntry> &allEntries() const { return listed().entries; }
    const std::vector<SharedFolderReviewEntry> &shownEntries() const { return shown_; }
    std::optional<SharedFolderReviewEntry> detailedEntry() const;
    // The shown entries as rows: "title", "number", "court"; the row value "selected".
    RecordListModel &entryRows() const { return *rows_; }

    // The detailed entry as its column draws it.
    std::optional<SharedCaseDetail> detail() const;
    // Opens the entry read-only on the case page, with the daily-bag actions in server mode.
    void openCase(const SharedFolderReviewEntry &entry);
    // The other office's documents of the entry, each downloaded or printed from a dialog.
    void openSharedDocuments(const SharedFolderReviewEntry &entry);
    void sharedDocumentAction(SharedFolder folder, QString entryId, SharedDocument document, bool print);
    // The server's summary of the entry, printed as a PDF.
    void printSummary(const SharedFolderReviewEntry &entry);
    ReportDesktop &desktop() const;
    // The own office's entry: another access level for the other office (the owner, in server
    // mode), or out of the folder after a confirmation.
    void changeSharingAccess(const SharedFolderReviewEntry &entry);
    void removeCase(const SharedFolderReviewEntry &entry);
    // One of the office's cases not yet in the open folder, picked and added with what the other
    // office may do with it.
    void addCase();

    // The partner office of a serial: the model's own rules in the review mode, the server's answer
    // in server mode.
    Task<SharedFolderReviewOffice> lookup(QString serial, std::optional<AbortSignal> abort);
    Task<> invite(QString serial);
    // With the owner's confirmation first in server mode; then the accepted folder opens.
    Task<> decide(SharedFolder folder, bool accept);
    Task<> closeFolder(SharedFolder folder, QString password);

    // A failure as the user reads it: a refusal of the model in its own words, anything else the
    // fallback.
    static QString errorText(std::exception_ptr error, const char *fallback);
    // Shows it as a notice on the page while it is shown.
    void reportError(std::exception_ptr error, const char *fallback);
    // Runs a flow on the page's scope; a failure is reported with the fallback.
    void runFlow(Task<> flow, const char *fallback);

private:
    Task<> reloadFlow();
    // Whether a flow begun on folder goes on: the page shown and that same folder object open.
    bool stillOn(const SharedFolder &folder) const;
    Task<> openCaseFlow(SharedFolderReviewEntry entry);
    Task<> assignFlow(SharedCaseView *view, SharedFolder folder, QString entryId);
    Task<> documentsFlow(SharedFolderReviewEntry entry);
    Task<> documentFlow(SharedFolder folder, QString entryId, SharedDocument document, bool print);
    Task<> summaryFlow(SharedFolderReviewEntry entry);
    Task<> accessFlow(SharedFolderReviewEntry entry);
    Task<> removeFlow(SharedFolderReviewEntry entry);
    Task<> addFlow();
    std::vector<SharedFolderReviewEntry> fetchEntries() const;
    void refreshShown();

    SharedCaseFolderReviewModel *model_;
    SharedCaseFolderConnection *connection_;
    bool officeOwner_;
    ReportDesktop *desktop_;
    daily_bag::FontReader readFont_;
    QString ownSerial_ = QStringLiteral("00002");
    bool ownerView_ = true;
    SharedFolder selectedFolder_;
    std::optional<SharedFolderReviewEntry> selectedEntry_;
    CaseFilter caseFilter_ = CaseFilter::all;
    QString search_;
    bool loading_ = false;
    std::optional<QString> loadError_;
    std::vector<SharedFolderReviewEntry> shown_;
    // The open folder's entries, newest first, with each one's searchable text, as they were at
    // the folder's entries revision: a keystroke in the search only matches them again.
    struct Listed {
        SharedFolder folder;
        int revision = -1;
        QString ownSerial;
        std::vector<SharedFolderReviewEntry> entries;
        std::vector<QString> searchable;
    };
    const Listed &listed() const;
    mutable Listed listed_;
    std::unique_ptr<RecordListModel> rows_;
};

} // namespace rarade
