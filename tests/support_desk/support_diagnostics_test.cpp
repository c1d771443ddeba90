/*
 * Tests the connection test from its plain functions up to the whole page. The first tests hand
 * JSON straight to the policy, report card and health functions and compare the resulting lines.
 * The later ones open the support centre on a fake server and follow a run through its stages:
 * policy, consent, frame and device sample, probes, transfers, report. Their fixture replaces the
 * stopwatch, the frame wait and the device sample, so the timings are exact numbers. The page gets
 * its own copy of the options when it opens, so a test changes options_ before that.
 */
#include "app/support_desk/support_diagnostics.h"
#include "app/support_desk/support_ticket_dialog.h"
#include "app/ui/strings.h"
#include "tests/support/utf8_texts.h"
#include "tests/support_desk/support_center_test.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;
using test::shownWindow;
using test::utf8Texts;

// Built on the first call and shared by the card tests that expect English lines.
const Strings &english()
{
    static const Strings strings { QStringLiteral("en") };
    return strings;
}

// What a withheld frame or sample waits on.
template<class T> Task<T> awaitCompletion(Completion<T> done)
{
    // The completion is a by-value parameter, so the coroutine's frame holds its own copy and does
    // not depend on the caller's variable staying alive.
    co_return co_await done;
}

// The metrics keys of a record, in order.
std::vector<std::string> keysOf(const Json &record)
{
    std::vector<std::string> keys;
    // Json keeps keys in the order they were added: the run test below expects consent, ticket_id,
    // metrics, which is not alphabetical.
    for (const auto &[key, value] : record.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Both ends of the range pass, and anything else gives no value instead of a nearest one or an
// exception. The type counts as well as the amount: 30.0 is refused although it is whole, because
// JSON parses it as a floating-point number.
TEST(SupportDiagnosticsPolicyTest, OnlyAWholeRetentionFromOneToNinetyDaysPasses)
{
    const struct {
        const char *policy;
        std::optional<int> days;
    } cases[] = {
        { R"({"retention_days":1})", 1 },
        { R"({"retention_days":90})", 90 },
        { R"({"retention_days":0})", std::nullopt },
        { R"({"retention_days":91})", std::nullopt },
        { R"({"retention_days":30.5})", std::nullopt },
        { R"({"retention_days":30.0})", std::nullopt },
        { R"({"retention_days":-5})", std::nullopt },
        { R"({"retention_days":18446744073709551615})", std::nullopt },
        { R"({"retention_days":"30"})", std::nullopt },
        { R"({})", std::nullopt },
        { R"([30])", std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(support_diagnostics::retentionDays(json::parse(c.policy)), c.days) << c.policy;
    }
}

TEST(SupportDiagnosticsCardTest, AReportReadsAsItsCardsLines)
{
    const struct {
        const char *name;
        const char *report;
        // Picks the lines a case is about, so each row compares one part of the card and the rest
        // of the report can stay out of its JSON.
        std::function<QStringList(const support_diagnostics::ReportCard &)> part;
        QStringList lines;
    } cases[] = {
        { "throughput from bytes and milliseconds",
            R"({"metrics":{"download_bytes":262144,"download_duration_ms":1000,"upload_bytes":262144,
                "upload_duration_ms":0}})",
            [](const auto &card) { return card.throughput; },
            utf8Texts({ "Observed download throughput: 2.10 Mbps" }) },
        { "a rounded confidence", R"({"diagnosis":{"confidence":0.856}})",
            [](const auto &card) { return QStringList { card.confidence }; },
            utf8Texts({ "Confidence: 86%" }) },
        { "no confidence", R"({"diagnosis":{}})",
            [](const auto &card) { return QStringList { card.confidence }; },
            utf8Texts({ "Confidence: 0%" }) },
        { "absent codes read as their defaults", R"({})",
            [](const auto &card) {
                return QStringList { card.causeStatus, card.probableCause };
            },
            utf8Texts(
                { "Cause status: Cause unknown", "Observed or probable cause: Insufficient evidence" }) },
        { "round trips in their plain form", R"({"metrics":{"server_rtt_ms":[12.5,3],"failed_requests":1}})",
            [](const auto &card) { return card.measurements.mid(0, 2); },
            utf8Texts({ "Server round-trip samples (ms): [12.5, 3]", "Failed requests: 1" }) },
        { "a missing and a null metric", R"({"metrics":{"dns_ms":null}})",
            [](const auto &card) {
                return QStringList { card.measurements[2], card.measurements[13] };
            },
            utf8Texts({ "Download bytes: UNAVAILABLE — unavailable on this platform",
                "DNS duration (ms): UNAVAILABLE — unavailable on this platform" }) },
        { "actions and support", R"({"diagnosis":{"action_codes":["CHECK_CONNECTION","NEW_CODE"],
                "support_required":true}})",
            [](const auto &card) { return card.actions + QStringList { card.support }; },
            utf8Texts({ "• Check your connection", "• Details", "Support intervention required." }) },
        { "a diagnosis that is no object", R"({"diagnosis":"x","metrics":[1]})",
            [](const auto &card) {
                return QStringList { card.causeStatus, card.confidence, card.support, card.measurements[1] };
            },
            utf8Texts({ "Cause status: Cause unknown", "Confidence: 0%",
                "If the problem continues, add reproduction details to your ticket.",
                "Failed requests: UNAVAILABLE — unavailable on this platform" }) },
        { "action codes that are no list", R"({"diagnosis":{"action_codes":"CONTACT_SUPPORT"}})",
            [](const auto &card) { return card.actions; }, QStringList() },
        { "the expiry", R"({"expires_at":"2026-01-30T10:00:00Z"})",
            [](const auto &card) { return QStringList { card.expires.value_or(QString()) }; },
            utf8Texts({ "Report expires: 2026-01-30T10:00:00Z" }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = support_diagnostics::reportCard(english(), json::parse(c.report));
        EXPECT_EQ(c.part(card), c.lines);
        // Holds for every report above, even the empty one: a metric without a value gets an
        // "unavailable" line and is not skipped, which is what keeps the indexes steady.
        EXPECT_EQ(card.measurements.size(), 15);
    }
}

