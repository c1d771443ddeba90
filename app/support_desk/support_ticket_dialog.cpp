/*
 * Shows one support ticket in a modal dialog and passes the user's clicks on to
 * SupportTicketController, which holds the ticket, the busy flag and the texts. Opening the dialog
 * makes showEvent start the load. From then on the controller's changed signal drives refresh,
 * which updates the fixed widgets and builds the ticket's own part anew from the controller's
 * getters. Button and attachment clicks go back to the controller, and their effect comes on
 * screen through the same signal. While the controller is busy the dialog refuses to close.
 */
#include "app/support_desk/support_ticket_dialog.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

namespace {

// Changes the label it is given and returns the same pointer, so that a call can wrap plainLabel()
// right inside add() or addWidget().
QLabel *selectable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel *heading(const QString &text, QWidget *parent, const char *name)
{
    return plainLabel(text, parent, { .name = name, .role = TextRole::titleMedium });
}

} // namespace

SupportTicketDialog::SupportTicketDialog(
    const PageContext &context, QString ticketId, SupportTicketOptions options, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    // Made first, so that its coroutines end before the rest of the dialog is taken down.
    , controller_(new SupportTicketController(context, std::move(ticketId), std::move(options), this))
{
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("SupportTicketDialog"));
    setWindowDirection(this, context);
    setModal(true);
    setFixedWidth(dialogWidth);
    // The height is capped at 760 and at eight tenths of the free screen height: 800 free gives
    // 640, 1000 free gives 800 and so 760. The parent's screen is preferred, as the dialog itself
    // has not been shown yet; with no screen at all the height is 760.
    const QScreen *shownOn = parent ? parent->screen() : screen();
    resize(dialogWidth, shownOn ? std::min(760, shownOn->availableGeometry().height() * 8 / 10) : 760);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    // Only this part scrolls. The closing row is added to the outer layout below it, so the close
    // button stays in view however long the ticket gets.
    ScrollingPart part = scrollingPart(this, { .name = "ticketScroll", .sideways = false });
    outer->addWidget(part.scroll, 1);
    QVBoxLayout *column = part.column;
    busy_ = busyBar(part.content, { .name = "busy", .thin = true });
    column->addWidget(busy_);
    error_ = errorLine(part.content, { .name = "error" });
    column->addWidget(error_);
    queueNotice_ = tintedLabel(QString(), Tint::error, part.content, { .name = "queueNotice" });
    column->addWidget(queueNotice_);
    // The ticket's pieces get a container and layout of their own, because rebuildTicket() empties
    // that whole layout. The busy bar, the error and the queue notice sit outside it and live as
    // long as the dialog.
    auto *ticket = new QWidget(part.content);
    ticket->setObjectName(QStringLiteral("ticket"));
    ticketColumn_ = new QVBoxLayout(ticket);
    ticketColumn_->setContentsMargins(0, 0, 0, 0);
    ticketColumn_->setSpacing(10);
    column->addWidget(ticket);
    column->addStretch();

    auto *closing = new QHBoxLayout;
    closing->setContentsMargins(24, 0, 24, 0);
    closing->addStretch();
    close_ = new QPushButton(strings(QStringLiteral("close")), this);
    close_->setObjectName(QStringLiteral("close"));
    setButtonVariant(close_, "text");
    connect(close_, &QPushButton::clicked, this, &SupportTicketDialog::reject);
    closing->addWidget(close_);
    outer->addLayout(closing);

    connect(controller_, &SupportTicketController::changed, this, &SupportTicketDialog::refresh);
    // Nothing has been signalled yet, so the first state is fetched by hand. The controller starts
    // out busy, which means the bar shows and close is disabled even before the load begins.
    refresh();
}

// A dialog can be shown more than once; this relies on start() ignoring every call after the
// first.
void SupportTicketDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    controller_->start();
}

// A request to close while busy is dropped, not remembered, so the user has to ask again
// afterwards. Each flow of the controller therefore has to end its busy state, on failure too, or
// the dialog stays open.
void SupportTicketDialog::reject()
{
    // Escape, the close button and the window's close all come here.
    if (!controller_->busy()) {
        QDialog::reject();
    }
}

void SupportTicketDialog::refresh()
{
    const bool busy = controller_->busy();
    setWindowTitle(controller_->title());
    busy_->setVisible(busy);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    // The two lines follow different rules: an empty error text hides its label, while the notice
    // goes by whether the optional is set, so a set but empty notice would still be visible.
    queueNotice_->setText(controller_->queueNotice().value_or(QString()));
    queueNotice_->setVisible(controller_->queueNotice().has_value());
    close_->setEnabled(!busy);
    rebuildTicket();
}

