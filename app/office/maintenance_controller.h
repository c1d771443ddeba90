#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>

// The state and server work of the maintenance page, for both sides: the requests, a new request
// proved by a fresh authenticator code bound to its scopes, the start of an approved one into the
// technical panel, the owner's approvals and the ends of a request. Every step that succeeds reads
// the list again; a load overtaken by a newer one changes nothing.
namespace rarade {

class MaintenanceController : public PageController {
    Q_OBJECT

public:
    MaintenanceController(
        PageContext context, bool staffSide, GovernanceSteps steps, QObject *parent = nullptr);

    bool staffSide() const { return staffSide_; }
    // The requests in the server's order; row values "id", the card's lines ("staff", "reason",
    // "device", "scopes", "status", "created", "started", "expires") and its buttons (the fields of
    // maintenance::Buttons by name).
    RecordListModel &requests() { return requests_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    quint64 loadGeneration() const { return loadGeneration_; }

    Task<> load();
    // Staff side: the request form, the proof, then the request.
    Task<> requestMaintenance();
    // Staff side: an approved request started with a fresh proof, then the technical panel.
    Task<> start(Json request);
    // action "reject" or "close"; any other does nothing.
    Task<> conclude(Json request, QString action);
    Task<> cancel(Json request);
    Task<> endDiagnosticView(Json request);
    // The owner's review of the request's consent, or of its diagnostic-view consent.
    Task<> review(Json request, bool diagnosticView);
    Task<> history(Json request);

private:
    // The form's submit step: the values checked and the body kept, or "validateInput".
    Task<> prepare(url::QueryItems values);
    // POST {} to the request's path for action under a new key; a refusal is a notice.
    Task<> endWith(Json request, const char *action);
    void notice(const QString &text);

    bool staffSide_;
    GovernanceSteps steps_;
    RecordListModel requests_;
    bool loading_ = true;
    std::optional<QString> error_;
    quint64 loadGeneration_ = 0;
    // The body the form's submit step prepared, and the scopes it chose.
    std::optional<Json> prepared_;
    QStringList chosen_;
};

} // namespace rarade