TEST(SupportDiagnosticsCardTest, ValuesInsideArabicLinesKeepTheirWrittenOrder)
{
    const Strings arabic(QStringLiteral("ar"));
    const auto card = support_diagnostics::reportCard(
        arabic, json::parse(R"({"metrics":{"server_rtt_ms":[12.5,3]},"expires_at":"2027-01-28T10:00:00Z"})"));
    // U+2066 and U+2069 open and close a left-to-right isolate. Without them the bidirectional
    // layout of an Arabic line could show the brackets and numbers of the value in another order.
    const QString isolated = QChar(0x2066) + QStringLiteral("[12.5, 3]") + QChar(0x2069);
    EXPECT_TRUE(card.measurements[0].endsWith(isolated)) << card.measurements[0].toStdString();
    EXPECT_TRUE(
        card.expires->endsWith(QChar(0x2066) + QStringLiteral("2027-01-28T10:00:00Z") + QChar(0x2069)));
    // The unavailable text is Arabic itself and stays as it is.
    EXPECT_TRUE(card.measurements[2].endsWith(arabic(QStringLiteral("UNAVAILABLE"))));
}

// The local report carries the metrics that were gathered, here three failed requests, but no
// diagnosis from the server. The cause therefore falls back to the unknown texts, the one action
// is to contact support, and there is no expiry because nothing was stored.
TEST(SupportDiagnosticsCardTest, TheLocalOnlyReportReadsAsUnknownWithContactSupport)
{
    Json metrics = Json::object();
    metrics["failed_requests"] = 3;
    const auto card
        = support_diagnostics::reportCard(english(), support_diagnostics::localOnlyReport(metrics));
    EXPECT_TRUE(card.localOnly);
    EXPECT_EQ(card.localOnlyText, QStringLiteral("Local result only — the server did not save this report."));
    EXPECT_EQ(card.causeStatus, QStringLiteral("Cause status: Cause unknown"));
    EXPECT_EQ(card.probableCause, QStringLiteral("Observed or probable cause: Insufficient evidence"));
    EXPECT_EQ(card.confidence, QStringLiteral("Confidence: 0%"));
    EXPECT_EQ(card.actions, QStringList { QStringLiteral("• Contact support") });
    EXPECT_EQ(card.measurements[1], QStringLiteral("Failed requests: 3"));
    EXPECT_FALSE(card.expires);
}

TEST(SupportDiagnosticsCardTest, TheHealthCardLabelsEachComponentAndKeepsMsAfterAMissingLatency)
{
    // The empty queue_backlog object holds no usable number and reads as unavailable, as do the
    // two figures that are missing altogether. A zero count is a real value and is shown as 0, and
    // 1.5 keeps its fraction.
    const Json health = json::parse(R"({"database":{"status":"OK"},"storage":{"status":"ERROR"},
        "application":{"status":"OK","errors":2,"upload_failures":0,"sync_failures":1.5},
        "queue_backlog":{}})");
    EXPECT_EQ(support_diagnostics::healthLines(english(), health),
        utf8Texts({ "Database: OK", "Storage: Error", "Application: OK",
            "Server queue backlog: UNAVAILABLE — unavailable on this platform",
            "Synchronization backlog: UNAVAILABLE — unavailable on this platform",
            "API p95 latency (ms): UNAVAILABLE — unavailable on this platform ms", "Application errors: 2",
            "Upload failures: 0", "Synchronization failures: 1.5" }));
}

