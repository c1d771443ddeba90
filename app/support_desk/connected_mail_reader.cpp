/*
 * Shows one message as a stack of pages: loading at index 0, the error at index 1 and, once read,
 * the message itself. The controller starts reading as it is made, and each changed signal runs
 * redraw, which drops the old message view and chooses a page from the controller's state. The
 * loading and error pages last as long as the reader, while the message page is built again
 * whenever it is to be shown.
 */
#include "app/support_desk/connected_mail_reader.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/reading_direction.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Server text: selectable, never read as markup.
QLabel *selectable(QLabel *label)
{
    // A QLabel's default format guesses whether its text is rich, so "<b>x</b>" would be drawn as
    // a bold x. The plain format shows the tags as they came.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

ConnectedMailReader::ConnectedMailReader(
    const PageContext &context, QString messageId, bool arabic, QWidget *parent)
    : QWidget(parent)
    , controller_(new ConnectedMailReaderController(context, std::move(messageId), arabic, this))
{
    setObjectName(QStringLiteral("ConnectedMailReader"));
    setWindowTitle(inlineText(arabic, "قراءة الرسالة", "Read message"));
    setLayoutDirection(readingDirection(arabic));
    stack_ = loadingStack(this, { .name = "messageLoading" });

    // Must be the first page added after loadingStack, because redraw selects it by the fixed
    // index 1. A page added ahead of it would be shown in place of errors.
    auto *failed = new QWidget(stack_);
    auto *failedCentre = new QGridLayout(failed);
    error_ = new QPushButton(failed);
    error_->setObjectName(QStringLiteral("messageError"));
    error_->setFlat(true);
    tint(error_, Tint::error);
    connect(error_, &QPushButton::clicked, controller_, [this] { controller_->load(); });
    failedCentre->addWidget(error_, 0, 0, Qt::AlignCenter);
    stack_->addWidget(failed);

    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    // The controller already emitted changed from its own constructor, before the connection above
    // existed, so its state has to be fetched once by hand.
    redraw();
}

// The old message view goes first in every case, so text of an earlier message is not left in the
// stack during a reload or after an error.
void ConnectedMailReader::redraw()
{
    if (message_) {
        // removeWidget only takes the view out of the stack and does not delete it, hence the
        // retire. Clearing message_ keeps the next redraw from handling the same view twice.
        stack_->removeWidget(message_);
        retire(message_);
        message_ = nullptr;
    }
    // Loading wins over an error and an error over a message, so the controller must clear loading
    // before its error or message can appear.
    if (controller_->loading()) {
        stack_->setCurrentIndex(0);
    } else if (controller_->error()) {
        error_->setText(*controller_->error());
        stack_->setCurrentIndex(1);
    } else if (controller_->message()) {
        message_ = messageView(*controller_->message());
        stack_->addWidget(message_);
        stack_->setCurrentWidget(message_);
    }
}

// Attachments come from the controller's model, not from the argument, so the model must already
// hold this message's rows when changed is emitted.
QWidget *ConnectedMailReader::messageView(const ConnectedMailReaderController::Message &message)
{
    const bool arabic = controller_->arabic();
    auto *view = new QWidget(stack_);
    view->setObjectName(QStringLiteral("message"));
    QVBoxLayout *column = scrollingColumn(view);
    column->addWidget(selectable(
        plainLabel(message.subject, view, { .name = "subject", .role = TextRole::headlineSmall })));
    column->addWidget(selectable(plainLabel(
        inlineText(arabic, "من", "From") + QStringLiteral(": ") + isolatedRun(message.from), view, "from")));
    column->addWidget(selectable(plainLabel(
        inlineText(arabic, "إلى", "To") + QStringLiteral(": ") + isolatedRun(message.to), view, "to")));
    column->addWidget(selectable(tintedLabel(message.date, Tint::muted, view, { .name = "date" })));
    column->addWidget(dividerLine(view));
    if (message.incomplete) {
        column->addWidget(tintedLabel(inlineText(arabic, "قد يكون نص الرسالة غير مكتمل؛ لم تُحمّل بعض الأجزاء.",
                                          "Message text may be incomplete; some parts were not loaded."),
            Tint::error, view, { .name = "incomplete" }));
    }
    column->addWidget(
        selectable(plainLabel(message.text, view, { .name = "text", .role = TextRole::bodyLarge })));
    const RecordListModel &attachments = controller_->attachments();
    // Without attachments neither the divider nor the heading is drawn.
    if (attachments.rowCount() > 0) {
        column->addWidget(dividerLine(view));
        QLabel *heading
            = plainLabel(inlineText(arabic, "المرفقات — أسماء الملفات", "Attachments — file names"), view,
                { .name = "attachmentsHeading", .role = TextRole::titleSmall });
        // font() gives a copy, so the change takes effect only through setFont.
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        for (int row = 0; row < attachments.rowCount(); ++row) {
            auto *line = new QWidget(view);
            line->setObjectName(QStringLiteral("attachment"));
            auto *across = new QHBoxLayout(line);
            across->setContentsMargins(0, 0, 0, 0);
            across->addWidget(
                new GlyphIcon(outlinedIcon("attach_file"), 20, tintColour(this, Tint::muted), line), 0,
                Qt::AlignTop);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            // Cells 0 and 1 follow the column order set in the controller's constructor: the name,
            // then the size text, which is a dash when the size is not a number.
            texts->addWidget(
                selectable(plainLabel(attachments.cell(row, 0).toString(), line, "attachmentName")));
            texts->addWidget(selectable(tintedLabel(attachments.cell(row, 1).toString(), Tint::muted, line,
                { .name = "attachmentSize", .role = TextRole::bodySmall })));
            across->addLayout(texts, 1);
            column->addWidget(line);
        }
    }
    column->addStretch();
    return view;
}

} // namespace rarade

#include "moc_connected_mail_reader.cpp"
