/*
 * Draws a card with two independent halves: three facts from an overview handed in, and a list of
 * requests that its own controller loads. The constructor builds the fixed widgets once and starts
 * the first load. From then on, setOverview leads to drawFacts, and the controller's changed
 * signal leads to drawRequests, which rewrites the request texts, switches the state widgets and
 * replaces the rows. The controller holds the request state, so drawing twice from the same state
 * gives the same card.
 */
#include "app/platform/owner/owner_priority_summary.h"

#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

namespace {

// Limits the rows, not the count: with 7 requests waiting the count reads 7 above 3 rows.
constexpr int shownRequests = 3;

// An empty string means the figure is absent, and the dash keeps its label from ending in a bare
// colon.
QString shown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("—") : value;
}

} // namespace

OwnerPrioritySummary::OwnerPrioritySummary(const PageContext &context,
    std::optional<PlatformOverview> overview, std::optional<QDateTime> updatedAt, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OwnerPriorityController(context, this))
    , overview_(std::move(overview))
    , updatedAt_(std::move(updatedAt))
{
    setObjectName(QStringLiteral("owner-priority-summary"));
    const bool arabic = context.isArabic();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLabel(
        inlineText(arabic, u"المشتركون والقرارات التي تنتظرني", u"Subscribers and decisions awaiting me"),
        content, { .name = "priority-title", .role = TextRole::titleMedium }));
    auto *facts = new WrappingRow(16, content);
    facts->setObjectName(QStringLiteral("priority-facts"));
    // Taking each pointer by reference stores the new label in facts_. The labels start empty, and
    // drawFacts fills them by the same index.
    for (QLabel *&fact : facts_) {
        fact = plainLabel(QString(), facts, "priority-fact");
        fact->setWordWrap(false);
        facts->add(fact);
    }
    column->addWidget(facts);
    growthUnavailable_ = plainLabel(inlineText(arabic, u"إحصاءات الزيادة غير متاحة من الخادم الحالي.",
                                        u"Growth statistics are unavailable from the current server."),
        content, "priority-growth-unavailable");
    column->addWidget(growthUnavailable_);
    column->addWidget(dividerLine(content));
    count_ = plainLabel(QString(), content, { .name = "priority-count", .role = TextRole::titleSmall });
    // Works on a copy of the label's current font, so the size and family its role gave it survive
    // and just the weight changes.
    QFont bold = count_->font();
    bold.setBold(true);
    count_->setFont(bold);
    column->addWidget(count_);
    BusyBarOptions busy;
    busy.thin = true;
    loading_ = busyBar(content, busy);
    loading_->setObjectName(QStringLiteral("priority-loading"));
    column->addWidget(loading_);
    retry_ = new QPushButton(
        inlineText(arabic, u"تعذر تحديث الاعتمادات — إعادة المحاولة", u"Approvals unavailable — retry"),
        content);
    retry_->setObjectName(QStringLiteral("priority-retry"));
    setButtonVariant(retry_, "text");
    column->addWidget(retry_, 0, Qt::AlignLeading);
    empty_ = plainLabel(inlineText(arabic, u"لا توجد طلبات تسجيل تنتظر اعتمادك.",
                            u"No office registration requests awaiting approval."),
        content, "priority-empty");
    column->addWidget(empty_);
    // A layout of its own holds the place between the empty note and the open button, so rows
    // added later land there and not at the end of the card.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    column->addLayout(rows_);
    auto *open = new QPushButton(
        inlineText(arabic, u"فتح الطلبات والاعتمادات", u"Open requests and approvals"), content);
    open->setObjectName(QStringLiteral("priority-open"));
    setButtonVariant(open, "filled");
    column->addWidget(open, 0, Qt::AlignLeading);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ReferenceCard(content));
    outer->addStretch();

    connect(retry_, &QPushButton::clicked, controller_, &OwnerPriorityController::load);
    connect(open, &QPushButton::clicked, controller_, &OwnerPriorityController::openRequests);
    // Connected before the load below, so that no change the load reports can be missed.
    connect(controller_, &PageController::changed, this, [this] { drawRequests(); });
    // Both halves are drawn once before an answer exists: the controller is then neither loaded
    // nor failed, so the count shows a dash and the busy bar is visible.
    drawFacts();
    drawRequests();
    controller_->load();
}

