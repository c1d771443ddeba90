#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// The read of the signed-in member's own salary and the lines shown of it: basic salary, each
// allowance, gross, deduction and net, in rials.
namespace rarade {

class OwnSalaryController : public PageController {
    Q_OBJECT
public:
    // A label and its amount as shown ("12.5 OMR").
    using Line = std::pair<QString, QString>;

    explicit OwnSalaryController(PageContext context, QObject *parent = nullptr);

    // Loaded without a "basic_salary": nothing recorded yet.
    bool recorded() const { return !lines_.empty(); }
    const std::vector<Line> &lines() const { return lines_; }

    // Reads the salary again; only the newest read is applied.
    void load();

private:
    Task<> read(int generation, RequestGuard account);
    void applied(const Json &salary);

    int generation_ = 0;
    std::vector<Line> lines_;
};

} // namespace rarade
