/*
 * Builds the Gmail widgets once, for mailbox or settings mode, and keeps them in step with a
 * ConnectedChannelsController that it makes as its child. Button presses go straight to controller
 * methods, and the page changes only when the controller signals back. Two signals split the work:
 * changed updates status lines, texts and enabled states, while rowsChanged of the message model
 * rebuilds the message cards. Pointers to the other mode's controls stay null, and redraw takes
 * that null as the sign that a control is absent.
 */
#include "app/support_desk/connected_channels_page.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/reading_direction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Returns the label it was given, so a call can wrap a label factory inside addWidget.
QLabel *selectable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

// The controller is made before the body runs, because both build methods read the language and
// rights from it and connect buttons to it.
ConnectedChannelsPage::ConnectedChannelsPage(const PageContext &context, bool arabic, bool settingsMode,
    ConnectedChannelsOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(new ConnectedChannelsController(context, arabic, settingsMode, std::move(options), this))
{
    setObjectName(QStringLiteral("ConnectedChannelsPage"));
    setLayoutDirection(readingDirection(arabic));
    // Must come before buildSettings, which reads windowTitle() back for its heading; set later,
    // the heading would be empty.
    if (settingsMode) {
        setWindowTitle(inlineText(arabic, "إعدادات Gmail", "Gmail settings"));
    }
    QVBoxLayout *column = scrollingColumn(this);
    if (settingsMode) {
        buildSettings(column);
    } else {
        buildMailbox(column);
    }
    // busy_, error_ and info_ have no null default and redraw uses them untested, so both modes
    // must make them before the first redraw.
    busy_ = busyBar(this, { .name = "mailBusy", .thin = true });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "mailError" });
    column->addWidget(error_);
    info_ = plainLabel(QString(), this, "mailInfo");
    column->addWidget(info_);
    if (!settingsMode) {
        empty_ = tintedLabel(QString(), Tint::muted, this, { .name = "mailEmpty" });
        column->addWidget(empty_);
        list_ = new QWidget(this);
        list_->setObjectName(QStringLiteral("messages"));
        listColumn_ = new QVBoxLayout(list_);
        listColumn_->setContentsMargins(0, 0, 0, 0);
        listColumn_->setSpacing(8);
        column->addWidget(list_);
        // Connected in mailbox mode only, since redrawMessages uses listColumn_ without a null
        // test. Keeping it apart from changed means that a new busy or error state does not
        // rebuild the cards.
        connect(&controller_->messages(), &RecordListModel::rowsChanged, this, [this] { redrawMessages(); });
        // An in-process office (the demo) may have answered while the controller was made.
        redrawMessages();
    }
    column->addStretch();
    // The first redraw gives the controls their starting state; until then connect_, for example,
    // has no text.
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    redraw();
}

// The object name is also the key by which button() finds the control later. The action is a
// member pointer with the controller as receiver, so it must take no arguments; the checked flag
// of clicked is dropped.
QPushButton *ConnectedChannelsPage::addButton(
    QLayout *row, const char *name, const QString &text, void (ConnectedChannelsController::*action)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, controller_, action);
    row->addWidget(button);
    return button;
}

// Runs once, from the constructor. The right to write messages is therefore read once too: without
// it compose_ stays null, and gaining the right later adds no button to a page already built.
void ConnectedChannelsPage::buildMailbox(QVBoxLayout *column)
{
    const bool arabic = controller_->arabic();
    auto *top = new QHBoxLayout;
    top->addWidget(
        plainLabel(QStringLiteral("Gmail"), this, { .name = "mailTitle", .role = TextRole::headlineSmall }),
        1);
    // The returned pointer is not kept, so redraw never disables this button, even while the
    // controller is busy.
    addButton(top, "settings", inlineText(arabic, "الإعدادات", "Settings"),
        &ConnectedChannelsController::openSettings);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setIcon(glyphIcon(outlinedIcon("refresh"), 20, tintColour(this, Tint::ink)));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    connect(refresh_, &QToolButton::clicked, controller_, &ConnectedChannelsController::load);
    top->addWidget(refresh_);
    column->addLayout(top);
    if (controller_->context().can(QStringLiteral("messages.write"))) {
        auto *row = new QHBoxLayout;
        compose_ = addButton(row, "compose", inlineText(arabic, "إنشاء رسالة", "Compose message"),
            &ConnectedChannelsController::compose);
        row->addStretch();
        column->addLayout(row);
    }
}

