// The technical panel: the section reads with the session's token and proof (diagnostics a POST),
// a session id the road refuses, the rows a section answer becomes, the renewed proof, the
// diagnostic-view request, and its buttons while a read runs.
#include "app/office/maintenance_technical_panel.h"
#include "tests/office/maintenance_test_support.h"
#include "tests/office/muscat_time.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// The id is a number here, while the panel hands it on as text: "17" in the proof request and /17/
// in the consent path.
const Json maintenanceRequest = Json { { "id", 17 }, { "scope_hash", "hash-17" } };

// Tests lay their routes on server_, call show() to open the panel, press its buttons, and then
// check the recorded requests, the labels and the controller. governance_ stands in for the steps
// that obtain a proof, and notices_ collects the messages told to the user.
class MaintenancePanelTest : public test::PageTest {
protected:
    // Must come before press() and rows(), which use panel_. Routes and language_ may be set up
    // first, since opening sends no request.
    MaintenanceTechnicalPanel &show(const char *sessionId = "5f1c-0a")
    {
        panel_ = &open<MaintenanceTechnicalPanel>(test::MaintenanceGovernance::steps(governance_),
            maintenanceRequest, QString::fromLatin1(sessionId), QStringLiteral("token-1"),
            QStringLiteral("proof-1"));
        return *panel_;
    }
    QByteArray sectionPath(const char *section, const char *session = "5f1c-0a") const
    {
        return QByteArray("/api/v1/maintenance/sessions/") + session + "/" + section;
    }
    // Presses a button and waits for the read it starts to end.
    void press(const QString &name)
    {
        panel_->findChild<QPushButton *>(name)->click();
        // The outcome of the wait is dropped, so a read that never ends shows up only in the
        // caller's own expectations.
        processUntil([&] { return !panel_->controller().busy(); });
    }
    // Finds widgets by object name and joins the label texts of each with a bar, so a resource row
    // reads "Device CPU (%) | 7". With no such widget the list is empty, which is how a test sees
    // that old rows are gone.
    QStringList rows(const char *kind) const
    {
        QStringList out;
        for (QWidget *row : panel_->findChildren<QWidget *>(QLatin1String(kind))) {
            QStringList parts;
            for (QLabel *label : row->findChildren<QLabel *>()) {
                parts << label->text();
            }
            out << parts.join(QStringLiteral(" | "));
        }
        return out;
    }

    // Shared with the panel's steps: a test fills answers beforehand and reads asked afterwards.
    std::shared_ptr<test::MaintenanceGovernance> governance_
        = std::make_shared<test::MaintenanceGovernance>();
    MaintenanceTechnicalPanel *panel_ = nullptr;
};

TEST_F(MaintenancePanelTest, EachSectionIsReadWithTheTokenAndProofAndNothingOnOpening)
{
    struct Case {
        const char *button;
        const char *section;
        const char *method;
    };
    // Only diagnostics is sent as a POST. The diagnostic view has a button without the section-
    // prefix but is read through the same kind of path.
    const std::vector<Case> cases { { "section-performance", "performance", "GET" },
        { "section-connection", "connection", "GET" }, { "section-sync", "sync", "GET" },
        { "section-logs", "logs", "GET" }, { "section-diagnostics", "diagnostics", "POST" },
        { "openDiagnosticView", "diagnostic-view", "GET" } };
    for (const Case &item : cases) {
        server_->route(item.method, sectionPath(item.section), jsonReply(R"({"status":"AVAILABLE"})"));
    }
    // Taken before the panel opens, so that a request sent by opening it would be counted.
    const int before = server_->requestCount();
    show();
    EXPECT_EQ(panel_->windowTitle(), QStringLiteral("Technical diagnostic panel"));
    // The condition never holds, so this simply runs the event loop for 30 ms and gives a stray
    // request time to arrive.
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(server_->requestCount(), before);
    for (const Case &item : cases) {
        SCOPED_TRACE(item.section);
        press(QLatin1String(item.button));
        const auto sent = requestsTo(sectionPath(item.section));
        // Exactly one request per path shows that a press neither repeats a read nor touches
        // another section.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().method, QByteArray(item.method));
        EXPECT_EQ(sent.front().header("X-Maintenance-Token"), QByteArray("token-1"));
        EXPECT_EQ(sent.front().header("X-Maintenance-MFA-Proof"), QByteArray("proof-1"));
        // The POST has nothing to say, yet it must carry an empty JSON object and an idempotency
        // key.
        if (sent.front().method == "POST") {
            EXPECT_EQ(json::parse(sent.front().body), Json::object());
            EXPECT_TRUE(sent.front().header("Idempotency-Key").has_value());
        }
        QLabel *status = panel_->findChild<QLabel *>(QStringLiteral("sectionStatus"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), QStringLiteral("Status: Available"));
        // The controller remembers the section by its path segment, not by the button's name.
        EXPECT_EQ(panel_->controller().section(), QLatin1String(item.section));
    }
}

