#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The platform owner's list of open complaints on active branch links, and ending the sharing of a
// complained link. A failed read keeps the list it had, under its text.
namespace rarade {

class RecordListModel;

class BranchComplaintsController : public PageController {
    Q_OBJECT
public:
    explicit BranchComplaintsController(PageContext context, QObject *parent = nullptr);

    // "id", "source_serial", "target_serial" and the card's "title" of each complaint.
    RecordListModel &complaints() const { return *complaints_; }
    // On from the start, until the first read has answered.
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    // Not loading, no failure and no complaint.
    bool empty() const;

    void load();
    // Ends the sharing of the complaint in that row, after the sensitive confirmation.
    void stop(int row);

    // The text of a complaint's two branches, "source ↔ target".
    static QString linkText(const Json &complaint);

private:
    Task<> read();
    Task<> stopNow(Json complaint);

    RecordListModel *complaints_;
    bool loading_ = true;
    std::optional<QString> error_;
};

} // namespace rarade
