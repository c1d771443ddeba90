#pragma once

#include "app/core/task.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The platform's measurements behind the owner's "platformStorage" and "platformActivity": the
// offices' cloud storage or the system disk with its forecast, or the months' activity and this
// month's users. It reads once when first shown and again only by its button; a failed read keeps
// what was shown under the failure.
namespace rarade {

namespace platform_metrics {
// The one read of the console's measurements, on abort.
Task<PlatformMetrics> read(const PageContext &context, AbortSignal abort);
// Whether the session is a preview's, whose placeholder server measures nothing.
bool previewSession(const PageContext &context);
} // namespace platform_metrics

class PlatformMetricsController : public PageController {
    Q_OBJECT
public:
    explicit PlatformMetricsController(PageContext context, QObject *parent = nullptr);
    // Reads the first time only.
    void start();
    void reload();
    const std::optional<PlatformMetrics> &record() const { return record_; }
    // "Could not load measurements" after a failed read, until a read succeeds.
    const QString &error() const { return error_; }

private:
    Task<> load(int generation);

    std::optional<PlatformMetrics> record_;
    QString error_;
    bool started_ = false;
    // Only the newest read is applied.
    int generation_ = 0;
};

struct PlatformMetricsOptions {
    // The storage view; else the activity view.
    bool storage = true;
    // The office the storage view shows alone.
    std::optional<QString> focus;
    // The storage panel's sample upload alerts start open.
    bool alertsExpanded = false;
};

class PlatformMetricsPage : public QWidget {
    Q_OBJECT
public:
    PlatformMetricsPage(
        const PageContext &context, PlatformMetricsOptions options, QWidget *parent = nullptr);
    PlatformMetricsController &controller() const { return *controller_; }
    bool systemDiskShown() const { return systemDisk_; }
    void showSystemDisk(bool systemDisk);
    QPushButton *refreshButton() const { return refresh_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void storageView(QVBoxLayout *column);
    void diskView(QVBoxLayout *column);
    void activityView(QScrollArea *scroll, QVBoxLayout *column);

    PageContext context_;
    PlatformMetricsOptions options_;
    PlatformMetricsController *controller_;
    bool systemDisk_ = false;
    QPushButton *refresh_;
    QProgressBar *busy_;
    QLabel *error_;
    QVBoxLayout *layout_;
    QScrollArea *body_ = nullptr;
};

} // namespace rarade
