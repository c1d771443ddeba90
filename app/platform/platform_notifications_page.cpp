/*
 * Shows the feed's bulletins as a column of cards under a heading with a refresh button. The
 * widgets that stay are built once; the controller's changed signal then leads to redraw(), which
 * copies its error and items into them and builds the cards again. The page keeps no copy of the
 * data, so the controller's model is the one source of what is drawn.
 */
#include "app/platform/platform_notifications_page.h"

#include "app/core/errors.h"
#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

PlatformNotificationsPage::PlatformNotificationsPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new PlatformNotificationsController(context, this))
{
    setObjectName(QStringLiteral("platform-notifications"));
    const bool arabic = context.isArabic();
    ScrollingOptions scrolling;
    scrolling.name = "notifications-list";
    scrolling.sideways = false;
    QVBoxLayout *column = scrollingColumn(this, scrolling);
    auto *heading = new QHBoxLayout;
    // The stretch of 1 gives the title the spare width and leaves the button at the row's end.
    heading->addWidget(platform_page::line(inlineText(arabic, u"الإشعارات والإعلانات السارية",
                                               u"Current notifications and announcements"),
                           this, "notifications-title", TextRole::headlineSmall),
        1);
    refresh_ = platform_page::refreshButton(this, "notifications-refresh", arabic);
    heading->addWidget(refresh_);
    column->addLayout(heading);
    error_ = errorLine(this, { .name = "notifications-error" });
    column->addWidget(error_);
    empty_ = tintedLabel(inlineText(arabic, u"لا توجد إشعارات منشورة حاليًا", u"No published notifications"),
        Tint::muted, this, { .name = "notifications-empty" });
    column->addWidget(empty_);
    // The cards have a layout of their own, so that redraw() can empty it without touching the
    // heading, the error or the empty line.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(8);
    column->addLayout(cards_);
    column->addStretch(1);

    connect(refresh_, &QPushButton::clicked, this, [this] { controller_->run(controller_->load()); });
    connect(controller_, &PageController::changed, this, &PlatformNotificationsPage::redraw);
    // The first drawing comes from the controller's initial state, before a changed signal has
    // arrived.
    redraw();
}

void PlatformNotificationsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

void PlatformNotificationsPage::redraw()
{
    // The text is set even when empty, so an error from an earlier read does not stay behind in
    // the hidden label.
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    const RecordListModel &items = controller_->items();
    empty_->setVisible(items.rowCount() == 0);
    // takeAt(0) moves the remaining items up, so the loop ends with null once the layout is empty.
    while (QLayoutItem *item = cards_->takeAt(0)) {
        if (item->widget()) {
            // Deleting a layout item does not delete its widget: the card is a child of the page
            // and would stay on screen. deleteLater() removes it once control is back in the event
            // loop.
            item->widget()->deleteLater();
        }
        delete item;
    }
    for (int row = 0; row < items.rowCount(); ++row) {
        auto *card
            = new RaradeNoticeCard(items.value(row, "title").toString(), items.value(row, "body").toString(),
                QStringLiteral("notifications"), false, std::nullopt, {}, this);
        card->setObjectName(QStringLiteral("notification-card"));
        cards_->addWidget(card);
    }
}

} // namespace rarade

#include "moc_platform_notifications_page.cpp"