TEST_F(MaintenancePanelTest, ASessionIdTheRoadRefusesMakesEveryReadARefusalWithNothingSent)
{
    const int before = server_->requestCount();
    show("ABC");
    // One GET section, the POST section and the diagnostic view, so the refusal is checked on each
    // kind of read.
    for (const char *button : { "section-performance", "section-diagnostics", "openDiagnosticView" }) {
        SCOPED_TRACE(button);
        press(QLatin1String(button));
        QLabel *error = panel_->findChild<QLabel *>(QStringLiteral("error"));
        EXPECT_TRUE(error->isVisible());
        // The same words a 403 from the server gives, although here the refusal is made before
        // anything is sent.
        EXPECT_EQ(error->text(), QStringLiteral("You do not have permission for this action."));
        EXPECT_EQ(panel_->findChild<QWidget *>(QStringLiteral("sectionData")), nullptr);
    }
    EXPECT_EQ(server_->requestCount(), before);
}

TEST_F(MaintenancePanelTest, ASectionAnswerBecomesItsRowsInTheAnswersOrder)
{
    const Strings english(QStringLiteral("en"));
    // Each group mixes good entries with odd ones: a name that gets no row (gpu_percent, queue), a
    // value under a status other than AVAILABLE, a missing latency, and entries that are not
    // objects.
    const Json answer = json::parse(R"({
        "host_resources": {
            "storage_used_percent": {"status": "AVAILABLE", "value": 61},
            "cpu_percent": {"status": "AVAILABLE", "value": 12.5},
            "gpu_percent": {"status": "AVAILABLE", "value": 3},
            "disk_pressure": {"status": "UNSUPPORTED", "value": 9},
            "app_memory_bytes": "n/a"
        },
        "items": [
            {"event_code": "SYNC_RETRY", "created_at": "2026-01-05T10:30:00Z", "correlation_id": "c-1",
             "status": "WARN", "count": 2},
            {},
            "not a record"
        ],
        "server_measurements": {
            "storage": {"status": "AVAILABLE", "latency_ms": 11},
            "database": {"status": "DEGRADED"},
            "queue": {"status": "AVAILABLE", "latency_ms": 1},
            "application": 5
        }
    })");
    const TechnicalSection section = technicalSection(english, answer);
    // The code stays as it is and only the explanation after the dash is translated; the Arabic
    // check below relies on the same split.
    const QString unavailable = QStringLiteral("UNAVAILABLE — unavailable on this platform");
    EXPECT_EQ(section.status, unavailable) << "an answer without status";
    std::vector<std::pair<QString, QString>> resources;
    for (const TechnicalRow &row : section.resources) {
        resources.emplace_back(row.title, row.subtitle);
    }
    // Storage comes before CPU as in the answer, so Json has to keep insertion order; sorted keys
    // would put app_memory_bytes first. The 9 of disk_pressure is hidden because its status is
    // UNSUPPORTED, and the text "n/a" becomes an unavailable row instead of being dropped.
    EXPECT_EQ(resources,
        (std::vector<std::pair<QString, QString>> { { QStringLiteral("Storage usage"), QStringLiteral("61") },
            { QStringLiteral("Device CPU (%)"), QStringLiteral("12.5") },
            { QStringLiteral("Disk pressure"), unavailable },
            { QStringLiteral("Application RAM (bytes)"), unavailable } }));
    // Three items give two events: the empty object is kept with an empty title, the plain string
    // is skipped.
    ASSERT_EQ(section.events.size(), 2u);
    EXPECT_EQ(section.events[0].title, QStringLiteral("SYNC_RETRY"));
    // 10:30 UTC is shown as 14:30, Muscat time being four hours ahead, and the correlation id
    // follows it.
    EXPECT_EQ(section.events[0].subtitle, QStringLiteral("2026-01-05 14:30 c-1"));
    EXPECT_EQ(section.events[0].trailing, QStringLiteral("WARN 2"));
    EXPECT_EQ(section.events[1].title, QString());
    std::vector<std::pair<QString, QString>> components;
    for (const TechnicalRow &row : section.components) {
        components.emplace_back(row.title, row.subtitle);
    }
    // A measurement without latency_ms keeps its status and shows a dash for the number, so
    // DEGRADED is still visible. The bare 5 under application has no status to show and reads as
    // unavailable.
    EXPECT_EQ(components,
        (std::vector<std::pair<QString, QString>> {
            { QStringLiteral("Storage"), QStringLiteral("AVAILABLE · 11 ms") },
            { QStringLiteral("Database"), QStringLiteral("DEGRADED · — ms") },
            { QStringLiteral("Application"), unavailable } }));

    const Strings arabic(QStringLiteral("ar"));
    const TechnicalSection inArabic = technicalSection(arabic, answer);
    EXPECT_EQ(inArabic.status, QStringLiteral("UNAVAILABLE — غير متاح على هذه المنصة"));
    EXPECT_EQ(
        technicalSection(english, Json { { "status", "AVAILABLE" } }).status, QStringLiteral("Available"));
}

