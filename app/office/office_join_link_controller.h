#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The employee's side of an owner's invitation on a new device: the pasted link, checked with the
// office it names before anything else is typed.
namespace rarade {

class OfficeJoinLinkController : public PageController {
    Q_OBJECT

public:
    explicit OfficeJoinLinkController(PageContext context, QObject *parent = nullptr);

    const QString &link() const { return link_; }
    void setLink(const QString &link) { link_ = link; }
    bool busy() const { return busy_; }
    const QString &error() const { return error_; }
    // What the office said of the link: {"office_id", "office_name", "device_approved",
    // "user_authenticated", "host", "email"}; none until a check succeeds.
    const std::optional<Json> &result() const { return result_; }

    // Asks the link's office about it; the previous answer goes first.
    Task<> inspect();

private:
    QString link_;
    bool busy_ = false;
    QString error_;
    std::optional<Json> result_;
};

} // namespace rarade
