#pragma once

#include "app/administration/own_salary_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// The signed-in member's own salary as the server records it: basic salary, each allowance,
// gross, deduction and net, in rials.
namespace rarade {

class OwnSalaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit OwnSalaryPanel(const PageContext &context, QWidget *parent = nullptr);

    OwnSalaryController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }
    QProgressBar *busyBar() const { return busy_; }
    // The failure or the not-recorded text.
    QLabel *messageLabel() const { return message_; }
    // The lines as shown, each its label and its amount.
    QStringList lines() const;

private:
    void refreshState();

    PageContext context_;
    OwnSalaryController *controller_;
    QToolButton *refresh_;
    QProgressBar *busy_;
    QLabel *message_;
    QWidget *lines_;
    QVBoxLayout *linesColumn_;
};

} // namespace rarade