// The duration is turned from microseconds into milliseconds and held between 0.001 and 60000. So
// 1234 becomes 1.234, nothing at all becomes 0.001, and 90 seconds, which are 90000 ms, become
// 60000. The lower end keeps a transfer's duration above zero.
TEST(SupportDiagnosticsCardTest, TransfersAreHeldToTheirRange)
{
    using std::chrono::microseconds;
    EXPECT_EQ(support_diagnostics::transferMs(microseconds(0)), 0.001);
    EXPECT_EQ(support_diagnostics::transferMs(microseconds(1234)), 1.234);
    EXPECT_EQ(support_diagnostics::transferMs(microseconds(90'000'000)), 60000);
}

TEST(SupportDiagnosticsFrameTest, TheFrameWaitEndsOnceTheShownWidgetHasPainted)
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    // A window that is not on the screen gets no paint, so the wait for one starts only after the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    test::settleWidgets();
    Task<> painted = support_diagnostics::nextPaint(&widget);
    test::runToEnd(std::move(painted));

    // A widget that goes unpainted ends the wait instead of leaving it suspended.
    auto *hidden = new QWidget;
    // The task is made while the widget lives and run to its end after the delete, so the wait
    // itself has to notice that the widget is gone. AbortError lets a caller tell this from a
    // finished paint.
    Task<> unpainted = support_diagnostics::nextPaint(hidden);
    delete hidden;
    EXPECT_THROW(test::runToEnd(std::move(unpainted)), AbortError);
}

// The support centre with the test's stopwatch, frame and device sample, and a server that answers
// every call of a run.
class SupportDiagnosticsTest : public test::SupportCenterTest {
protected:
    // The base class prepares first, then this adds the answers of a run that goes well. A test
    // can route a path again for its own case, and the later answer takes the place of the one set
    // here.
    void SetUp() override
    {
        SupportCenterTest::SetUp();
        serve("/diagnostics/policy", Json { { "retention_days", 30 } });
        serve("/diagnostics/probe", Json::object());
        // Exactly the largest download that a run records; one byte more and the download is left
        // out of the metrics.
        server_->route("GET", "/api/v1/diagnostics/download", bytesReply(262144));
        server_->route("POST", "/api/v1/diagnostics/upload", jsonReply(Json::object()));
        server_->route("POST", "/api/v1/diagnostics/reports", jsonReply(storedReport("2026-12-29 08:00")));
        // Each reading adds one step to a running total, so two readings in a row differ by
        // exactly one step: 1500 microseconds, or 1.5 ms. The lambda holds the pointer to the step
        // and not its value, so a test can still change the step after SetUp. Copies of the
        // options share the same total.
        options_.stopwatch = [elapsed = std::make_shared<qint64>(0), step = step_] {
            return std::chrono::microseconds(*elapsed += *step);
        };
        // The frame arrives at once, so the run does not depend on real painting and its response
        // time is a single stopwatch step.
        options_.nextFrame = [](QWidget *) -> Task<> { co_return; };
        // The storage reading is null on purpose: a device may not know a value, and its key still
        // has to be in the record that is sent.
        options_.deviceMetrics = []() -> Task<Json> {
            co_return Json { { "device_cpu_percent", 12.5 }, { "available_memory_bytes", 4096 },
                { "storage_available_bytes", nullptr }, { "app_memory_bytes", 2048 } };
        };
    }

    static FakeReply bytesReply(qint64 size)
    {
        FakeReply reply;
        reply.body = QByteArray(size, 'x');
        return reply;
    }
    // The connection ends without any answer, so the client sees a transport failure and no HTTP
    // status. Only this kind of failure makes a probe count as offline in the tests below.
    static FakeReply dropped()
    {
        FakeReply reply;
        reply.dropBeforeHeaders = true;
        return reply;
    }
    // The creation time is free text that the history shows as the entry's heading. The cause and
    // the confidence differ from those of a local report, so a test can tell which of the two is
    // on the page.
    static Json storedReport(const char *created)
    {
        return Json { { "diagnosis", { { "root_cause", "ROOT_CAUSE_PROBABLE" }, { "confidence", 0.5 } } },
            { "metrics", { { "failed_requests", 0 } } }, { "created_at", created },
            { "expires_at", "2027-01-28" } };
    }

