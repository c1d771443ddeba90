/*
 * Draws the list of reminders that a ManualTasksController holds and passes clicks back to it. The
 * constructor builds the fixed parts once: header, busy bar, error, empty note and footer. The
 * cards are thrown away and made again by render() on each changed() of the controller. A button
 * carries just its row number, which fits because the controller emits changed() after it replaces
 * or clears its rows. No task data is kept in the widget itself.
 */
#include "app/whatsapp/manual_tasks.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme_whatsapp.h"
#include "app/whatsapp/manual_tasks_controller.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Plain text is set because the labels also show names and message bodies from the server: by
// default QLabel guesses the format, and text that looks like markup would be rendered as such.
QLabel *plainLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The body to at most `lines` lines, the last one ending in an ellipsis when more is left.
QString bodyLines(const QLabel *label, const QString &body, int lines, int width)
{
    // Measuring and cutting both work on this form of the text, so the result is cut from what was
    // measured.
    const QString text = text_cut::shown(body);
    const QFontMetrics metrics(label->font());
    // The rectangle's height of 1 << 20 is there to leave the wrapped text free to grow; just the
    // width limits it. With a line spacing of 18 and two lines allowed, a body of three lines
    // needs about 54 against 36 and has to be cut.
    if (metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height()
        <= lines * metrics.lineSpacing()) {
        return text;
    }
    // Longest prefix that fits with the ellipsis.
    qsizetype low = 0;
    qsizetype high = text.size();
    const QString ellipsis = QStringLiteral("…");
    // Binary search: low is a length known to fit, or 0, and high is the longest still possible.
    // Rounding mid up is what makes low advance when the two are neighbours; rounded down, the
    // loop would not end. With 10 characters of which 6 fit, mid runs 5, 8, 6, 7 and both ends
    // meet at 6. If no prefix fits, the ellipsis stands alone.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        const int height
            = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text.left(mid) + ellipsis)
                  .height();
        if (height <= lines * metrics.lineSpacing()) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return text.left(low) + ellipsis;
}

} // namespace

// The controller is a child of this widget and goes with it. It starts its first load inside its
// own constructor, before this one has made a single label.
WhatsAppManualTasks::WhatsAppManualTasks(
    const PageContext &context, bool compact, LinkOpener opener, QWidget *parent)
    : QWidget(parent)
    , controller_(new ManualTasksController(context, compact, std::move(opener), this))
{
    const bool ar = context.isArabic();
    setLayoutDirection(context.direction());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("whatsapp-manual-tasks"));
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);

    auto *header = new QHBoxLayout();
    auto *title = plainLabel(
        inlineText(ar, "رسائل تحتاج إلى إرسال", "Messages needing sending"), "manual-title", frame);
    title->setWordWrap(false);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    refresh_ = new QPushButton(inlineText(ar, "تحديث", "Refresh"), frame);
    refresh_->setObjectName(QStringLiteral("manual-refresh"));
    connect(refresh_, &QPushButton::clicked, controller_, &ManualTasksController::load);
    header->addWidget(refresh_);
    column->addLayout(header);

    auto *bar = new QProgressBar(frame);
    bar->setObjectName(QStringLiteral("manual-loading"));
    // Minimum and maximum both 0 make QProgressBar show a moving busy bar without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    busy_ = bar;
    column->addWidget(busy_);

    error_ = plainLabel(QString(), "manual-error", frame);
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, context.theme().scheme.error);
    error_->setPalette(errorPalette);
    column->addWidget(error_);
    empty_ = plainLabel(
        inlineText(ar, "لا توجد رسائل تذكير مستحقة ضمن صلاحياتك", "No due reminders within your permissions"),
        "manual-empty", frame);
    column->addWidget(empty_);
    cards_ = new QWidget(frame);
    cardColumn_ = new QVBoxLayout(cards_);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cards_);
    more_ = plainLabel(inlineText(ar, "بقية الرسائل في صفحة واتساب", "More messages on the WhatsApp page"),
        "manual-more", frame);
    column->addWidget(more_);

    // Connected after the widgets exist, since render() touches them. A change emitted before this
    // point has no receiver; the direct call below catches up with it.
    connect(controller_, &PageController::changed, this, &WhatsAppManualTasks::render);
    render();
}

