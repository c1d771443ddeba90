/*
 * Reads one technical section of a maintenance session at a time and turns the answer into display
 * rows. inspect() clears the old result, signals the change, awaits the read and signals again;
 * technicalSection() does the conversion through the two label tables. renewProof() swaps the
 * stored proof and then reads the current section again, while requestDiagnosticView() posts a
 * consent request and reports it as a notice, leaving the section data alone. A counter ties each
 * read to its call, so a late answer cannot overwrite a newer one.
 */
#include "app/office/maintenance_technical_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/office/maintenance_reads.h"
#include "app/office/maintenance_requests.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

using Labels = std::vector<std::pair<const char *, const char *>>;

// Pairs a key of "host_resources" with the catalog key of its label. The table also works as a
// filter: a measurement without an entry here gets no row.
const Labels &resourceLabels()
{
    static const Labels labels { { "cpu_percent", "metric_device_cpu_percent" },
        { "memory_available_bytes", "metric_available_memory_bytes" },
        { "app_memory_bytes", "metric_app_memory_bytes" }, { "disk_pressure", "deviceDiskPressure" },
        { "storage_available_bytes", "metric_storage_available_bytes" },
        { "storage_used_percent", "storage" }, { "app_cpu_time_seconds", "appCpuTime" } };
    return labels;
}

const Labels &componentLabels()
{
    // Built on the first call and kept, so the returned reference stays valid for callers.
    static const Labels labels { { "database", "healthComponent_database" },
        { "storage", "healthComponent_storage" }, { "application", "healthComponent_application" } };
    return labels;
}

// Compares by content, since key is a std::string. Null means an unknown key, which rowsOf() uses
// to skip the entry.
const char *labelOf(const Labels &labels, const std::string &key)
{
    for (const auto &[known, label] : labels) {
        if (key == known) {
            return label;
        }
    }
    return nullptr;
}

// Takes the pointer from json::find() as it comes, so an absent member arrives here as null. Texts
// taken from the answer pass through here before they become row text.
QString shown(const Json *value)
{
    return withoutHiddenMarks(forms::textForm(value));
}

// The rows of an object's known keys, in the answer's order.
template<class Row>
std::vector<TechnicalRow> rowsOf(
    const Strings &strings, const Json &answer, std::string_view key, const Labels &labels, Row row)
{
    std::vector<TechnicalRow> rows;
    const Json *entries = json::find(answer, key);
    // A missing or differently shaped member counts as no rows, because a section need not carry
    // every kind.
    if (!entries || !entries->is_object()) {
        return rows;
    }
    for (const auto &[name, entry] : entries->items()) {
        if (const char *label = labelOf(labels, name)) {
            rows.push_back({ strings(QLatin1String(label)), row(entry), QString() });
        }
    }
    return rows;
}

} // namespace

// One conversion serves every section: it looks for all three members, and those the answer lacks
// leave their lists empty.
TechnicalSection technicalSection(const Strings &strings, const Json &answer)
{
    const QString unavailable = strings(QStringLiteral("UNAVAILABLE"));
    TechnicalSection section;
    const QString status = forms::textForm(json::find(answer, "status"));
    // The status is itself used as a catalog key; an absent or empty one falls back to
    // "UNAVAILABLE".
    section.status = strings(status.isEmpty() ? QStringLiteral("UNAVAILABLE") : status);
    section.resources = rowsOf(strings, answer, "host_resources", resourceLabels(), [&](const Json &entry) {
        // The value counts only beside the status "AVAILABLE". An entry with value 37 and any
        // other status reads as unavailable, so a number the server does not vouch for is not
        // displayed.
        if (entry.is_object() && json::text(entry, "status") == u"AVAILABLE") {
            return shown(json::find(entry, "value"));
        }
        return unavailable;
    });
    if (const Json *items = json::find(answer, "items")) {
        for (const Json &event : api::records(*items)) {
            // Event codes are displayed as sent, without a label table. A status "FAILED" with
            // count 3 gives the trailing text "FAILED 3"; with both absent a single space remains,
            // which the panel leaves out.
            section.events.push_back({ shown(json::find(event, "event_code")),
                governance_widgets::displayLocalTimestamp(json::textOr(event, "created_at"))
                    + QLatin1Char(' ') + shown(json::find(event, "correlation_id")),
                shown(json::find(event, "status")) + QLatin1Char(' ') + shown(json::find(event, "count")) });
        }
    }
    section.components
        = rowsOf(strings, answer, "server_measurements", componentLabels(), [&](const Json &entry) {
              if (!entry.is_object()) {
                  return unavailable;
              }
              // A status "OK" with latency 12 reads "OK · 12 ms"; without a latency the dash takes
              // its place, "OK · — ms".
              const QString latency = shown(json::find(entry, "latency_ms"));
              return shown(json::find(entry, "status")) + QStringLiteral(" · ")
                  + (latency.isEmpty() ? QStringLiteral("—") : latency) + QStringLiteral(" ms");
          });
    return section;
}