    SupportCenter &openWithOptions(bool central = false)
    {
        page_ = &open<SupportCenter>(central, options_);
        // EXPECT is used because the function returns a value, and GoogleTest's ASSERT can only
        // leave a function that returns void.
        EXPECT_TRUE(loadedSince(0));
        test::settleWidgets();
        return *page_;
    }
    static QDialog *consentDialog() { return shownWindow<QDialog>("diagnostic-consent"); }
    // Starts a run from the button and answers its consent.
    void runAndAnswer(bool agree)
    {
        // The policy is read between the click and the dialog, so the dialog exists only if the
        // policy was accepted. A failed ASSERT in here leaves this helper alone; the calling test
        // goes on with its next line.
        QTest::mouseClick(button("runDiagnostics"), Qt::LeftButton);
        QDialog *dialog = consentDialog();
        ASSERT_TRUE(dialog);
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(QLatin1String(agree ? "consentRun" : "cancel")), Qt::LeftButton);
        ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
    }
    // Reads the latest report that was posted, so in a loop it belongs to the current turn only
    // once that turn's run has ended.
    Json sentMetrics() const { return lastBody("/api/v1/diagnostics/reports").value("metrics", Json()); }
    QString shown(const char *name) const
    {
        QLabel *label = shownPiece<QLabel>(QLatin1String(name));
        // A label that is not shown gives an empty string, so the comparison fails with a readable
        // message instead of a null access.
        return label ? label->text() : QString();
    }
    // Counts since the test began, across every page it has opened. A loop whose earlier turns may
    // have sent such requests has to subtract the count taken before its own turn.
    size_t sent(const char *path, const QByteArray &method = "GET") const
    {
        return requestsTo(QByteArray("/api/v1/diagnostics/") + path, method).size();
    }

    // Each reading of the stopwatch moves it on by this many microseconds.
    std::shared_ptr<qint64> step_ = std::make_shared<qint64>(1500);
    SupportCenterOptions options_;
};

TEST_F(SupportDiagnosticsTest, ThePolicyDecidesWhetherConsentIsAsked)
{
    const QString invalid
        = QStringLiteral("The office server returned an invalid response. Refresh or contact support.");
    // Each row has either an error, and then no dialog may appear, or the sentence the dialog must
    // contain. A failed read shows the text for its status, not the one for an invalid policy.
    const struct {
        const char *name;
        FakeReply policy;
        std::optional<QString> error;
        const char *consentDays;
    } cases[] = {
        { "no days", jsonReply(R"({"retention_days":0})"), invalid, nullptr },
        { "too many days", jsonReply(R"({"retention_days":91})"), invalid, nullptr },
        { "a fraction of days", jsonReply(R"({"retention_days":30.5})"), invalid, nullptr },
        { "a failed read", jsonReply(R"({"detail":"no"})", 422),
            QStringLiteral("Review the required fields, dates and amount precision, then try again."),
            nullptr },
        { "one day", jsonReply(R"({"retention_days":1})"), std::nullopt, "Reports are retained for 1 days." },
        { "ninety days", jsonReply(R"({"retention_days":90})"), std::nullopt,
            "Reports are retained for 90 days." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", "/api/v1/diagnostics/policy", c.policy);
        openWithOptions();
        QTest::mouseClick(button("runDiagnostics"), Qt::LeftButton);
        if (c.error) {
            // The run has to be over before the check for a modal window; earlier, the missing
            // dialog might just not have opened yet.
            ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
            EXPECT_EQ(page_->errorText()->text(), *c.error);
            EXPECT_FALSE(page_->errorText()->isHidden());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        } else {
            QDialog *dialog = consentDialog();
            ASSERT_TRUE(dialog);
            const QString text = dialog->findChild<QLabel *>(QStringLiteral("consent-text"))->text();
            EXPECT_TRUE(text.contains(QLatin1String(c.consentDays))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("{days}")));
            // Waiting for the answer already counts as running, which is why the button is
            // disabled and renamed while the dialog is open.
            EXPECT_TRUE(page_->controller().running());
            EXPECT_EQ(button("runDiagnostics")->text(), QStringLiteral("Diagnostics running…"));
            EXPECT_FALSE(button("runDiagnostics")->isEnabled());
            EXPECT_TRUE(shownPiece(QStringLiteral("diagnostics-progress")));
            // Escape answers as Cancel does.
            QTest::keyClick(dialog, Qt::Key_Escape);
            ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
            // Cancelling leaves nothing measured: the count covers the earlier turns too, and none
            // of them may have sent a probe.
            EXPECT_EQ(sent("probe"), 0u);
        }
        EXPECT_TRUE(button("runDiagnostics")->isEnabled());
        closePage();
    }
}

