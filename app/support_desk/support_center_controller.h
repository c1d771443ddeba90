#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/support_desk/support_diagnostics.h"
#include "app/ui/forms/edit_dialog_controller.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"

// The controller holds whole records.
#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The support centre's state and flows: one load that reads everything the page shows, the ticket
// list's search, filters and pages, the central queue's figures, the filing of a request, and the
// knowledge articles and support delegations of the central view.
namespace rarade {

class RecordListModel;
class Strings;

namespace support_center {

inline constexpr int pageSize = 20;

// The codes of the filters, in their order.
const QStringList &states();
const QStringList &priorities();
const QStringList &categories();
// The suggested actions of a knowledge article, in the form's order.
const QStringList &actionCodes();
// The catalog key of a category code as the server reports it, in any case.
QString categoryKey(const QString &code);
// A figure of the queue: "UNAVAILABLE" for none, one decimal for a number with a fraction or an
// exponent, else its plain text form.
QString metricText(const Strings &strings, const Json *value);
// A list's "total" as the pages count it: a number cut to an integer, held within 64 bits; none for
// anything but a number.
std::optional<qint64> cutTotal(const Json &value);
// The three labels under a ticket's subject, joined by " · ".
QString ticketLabels(const Strings &strings, const Json &ticket);

} // namespace support_center

// Runs the connection test for one ticket.
using DiagnoseTicket = std::function<Task<>(QString ticketId)>;
// Shows one ticket and completes when it is closed.
using TicketOpener = std::function<Task<>(QString ticketId, DiagnoseTicket diagnose)>;

struct SupportCenterOptions {
    // None: the ticket dialog, modal over the page.
    TicketOpener openTicket;
    // The connection test's monotonic stopwatch in microseconds; none: std::chrono::steady_clock.
    std::function<std::chrono::microseconds()> stopwatch;
    // Completes once the page's next frame has been drawn; none: its next paint.
    std::function<Task<>(QWidget *page)> nextFrame;
    // The device's sample; none: native::collectDeviceMetrics on the context's timers.
    std::function<Task<Json>()> deviceMetrics;
};

class SupportCenterController : public PageController {
    Q_OBJECT
public:
    struct Metric {
        QString key;
        QString label;
        QString value;
    };

    SupportCenterController(
        PageContext context, bool central, SupportCenterOptions options = {}, QObject *parent = nullptr);

    bool central() const { return central_; }
    // The first showing loads; later showings do not.
    void start();
    void load();

    // The search field's text; typing alone loads nothing.
    void setSearch(const QString &text) { search_ = text; }
    // Enter in the search field: page 1, then a load.
    void submitSearch();
    // A filter's choice (none: all), then page 1 and a load.
    void setStatusFilter(std::optional<QString> code);
    void setPriorityFilter(std::optional<QString> code);
    void setCategoryFilter(std::optional<QString> code);
    void previousPage();
    void nextPage();

    void create(const QString &kind);
    void openTicket(const QString &id);
    void openMaintenance(const QString &title);
    void addKnowledge();
    void approveArticle(const QString &id);
    void grant();
    void revokeGrant(const QString &id);
    // The consented connection test, linked to the ticket when there is one; nothing while a run
    // goes.
    void diagnose(std::optional<QString> ticketId = std::nullopt);
    Task<> diagnoseNow(std::optional<QString> ticketId);
    // Reads the server's health record.
    void health();

    bool loading() const { return loading_; }
    bool running() const { return running_; }
    const QString &error() const { return error_; }
    // A flag of the access record: only JSON true counts.
    bool allows(const char *flag) const;
    int page() const { return page_; }
    qint64 total() const { return total_; }
    int pages() const;
    bool previousAllowed() const { return page_ > 1; }
    bool nextAllowed() const { return qint64(page_) * support_center::pageSize < total_; }
    const std::optional<QString> &statusFilter() const { return status_; }
    const std::optional<QString> &priorityFilter() const { return priority_; }
    const std::optional<QString> &categoryFilter() const { return category_; }
    // The query of the ticket list as the next load sends it.
    url::QueryItems ticketQuery() const;

    RecordListModel &tickets() const { return *tickets_; }
    RecordListModel &solutions() const { return *solutions_; }
    // Only the articles that are not approved yet.
    RecordListModel &reviews() const { return *reviews_; }
    RecordListModel &grants() const { return *grants_; }
    // The eight figures, none while the queue metrics are empty.
    const std::vector<Metric> &metrics() const { return metrics_; }
    // "File upload: 3", in the server's order; none without "category_counts".
    std::optional<QStringList> categoryChips() const { return chips_; }
    // Drawn by the connection test: the stored reports in the server's order, the health record.
    const std::vector<Json> &reports() const { return reports_; }
    const std::optional<Json> &healthRecord() const { return health_; }
    const std::optional<Json> &currentReport() const { return currentReport_; }
    // The connection test's cards as the page draws them: the current report, the first stored
    // reports with their titles, and the health card's lines.
    std::optional<support_diagnostics::ReportCard> currentCard() const;
    std::vector<std::pair<QString, support_diagnostics::ReportCard>> historyCards() const;
    std::optional<QStringList> healthCard() const;

Q_SIGNALS:
    // The lists, figures or access record were reset or replaced.
    void contentChanged();

private:
    // The current load still owns the page.
    bool current(int generation) const { return generation == generation_ && shown(); }
    Task<Json> read(QString path);
    Task<> loadNow();
    Task<> fetch(int generation, url::QueryItems query);
    void reset();
    void firstPageLoad();
    Task<> createNow(QString kind);
    Task<> openTicketNow(QString id);
    Task<> addKnowledgeNow();
    Task<> approveNow(QString id);
    // A form that asks the password again unless it was confirmed recently; true when it closed
    // with values.
    Task<bool> sensitiveForm(QString title, std::vector<FieldSpec> fields, FormSubmit submit);
    // The approval's confirmation and post; true when confirmed.
    Task<bool> confirmApproval(QString id);
    Task<> grantNow();
    Task<> revokeNow(QString id);
    // Who, where and for which office a run was agreed.
    struct RunIdentity {
        QString user;
        QString server;
        QString office;
    };
    RunIdentity runIdentity() const;
    // The page is shown and the same user is still signed in at the same server and office.
    bool activeContext(const RunIdentity &started) const;
    std::chrono::microseconds stopwatch() const;
    Task<bool> consent(int days);
    // Adds the measurements to metrics; false when the run stopped for a changed context.
    Task<bool> measure(Json &metrics, RunIdentity started);
    Task<> healthNow();

    bool central_;
    SupportCenterOptions options_;
    bool started_ = false;
    QString search_;
    std::optional<QString> status_, priority_, category_;
    int page_ = 1;
    qint64 total_ = 0;
    int generation_ = 0;
    bool loading_ = true;
    bool running_ = false;
    QString error_;
    Json access_;
    std::vector<Metric> metrics_;
    std::optional<QStringList> chips_;
    std::vector<Json> reports_;
    std::optional<Json> health_;
    std::optional<Json> currentReport_;
    RecordListModel *tickets_;
    RecordListModel *solutions_;
    RecordListModel *reviews_;
    RecordListModel *grants_;
};

} // namespace rarade
