#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The platform server's two summaries that the owner's console reads: the overview of the customer
// base ("/platform/overview") and the measurements of its disks, cloud storage, activity and servers
// ("/platform/control/metrics"). Each is converted once, when its answer arrives, into the values
// the pages draw; a page never reads the JSON while it paints. A missing key stays absent, a missing
// object or list reads as empty, and a value of the wrong kind shows as "—" without stopping the
// rest.
namespace rarade {

// One office's entry of the cloud storage audit.
struct StorageOffice {
    // Empty unless the entry's "id" is text.
    QString id;
    QString name;
    bool elastic = false;
    // The quota and the use, as amounts.
    QString quota;
    QString usage;
    // The use over a quota above 0, clamped to 0..1; none without both numbers.
    std::optional<double> fill;
    QString objects;
    QDateTime lastUpload;
    // The upload check's result ("verified", "missing", ...), empty when it is no text.
    QString health;
    QString missingFiles;
    // "high" or "low" against the peers' median, else empty.
    QString relative;
};

// The object store's use: in total, by part, per office, its cost, backups and warnings.
struct ObjectStorage {
    enum Part { documents, backups, temporary };
    struct PartUse {
        // 0 when missing or no number.
        double bytes = 0;
        // The figure shown: "—" unless the measurement is healthy.
        QString shown;
    };
    struct Cost {
        QString low;
        QString high;
    };
    struct Backup {
        bool verified = false;
        QDateTime lastBackup;
        QDateTime lastRestoreCheck;
    };
    struct Warning {
        QString title;
        QString message;
    };

    bool healthy = false;
    bool stale = false;
    bool elastic = false;
    // "used_bytes" of a healthy measurement.
    std::optional<double> used;
    QString total;
    std::array<PartUse, 3> parts;
    // None while the per-office audit has not arrived ("office_limits" absent or null).
    std::optional<std::vector<StorageOffice>> offices;
    std::optional<Cost> cost;
    std::optional<Backup> backup;
    std::vector<Warning> warnings;
    std::optional<QString> measuredAt;

    static ObjectStorage read(const Json &record);
};

// The stacked bar of the three parts: each part drawn (above 0) with its share of the bar, round(part
// / used × 10,000) clamped to 1..10,000. Empty when used is not above 0.
struct StackedShare {
    ObjectStorage::Part part;
    int share;
};
std::vector<StackedShare> stackedShares(const ObjectStorage &storage);

// The system disk, when its three sizes are numbers and its total is above 0.
struct DiskUse {
    QString used;
    QString free;
    QString reserve;
    QString total;
    // Used over total, clamped to 0..1.
    double fill = 0;
};

struct MonthActivity {
    QString month;
    QString activeUsers;
    QString events;
    // The bar's share of the peak; 0 for a month whose events are no number.
    double fill = 0;
};

struct ActiveUser {
    QString name;
    QString office;
    QString events;
};

struct ServiceState {
    // "name", else "id", in its text form; empty for neither.
    QString name;
    QString status;
};

struct ServerState {
    QString status;
    QString diskTotal;
    QString diskFree;
    QString memory;
    QString load;
    // Days with one decimal; none when "uptime_seconds" is no number.
    std::optional<double> uptimeDays;
    // Free over total, when both are numbers and the total is above 0.
    std::optional<double> freeShare;
    std::optional<QString> measuredAt;
    std::vector<ServiceState> services;
};

struct PlatformMetrics {
    // The answer as it came, for readers of the keys converted here not.
    Json record = Json::object();
    std::optional<ObjectStorage> objectStorage;
    std::optional<DiskUse> disk;
    // "estimated_days_until_full" in its text form; none when missing or null.
    std::optional<QString> forecast;
    std::vector<MonthActivity> months;
    std::vector<ActiveUser> users;
    std::vector<ServerState> servers;
    std::optional<QString> measuredAt;

    // Throws ApiFailure "invalid_response" for an answer that is not an object.
    static PlatformMetrics read(Json answer);
};

struct PlatformOverview {
    struct Growth {
        QString newOffices;
        QString previousNewOffices;
        QString change;
    };
    struct RecentOffice {
        QString name;
        QString status;
    };

    Json record = Json::object();
    QString officesTotal;
    std::optional<Growth> growth;
    std::vector<RecentOffice> recentOffices;

    // Throws ApiFailure "invalid_response" for an answer that is not an object.
    static PlatformOverview read(Json answer);
};

} // namespace rarade
