#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// The platform owner's page of open complaints on active branch links, each with its "End sharing".
namespace rarade {

class BranchComplaintsController;

class PlatformBranchComplaints : public QWidget {
    Q_OBJECT
public:
    explicit PlatformBranchComplaints(const PageContext &context, QWidget *parent = nullptr);

    BranchComplaintsController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }

protected:
    // The first showing reads the complaints.
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void redrawComplaints();

    BranchComplaintsController *controller_;
    QToolButton *refresh_;
    QProgressBar *busy_;
    QLabel *error_;
    QWidget *empty_;
    QWidget *list_;
    QVBoxLayout *listColumn_;
    bool started_ = false;
};

} // namespace rarade