void SupportTicketDialog::rebuildTicket()
{
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // the widget is passed to retire() separately. A change signalled during a click brings
    // control here while the clicked button is still in its handler, which is why no widget is
    // deleted on the spot.
    while (QLayoutItem *item = ticketColumn_->takeAt(0)) {
        if (QWidget *piece = item->widget()) {
            retire(piece);
        }
        delete item;
    }
    const Strings &strings = context_.strings();
    const SupportTicketController &ticket = *controller_;
    QWidget *parent = ticketColumn_->parentWidget();
    const bool busy = ticket.busy();
    // Shown at once, not on the layout's later turn, so that what the controller holds is on
    // screen as soon as it changed.
    auto add = [this](QWidget *piece, Qt::Alignment alignment = {}) {
        ticketColumn_->addWidget(piece, 0, alignment);
        piece->show();
    };

    if (ticket.loaded()) {
        add(plainLabel(ticket.stateLine(), parent, { .name = "stateLine", .role = TextRole::titleSmall }));
        add(selectable(plainLabel(ticket.description(), parent, "description")));
        add(plainLabel(ticket.causeLine(), parent, "causeLine"));
        add(plainLabel(ticket.confidenceLine(), parent, "confidenceLine"));

        auto *actions = new WrappingRow(8, parent);
        actions->setObjectName(QStringLiteral("actions"));
        for (const QString &key : ticket.actions()) {
            auto *button = new QPushButton(strings(key), actions);
            button->setObjectName(key);
            setButtonVariant(button, "outlined");
            button->setEnabled(!busy);
            // The key is captured by value, since the list it comes from is gone after the loop.
            // It serves as catalog key for the button's text, as object name and as the action
            // given to act().
            connect(button, &QPushButton::clicked, controller_, [this, key] { controller_->act(key); });
            actions->add(button);
        }
        add(actions);

        add(divider(parent));
        add(heading(strings(QStringLiteral("supportReplies")), parent, "repliesHeading"));
        const RecordListModel &messages = ticket.messages();
        for (int i = 0; i < messages.rowCount(); ++i) {
            auto *inner = new QWidget;
            auto *lines = new QVBoxLayout(inner);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(4);
            // A record without this field yields an invalid variant, which toBool() reads as
            // false, so such a message appears without the internal mark.
            if (messages.value(i, "internal").toBool()) {
                lines->addWidget(tintedLabel(strings(QStringLiteral("internalNote")), Tint::brand, inner,
                    { .name = "internalNote", .role = TextRole::labelLarge }));
            }
            lines->addWidget(selectable(plainLabel(messages.cell(i, 0).toString(), inner, "messageBody")));
            lines->addWidget(tintedLabel(messages.value(i, "created_at").toString(), Tint::muted, inner,
                { .name = "messageTime", .role = TextRole::bodySmall }));
            auto *card = new ReferenceCard(inner, false, false, {}, QMargins(12, 10, 12, 10), parent);
            card->setObjectName(QStringLiteral("message"));
            add(card);
        }

        add(heading(strings(QStringLiteral("supportAttachments")), parent, "attachmentsHeading"));
        const RecordListModel &attachments = ticket.attachments();
        // The clip icons are drawn into pixmaps with this colour, so a changed palette reaches
        // them only when the rows are built again.
        const QColor ink = DesktopPalette::of(this).ink();
        for (int i = 0; i < attachments.rowCount(); ++i) {
            auto *inner = new QWidget;
            auto *line = new QHBoxLayout(inner);
            line->setContentsMargins(0, 0, 0, 0);
            auto *clip = new QLabel(inner);
            clip->setPixmap(glyphIcon(filledIcon("attach_file"), 18, ink).pixmap(18, 18));
            line->addWidget(clip);
            line->addWidget(plainLabel(attachments.cell(i, 0).toString(), inner, "attachmentName"), 1);
            // The row keeps its index, not the record. That index fits the model only as long as
            // the rows are rebuilt whenever the attachments change, so the controller has to emit
            // changed after altering them.
            auto *row = new ReferenceCard(
                inner, false, false, [this, i] { controller_->preview(i); }, QMargins(12, 8, 12, 8), parent);
            row->setObjectName(QStringLiteral("attachment"));
            add(row);
        }

        add(divider(parent));
        add(heading(strings(QStringLiteral("ticketHistory")), parent, "historyHeading"));
        const RecordListModel &transitions = ticket.transitions();
        for (int i = 0; i < transitions.rowCount(); ++i) {
            auto *row = new QWidget(parent);
            row->setObjectName(QStringLiteral("transition"));
            auto *lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(plainLabel(transitions.cell(i, 0).toString(), row, "move"));
            lines->addWidget(tintedLabel(transitions.value(i, "created_at").toString(), Tint::muted, row,
                { .name = "moveTime", .role = TextRole::bodySmall }));
            add(row);
        }
    }

    // Files still on the device stay in sight even when the ticket could not be read, so that
    // they can be sent once the office answers again.
    if (const int queued = ticket.queued(); queued > 0) {
        // With an empty queue none of these three pieces is made. With three files waiting, the
        // count line reads as the catalog text followed by ": 3".
        add(tintedLabel(
            strings(QStringLiteral("queuePrivacy")), Tint::muted, parent, { .name = "queuePrivacy" }));
        add(plainLabel(
            strings(QStringLiteral("recoveryQueue")) + QStringLiteral(": ") + QString::number(queued), parent,
            "queueCount"));
        auto *resume = new QPushButton(strings(QStringLiteral("resumeUploads")), parent);
        resume->setObjectName(QStringLiteral("resumeUploads"));
        setButtonVariant(resume, "outlined");
        resume->setEnabled(!busy);
        connect(resume, &QPushButton::clicked, controller_, &SupportTicketController::resumeUploads);
        // The alignment keeps the button at its own width on the leading side; without it the
        // column would stretch it across the dialog.
        add(resume, Qt::AlignLeading);
    }
}

// The parameters are taken by value because they live in the coroutine's frame across the wait,
// where a reference could outlast its target. open() returns at once instead of running a nested
// event loop, so the waiting is left to awaitDialog(). As the dialog deletes itself on closing,
// its pointer must not be used after the co_await.
Task<> openSupportTicket(QWidget *parent, PageContext context, QString ticketId, SupportTicketOptions options)
{
    auto *dialog = new SupportTicketDialog(context, std::move(ticketId), std::move(options), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace rarade

#include "moc_support_ticket_dialog.cpp"
