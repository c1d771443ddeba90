#pragma once

#include "app/platform/owner/owner_enrollment_controller.h"
#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's list of office enrollment requests and the capacity review of one. The
// panel belongs to the owner's session it was opened in: once the user, server, office, token or
// branch access changes, it drops its rows and shows only a notice.
namespace rarade {

class OwnerEnrollmentPanel : public QWidget, public PageResult {
    Q_OBJECT
public:
    explicit OwnerEnrollmentPanel(const PageContext &context, QWidget *parent = nullptr);

    OwnerEnrollmentController &controller() const { return *controller_; }

private:
    void redraw();

    PageContext context_;
    OwnerEnrollmentController *controller_;
    QWidget *body_;
    QLabel *notice_;
    QPushButton *refresh_;
    QPushButton *close_;
    QProgressBar *loadingBar_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *list_;
    QWidget *listContent_;
    std::vector<QWidget *> cards_;
};

} // namespace rarade
