/*
 * Runs the consented connection test and turns its reports, and the server's health record, into
 * lines of display text. The free functions are the stateless half: they validate the policy,
 * build the starting metrics and the local report, and format cards. The controller methods are
 * the stateful half. A run reads the policy, asks for consent, measures into one metrics object,
 * posts it and stores the answer, with the page and the signed-in identity checked again between
 * steps because either can change while a coroutine is suspended. The card getters build their
 * text afresh from the stored JSON on each call.
 */
#include "app/support_desk/support_diagnostics.h"

#include "app/native/device_metrics.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/support_desk/support_center_controller.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QLocale>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rarade {

namespace support_diagnostics {

// Accepts a whole number from 1 to 90 and gives none for everything else, including a float such
// as 30.0. The caller treats none as an invalid policy and stops before asking for consent.
std::optional<int> retentionDays(const Json &policy)
{
    if (!policy.is_object()) {
        return std::nullopt;
    }
    const Json *days = json::find(policy, "retention_days");
    if (days == nullptr || !days->is_number_integer()) {
        return std::nullopt;
    }
    // Brings both JSON integer kinds into one small unsigned range before the cast to int, so a
    // huge value cannot wrap into a valid one: 5000000000 becomes 91 and -3 becomes 0, and the
    // test below refuses both.
    const auto value = days->is_number_unsigned() ? std::min<std::uint64_t>(days->get<std::uint64_t>(), 91)
                                                  : std::uint64_t(std::max<qint64>(days->get<qint64>(), 0));
    if (value < 1 || value > 90) {
        return std::nullopt;
    }
    return int(value);
}

// Fills in the keys before anything is measured, so a run that fails halfway still has a complete
// base for its local report.
Json firstMeasurements(const std::optional<Json> &principal)
{
    // Stays "computer" when nobody is signed in, when the device record is not an object, or when
    // it has no device type.
    QString device = QStringLiteral("computer");
    if (principal) {
        const Json *record = json::find(*principal, "device");
        if (record && record->is_object()) {
            device = json::text(*record, "device_type").value_or(device);
        }
    }
    Json metrics = Json::object();
    metrics["device_class"] = json::toStd(device);
    metrics["server_rtt_ms"] = Json::array();
    // Set to the planned number of probes at the start; measure() does not lower it when it leaves
    // the probe loop early.
    metrics["attempted_requests"] = probes;
    metrics["failed_requests"] = 0;
    metrics["offline"] = false;
    // Explicit nulls, which the report card shows as unavailable. The device sample replaces them
    // if it brings the same keys.
    for (const char *key : { "startup_ms", "long_tasks_count", "dns_ms", "tls_ms" }) {
        metrics[key] = nullptr;
    }
    return metrics;
}

// Converts to milliseconds with the fraction kept, then holds the result between the two limits:
// 2500 microseconds is 2.5 before the limits apply, and an elapsed time of 0 gives the shortest
// duration.
double transferMs(std::chrono::microseconds elapsed)
{
    return std::clamp(double(elapsed.count()) / 1000.0, shortestDurationMs, longestDurationMs);
}

// Builds a stand-alone result with the same "diagnosis" and "metrics" layout that reportCard()
// reads from a server report, so both are drawn by the same code. The cause and confidence are
// fixed: nothing is inferred from the metrics.
Json localOnlyReport(Json metrics)
{
    Json diagnosis = Json::object();
    diagnosis["root_cause"] = "ROOT_CAUSE_UNKNOWN";
    diagnosis["probable_cause"] = "INSUFFICIENT_EVIDENCE";
    diagnosis["confidence"] = 0.0;
    diagnosis["action_codes"] = Json::array({ "CONTACT_SUPPORT" });
    diagnosis["support_required"] = true;
    Json report = Json::object();
    report["diagnosis"] = std::move(diagnosis);
    report["metrics"] = std::move(metrics);
    report["local_only"] = true;
    return report;
}

namespace {

// Writes a value without catalog lookup or locale formatting. It calls itself for array elements,
// so strings inside an array appear without quotes and [12.5, 3] becomes "[12.5, 3]".
QString plainForm(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get<std::string>());
    }
    if (value.is_number_float()) {
        // The shortest digits that read back as the same double: 12.5 stays "12.5" and 3.0 becomes
        // "3".
        return QString::number(value.get<double>(), 'g', QLocale::FloatingPointShortest);
    }
    if (value.is_array()) {
        QStringList parts;
        for (const Json &element : value) {
            parts << plainForm(element);
        }
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    return QString::fromUtf8(json::compact(value));
}

// The object under key, or an empty one when it is absent or of another kind.
const Json &objectAt(const Json &record, const char *key)
{
    // Static, so the returned reference stays valid after the call. In the other case the
    // reference points into the record, which must outlive it.
    static const Json empty = Json::object();
    const Json *value = record.is_object() ? json::find(record, key) : nullptr;
    return value && value->is_object() ? *value : empty;
}

// A code's label through the catalog, its fallback when absent.
QString codeLabel(const Strings &strings, const Json &record, const char *key, const char *fallback)
{
    return strings(json::text(record, key).value_or(QString::fromLatin1(fallback)));
}

} // namespace