TEST_F(MaintenancePanelTest, ARenewedProofGoesWithTheNextReadAndACancelledOneChangesNothing)
{
    server_->route("GET", sectionPath("sync"), jsonReply(R"({"status":"AVAILABLE"})"));
    show();
    // This read makes sync the current section, the one read again once a proof is renewed.
    press(QStringLiteral("section-sync"));
    // Used up in order: the first renewal is cancelled, the second yields proof-2.
    governance_->answers = { std::nullopt, QStringLiteral("proof-2") };
    press(QStringLiteral("renewMfaProof"));
    // Time for a wrongly started read to reach the server before the count is checked.
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(requestsTo(sectionPath("sync")).size(), 1u) << "a cancelled proof reads nothing";
    EXPECT_EQ(panel_->controller().proof(), QStringLiteral("proof-1"));
    // Clicked directly, because the thing to wait for is the second request arriving at the
    // server.
    panel_->findChild<QPushButton *>(QStringLiteral("renewMfaProof"))->click();
    ASSERT_TRUE(processUntil([&] { return requestsTo(sectionPath("sync")).size() == 2; }));
    EXPECT_EQ(
        requestsTo(sectionPath("sync")).back().header("X-Maintenance-MFA-Proof"), QByteArray("proof-2"));
    // The cancelled attempt counts too: both times the steps were asked, for the same purpose,
    // request and scope.
    ASSERT_EQ(governance_->asked.size(), 2u);
    for (const auto &asked : governance_->asked) {
        EXPECT_EQ(asked.purpose, QStringLiteral("maintenance_session:session"));
        EXPECT_EQ(asked.requestId, QStringLiteral("17"));
        EXPECT_EQ(asked.scopeHash, QStringLiteral("hash-17"));
    }
}

