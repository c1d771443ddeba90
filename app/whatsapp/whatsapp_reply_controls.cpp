/*
 * Shows the two reply settings as switches to a user who may change them, and as one line of text
 * to everyone else. The constructor settles which form is built, so only that form's widget
 * pointers are set, and showState tells the forms apart by status_. The first show event loads the
 * settings; after that the controller's changed signal refreshes the same widgets in place. Clicks
 * go to the controller, and the switches follow its record.
 */
#include "app/whatsapp/whatsapp_reply_controls.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/kit/plain_label.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rarade {

// The context is copied into the controller, not moved, because the body still asks it for the
// language. The controller is a child of this widget and is deleted with it.
WhatsAppReplyControls::WhatsAppReplyControls(PageContext context,
    std::vector<whatsapp::TemplateRow> templates, std::function<void(bool)> onManualRepliesChanged,
    SharePasswordCheck confirmPassword, QWidget *parent)
    : QWidget(parent)
    , controller_(new WhatsAppReplyControlsController(
          context, std::move(templates), std::move(onManualRepliesChanged), std::move(confirmPassword), this))
{
    setObjectName(QStringLiteral("whatsapp-reply-controls"));
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Decided once: a right gained or lost later does not swap the form of a panel already built.
    if (!controller_->mayChange()) {
        status_ = plainLabel({}, this, { .name = "whatsapp-reply-status" });
        column->addWidget(status_);
    } else {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("whatsapp-reply-card"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *inside = new QVBoxLayout(card);
        manual_ = new QCheckBox(
            inlineText(arabic, u"ردود المحامين من واتساب المكتب", u"Lawyer replies from office WhatsApp"),
            card);
        manual_->setObjectName(QStringLiteral("office-manual-replies-switch"));
        automatic_
            = new QCheckBox(inlineText(arabic, u"الرد الآلي للمساعد", u"Assistant automatic replies"), card);
        automatic_->setObjectName(QStringLiteral("office-auto-replies-switch"));
        // A switch shows the record until the server answers a save.
        connect(manual_, &QCheckBox::clicked, this, [this](bool on) {
            manual_->setChecked(!on);
            controller_->switchManual(on);
        });
        connect(automatic_, &QCheckBox::clicked, this, [this](bool on) {
            automatic_->setChecked(!on);
            controller_->switchAutomatic(on);
        });
        inside->addWidget(manual_);
        inside->addWidget(automatic_);
        busy_ = busyBar(card, { .name = "whatsapp-reply-busy", .thin = true });
        inside->addWidget(busy_);
        error_ = errorLine(card, { .name = "whatsapp-reply-error" });
        inside->addWidget(error_);
        column->addWidget(card);
    }
    connect(controller_, &PageController::changed, this, [this] { showState(); });
    // Before the load the record is empty, so both switches start unchecked and locked.
    showState();
}

void WhatsAppReplyControls::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is set before the load, so hiding and showing the panel again sends no second
    // request, even after a failure.
    if (!loaded_) {
        loaded_ = true;
        controller_->load();
    }
}

void WhatsAppReplyControls::showState()
{
    const bool arabic = controller_->context().isArabic();
    // In the reading form the switches, bar and error line are null, so this branch has to return
    // before they are used.
    if (status_) {
        status_->setText(controller_->manualEnabled()
                ? inlineText(arabic, u"الرد من واتساب المكتب متاح لجميع محامي المكتب",
                    u"All office lawyers can reply using office WhatsApp")
                : inlineText(arabic, u"ردود المحامين مقفلة من مالك المكتب",
                    u"Lawyer replies are closed by the office owner"));
        return;
    }
    // Locked until a record is there and while a save runs. A failed first load leaves the
    // switches locked, with the reason in the error line.
    const bool usable = controller_->loaded() && !controller_->busy();
    manual_->setChecked(controller_->manualEnabled());
    manual_->setEnabled(usable);
    automatic_->setChecked(controller_->automaticEnabled());
    automatic_->setEnabled(usable);
    busy_->setVisible(controller_->busy());
    const auto &error = controller_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
}

} // namespace rarade

#include "moc_whatsapp_reply_controls.cpp"