// A missing key and a JSON null read the same here. Zero, false and an empty string are real
// values and keep their own text.
QString plainText(const Strings &strings, const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return strings(QStringLiteral("UNAVAILABLE"));
    }
    return plainForm(*value);
}

namespace {

// A value inside an Arabic line keeps its written order: "[12.5, 3]", a time stamp, "2.10 Mbps".
QString shownValue(const Strings &strings, const QString &value)
{
    return strings.isArabic() ? isolatedLeftToRight(value) : value;
}

// The placeholder is returned without direction isolation because it is catalog text in the
// reader's language; only a raw value needs to keep its written order.
QString shownText(const Strings &strings, const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return strings(QStringLiteral("UNAVAILABLE"));
    }
    return shownValue(strings, plainForm(*value));
}

} // namespace

// Serves server reports and local ones alike. A missing diagnosis or metrics section is read as an
// empty object, so the card still gets its fallback codes, 0% confidence and unavailable
// measurements.
ReportCard reportCard(const Strings &strings, const Json &report)
{
    const auto label = [&strings](const char *key) { return strings(QString::fromLatin1(key)); };
    const Json &diagnosis = objectAt(report, "diagnosis");
    const Json &metrics = objectAt(report, "metrics");
    ReportCard card;
    card.heading = label("diagnosticResult");
    card.localOnly = json::boolean(report, "local_only") == true;
    card.localOnlyText = label("diagnosticLocalOnly");
    card.causeStatus = label("causeStatus") + QStringLiteral(": ")
        + codeLabel(strings, diagnosis, "root_cause", "ROOT_CAUSE_UNKNOWN");
    card.probableCause = label("probableCause") + QStringLiteral(": ")
        + codeLabel(strings, diagnosis, "probable_cause", "INSUFFICIENT_EVIDENCE");
    const Json *confidence = json::find(diagnosis, "confidence");
    // The confidence is a fraction shown as a whole percentage, halves rounded away from zero:
    // 0.625 gives 62.5 and is shown as 63%. A value that is not a number counts as 0.
    const double share = confidence && confidence->is_number() ? confidence->get<double>() : 0.0;
    card.confidence
        = label("confidence") + QStringLiteral(": ") + QString::number(std::llround(share * 100)) + u'%';
    if (const Json *codes = json::find(diagnosis, "action_codes"); codes && codes->is_array()) {
        for (const Json &code : *codes) {
            // Goes through plainForm() rather than a direct string read, which would throw on a
            // code of another JSON kind.
            card.actions << QStringLiteral("• ") + strings(plainForm(code));
        }
    }
    card.support = label(
        json::boolean(diagnosis, "support_required") == true ? "supportRequired" : "addDetailsIfRecurring");
    for (const char *kind : { "download", "upload" }) {
        const std::string name(kind);
        const Json *bytes = json::find(metrics, name + "_bytes");
        const Json *duration = json::find(metrics, name + "_duration_ms");
        // Both figures must be numbers and the duration above zero, which also guards the
        // division. A failed transfer leaves its keys out, so its throughput line is simply
        // absent.
        if (bytes && duration && bytes->is_number() && duration->is_number() && duration->get<double>() > 0) {
            // Bytes times 8 are bits, and bits per millisecond divided by 1000 are megabits per
            // second: 1000000 bytes in 2000 ms give 8000000 / 2000000 = 4.00 Mbps.
            const double megabits = bytes->get<double>() * 8 / (duration->get<double>() * 1000);
            const QString throughputKey = QStringLiteral("throughput_") + QLatin1String(kind);
            card.throughput << strings(throughputKey) + QStringLiteral(": ")
                    + shownValue(strings, QString::number(megabits, 'f', 2) + QStringLiteral(" Mbps"));
        }
    }
    // A fixed list and order, with one line per key even when the value is missing. Metrics
    // outside the list, such as "offline" and "device_class", are sent to the server but get no
    // line here.
    for (const char *key : { "server_rtt_ms", "failed_requests", "download_bytes", "download_duration_ms",
             "upload_bytes", "upload_duration_ms", "ui_response_ms", "device_cpu_percent",
             "available_memory_bytes", "app_memory_bytes", "storage_available_bytes", "startup_ms",
             "long_tasks_count", "dns_ms", "tls_ms" }) {
        const QString metricKey = QStringLiteral("metric_") + QLatin1String(key);
        card.measurements << strings(metricKey) + QStringLiteral(": ")
                + shownText(strings, json::find(metrics, key));
    }
    card.retention = label("diagnosticRetention");
    // A report from localOnlyReport() has no expiry key, so its card carries no expiry line.
    if (const Json *expires = report.is_object() ? json::find(report, "expires_at") : nullptr) {
        card.expires
            = label("reportExpires") + QStringLiteral(": ") + shownValue(strings, plainForm(*expires));
    }
    return card;
}

