/*
 * Builds the page's fixed column once, in the constructor, and afterwards changes what its slots
 * and labels show. The controller owns the data: each of its changed signals runs redraw, which
 * reads the controller's current state again and refills the slots. The published design's panels
 * follow their own reader instead. Taps on counters, cards and shortcuts go through navigate,
 * which asks the shell before choosing a destination. Loading begins when the page is first shown,
 * not when it is built.
 */
#include "app/platform/platform_home.h"

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/dashboard/home/today_work_board.h"
#include "app/modules/today_work.h"
#include "app/net/session/app_session.h"
#include "app/platform/owner/owner_dashboard_insights.h"
#include "app/platform/owner/owner_priority_summary.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_home_widgets.h"
#include "app/platform/platform_metrics_page.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/collapsible.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rarade {

using platform_formats::plain;
using platform_page::leftToRight;
using platform_page::line;

namespace {

// One quick-access button. The key serves twice: canOpen is asked about it when the buttons are
// built, and a click passes it to navigate.
struct Shortcut {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
    IconGlyph fallback;
};

// The kit's nearest glyph stands in where it lacks the table's own ("apartment", "mail").
const std::vector<Shortcut> &shortcutTable()
{
    // Built on the first call and shared by later pages. The order of the rows is the order of the
    // buttons.
    static const std::vector<Shortcut> table = {
        { "owner", u"المكاتب", u"Offices", filledIcon("business") },
        { "platformServers", u"الخوادم", u"Servers", outlinedIcon("dns") },
        { "platformStorage", u"التخزين والاستهلاك", u"Storage and consumption", filledIcon("storage") },
        { "supportAdmin", u"الشكاوى والاقتراحات", u"Complaints and suggestions",
            filledIcon("support_agent") },
        { "platformComms", u"البريد الإلكتروني", u"Email", outlinedIcon("mail_outline") },
        { "platformWebsite", u"إدارة الموقع", u"Website", filledIcon("language") },
        { "platformAds", u"الإعلانات والبث", u"Announcements", outlinedIcon("campaign") },
        { "platformLibrary", u"المكتبة الخاصة قبل الإطلاق", u"Private prelaunch library",
            outlinedIcon("lock") },
        { "platformSources", u"دليل المصادر", u"Source directory", filledIcon("travel_explore") },
        { "platformChat", u"ChatGPT للتطوير", u"Development chat", filledIcon("auto_awesome") },
        { "developer", u"وضع المطور", u"Developer mode", filledIcon("code") },
    };
    return table;
}

// An empty holder for content that comes and goes. It starts hidden so that it takes no room in
// the column; refill fills it and shows it. The layout made here must stay, because refill adds
// each new piece to it.
QWidget *slotWidget(QWidget *parent, const char *name)
{
    auto *slot = new QWidget(parent);
    slot->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    slot->hide();
    return slot;
}

} // namespace

