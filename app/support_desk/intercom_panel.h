#pragma once

#include "app/support_desk/intercom_controller.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace rarade {

class OfficeIntercomCallControls;

// The colleague picker with the "Internal call" button, or the current call's controls while a
// call exists. It follows the controller of the intercom host above it; a panel made before it
// is placed looks again when shown and when its parent changes. With preview set it shows sample
// colleagues and never calls.
class OfficeIntercomPanel : public QWidget {
    Q_OBJECT

public:
    OfficeIntercomPanel(PageContext context, bool arabic, bool preview, QWidget *parent = nullptr);
    ~OfficeIntercomPanel() override;

    OfficeIntercomController *controller() const { return controller_; }
    const QString &selected() const { return selected_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void findController();
    void refresh();
    void fill(const std::vector<IntercomContact> &listed);
    std::vector<IntercomContact> colleagues() const;
    QString statusLine(const std::vector<IntercomContact> &colleagues) const;

    PageContext context_;
    bool arabic_;
    bool preview_;
    QString selected_;
    QPointer<OfficeIntercomController> controller_;
    QMetaObject::Connection following_;
    QStackedLayout *stack_;
    QWidget *picker_;
    QComboBox *colleague_;
    QPushButton *call_;
    QLabel *status_;
    OfficeIntercomCallControls *controls_ = nullptr;
    bool filling_ = false;
    std::vector<IntercomContact> shown_;
};

} // namespace rarade
