/*
 * Lays out the development chat and mirrors its controller: a model reset redraws the message
 * cards, and the change signal refreshes the controls, error, usage and input text. Text flows
 * both ways, since typing is passed to the controller at once, while the controller clears the
 * field on sending and refills it after a failure. The controller's setter stays silent and the
 * page writes the field only when the texts differ, so the two do not chase each other.
 */
#include "app/platform/platform_chat_page.h"

#include "app/modules/owner_password.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_bulletins.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rarade {

PlatformChatPage::PlatformChatPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new PlatformChatController(context, this))
{
    setObjectName(QStringLiteral("platform-chat"));
    const bool arabic = context.isArabic();
    const Theme &theme = context.theme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);

    auto *actions = new QHBoxLayout;
    settings_ = new QPushButton(inlineText(arabic, u"إعداد API", u"API settings"), this);
    settings_->setObjectName(QStringLiteral("chat-settings"));
    settings_->setIcon(glyphIcon(filledIcon("key"), 20, theme.scheme.primary));
    setButtonVariant(settings_, "text");
    new_ = new QPushButton(inlineText(arabic, u"محادثة جديدة", u"New conversation"), this);
    new_->setObjectName(QStringLiteral("chat-new"));
    setButtonVariant(new_, "text");
    actions->addWidget(settings_);
    actions->addWidget(new_);
    actions->addStretch(1);
    layout->addLayout(actions);

    layout->addWidget(
        tintedLabel(inlineText(arabic,
                        u"مساعد التطوير — تُرسل رسائلك عند الضغط على إرسال. لا يقرأ ملفات المشروع ولا "
                        u"ينفذ التعديلات تلقائيًا. سجل هذه المحادثة في الذاكرة حتى مغادرتها.",
                        u"Development assistant — sends your messages when you press Send. No "
                        u"automatic project file access or execution. This chat stays in memory "
                        u"until you leave."),
            Tint::muted, this, { .name = "chat-note" }));

    ScrollingOptions scrolling;
    scrolling.name = "chat-conversation";
    scrolling.seeThrough = true;
    scrolling.sideways = false;
    scrolling.margins = QMargins(0, 4, 0, 4);
    ScrollingPart part = scrollingPart(this, scrolling);
    cards_ = part.column;
    // Fills the column until the first model reset; rebuildCards() then removes it and adds its
    // own.
    cards_->addStretch(1);
    layout->addWidget(part.scroll, 1);
    // The newest message stays in sight as the conversation grows.
    QScrollBar *bar = part.scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int maximum) { bar->setValue(maximum); });

    BusyBarOptions busy;
    busy.name = "chat-sending";
    busy.thin = true;
    busy_ = busyBar(this, busy);
    layout->addWidget(busy_);
    error_ = errorLine(this, { .name = "chat-error" });
    layout->addWidget(error_);
    usage_ = plainLabel(QString(), this, "chat-usage");
    QFont small = usage_->font();
    small.setPixelSize(11);
    usage_->setFont(small);
    layout->addWidget(usage_);

    auto *inputRow = new QHBoxLayout;
    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("chat-input"));
    input_->setPlaceholderText(
        inlineText(arabic, u"اكتب طلب التطوير هنا", u"Write your development request"));
    // Tab moves on to the next control instead of being typed into the text, so the keyboard can
    // leave the field.
    input_->setTabChangesFocus(true);
    alignAtReadingStart(input_);
    const QFontMetrics metrics(input_->font());
    // Room for three lines plus the frame and document margin on both edges and 4 spare pixels:
    // with a line spacing of 17, a frame of 1 and a margin of 4 that is 51 + 2 + 8 + 4 = 65.
    input_->setFixedHeight(metrics.lineSpacing() * 3 + 2 * input_->frameWidth()
        + 2 * int(input_->document()->documentMargin()) + 4);
    inputRow->addWidget(input_, 1);
    send_ = new QPushButton(inlineText(arabic, u"إرسال", u"Send"), this);
    send_->setObjectName(QStringLiteral("chat-send"));
    setButtonVariant(send_, "filled");
    inputRow->addWidget(send_, 0, Qt::AlignBottom);
    layout->addLayout(inputRow);

    // An overlong paste is cut in the field itself, so that what the owner sees is what will be
    // sent. Setting the shortened text emits textChanged again, and that nested call passes it to
    // the controller, which is why the outer one returns without doing so. The cursor is moved
    // because setPlainText() puts it back at the start.
    connect(input_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = input_->toPlainText();
        if (text.size() > platform_chat::inputLimit) {
            input_->setPlainText(text.left(platform_chat::inputLimit));
            input_->moveCursor(QTextCursor::End);
            return;
        }
        controller_->setInput(text);
    });
    connect(send_, &QPushButton::clicked, this, [this] { controller_->run(controller_->send()); });
    connect(new_, &QPushButton::clicked, this, [this] { controller_->newConversation(); });
    connect(settings_, &QPushButton::clicked, this, [this] { controller_->run(controller_->settings()); });
    connect(controller_, &PageController::changed, this, &PlatformChatPage::redraw);
    connect(&controller_->messages(), &QAbstractItemModel::modelReset, this, &PlatformChatPage::rebuildCards);
    redraw();
}

