#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/common/registers.h"
#include "app/ui/modules/finance_view.h"
#include "app/ui/page_controller.h"

// The state holds answers by value.
#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The state of the generic page of one office module: its list read with the module's query and
// further reads, paging, search and order, the chosen hearings day, the silent refresh of cases
// and clients, and the one-shot links of the command line. The latest load always wins: every
// load takes a new generation and applies its answer, failure and end only while it is current.
namespace rarade {

// The process-wide one-shot values of the command line that the first load which uses one
// consumes. Each points at where start-up keeps it; a null pointer is a value never given.
struct PendingModuleLinks {
    std::optional<QDateTime> *distributionDay = nullptr;
    std::optional<QString> *clientName = nullptr;
    std::optional<QString> *clientCase = nullptr;
    std::optional<QString> *notificationId = nullptr;
};

struct ModulePageOptions {
    // Run once after the page's first frame, while the page is still shown.
    std::function<void()> onReady;
    // The search box's text at the start.
    QString initialSearch;
    // Whether the application's window is shown and in front; none: the application's state.
    std::function<bool()> applicationActive;
    // Whether nothing covers the page (no page pushed over it, no modal dialog); none: no modal
    // widget is active.
    std::function<bool()> topmost;
    PendingModuleLinks pending;
    // Opens the hearing distribution at an optional day and completes when it closes; none: the
    // navigator opens "SessionDistribution".
    std::function<Task<>(std::optional<QDate> day)> hearingDistribution;
    // Opens a record of a module; the page sets its record details dialog when none is given.
    std::function<void(const Json &record, const QString &module)> openRecord;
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

    bool loading() const { return loading_; }
    bool backgroundLoading() const { return backgroundLoading_; }
    const std::optional<Json> &data() const { return data_; }
    const std::optional<Json> &extra() const { return extra_; }
    const std::optional<Json> &backupStatus() const { return backupStatus_; }
    const std::optional<ApiFailure> &failure() const { return failure_; }
    // The records of data, converted when the answer came.
    const std::vector<Json> &records() const { return records_; }
    // data's integer "total"; none when data is no object or has none.
    std::optional<qint64> total() const;
    int page() const { return page_; }
    quint64 loadGeneration() const { return loadGeneration_; }
    const std::optional<QDate> &sessionDay() const { return sessionDay_; }
    const std::optional<QString> &selectedClientId() const { return selectedClientId_; }
    const QString &search() const { return search_; }
    // The finance module's month and pages; a change takes a reload().
    FinanceView &finance() { return finance_; }
    const FinanceView &finance() const { return finance_; }

    // Once, when the page is first shown: onReady after the first frame, the first load and the
    // refresh timer.
    void start();
    // Never fails: a failure of a foreground load becomes failure().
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
    void openRecord(const Json &record, const QString &module);

    // The refresh tick's checks and load, run by the timer every 5 s.
    void refreshTick();

    // Field rules of the record tables and the record details.
    static QString value_(
        const Strings &strings, const QString &pageModule, const Json &record, const QString &field);
    static QString label_(const QString &field);

    // The query of the next load.
    url::QueryItems query() const;

private:
    struct Answer {
        Json data;
        std::optional<Json> extra;
        std::optional<Json> backupStatus;
        std::vector<Json> records;
    };
    bool current(quint64 generation) const { return generation == loadGeneration_; }
    Task<Json> get(QString path, url::QueryItems query) const;
    Task<std::optional<Answer>> fetch(quint64 generation, url::QueryItems query);
    Task<> readClientCase(quint64 generation, const Json &answer, Json &extra);
    Task<bool> markDelegates(quint64 generation, Json &answer);
    Task<bool> readRemainingDevices(quint64 generation, Json &answer, const url::QueryItems &query);
    void serveDeepLinks(quint64 generation);
    void armRefresh();
    void afterFrame(std::function<void()> action);
    bool applicationActive() const;
    bool topmost() const;

    QString module_;
    ModulePageOptions options_;
    bool started_ = false;
    TimerHandle refreshTimer_;
    bool backgroundLoading_ = false;
    std::optional<Json> data_;
    std::optional<Json> extra_;
    std::optional<Json> backupStatus_;
    std::vector<Json> records_;
    bool loading_ = true;
    std::optional<ApiFailure> failure_;
    std::optional<RegisterOrder> chosenOrder_;
    int page_ = 1;
    quint64 loadGeneration_ = 0;
    std::optional<QDate> sessionDay_;
    std::optional<QString> selectedClientId_;
    QString search_;
    FinanceView finance_;
};

} // namespace rarade