// Pieces are created in the order they stand on the page. The redraw at the end uses the labels,
// slots, busy bar, priority summary and insights without null checks, so they must all exist
// before it and before the controller can signal a change.
PlatformHomePage::PlatformHomePage(const PageContext &context, PlatformHomeOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new PlatformHomeController(context, this))
{
    setObjectName(QStringLiteral("platform-home-page"));
    setWindowTitle(inlineText(context.isArabic(), u"نظرة شاملة على المنصة", u"Platform overview"));
    const bool arabic = context.isArabic();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollingPart part = platform_page::body(this, "platform-home-body");
    layout->addWidget(part.scroll);
    QWidget *body = part.content;
    QVBoxLayout *column = part.column;
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    addTop(column, body);
    storageSlot_ = slotWidget(body, "platform-home-storage");
    column->addWidget(storageSlot_);
    BusyBarOptions busy;
    busy.thin = true;
    busy.name = "platform-home-loading";
    busy_ = busyBar(body, busy);
    column->addWidget(busy_);
    error_ = errorLine(body, { .name = "platform-home-error" });
    column->addWidget(error_);
    workSlot_ = slotWidget(body, "platform-home-work");
    column->addWidget(workSlot_);
    // Starts without an overview or a time; redraw hands both over once the controller has read
    // them.
    priority_ = new OwnerPrioritySummary(context, std::nullopt, std::nullopt, body);
    column->addWidget(priority_);
    supportSlot_ = slotWidget(body, "platform-home-support-slot");
    column->addWidget(supportSlot_);
    OwnerInsightsOptions insights;
    insights.preview = platform_metrics::previewSession(context);
    insights.navigate = [this](const QString &key) { navigate(key); };
    insights_ = new OwnerDashboardInsights(context, std::move(insights), body);
    column->addWidget(insights_);
    recent_ = new Collapsible(inlineText(arabic, u"أحدث المكاتب", u"Recent offices"), body);
    recent_->setObjectName(QStringLiteral("platform-home-recent"));
    // The slot sits inside the collapsible, so a redraw replaces the office rows while the
    // collapsible itself stays the same widget.
    recentSlot_ = slotWidget(recent_, "platform-home-recent-rows");
    recent_->content()->addWidget(recentSlot_);
    column->addWidget(recent_);
    shortcuts_ = new Collapsible(
        inlineText(arabic, u"أدوات الإدارة والوصول السريع", u"Management and quick access"), body);
    shortcuts_->setObjectName(QStringLiteral("platform-home-shortcuts"));
    // shortcuts_ must already be assigned here, since addShortcuts reaches the content through the
    // member and not through its argument.
    addShortcuts(shortcuts_);
    column->addWidget(shortcuts_);
    customSlot_ = slotWidget(body, "platform-home-custom");
    column->addWidget(customSlot_);
    column->addStretch();
    // The reader calls back when there is a design to draw again. drawCustomPanels tests design_
    // for null, which covers a callback that arrives before this assignment is complete.
    design_ = new DesignReader(this, [this] { drawCustomPanels(); });
    connect(controller_, &PageController::changed, this, &PlatformHomePage::redraw);
    // Draws the state before any read: dashes in the counters, hidden slots and no time. The
    // custom panels need their own call because redraw does not touch them.
    redraw();
    drawCustomPanels();
}

void PlatformHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page is shown again; start acts on the first and ignores
    // the rest.
    controller_->start();
}

void PlatformHomePage::navigate(const QString &key)
{
    // For "platformStorage/12" the shell is asked about "platformStorage", yet choose receives the
    // whole key, so the destination still learns which record was meant. A key without a slash is
    // checked as it is. If either callback is absent, or the shell refuses, the tap does nothing.
    if (options_.canOpen && options_.canOpen(key.section(u'/', 0, 0)) && options_.choose) {
        options_.choose(key);
    }
}

