#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// A maintenance session's technical sections, read with its maintenance token and the staff
// member's proof, and turned into the rows the panel draws.
namespace rarade {

// One row of a section: a resource, an event or a component.
struct TechnicalRow {
    QString title;
    QString subtitle;
    QString trailing;
};

// A section's answer as the panel draws it.
struct TechnicalSection {
    // The catalog text of the answer's "status".
    QString status;
    std::vector<TechnicalRow> resources;
    std::vector<TechnicalRow> events;
    std::vector<TechnicalRow> components;
};

// The rows of a section answer by their tables, in the answer's order; unknown keys are skipped.
TechnicalSection technicalSection(const Strings &strings, const Json &answer);

class MaintenanceTechnicalController : public PageController {
    Q_OBJECT

public:
    MaintenanceTechnicalController(PageContext context, GovernanceSteps steps, Json request,
        QString sessionId, QString maintenanceToken, QString initialProof, QObject *parent = nullptr);

    // The sections in button order; "diagnostic-view" has its own button.
    static const std::vector<std::pair<const char *, const char *>> &sections();

    const std::optional<TechnicalSection> &data() const { return data_; }
    const QString &section() const { return section_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    const QString &proof() const { return proof_; }

    Task<> inspect(QString section);
    Task<> renewProof();
    Task<> requestDiagnosticView();

private:
    GovernanceSteps steps_;
    Json request_;
    QString sessionId_;
    QString maintenanceToken_;
    std::optional<TechnicalSection> data_;
    QString section_ = QStringLiteral("performance");
    std::optional<QString> error_;
    bool busy_ = false;
    quint64 loadGeneration_ = 0;
    QString proof_;
};

} // namespace rarade
