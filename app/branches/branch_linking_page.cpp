/*
 * Draws the branch linking page and redraws it from its controller's state. The constructor builds
 * the fixed parts once; after that a change of rows in one of the five models runs rebuild(),
 * which empties and refills all the sections, while the controller's changed signal runs only
 * refresh(), which updates the busy bar, the error row and the management buttons. Clicks go the
 * other way: each makes a controller flow and hands it to start(). Cards copy the record or id
 * they act on when they are made, so they do not depend on row numbers later.
 */
#include "app/branches/branch_linking_page.h"

#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_dialogs.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Empties a section before it is drawn again.
void clear(QVBoxLayout *layout)
{
    // takeAt() removes the item and passes its ownership on, so index 0 is a new item in each
    // round and null ends the loop once the layout is empty.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting a layout item does not delete the widget it holds, so the widget has to be
        // retired separately.
        if (QWidget *old = item->widget()) {
            retire(old);
        }
        delete item;
    }
}

// Adds a heading and returns the empty layout for the rows under it. Only that layout is cleared
// later, so the heading stays when the section has no rows.
QVBoxLayout *section(QVBoxLayout *column, QWidget *page, const QString &title, const char *name)
{
    column->addWidget(plainLabel(title, page, { .name = name, .role = TextRole::titleMedium }));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(8);
    // Nesting the layout in the column gives it an owner and lets rows->parentWidget() find the
    // widget that the cards need as their parent.
    column->addLayout(rows);
    return rows;
}

// Gives back two things: the body widget as the result and its layout through lines. The body has
// no margins of its own because the card around it is given them.
QWidget *cardBody(QWidget *parent, QVBoxLayout **lines)
{
    auto *body = new QWidget(parent);
    *lines = new QVBoxLayout(body);
    (*lines)->setContentsMargins(0, 0, 0, 0);
    (*lines)->setSpacing(4);
    return body;
}

} // namespace