void WhatsAppManualTasks::render()
{
    const ManualTasksController &c = *controller_;
    const PageContext &context = c.context();
    const bool ar = context.isArabic();
    const WhatsAppColours colours = whatsAppColours(context.theme());
    // A send blocks the refresh button, a load does not: the load shows in the bar alone.
    refresh_->setEnabled(!c.busy());
    busy_->setVisible(c.loading());
    error_->setText(c.error().value_or(QString()));
    error_->setVisible(c.error().has_value());
    // An empty list counts as "nothing due" just after a load that worked; during a load or after
    // a failure the note would claim too much.
    empty_->setVisible(!c.loading() && c.tasks().rowCount() == 0 && !c.error());
    more_->setVisible(c.more());

    // takeAt hands the item over to the caller and leaves its widget a child of cards_, so both
    // have to be deleted here or old cards would pile up behind the new ones.
    while (QLayoutItem *item = cardColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RecordListModel &tasks = c.tasks();
    // The text column beside the send button; a fair guess before the first layout.
    const int width = std::max(360, cards_->width() - 220);
    // cards() may be lower than the row count; the rows after it are not drawn. The text width
    // used below is 580 for a cards_ width of 800, and no less than 360, so a width of 500 gives
    // 360 and not 280.
    for (int row = 0; row < c.cards(); ++row) {
        const QString id = tasks.value(row, "id").toString();
        auto *card = new QFrame(cards_);
        card->setObjectName(QStringLiteral("manual-task-") + id);
        const QColor border = tasks.value(row, "mine").toBool() ? colours.mineBorder : colours.otherBorder;
        // The rule names this one frame. QLabel derives from QFrame, so a bare QFrame rule would
        // draw the border round each label inside the card as well.
        card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 6px; }")
                                .arg(card->objectName(), border.name()));
        auto *line = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout();
        QLabel *heading = plainLabel(tasks.value(row, "heading").toString(), "manual-heading", card);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        texts->addWidget(heading);
        texts->addWidget(plainLabel(tasks.value(row, "lawyer").toString(), "manual-lawyer", card));
        const QString full = tasks.value(row, "body").toString();
        // Made empty first because bodyLines needs the label's font to measure with.
        QLabel *body = plainLabel(QString(), "manual-body", card);
        const int lines = c.compact() ? 2 : 4;
        body->setText(bodyLines(body, full, lines, width));
        // Never more lines than the form shows, whatever width the card gets after this.
        body->setMaximumHeight(lines * QFontMetrics(body->font()).lineSpacing());
        text_cut::keepFull(body, full, 0);
        texts->addWidget(body);
        line->addLayout(texts, 1);
        // A task reserved by the user still gets the send button, labelled as a continuation. One
        // reserved by somebody else shows the holder in its place.
        if (!tasks.value(row, "heldByOther").toBool()) {
            auto *send = new QPushButton(tasks.value(row, "sendLabel").toString(), card);
            send->setObjectName(QStringLiteral("manual-send-") + id);
            send->setEnabled(!c.busy() && c.mayWrite());
            // The row is the model row, as the loop starts at 0 and skips none; the next render()
            // replaces this button together with its number.
            connect(send, &QPushButton::clicked, controller_, [this, row] { controller_->send(row); });
            line->addWidget(send, 0, Qt::AlignTop);
        } else {
            auto *holder = new QVBoxLayout();
            holder->addWidget(plainLabel(tasks.value(row, "holder").toString(), "manual-holder", card));
            // Needs both an expired reservation and a role that may recover; otherwise the
            // holder's name stands alone.
            if (tasks.value(row, "stale").toBool() && c.mayRecover()) {
                auto *review = new QPushButton(
                    inlineText(ar, "مراجعة الحجز القديم", "Review stale reservation"), card);
                review->setObjectName(QStringLiteral("manual-recover-") + id);
                review->setFlat(true);
                review->setEnabled(!c.busy());
                connect(
                    review, &QPushButton::clicked, controller_, [this, row] { controller_->recover(row); });
                holder->addWidget(review);
            }
            line->addLayout(holder);
        }
        cardColumn_->addWidget(card);
    }
}

} // namespace rarade

#include "moc_manual_tasks.cpp"
