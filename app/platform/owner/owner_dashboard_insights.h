#pragma once

#include "app/platform/owner/owner_insights_figures.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_context.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// The owner home's block of figures: the customer base, its growth over 30 days, the months'
// activity and operations, the office file server's disk and the cloud storage. It reads nothing
// itself: the home hands it the records of each refresh, and it is redrawn in place, so the months
// chosen stay until the home closes.
namespace rarade {

class FlowGrid;

namespace owner_insights {
// Tiles a row of the grid at this width: 3 from 1,050, 2 from 650, else 1.
int columns(int width);
} // namespace owner_insights

// The ring of the disk's use, its percentage in the middle.
class DiskRingGauge : public QWidget {
    Q_OBJECT
public:
    DiskRingGauge(double fraction, QColor colour, QString text, QWidget *parent = nullptr);
    double fraction() const { return fraction_; }
    const QColor &colour() const { return colour_; }
    const QString &text() const { return text_; }
    QSize sizeHint() const override { return { 96, 96 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double fraction_;
    QColor colour_;
    QString text_;
};

struct OwnerInsightsOptions {
    // The session is a preview's: the storage panel says its measurements are unavailable.
    bool preview = false;
    std::function<void(const QString &key)> navigate;
};

class OwnerDashboardInsights : public QWidget {
    Q_OBJECT
public:
    OwnerDashboardInsights(
        const PageContext &context, OwnerInsightsOptions options, QWidget *parent = nullptr);

    // The records of the home's last refresh (either may be null); the block is drawn anew.
    void setRecords(const PlatformOverview *overview, const PlatformMetrics *metrics);
    int months() const { return months_; }
    void setMonths(int months);
    // Null before the first draw.
    FlowGrid *grid() const { return grid_; }

private:
    void redraw();
    QWidget *panel(const QString &title, QWidget *content, const char *name, const char *target);
    QWidget *bar(const QString &label, const owner_insights::Figure &value, double maximum, QWidget *parent);
    QWidget *offices(QWidget *parent);
    QWidget *growth(QWidget *parent);
    QWidget *activity(const owner_insights::ShownMonths &shown, QWidget *parent);
    QWidget *operations(const owner_insights::ShownMonths &shown, QWidget *parent);
    QWidget *disk(QWidget *parent);

    PageContext context_;
    OwnerInsightsOptions options_;
    owner_insights::Figures figures_;
    std::optional<ObjectStorage> storage_;
    int months_ = 6;
    QVBoxLayout *layout_;
    QWidget *shown_ = nullptr;
    FlowGrid *grid_ = nullptr;
};

} // namespace rarade
