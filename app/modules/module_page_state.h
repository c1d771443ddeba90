#pragma once

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/modules/finance_view.h"
#include "app/modules/today_work.h"
#include "app/net/api/api_failure.h"
#include "app/ui/forms/edit_dialog_controller.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"

// The state holds answers by value.
#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The state of the generic page of one office module: its list read with the module's query and
// further reads, the chosen hearings day, the silent refresh of cases and clients, and the
// one-shot links of the command line. A PagedListController runs the list's generations, paging,
// search, order, loading and failure: only the latest load applies, and only while the page is
// shown; the state keeps what is the module's own (the answers beside the rows, the failure
// mapping). Opening records, the create forms and the action bar are classes of
// their own on the state.
namespace rarade {

class ModuleActionBar;
struct ClientDirectoryInputs;
class RecordListModel;
class ModuleForms;
class RecordOpening;

// The process-wide one-shot values of the command line that the first load which uses one
// consumes. Each points at where start-up keeps it; a null pointer is a value never given.
struct PendingModuleLinks {
    std::optional<QDateTime> *distributionDay = nullptr;
    std::optional<QString> *clientName = nullptr;
    std::optional<QString> *clientCase = nullptr;
    std::optional<QString> *notificationId = nullptr;
};

class ModulePageState;

struct ModulePageOptions {
    // Run once after the page's first frame, while the page is still shown.
    std::function<void()> onReady;
    // The search box's text at the start.
    QString initialSearch;
    // Whether the application's window is shown and in front; none: the application's state.
    std::function<bool()> applicationActive;
    // Whether nothing covers the page (no page pushed over it, no modal dialog); none: no modal
    // widget is active and the page is in the shell's front layer.
    std::function<bool()> topmost;
    // The shell's test that a page sits in its front layer, under no page pushed over it; none:
    // nothing is pushed.
    std::function<bool(const QWidget *page)> inShellFront;
    PendingModuleLinks pending;
    // Opens the hearing distribution at an optional day and completes when it closes; none:
    // "SessionDistribution" through openPage.
    std::function<Task<>(std::optional<QDate> day)> hearingDistribution;
    // Takes over every record opening (the page's own rules do not run); none: the rules.
    std::function<void(const Json &record, const QString &module)> openRecord;
    // Opens a named page of another part of the program over the module and completes with its
    // result when it closes; none: the navigator opens it, and it counts as closed at once with
    // no result.
    std::function<Task<Json>(QString page, PageArgs args)> openPage;
    // The payment of a fee claim (a finance record of a user with "finance.write") on the page's
    // state; none: such a record opens its details.
    std::function<Task<>(ModulePageState &state, Json claim)> payment;
    // The finance, research, office, document and device-policy actions of the bar, by name
    // ("newClaim", "financeReport", "markAllNotificationsRead", "research", "newOffice",
    // "generateDocument", "devicePolicy"), run on the page's state; none: those buttons are not
    // offered.
    std::function<Task<>(ModulePageState &state, QString action)> moduleAction;
    // Asks where to save a file: the title and the suggested name; none when cancelled. None: the
    // system's save dialog.
    std::function<Task<std::optional<QString>>(QString title, QString suggestedName)> saveFile;
    // Where a backup is streamed before it is saved; none: the user's cache folder.
    QString downloadFolder;
    // False: the state only opens records for a caller with no list of its own (the shell): it
    // never reads its module's list, so no follow-up reloads anything.
    bool lists = true;
    // The office's local archive run: the office folder's path, or none while a run of the same
    // office and user is going; throws LocalArchiveDiskFormat for a disk that cannot restrict
    // access. None: the navigator opens "LocalOfficeArchive.run" and nothing is noticed.
    std::function<Task<std::optional<QString>>()> localArchive;
    // The office home drawn over the dashboard answer and today's work items; none: the
    // not-in-this-build page.
    std::function<QWidget *(
        ModulePageState &state, const Json &dashboard, std::vector<TodayWorkItem> work, QWidget *parent)>
        officeHome;
    // What the collapsed "Office tools and personal panels" section holds; none: the
    // not-in-this-build page.
    std::function<QWidget *(ModulePageState &state, QWidget *parent)> dashboardBody;
    // Whether the dashboard route shows the section's body alone, in place of the home and its
    // section: decided at each build, and watched from the page's making on, the watch calling back
    // whenever the answer may have changed. None: never alone.
    struct DashboardAlone {
        std::function<bool(const ModulePageState &state, const QWidget *page)> decide;
        std::function<void(QWidget *page, std::function<void()> changed)> watch;
    };
    DashboardAlone dashboardAlone;
};

// What a button of the module's action bar shows and does.
struct ModuleAction {
    // A catalog key, or the inline text of the bar.
    QString text;
    // The symbol of the kit's icon font.
    const char *symbol = "";
    // Null: shown disabled.
    std::function<void()> handler;
    // For tests and the chrome: a stable name ("newCase", "upload", ...).
    QString name;
};

// The options of ModulePageState::form beside its title, fields and path.
struct ModuleFormOptions {
    bool sensitive = false;
    bool compactConfirmation = false;
    std::function<QWidget *(QWidget *parent)> extraContent;
    // Sent besides the fields; a field of the same key wins.
    Json fixed;
    // Does the write itself in place of the POST of the fields.
    FormSubmit submit;
};

class ModulePageState : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 20;
    static constexpr Milliseconds refreshInterval = std::chrono::seconds(5);

