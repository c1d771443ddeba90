/*
 * Shows the wait for a phone upload as a modal dialog and turns the controller's signals into the
 * dialog's result. The constructor lays out the texts, the bar and two buttons, connects them,
 * draws the state once and starts the polls. After that, a change in the controller comes back
 * through refresh(), which reads the state afresh, and its answer closes the dialog.
 */
#include "app/dashboard/workbench/phone_wait_dialog.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is a child of the dialog and is deleted with it. The request moves into it, so
// what the dialog needs of the request is read back through state_.
PhoneWaitDialog::PhoneWaitDialog(const PageContext &context, Json request, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , state_(new PhoneWaitController(context, std::move(request), this))
{
    setObjectName(QStringLiteral("phone-upload-wait"));
    setWindowDirection(this, context);
    setModal(true);
    const QString title = context.text(u"الرفع من الهاتف", u"Upload from phone");
    setWindowTitle(title);
    // A fixed width lets the wrapped lines decide the height.
    setFixedWidth(480);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    auto *heading = new UserText(title, TextStyle { .size = 17, .weight = 700 }, this);
    heading->setTextFormat(Qt::PlainText);
    alignAtReadingStart(heading);
    layout->addWidget(heading);

    const QString &line = state_->documentLine();
    if (!line.isEmpty()) {
        auto *document = plainLabel(line, TextStyle { .size = 14, .weight = 600 }, this);
        document->setObjectName(QStringLiteral("phone-upload-document"));
        layout->addWidget(document);
    }
    layout->addWidget(plainLabel(
        context.text(
            u"افتح تطبيق المكتب على هاتفك بالحساب نفسه. ستفتح كاميرا مسح المستند المرتبط بهذه القضية، ثم "
            u"راجعه وأكد رفعه.",
            u"Open the office phone app with the same account to scan this case document, review it and "
            u"confirm upload."),
        TextStyle { .size = 14 }, this));
    layout->addWidget(
        plainLabel(context.text(u"صلاحية الطلب 30 دقيقة. يجب اتصال الجهازين بخادم المكتب المصرح به.",
                       u"Valid for 30 minutes. Both devices must reach the authorized office server."),
            TextStyle { .size = 12, .color = context.theme().scheme.onSurfaceVariant }, this));
    bar_ = busyBar(this, { .name = "phone-upload-waiting" });
    bar_->setMaximumHeight(4);
    layout->addWidget(bar_);
    status_ = plainLabel(
        QString(), TextStyle { .size = 13, .weight = 600, .color = context.theme().scheme.error }, this);
    status_->setObjectName(QStringLiteral("phone-upload-status"));
    layout->addWidget(status_);

    // Buttons of ActionRole neither accept nor reject the dialog by themselves; only the
    // connections below give them an effect.
    auto *buttons = new QDialogButtonBox(this);
    later_
        = buttons->addButton(context.text(u"متابعة لاحقًا", u"Continue later"), QDialogButtonBox::ActionRole);
    later_->setObjectName(QStringLiteral("phone-upload-later"));
    cancel_
        = buttons->addButton(context.text(u"إلغاء الطلب", u"Cancel request"), QDialogButtonBox::ActionRole);
    cancel_->setObjectName(QStringLiteral("phone-upload-cancel"));
    setButtonVariant(cancel_, "text");
    layout->addWidget(buttons);

    // Closes the dialog alone: no cancellation is sent from here.
    connect(later_, &QPushButton::clicked, this, [this] { done(later); });
    // Leaves the dialog open. It closes once the controller answers false, so a cancellation that
    // fails can still show its error.
    connect(cancel_, &QPushButton::clicked, state_, &PhoneWaitController::cancelRequest);
    connect(state_, &PhoneWaitController::answered, this,
        [this](bool arrived) { done(arrived ? completed : later); });
    connect(state_, &PageController::changed, this, &PhoneWaitDialog::refresh);
    // Hides the still empty status line before the dialog is seen. The polls start last, with the
    // signals already connected.
    refresh();
    state_->start();
}

void PhoneWaitDialog::refresh()
{
    const PhoneWaitController &state = *state_;
    bar_->setVisible(!state.done());
    QString status;
    // The final line wins over an error text left from an earlier poll.
    if (state.ended()) {
        status = inlineText(
            context_.isArabic(), u"أُلغي الطلب أو انتهت صلاحيته", u"Request cancelled or expired");
    } else if (state.errorText()) {
        status = *state.errorText();
    }
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    // The width is fixed, so only the height follows the status line as it comes and goes.
    adjustSize();
}

} // namespace rarade

#include "moc_phone_wait_dialog.cpp"
