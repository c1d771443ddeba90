/*
 * Lays out the owner's invitation page and keeps it in step with its controller. The constructor
 * builds the fixed parts, connects the controller's two signals and starts the first load. From
 * then on changed drives refresh and rowsChanged drives rebuildCards, while the buttons run
 * controller tasks whose outcome comes back through those signals. The invite button stands
 * outside the scrolling column, so resizing has to place it by hand.
 */
#include "app/office/office_invite_owner_page.h"

#include "app/office/office_invite_owner_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/list_page.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade {

OfficeInviteOwnerPage::OfficeInviteOwnerPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeInviteOwnerController(context, this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("officeInviteOwnerPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic, "دعوة أجهزة المكتب", "Office device invitations"));
    // Room under the last card for the floating button.
    QVBoxLayout *column = scrollingColumn(this, { .margins = QMargins(24, 20, 24, 88) });
    column->addWidget(
        plainLabel(inlineText(arabic,
                       "على جهاز الموظف، ينسخ الرابط في شاشة الدخول، ثم يدخل كلمة مروره. تظهر لك "
                       "موافقة الجهاز كالمعتاد.",
                       "The employee pastes the link on sign-in, enters their password, then the "
                       "device requires normal owner approval."),
            std::nullopt, this, { .name = "intro" }));
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);
    // The cards have a layout of their own inside the column, so rebuildCards can empty it without
    // touching the intro, the error line or the stretch below.
    cards_ = new QVBoxLayout();
    cards_->setSpacing(8);
    column->addLayout(cards_);
    column->addStretch(1);

    const Theme &theme = Theme::of(this);
    // A child of the page that is added to no layout: placeInviteButton gives it its geometry.
    invite_ = new QPushButton(inlineText(arabic, "دعوة مستخدم", "Invite user"), this);
    invite_->setObjectName(QStringLiteral("inviteUser"));
    setButtonVariant(invite_, "filled");
    invite_->setIcon(glyphIcon(filledIcon("person_add"), 20, theme.scheme.onPrimary));
    invite_->setIconSize(QSize(20, 20));
    invite_->setMinimumHeight(48);
    invite_->raise();
    connect(invite_, &QPushButton::clicked, controller_,
        [this] { controller_->run(controller_->invite(), [](const AbortError &) {}); });

    // Both signals are connected before load starts, so what the first load emits reaches the
    // page. The split keeps a change of busy or error from rebuilding the cards.
    connect(controller_, &OfficeInviteOwnerController::changed, this, &OfficeInviteOwnerPage::refresh);
    connect(&controller_->model(), &RecordListModel::rowsChanged, this, &OfficeInviteOwnerPage::rebuildCards);
    refresh();
    controller_->run(controller_->load(), [](const AbortError &) {});
}

void OfficeInviteOwnerPage::refresh()
{
    const bool busy = controller_->busy();
    invite_->setEnabled(!busy);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    // Found by the object name that rebuildCards gives them; a different name there would leave
    // these buttons enabled while a task runs.
    for (QPushButton *revoke : findChildren<QPushButton *>(QStringLiteral("revoke"))) {
        revoke->setEnabled(!busy);
    }
}

void OfficeInviteOwnerPage::rebuildCards()
{
    // takeAt hands over the layout item but not its widget, so the card goes to retire and the
    // item is deleted here.
    while (QLayoutItem *item = cards_->takeAt(0)) {
        if (QWidget *card = item->widget()) {
            retire(card);
        }
        delete item;
    }
    const Theme &theme = Theme::of(this);
    const RecordListModel &model = controller_->model();
    const QString revokeTip = inlineText(controller_->context().isArabic(), "إلغاء الدعوة", "Revoke");
    for (int row = 0; row < model.rowCount(); ++row) {
        auto *card = new PlainCard(this);
        card->setObjectName(QStringLiteral("invitation"));
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(16, 12, 12, 12);
        line->addWidget(new GlyphIcon(filledIcon("link"), 26, theme.scheme.primary, card), 0, Qt::AlignTop);
        const StripTexts texts = stripTexts(model.cell(row, OfficeInviteOwnerController::Email).toString(),
            TextRole::titleMedium, model.cell(row, OfficeInviteOwnerController::Expires).toString(), card);
        texts.title->setObjectName(QStringLiteral("email"));
        texts.subtitle->setObjectName(QStringLiteral("expires"));
        line->addLayout(texts.layout, 1);
        auto *revoke = new QPushButton(card);
        revoke->setObjectName(QStringLiteral("revoke"));
        setButtonVariant(revoke, "text");
        revoke->setIcon(glyphIcon(outlinedIcon("link_off"), 22, theme.scheme.error));
        revoke->setIconSize(QSize(22, 22));
        revoke->setToolTip(revokeTip);
        revoke->setAccessibleName(revokeTip);
        // refresh reaches only buttons that exist when it runs, so a new one takes the busy state
        // itself.
        revoke->setEnabled(!controller_->busy());
        // The row number is captured by value and stays right because a change of rows replaces
        // the cards. With three cards, once row 0 is gone, the card that was row 1 is built anew
        // with 0.
        connect(revoke, &QPushButton::clicked, controller_,
            [this, row] { controller_->run(controller_->revoke(row), [](const AbortError &) {}); });
        line->addWidget(revoke, 0, Qt::AlignVCenter);
        cards_->addWidget(card);
    }
}

void OfficeInviteOwnerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeInviteButton();
}

void OfficeInviteOwnerPage::placeInviteButton()
{
    // At least 48 high, whatever the hint says. On a page of 800 by 600 with a hint of 150 by 40,
    // the size is 150 by 48 and the corner is at 626, 528; mirrored for Arabic, x becomes 24. The
    // column's bottom margin of 88 covers these 48 and 24 with 16 to spare.
    const QSize size = invite_->sizeHint().expandedTo(QSize(0, 48));
    const QRect logical(
        width() - size.width() - 24, height() - size.height() - 24, size.width(), size.height());
    // The bottom end: the right in English, the left in Arabic.
    invite_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    invite_->raise();
}

} // namespace rarade

#include "moc_office_invite_owner_page.cpp"