// Reads everything afresh from the controller, so it can run at any time and in any order with
// rebuildCards().
void PlatformChatPage::redraw()
{
    const bool sending = controller_->sending();
    // The input is locked along with the buttons, as text typed during a send would be overwritten
    // if the question had to be put back. Reading or saving the settings does not lock them; the
    // controller ignores a second press itself.
    for (QWidget *control : std::initializer_list<QWidget *> { send_, input_, settings_, new_ }) {
        control->setEnabled(!sending);
    }
    busy_->setVisible(sending);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    usage_->setText(controller_->usage());
    usage_->setVisible(!controller_->usage().isEmpty());
    // Rewriting equal text would throw the cursor to the end and drop the undo history on each
    // redraw. The texts differ after a send has cleared the input or a failure has restored the
    // question, which comes back trimmed.
    if (input_->toPlainText() != controller_->input()) {
        input_->setPlainText(controller_->input());
        input_->moveCursor(QTextCursor::End);
    }
}

// Each message sits in a row layout of its own, so clearing takes two levels: first the row's
// widgets and stretches, then the row. Deleting a layout does not delete the widgets it arranged,
// so the cards are retired by hand.
void PlatformChatPage::rebuildCards()
{
    while (cards_->count() > 0) {
        QLayoutItem *item = cards_->takeAt(0);
        // The closing stretch has no layout inside and is simply deleted.
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *inner = row->takeAt(0)) {
                if (inner->widget()) {
                    retire(inner->widget());
                }
                delete inner;
            }
        }
        delete item;
    }
    const RecordListModel &messages = controller_->messages();
    const Theme &theme = Theme::of(this);
    const QColor questionTint = withAlpha(theme.platform.red, 24);
    // A theme may leave its card colour unset; the plain surface colour stands in for it then.
    const QColor replyTint = theme.card.color.value_or(theme.scheme.surface);
    for (int row = 0; row < messages.rowCount(); ++row) {
        const bool question = messages.value(row, "role").toString() == u"user";
        const QString text = messages.value(row, "content").toString();
        auto *card = new TintedBox(text, question ? questionTint : replyTint, nullptr);
        card->setObjectName(QLatin1String(question ? "chat-question" : "chat-reply"));
        card->setMaximumWidth(850);
        // The label inside the box is reached by object name, so this string must match the one
        // the box gives it.
        auto *label = card->findChild<QLabel *>(QStringLiteral("tinted-box-text"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        bulletins::ownDirection(label, text);
        auto *line = new QHBoxLayout;
        // The side of the stretch tells the speakers apart: before the card for a question, after
        // it for a reply. The card's factor of 3 against 1 gives it about 750 pixels in a row of
        // 1000, while in a row of 1200 its share of 900 is capped at the maximum of 850.
        if (question) {
            line->addStretch(1);
        }
        line->addWidget(card, 3);
        if (!question) {
            line->addStretch(1);
        }
        // The card gets its parent here, when its row joins a layout that already belongs to a
        // widget.
        cards_->addLayout(line);
    }
    cards_->addStretch(1);
}

} // namespace rarade

#include "moc_platform_chat_page.cpp"