void OwnerPrioritySummary::setOverview(
    std::optional<PlatformOverview> overview, std::optional<QDateTime> updatedAt)
{
    overview_ = std::move(overview);
    // Must be compared before updatedAt_ is overwritten. Two absent times count as equal, so a
    // home without a read time does not cause another load; the facts are redrawn either way.
    const bool renewed = updatedAt != updatedAt_;
    updatedAt_ = std::move(updatedAt);
    drawFacts();
    if (renewed) {
        controller_->load();
    }
}

void OwnerPrioritySummary::drawFacts()
{
    const bool arabic = context_.isArabic();
    // A missing overview and an overview without growth end up the same here: no growth, two
    // dashes and the note below.
    const std::optional<PlatformOverview::Growth> growth
        = overview_ ? overview_->growth : std::optional<PlatformOverview::Growth>();
    // The entries follow the order of the labels in facts_, and their number must not exceed that
    // array's three, since one index walks both.
    const struct {
        QString label;
        QString value;
    } facts[] = {
        { inlineText(arabic, u"المكاتب المشتركة", u"Customer offices"),
            overview_ ? overview_->officesTotal : QString() },
        { inlineText(arabic, u"مكاتب جديدة خلال 30 يومًا", u"New offices in 30 days"),
            growth ? growth->newOffices : QString() },
        { inlineText(arabic, u"التغير عن الـ30 يومًا السابقة", u"Change vs previous 30 days"),
            growth ? growth->change : QString() },
    };
    for (size_t i = 0; i < std::size(facts); ++i) {
        facts_[i]->setText(facts[i].label + QStringLiteral(": ")
            + platform_page::leftToRight(shown(facts[i].value), arabic));
    }
    growthUnavailable_->setVisible(!growth);
}

// Called on every changed signal. A repeated load leaves loaded and failed as they were until its
// outcome, so the old count and rows stay in place meanwhile, and after a failure the retry button
// stays too.
void OwnerPrioritySummary::drawRequests()
{
    const bool arabic = context_.isArabic();
    const OwnerPriorityController &controller = *controller_;
    const RecordListModel &requests = controller.requests();
    count_->setText(inlineText(arabic, u"طلبات اعتماد المكاتب", u"Office approvals") + QStringLiteral(": ")
        + (controller.loaded() ? QString::number(requests.rowCount()) : QStringLiteral("—")));
    // Visible until the first outcome of either kind; later loads run without the bar.
    loading_->setVisible(!controller.loaded() && !controller.failed());
    retry_->setVisible(controller.failed());
    // Needs loaded as well as zero rows, because a failure also clears the model and must not read
    // as nothing waiting.
    empty_->setVisible(controller.loaded() && requests.rowCount() == 0);
    for (QWidget *row : shownRows_) {
        retire(row);
    }
    // Forgets the retired rows, so that the next draw does not retire them a second time.
    shownRows_.clear();
    const Theme &theme = Theme::of(this);
    for (int i = 0; i < std::min(requests.rowCount(), shownRequests); ++i) {
        auto *line = new QWidget;
        auto *beside = new QHBoxLayout(line);
        beside->setContentsMargins(0, 0, 0, 0);
        auto *mark = new QLabel(line);
        mark->setPixmap(glyphIcon(filledIcon("pending_actions"), 20, theme.scheme.primary).pixmap(20, 20));
        beside->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(requests.value(i, "title").toString(), line,
            { .name = "priority-request-title", .role = TextRole::titleSmall }));
        texts->addWidget(
            plainLabel(inlineText(arabic, u"بانتظار مراجعتك واعتمادك", u"Awaiting your review and approval"),
                line, { .name = "priority-request-subtitle", .role = TextRole::bodySmall }));
        // The stretch gives the texts the spare width, which pushes the chevron to the far end.
        beside->addLayout(texts, 1);
        beside->addWidget(new EndChevron(20, theme.scheme.onSurfaceVariant, line));
        // A click on a row opens the same panel as the button below; the row does not pass on
        // which request it shows.
        auto *card = new ReferenceCard(
            line, false, false, [this] { controller_->openRequests(); }, QMargins(12, 8, 12, 8), this);
        card->setObjectName(QStringLiteral("priority-request"));
        rows_->addWidget(card);
        shownRows_.push_back(card);
    }
}

} // namespace rarade

#include "moc_owner_priority_summary.cpp"
