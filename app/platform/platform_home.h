#pragma once

#include "app/platform/platform_home_controller.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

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