// Empty when the creation time is absent or null; the card beside it is still shown.
QString historyTitle(const Strings &strings, const Json &report)
{
    const Json *created = report.is_object() ? json::find(report, "created_at") : nullptr;
    return created && !created->is_null() ? shownValue(strings, plainForm(*created)) : QString();
}

// Gives one status line per component, then four figures from the application component. The
// number and order of lines do not depend on what the record contains.
QStringList healthLines(const Strings &strings, const Json &health)
{
    QStringList lines;
    for (const char *component :
        { "database", "storage", "application", "queue_backlog", "synchronization_backlog" }) {
        const Json *part = json::find(health, component);
        const Json *status = part && part->is_object() ? json::find(*part, "status") : nullptr;
        // A component that is missing, is not an object or has no status is shown as unavailable
        // instead of being skipped. A present status is looked up in the catalog as a code.
        const QString shown = status && !status->is_null() ? strings(plainForm(*status))
                                                           : strings(QStringLiteral("UNAVAILABLE"));
        const QString componentKey = QStringLiteral("healthComponent_") + QLatin1String(component);
        lines << strings(componentKey) + QStringLiteral(": ") + shown;
    }
    const Json &application = objectAt(health, "application");
    const auto figure = [&](const char *label, const char *key) {
        return strings(QString::fromLatin1(label)) + QStringLiteral(": ")
            + shownText(strings, json::find(application, key));
    };
    lines << figure("apiLatency", "api_latency_p95_ms") + QStringLiteral(" ms");
    lines << figure("applicationErrors", "errors");
    lines << figure("uploadFailures", "upload_failures");
    lines << figure("syncFailures", "sync_failures");
    return lines;
}

namespace {

// Completes its promise once the widget's next paint has run: the time is taken after the paint,
// from a queued call, not as it starts.
class PaintWatch : public QObject {
public:
    // The widget becomes the parent and so owns the watch. If the page is destroyed first, the
    // watch goes with it and its destructor ends the wait.
    PaintWatch(QWidget *widget, Completion<> painted)
        : QObject(widget)
        , painted_(std::move(painted))
    {
        widget->installEventFilter(this);
    }
    // A page that goes before it painted ends the wait, so that nothing stays suspended on it.
    ~PaintWatch() override { painted_.fail(AbortError()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Reacts to the first paint alone; the flag keeps a later paint from queuing a second
        // completion.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // The filter runs before the widget handles the event, so completing here would stop
            // the clock before the drawing. The queued call runs once control is back in the event
            // loop, and Qt drops it if this object has been destroyed by then.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    painted_.complete();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // Lets the event through, so that the widget still paints.
        return false;
    }

private:
    Completion<> painted_;
    bool seen_ = false;
};

} // namespace

// Asks for a repaint and suspends until it has been handled. Qt ignores update() on a hidden
// widget, so the wait has no bound of its own; measure() adds the time limit.
Task<> nextPaint(QWidget *widget)
{
    Completion<> painted;
    new PaintWatch(widget, painted);
    widget->update();
    co_await painted;
}

} // namespace support_diagnostics

