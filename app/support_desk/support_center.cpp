/*
 * Builds the support page and redraws it from its SupportCenterController, which holds the data
 * and makes the requests. The constructor lays the sections out once; after that two controller
 * signals drive the screen. contentChanged runs rebuild(), which empties and refills the sections,
 * while changed runs refresh(), which touches just texts, enabled states and visibility. Buttons,
 * filters and the search field call back into the controller, and the load they cause ends in the
 * same two signals. The first load waits for showEvent(). The free functions at the top make the
 * cards and empty a section's column.
 */
#include "app/support_desk/support_center.h"

#include "app/support_desk/support_diagnostics.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/expandable_card.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {
namespace {

// A section's widget and the column its pieces go into.
QWidget *section(QWidget *parent, const char *name, QVBoxLayout **column)
{
    // The widget belongs to parent and the layout to the widget, so the pointer handed out through
    // column stays valid as long as the section does. Zero margins leave the outer spacing to the
    // page's own column.
    auto *box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(8);
    return box;
}

// Empties a section before it is filled again. Deleting a QLayoutItem leaves its widget alive, so
// the widget goes through retire() first; without that, old cards would stay on screen among the
// new ones. An empty column falls straight through. Widgets inside a nested layout would not be
// reached, so add widgets to a section's column, not bare layouts.
void clear(QVBoxLayout *column)
{
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *piece = item->widget()) {
            retire(piece);
        }
        delete item;
    }
}

QLabel *heading(const QString &text, QWidget *parent, const char *name)
{
    return plainLabel(text, parent, { .name = name, .role = TextRole::titleMedium });
}

// A card over inner: its title over a second line, and a piece at its end.
ReferenceCard *lineCard(QWidget *inner, QWidget *title, QWidget *second, QWidget *end,
    std::function<void()> onTap, QWidget *parent, const QString &name)
{
    // Installing the layout on inner makes inner the parent of the pieces added below, and inner
    // itself then goes to the card. An empty onTap, as the delegation cards pass, leaves the card
    // with nothing to call.
    auto *line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(second);
    // The stretch of 1 gives the texts the spare width, which keeps the end piece at the far edge.
    line->addLayout(texts, 1);
    line->addWidget(end, 0, Qt::AlignVCenter);
    auto *card = new ReferenceCard(inner, false, false, std::move(onTap), QMargins(16, 12, 16, 12), parent);
    card->setObjectName(name);
    return card;
}

// Returns the label it was given, so a call can wrap the creation of a label inline. Keyboard
// selection is on beside the mouse, so replies and measurements can be copied without a pointer.
QLabel *selectable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// One report's card: its lines as the controller's pure reading gives them.
QWidget *reportCard(const support_diagnostics::ReportCard &report, QWidget *parent, const char *name)
{
    // inner starts without a parent because the card that takes it over is made last. The parent
    // argument is the card's own and may be null, as for the history entries, whose reports are
    // handed on to expandableCard().
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(heading(report.heading, inner, "report-heading"));
    // The warning stands right under the heading in the error tint, ahead of the cause, and is
    // left out for other reports.
    if (report.localOnly) {
        column->addWidget(
            tintedLabel(report.localOnlyText, Tint::error, inner, { .name = "report-local-only" }));
    }
    column->addWidget(plainLabel(report.causeStatus, inner, "report-cause"));
    column->addWidget(plainLabel(report.probableCause, inner, "report-probable"));
    column->addWidget(plainLabel(report.confidence, inner, "report-confidence"));
    // One label per action; an empty list adds nothing and leaves no gap.
    for (const QString &action : report.actions) {
        column->addWidget(plainLabel(action, inner, "report-action"));
    }
    column->addWidget(plainLabel(report.support, inner, "report-support"));
    for (const QString &line : report.throughput) {
        column->addWidget(plainLabel(line, inner, "report-throughput"));
    }
    // The divider parts the explanation above from the raw measurements below, which are
    // selectable so that they can be copied.
    auto *divider = new QFrame(inner);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    for (const QString &line : report.measurements) {
        column->addWidget(selectable(plainLabel(line, inner, "report-metric")));
    }
    column->addWidget(tintedLabel(report.retention, Tint::muted, inner, { .name = "report-retention" }));
    // Without an expiry the line is left out rather than shown blank.
    if (report.expires) {
        column->addWidget(plainLabel(*report.expires, inner, "report-expires"));
    }
    auto *card = new ReferenceCard(inner, false, false, {}, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QLatin1String(name));
    return card;
}

} // namespace

