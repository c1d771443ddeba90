#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/whatsapp_reminder_rules_controller.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// One set of the office's WhatsApp reminder rules, the manual set (due cards on the lawyers' home
// screens) or the automatic one (sent by the server through Meta): the owner switches each rule on
// or off and picks the template it uses; everyone else reads them.
namespace rarade {

class RecordListModel;

// The panel of one rule set; it loads when it is first shown.
class WhatsAppReminderRules : public QWidget {
    Q_OBJECT
public:
    WhatsAppReminderRules(PageContext context, bool manual, std::vector<whatsapp::TemplateRow> templates,
        QWidget *parent = nullptr);

    WhatsAppReminderRulesController &controller() { return *controller_; }
    // A new template list does not rebuild the panel, which would load it again.
    void setTemplates(std::vector<whatsapp::TemplateRow> templates)
    {
        controller_->setTemplates(std::move(templates));
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showState();
    void rebuildRows();

    WhatsAppReminderRulesController *controller_;
    QLabel *error_;
    QVBoxLayout *rows_;
    QProgressBar *busy_;
    std::vector<QWidget *> rowWidgets_;
    bool loaded_ = false;
};

} // namespace rarade