// The controller is a child of the page and is deleted with it. It is made before the body runs,
// which already asks it for permissions and models. Sections appear in the order in which they are
// added to the column here.
BranchLinkingPage::BranchLinkingPage(const PageContext &context, GovernanceSteps steps, QWidget *parent)
    : QWidget(parent)
    , controller_(new BranchLinkingController(context, std::move(steps), this))
{
    setObjectName(QStringLiteral("BranchLinkingPage"));
    const Strings &strings = context.strings();
    const bool arabic = context.isArabic();
    setWindowTitle(strings(QStringLiteral("branches")));
    setLayoutDirection(context.direction());
    const Theme &theme = Theme::of(this);
    // A phone-wide window wraps the page's rows rather than scrolling it sideways.
    ScrollingOptions scrolling;
    scrolling.sideways = false;
    QVBoxLayout *column = scrollingColumn(this, scrolling);

    column->addWidget(plainLabel(
        strings(QStringLiteral("branches")), this, { .name = "title", .role = TextRole::headlineSmall }));
    auto *header = new WrappingRow(8, this);
    // Asked once, while the page is built: without the right the button is not there at all, and a
    // later load does not add it.
    if (controller_->mayRequestLinks()) {
        auto *request = new QPushButton(strings(QStringLiteral("requestBranchLink")), this);
        request->setObjectName(QStringLiteral("requestBranchLink"));
        setButtonVariant(request, "filled");
        request->setIcon(glyphIcon(outlinedIcon("link"), 20, theme.scheme.onPrimary));
        connect(request, &QPushButton::clicked, this, [this] { start(controller_->createLink()); });
        header->add(request);
    }
    // Pull-to-refresh of a touch screen: a refresh button on the desktop.
    auto *refresh = new QPushButton(inlineText(arabic, "تحديث", "Refresh"), this);
    refresh->setObjectName(QStringLiteral("refresh"));
    setButtonVariant(refresh, "text");
    refresh->setIcon(glyphIcon(outlinedIcon("refresh"), 20, theme.scheme.primary));
    connect(refresh, &QPushButton::clicked, this, [this] { start(controller_->load()); });
    header->add(refresh);
    column->addWidget(header);

    auto *identity = new PlainCard(this);
    identity->setObjectName(QStringLiteral("identityCard"));
    auto *identityLines = new QVBoxLayout(identity);
    identityLines->setSpacing(8);
    // Each key is both the catalog key of the text and the label's object name.
    for (const char *key : { "branchLinkPrivacy", "financialSeparatePolicy" }) {
        identityLines->addWidget(plainLabel(strings(QLatin1String(key)), identity, key));
    }
    identityLines->addWidget(new ScopedPermissionLegend(strings,
        { QStringLiteral("BRANCH_LINK_REQUEST"), QStringLiteral("BRANCH_LINK_APPROVE"),
            QStringLiteral("BRANCH_UNLINK_REQUEST"), QStringLiteral("BRANCH_UNLINK_APPROVE"),
            QStringLiteral("FINANCIAL_MERGE_REQUEST"), QStringLiteral("FINANCIAL_MERGE_APPROVE") },
        identity));
    // Only the empty layout is made here, inside the identity card; fillOwnBranches() adds the
    // entries, and finds their parent widget through this nesting.
    ownBranches_ = new QVBoxLayout;
    identityLines->addLayout(ownBranches_);
    column->addWidget(identity);

    auto *manage = new WrappingRow(8, this);
    // The same row under two names: the local one for add(), the member for refresh(), which shows
    // it only when no load is running and the access answer allows managing branches.
    manageButtons_ = manage;
    auto *register_ = new QPushButton(strings(QStringLiteral("newBranchIdentity")), manageButtons_);
    register_->setObjectName(QStringLiteral("newBranchIdentity"));
    setButtonVariant(register_, "outlined");
    register_->setIcon(glyphIcon(outlinedIcon("add_business"), 18, theme.scheme.primary));
    connect(register_, &QPushButton::clicked, this, [this] { start(controller_->createBranch()); });
    manage->add(register_);
    auto *unified = new QPushButton(strings(QStringLiteral("unifiedCases")), manageButtons_);
    unified->setObjectName(QStringLiteral("unifiedCases"));
    setButtonVariant(unified, "outlined");
    unified->setIcon(glyphIcon(outlinedIcon("folder_shared"), 18, theme.scheme.primary));
    connect(unified, &QPushButton::clicked, this, [this] { start(controller_->unifiedCases()); });
    manage->add(unified);
    column->addWidget(manageButtons_);

    busy_ = busyBar(this, { .name = "busy" });
    column->addWidget(busy_);
    // Message and retry button share one widget so that refresh() shows or hides them together.
    errorRow_ = new QWidget(this);
    errorRow_->setObjectName(QStringLiteral("errorRow"));
    auto *errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    error_ = tintedLabel(QString(), Tint::error, errorRow_, { .name = "error" });
    errorLine->addWidget(error_, 1);
    retry_ = new QPushButton(strings(QStringLiteral("retry")), errorRow_);
    retry_->setObjectName(QStringLiteral("retry"));
    setButtonVariant(retry_, "outlined");
    connect(retry_, &QPushButton::clicked, this, [this] { start(controller_->load()); });
    errorLine->addWidget(retry_);
    column->addWidget(errorRow_);

    linkRequests_ = section(column, this, strings(QStringLiteral("linkRequests")), "linkRequestsHeading");
    consents_ = section(column, this, strings(QStringLiteral("ownerConsents")), "ownerConsentsHeading");
    separations_
        = section(column, this, strings(QStringLiteral("separationRequests")), "separationRequestsHeading");
    links_ = section(column, this, strings(QStringLiteral("activeLinks")), "activeLinksHeading");
    column->addStretch(1);

    connect(controller_, &PageController::changed, this, &BranchLinkingPage::refresh);
    // All five models lead to the same slot, so a change in one list redraws the other four as
    // well.
    for (RecordListModel *model : { &controller_->ownBranches(), &controller_->linkRequests(),
             &controller_->consents(), &controller_->separations(), &controller_->links() }) {
        connect(model, &RecordListModel::rowsChanged, this, &BranchLinkingPage::rebuild);
    }
    // No load has run yet, so the sections are empty. The controller starts in its loading state,
    // and this first call therefore shows the busy bar and hides the management row.
    rebuild();
}

// Qt sends a show event each time the page becomes visible again. started_ lets only the first one
// start a load; later loads come from the refresh and retry buttons and from the controller's own
// flows.
void BranchLinkingPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A load runs only while the page is shown: the first one starts as it first appears.
    if (!started_) {
        started_ = true;
        start(controller_->load());
    }
}

const PageContext &BranchLinkingPage::context() const
{
    return controller_->context();
}