TEST_F(MaintenancePanelTest, TheDiagnosticViewIsAskedWithTheProofAndToldAsPending)
{
    const QByteArray path = "/api/v1/maintenance/requests/17/diagnostic-view-consent";
    server_->route("POST", path, jsonReply("{}"));
    show();
    panel_->findChild<QPushButton *>(QStringLiteral("diagnosticViewConsent"))->click();
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_.last(),
        QStringLiteral("The separate diagnostic-view approval is pending. No screen is being shared."));
    const auto sent = requestsTo(path, "POST");
    ASSERT_EQ(sent.size(), 1u);
    // Here the proof travels in the body, as its only field, and not just as a header.
    EXPECT_EQ(json::parse(sent.front().body), (Json { { "staff_mfa_proof_id", "proof-1" } }));
    // Laying the same route again replaces its answer, so the next click meets a 403.
    server_->route("POST", path, jsonReply(R"({"detail":"no"})", 403));
    panel_->findChild<QPushButton *>(QStringLiteral("diagnosticViewConsent"))->click();
    // notices_ still holds the first message, so waiting for it to be non-empty would pass at
    // once; the count has to reach two.
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(notices_.last(), QStringLiteral("You do not have permission for this action."));
}

TEST_F(MaintenancePanelTest, WhileAReadRunsEveryButtonWaitsAndThePreviousDataIsGone)
{
    server_->route("GET", sectionPath("performance"),
        jsonReply(
            R"({"status":"AVAILABLE","host_resources":{"cpu_percent":{"status":"AVAILABLE","value":7}}})"));
    show();
    press(QStringLiteral("section-performance"));
    EXPECT_EQ(rows("resource"), QStringList { QStringLiteral("Device CPU (%) | 7") });
    // The body is valid JSON but a string, so the read fails on its shape and not on parsing.
    // Holding the reply keeps the read in flight while the buttons are checked.
    FakeReply held = jsonReply(R"("not an object")");
    held.holdUntilReleased = true;
    server_->route("GET", sectionPath("logs"), held);
    panel_->findChild<QPushButton *>(QStringLiteral("section-logs"))->click();
    // Once the request has arrived and the reply is held, the busy state below cannot end by
    // itself.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(sectionPath("logs")).empty(); }));
    EXPECT_TRUE(panel_->controller().busy());
    // Covers the buttons for renewing the proof and asking for consent as well as the sections.
    for (QPushButton *button : panel_->findChildren<QPushButton *>()) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    // The old rows go when the new read starts, so performance figures are never shown while logs
    // are being fetched.
    EXPECT_TRUE(rows("resource").isEmpty());
    server_->release(sectionPath("logs"));
    ASSERT_TRUE(processUntil([&] { return !panel_->controller().busy(); }));
    EXPECT_EQ(panel_->findChild<QLabel *>(QStringLiteral("error"))->text(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    // A failed read must give the buttons back just as a good one does, or the user could not try
    // again.
    for (QPushButton *button : panel_->findChildren<QPushButton *>()) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

TEST_F(MaintenancePanelTest, InArabicThePanelReadsRightToLeft)
{
    // Set before show(), since the panel takes its language when it is opened.
    language_ = "ar";
    server_->route("GET", sectionPath("connection"),
        jsonReply(R"({"status":"AVAILABLE","server_measurements":{"database":{"status":"AVAILABLE"}}})"));
    show();
    press(QStringLiteral("section-connection"));
    EXPECT_TRUE(test::laidOutRightToLeft(panel_));
    EXPECT_EQ(panel_->windowTitle(), QStringLiteral("لوحة التشخيص الفني"));
    EXPECT_EQ(panel_->findChild<QPushButton *>(QStringLiteral("openDiagnosticView"))->text(),
        QStringLiteral("فتح عرض التشخيص المعتمد"));
    // The component's name is translated, while the status code, the dash for the missing latency
    // and the unit stay as in English.
    EXPECT_EQ(rows("component"), QStringList { QStringLiteral("قاعدة البيانات | AVAILABLE · — ms") });
}

} // namespace
} // namespace rarade