// Makes the header, and in the owner's shell the banner and counters above it. updated_ and
// refresh_ are created in both forms because redraw uses them unconditionally; counters_ stays
// empty in the plain form, and redraw checks for that.
void PlatformHomePage::addTop(QVBoxLayout *column, QWidget *body)
{
    const bool arabic = context_.isArabic();
    if (options_.ownerReview) {
        column->addWidget(new PlatformHomeBanner(arabic, body));
        auto *grid
            = new FlowGrid({ .columns = [](int width) { return width >= 760 ? 4 : 2; }, .gap = 12 }, body);
        grid->setObjectName(QStringLiteral("platform-home-counters"));
        const struct {
            const char *key;
            const char16_t *arabic;
            const char16_t *english;
            IconGlyph icon;
        } cards[] = {
            { "owner", u"المكاتب المشتركة", u"Customer offices", filledIcon("business") },
            { "supportAdmin", u"طلبات الدعم المفتوحة", u"Open support tickets", filledIcon("support_agent") },
        };
        // The order of the cards is binding: redraw writes the office total to counters_[0] and
        // the open support count to counters_[1]. A card inserted or moved here needs the same
        // change there.
        for (const auto &card : cards) {
            const QString key = QLatin1String(card.key);
            // Left empty when the shell does not offer the destination, so the counter still shows
            // its figure but has nothing to call.
            std::function<void()> tap;
            if (options_.canOpen && options_.canOpen(key)) {
                tap = [this, key] { navigate(key); };
            }
            auto *counter = new PlatformHomeCounter(
                inlineText(arabic, card.arabic, card.english), card.icon, tap, grid);
            counter->setObjectName(QStringLiteral("platform-home-counter-") + key);
            grid->add(counter);
            counters_.push_back(counter);
        }
        column->addWidget(grid);
    }
    // Created without a parent because its place is settled at the end of the method: inside a
    // card in the owner's shell, directly in the body otherwise.
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (!options_.ownerReview) {
        texts->addWidget(line(inlineText(arabic, u"نظرة شاملة على المنصة", u"Platform overview"), header,
            "platform-home-title", TextRole::headlineSmall));
    }
    // Empty until the first successful overview; redraw keeps it hidden while there is no time to
    // show.
    updated_ = line(QString(), header, "platform-home-updated", TextRole::bodySmall);
    texts->addWidget(updated_);
    row->addLayout(texts, 1);
    // Asked once, while the page is being built, whereas drawStorage asks again on each redraw.
    if (controller_->mayManage()) {
        auto *agreement
            = new QPushButton(inlineText(arabic, u"اتفاقية الاستخدام", u"Usage agreement"), header);
        agreement->setObjectName(QStringLiteral("platform-home-agreement"));
        connect(agreement, &QPushButton::clicked, controller_, &PlatformHomeController::openAgreement);
        row->addWidget(agreement);
    }
    refresh_ = new QPushButton(glyphIcon(filledIcon("refresh"), 20, Theme::of(body).scheme.primary),
        inlineText(arabic, u"تحديث", u"Refresh"), header);
    refresh_->setObjectName(QStringLiteral("platform-home-refresh"));
    // A click starts the same load as the timer does, and load returns at once if one is already
    // running.
    connect(refresh_, &QPushButton::clicked, controller_, &PlatformHomeController::load);
    row->addWidget(refresh_);
    if (options_.ownerReview) {
        auto *card = new ReferenceCard(header, false, true, {}, QMargins(16, 12, 16, 12), body);
        card->setObjectName(QStringLiteral("platform-home-header-card"));
        column->addWidget(card);
    } else {
        header->setParent(body);
        column->addWidget(header);
    }
}

void PlatformHomePage::addShortcuts(QWidget *card)
{
    const bool arabic = context_.isArabic();
    auto *buttons = new WrappingRow(8, card);
    buttons->setObjectName(QStringLiteral("platform-home-shortcut-buttons"));
    for (const Shortcut &shortcut : shortcutTable()) {
        const QString key = QLatin1String(shortcut.key);
        // Without a canOpen callback no button is made at all. The question is put once, at
        // construction, and navigate puts it again on each click.
        if (!options_.canOpen || !options_.canOpen(key)) {
            continue;
        }
        auto *button = new PlatformHomeShortcut(
            key, inlineText(arabic, shortcut.arabic, shortcut.english), shortcut.fallback, buttons);
        // The lambda copies key, since the loop's own string is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, key] { navigate(key); });
        buttons->add(button);
    }
    shortcuts_->content()->addWidget(buttons);
}

// The new piece must not already be in the slot, because whatever is there gets retired first.
// Callers pass a fresh widget without a parent, and adding it to the layout makes the slot its
// owner. A null piece empties the slot and hides it.
void PlatformHomePage::refill(QWidget *slot, QWidget *piece)
{
    // Direct children are enough, as nested widgets belong to them. findChildren returns a
    // finished list, so retiring a widget does not disturb the loop, and the slot's layout is not
    // a QWidget and is left alone.
    for (QWidget *shown : slot->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        retire(shown);
    }
    if (piece) {
        slot->layout()->addWidget(piece);
    }
    slot->setVisible(piece != nullptr);
}