TEST_F(SupportDiagnosticsTest, AnAgreedRunSendsItsMeasurementsInOrderAndShowsTheStoredReport)
{
    openWithOptions();
    runAndAnswer(true);
    const Json body = lastBody("/api/v1/diagnostics/reports");
    // A run started from the page has no ticket, but the key is still sent, with null as its
    // value.
    EXPECT_EQ(keysOf(body), (std::vector<std::string> { "consent", "ticket_id", "metrics" }));
    EXPECT_EQ(body.at("consent"), true);
    EXPECT_TRUE(body.at("ticket_id").is_null());
    const Json metrics = body.at("metrics");
    // The order follows the record as it is built: the transfers come last because they are added
    // only if they took place, while the keys before them are there in any case.
    EXPECT_EQ(keysOf(metrics),
        (std::vector<std::string> { "device_class", "server_rtt_ms", "attempted_requests", "failed_requests",
            "offline", "startup_ms", "long_tasks_count", "dns_ms", "tls_ms", "ui_response_ms",
            "device_cpu_percent", "available_memory_bytes", "storage_available_bytes", "app_memory_bytes",
            "download_bytes", "download_duration_ms", "upload_bytes", "upload_duration_ms" }));
    EXPECT_EQ(metrics.at("device_class"), "computer");
    // Three probes, each timed by two stopwatch readings that lie 1500 microseconds apart.
    EXPECT_EQ(metrics.at("server_rtt_ms"), Json::array({ 1.5, 1.5, 1.5 }));
    EXPECT_EQ(metrics.at("failed_requests"), 0);
    EXPECT_EQ(metrics.at("offline"), false);
    EXPECT_EQ(metrics.at("ui_response_ms"), 1.5);
    EXPECT_EQ(metrics.at("download_bytes"), 262144);
    EXPECT_EQ(metrics.at("upload_duration_ms"), 1.5);
    const auto posts = requestsTo("/api/v1/diagnostics/reports", "POST");
    ASSERT_EQ(posts.size(), 1u);
    // A missing header becomes an empty string here, whose size of 0 fails the check.
    EXPECT_EQ(posts[0].header("Idempotency-Key").value_or("").size(), 48);

    // The upload: 256 KiB of zero bytes with the consent header.
    const auto uploads = requestsTo("/api/v1/diagnostics/upload", "POST");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body, QByteArray(262144, '\0'));
    EXPECT_EQ(uploads[0].header("X-Diagnostics-Consent"), QByteArray("true"));

    // These texts come from the server's answer to the post, so the page shows the stored report
    // and not its own measurements.
    EXPECT_EQ(shown("report-cause"), QStringLiteral("Cause status: Probable cause"));
    EXPECT_EQ(shown("report-expires"), QStringLiteral("Report expires: 2027-01-28"));
    // The new report is in the history at once, but its entry starts closed and so shows no report
    // of its own.
    EXPECT_EQ(texts("history-report").size(), 0);
    EXPECT_EQ(page_->findChildren<QWidget *>(QStringLiteral("history-entry")).size(), 1);
    EXPECT_TRUE(page_->errorText()->isHidden());
    EXPECT_EQ(shownPiece<QPushButton>(QStringLiteral("runDiagnostics"))->text(),
        QStringLiteral("Check connection and device"));
}

