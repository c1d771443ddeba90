// Pictures of the pages for a person to look at: built against the fake office server with sample
// data, in Arabic and in English, and saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run it on a real display
// server, for instance: QT_QPA_PLATFORM=xcb xvfb-run ui_tests --gtest_filter='Screenshots.*'
#include "app/net/api_client.h"
#include "app/net/token_vault.h"
#include "app/ui/activity_history_controller.h"
#include "app/ui/activity_history_dialog.h"
#include "app/ui/office_terminology_controller.h"
#include "app/ui/office_terminology_page.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade {
namespace {

using test::FakeOfficeServer;
using test::FakeReply;
using test::processUntil;

FakeReply jsonReply(const char *body)
{
    return FakeReply { .status = 200,
        .headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } },
        .body = QByteArray(body) };
}

constexpr const char *kCatalog = R"({"total": 34, "items": [
    {"key": "cases", "label": "الملفات القضائية", "default_label": "القضايا", "is_custom": true, "version": 3},
    {"key": "clients", "label": "الموكلون", "default_label": "الموكلون", "is_custom": false, "version": 1},
    {"key": "sessions", "label": "الجلسات", "default_label": "الجلسات", "is_custom": false, "version": 1},
    {"key": "documents", "label": "المستندات", "default_label": "المستندات", "is_custom": false, "version": 1},
    {"key": "finance", "label": "الحسابات", "default_label": "المالية", "is_custom": true, "version": 2}
]})";

constexpr const char *kAudit = R"({"panel": "cases", "total": 32, "items": [
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.login", "created_at": "2024-03-10T08:30:00Z"},
    {"actor_name": "Salma Al-Balushi", "actor_id": 7, "action": "device.approved", "created_at": "2024-03-09T13:05:00Z"},
    {"actor_id": 12, "action": "registration.requested", "created_at": "2024-03-09T06:45:00Z"},
    {"action": "device.request_superseded", "created_at": "2024-03-08T20:10:00Z"},
    {"actor_name": "مريم الرواحية", "actor_id": 5, "action": "case.updated", "created_at": "not a date"},
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.logout"}
]})";

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (folder_.isEmpty()) {
            GTEST_SKIP() << "RARADE_SCREENSHOT_DIR is not set";
        }
        ASSERT_TRUE(QDir().mkpath(folder_));
        api_ = test::startedClient(server_);
        server_.route("GET", "/api/v1/office/terminology/catalog", jsonReply(kCatalog));
        server_.route("GET", "/api/v1/audit", jsonReply(kAudit));
    }

    void save(QWidget &widget, const QString &name)
    {
        // Let layouts settle and the window system draw once before grabbing.
        processUntil([] { return false; }, std::chrono::milliseconds(300));
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    QString folder_;
    FakeOfficeServer server_;
    std::unique_ptr<ApiClient> api_;
};

TEST_F(Screenshots, TerminologyPageAndActivityHistory)
{
    for (const char *language : { "ar", "en" }) {
        const Strings strings { QString::fromLatin1(language) };
        {
            OfficeTerminologyPage page(*api_, strings);
            page.resize(720, 560);
            page.show();
            ASSERT_TRUE(processUntil([&] { return !page.controller()->loading(); }));
            save(page, QStringLiteral("terminology_") + QString::fromLatin1(language));
        }
        {
            ActivityHistoryDialog dialog(
                *api_, strings, QStringLiteral("cases"), [](const QString &) { return true; });
            dialog.show();
            ASSERT_TRUE(processUntil(
                [&] { return dialog.controller()->state() == ActivityHistoryController::State::Loaded; }));
            save(dialog, QStringLiteral("activity_") + QString::fromLatin1(language));
            QScrollBar *bar = dialog.findChild<QScrollArea *>()->verticalScrollBar();
            bar->setValue(bar->maximum());
            save(dialog, QStringLiteral("activity_end_") + QString::fromLatin1(language));
        }
    }
    server_.route("GET", "/api/v1/audit", jsonReply(R"({"panel": "clients", "total": 1, "items": [{}]})"));
    ActivityHistoryDialog refused(
        *api_, Strings(QStringLiteral("ar")), QStringLiteral("cases"), [](const QString &) { return true; });
    refused.show();
    ASSERT_TRUE(processUntil(
        [&] { return refused.controller()->state() == ActivityHistoryController::State::Failed; }));
    save(refused, QStringLiteral("activity_failed_ar"));
}

} // namespace
} // namespace rarade
