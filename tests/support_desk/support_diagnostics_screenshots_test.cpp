// Pictures of the connection test and the questions and answers, for a person to look at: the
// consent dialog, the run's report with the health card and an opened history report over the demo
// office's records, and the questions with an answer open.
#include "app/net/demo/demo_support.h"
#include "app/support_desk/support_center.h"
#include "app/support_desk/support_faq.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace rarade {
namespace {

using test::processUntil;
using test::shownWindow;

// Drives the real support page and questions page against a fake server and saves pictures of
// them, once in Arabic and once in English. The first test puts the demo's answers on the server's
// routes, then walks one run in the order the page needs: load, start, consent, finished run,
// health record, opened history entry. Each pass sets language_ before it opens a page and closes
// the page at its end, so the second language starts afresh. The pictures are not compared with
// anything; the assertions guard only the waits and the consent dialog.
class SupportDiagnosticsScreenshotTest : public test::ScreenshotTest { };

// Fixed readings keep the device lines of the picture the same on every computer: 6 GiB of free
// memory, 120 GiB of free storage and 380 MiB used by the application.
Task<Json> sampledDevice()
{
    co_return Json { { "device_cpu_percent", 18.25 }, { "available_memory_bytes", 6442450944 },
        { "storage_available_bytes", 128849018880 }, { "app_memory_bytes", 398458880 } };
}

TEST_F(SupportDiagnosticsScreenshotTest, TheRunItsReportHealthAndHistoryInBothLanguages)
{
    // The demo office's records from the fake server: the demo's own session holds no access token,
    // and a run ends silently without one.
    const QDateTime now = QDateTime(QDate(2026, 12, 29), QTime(9, 30), Qt::UTC);
    for (const char *path :
        { "/support/access", "/support/tickets", "/support/knowledge", "/support/admin/knowledge",
            "/support/admin/metrics", "/support/admin/grants", "/diagnostics/reports", "/diagnostics/policy",
            "/diagnostics/probe", "/diagnostics/download", "/diagnostics/health" }) {
        const QString at = QString::fromLatin1(path);
        // The demo's answer is dereferenced at once, so a path belongs in the list only if the
        // demo answers it.
        server_->route("GET", QByteArray("/api/v1") + path,
            test::jsonReply(*demo::supportAnswer(at, QUrl(QStringLiteral("https://demo") + at), now)));
    }
    server_->route("POST", "/api/v1/diagnostics/upload", test::jsonReply(Json::object()));
    Json report = demo::supportAnswer(QStringLiteral("/diagnostics/reports"), QUrl(), now)->at(0);
    // The stored report is the demo's first one with its creation time set to the fixed moment
    // above.
    report["created_at"] = json::toStd(now.toString(Qt::ISODate));
    server_->route("POST", "/api/v1/diagnostics/reports", test::jsonReply(report));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        SupportCenterOptions options;
        options.deviceMetrics = sampledDevice;
        // True opens the central view, without which there is no serverHealth button to click
        // below.
        SupportCenter &page = open<SupportCenter>(true, std::move(options));
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        page.window()->resize(1280, 1400);
        page.findChild<QPushButton *>(QStringLiteral("runDiagnostics"))->click();
        QDialog *consent = shownWindow<QDialog>("diagnostic-consent");
        ASSERT_TRUE(consent);
        save(*consent, QStringLiteral("diagnostics-consent-%1").arg(QLatin1String(language)));
        consent->findChild<QPushButton *>(QStringLiteral("consentRun"))->click();
        ASSERT_TRUE(processUntil([&] { return !page.controller().running(); }));
        page.findChild<QPushButton *>(QStringLiteral("serverHealth"))->click();
        ASSERT_TRUE(processUntil([&] { return page.controller().healthRecord().has_value(); }));
        page.findChild<QWidget *>(QStringLiteral("history-entry"))
            ->findChild<QToolButton *>(QStringLiteral("expand"))
            ->click();
        // The scroll area's content is saved instead of the window, so parts below the visible
        // height are in the picture too.
        QWidget *content = page.findChild<QScrollArea *>()->widget();
        save(*content, QStringLiteral("diagnostics-report-%1").arg(QLatin1String(language)));
        closePage();
    }
}

TEST_F(SupportDiagnosticsScreenshotTest, TheQuestionsWithAnAnswerOpenInBothLanguages)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        OfficeFaqPage &page = open<OfficeFaqPage>();
        page.window()->resize(1100, 800);
        page.searchField()->insert(QStringLiteral("كيف أضيف مستند"));
        save(*page.window(), QStringLiteral("faq-%1").arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