namespace sd = support_diagnostics;

// Only the difference between two readings has a meaning. The default is a steady clock, so a
// change of the system time during a run does not distort a duration.
std::chrono::microseconds SupportCenterController::stopwatch() const
{
    if (options_.stopwatch) {
        return options_.stopwatch();
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Returns copies, so the snapshot taken at the start of a run can be compared with the live values
// later.
SupportCenterController::RunIdentity SupportCenterController::runIdentity() const
{
    const ApiClient &api = context().api();
    return { context().session().userId(), api.server(), api.office() };
}

// Checks the principal and token before comparing, so a signed-out session fails even when its
// identifiers still match. A change of user, server or office is enough on its own to give false.
bool SupportCenterController::activeContext(const RunIdentity &started) const
{
    const AppSession &session = context().session();
    if (!shown() || !session.principal() || !context().api().token()) {
        return false;
    }
    const RunIdentity now = runIdentity();
    return now.user == started.user && now.server == started.server && now.office == started.office;
}

std::optional<sd::ReportCard> SupportCenterController::currentCard() const
{
    if (!currentReport_) {
        return std::nullopt;
    }
    return sd::reportCard(context().strings(), *currentReport_);
}

std::vector<std::pair<QString, sd::ReportCard>> SupportCenterController::historyCards() const
{
    std::vector<std::pair<QString, sd::ReportCard>> cards;
    // The list may be shorter or longer than the history shown. New reports are inserted at the
    // front, so the latest run is included and also appears as the current card.
    const size_t shown = std::min<size_t>(reports_.size(), sd::historyLength);
    for (size_t i = 0; i < shown; ++i) {
        cards.emplace_back(sd::historyTitle(context().strings(), reports_[i]),
            sd::reportCard(context().strings(), reports_[i]));
    }
    return cards;
}

std::optional<QStringList> SupportCenterController::healthCard() const
{
    if (!health_) {
        return std::nullopt;
    }
    return sd::healthLines(context().strings(), *health_);
}

void SupportCenterController::diagnose(std::optional<QString> ticketId)
{
    // The id is moved into the coroutine's by-value parameter, which keeps it alive across
    // suspensions.
    run(diagnoseNow(std::move(ticketId)));
}

// Puts the policy's retention period into the question, so the user agrees to the number the
// server gave for this run. The days have already passed retentionDays().
Task<bool> SupportCenterController::consent(int days)
{
    const Strings &strings = context().strings();
    Question question { .name = "diagnostic-consent",
        .title = strings(QStringLiteral("diagnosticConsentTitle")),
        .text = strings(QStringLiteral("diagnosticConsent"))
                    .replace(QStringLiteral("{days}"), QString::number(days)),
        .confirm = strings(QStringLiteral("consentRun")),
        .cancel = strings(QStringLiteral("cancel")),
        .confirmName = "consentRun",
        .textName = "consent-text" };
    co_return co_await untilClosed(askQuestion(host(), context(), std::move(question)));
}

// Keeps a strict order: policy, consent, measurements, post. Nothing is measured before the user
// agrees, and nothing is posted unless measure() returns true.
Task<> SupportCenterController::diagnoseNow(std::optional<QString> ticketId)
{
    if (running_) {
        co_return;
    }
    // Taken before the first suspension, so the later checks compare against the identity the run
    // began with, not one that changed while the policy or the question was open.
    const RunIdentity started = runIdentity();
    const Strings &strings = context().strings();
    // Set before the first co_await, so a second call during the wait returns at once.
    running_ = true;
    error_.clear();
    Q_EMIT changed();

    std::optional<int> days;
    std::optional<QString> policyError;
    try {
        const Json policy = co_await read(QStringLiteral("/diagnostics/policy"));
        days = sd::retentionDays(policy);
        if (!days) {
            // Thrown inside the try, so an unusable retention period is reported through the same
            // handler as a failed read.
            throw ApiFailure::invalidResponse();
        }
    } catch (const AbortError &) {
        // An abort is passed on without touching the error text; it is not a failure to show.
        throw;
    } catch (const ApiFailure &failure) {
        policyError = forms::failureText(strings, failure);
    } catch (const Error &) {
        policyError = strings(QStringLiteral("diagnosticUnavailable"));
    }
    if (policyError) {
        running_ = false;
        error_ = *policyError;
        Q_EMIT changed();
        co_return;
    }
    // The page may have been left while the policy was read; the question must not open over a
    // hidden page.
    if (!shown()) {
        co_return;
    }

    const bool agreed = co_await consent(*days);
    if (!shown()) {
        co_return;
    }
    // A refusal and a changed identity both end the run quietly, with no error text.
    if (!agreed || !activeContext(started)) {
        running_ = false;
        Q_EMIT changed();
        co_return;
    }
    error_.clear();
    // The previous result is dropped only now, after consent, so declining leaves the last report
    // on the page.
    currentReport_.reset();
    Q_EMIT contentChanged();
    Q_EMIT changed();

    // Declared outside the try, so that the failure handler can still use whatever was measured
    // before the error.
    Json metrics = sd::firstMeasurements(context().session().principal());
    std::optional<Json> report;
    try {
        // False means that the identity changed or the page was left: no report is posted and no
        // error is set.
        const bool measured = co_await measure(metrics, started);
        if (measured) {
            Json body = Json::object();
            body["consent"] = true;
            body["ticket_id"] = ticketId ? Json(json::toStd(*ticketId)) : Json(nullptr);
            // Copied, not moved: if the post fails, the handler below builds the local report from
            // the same metrics.
            body["metrics"] = metrics;
            ApiClient::WriteOptions options;
            options.key = api::requestKey();
            options.abort = abortSignal();
            Json answer = co_await context().api().post(
                QStringLiteral("/diagnostics/reports"), std::move(body), std::move(options));
            if (!answer.is_object()) {
                throw FormatError("The diagnostic report is not an object");
            }
            report = std::move(answer);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // A call refused because the account, server or office changed on the way is a stopped run:
        // nothing shows. A server's own refusal shows, even a 401 that ended the session.
        if (!failure.contextChanged() && shown()) {
            error_ = forms::failureText(strings, failure);
            // The measurements survive a failed post as the current report. It is not added to the
            // stored reports, so it does not enter the history.
            currentReport_ = sd::localOnlyReport(metrics);
        }
    } catch (const Error &) {
        if (shown()) {
            error_ = strings(QStringLiteral("diagnosticUnavailable"));
        }
    }
    if (!shown()) {
        co_return;
    }
    if (report) {
        // The copy must come before the move on the next line, which leaves the report's value
        // emptied.
        currentReport_ = *report;
        reports_.insert(reports_.begin(), std::move(*report));
    }
    running_ = false;
    Q_EMIT contentChanged();
    Q_EMIT changed();
}

// Writes into the caller's object step by step, so figures taken before an exception remain there.
// The caller awaits this task, which keeps the reference valid. Returns true when the metrics may
// be posted, and that includes an offline run.
Task<bool> SupportCenterController::measure(Json &metrics, RunIdentity started)
{
    using std::chrono::microseconds;
    const auto elapsedMs
        = [this](microseconds since) { return double((stopwatch() - since).count()) / 1000.0; };

    const microseconds frameStart = stopwatch();
    QWidget *page = host();
    Task<> frame = options_.nextFrame ? options_.nextFrame(page) : sd::nextPaint(page);
    // A page that is covered or hidden may never paint, so the wait has a limit and also follows
    // the page's abort signal.
    co_await withTimeout(std::move(frame), sd::sampleLimit, "The page drew no frame", context().timers(),
        std::optional<AbortSignal>(abortSignal()));
    metrics["ui_response_ms"] = elapsedMs(frameStart);

    Task<Json> sample = options_.deviceMetrics
        ? options_.deviceMetrics()
        : native::collectDeviceMetrics(native::DeviceMetricsSources { .timers = &context().timers() });
    const Json device = co_await untilClosed(
        withTimeout(std::move(sample), sd::sampleLimit, "The device gave no sample", context().timers()));
    // A sample that is not an object is ignored. Otherwise its keys overwrite those already
    // present, including the nulls set at the start.
    if (device.is_object()) {
        for (const auto &[key, value] : device.items()) {
            metrics[key] = value;
        }
    }

    OfficeEnrollment &enrollment = context().session().enrollment();
    int failed = 0;
    int offline = 0;
    for (int probe = 0; probe < sd::probes; ++probe) {
        // Repeated before each probe, so no further request goes out after the user, server or
        // office has changed.
        if (!activeContext(started)) {
            co_return false;
        }
        const microseconds probeStart = stopwatch();
        try {
            co_await untilClosed(enrollment.diagnosticProbe());
            // Only successful probes add a time. After a full loop the array therefore holds the
            // number of probes minus the failed ones.
            metrics["server_rtt_ms"].push_back(elapsedMs(probeStart));
        } catch (const ApiFailure &failure) {
            // Stored at once rather than after the loop, so the count is right even when the
            // rethrow below ends the run.
            metrics["failed_requests"] = ++failed;
            if (failure.code() == QLatin1String("offline")) {
                ++offline;
            }
            // A refused sign-in or permission ends the run instead of counting as a network fault;
            // diagnoseNow() shows it. Other failures let the remaining probes go on.
            if (failure.status() == 401 || failure.status() == 403) {
                throw;
            }
        }
    }
    // True only when every probe failed with the offline code. With 4 offline failures and one
    // timeout among 5 probes, it would stay false and the transfers would still be tried.
    metrics["offline"] = offline == sd::probes;
    if (!activeContext(started)) {
        co_return false;
    }
    // Transfers would be pointless, but the result is still true: the caller attempts the post,
    // and an API failure there turns the metrics into a local report.
    if (offline == sd::probes) {
        co_return true;
    }

    const microseconds downloadStart = stopwatch();
    try {
        const qint64 bytes
            = co_await untilClosed(enrollment.diagnosticTransfer(QStringLiteral("/diagnostics/download")));
        const double duration = sd::transferMs(stopwatch() - downloadStart);
        // Both keys are written together after success, so a size never appears without its
        // duration.
        metrics["download_bytes"] = bytes;
        metrics["download_duration_ms"] = duration;
    } catch (const ApiFailure &) {
        // A failed transfer leaves its keys out; the run goes on.
    }
    if (!activeContext(started)) {
        co_return false;
    }
    const microseconds uploadStart = stopwatch();
    try {
        // Sends a zero-filled body of fixed size, so the upload holds no user content. The
        // recorded size is that constant, whereas the download records the count returned by the
        // transfer.
        co_await untilClosed(enrollment.diagnosticTransfer(
            QStringLiteral("/diagnostics/upload"), QByteArray(sd::uploadBytes, '\0')));
        const double duration = sd::transferMs(stopwatch() - uploadStart);
        metrics["upload_bytes"] = sd::uploadBytes;
        metrics["upload_duration_ms"] = duration;
    } catch (const ApiFailure &) {
    }
    // The last check, after the final wait: if the identity changed during the upload, the result
    // is false and the metrics are not posted.
    co_return activeContext(started);
}

void SupportCenterController::health()
{
    run(healthNow());
}

// Works independently of a test run and leaves the running flag alone. An answer that is not an
// object keeps the health record already held.
Task<> SupportCenterController::healthNow()
{
    try {
        Json answer = co_await read(QStringLiteral("/diagnostics/health"));
        // Checked after the wait, so an answer that arrives once the page has been left changes
        // nothing.
        if (answer.is_object() && shown()) {
            health_ = std::move(answer);
            Q_EMIT contentChanged();
        }
    } catch (const ApiFailure &failure) {
        if (shown()) {
            error_ = forms::failureText(context().strings(), failure);
            Q_EMIT changed();
        }
    }
}

} // namespace rarade
