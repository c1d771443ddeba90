/*
 * Builds the announcements screen and keeps it in step with its controller through two signals:
 * the controller's own change signal refreshes buttons, busy bar and error line, while a reset of
 * its item model rebuilds the cards. The page keeps no list of its own; a card holds a copy of its
 * record and hands it back to the controller for editing. Loading starts when the page is shown
 * rather than when it is built, and button presses reach the controller as work passed to its
 * run().
 */
#include "app/platform/platform_bulletins_page.h"

#include "app/core/errors.h"
#include "app/modules/owner_password.h"
#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Anything but "modal" and "side", an empty placement included, gets the notifications glyph, so
// the caller always has a name to draw.
const char *placementIcon(const QString &placement)
{
    if (placement == u"modal") {
        return "priority_high";
    }
    if (placement == u"side") {
        return "space_dashboard";
    }
    return "notifications";
}

} // namespace

PlatformBulletinsPage::PlatformBulletinsPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new PlatformBulletinsController(context, this))
{
    setObjectName(QStringLiteral("platform-bulletins"));
    const bool arabic = context.isArabic();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(platform_page::line(inlineText(arabic, u"الإعلانات المهمة والبث الجانبي والإشعارات",
                                              u"Important notices, side announcements and notifications"),
        this, "bulletins-title", TextRole::headlineSmall));
    layout->addWidget(
        tintedLabel(inlineText(arabic,
                        u"النشر يصل للحسابات المتصلة بهذا الخادم. الخوادم المستقلة تحتاج ربط توزيع منفصلًا.",
                        u"Publishing reaches accounts connected to this server. Independent servers need a "
                        u"distribution connection."),
            Tint::muted, this, { .name = "bulletins-note" }));
    auto *actions = new QHBoxLayout;
    new_ = new QPushButton(inlineText(arabic, u"إعلان جديد", u"New announcement"), this);
    new_->setObjectName(QStringLiteral("bulletins-new"));
    setButtonVariant(new_, "filled");
    refresh_ = new QPushButton(inlineText(arabic, u"تحديث", u"Refresh"), this);
    refresh_->setObjectName(QStringLiteral("bulletins-refresh"));
    setButtonVariant(refresh_, "text");
    actions->addWidget(new_);
    actions->addWidget(refresh_);
    actions->addStretch(1);
    layout->addLayout(actions);
    BusyBarOptions busy;
    busy.name = "bulletins-saving";
    busy.thin = true;
    busy_ = busyBar(this, busy);
    layout->addWidget(busy_);
    error_ = errorLine(this, { .name = "bulletins-error" });
    layout->addWidget(error_);
    ScrollingOptions scrolling;
    scrolling.name = "bulletins-list";
    scrolling.seeThrough = true;
    scrolling.sideways = false;
    scrolling.margins = QMargins(0, 0, 0, 0);
    ScrollingPart part = scrollingPart(this, scrolling);
    cards_ = part.column;
    layout->addWidget(part.scroll, 1);

    // Passing no record is what sets a new announcement apart from an edit; the cards call the
    // same method with theirs.
    connect(new_, &QPushButton::clicked, this, [this] { controller_->run(controller_->edit(std::nullopt)); });
    connect(refresh_, &QPushButton::clicked, this, [this] { controller_->run(controller_->load()); });
    connect(controller_, &PageController::changed, this, &PlatformBulletinsPage::redraw);
    // Cards follow the model reset alone, so a plain change of state, such as a save starting,
    // leaves them in place and only redraw() runs.
    connect(
        &controller_->items(), &QAbstractItemModel::modelReset, this, &PlatformBulletinsPage::rebuildCards);
    // Brings the busy bar and error line in line with the controller before any signal has
    // arrived.
    redraw();
}

// Qt sends a show event each time the page becomes visible, so start() is called again when the
// owner comes back to it.
void PlatformBulletinsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

// Walks the layout rather than the page's children, so cards already taken out and awaiting
// deletion are not returned. The lookup depends on the object name that rebuildCards() gives the
// button: redraw() uses each result without a null check, so both places must keep the same name.
QList<QAbstractButton *> PlatformBulletinsPage::editButtons() const
{
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < cards_->count(); ++i) {
        // The stretch that closes the list is a layout item without a widget and is skipped here.
        if (QWidget *card = cards_->itemAt(i)->widget()) {
            buttons << card->findChild<QAbstractButton *>(QStringLiteral("bulletin-edit"));
        }
    }
    return buttons;
}

void PlatformBulletinsPage::redraw()
{
    const bool saving = controller_->saving();
    new_->setEnabled(!saving);
    refresh_->setEnabled(!saving);
    busy_->setVisible(saving);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    for (QAbstractButton *edit : editButtons()) {
        edit->setEnabled(!saving);
    }
}

void PlatformBulletinsPage::rebuildCards()
{
    // takeAt() hands over the layout item but not the widget it shows, so the two are disposed of
    // separately. The card goes through deleteLater() so that a signal still being delivered from
    // one of its buttons can finish first.
    while (QLayoutItem *item = cards_->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    const RecordListModel &items = controller_->items();
    const Theme &theme = Theme::of(this);
    for (int row = 0; row < items.rowCount(); ++row) {
        auto *card = new PlainCard(nullptr);
        card->setObjectName(QStringLiteral("bulletin-card"));
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(14, 10, 10, 10);
        auto *icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("bulletin-card-icon"));
        // The glyph name is kept as a property too, since a finished pixmap no longer tells which
        // icon it shows.
        icon->setProperty("icon", QLatin1String(placementIcon(items.value(row, "placement").toString())));
        icon->setPixmap(glyphIcon(
            filledIcon(placementIcon(items.value(row, "placement").toString())), 24, theme.scheme.primary)
                            .pixmap(24, 24));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        const QString title = items.value(row, "title").toString();
        PlainLabelOptions titleOptions;
        titleOptions.name = "bulletin-card-title";
        titleOptions.role = TextRole::titleMedium;
        titleOptions.readingStart = false;
        QLabel *titleLabel = plainLabel(title, card, titleOptions);
        bulletins::ownDirection(titleLabel, title);
        texts->addWidget(titleLabel);
        texts->addWidget(tintedLabel(
            items.value(row, "line").toString(), Tint::muted, card, { .name = "bulletin-card-line" }));
        line->addLayout(texts, 1);
        auto *edit = new QToolButton(card);
        edit->setObjectName(QStringLiteral("bulletin-edit"));
        edit->setIconSize(QSize(20, 20));
        edit->setIcon(glyphIcon(filledIcon("edit"), 20, theme.scheme.primary));
        edit->setToolTip(inlineText(context_.isArabic(), u"تعديل", u"Edit"));
        edit->setAccessibleName(edit->toolTip());
        // The model can be reset while a save is running, and redraw() reaches only the cards that
        // exist when it is called, so a new card takes the current state itself.
        edit->setEnabled(!controller_->saving());
        line->addWidget(edit, 0, Qt::AlignTop);
        // The click handler captures this copy instead of the row number, which could point at
        // another bulletin, or past the end, after the next reset.
        const Json record = items.record(row);
        connect(edit, &QToolButton::clicked, this,
            [this, record] { controller_->run(controller_->edit(record)); });
        // The card was made without a parent; adding it to the layout gives it one, and with it an
        // owner.
        cards_->addWidget(card);
    }
    // Takes up the spare height so that a short list stays at the top.
    cards_->addStretch(1);
}

} // namespace rarade

#include "moc_platform_bulletins_page.cpp"
