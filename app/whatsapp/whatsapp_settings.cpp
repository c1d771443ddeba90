/*
 * Builds two views over one shared WhatsAppAssistantState: the settings page and the row of
 * connection buttons. Each sets up its widgets once, by the session's role, and then redraws
 * texts, visibility and enabled states on the state's changed signal. Clicks go to
 * WhatsAppConnectionFlows, either straight to one of its methods or as a flow handed to the
 * state's run(). Neither view keeps a copy of the connection: each redraw reads it again from the
 * state.
 */
#include "app/whatsapp/whatsapp_settings.h"

#include "app/net/session/app_session.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/whatsapp/sending_workflow_panel.h"
#include "app/whatsapp/whatsapp_assistant_state.h"
#include "app/whatsapp/whatsapp_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

// The state is held through a QPointer, so the page may outlive it and checks it before later use.
// The flows are a bare reference and must stay alive as long as the page does.
WhatsAppSettingsPage::WhatsAppSettingsPage(
    WhatsAppAssistantState &state, WhatsAppConnectionFlows &flows, QWidget *parent)
    : QWidget(parent)
    , state_(&state)
    , flows_(flows)
{
    setObjectName(QStringLiteral("whatsapp-settings-page"));
    const PageContext &context = state.context();
    setLayoutDirection(context.direction());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // connect_ and remove_ are created together or not at all; render() relies on this and tests
    // only connect_ before touching both. The role is read once here, so a page already open keeps
    // its set of buttons.
    if (ownsWhatsAppConnection(context.session().role())) {
        // Created without a text: render() gives it one, as the wording depends on whether a
        // connection is configured.
        connect_ = assistant::button({}, outlinedIcon("phone"), false, content);
        connect_->setObjectName(QStringLiteral("wa-settings-connect"));
        QObject::connect(connect_, &QPushButton::clicked, this, [this] { flows_.connectOfficeNumber(); });
        column->addWidget(connect_, 0, Qt::AlignLeading);
        remove_ = assistant::button(context.text(u"حذف ربط الحساب", u"Remove linked account"),
            outlinedIcon("link_off"), false, content);
        remove_->setObjectName(QStringLiteral("wa-settings-remove"));
        QObject::connect(
            remove_, &QPushButton::clicked, &flows_, &WhatsAppConnectionFlows::removeFromSettings);
        // The page closes itself after a removal; gone before it ends, it hears nothing.
        QObject::connect(&flows_, &WhatsAppConnectionFlows::removalEnded, this, [this] { finish(Json()); });
        column->addWidget(remove_, 0, Qt::AlignLeading);
    }
    // The task awaits nothing and ends once load() has returned. The rows are not redrawn from
    // here but by the changed signal. state_ is tested when the task runs, because the panel keeps
    // this function past the constructor.
    std::function<Task<>()> reload = [this]() -> Task<> {
        if (state_) {
            state_->load();
        }
        co_return;
    };
    workflow_ = new WhatsAppWorkflowPanel(
        context, std::move(reload), [] {}, flows_.seams(), content);
    column->addWidget(workflow_);
    supportNote_ = plainLabel(
        context.text(u"الربط قيد الإعداد من إدارة المنصة؛ لا تحتاج إعدادات تقنية.",
            u"Connection is being prepared by platform support; no technical configuration is needed."),
        content, "wa-settings-support-note");
    column->addWidget(supportNote_);
    // The same pairing as for the owner's buttons: platformOnce_ and officeSupport_ are both set
    // or both null, and render() tests only the first.
    if (context.session().role() == u"PLATFORM_OWNER") {
        // Collapsed: support uses it once, offices never.
        auto *toggle
            = assistant::button(context.text(u"إعداد الربط للمنصة", u"Platform connection configuration"),
                outlinedIcon("expand_more"), false, content);
        toggle->setObjectName(QStringLiteral("wa-settings-platform"));
        toggle->setCheckable(true);
        column->addWidget(toggle, 0, Qt::AlignLeading);
        auto *inside = new QWidget(content);
        inside->setObjectName(QStringLiteral("wa-settings-platform-body"));
        // Hidden explicitly to match the toggle, which starts unchecked; a child hidden this way
        // stays hidden when the page is shown. From then on toggled(bool) drives setVisible
        // directly.
        inside->hide();
        auto *buttons = new QVBoxLayout(inside);
        platformOnce_ = assistant::button(
            context.text(u"إعداد ربط المنصة مرة واحدة", u"Configure platform connection once"),
            outlinedIcon("settings"), false, inside);
        platformOnce_->setObjectName(QStringLiteral("wa-settings-platform-once"));
        platformOnce_->setFlat(true);
        officeSupport_
            = assistant::button(context.text(u"إعداد مكتب متقدم للدعم", u"Advanced office support setup"),
                outlinedIcon("support_agent"), false, inside);
        officeSupport_->setObjectName(QStringLiteral("wa-settings-office-setup"));
        officeSupport_->setFlat(true);
        buttons->addWidget(platformOnce_, 0, Qt::AlignLeading);
        buttons->addWidget(officeSupport_, 0, Qt::AlignLeading);
        column->addWidget(inside);
        QObject::connect(toggle, &QPushButton::toggled, inside, &QWidget::setVisible);
        // Both setup flows are started through the state's run(), so a click after the state is
        // gone does nothing.
        QObject::connect(platformOnce_, &QPushButton::clicked, this, [this] {
            if (state_) {
                state_->run(flows_.platformSetup());
            }
        });
        QObject::connect(officeSupport_, &QPushButton::clicked, this, [this] {
            if (state_) {
                state_->run(flows_.setup());
            }
        });
    }
    column->addStretch();
    // The rows follow the page's state while this page is open.
    QObject::connect(&state, &PageController::changed, this, [this] { render(); });
    // The first drawing, needed because changed may not fire for some time and connect_ has no
    // text until then.
    render();
}

