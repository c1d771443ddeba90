/*
 * Draws the approved dashboard in the layout that suits the design, the preview flag and the role,
 * and gathers its inputs from the hosting page. dashboardBody chooses a plain board for narrow
 * windows and otherwise an ApprovedDashboard fed by hostInputs. The widget makes its content when
 * first shown; from then on the DesignReader's callback runs follow, which calls build again only
 * for another layout or another design object. build records layout_ and builtDesign_, the state
 * that follow compares against.
 */
#include "app/dashboard/design/approved_dashboard.h"

#include "app/dashboard/design/approved_dashboard_rules.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/editable_design_dashboard.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/dashboard/design/reference_dashboard.h"
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/plain_board.h"
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "app/modules/module_page_state.h"
#include "app/net/api/api.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

namespace rarade {

using approved_dashboard::Layout;

ApprovedDashboard::ApprovedDashboard(
    const PageContext &context, ApprovedDashboardInputs inputs, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("approved-dashboard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Should the callback run before the first show, follow returns ahead of any use of reader_;
    // build later reads the design for itself.
    reader_ = new DesignReader(this, [this] { follow(); });
}

void ApprovedDashboard::showEvent(QShowEvent *event)
{
    // Built when first shown: its panels start their reads and timers, which a collapsed section
    // has no use for.
    if (!built_) {
        build();
    }
    QWidget::showEvent(event);
}

void ApprovedDashboard::follow()
{
    if (!built_) {
        return;
    }
    const DeveloperDesign *design = reader_->design();
    // Without a design both flags are false, and layoutFor decides from the preview flag and the
    // role alone. build passes the same arguments, so the two results can be compared.
    const Layout wanted = approved_dashboard::layoutFor(design && design->editing(),
        design && design->published(), inputs_.samplePreview, context_.session().role());
    // The design's own changes reach the drawn design through its notifications; only another
    // layout or another design builds anew, so that a panel being dragged keeps its place.
    if (!built_ || wanted != layout_ || design != builtDesign_) {
        build();
    }
}

void ApprovedDashboard::build()
{
    using namespace approved_dashboard;
    if (shown_) {
        retire(shown_);
        shown_ = nullptr;
    }
    DeveloperDesign *design = reader_->design();
    // Recorded before any panel is made: a follow that runs while the panels are being created
    // then finds the same layout and design and does not start a second build.
    layout_ = layoutFor(design && design->editing(), design && design->published(), inputs_.samplePreview,
        context_.session().role());
    builtDesign_ = design;
    built_ = true;
    const PanelBuilder panels(context_, inputs_);
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    switch (layout_) {
    case Layout::editing: {
        // The header is given the session that owns the design, or this page's own session when
        // the design names none.
        AppSession *owner = design->ownerSession() ? design->ownerSession() : &context_.session();
        column->addWidget(
            header(context_, { .session = owner, .action = true, .actionSession = nullptr }, box));
        column->addSpacing(gap);
        column->addWidget(new EditableDesignDashboard(design, panels.panelMap(box), inputs_.arabic, box));
        break;
    }
    case Layout::personal: {
        column->addWidget(panels.quickActions(box));
        column->addSpacing(6);
        // The tasks panel needs the messages.read permission, a panel maker and a widget returned
        // by it. The spacing is added only together with the panel, so no gap is left when one of
        // them is missing.
        if (panels.can("messages.read")) {
            if (QWidget *tasks = inputs_.panels ? inputs_.panels(QStringLiteral("WhatsAppManualTasks"),
                                     Json { { "arabic", inputs_.arabic }, { "compact", true } }, box)
                                                : nullptr) {
                tasks->setObjectName(QStringLiteral("approved-whatsapp-tasks"));
                column->addWidget(tasks);
                column->addSpacing(6);
            }
        }
        // With inputs from hostInputs the owner is the page state, which is not replaced when
        // build runs again. This widget stands in when groupOwner is null.
        QObject *owner = inputs_.groupOwner ? inputs_.groupOwner.data() : static_cast<QObject *>(this);
        column->addWidget(new PersonalDashboardPanels(context_,
            PersonalPanelsController::of(owner, context_, inputs_.arabic), panels.panelMap(box),
            inputs_.arabic, inputs_.openRecord, box));
        break;
    }
    case Layout::published:
        column->addWidget(header(context_, { .session = &context_.session() }, box));
        column->addSpacing(gap);
        column->addWidget(new PublishedDesignDashboard(design, panels.panelMap(box), false, box));
        break;
    case Layout::reference:
        column->addWidget(referenceDashboard(panels, box));
        break;
    }
    shown_ = box;
    // The constructor installed a QVBoxLayout on this widget, which is what makes the cast valid.
    static_cast<QVBoxLayout *>(this->layout())->addWidget(box);
}

namespace approved_dashboard {

namespace {

// Opens the upload page, waits for its answer and reloads the home if needed. state is used again
// after the wait, so it must outlive the task.
Task<> upload(ModulePageState &state, Navigator &navigator)
{
    const Json answer
        = co_await state.untilClosed(navigator.pushNamed(QStringLiteral("pages.showUpload"), Json::object()));
    // Only a stored document changes what the home shows.
    const bool stored = answer.is_boolean() && answer.get<bool>();
    // Only a JSON true counts as stored; null, an object or a text does not, and the type test
    // comes first because get<bool> throws on those. If the home is no longer shown after the
    // wait, no reload runs.
    if (stored && state.shown()) {
        co_await state.load();
    }
}

} // namespace

// Makes one action for each row of quickActionEntries, in that order, labelled in the context's
// language. An action that is not available keeps its entry but has an empty function. The
// functions hold plain pointers to the page state and its navigator, so they must not be called
// after either is gone.
std::vector<ApprovedQuickAction> hostQuickActions(ModulePageState &state)
{
    const PageContext &context = state.context();
    ModulePageState *page = &state;
    Navigator *navigator = &context.navigator();
    std::vector<ApprovedQuickAction> actions;
    for (const QuickActionEntry &entry : quickActionEntries()) {
        ApprovedQuickAction quick { QString::fromLatin1(entry.key), QString::fromLatin1(entry.icon),
            context.text(entry.arabic, entry.english), {} };
        const QString key = quick.key;
        if (!context.can(QString::fromLatin1(entry.permission))) {
            // Refused: no action, so the row leaves it out.
        } else if (key == QLatin1String("dailyBag")) {
            // In a sample preview this entry keeps its empty function even though the permission
            // was granted.
            if (!state.samplePreview()) {
                quick.action = [navigator] { navigator->choose(QStringLiteral("dailyBag")); };
            }
        } else if (key == QLatin1String("followup")) {
            quick.action = [page] { page->run(page->newTask(true)); };
        } else if (key == QLatin1String("upload")) {
            quick.action = [page, navigator] { page->run(upload(*page, *navigator)); };
        } else {
            // Any other key is itself the name passed to choose. It is captured by copy, since the
            // local ends with this pass of the loop.
            quick.action = [navigator, key] { navigator->choose(key); };
        }
        actions.push_back(std::move(quick));
    }
    return actions;
}

// Mixes values with callbacks: arabic, userName and samplePreview are read once here, while
// calendar and togglePreview ask the page again at each call. The callbacks keep plain pointers to
// the page state and navigator, which must outlive the dashboard's use of them.
ApprovedDashboardInputs hostInputs(ModulePageState &state, PanelMaker panels)
{
    const PageContext &context = state.context();
    ModulePageState *page = &state;
    Navigator *navigator = &context.navigator();
    ApprovedDashboardInputs inputs;
    inputs.arabic = context.isArabic();
    inputs.userName = json::textOr(context.session().user(), "name");
    inputs.dashboard = state.answerObject();
    // A page without extra data counts as an empty object, so both list look-ups below still have
    // an object to search.
    const Json extra = state.extra().value_or(Json::object());
    inputs.recentCases
        = entryLines(dashboard::listOf(extra, "recent_cases"), state.samplePreview(), context.strings());
    inputs.recentDocuments
        = entryLines(dashboard::listOf(extra, "recent_documents"), state.samplePreview(), context.strings());
    inputs.openRecord = [page](const Json &record, const QString &kind) { page->openRecord(record, kind); };
    inputs.openModule = [navigator](const QString &module) { navigator->choose(module); };
    // This captures a copy of the whole PageContext, not the local reference to it.
    inputs.can = [context](const QString &permission) { return context.can(permission); };
    inputs.quickActions = hostQuickActions(state);
    inputs.calendar
        = [page](QWidget *parent) { return dashboard::calendar(*page, page->answerObject(), false, parent); };
    inputs.samplePreview = state.samplePreview();
    inputs.togglePreview = [page] { page->setSamplePreview(!page->samplePreview()); };
    inputs.panels = std::move(panels);
    inputs.groupOwner = &state;
    return inputs;
}

QWidget *dashboardBody(ModulePageState &state, const PanelMaker &panels, QWidget *parent)
{
    // The width is tested when the body is made. A window exactly minimumWindowWidth wide gets the
    // full dashboard.
    if (windowWidth(parent) < minimumWindowWidth) {
        return plainBoard(state, parent);
    }
    return new ApprovedDashboard(state.context(), hostInputs(state, panels), parent);
}

bool dashboardAlone(const ModulePageState &state, const QWidget *page)
{
    // The cast works on the session's address, so another session type gives null rather than an
    // exception, and the answer is false before any design is looked up.
    if (!dynamic_cast<const DeveloperPreviewSession *>(&state.session())) {
        return false;
    }
    const DeveloperDesign *design = DesignScope::of(page);
    // The width limit matches dashboardBody: below it the plain board is drawn, so there is no
    // ApprovedDashboard to stand alone.
    return design && design->editing() && windowWidth(page) >= minimumWindowWidth;
}

} // namespace approved_dashboard

} // namespace rarade

#include "moc_approved_dashboard.cpp"
