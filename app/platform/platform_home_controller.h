#pragma once

#include "app/core/task.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_controller.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace rarade {

class RecordListModel;

// The owner home's reads: the overview, then the measurements, again every minute while the page
// lives, and the rows its cards draw.
class PlatformHomeController : public PageController {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds refreshEvery { 60 };

    PlatformHomeController(PageContext context, QObject *parent = nullptr);

    // The first refresh and the minute's timer; once.
    void start();
    // A refresh, unless one runs.
    void load();
    // The usage agreement's editor as a page of its own.
    void openAgreement();

    bool loading() const { return loading_; }
    // "Could not refresh platform summary" after a failed overview read, until one succeeds.
    const QString &error() const { return error_; }
    const std::optional<PlatformOverview> &overview() const { return overview_; }
    const std::optional<PlatformMetrics> &metrics() const { return metrics_; }
    // Local time of the last overview read.
    const std::optional<QDateTime> &updatedAt() const { return updatedAt_; }
    // The last measurements found the cloud storage measured and healthy.
    bool storageReady() const { return storageReady_; }
    // Tickets of every status but closed and resolved; none before the first measurements.
    std::optional<qint64> openSupport() const;
    // The platform owner holding "platform.manage": the owner's actions and the storage cards.
    bool mayManage() const;

    // Title, text and "id" of each incident; title and text of each usage warning.
    RecordListModel &incidents() const { return *incidents_; }
    RecordListModel &warnings() const { return *warnings_; }
    // The support counts above 0: title and "lane".
    RecordListModel &supportWork() const { return *supportWork_; }
    // "name" and "status" of the overview's newest offices.
    RecordListModel &recentOffices() const { return *recentOffices_; }

private:
    Task<> readOverview();
    Task<> readMetrics();
    Task<> agreement();
    void afterOverview();
    void apply(PlatformMetrics metrics);
    void finish();
    // Reads again every refreshEvery while the page lives.
    Task<> tick();

    bool started_ = false;
    bool loading_ = false;
    QString error_;
    std::optional<PlatformOverview> overview_;
    std::optional<PlatformMetrics> metrics_;
    std::optional<QDateTime> updatedAt_;
    bool storageReady_ = false;
    std::vector<Json> incidentRecords_;
    RecordListModel *incidents_;
    RecordListModel *warnings_;
    RecordListModel *supportWork_;
    RecordListModel *recentOffices_;
};

} // namespace rarade