// Widgets are added in the order they appear on screen and stay in place for the page's life; a
// hidden section takes no room. The controller is made a child of the page and so is destroyed
// with it. The closing rebuild() draws the empty state, before data has arrived.
SupportCenter::SupportCenter(
    const PageContext &context, bool central, SupportCenterOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new SupportCenterController(context, central, std::move(options), this))
{
    setObjectName(QStringLiteral("SupportCenter"));
    const Strings &strings = context.strings();
    const DesktopPalette palette = context.theme().paletteOrDefault();
    QVBoxLayout *column = scrollingColumn(this);

    column->addWidget(
        plainLabel(strings(central ? QStringLiteral("supportAdmin") : QStringLiteral("support")), this,
            { .name = "title", .role = TextRole::headlineSmall }));
    column->addWidget(tintedLabel(strings(central ? QStringLiteral("centralSupportPrivacy")
                                                  : QStringLiteral("subscriberSupportPrivacy")),
        Tint::muted, this, { .name = "privacy" }));

    // The row must exist before the first actionButton() call, which parents the button to it and
    // adds it there.
    actions_ = new WrappingRow(8, this);
    actions_->setObjectName(QStringLiteral("actions"));
    // Filing belongs to the non-central page and needs support.write. In other cases both pointers
    // stay null and the buttons do not exist, rather than being hidden.
    if (!central && context.can(QStringLiteral("support.write"))) {
        newComplaint_ = actionButton("newComplaint", "filled");
        connect(newComplaint_, &QPushButton::clicked, controller_,
            [this] { controller_->create(QStringLiteral("complaint")); });
        newSuggestion_ = actionButton("newSuggestion", "outlined");
        connect(newSuggestion_, &QPushButton::clicked, controller_,
            [this] { controller_->create(QStringLiteral("suggestion")); });
    }
    diagnose_ = actionButton("runDiagnostics", "outlined");
    connect(diagnose_, &QPushButton::clicked, controller_, [this] { controller_->diagnose(); });
    // These four buttons are created together or not at all, which lets rebuild() test
    // newKnowledge_ alone. Creating them does not yet offer them: rebuild() hides those that the
    // loaded access flags do not allow.
    if (central) {
        newKnowledge_ = actionButton("newKnowledge", "outlined");
        connect(newKnowledge_, &QPushButton::clicked, controller_, &SupportCenterController::addKnowledge);
        health_ = actionButton("serverHealth", "outlined");
        connect(health_, &QPushButton::clicked, controller_, &SupportCenterController::health);
        maintenance_ = actionButton("secureMaintenance", "outlined");
        // The button's translated text is handed on as the title of the page that opens, so the
        // two match.
        connect(maintenance_, &QPushButton::clicked, controller_,
            [this] { controller_->openMaintenance(maintenance_->text()); });
        delegate_ = actionButton("delegateSupport", "outlined");
        connect(delegate_, &QPushButton::clicked, controller_, &SupportCenterController::grant);
    }
    refresh_ = new QToolButton(actions_);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 22, palette.ink()));
    refresh_->setToolTip(strings(QStringLiteral("refresh")));
    // The button has an icon and no text, so the tooltip doubles as the name a screen reader
    // announces.
    refresh_->setAccessibleName(refresh_->toolTip());
    refresh_->setAutoRaise(true);
    connect(refresh_, &QToolButton::clicked, controller_, &SupportCenterController::load);
    actions_->add(refresh_);
    column->addWidget(actions_);

    // section() gives back the widget and fills in its column, so the two members are set
    // together. The rebuild methods work on the column and show or hide the widget.
    figures_ = section(this, "figures", &figuresColumn_);
    column->addWidget(figures_);
    diagnosing_ = busyBar(this, { .name = "diagnostics-progress" });
    column->addWidget(diagnosing_);
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);
    report_ = section(this, "current-report", &reportColumn_);
    column->addWidget(report_);
    healthCard_ = section(this, "health", &healthColumn_);
    column->addWidget(healthCard_);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(strings(QStringLiteral("supportSearch")));
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    search_->addAction(glyphIcon(filledIcon("search"), 20, palette.ink()), QLineEdit::LeadingPosition);
    // Typing goes to setSearch(), while Enter goes to submitSearch(), which returns to page one
    // and loads.
    connect(search_, &QLineEdit::textChanged, controller_, &SupportCenterController::setSearch);
    connect(search_, &QLineEdit::returnPressed, controller_, &SupportCenterController::submitSearch);
    column->addWidget(search_);

    auto *filters = new WrappingRow(12, this);
    filters->setObjectName(QStringLiteral("filters"));
    // A drop-down starts from the filter the controller holds. Its callback passes nullopt for
    // "all", and the controller then leaves that filter out of the ticket query.
    filters->add(
        _filter(QStringLiteral("ticketStatus"), controller_->statusFilter(), support_center::states(),
            [this](std::optional<QString> code) { controller_->setStatusFilter(std::move(code)); }));
    filters->add(
        _filter(QStringLiteral("ticketPriority"), controller_->priorityFilter(), support_center::priorities(),
            [this](std::optional<QString> code) { controller_->setPriorityFilter(std::move(code)); }));
    // Category labels have prefixed catalog keys: upload is looked up as supportCategory_upload,
    // while the code given to the controller stays upload.
    filters->add(_filter(
        QStringLiteral("problemCategory"), controller_->categoryFilter(), support_center::categories(),
        [this](std::optional<QString> code) { controller_->setCategoryFilter(std::move(code)); },
        QStringLiteral("supportCategory_")));
    column->addWidget(filters);

    busy_ = busyBar(this, { .name = "loading" });
    column->addWidget(busy_);
    tickets_ = section(this, "tickets", &ticketsColumn_);
    column->addWidget(tickets_);
    // The notice stands beside the tickets section and not inside it, so clearing the cards does
    // not remove it; refresh() decides when it shows.
    noTickets_ = plainLabel(strings(QStringLiteral("noTickets")), this, "no-tickets");
    column->addWidget(noTickets_);
    pager_ = new Pager(strings(QStringLiteral("previous")), strings(QStringLiteral("next")), this);
    pager_->setObjectName(QStringLiteral("pager"));
    connect(pager_, &Pager::previousClicked, controller_, &SupportCenterController::previousPage);
    connect(pager_, &Pager::nextClicked, controller_, &SupportCenterController::nextPage);
    column->addWidget(pager_, 0, Qt::AlignHCenter);

    solutions_ = section(this, "solutions", &solutionsColumn_);
    column->addWidget(solutions_);
    reviews_ = section(this, "reviews", &reviewsColumn_);
    column->addWidget(reviews_);
    grants_ = section(this, "delegations", &grantsColumn_);
    column->addWidget(grants_);
    history_ = section(this, "history", &historyColumn_);
    column->addWidget(history_);
    column->addStretch(1);

    // The two signals keep cheap updates apart from costly ones. A change of the loading, error or
    // running state does not replace the cards, so an unfolded card is not thrown away for it.
    connect(controller_, &PageController::changed, this, [this] { refresh(); });
    connect(controller_, &SupportCenterController::contentChanged, this, [this] { rebuild(); });
    rebuild();
}