// The way in for the page's clicks and its first load. The failure handler is empty: an ApiFailure
// that gets this far shows nothing, so a flow must report its own failure, for instance through
// the errorText() that refresh() displays.
void BranchLinkingPage::start(Task<> flow)
{
    controller_->run(std::move(flow), [](const ApiFailure &) {});
}

void BranchLinkingPage::refresh()
{
    const bool loading = controller_->loading();
    busy_->setVisible(loading);
    // Keeps a second click on retry from starting another load while one is running.
    retry_->setEnabled(!loading);
    // Hidden during each load, not only the first, since the access answer is being read again.
    manageButtons_->setVisible(!loading && controller_->canManage());
    error_->setText(controller_->errorText().value_or(QString()));
    // Depends on whether a text is present, not on its content: without one the label is emptied
    // above and the whole row disappears.
    errorRow_->setVisible(controller_->errorText().has_value());
}

void BranchLinkingPage::rebuild()
{
    clear(ownBranches_);
    fillOwnBranches();
    // make is a pointer to one of the card functions and is called once per row. With three rows
    // the cards are made for 0, 1 and 2 and appended in that order; an empty model leaves the
    // section empty.
    const auto fill = [this](QVBoxLayout *rows, const RecordListModel &model, auto make) {
        clear(rows);
        for (int row = 0; row < model.rowCount(); ++row) {
            rows->addWidget((this->*make)(row, rows->parentWidget()));
        }
    };
    fill(linkRequests_, controller_->linkRequests(), &BranchLinkingPage::linkRequestCard);
    fill(consents_, controller_->consents(), &BranchLinkingPage::consentCard);
    fill(separations_, controller_->separations(), &BranchLinkingPage::separationCard);
    fill(links_, controller_->links(), &BranchLinkingPage::linkCard);
    // The constructor calls only rebuild(), so this is also what first sets the busy bar, the
    // error row and the management buttons.
    refresh();
}

// Own branches are plain entries inside the identity card, with no action and no card of their
// own, which is why they do not go through fill in rebuild().
void BranchLinkingPage::fillOwnBranches()
{
    const RecordListModel &own = controller_->ownBranches();
    QWidget *parent = ownBranches_->parentWidget();
    for (int row = 0; row < own.rowCount(); ++row) {
        auto *entry = new QWidget(parent);
        entry->setObjectName(QStringLiteral("ownBranch"));
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(plainLabel(own.value(row, "name").toString(), entry, "name"));
        lines->addWidget(leftToRightLabel(own.value(row, "serial").toString(), entry, "serial"));
        ownBranches_->addWidget(entry);
    }
}

// Offers two ways on: a click on the card opens the details, the button activates at once. The
// button leaves resume at its default, false, so it does not ask for an interrupted activation to
// be resumed.
QWidget *BranchLinkingPage::linkRequestCard(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->linkRequests();
    const Strings &strings = context().strings();
    QVBoxLayout *lines = nullptr;
    QWidget *body = cardBody(parent, &lines);
    lines->addWidget(plainLabel(model.value(row, "title").toString(), body, "title"));
    lines->addWidget(plainLabel(model.value(row, "state").toString(), body, "state"));
    auto *activate = new QPushButton(strings(QStringLiteral("activateLink")), body);
    activate->setObjectName(QStringLiteral("activateLink"));
    setButtonVariant(activate, "filled");
    // The model has already decided this. A missing value reads as false and leaves the button
    // disabled.
    activate->setEnabled(model.value(row, "activate").toBool());
    // A copy of the record, not the row number: after a reload the same row could hold another
    // request.
    const Json request = model.record(row);
    BranchLinkingController *controller = controller_;
    connect(activate, &QPushButton::clicked, this,
        [this, controller, request] { start(controller->activateLink(request)); });
    lines->addWidget(activate, 0, Qt::AlignLeading);
    auto *card = new ReferenceCard(
        body, false, false, [this, controller, request] { start(controller->requestDetail(request)); },
        QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("linkRequest-") + model.value(row, "id").toString());
    return card;
}