// Safe to call repeatedly: it only sets properties on existing widgets and creates nothing.
void WhatsAppSettingsPage::render()
{
    if (!state_) {
        return;
    }
    const PageContext &context = state_->context();
    const Json &connection = state_->connection();
    // Two different tests are used below: the wording of connect_ follows whether a connection is
    // configured, while remove_ follows whether an account is linked.
    const bool configured = connectionConfigured(connection);
    if (connect_) {
        connect_->setText(configured ? context.text(u"تبديل الرقم", u"Switch number")
                                     : context.text(u"ربط الرقم", u"Connect number"));
        remove_->setEnabled(hasLinkedAccount(connection));
    }
    // Shown only if both conditions are false. With signup available, or with a connection already
    // configured, the note is hidden.
    supportNote_->setVisible(!state_->signupAvailable() && !configured);
    if (platformOnce_) {
        platformOnce_->setEnabled(!state_->busy());
        officeSupport_->setEnabled(!state_->busy());
    }
}

// The row belongs to the given parent, while its handlers hold the state and the flows by
// reference. The flows must therefore live as long as both the row and the state. For a role that
// does not own the connection the row holds just the settings button.
QWidget *whatsAppConnectionRow(WhatsAppAssistantState &state, WhatsAppConnectionFlows &flows, QWidget *parent)
{
    const PageContext &context = state.context();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("wa-connection-row"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QPushButton *connectButton = nullptr;
    QPushButton *switchButton = nullptr;
    QPushButton *removeButton = nullptr;
    if (ownsWhatsAppConnection(context.session().role())) {
        connectButton = assistant::button(
            context.text(u"ربط رقم WhatsApp", u"Connect WhatsApp number"), outlinedIcon("phone"), true, row);
        connectButton->setObjectName(QStringLiteral("wa-connect"));
        QObject::connect(
            connectButton, &QPushButton::clicked, &flows, &WhatsAppConnectionFlows::connectOfficeNumber);
        line->addWidget(connectButton);
        switchButton = assistant::button(context.text(u"تبديل حساب WhatsApp", u"Switch WhatsApp account"),
            outlinedIcon("swap_horiz"), false, row);
        switchButton->setObjectName(QStringLiteral("wa-switch"));
        // Switching starts the same flow as a first connection; the two buttons differ only in
        // look and in when they can be used.
        QObject::connect(
            switchButton, &QPushButton::clicked, &flows, &WhatsAppConnectionFlows::connectOfficeNumber);
        line->addWidget(switchButton);
        removeButton = assistant::button(
            context.text(u"حذف ربط الحساب", u"Remove linked account"), outlinedIcon("link_off"), false, row);
        removeButton->setObjectName(QStringLiteral("wa-remove"));
        QObject::connect(removeButton, &QPushButton::clicked, &state,
            [&state, &flows] { state.run(flows.removeOfficeConnection()); });
        line->addWidget(removeButton);
    }
    line->addStretch();
    QPushButton *settings
        = assistant::button(context.text(u"الإعدادات", u"Settings"), outlinedIcon("settings"), false, row);
    settings->setObjectName(QStringLiteral("wa-settings"));
    settings->setFlat(true);
    QObject::connect(
        settings, &QPushButton::clicked, &state, [&state, &flows] { state.run(flows.openSettings()); });
    line->addWidget(settings);
    // Copied into the connection below, so it outlives this function: the button pointers are
    // captured by value, and connectButton stands for all three, which are created together.
    const auto render = [&state, connectButton, switchButton, removeButton] {
        if (!connectButton) {
            return;
        }
        // Linked and busy: connect is hidden, switch and remove are greyed out. Not linked and
        // idle: connect is visible and enabled, the other two stay visible but disabled.
        const bool linked = hasLinkedAccount(state.connection());
        connectButton->setVisible(!linked);
        connectButton->setEnabled(!state.busy());
        switchButton->setEnabled(linked && !state.busy());
        removeButton->setEnabled(linked && !state.busy());
    };
    // With the row as context the connection ends when the row is destroyed, so render never runs
    // on deleted buttons.
    QObject::connect(&state, &PageController::changed, row, render);
    render();
    return row;
}

} // namespace rarade
