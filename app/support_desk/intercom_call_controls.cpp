/*
 * Draws the controls of an office call: who it is with, its status, and buttons to answer, mute
 * and hang up. The constructor makes every widget once and sets what stays fixed, while refresh
 * derives the rest from the controller, at the start and again on each changed signal. A press
 * only calls the controller, so the card alters when the controller reports back and not by the
 * press itself.
 */
#include "app/support_desk/intercom_call_controls.h"

#include "app/support_desk/intercom_controller.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is held by reference and not owned, so it must outlive this widget. The
// connections have the widget as their context and end with it.
OfficeIntercomCallControls::OfficeIntercomCallControls(
    OfficeIntercomController &controller, bool arabic, QWidget *parent)
    : QWidget(parent)
    , controller_(controller)
    , arabic_(arabic)
    , title_(new QLabel(this))
    , icon_(new QLabel(this))
    , peer_(new QLabel(this))
    , listenOnly_(new QLabel(this))
    , status_(new QLabel(this))
    , answer_(new QPushButton(inlineText(arabic, "رد", "Answer"), this))
    , mute_(new QPushButton(this))
    , hangup_(new QPushButton(this))
{
    setLayoutDirection(readingDirection(arabic));
    const Theme &theme = Theme::of(this);
    title_->setObjectName(QStringLiteral("intercom-title"));
    title_->setFont(theme.font(TextRole::titleMedium));
    peer_->setObjectName(QStringLiteral("intercom-peer"));
    // A name containing markup is shown letter for letter.
    peer_->setTextFormat(Qt::PlainText);
    // A name in Latin letters still starts at the reading side of the card.
    peer_->setAlignment((arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QFont bold = peer_->font();
    bold.setBold(true);
    peer_->setFont(bold);
    listenOnly_->setObjectName(QStringLiteral("intercom-listen-only"));
    listenOnly_->setText(
        inlineText(arabic, "وضع الاستماع فقط — الميكروفون غير متاح", "Listen only — microphone unavailable"));
    listenOnly_->setWordWrap(true);
    status_->setObjectName(QStringLiteral("intercom-call-status"));
    answer_->setObjectName(QStringLiteral("intercom-answer"));
    answer_->setIcon(glyphIcon(filledIcon("call"), 18, theme.scheme.secondary));
    mute_->setObjectName(QStringLiteral("intercom-mute"));
    // The button carries an icon without text, so the tooltip is what names it.
    mute_->setToolTip(inlineText(arabic, "كتم الميكروفون", "Mute microphone"));
    hangup_->setObjectName(QStringLiteral("intercom-hangup"));
    hangup_->setIcon(glyphIcon(filledIcon("call_end"), 18, theme.scheme.error));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_);
    auto *who = new QHBoxLayout;
    who->addWidget(icon_);
    who->addWidget(peer_, 1);
    layout->addLayout(who);
    layout->addWidget(listenOnly_);
    layout->addWidget(status_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(answer_);
    buttons->addWidget(mute_);
    buttons->addWidget(hangup_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(answer_, &QPushButton::clicked, this, [this] { controller_.accept(); });
    connect(mute_, &QPushButton::clicked, this, [this] { controller_.toggleMute(); });
    connect(hangup_, &QPushButton::clicked, this, [this] { controller_.hangup(); });
    connect(&controller_, &OfficeIntercomController::changed, this, &OfficeIntercomCallControls::refresh);
    refresh();
}

// Works from the controller's present state alone, so repeated calls do no harm.
void OfficeIntercomCallControls::refresh()
{
    const Theme &theme = Theme::of(this);
    // Both conditions are needed. An outgoing call that is ringing gives false here, so it shows
    // "Connecting…" and "End" and offers no Answer button.
    const bool ringingIn = controller_.incoming() && controller_.ringing();
    title_->setText(ringingIn ? inlineText(arabic_, "مكالمة داخلية واردة", "Incoming internal call")
                              : inlineText(arabic_, "الإنتركوم الداخلي", "Office intercom"));
    // Depends on direction alone, so an incoming call keeps its received icon after it has been
    // answered.
    icon_->setPixmap(glyphIcon(filledIcon(controller_.incoming() ? "call_received" : "phone_in_talk"), 20,
        theme.scheme.onSurfaceVariant)
                         .pixmap(20, 20));
    peer_->setText(controller_.peerName());
    // Shown only once there is a peer but no local stream; before a peer exists, a missing stream
    // says nothing yet.
    listenOnly_->setVisible(controller_.hasPeer() && !controller_.hasLocalStream());
    // Tested first, so a connected call reads as connected whatever the ringing state says.
    if (controller_.connected()) {
        status_->setText(inlineText(arabic_, "مكالمة صوتية جارية", "Audio call connected"));
    } else if (ringingIn) {
        status_->setText(inlineText(arabic_, "الزميل بانتظار ردك", "Your colleague is waiting"));
    } else {
        status_->setText(inlineText(arabic_, "جارٍ الاتصال…", "Connecting…"));
    }
    answer_->setVisible(ringingIn);
    // While the controller's message is "preparing" the button stays visible but cannot be
    // pressed.
    answer_->setEnabled(controller_.message() != u"preparing");
    // In a connected call this is the exact opposite of the listen-only line: with a peer and no
    // local stream the line shows and the mute button is hidden, as there is no microphone to
    // mute.
    mute_->setVisible(controller_.connected() && (!controller_.hasPeer() || controller_.hasLocalStream()));
    // The icon shows the present state, not what a press would do: a crossed-out microphone means
    // already muted.
    mute_->setIcon(
        glyphIcon(filledIcon(controller_.muted() ? "mic_off" : "mic"), 18, theme.scheme.onSurfaceVariant));
    // Declining and ending are the same call to hangup(); only the wording differs.
    hangup_->setText(ringingIn ? inlineText(arabic_, "رفض", "Decline") : inlineText(arabic_, "إنهاء", "End"));
}

} // namespace rarade

#include "moc_intercom_call_controls.cpp"