// Needs only the id, which the review flow takes and the object name ends with.
QWidget *BranchLinkingPage::consentCard(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->consents();
    const Strings &strings = context().strings();
    QVBoxLayout *lines = nullptr;
    QWidget *body = cardBody(parent, &lines);
    lines->addWidget(plainLabel(model.value(row, "purpose").toString(), body, "purpose"));
    lines->addWidget(plainLabel(model.value(row, "status").toString(), body, "status"));
    auto *review = new QPushButton(strings(QStringLiteral("reviewApprove")), body);
    review->setObjectName(QStringLiteral("reviewApprove"));
    setButtonVariant(review, "outlined");
    const QString id = model.value(row, "id").toString();
    BranchLinkingController *controller = controller_;
    connect(review, &QPushButton::clicked, this,
        [this, controller, id] { start(controller->reviewConsent(id)); });
    lines->addWidget(review, 0, Qt::AlignLeading);
    // The empty callback gives the card no click action of its own, so the review starts only from
    // the button.
    auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("consent-") + id);
    return card;
}

// The card has no buttons: its click opens the dialog in which the request's actions are chosen.
// Only the id is handed on, not the row's record.
QWidget *BranchLinkingPage::separationCard(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->separations();
    QVBoxLayout *lines = nullptr;
    QWidget *body = cardBody(parent, &lines);
    const QString id = model.value(row, "id").toString();
    // The request's id is the text here, though the label's object name is "serial".
    lines->addWidget(leftToRightLabel(id, body, "serial"));
    lines->addWidget(plainLabel(model.value(row, "state").toString(), body, "state"));
    BranchLinkingController *controller = controller_;
    auto *card = new ReferenceCard(
        body, false, false, [this, controller, id] { start(controller->separationRequest(id)); },
        QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("separation-") + id);
    return card;
}

// Two of the four icons are easy to confuse: "unlinkBranches" starts stopSharing(), while "unlink"
// starts the formal separation with unlink().
QWidget *BranchLinkingPage::linkCard(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->links();
    const Strings &strings = context().strings();
    const Theme &theme = Theme::of(parent);
    QVBoxLayout *lines = nullptr;
    QWidget *body = cardBody(parent, &lines);
    lines->addWidget(plainLabel(model.value(row, "display_name").toString(), body,
        { .name = "displayName", .role = TextRole::titleSmall }));
    lines->addWidget(plainLabel(model.value(row, "sides").toString(), body, "sides"));
    auto *buttons = new QHBoxLayout;
    // Copied into each handler. The controller's flows take the record by value too, so a running
    // flow does not depend on this card, which a rebuild may remove in the meantime.
    const Json link = model.record(row);
    BranchLinkingController *controller = controller_;
    // flow makes a new Task for each click, because a Task stands for a single run. The references
    // captured by icon are used only while the card is built; the click handler owns its flow. The
    // tooltip is also the accessible name, since the button shows nothing but a glyph.
    const auto icon
        = [&](const char *name, const QString &tip, const char *glyph, std::function<Task<>()> flow) {
              auto *button = new QToolButton(body);
              button->setObjectName(QLatin1String(name));
              button->setToolTip(tip);
              button->setAccessibleName(tip);
              button->setIcon(glyphIcon(outlinedIcon(glyph), 20, theme.scheme.primary));
              button->setAutoRaise(true);
              connect(button, &QToolButton::clicked, this, [this, flow = std::move(flow)] { start(flow()); });
              buttons->addWidget(button);
          };
    icon("linkedCasePermissions", strings(QStringLiteral("linkedCasePermissions")), "admin_panel_settings",
        [controller, link] { return controller->manageGrants(link); });
    icon("ownershipDisputes", strings(QStringLiteral("ownershipDisputes")), "balance",
        [controller, link] { return controller->disputes(link); });
    icon("unlinkBranches", strings(QStringLiteral("unlinkBranches")), "link_off",
        [controller, link] { return controller->stopSharing(link); });
    icon("unlink", inlineText(context().isArabic(), "إجراءات الفصل الإداري", "Administrative separation"),
        "gavel", [controller, link] { return controller->unlink(link); });
    // Takes up the rest of the line, so the icons stay together at the reading start.
    buttons->addStretch(1);
    lines->addLayout(buttons);
    // A click anywhere on the card does the same as the "unlinkBranches" icon, so a change to one
    // should be made to the other.
    auto *card = new ReferenceCard(
        body, false, false, [this, controller, link] { start(controller->stopSharing(link)); },
        QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("link-") + model.value(row, "id").toString());
    return card;
}

} // namespace rarade

#include "moc_branch_linking_page.cpp"