    ModulePageState(
        PageContext context, QString module, ModulePageOptions options = {}, QObject *parent = nullptr);
    ~ModulePageState() override;

    const QString &module() const { return module_; }
    const Strings &s() const { return context().strings(); }
    AppSession &session() const { return context().session(); }
    RegisterOrder order() const;
    bool sortedRegister() const;

    bool loading() const;
    bool backgroundLoading() const { return list_->refreshing(); }
    const std::optional<Json> &data() const { return data_; }
    const std::optional<Json> &extra() const { return extra_; }
    const std::optional<Json> &backupStatus() const { return backupStatus_; }
    const std::optional<ApiFailure> &failure() const { return list_->failure(); }
    // The list's rows: the records of data as its record table draws them (for the modules whose
    // own registers draw them, the records alone), converted when the answer came.
    const RecordListModel &rows() const { return *rows_; }
    // data's "total" as a count of records; none when data is no object or its total counts nothing.
    std::optional<qint64> total() const;
    // What the bodies show of the answers beside the rows. data is an object (a list with a
    // total), not a bare array.
    bool pagedAnswer() const { return data_ && data_->is_object(); }
    // data when it is an object, else an empty one.
    Json answerObject() const;
    // The reports' finance figures, when the answer has them.
    std::optional<Json> reportFinance() const;
    // The clients of a combined search, the employees of HR and the finance module's court fees,
    // as their record tables draw them.
    const RecordListModel &searchClients() const { return *searchClients_; }
    const RecordListModel &employees() const { return *employees_; }
    const RecordListModel &courtFees() const { return *courtFees_; }
    // The finance module's entries of one ledger ("fees", "payroll", "expenses").
    const RecordListModel &ledger(const QString &category) const;
    // What the client directory shows of the answers beside its rows: the cases, hearings and
    // summaries read with them.
    void fillDirectory(ClientDirectoryInputs &inputs) const;
    // The storage answer of backups, when it is an object.
    std::optional<Json> storage() const;
    // The office home's layout: the dashboard answer and today's work items.
    Json officeLayoutArgs() const;
    // Today's work items of the dashboard answer and the recent tasks, for the office home.
    std::vector<TodayWorkItem> todayWork() const;
    const ModulePageOptions &options() const { return options_; }

    // The office home's own state: kept across reloads, each change redraws the page.
    bool samplePreview() const { return samplePreview_; }
    const std::optional<QDate> &calendarMonth() const { return calendarMonth_; }
    const std::optional<QDate> &selectedDay() const { return selectedDay_; }
    void setSamplePreview(bool on);
    void setCalendarMonth(std::optional<QDate> month);
    void setSelectedDay(std::optional<QDate> day);
    // The platform owner's office directory: the offices listed.
    Json officeDirectoryArgs() const;
    int page() const { return list_->page(); }
    quint64 loadGeneration() const { return list_->generation(); }
    const std::optional<QDate> &sessionDay() const { return sessionDay_; }
    const std::optional<QString> &selectedClientId() const { return selectedClientId_; }
    // The search box's text; loads send the one last submitted.
    const QString &search() const { return search_; }
    // The finance module's month and pages; a change takes a reload().
    FinanceView &finance() { return finance_; }
    const FinanceView &finance() const { return finance_; }

    // Once, when the page is first shown: onReady after the first frame, the first load and the
    // refresh timer.
    void start();
    // Each later showing: a load whose answer came while the page was hidden runs again.
    void shownAgain();
    // Never fails: a failure of a foreground load becomes failure(). It completes when the load
    // applied, failed or was superseded; a background load is the list's silent refresh and is not
    // waited for.
    Task<> load(bool background = false);
    // Starts a foreground load.
    void reload();

    void setSearch(const QString &text) { search_ = text; }
    // Page 1 with the search text.
    void submitSearch();
    // A different order goes back to page 1 and loads; the order in force does nothing.
    void chooseOrder(RegisterOrder order);
    void previousPage();
    void nextPage();
    // The hearings day, none for the weekly view; back to page 1 and loads.
    void chooseSessionDay(std::optional<QDate> day);
    void selectClient(const QString &id);

    // The hearing distribution at an optional day; when it closes, a foreground load.
    Task<> weekly(std::optional<QDate> startDay = std::nullopt);
    // The fee claim editor over the module: the claim it made, or none when it closed without one.
    Task<std::optional<Json>> editFeeClaim();

    // The page whose dialogs this state opens and whose being shown its loads and follow-ups check.
    void setHost(QWidget *host);
    // The host is still on screen: follow-ups (a dialog, a notice, a reload) run only then.
    bool shown() const;
    // Whether the page is shown, and shown in front; a state without a page counts as shown.
    const PageVisibility &visibility() const { return visibility_; }

