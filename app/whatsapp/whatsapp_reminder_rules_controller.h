#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/template_rows.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One set of the office's WhatsApp reminder rules, the manual set (due cards on the lawyers' home
// screens) or the automatic one (sent by the server through Meta): the owner switches each rule on
// or off and picks the template it uses; everyone else reads them.
namespace rarade {

class RecordListModel;

class WhatsAppReminderRulesController : public PageController {
    Q_OBJECT
public:
    WhatsAppReminderRulesController(PageContext context, bool manual,
        std::vector<whatsapp::TemplateRow> templates, QObject *parent = nullptr);
    ~WhatsAppReminderRulesController() override;

    // "/channels/whatsapp/assistant/manual/rules" or "/channels/whatsapp/assistant/rules".
    static QString rulesPath(bool manual);
    // The title of a known rule key; any other key is its own title.
    static QString ruleTitle(const QString &ruleKey, bool arabic);

    void load();
    // Switches the rule of this row on or off; choose asks for its template first.
    void change(int row, bool enabled, bool choose);
    // The office's templates as the assistant loaded them last.
    void setTemplates(std::vector<whatsapp::TemplateRow> templates) { templates_ = std::move(templates); }

    bool manual() const { return manual_; }
    bool busy() const { return busy_; }
    bool mayChange() const;
    const std::optional<QString> &error() const { return error_; }
    // The rules in the server's order: "title" and "template" (the line under it), with the row
    // values "key" and "enabled".
    RecordListModel &rules() const { return *rules_; }

private:
    Task<> loadNow(QString identity);
    Task<> changeNow(Json rule, bool enabled, bool choose);

    bool manual_;
    std::vector<whatsapp::TemplateRow> templates_;
    std::unique_ptr<RecordListModel> rules_;
    bool busy_ = false;
    std::optional<QString> error_;
};

} // namespace rarade