// Makes mailbox_, connect_ and remove_ together, and redraw relies on that: it tests connect_
// alone before using all three.
void ConnectedChannelsPage::buildSettings(QVBoxLayout *column)
{
    const bool arabic = controller_->arabic();
    column->addWidget(
        plainLabel(windowTitle(), this, { .name = "mailTitle", .role = TextRole::headlineSmall }));
    mailbox_ = selectable(plainLabel(QString(), this, "mailbox"));
    column->addWidget(mailbox_);
    auto *row = new QHBoxLayout;
    // The text is left empty because it depends on the connection; redraw fills it in.
    connect_ = addButton(row, "connectAccount", QString(), &ConnectedChannelsController::connectMailbox);
    remove_ = addButton(row, "removeAccount",
        inlineText(arabic, "حذف الحساب من التطبيق", "Remove account from app"),
        &ConnectedChannelsController::removeAccount);
    if (controller_->platformOwner()) {
        client_ = addButton(
            row, "googleOAuth", QStringLiteral("Google OAuth"), &ConnectedChannelsController::editClient);
    }
    row->addStretch();
    column->addLayout(row);
}

// Looks through the kept pointers first, skipping null ones, then searches the child widgets. For
// example, "settings" is in no member and is found by the search, while "googleOAuth" on a page
// built for someone other than the platform owner matches nothing and gives null.
QPushButton *ConnectedChannelsPage::button(const char *name) const
{
    for (QPushButton *button : { compose_, connect_, remove_, client_ }) {
        if (button && button->objectName() == QLatin1String(name)) {
            return button;
        }
    }
    return findChild<QPushButton *>(QLatin1String(name));
}

// Takes everything from the controller's present state and keeps none of its own, so it can run
// any number of times and in any order with redrawMessages.
void ConnectedChannelsPage::redraw()
{
    const ConnectedChannelsController &c = *controller_;
    const bool arabic = c.arabic();
    const bool busy = c.busy();
    busy_->setVisible(busy);
    error_->setText(c.error().value_or(QString()));
    error_->setVisible(c.error().has_value());
    info_->setText(c.info().value_or(QString()));
    info_->setVisible(c.info().has_value());
    if (refresh_) {
        refresh_->setEnabled(!busy);
    }
    if (compose_) {
        compose_->setEnabled(c.canCompose());
    }
    // Stands for the whole settings group. Removal and the mailbox address are shown only while an
    // account is connected, whereas connecting stays visible because it also serves to switch
    // accounts.
    if (connect_) {
        connect_->setText(c.connected() ? inlineText(arabic, "تبديل الحساب", "Switch account")
                                        : inlineText(arabic, "ربط الحساب", "Connect account"));
        connect_->setEnabled(!busy);
        remove_->setVisible(c.connected());
        remove_->setEnabled(!busy);
        mailbox_->setText(c.mailbox());
        mailbox_->setVisible(c.connected());
    }
    if (client_) {
        client_->setEnabled(!busy);
    }
    if (empty_) {
        // An empty list alone is not enough. With 0 rows during a load only the busy bar shows,
        // and with 0 rows after a failure only the error line, so neither is mistaken for an empty
        // mailbox.
        const bool none = !busy && !c.error() && c.messages().rowCount() == 0;
        empty_->setText(c.connected() ? inlineText(arabic, "صندوق البريد فارغ", "Mailbox is empty")
                                      : inlineText(arabic, "اربط حساب Gmail من الإعدادات لعرض الرسائل.",
                                          "Connect Gmail in Settings to view messages."));
        empty_->setVisible(none);
    }
}

// Throws away every card and builds the list anew from the model, so cards keep no state between
// changes and follow the model's row order.
void ConnectedChannelsPage::redrawMessages()
{
    // takeAt hands the item over to the caller, which must delete it. Deleting the item does not
    // delete its widget, so the card is retired separately first.
    while (QLayoutItem *item = listColumn_->takeAt(0)) {
        if (item->widget()) {
            retire(item->widget());
        }
        delete item;
    }
    const RecordListModel &messages = controller_->messages();
    for (int row = 0; row < messages.rowCount(); ++row) {
        const QString id = messages.value(row, "id").toString();
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new GlyphIcon(outlinedIcon("mail_outline"), 22, tintColour(this, Tint::brand), inner),
            0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(plainLabel(
            messages.cell(row, 0).toString(), inner, { .name = "subject", .role = TextRole::titleSmall }));
        texts->addWidget(selectable(
            tintedLabel(messages.value(row, "from").toString(), Tint::muted, inner, { .name = "from" })));
        texts->addWidget(selectable(plainLabel(messages.value(row, "snippet").toString(), inner, "snippet")));
        line->addLayout(texts, 1);
        // The press captures the message id by value, not the row number, so it still names the
        // same message if the model's rows have moved since. An id of "a1" gives the card the
        // object name "message-a1".
        auto *card = new ReferenceCard(
            inner, false, false, [this, id] { controller_->openMessage(id); }, QMargins(16, 12, 16, 12),
            list_);
        card->setObjectName(QStringLiteral("message-") + id);
        listColumn_->addWidget(card);
    }
}

} // namespace rarade

#include "moc_connected_channels_page.cpp"