TEST_F(SupportDiagnosticsTest, OfflineProbesAreCountedAndAFailedReportPostShowsALocalResult)
{
    // Failed probes and round trips add up to three in both rows. A run is offline only if all
    // three fail; 1000 drops are simply more than it can use up.
    const struct {
        const char *name;
        int drops;
        int failed;
        bool offline;
        size_t roundTrips;
    } cases[] = {
        { "all three offline", 1000, 3, true, 0 },
        // libcurl sends a request again once when a reused connection drops it: the first probe,
        // on the connection of the page's load, fails at the second drop, the next ones go on
        // fresh connections.
        { "one offline", 2, 1, false, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto count = std::make_shared<std::atomic<int>>(0);
        server_->route(
            "GET", "/api/v1/diagnostics/probe", [count, limit = c.drops](const FakeRequest &) -> FakeReply {
                // Counting before comparing drops exactly the first limit requests: with a limit
                // of 2, requests 1 and 2 are dropped and the third is answered.
                return ++*count <= limit ? dropped() : jsonReply(Json::object());
            });
        server_->route("POST", "/api/v1/diagnostics/reports", dropped());
        const size_t downloads = sent("download");
        openWithOptions();
        runAndAnswer(true);
        const Json metrics = sentMetrics();
        EXPECT_EQ(metrics.at("offline"), c.offline);
        EXPECT_EQ(metrics.at("failed_requests"), c.failed);
        EXPECT_EQ(metrics.at("server_rtt_ms").size(), c.roundTrips);
        // The transfers are tried as soon as one probe has come through. Offline they are skipped,
        // and their keys are left out instead of being sent as zero.
        EXPECT_EQ(metrics.contains("download_bytes"), !c.offline);
        EXPECT_EQ(metrics.contains("upload_bytes"), !c.offline);
        EXPECT_EQ(sent("download") - downloads, c.offline ? 0u : 1u);
        // The report is posted even when every probe failed. The server drops the connection only
        // after it has the request, so the body can still be read here.
        EXPECT_EQ(lastBody("/api/v1/diagnostics/reports").at("consent"), true);

        EXPECT_EQ(shown("report-local-only"),
            QStringLiteral("Local result only — the server did not save this report."));
        EXPECT_EQ(shown("report-cause"), QStringLiteral("Cause status: Cause unknown"));
        EXPECT_EQ(
            shown("report-probable"), QStringLiteral("Observed or probable cause: Insufficient evidence"));
        EXPECT_EQ(shown("report-confidence"), QStringLiteral("Confidence: 0%"));
        EXPECT_EQ(shown("report-action"), QStringLiteral("• Contact support"));
        EXPECT_FALSE(page_->errorText()->isHidden());
        // Never stored: the history stays empty.
        EXPECT_TRUE(page_->controller().reports().empty());
        closePage();
    }
}

TEST_F(SupportDiagnosticsTest, AProbeRefusedForTheAccountEndsTheMeasuringWithALocalResult)
{
    // 401 last: it ends the session.
    for (const int status : { 403, 401 }) {
        SCOPED_TRACE(status);
        server_->route("GET", "/api/v1/diagnostics/probe", jsonReply(R"({"code":"forbidden"})", status));
        const size_t probes = sent("probe");
        openWithOptions();
        runAndAnswer(true);
        // A refusal is an answer and not a lost connection: the run stops at the first of its
        // three probes, skips the transfers and posts nothing, but still shows what it has as a
        // local result.
        EXPECT_EQ(sent("probe") - probes, 1u);
        EXPECT_EQ(sent("download"), 0u);
        EXPECT_EQ(sent("reports", "POST"), 0u);
        EXPECT_FALSE(page_->errorText()->text().isEmpty());
        EXPECT_EQ(shown("report-local-only"),
            QStringLiteral("Local result only — the server did not save this report."));
        closePage();
    }
}

TEST_F(SupportDiagnosticsTest, AWithheldFrameOrDeviceSampleEndsTheRunUnavailableAfterFiveSeconds)
{
    const struct {
        const char *name;
        bool frame;
    } cases[] = { { "the frame", true }, { "the device sample", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The options are put back right after the page has opened. The page keeps its copy with
        // the withheld wait, and the next turn starts from the working ones.
        const SupportCenterOptions saved = options_;
        Completion<> never;
        Completion<Json> noSample;
        if (c.frame) {
            // The lambda and the test hold copies of one completion, so completing the test's copy
            // at the end of the turn releases the wait inside the run.
            options_.nextFrame = [never](QWidget *) { return awaitCompletion(never); };
        } else {
            options_.deviceMetrics = [noSample] { return awaitCompletion(noSample); };
        }
        openWithOptions();
        options_ = saved;
        QTest::mouseClick(button("runDiagnostics"), Qt::LeftButton);
        QDialog *dialog = consentDialog();
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("consentRun")), Qt::LeftButton);
        // The clock may move only after the dialog has closed; the five seconds count from the
        // measuring and not from the question.
        ASSERT_TRUE(processUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        // The test's own clock is moved, so no real time passes. At 4999 ms the run still waits,
        // and one more millisecond reaches the limit of 5000.
        time_.advance(std::chrono::milliseconds(4999));
        EXPECT_TRUE(page_->controller().running());
        time_.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
        EXPECT_EQ(page_->errorText()->text(),
            QStringLiteral("A diagnostic measurement is unavailable. No cause was assumed."));
        // The frame and the device sample come before the probes, so nothing has been sent when
        // either is missing. Unlike a refused probe, this leaves no report at all, not even a
        // local one.
        EXPECT_EQ(sent("probe"), 0u);
        EXPECT_EQ(sent("reports", "POST"), 0u);
        EXPECT_FALSE(page_->controller().currentReport());
        closePage();
        // What was withheld comes at last, so that its waits end.
        never.complete();
        noSample.complete(Json::object());
    }
}

TEST_F(SupportDiagnosticsTest, TransfersOverTheBoundOrTooQuickAreRecordedAsTheRangeSays)
{
    // A stopwatch that never moves: every transfer takes no time at all.
    *step_ = 0;
    // One byte above the 262144 that are allowed. Both download keys must then be missing, because
    // a duration without its size would mean nothing, while the upload is recorded as usual.
    server_->route("GET", "/api/v1/diagnostics/download", bytesReply(262145));
    openWithOptions();
    runAndAnswer(true);
    const Json metrics = sentMetrics();
    EXPECT_FALSE(metrics.contains("download_bytes"));
    EXPECT_FALSE(metrics.contains("download_duration_ms"));
    EXPECT_EQ(metrics.at("upload_bytes"), 262144);
    EXPECT_EQ(metrics.at("upload_duration_ms"), 0.001);
    // Round trips are not held to the range.
    EXPECT_EQ(metrics.at("server_rtt_ms"), Json::array({ 0.0, 0.0, 0.0 }));
}

TEST_F(SupportDiagnosticsTest, TheHistoryShowsTheFirstTwentyStoredReportsAndSurvivesAMalformedOne)
{
    Json reports = Json::array();
    reports.push_back(Json { { "diagnosis", "x" }, { "metrics", "y" }, { "created_at", "malformed" } });
    // Together with the malformed report this makes 25, five more than the page shows. The day is
    // padded to two digits, so 1 gives 2026-12-01.
    for (int i = 1; i < 25; ++i) {
        reports.push_back(
            storedReport(QStringLiteral("2026-12-%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData()));
    }
    serve("/diagnostics/reports", reports);
    openWithOptions();
    const auto entries = page_->findChildren<QWidget *>(QStringLiteral("history-entry"));
    EXPECT_EQ(entries.size(), 20);
    // The malformed report comes first in the server's list, so it is sure to be among the twenty.
    // Opening it must give a card of defaults and leave the rest of the page intact.
    auto *first = entries.front()->findChild<QToolButton *>(QStringLiteral("expand"));
    EXPECT_EQ(first->text(), QStringLiteral("malformed"));
    first->click();
    EXPECT_TRUE(shownPiece(QStringLiteral("history-report")));
    EXPECT_EQ(shown("report-cause"), QStringLiteral("Cause status: Cause unknown"));
    // The page around it still shows.
    EXPECT_TRUE(shownPiece(QStringLiteral("ticket-7")));
}

TEST_F(SupportDiagnosticsTest, ARunFromATicketDialogLinksTheTicketAndTheDialogReloadsAfter)
{
    // Stands in for the ticket's dialog: it runs the test for the ticket and then ends, which to
    // the page is the dialog closing.
    options_.openTicket = [](QString id, DiagnoseTicket diagnose) -> Task<> {
        EXPECT_TRUE(diagnose);
        co_await diagnose(std::move(id));
    };
    openWithOptions();
    // Counted before the dialog opens, so the wait below is met only by a load that follows it.
    const size_t before = loads();
    page_->controller().openTicket(QStringLiteral("7"));
    QDialog *dialog = consentDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("consentRun")), Qt::LeftButton);
    ASSERT_TRUE(loadedSince(before));
    EXPECT_EQ(lastBody("/api/v1/diagnostics/reports").at("ticket_id"), "7");
    // The load after the dialog follows the report.
    const auto all = server_->requests();
    // Both searches use one copy of the request list. The second begins at the report, so a load
    // before it does not count; if there is no report, it begins at the end and the check fails.
    const auto report = std::find_if(all.begin(), all.end(),
        [](const FakeRequest &r) { return r.path == "/api/v1/diagnostics/reports" && r.method == "POST"; });
    const auto reload = std::find_if(
        report, all.end(), [](const FakeRequest &r) { return r.path == "/api/v1/support/access"; });
    EXPECT_NE(reload, all.end());
}

// The page's own opener: the ticket's dialog offers its owner the test, which runs on the page for
// that ticket.
TEST_F(SupportDiagnosticsTest, TheTicketDialogTheCentreOpensRunsTheTestForItsTicket)
{
    serve("/support/tickets/7",
        Json {
            { "id", 7 }, { "subject", "Upload fails" }, { "owner_user_id", "7" }, { "tenant_id", "12345" } });
    openWithOptions();
    QTest::mouseClick(shownPiece(QStringLiteral("ticket-7")), Qt::LeftButton);
    auto *ticket = test::shownWindow<SupportTicketDialog>();
    ASSERT_TRUE(ticket);
    QPushButton *run = nullptr;
    // The button is usable only after the dialog has what it needs, so it is looked up again on
    // each turn of the wait until it is both visible and enabled.
    ASSERT_TRUE(processUntil([&] {
        run = ticket->findChild<QPushButton *>(QStringLiteral("runDiagnostics"));
        return run && run->isVisibleTo(ticket) && run->isEnabled();
    }));
    run->click();
    QDialog *consent = nullptr;
    ASSERT_TRUE(processUntil([&] { return (consent = consentDialog()) != nullptr; }));
    QTest::mouseClick(consent->findChild<QPushButton *>(QStringLiteral("consentRun")), Qt::LeftButton);
    // Both conditions are needed: a run that ended without posting is no longer running either.
    ASSERT_TRUE(
        processUntil([this] { return sent("reports", "POST") == 1u && !page_->controller().running(); }));
    EXPECT_EQ(lastBody("/api/v1/diagnostics/reports").at("ticket_id"), "7");
    ticket->closeButton()->click();
}

TEST_F(SupportDiagnosticsTest, ASecondStartWhileARunGoesDoesNothing)
{
    openWithOptions();
    QTest::mouseClick(button("runDiagnostics"), Qt::LeftButton);
    ASSERT_TRUE(consentDialog());
    // One of the extra starts names a ticket. If it took over the run, the report would carry "7";
    // the null at the end shows that the first start was kept.
    page_->controller().diagnose(QStringLiteral("7"));
    page_->controller().diagnose();
    // Gives the event loop a turn, so that a wrongly started second run would get the chance to
    // ask for the policy before it is counted.
    QTest::qWait(0);
    EXPECT_EQ(sent("policy"), 1u);
    QTest::mouseClick(
        consentDialog()->findChild<QPushButton *>(QStringLiteral("consentRun")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
    EXPECT_EQ(sent("reports", "POST"), 1u);
    EXPECT_TRUE(lastBody("/api/v1/diagnostics/reports").at("ticket_id").is_null());
}

TEST_F(SupportDiagnosticsTest, SigningOutWhileConsentIsAskedEndsTheRunSilently)
{
    server_->route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
    openWithOptions();
    QTest::mouseClick(button("runDiagnostics"), Qt::LeftButton);
    QDialog *dialog = consentDialog();
    ASSERT_TRUE(dialog);
    try {
        test::runToEnd(session_->logout());
    } catch (const ApiFailure &) {
        // The server's answer to the sign-out does not matter here.
    }
    ASSERT_FALSE(session_->principal());
    // The dialog outlives the sign-out, so agreeing is still possible. The run has to look at the
    // session again after the answer, and it ends with neither a request nor an error nor a local
    // report.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("consentRun")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !page_->controller().running(); }));
    EXPECT_EQ(sent("probe"), 0u);
    EXPECT_EQ(sent("reports", "POST"), 0u);
    EXPECT_TRUE(page_->errorText()->isHidden());
    EXPECT_FALSE(page_->controller().currentReport());
}

TEST_F(SupportDiagnosticsTest, TheHealthCardShowsTheServersRecordUntilTheNextLoad)
{
    serve("/diagnostics/health",
        Json { { "database", { { "status", "OK" } } }, { "storage", { { "status", "ERROR" } } },
            { "application", { { "status", "OK" }, { "errors", 0 } } } });
    openWithOptions(true);
    ASSERT_TRUE(button("serverHealth"));
    QTest::mouseClick(button("serverHealth"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return shownPiece(QStringLiteral("health-card")) != nullptr; }));
    const QStringList lines = texts("health-line");
    // Nine lines whatever the record holds, here without a backlog, a latency or two of the
    // failure counts, so the indexes below stay valid.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Database: OK"));
    EXPECT_EQ(lines[1], QStringLiteral("Storage: Error"));
    EXPECT_EQ(lines[3], QStringLiteral("Server queue backlog: UNAVAILABLE — unavailable on this platform"));
    EXPECT_EQ(
        lines[5], QStringLiteral("API p95 latency (ms): UNAVAILABLE — unavailable on this platform ms"));
    EXPECT_EQ(lines[6], QStringLiteral("Application errors: 0"));

    // The health record belongs to the load it was asked in: a refresh drops the card until the
    // button is pressed again.
    const size_t before = loads();
    QTest::mouseClick(page_->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(loadedSince(before));
    EXPECT_FALSE(shownPiece(QStringLiteral("health-card")));
}

TEST_F(SupportDiagnosticsTest, TheHealthButtonNeedsTheKnowledgeFlagAndTheCentralView)
{
    // The button needs both conditions. Here the account has the flag but the view is not the
    // central one; further down the view is central but the access record grants only can_manage.
    openWithOptions(false);
    EXPECT_FALSE(button("serverHealth"));
    closePage();
    serve("/support/access", Json { { "can_manage", true } });
    openWithOptions(true);
    EXPECT_FALSE(button("serverHealth"));
}

TEST_F(SupportDiagnosticsTest, APageWithAReportLaysOutRightToLeftInArabic)
{
    language_ = "ar";
    // With one stored report and a fresh run, the page holds a history entry as well as a report
    // card when its direction is checked.
    serve("/diagnostics/reports", Json::array({ storedReport("2026-12-28") }));
    openWithOptions();
    runAndAnswer(true);
    ASSERT_TRUE(shownPiece(QStringLiteral("report")));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
}

} // namespace
} // namespace rarade
