#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The overview's manual campaign panel: the category and the approved Arabic template to send, the
// preview language, and the template's body as the office number would show it.
namespace rarade {

class FlowGrid;
class WhatsAppAssistantState;

class CampaignPanel : public QWidget {
    Q_OBJECT
public:
    CampaignPanel(WhatsAppAssistantState &state, QWidget *parent = nullptr);

    // Draws the state's choices; the page calls it on each of its redraws.
    void render();
    FlowGrid *grid() const { return grid_; }

private:
    WhatsAppAssistantState &state_;
    FlowGrid *grid_;
    QComboBox *category_;
    QComboBox *template_;
    QPushButton *language_;
    QPushButton *start_;
    QPushButton *addTemplate_;
    QLabel *bubble_;
    // The key and list the template drop-down was last filled with.
    std::optional<QString> drawnKey_;
    int drawnLoads_ = -1;
};

} // namespace rarade
