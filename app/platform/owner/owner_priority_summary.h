#pragma once

#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/platform/owner/owner_priority_controller.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_controller.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The owner home's card of what waits for the owner: the customer base and its growth from the
// overview the home hands it, and the office enrollment requests awaiting review, which it reads
// itself and opens in the enrollment panel.
namespace rarade {

class OwnerPrioritySummary : public QWidget {
    Q_OBJECT
public:
    OwnerPrioritySummary(const PageContext &context, std::optional<PlatformOverview> overview,
        std::optional<QDateTime> updatedAt, QWidget *parent = nullptr);

    // The home's newest overview and the time of its read; a new time loads the requests again.
    void setOverview(std::optional<PlatformOverview> overview, std::optional<QDateTime> updatedAt);

    OwnerPriorityController &controller() const { return *controller_; }

private:
    void drawFacts();
    void drawRequests();

    PageContext context_;
    OwnerPriorityController *controller_;
    std::optional<PlatformOverview> overview_;
    std::optional<QDateTime> updatedAt_;
    std::array<QLabel *, 3> facts_ {};
    QLabel *growthUnavailable_;
    QLabel *count_;
    QProgressBar *loading_;
    QPushButton *retry_;
    QLabel *empty_;
    QVBoxLayout *rows_;
    std::vector<QWidget *> shownRows_;
};

} // namespace rarade
