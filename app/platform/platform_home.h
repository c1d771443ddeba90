#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_controller.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's first page: the summary of the whole service, read again every minute. The
// overview and then the measurements, never together; the storage incidents and warnings, the
// support work, the owner's priorities, the insights, the newest offices, the shortcuts to the
// owner's pages and the published design's own panels.
namespace rarade {

class Collapsible;
class DesignReader;
class OwnerDashboardInsights;
class OwnerPrioritySummary;
class PlatformHomeCounter;
class RecordListModel;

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

struct PlatformHomeOptions {
    // Whether the shell's visible navigation holds exactly this key.
    std::function<bool(const QString &)> canOpen;
    // The shell's choice of a destination.
    std::function<void(const QString &)> choose;
    // The owner's own shell: the banner and counters over the header.
    bool ownerReview = false;
};

class PlatformHomePage : public QWidget {
    Q_OBJECT
public:
    PlatformHomePage(const PageContext &context, PlatformHomeOptions options, QWidget *parent = nullptr);

    PlatformHomeController &controller() const { return *controller_; }
    // Chooses key when the part before its first "/" may be opened.
    void navigate(const QString &key);
    QPushButton *refreshButton() const { return refresh_; }
    OwnerDashboardInsights *insights() const { return insights_; }
    Collapsible *recentOffices() const { return recent_; }
    Collapsible *shortcuts() const { return shortcuts_; }
    // Empty without the owner's shell.
    const std::vector<PlatformHomeCounter *> &counters() const { return counters_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addTop(QVBoxLayout *column, QWidget *body);
    void addShortcuts(QWidget *body);
    void redraw();
    void drawStorage();
    void drawWork();
    void drawRecentOffices();
    void drawCustomPanels();
    // Replaces what a slot shows by piece (none: nothing).
    void refill(QWidget *slot, QWidget *piece);

    PageContext context_;
    PlatformHomeOptions options_;
    PlatformHomeController *controller_;
    std::vector<PlatformHomeCounter *> counters_;
    QLabel *updated_ = nullptr;
    QPushButton *refresh_ = nullptr;
    QWidget *storageSlot_ = nullptr;
    QProgressBar *busy_ = nullptr;
    QLabel *error_ = nullptr;
    QWidget *workSlot_ = nullptr;
    OwnerPrioritySummary *priority_ = nullptr;
    QWidget *supportSlot_ = nullptr;
    OwnerDashboardInsights *insights_ = nullptr;
    Collapsible *recent_ = nullptr;
    QWidget *recentSlot_ = nullptr;
    Collapsible *shortcuts_ = nullptr;
    QWidget *customSlot_ = nullptr;
    DesignReader *design_ = nullptr;
    std::optional<QDateTime> handedAt_;
};

} // namespace rarade
