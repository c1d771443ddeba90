/*
 * Builds a card with the client's version, two check buttons, a progress bar and a message line. A
 * click passes a command word to the controller, which runs the check and emits changed when it
 * begins and when it ends. refresh then sets the buttons, the bar and the message from the
 * controller's state, so the card keeps no state of its own about a check.
 */
#include "app/office/local_maintenance_card.h"

#include "app/native/installation_script.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

LocalMaintenanceCard::LocalMaintenanceCard(
    const PageContext &context, LocalMaintenanceOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(new LocalMaintenanceController(context, std::move(options), this))
{
    const bool arabic = context.isArabic();
    // Child widgets inherit the direction, so the button row and the labels follow the language
    // without settings of their own.
    setLayoutDirection(context.direction());
    auto *frame = new PlainCard(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    auto *title = new QLabel(inlineText(arabic, "التحديث والصيانة", "Updates and maintenance"), frame);
    title->setObjectName(QStringLiteral("maintenanceTitle"));
    // Changing a copy of the label's font alters the weight alone and keeps its family and size.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // The version is the constant built into this client, so it is shown at once, before any check
    // has run.
    const QString version = QString::fromLatin1(clientVersion);
    auto *line = new QLabel(arabic ? QStringLiteral("الإصدار ") + version
                + QStringLiteral(" — تحديثات موقّعة مع الاحتفاظ بالإصدار السابق. ترقية خادم المكتب منفصلة عن "
                                 "تحديث التطبيق.")
                                   : QStringLiteral("Version ") + version
                + QStringLiteral(
                    " — signed updates retain the previous client. Office server upgrades are separate."),
        frame);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    const QColor ink = context.theme().scheme.primary;
    // The kit has no heart-monitor glyph: the status check shows "info".
    status_ = new QPushButton(
        glyphIcon(filledIcon("info"), 18, ink), inlineText(arabic, "فحص الحالة", "Check status"), frame);
    status_->setObjectName(QStringLiteral("maintenanceStatus"));
    update_ = new QPushButton(glyphIcon(filledIcon("system_update_alt"), 18, ink),
        inlineText(arabic, "البحث عن تحديث", "Check updates"), frame);
    update_->setObjectName(QStringLiteral("maintenanceUpdate"));
    buttons->addWidget(status_);
    buttons->addWidget(update_);
    buttons->addStretch();
    layout->addLayout(buttons);
    progress_ = new QProgressBar(frame);
    // Equal bounds of 0 make the bar a moving busy sign, as a check reports no progress to
    // measure.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    message_ = new QLabel(frame);
    message_->setObjectName(QStringLiteral("maintenanceMessage"));
    message_->setWordWrap(true);
    // The message may hold text taken from the script's answer, which is shown literally and not
    // as markup.
    message_->setTextFormat(Qt::PlainText);
    layout->addWidget(message_);

    // The command word goes unchanged to the script as its argument and also decides how the
    // answer is read, so it must match the spelling that localMaintenanceMessage compares with.
    connect(status_, &QPushButton::clicked, this, [this] { controller_->inspect(QStringLiteral("status")); });
    connect(update_, &QPushButton::clicked, this,
        [this] { controller_->inspect(QStringLiteral("check-update")); });
    connect(controller_, &PageController::changed, this, &LocalMaintenanceCard::refresh);
    // Sets the idle look at the start: both buttons enabled, the bar and the empty message hidden.
    refresh();
}

void LocalMaintenanceCard::refresh()
{
    const bool busy = controller_->busy();
    // Both buttons are locked during either check, because the controller drops a second command
    // instead of queuing it.
    status_->setEnabled(!busy);
    update_->setEnabled(!busy);
    progress_->setVisible(busy);
    // The last message stays visible while a new check runs, since the controller replaces it at
    // the end.
    message_->setVisible(controller_->message().has_value());
    message_->setText(controller_->message().value_or(QString()));
}

} // namespace rarade

#include "moc_local_maintenance_card.cpp"
