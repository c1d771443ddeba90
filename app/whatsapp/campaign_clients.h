#pragma once

#include "app/ui/page/page_controller.h"
#include "app/whatsapp/campaign_clients_controller.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The client selection of a manual campaign: a paged search of the office's clients, ticked one by
// one into a selection that paging and searching keep, up to 500.
namespace rarade {

class RecordListModel;

class CampaignClientsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CampaignClientsDialog(const PageContext &context, QWidget *parent = nullptr);

    CampaignClientsController &controller() const { return *controller_; }
    QPushButton *continueButton() const { return continue_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void fillRows();

    CampaignClientsController *controller_;
    QLineEdit *search_;
    QProgressBar *loading_;
    QLabel *failure_;
    QVBoxLayout *rowsColumn_;
    QPushButton *selectDisplayed_, *previous_, *next_, *continue_;
    QLabel *page_;
    int filled_ = -1;
    bool started_ = false;
};

} // namespace rarade