    // What opening a record does (RecordOpening), on this state.
    RecordOpening &opening() const { return *opening_; }
    void openRecord(const Json &record, const QString &module);
    Task<> openRecordNow(Json record, QString module);

    // The create forms (ModuleForms) and the action bar (ModuleActionBar), on this state.
    ModuleForms &forms() const { return *forms_; }
    ModuleActionBar &actionBar() const { return *actionBar_; }
    // The shared edit form (ModuleForms::form).
    Task<bool> form(
        QString title, std::vector<FieldSpec> fields, QString path, ModuleFormOptions options = {});
    // The creations the desktop chrome starts on a shown page.
    Task<> newCase(std::optional<Json> client = std::nullopt);
    Task<> newTask(bool followup = false);
    Task<> newClient();
    Task<> newSession();
    Task<> openTaskDistribution();

    // Whether marking all notifications read runs: the bar disables its button meanwhile.
    bool markingAllRead() const { return markingAllRead_; }
    void setMarkingAllRead(bool marking);

    // Field rules of the record tables and the record details.
    static QString value_(
        const Strings &strings, const QString &pageModule, const Json &record, const QString &field);
    static QString label_(const QString &field);

    // The query of the next load.
    url::QueryItems query() const;
    url::QueryItems query(const ListQuery &list) const;

private:
    // Opening a record, the create forms and the bar work with the state's reads, notices and reloads.
    friend class ModuleActionBar;
    friend class ModuleForms;
    friend class RecordOpening;

    struct Answer {
        Json data;
        std::optional<Json> extra;
        std::optional<Json> backupStatus;
        // The list's records, handed to the rows when the load applies.
        std::vector<Json> records;
    };
    bool current(quint64 generation) const
    {
        return generation == list_->generation() && visibility_.isShown();
    }
    // The list's loader: the module's reads for one page, the answers beside the rows as its rest.
    Task<std::optional<ListAnswer>> readAnswer(ListQuery list);
    // Takes the answers of the latest load, or clears them as its rows go.
    void take(std::any rest);
    Task<Json> get(QString path, url::QueryItems query) const;
    // What one load reads with: its generation, the user who asked, the list path and query.
    struct Reading {
        quint64 generation = 0;
        QString userId;
        QString path;
        url::QueryItems query;
    };
    // The load is current and the same user is signed in.
    bool applies(const Reading &reading) const;
    // The list and the module's further reads; none once the load no longer applies.
    Task<std::optional<Answer>> fetch(quint64 generation, url::QueryItems query);
    Task<Answer> readList(Reading reading);
    // The module's further reads: each completes with the answer it adds to, or none once the load
    // no longer applies.
    Task<std::optional<Answer>> readClientDirectory(Reading reading, Answer answer);
    // The case the command line names for a client, read ahead into the directory's cases.
    Task<std::optional<Answer>> readClientCase(Reading reading, Answer answer);
    Task<std::optional<Answer>> readEmployees(Reading reading, Answer answer);
    // For an office owner: which users are delegated the office's distribution.
    Task<std::optional<Answer>> markDelegates(Reading reading, Answer answer);
    // The devices are shown whole: the pages after the first.
    Task<std::optional<Answer>> readRemainingDevices(Reading reading, Answer answer);
    Task<std::optional<Answer>> readBackupState(Reading reading, Answer answer);
    void serveDeepLinks(quint64 generation);
    // Opens a named page and completes when it closes.
    Task<Json> openPage(QString page, PageArgs args);
    // A notice over the host while it is shown.
    void notify(const QString &text);
    void reloadIfShown();
    bool refreshDue() const;
    // Runs action after the current frame, if the page is still shown then.
    void afterFrame(std::function<void()> action);
    bool applicationActive() const;
    bool topmost() const;

    QString module_;
    ModulePageOptions options_;
    bool started_ = false;
    bool hosted_ = false;
    PageVisibility visibility_;
    // The answer taken applies: the command line's links are served once the page has been told.
    bool linksDue_ = false;
    std::optional<Json> data_;
    std::optional<Json> extra_;
    std::optional<Json> backupStatus_;
    std::optional<RegisterOrder> chosenOrder_;
    std::optional<QDate> sessionDay_;
    std::optional<QString> selectedClientId_;
    QString search_;
    FinanceView finance_;
    std::unique_ptr<RecordListModel> rows_;
    std::unique_ptr<RecordListModel> searchClients_;
    std::unique_ptr<RecordListModel> employees_;
    std::unique_ptr<RecordListModel> courtFees_;
    std::map<QString, std::unique_ptr<RecordListModel>> ledgers_;
    std::unique_ptr<PagedListController> list_;
    std::unique_ptr<RecordOpening> opening_;
    std::unique_ptr<ModuleForms> forms_;
    std::unique_ptr<ModuleActionBar> actionBar_;
    bool markingAllRead_ = false;
    bool samplePreview_ = false;
    std::optional<QDate> calendarMonth_;
    std::optional<QDate> selectedDay_;
};

} // namespace rarade
