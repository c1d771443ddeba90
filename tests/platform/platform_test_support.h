/*
 * Gives the platform console tests a fixture, readers for label texts and one ready metrics
 * record. The fixture fixes the process time zone and signs the owner in before a test body runs.
 * A test then routes its answers on the fake server, opens its page and reads back labels or
 * request counts. Routes have to be in place before the page opens, because opening it is what
 * starts the first read.
 */
#pragma once

#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <ctime>

// The platform owner's console under test: the fake server answers as the platform server, the
// session is the platform owner's holding "platform.manage", the device sits at UTC+4.
namespace rarade::test {

inline constexpr char metricsPath[] = "/api/v1/platform/control/metrics";

class PlatformTest : public PageTest {
protected:
    void SetUp() override
    {
        // tzset() makes the C library read TZ again, so it has to follow qputenv. At UTC+4 a late
        // UTC time falls on the next day: 2024-03-05T21:10:00Z is 01:10 on 6 March.
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(platformOwner());
    }

    static Json platformOwner(int id = 7)
    {
        return userPrincipal(id, "PLATFORM_OWNER", Json::array({ "platform.manage" }));
    }

    // With hold set, the reply waits until the server releases it, which lets a test look at the
    // page while its read is still running.
    void answerMetrics(const Json &metrics, bool hold = false)
    {
        FakeReply reply = jsonReply(metrics);
        reply.holdUntilReleased = hold;
        server_->route("GET", metricsPath, std::move(reply));
    }

    size_t metricsReads() const { return requestsTo(metricsPath, "GET").size(); }
};

// The texts of the labels shown under root, in layout order of creation.
inline QStringList shownTexts(const QWidget *root)
{
    // isVisibleTo(root) asks whether a label would show if root were shown, so this also works on
    // a root that was never put on screen.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

// The one label of this object name under root, or null.
inline QLabel *labelNamed(const QWidget *root, const char *name)
{
    // The search covers the whole tree under root, hidden labels included. Callers that
    // dereference the result rely on the name being present.
    return root->findChild<QLabel *>(QString::fromLatin1(name));
}

// A metrics record as the platform server sends it, with one healthy server and two offices.
inline Json sampleMetrics()
{
    // The byte counts agree with each other: documents, backups and temporary data (900000000 +
    // 300000000 + 34567890) make the 1234567890 used, and so do the two offices (734567890 +
    // 500000000). Keep both sums when changing a number.
    return Json::parse(R"({
      "storage": {
        "host_total_bytes": 107374182400, "host_used_bytes": 42949672960, "host_free_bytes": 53687091200,
        "estimated_days_until_full": 96,
        "object_storage": {
          "status": "healthy", "storage_mode": "elastic",
          "used_bytes": 1234567890, "document_bytes": 900000000, "backup_bytes": 300000000,
          "temporary_bytes": 34567890,
          "office_limits": [
            { "id": "abc", "name": "Al Noor Advocates", "limit_bytes": 3000000000000, "elastic_storage": false,
              "bytes": 734567890, "objects": 4210, "last_object": "2024-03-05T21:07:00Z", "health": "verified",
              "missing": 0, "relative": "high" },
            { "id": "def", "name": "Muscat Legal Partners", "limit_bytes": 3000000000000, "elastic_storage": true,
              "bytes": 500000000, "objects": 1800, "last_object": "2024-03-04T08:30:00Z", "health": "missing",
              "missing": 3, "relative": "low" }
          ],
          "cost_estimate": { "monthly_storage_low": 4.2, "monthly_storage_high": 6.8 },
          "backup_health": { "status": "verified", "last_backup_at": "2024-03-05T20:00:00Z",
            "last_restore_check_at": "2024-03-03T06:00:00Z" },
          "usage_warnings": [ { "title": "Backup bucket growing", "message": "Backups grew 40% this week." } ],
          "measured_at": "2024-03-05T21:10:00Z"
        }
      },
      "monthly_activity": [
        { "month": "2024-01", "active_users": 41, "events": 1200 },
        { "month": "2024-02", "active_users": 47, "events": 2400 }
      ],
      "current_month_users": [
        { "name": "Salim Al Harthy", "office": "Al Noor Advocates", "events": 310 },
        { "name": "Aisha Al Balushi", "office": "Muscat Legal Partners", "events": 122 }
      ],
      "infrastructure": { "servers": [
        { "status": "healthy", "total_bytes": 107374182400, "free_bytes": 53687091200,
          "memory_available_bytes": 4294967296, "memory_total_bytes": 8589934592,
          "load_one_minute": 0.42, "cpu_cores": 4, "uptime_seconds": 129600,
          "measured_at": "2024-03-05T21:09:00Z",
          "services": [ { "name": "api", "status": "healthy" }, { "id": "worker", "status": "running" } ] }
      ] },
      "measured_at": "2024-03-05T21:10:00Z"
    })");
}

} // namespace rarade::test
