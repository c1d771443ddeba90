#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// What the judgment and court-order editors hold: the judgment entered so far and the urgent
// orders, and the forms that ask for them.
namespace rarade::case_deadline_panel {

// The judgment entered so far: none, or {"decision", "judgment_date" (office day), "filing_kind"?}.
class JudgmentEditorController : public PageController {
public:
    using PageController::PageController;

    const std::optional<Json> &judgment() const { return judgment_; }
    // The judgment's text and day as the editor shows them; none while no judgment is set.
    struct Lines {
        QString text;
        QString date;
    };
    std::optional<Lines> lines() const;
    // Asks for the judgment over `over`, preset from the current one; a dismissed form changes
    // nothing.
    Task<> edit(QWidget *over);
    // Replaces the judgment (none removes it) and tells the owner.
    void update(std::optional<Json> judgment);

    std::function<void(const std::optional<Json> &)> onChanged;

private:
    std::optional<Json> judgment_;
};

// The orders live in the owner's list; the editor adds to it and removes from it in place.
using UrgentOrders = std::shared_ptr<std::vector<Json>>;

class CourtOrderEditorController : public PageController {
public:
    CourtOrderEditorController(PageContext context, UrgentOrders orders, QObject *parent = nullptr);

    static constexpr int maxOrders = 12;

    // Each order's text and deadline as the editor lists them.
    struct Line {
        QString title;
        QString dueDate;
    };
    std::vector<Line> lines() const;
    bool canAdd() const { return int(orders_->size()) < maxOrders; }
    // Asks for one order over `over` and appends it; a dismissed form adds nothing.
    Task<> add(QWidget *over);
    void remove(int index);

private:
    UrgentOrders orders_;
};

} // namespace rarade::case_deadline_panel
