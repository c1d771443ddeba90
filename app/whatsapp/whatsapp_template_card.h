#pragma once

#include "app/whatsapp/assistant_templates.h"

#include <QWidget>

#include <functional>

// The card of one message template, always in Arabic: its name and Meta approval state, its revision,
// the readable body, a chip per variable, and its buttons: the preview with sample values always, the
// edit and the approval request only when their actions are given. The card keeps no state.
namespace rarade {

class WhatsAppTemplateCard : public QWidget {
    Q_OBJECT
public:
    WhatsAppTemplateCard(assistant::TemplateCardView view, std::function<void()> edit,
        std::function<void()> approve, QWidget *parent = nullptr);

    // The preview dialog over the card: the body with sample values. Nothing is sent.
    void showPreview();

private:
    assistant::TemplateCardView view_;
};

} // namespace rarade