// Runs several times in one load: when it starts, when the overview has ended and when the metrics
// have ended. Each part must therefore cope with an overview or metrics that are still missing or
// that date from an earlier load.
void PlatformHomePage::redraw()
{
    const bool arabic = context_.isArabic();
    const std::optional<PlatformOverview> &overview = controller_->overview();
    if (!counters_.empty()) {
        counters_[0]->setValue(
            leftToRight(overview ? overview->officesTotal : platform_formats::missing(), arabic));
        const std::optional<qint64> open = controller_->openSupport();
        // No metrics yet gives the dash, which is different from a known count of 0.
        counters_[1]->setValue(open ? QString::number(*open) : platform_formats::missing());
    }
    const std::optional<QDateTime> &updatedAt = controller_->updatedAt();
    // The time changes only with an overview that was read successfully, so after a failed refresh
    // the label still tells the age of the figures on screen.
    if (updatedAt) {
        const QLocale locale = arabic ? QLocale(QLocale::Arabic, QLocale::Oman) : QLocale(QLocale::English);
        const QString time = WesternDigitArabicMaterial::westernDigits(
            locale.toString(updatedAt->time(), QLocale::ShortFormat));
        updated_->setText(inlineText(arabic, u"آخر تحديث", u"Updated") + u' ' + leftToRight(time, arabic));
    }
    updated_->setVisible(updatedAt.has_value());
    // loading stays true across both reads, so the button comes back only when the metrics have
    // ended as well.
    refresh_->setEnabled(!controller_->loading());
    drawStorage();
    busy_->setVisible(controller_->loading());
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    drawWork();
    // The controller signals more than once per load, but updatedAt moves only with a new
    // overview. Comparing it with the last time handed over gives the summary each overview once
    // instead of on every redraw.
    if (updatedAt != handedAt_) {
        handedAt_ = updatedAt;
        priority_->setOverview(overview, updatedAt);
    }
    // The pointers lead into the controller's own optionals and are null until the matching read
    // has first succeeded.
    insights_->setRecords(
        overview ? &*overview : nullptr, controller_->metrics() ? &*controller_->metrics() : nullptr);
    drawRecentOffices();
}

// Shows the incident cards and then the warning cards, all rebuilt on each call. Without the right
// to manage, or with both lists empty, the slot is hidden.
void PlatformHomePage::drawStorage()
{
    if (!controller_->mayManage()) {
        refill(storageSlot_, nullptr);
        return;
    }
    const RecordListModel &incidents = controller_->incidents();
    const RecordListModel &warnings = controller_->warnings();
    if (incidents.rowCount() == 0 && warnings.rowCount() == 0) {
        refill(storageSlot_, nullptr);
        return;
    }
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString notifications = QStringLiteral("notifications");
    for (int row = 0; row < incidents.rowCount(); ++row) {
        // An incident's key carries its record: id 12 makes "platformStorage/12". The warnings
        // below lead to the storage page as a whole.
        const QString key = QStringLiteral("platformStorage/") + incidents.value(row, "id").toString();
        auto *card = new RaradeNoticeCard(
            incidents.value(row, "title").toString(), incidents.value(row, "text").toString(), notifications,
            true, std::nullopt, [this, key] { navigate(key); }, cards);
        card->setObjectName(QStringLiteral("platform-home-incident"));
        column->addWidget(card);
    }
    for (int row = 0; row < warnings.rowCount(); ++row) {
        auto *card = new RaradeNoticeCard(
            warnings.value(row, "title").toString(), warnings.value(row, "message").toString(), notifications,
            true, std::nullopt, [this] { navigate(QStringLiteral("platformStorage")); }, cards);
        card->setObjectName(QStringLiteral("platform-home-warning"));
        column->addWidget(card);
    }
    refill(storageSlot_, cards);
}