// A page can be shown more than once, for instance when the user comes back to it. start() ignores
// calls after the first, so a return keeps the loaded data and the chosen filters.
void SupportCenter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

// key serves twice, as the catalog key of the text and as the object name by which the button can
// be found, so renaming it changes both.
QPushButton *SupportCenter::actionButton(const char *key, const char *variant)
{
    auto *button = new QPushButton(context_.strings()(QString::fromLatin1(key)), actions_);
    button->setObjectName(QLatin1String(key));
    setButtonVariant(button, variant);
    actions_->add(button);
    return button;
}

// Stores the code as item data behind its translated label, so a choice is read back as a code
// whatever the language. The box has no parent until the caller adds it to a row.
QWidget *SupportCenter::_filter(const QString &labelKey, const std::optional<QString> &current,
    const QStringList &codes, std::function<void(std::optional<QString>)> onChange,
    const QString &labelPrefix)
{
    const Strings &strings = context_.strings();
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = plainLabel(strings(labelKey), box, { .wrap = false });
    line->addWidget(label);
    auto *choice = new QComboBox(box);
    choice->setObjectName(labelKey);
    choice->setAccessibleName(label->text());
    // This entry is added without item data, and the handler below recognises "all" by that
    // missing data.
    choice->addItem(strings(QStringLiteral("all")));
    for (const QString &code : codes) {
        choice->addItem(strings(labelPrefix + code), code);
    }
    if (current) {
        // findData() returns -1 for a code that is not in the list, and max() turns that into 0,
        // the "all" entry. Among the priorities P2 has index 3: "all" is 0, P0 is 1 and P1 is 2.
        choice->setCurrentIndex(std::max(0, choice->findData(*current)));
    }
    line->addWidget(choice);
    // activated fires when the user picks an entry and not on setCurrentIndex(), so preselecting a
    // filter starts no load. It also fires when the same entry is picked again, which simply
    // reloads. onChange is moved into the handler because the parameter is gone by the time a
    // choice is made.
    connect(choice, &QComboBox::activated, this, [choice, onChange = std::move(onChange)](int index) {
        const QVariant code = choice->itemData(index);
        onChange(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    return box;
}

// Brings widgets that already exist in line with the controller and creates nothing, so it can run
// as often as changed is emitted.
void SupportCenter::refresh()
{
    const SupportCenterController &controller = *controller_;
    const bool loading = controller.loading();
    refresh_->setEnabled(!loading);
    const bool running = controller.running();
    diagnose_->setText(
        context_.strings()(running ? QStringLiteral("diagnosticRunning") : QStringLiteral("runDiagnostics")));
    // The button stays disabled until the run ends, so it cannot start a second one meanwhile.
    diagnose_->setEnabled(!running);
    diagnosing_->setVisible(running);
    error_->setText(controller.error());
    error_->setVisible(!controller.error().isEmpty());
    busy_->setVisible(loading);
    // During a load the busy bar replaces the cards, the notice and the pager. Without the loading
    // test the notice would flash up at every load, because the ticket model is emptied when a
    // load begins.
    tickets_->setVisible(!loading);
    noTickets_->setVisible(!loading && controller.tickets().rowCount() == 0);
    // The pager appears once the total exceeds one page; a total equal to pageSize still fits on
    // the first page and keeps it hidden.
    pager_->setVisible(!loading && controller.total() > support_center::pageSize);
    pager_->setPage(controller.page(), controller.pages());
    pager_->setAllowed(controller.previousAllowed(), controller.nextAllowed());
}

// Runs at both ends of a successful load: after the controller has emptied itself, so that old
// records leave the screen, and again when the new records are in. The last step is refresh(),
// since the ticket section's visibility is set there.
void SupportCenter::rebuild()
{
    const SupportCenterController &controller = *controller_;
    const bool knowledge = controller.allows("can_knowledge_manage");
    // The central buttons are null on the other page. On the central page allows() says no until
    // an access answer has been stored, so they stay hidden while a load is under way.
    if (newKnowledge_) {
        newKnowledge_->setVisible(knowledge);
        health_->setVisible(knowledge);
        maintenance_->setVisible(controller.allows("can_manage"));
        delegate_->setVisible(controller.allows("can_delegate"));
    }
    // Showing or hiding buttons changes the space the wrapping row needs, so the layout around it
    // has to ask for its size again.
    actions_->updateGeometry();
    rebuildFigures();
    rebuildTickets();
    rebuildSolutions();
    rebuildReviews();
    rebuildGrants();
    rebuildDiagnostics();
    refresh();
}

// Draws the metric tiles and the counts per category. The section disappears when there are
// neither, as on the non-central page, for which the controller requests no metrics.
void SupportCenter::rebuildFigures()
{
    clear(figuresColumn_);
    const SupportCenterController &controller = *controller_;
    // Paired by position with the metric keys in the controller's fetch(): "new" gets inbox,
    // "open" gets support_agent, and so on to timer for the average resolution time. Reorder one
    // list and the other must follow.
    static const char *const icons[] = { "inbox", "support_agent", "task_alt", "archive", "priority_high",
        "warning", "schedule", "timer" };
    std::vector<ReferenceMetric> tiles;
    for (size_t i = 0; i < controller.metrics().size(); ++i) {
        const auto &metric = controller.metrics()[i];
        // The modulo keeps the index inside the table if metrics outnumber icons: a ninth metric
        // would take the first icon again.
        tiles.push_back({ metric.label, metric.value, filledIcon(icons[i % std::size(icons)]) });
    }
    if (!tiles.empty()) {
        auto *metrics = new ReferenceMetrics(std::move(tiles), figures_);
        metrics->setObjectName(QStringLiteral("metrics"));
        figuresColumn_->addWidget(metrics);
    }
    // No value means that no category counts came, and the heading is left out. An empty list is
    // different: it still draws the heading and the hint.
    if (const auto chips = controller.categoryChips()) {
        const Strings &strings = context_.strings();
        figuresColumn_->addWidget(
            heading(strings(QStringLiteral("frequentProblems")), figures_, "frequent-problems"));
        auto *row = new WrappingRow(8, figures_);
        row->setObjectName(QStringLiteral("category-chips"));
        for (const QString &chip : *chips) {
            // The chip just displays a count. Its handler is empty, so a click sets no category
            // filter.
            auto *piece = new shortcut_filter::ShortcutFilterChip(
                chip, [](bool) {}, false);
            piece->setObjectName(QStringLiteral("category-chip"));
            row->add(piece);
        }
        figuresColumn_->addWidget(row);
        figuresColumn_->addWidget(tintedLabel(
            strings(QStringLiteral("metricsSampleHint")), Tint::muted, figures_, { .name = "sample-hint" }));
    }
    figures_->setVisible(figuresColumn_->count() > 0);
}

// Leaves visibility alone, unlike the other sections' methods, because refresh() hides the tickets
// for the length of a load.
void SupportCenter::rebuildTickets()
{
    clear(ticketsColumn_);
    const RecordListModel &tickets = controller_->tickets();
    const DesktopPalette palette = DesktopPalette::of(this);
    for (int i = 0; i < tickets.rowCount(); ++i) {
        // The id is read here and captured by value. A later load resets the model, so a captured
        // row number could by then stand for another ticket.
        const QString id = tickets.value(i, "id").toString();
        auto *inner = new QWidget;
        QWidget *card = lineCard(
            inner,
            plainLabel(tickets.cell(i, 0).toString(), inner,
                { .name = "ticket-subject", .role = TextRole::titleSmall }),
            tintedLabel(tickets.value(i, "labels").toString(), Tint::muted, inner,
                { .name = "ticket-labels", .role = TextRole::bodySmall }),
            new EndChevron(20, palette.ink(), inner), [this, id] { controller_->openTicket(id); }, tickets_,
            QStringLiteral("ticket-") + id);
        ticketsColumn_->addWidget(card);
    }
}

// The heading stays even when there are no solutions, whereas the reviews and delegations sections
// vanish when empty.
void SupportCenter::rebuildSolutions()
{
    clear(solutionsColumn_);
    const RecordListModel &solutions = controller_->solutions();
    solutionsColumn_->addWidget(
        heading(context_.strings()(QStringLiteral("supportKnowledge")), solutions_, "solutions-heading"));
    for (int i = 0; i < solutions.rowCount(); ++i) {
        // The label is made without a parent and handed to expandableCard() as the card's body.
        QLabel *reply
            = selectable(plainLabel(solutions.value(i, "reply").toString(), nullptr, "solution-reply"));
        solutionsColumn_->addWidget(
            expandableCard(solutions.cell(i, 0).toString(), reply, solutions_, QStringLiteral("solution")));
    }
}

void SupportCenter::rebuildReviews()
{
    clear(reviewsColumn_);
    const RecordListModel &reviews = controller_->reviews();
    const Strings &strings = context_.strings();
    // The model holds only the articles under review, read only with the capability.
    reviews_->setVisible(reviews.rowCount() > 0);
    // clear() has already removed the old cards, so a hidden section holds nothing stale.
    if (reviews.rowCount() == 0) {
        return;
    }
    reviewsColumn_->addWidget(
        heading(strings(QStringLiteral("pendingKnowledge")), reviews_, "reviews-heading"));
    for (int i = 0; i < reviews.rowCount(); ++i) {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 4, 0, 4);
        // Both replies are shown whatever the interface language, so that the approver reads the
        // two texts; the solutions above show just the one for the current language.
        column->addWidget(
            selectable(plainLabel(reviews.value(i, "arabic").toString(), body, "review-arabic")));
        column->addWidget(
            selectable(plainLabel(reviews.value(i, "english").toString(), body, "review-english")));
        column->addWidget(plainLabel(reviews.value(i, "cause").toString(), body, "review-cause"));
        column->addWidget(plainLabel(reviews.value(i, "action").toString(), body, "review-action"));
        auto *approve = new QPushButton(strings(QStringLiteral("approveKnowledge")), body);
        approve->setObjectName(QStringLiteral("approveKnowledge"));
        setButtonVariant(approve, "filled");
        const QString id = reviews.value(i, "id").toString();
        // The click sends nothing by itself: approveArticle() first opens a confirmation form. The
        // id is captured by value for the same reason as on the ticket cards.
        connect(approve, &QPushButton::clicked, controller_, [this, id] { controller_->approveArticle(id); });
        column->addWidget(approve, 0, Qt::AlignLeading);
        reviewsColumn_->addWidget(
            expandableCard(reviews.cell(i, 0).toString(), body, reviews_, QStringLiteral("review-") + id));
    }
}

// Gives every delegation a card that ends in either a "revoked" label or a button to revoke it.
void SupportCenter::rebuildGrants()
{
    clear(grantsColumn_);
    const RecordListModel &grants = controller_->grants();
    const Strings &strings = context_.strings();
    // Read only with the capability.
    grants_->setVisible(grants.rowCount() > 0);
    if (grants.rowCount() == 0) {
        return;
    }
    grantsColumn_->addWidget(
        heading(strings(QStringLiteral("supportDelegations")), grants_, "delegations-heading"));
    const DesktopPalette palette = DesktopPalette::of(this);
    for (int i = 0; i < grants.rowCount(); ++i) {
        auto *inner = new QWidget;
        const QString id = grants.value(i, "id").toString();
        QWidget *end = nullptr;
        // A revoked delegation stays listed but gets no button, so it cannot be revoked a second
        // time from here.
        if (grants.value(i, "revoked").toBool()) {
            end = tintedLabel(strings(QStringLiteral("revokedSupport")), Tint::muted, inner,
                { .name = "grant-revoked", .wrap = false });
        } else {
            auto *revoke = new QToolButton(inner);
            revoke->setObjectName(QStringLiteral("revokeSupport"));
            revoke->setIcon(glyphIcon(filledIcon("block"), 22, palette.ink()));
            revoke->setToolTip(strings(QStringLiteral("revokeSupport")));
            revoke->setAccessibleName(revoke->toolTip());
            revoke->setAutoRaise(true);
            connect(revoke, &QToolButton::clicked, controller_, [this, id] { controller_->revokeGrant(id); });
            end = revoke;
        }
        // The empty tap handler leaves the revoke button, where there is one, as the card's sole
        // action.
        QWidget *card = lineCard(inner,
            plainLabel(
                grants.cell(i, 0).toString(), inner, { .name = "grant-title", .role = TextRole::titleSmall }),
            plainLabel(grants.value(i, "scope").toString(), inner, "grant-scope"), end, {}, grants_,
            QStringLiteral("grant-") + id);
        grantsColumn_->addWidget(card);
    }
}

// Fills three independent sections: the current report, the server health and the earlier reports.
// Each is cleared first and hidden when it has nothing to show, so the absence of one does not
// affect the others.
void SupportCenter::rebuildDiagnostics()
{
    const SupportCenterController &controller = *controller_;
    const Strings &strings = context_.strings();
    clear(reportColumn_);
    if (const auto current = controller.currentCard()) {
        reportColumn_->addWidget(reportCard(*current, report_, "report"));
    }
    report_->setVisible(reportColumn_->count() > 0);

    clear(healthColumn_);
    // No value means there is no health result to show, for instance after a load has started,
    // since the controller's reset() drops the previous one.
    if (const auto health = controller.healthCard()) {
        auto *inner = new QWidget;
        auto *lines = new QVBoxLayout(inner);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(heading(strings(QStringLiteral("serverHealth")), inner, "health-heading"));
        for (const QString &line : *health) {
            lines->addWidget(plainLabel(line, inner, "health-line"));
        }
        auto *card = new ReferenceCard(inner, false, false, {}, QMargins(16, 12, 16, 12), healthCard_);
        card->setObjectName(QStringLiteral("health-card"));
        healthColumn_->addWidget(card);
    }
    healthCard_->setVisible(healthColumn_->count() > 0);

    clear(historyColumn_);
    const auto history = controller.historyCards();
    if (!history.empty()) {
        historyColumn_->addWidget(
            heading(strings(QStringLiteral("diagnosticHistory")), history_, "history-heading"));
        // Each earlier report is folded under its title. Its card is built without a parent
        // because expandableCard() receives it as the body.
        for (const auto &[title, card] : history) {
            historyColumn_->addWidget(expandableCard(title, reportCard(card, nullptr, "history-report"),
                history_, QStringLiteral("history-entry")));
        }
    }
    history_->setVisible(!history.empty());
}

} // namespace rarade

#include "moc_support_center.cpp"