MaintenanceTechnicalController::MaintenanceTechnicalController(PageContext context, GovernanceSteps steps,
    Json request, QString sessionId, QString maintenanceToken, QString initialProof, QObject *parent)
    : PageController(std::move(context), parent)
    , steps_(std::move(steps))
    , request_(std::move(request))
    , sessionId_(std::move(sessionId))
    , maintenanceToken_(std::move(maintenanceToken))
    , proof_(std::move(initialProof))
{
}

// The first text is the last segment of the request path as well as part of the button's name, so
// changing it changes the request; the second is a catalog key.
const std::vector<std::pair<const char *, const char *>> &MaintenanceTechnicalController::sections()
{
    static const Labels labels { { "performance", "maintenancePerformance" },
        { "connection", "maintenanceConnection" }, { "sync", "maintenanceSync" },
        { "logs", "maintenanceLogs" }, { "diagnostics", "maintenanceDiagnostics" } };
    return labels;
}

// The section is taken by value: it must outlive the await, and renewProof() passes section_
// itself, which this method assigns.
Task<> MaintenanceTechnicalController::inspect(QString section)
{
    // With two overlapping calls numbered 1 and 2, the answer to call 1 finds the counter at 2 and
    // is dropped.
    const quint64 generation = ++loadGeneration_;
    busy_ = true;
    error_.reset();
    data_.reset();
    section_ = section;
    Q_EMIT changed();
    // The road refuses any path outside the maintenance sections, so the session id is not encoded
    // here: one that is not hexadecimal is refused, not sent elsewhere.
    const QString path = QStringLiteral("/maintenance/sessions/") + sessionId_ + QLatin1Char('/') + section;
    // The second argument is true for "diagnostics" alone; "diagnostic-view" passes false.
    Task<Json> read = untilClosed(context().session().enrollment().maintenanceRequest(
        path, section == u"diagnostics", maintenanceToken_, proof_));
    auto loaded = co_await maintenance::readAnswer(context().strings(), std::move(read));
    if (generation != loadGeneration_) {
        // busy_ is left as it is, because the newer call set it and clears it when its own read
        // ends.
        co_return;
    }
    if (loaded.answer) {
        data_ = technicalSection(context().strings(), *loaded.answer);
    }
    error_ = std::move(loaded.failure);
    busy_ = false;
    Q_EMIT changed();
}

Task<> MaintenanceTechnicalController::renewProof()
{
    const std::optional<QString> proof = co_await untilClosed(steps_.proof(host(), context(),
        QStringLiteral("maintenance_session:session"), json::fieldText(request_, "id"),
        forms::textForm(json::find(request_, "scope_hash")), std::optional<AbortSignal>(abortSignal())));
    // This shown() is the controller's inherited method, not the text helper above. Without a new
    // proof the old one and the rows on display stay.
    if (!proof || !shown()) {
        co_return;
    }
    proof_ = *proof;
    // Before any section was picked, section_ is "performance", so a renewal then reads that one.
    co_await inspect(section_);
}

// Success and failure both end in one text, given as a single notice. No member changes, so
// changed() is not emitted.
Task<> MaintenanceTechnicalController::requestDiagnosticView()
{
    QString text;
    try {
        const QString id = json::fieldText(request_, "id");
        const QString path
            = api::path({ "maintenance", "requests", api::Id { id }, "diagnostic-view-consent" });
        Json body = Json::object();
        body["staff_mfa_proof_id"] = json::toStd(proof_);
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        write.key = api::requestKey();
        co_await context().api().post(path, std::move(body), std::move(write));
        text = context().strings()(QStringLiteral("diagnosticViewAwaitingOwner"));
    } catch (const ApiFailure &error) {
        text = forms::failureText(context().strings(), error);
    }
    // The page may have gone from view during the await; the notice is then dropped.
    if (shown()) {
        context().notice(host(), text);
    }
}

} // namespace rarade