void PlatformHomePage::drawWork()
{
    const bool arabic = context_.isArabic();
    const RecordListModel &work = controller_->supportWork();
    if (work.rowCount() > 0 && context_.session().can(QStringLiteral("platform.manage"))) {
        TodayWorkBoardOptions options;
        options.arabic = arabic;
        options.title = inlineText(arabic, u"أعمال المنصة", u"Platform work");
        // The board is a new widget on every redraw, so its modes come from a store looked up
        // through the page, which outlasts it.
        options.modes = TodayWorkModeStore::of(this);
        for (int row = 0; row < work.rowCount(); ++row) {
            TodayWorkItem item;
            item.lane = work.value(row, "lane").toInt();
            item.module = QStringLiteral("supportAdmin");
            item.record = work.record(row);
            item.title = work.value(row, "title").toString();
            options.items.push_back(std::move(item));
        }
        options.open = [this](const TodayWorkItem &) { navigate(QStringLiteral("supportAdmin")); };
        auto *board = new TodayWorkBoard(context_, std::move(options));
        board->setObjectName(QStringLiteral("platform-home-board"));
        refill(workSlot_, board);
    } else {
        refill(workSlot_, nullptr);
    }
    const std::optional<qint64> open = controller_->openSupport();
    // An unknown count, before the first metrics, hides the card just as zero does.
    if (open && *open > 0 && options_.canOpen && options_.canOpen(QStringLiteral("supportAdmin"))) {
        auto *inside = new QWidget;
        auto *column = new QVBoxLayout(inside);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(line(inlineText(arabic, u"طلبات دعم تحتاج المتابعة", u"Support needs attention"),
            inside, "platform-home-support-title", TextRole::titleMedium));
        column->addWidget(line(leftToRight(QString::number(*open), arabic) + u' '
                + inlineText(arabic, u"طلب مفتوح", u"open requests"),
            inside, "platform-home-support-subtitle"));
        auto *card = new ReferenceCard(
            inside, false, true, [this] { navigate(QStringLiteral("supportAdmin")); },
            QMargins(16, 14, 16, 14));
        card->setObjectName(QStringLiteral("platform-home-support"));
        refill(supportSlot_, card);
    } else {
        refill(supportSlot_, nullptr);
    }
}

// Passes refill a widget even when there are no offices, so this slot is visible from the first
// redraw on.
void PlatformHomePage::drawRecentOffices()
{
    const bool arabic = context_.isArabic();
    const RecordListModel &offices = controller_->recentOffices();
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Asked once for all rows, since they share one destination: a tap opens the offices page and
    // not the single office.
    const bool tappable = options_.canOpen && options_.canOpen(QStringLiteral("owner"));
    for (int row = 0; row < offices.rowCount(); ++row) {
        auto *inside = new QWidget;
        auto *line_ = new QHBoxLayout(inside);
        line_->setContentsMargins(0, 0, 0, 0);
        line_->addWidget(line(offices.value(row, "name").toString(), inside, "platform-home-recent-name"), 1);
        line_->addWidget(
            line(offices.value(row, "status").toString(), inside, "platform-home-recent-status"));
        std::function<void()> tap;
        if (tappable) {
            tap = [this] { navigate(QStringLiteral("owner")); };
        }
        auto *card = new ReferenceCard(inside, false, false, std::move(tap), QMargins(12, 10, 12, 10), rows);
        card->setObjectName(QStringLiteral("platform-home-recent-office"));
        column->addWidget(card);
    }
    // The message waits for an overview. Before the first one an empty list means only that
    // nothing has been read.
    if (controller_->overview() && offices.rowCount() == 0) {
        column->addWidget(line(inlineText(arabic, u"لا توجد مكاتب مشتركة بعد", u"No customer offices yet"),
            rows, "platform-home-no-offices"));
    }
    refill(recentSlot_, rows);
}

// Called once by the constructor and then by the design reader. A design that is absent or not
// published empties the slot, so panels drawn earlier disappear.
void PlatformHomePage::drawCustomPanels()
{
    DeveloperDesign *design = design_ ? design_->design() : nullptr;
    if (design && design->published()) {
        auto *panels = new PublishedDesignDashboard(design, {}, true);
        panels->setObjectName(QStringLiteral("platform-home-custom-panels"));
        refill(customSlot_, panels);
    } else {
        refill(customSlot_, nullptr);
    }
}

} // namespace rarade

#include "moc_platform_home.cpp"
