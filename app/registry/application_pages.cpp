#include "app/registry/application_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/case_page/required_actions_board.h"
#include "app/case_page/session_decision.h"
#include "app/cases/case_notes.h"
#include "app/cases/daily_bag_page.h"
#include "app/cases/daily_task_documents.h"
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/task_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/clients/pages/client_portal_page.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/clients/sharing/decision_share.h"
#include "app/clients/pages/fee_claim_editor.h"
#include "app/clients/sharing/sharing_flow.h"
#include "app/dashboard/workbench/developer_workbench.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/dashboard/notifications/mobile_push_settings_page.h"
#include "app/dashboard/notifications/notification_preferences_page.h"
#include "app/dashboard/home/office_home_seams.h"
#include "app/dashboard/personal/personal_calendar.h"
#include "app/dashboard/workbench/phone_upload.h"
#include "app/dashboard/design/published_design_host.h"
#include "app/documents/import/bulk_document_link_page.h"
#include "app/documents/packet/case_print_packet_page.h"
#include "app/documents/document_actions.h"
#include "app/documents/marks/document_marks_page.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/documents/view/document_preview.h"
#include "app/documents/trash/document_trash.h"
#include "app/documents/upload/document_upload.h"
#include "app/documents/import/smart_import_review_page.h"
#include "app/modules/act_dialogs.h"
#include "app/modules/finance_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/owner_password.h"
#include "app/modules/record_opening.h"
#include "app/modules/settings_hub.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/office_settings/activity_history_dialog.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_home.h"
#include "app/sign_in/account_security_page.h"
#include "app/templates/document_templates_page.h"
#include "app/templates/manual_word_templates_page.h"
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_preview_handover.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QStackedLayout>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// A dialog that answers nothing closes with null.
Task<Json> answerless(Task<> dialog)
{
    co_await std::move(dialog);
    co_return Json();
}

// The fee claim editor's claim, or null.
Task<Json> claimAnswer(Task<std::optional<Json>> editor)
{
    auto claim = co_await std::move(editor);
    co_return claim.value_or(Json());
}

// Another part's page or card by its registered name.
NamedPageFactory namedFrom(const ShellPages *registry, const PageContext &context)
{
    return [registry, context](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        if (const ShellPages::PageFactory *factory = registry->page(name)) {
            return (*factory)(context, args, parent);
        }
        return new NotInThisBuildPage(context, parent);
    };
}

// The shell shows its destination and each page pushed over it as layers of one stack, the last
// pushed in front: a page of the shell is in front when it sits in that layer. A page outside a
// shell has nothing pushed over it.
bool inShellFront(Navigator *navigator, const QWidget *page)
{
    auto *shell = dynamic_cast<MainShell *>(navigator);
    if (!shell || !shell->isAncestorOf(page)) {
        return true;
    }
    auto *layers = qobject_cast<QStackedLayout *>(shell->layout());
    QWidget *front = layers ? layers->currentWidget() : nullptr;
    return !front || front->isAncestorOf(page);
}

// The seams of the module page that other parts of the program fill.
ModulePageOptions moduleOptions(const PageContext &context)
{
    ModulePageOptions options;
    Navigator *navigator = &context.navigator();
    options.inShellFront = [navigator](const QWidget *page) { return inShellFront(navigator, page); };
    options.openPage = [navigator](QString page, PageArgs args) {
        return navigator->pushNamed(std::move(page), std::move(args));
    };
    options.payment = [](ModulePageState &state, Json claim) {
        return finance::payment(state, state.host(), std::move(claim));
    };
    options.moduleAction = [](ModulePageState &state, QString action) {
        acts::ActPages pages;
        pages.feeClaimEditor = [&state](QWidget *) { return state.editFeeClaim(); };
        return acts::runModuleAct(state, std::move(action), std::move(pages));
    };
    return options;
}

QWidget *modulePage(
    const ShellPages *registry, const PageContext &context, const PageArgs &args, QWidget *parent)
{
    // A previewed shell keeps links of its own, so that a preview acts on none of the process's.
    auto *shell = dynamic_cast<MainShell *>(&context.navigator());
    LaunchDeepLinks &links = shell ? shell->deepLinks() : launchDeepLinks();
    PendingModuleLinks pending;
    pending.distributionDay = &links.distributionWeek;
    pending.clientName = &links.clientName;
    pending.clientCase = &links.clientCase;
    pending.notificationId = &links.notificationId;
    ModulePageOptions options = moduleOptions(context);
    // office home: the dashboard route's home and board, with the panels this build registers
    addOfficeHome(
        options, [registry, context](const QString &name, const PageArgs &panelArgs, QWidget *under) {
            const ShellPages::PageFactory *factory = registry->page(name);
            return factory ? (*factory)(context, panelArgs, under) : nullptr;
        });
    return makeModulePage(context, args, parent, pending, namedFrom(registry, context), std::move(options));
}

// What the desktop chrome runs on a module page it opened; each ends with AbortError when the page
// goes first.
class ModuleChromeActions final : public ChromeModuleActions {
public:
    explicit ModuleChromeActions(ModulePageState &state)
        : state_(state)
    {
    }
    Task<> newCase() override { return state_.untilClosed(state_.newCase()); }
    Task<> newClient() override { return state_.untilClosed(state_.newClient()); }
    Task<> newTask() override { return state_.untilClosed(state_.newTask()); }
    Task<> newSession() override { return state_.untilClosed(state_.newSession()); }
    Task<> weekly() override { return state_.untilClosed(state_.weekly()); }
    Task<> openTaskDistribution() override { return state_.untilClosed(state_.openTaskDistribution()); }
    Task<> openRecord(Json record, QString key) override
    {
        return state_.untilClosed(state_.openRecordNow(std::move(record), std::move(key)));
    }

private:
    ModulePageState &state_;
};

QWidget *chromeModulePage(const ShellPages *registry, const PageContext &context, const QString &key,
    std::function<void(ChromeModuleActions &)> onReady, QWidget *parent)
{
    // Made once the page is, and kept by the page's own options.
    auto actions = std::make_shared<std::unique_ptr<ModuleChromeActions>>();
    ModulePageOptions options = moduleOptions(context);
    options.onReady = [actions, onReady = std::move(onReady)] {
        if (*actions) {
            onReady(**actions);
        }
    };
    Json args = Json::object();
    args["module"] = json::toStd(key);
    auto *page = static_cast<ModulePage *>(
        makeModulePage(context, args, parent, {}, namedFrom(registry, context), std::move(options)));
    *actions = std::make_unique<ModuleChromeActions>(page->state());
    return page;
}

QWidget *settingsHub(const ShellPages *registry, const PageContext &context, QWidget *parent)
{
    Navigator *navigator = &context.navigator();
    SettingsHubOptions options;
    options.onLanguage = context.onLanguage();
    options.onAppearance = context.onAppearance();
    options.openModule = [navigator](const QString &module) { navigator->choose(module); };
    options.openPage = [navigator](const QString &name, const PageArgs &args) {
        return untilPopped(navigator->pushNamed(name, args));
    };
    // Untitled: the bar follows the page's own window title.
    options.showPage = [context](QWidget *page) { return untilPopped(context.pushPage(QString(), page)); };
    options.card = namedFrom(registry, context);
    return new SettingsHub(context, std::move(options), parent);
}

QWidget *settingsPage(
    const ShellPages *registry, const PageContext &context, const PageArgs &args, QWidget *parent)
{
    Navigator *navigator = &context.navigator();
    OfficeSettingsOptions options;
    options.onLanguage = context.onLanguage();
    options.onAppearance = context.onAppearance();
    options.openModule = [navigator](const QString &module) { navigator->choose(module); };
    options.namedPage = namedFrom(registry, context);
    options.modulePage = moduleOptions(context);
    options.tab = json::text(args, "initial_tab").value_or(QStringLiteral("general"));
    return makeSettingsPage(context, std::move(options), parent);
}

// A record the shell opens goes by the module pages' rules, on a state of its own that lists
// nothing: there is no module page under it to reload.
Task<> openShellRecord(QWidget *over, PageContext context, QString kind, QString id)
{
    ModulePageOptions options = moduleOptions(context);
    options.lists = false;
    ModulePageState state(context, kind, std::move(options));
    state.setHost(over);
    co_await state.opening().openById(std::move(kind), std::move(id));
}

Task<Json> decisionAnswer(QWidget *parent, PageContext context, Json deadline)
{
    const bool decided
        = co_await case_deadline_panel::showCaseDeadlineDecision(parent, context, std::move(deadline));
    co_return Json(decided);
}

// Deadlines and required actions: the case panel and urgent strip, the board, the decision.
std::function<void(const QString &)> openCasePage(const PageContext &context)
{
    Navigator *navigator = &context.navigator();
    return [navigator](const QString &caseId) {
        Json args = Json::object();
        args["case_id"] = json::toStd(caseId);
        navigator->open(QStringLiteral("CasePage"), args);
    };
}

void registerDeadlinePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("CaseDeadlinePanel"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            CaseDeadlinePanelOptions options;
            options.caseId = json::text(args, "case_id");
            options.actionId = json::text(args, "action_id");
            options.category = json::text(args, "category");
            options.urgent = json::boolean(args, "urgent").value_or(false);
            options.active = json::boolean(args, "active").value_or(false);
            options.loadAll = json::integer(args, "page_size") == case_deadline_panel::allPagesSize;
            options.assignmentView = json::boolean(args, "assignment_view").value_or(false);
            options.onOpenCase = openCasePage(context);
            return new CaseDeadlinePanel(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("RequiredActionsBoard"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            RequiredActionsBoardOptions options;
            options.actionId = json::text(args, "action_id");
            options.onOpenCase = openCasePage(context);
            return new RequiredActionsBoard(context, std::move(options), parent);
        });
    pages.addDialog(QStringLiteral("case_deadline_panel.showCaseDeadlineDecision"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) -> Task<Json> {
            const Json *deadline = json::find(args, "deadline");
            return decisionAnswer(parent, context, deadline ? *deadline : Json::object());
        });
}

// hearing decision and task completion: dialogs, so that whoever opens them by name waits for
// the whole flow and then reloads.
void registerDecisionDialogs(ShellPages &registry)
{
    registry.addDialog(QLatin1String(pages::sessionDecisionName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *session = json::find(args, "session");
            pages::SessionDecisionOptions options;
            options.shareSessionPortal = [](QWidget *page, PageContext context, Json hearing, Json summary) {
                return shareSessionPortal(page, std::move(context), std::move(hearing), std::move(summary));
            };
            return answerless(pages::sessionDecision(
                parent, context, session ? *session : Json::object(), std::move(options)));
        });
    registry.addDialog(QLatin1String(pages::completeCaseTaskName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *task = json::find(args, "task");
            return answerless(pages::completeCaseTask(parent, context, task ? *task : Json::object()));
        });
}

// The daily bag, the attachments of its tasks and cases, and a case's notes.
DailyTaskDocumentsOptions taskDocumentsOptions(const ShellPages *registry, const PageContext &context)
{
    DailyTaskDocumentsOptions options;
    const Strings strings = context.strings();
    options.pickFiles = [strings](QWidget *parent) { return pickManualFiles(parent, strings); };
    options.pieces
        = [registry, context](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        const ShellPages::PageFactory *factory = registry->page(name);
        return factory ? (*factory)(context, args, parent) : nullptr;
    };
    return options;
}

Json notesArgs(const CasePage &page, bool openAdd)
{
    const std::optional<Json> &record = page.controller().caseRecord();
    Json args = Json::object();
    args["case_id"] = json::toStd(page.controller().caseId());
    args["case_number"] = json::toStd(record ? forms::textForm(json::find(*record, "number")) : QString());
    args["open_add"] = openAdd;
    return args;
}

QPushButton *notesButton(
    CasePage &page, QWidget *parent, const char *name, const char *icon, QString text, bool openAdd)
{
    auto *button = new QPushButton(
        glyphIcon(roundedIcon(icon), 18, page.context().theme().scheme.primary), text, parent);
    button->setObjectName(QLatin1String(name));
    setButtonVariant(button, "outlined");
    QObject::connect(button, &QPushButton::clicked, &page, [&page, openAdd] {
        page.run(untilPopped(
            page.context().navigator().pushNamed(QStringLiteral("CaseNotesPage"), notesArgs(page, openAdd))));
    });
    return button;
}

void addCaseNotesButtons(CasePageSeams &seams)
{
    seams.headerButtons.push_back([](CasePage &page, CasePlace &place) {
        const CasePageController &controller = page.controller();
        const bool arabic = page.context().isArabic();
        if (controller.canAssignCaseWork()) {
            place.add(notesButton(page, place.parent(), "add-case-note", "edit_note",
                inlineText(arabic, "إضافة ملاحظة", "Add note"), true));
        }
        const std::optional<Json> &record = controller.caseRecord();
        const QString role = page.context().session().role();
        if ((!record || json::boolean(*record, "shared_read_only") != true)
            && page.context().can(QStringLiteral("cases.read"))
            && (role == u"OFFICE_OWNER" || role == u"LAWYER")) {
            place.add(notesButton(page, place.parent(), "open-case-notes", "event_note",
                inlineText(arabic, "ملاحظات القضية", "Case notes"), false));
        }
    });
}

void registerDailyBagPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("DailyBagPage"),
        [registry](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            DailyBagPageOptions options;
            options.print = [](QWidget *over, QString job, QByteArray pdf) {
                return ReportDesktop::system().print(over, std::move(job), std::move(pdf));
            };
            options.documents = taskDocumentsOptions(registry, context);
            return new DailyBagPage(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("DailyTaskDocumentsPage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool isCase = json::boolean(args, "case").value_or(false);
            const QString id = forms::textForm(json::find(args, isCase ? "case_id" : "task_id"));
            return new DailyTaskDocumentsPage(context, id, forms::textForm(json::find(args, "title")), isCase,
                taskDocumentsOptions(registry, context), parent);
        });
    pages.addPage(QStringLiteral("CaseNotesPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new CaseNotesPage(context, forms::textForm(json::find(args, "case_id")),
                forms::textForm(json::find(args, "case_number")),
                json::boolean(args, "open_add").value_or(false), parent);
        });
}

// A case's own page: the shell's front-layer test stops its refresh under a pushed page, and the
// document menu comes from the page registered under its name, or is left out.
void registerCasePage(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("CasePage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            if (shared_case_view::requested(args)) {
                return shared_case_view::fromArgs(context, args, parent);
            }
            Navigator *navigator = &context.navigator();
            CasePageOptions options;
            // The shell's bar over a pushed page shows the page's window title.
            options.titleShown = false;
            options.controller.inShellFront
                = [navigator](const QWidget *page) { return inShellFront(navigator, page); };
            options.pieces = [registry, context](const QString &name, const PageArgs &pieceArgs,
                                 QWidget *pieceParent) -> QWidget * {
                const ShellPages::PageFactory *factory = registry->page(name);
                return factory ? (*factory)(context, pieceArgs, pieceParent) : nullptr;
            };
            addCaseNotesButtons(options.seams);
            return makeCasePage(context, args, parent, std::move(options));
        });
}

// The host the shell wraps each page in: it shows the page as it is, and lets the one before go.
class PanelEntrance : public ShellHost {
public:
    explicit PanelEntrance(QWidget *parent)
        : ShellHost(parent)
    {
        setObjectName(QStringLiteral("panel-entrance"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    void present(QWidget *child, const PageArgs &) override
    {
        if (child == child_) {
            return;
        }
        if (child_) {
            child_->hide();
            child_->deleteLater();
        }
        child_ = child;
        layout()->addWidget(child);
        child->show();
    }

private:
    QPointer<QWidget> child_;
};

// The outermost host of every page: the platform's published dashboard design, handed down to
// whatever the page draws of it.
class PublishedDesignShellHost : public ShellHost {
public:
    PublishedDesignShellHost(const PageContext &context, QWidget *parent)
        : ShellHost(parent)
        , host_(new PublishedDesignHost(context, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host_);
    }
    void present(QWidget *child, const PageArgs &) override { host_->setChild(child); }

private:
    PublishedDesignHost *host_;
};

// Task and hearing distribution, the execution files and archive register, and the legal
// procedure periods. The distributions are dialogs by the names the module page opens, each
// answering whether anything was distributed.
Task<Json> distributionAnswer(Task<bool> dialog)
{
    const bool distributed = co_await std::move(dialog);
    co_return Json(distributed);
}

Task<> registerReady()
{
    co_return;
}

// What the desktop chrome runs on the execution register it opened.
class RegisterChromeActions final : public ChromeRegisterActions {
public:
    explicit RegisterChromeActions(PracticeWorkspaceController &state)
        : state_(state)
    {
    }
    Task<> add() override { return state_.untilClosed(state_.add()); }
    Task<> action(Json record) override { return state_.untilClosed(state_.action(std::move(record))); }
    Task<> history(Json record) override { return state_.untilClosed(state_.history(std::move(record))); }

private:
    PracticeWorkspaceController &state_;
};

QWidget *practiceWorkspace(const PageContext &context, bool archive,
    std::function<void(ChromeRegisterActions &)> onReady, QWidget *parent)
{
    Navigator *navigator = &context.navigator();
    PracticeWorkspaceOptions options;
    options.openPage = [navigator](QString name, Json args) {
        return navigator->pushNamed(std::move(name), std::move(args));
    };
    if (onReady) {
        auto actions = std::make_shared<std::unique_ptr<RegisterChromeActions>>();
        options.onReady = [actions, onReady = std::move(onReady)](PracticeWorkspaceController &state) {
            *actions = std::make_unique<RegisterChromeActions>(state);
            onReady(**actions);
            return registerReady();
        };
    }
    return new PracticeWorkspace(context, archive, std::move(options), parent);
}

void registerWorkDistribution(ShellPages &pages)
{
    pages.addDialog(QStringLiteral("TaskDistribution"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            return distributionAnswer(task_distribution::openTaskDistribution(parent, context, arabic));
        });
    pages.addDialog(QStringLiteral("SessionDistribution"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            std::optional<QDate> startDay;
            if (const std::optional<QString> day = json::text(args, "start_day")) {
                const QDate date = QDate::fromString(day->left(10), Qt::ISODate);
                if (date.isValid()) {
                    startDay = date;
                }
            }
            return distributionAnswer(
                session_distribution::openSessionDistribution(parent, context, startDay, context.isArabic()));
        });
    pages.addPage(QStringLiteral("ZezivDeadlinesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new ZezivDeadlinesPage(context, parent);
        });
    pages.addPage(QStringLiteral("PracticeWorkspace"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) {
            return practiceWorkspace(context, json::boolean(args, "archive").value_or(false), {}, parent);
        });
    pages.setChromeExecutionRegister(
        [](const PageContext &context, std::function<void(ChromeRegisterActions &)> onReady,
            QWidget *parent) { return practiceWorkspace(context, false, std::move(onReady), parent); });
}

// The upload flow's answer by name: true or false, null when cancelled.
Task<Json> uploadAnswer(QWidget *parent, PageContext context, DocumentUploadOptions options)
{
    const std::optional<bool> stored = co_await showUpload(context, std::move(options), parent);
    co_return stored ? Json(*stored) : Json();
}

// The developer workbench and the desktop end of phone uploads.

// The standalone design preview's whole window: the workbench, and the pages it pushes over itself
// under a bar with a back button. Its pages' context needs a session: this one answers from the
// preview's sandbox and the workbench asks it nothing.
class StandaloneWorkbenchRoot : public QWidget, public Navigator {
public:
    StandaloneWorkbenchRoot(const ShellPages *registry, std::function<void()> onClose, QWidget *parent)
        : QWidget(parent)
        , session_(std::make_unique<DeveloperPreviewSession>(QStringLiteral("OFFICE_OWNER"), QStringList()))
        , layers_(new QStackedLayout(this))
    {
        setObjectName(QStringLiteral("standalone-workbench"));
        setLayoutDirection(Qt::RightToLeft);
        // No application root above it: the workbench takes the root's look here.
        const Theme theme = applicationRootTheme(true);
        Theme::set(this, theme);
        QPalette canvas = palette();
        canvas.setColor(QPalette::Window, theme.canvas);
        setPalette(canvas);
        setAutoFillBackground(true);
        const PageContext context(*session_, Strings::forLanguage(true), *this);
        DeveloperWorkbenchOptions options;
        options.isArabic = true;
        options.onClose = std::move(onClose);
        options.previewApp = previewApplication(registry);
        workbench_ = new DeveloperWorkbench(context, std::move(options), this);
        layers_->addWidget(workbench_);
    }
    ~StandaloneWorkbenchRoot() override
    {
        // The pages go before the session their context names.
        while (QWidget *layer = layers_->widget(0)) {
            layers_->removeWidget(layer);
            delete layer;
        }
    }

    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    Task<Json> pushPage(QString title, QWidget *page) override
    {
        auto *layer = new QWidget(this);
        layer->setObjectName(QStringLiteral("pushed-page"));
        auto *column = new QVBoxLayout(layer);
        column->setContentsMargins(0, 0, 0, 0);
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(8, 6, 8, 6);
        auto *back = new QPushButton(inlineText(true, u"رجوع", u"Back"), layer);
        back->setObjectName(QStringLiteral("pushed-page-back"));
        bar->addWidget(back);
        bar->addWidget(new QLabel(title.isEmpty() ? page->windowTitle() : title, layer), 1);
        column->addLayout(bar);
        page->setParent(layer);
        column->addWidget(page, 1);
        layers_->addWidget(layer);
        layers_->setCurrentWidget(layer);
        Completion<Json> closed;
        connect(back, &QPushButton::clicked, layer, [this, layer] {
            layers_->removeWidget(layer);
            layer->deleteLater();
        });
        connect(page, &QObject::destroyed, [closed] { closed.complete(Json()); });
        co_return co_await closed;
    }

    DeveloperWorkbench *workbench() const { return workbench_; }

private:
    std::unique_ptr<AppSession> session_;
    QStackedLayout *layers_;
    DeveloperWorkbench *workbench_;
};

Task<Json> phoneUploadAnswer(QWidget *parent, PageContext context, Json args)
{
    const std::optional<bool> arrived
        = co_await requestPhoneUpload(parent, std::move(context), json::text(args, "case_id"),
            json::text(args, "client_id"), json::text(args, "document_type").value_or(QString()));
    co_return arrived ? Json(*arrived) : Json();
}

void registerWorkbenchPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("DeveloperWorkbench"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            Navigator *navigator = &context.navigator();
            const QString close = json::text(args, "close").value_or(QStringLiteral("platformHome"));
            DeveloperWorkbenchOptions options;
            options.isArabic = context.isArabic();
            options.onClose = [navigator, close] { navigator->choose(close); };
            options.ownerSession = &context.session();
            options.previewApp = previewApplication(registry);
            return new DeveloperWorkbench(context, std::move(options), parent);
        });
    pages.setStandaloneWorkbench([registry](std::function<void()> onClose, QWidget *parent) -> QWidget * {
        return new StandaloneWorkbenchRoot(registry, std::move(onClose), parent);
    });
    // The documents' upload flow asks the user's phone for a document by this name: true when it
    // arrived, false when the user went on without it, null when dismissed.
    pages.addDialog(QStringLiteral("mobile_uploads.requestPhoneUpload"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return phoneUploadAnswer(parent, context, args);
        });
    // A desktop never shows a phone's side of an upload: the host only shows its page.
    pages.addHost(
        QStringLiteral("MobileUploadHost"), [](const PageContext &, QWidget *parent) -> ShellHost * {
            auto *host = new PanelEntrance(parent);
            host->setObjectName(QStringLiteral("mobile-upload-host"));
            return host;
        });
}

} // namespace

void registerApplicationPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("ModulePage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) {
            return modulePage(registry, context, args, parent);
        });
    pages.addPage(QStringLiteral("SettingsHub"),
        [registry](const PageContext &context, const PageArgs &, QWidget *parent) {
            return settingsHub(registry, context, parent);
        });
    pages.addPage(QStringLiteral("OfficeSettingsWorkspace"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) {
            return settingsPage(registry, context, args, parent);
        });
    pages.addPage(QStringLiteral("ZezivCalculatorsPage"), makeZezivCalculatorsPage);
    pages.addPage(QStringLiteral("PlatformAccountSecurityPage"), makePlatformAccountSecurityPage);
    pages.addPage(QStringLiteral("OfficeTerminologyPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeTerminologyPage(context, parent);
        });
    pages.addDialog(QLatin1String(activityHistoryName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return answerless(showPanelAudit(parent, context, json::text(args, "panel").value_or(QString())));
        });
    registerDeadlinePages(pages);
    registerDecisionDialogs(pages);
    // The notification choices of every user and the platform owner's push settings.
    pages.addPage(QStringLiteral("NotificationPreferencesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new NotificationPreferencesPage(context, parent);
        });
    pages.addPage(QStringLiteral("MobilePushSettingsPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new MobilePushSettingsPage(context, parent);
        });
    pages.setRecordOpener([](QWidget *over, const PageContext &context, QString kind, QString id) {
        return openShellRecord(over, context, std::move(kind), std::move(id));
    });
    pages.setChromeViewMaker(WebEngineChromeView::maker());
    pages.setChromeModulePage([registry](const PageContext &context, const QString &key,
                                  std::function<void(ChromeModuleActions &)> onReady, QWidget *parent) {
        return chromeModulePage(registry, context, key, std::move(onReady), parent);
    });
    registerCasePage(pages);
    // The Word template library: the "Existing templates" tab of the templates destination.
    pages.addPage(QStringLiteral("DocumentTemplatesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new templates::DocumentTemplatesPage(context, parent);
        });
    // The template draft editor: a new type's three templates or a new revision of one, pushed by
    // the library with {"type", "revision", "slot"} (each may be absent).
    pages.addPage(QStringLiteral("TemplateDraftEditor"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            auto member = [&args](std::string_view key) -> std::optional<Json> {
                const Json *value = json::find(args, key);
                return value && value->is_object() ? std::optional<Json>(*value) : std::nullopt;
            };
            return new templates::TemplateDraftEditor(
                context, member("type"), member("revision"), json::integer(args, "slot"), parent);
        });
    // The clients' register and profile: a client's own page, opened with {"client_id"}.
    pages.addPage(QStringLiteral("ClientProfilePage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return makeClientProfilePage(context, args, parent);
        });
    registerWorkDistribution(pages);
    registerDailyBagPages(pages);
    // A client's portal, opened with {"client_id"}, and the fee claim editor, which answers the claim
    // map (null when cancelled).
    pages.addPage(QStringLiteral("ClientPortalPage"), makeClientPortalPage);
    pages.addDialog(
        QStringLiteral("FeeClaimEditor"), [](QWidget *parent, const PageContext &context, const PageArgs &) {
            return claimAnswer(editFeeClaim(parent, context));
        });
    // PersonalCalendar: the user's own day, opened at "at" (local) by a notification or the home's calendar.
    pages.addDialog(QStringLiteral("PersonalCalendar"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            QDateTime at
                = QDateTime::fromString(json::text(args, "at").value_or(QString()), Qt::ISODateWithMs);
            if (!at.isValid()) {
                at = context.clock().nowUtc().toLocalTime();
            }
            return answerless(openPersonalCalendar(parent, context, at.toLocalTime()));
        });
    // The page editor of documents: "document" edits a stored document's pages into a new
    // version and answers true; "pages" (base64 page pictures) answers the edited pictures.
    pages.addPage(QStringLiteral("DocumentPageEditor"), makeDocumentPageEditor);
    // Around every page of the shell; it changes nothing of how the page looks.
    pages.addHost(QStringLiteral("PanelEntrance"),
        [](const PageContext &, QWidget *parent) -> ShellHost * { return new PanelEntrance(parent); });
    // The dashboard design: the host that polls the published design around every page.
    pages.addHost(QStringLiteral("PublishedDesignHost"),
        [](const PageContext &context, QWidget *parent) -> ShellHost * {
            return new PublishedDesignShellHost(context, parent);
        });
    // The manual Word templates: the "Word templates" tab of the templates destination without a
    // case or a client; with "case_id", "client_id" or both, the page that copies one into a case.
    pages.addPage(QStringLiteral("ManualWordTemplatesPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new templates::ManualWordTemplatesPage(
                context, json::text(args, "case_id"), json::text(args, "client_id"), parent);
        });
    // Opening a document: the preview by name, {"document", "writable"} (true when absent).
    pages.addDialog(QLatin1String(document_preview::pageName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *document = json::find(args, "document");
            DocumentPreviewOptions options;
            options.writable = json::boolean(args, "writable").value_or(true);
            options.parent = parent;
            return answerless(previewDocument(context, document ? *document : Json::object(), options));
        });
    // Adding a document: the flow the documents and dashboard bars and the case page open by
    // name, answering whether a document was stored.
    pages.addDialog(QLatin1String(document_upload::pageName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) -> Task<Json> {
            return uploadAnswer(parent, context, document_upload::optionsFromArgs(args));
        });
    // The phone road lives in the dashboard layer, which the documents layer does not link.
    DocumentUploadSeams uploadSeams = documentUploadSeams();
    uploadSeams.phone = requestPhoneUpload;
    setDocumentUploadSeams(std::move(uploadSeams));
    // The home header image: its editor by name, the office header unless "office" is false.
    pages.addDialog(QStringLiteral("home_header_image.editHomeHeaderImage"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *office = json::find(args, "office");
            const bool forOffice = !office || !office->is_boolean() || office->get<bool>();
            return answerless(editHomeHeaderImage(parent, context, context.session(), forOffice));
        });
    // The template preview in a second process: that process's start on the program's arguments.
    pages.setTemplatePreviewLaunch([](QStringList arguments, std::function<void(QWidget *)> show) {
        templates::TemplatePreviewLaunchOptions options;
        options.show = std::move(show);
        return templates::launchTemplatePreview(std::move(arguments), std::move(options));
    });
    registerWorkbenchPages(pages);
    // Sharing a document with a client: the flow by name, {"document": record}, for every opener,
    // and the preview's share button.
    const auto sharing = [] {
        SharingOptions options;
        options.confirmPassword = [](QWidget *over, PageContext at) {
            return owner_password::confirmDesignPassword(over, std::move(at));
        };
        return options;
    };
    pages.addDialog(QStringLiteral("documents.shareDocument"),
        [sharing](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *document = json::find(args, "document");
            return answerless(shareStoredDocument(context, parent,
                document && document->is_object() ? *document : Json::object(), AbortSignal(), sharing()));
        });
    setDocumentShare([sharing](QWidget *page, PageContext context, Json record,
                         std::function<Task<QByteArray>()> content, QString mediaType, QString fileName) {
        const bool arabic = context.isArabic();
        return shareOfficeContent(std::move(context), page, arabic, std::move(record), std::move(content),
            std::move(mediaType), std::move(fileName), AbortSignal(), sharing());
    });
    // The initial import review: the documents bar's "Review document links" and the settings
    // hub's "Initial archive review" open it with {}.
    pages.addPage(QStringLiteral("SmartImportReviewPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::SmartImportReviewPage(context, {}, parent);
        });
    // The signature and stamp marks: the settings hub opens it with {"arabic": ...} and no
    // document; the preview's "Sign and stamp" and the action menu's "sign" with {"document": record}.
    pages.addPage(QLatin1String(document_preview::marksPageName),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *document = json::find(args, "document");
            std::optional<Json> record;
            if (document && document->is_object()) {
                record = *document;
            }
            return new documents::DocumentMarksPage(context, std::move(record), {}, parent);
        });
    // A document's action menu, the piece the case page and the daily bag ask for by name with
    // {"document", "writable"}; the holder connects its changed().
    pages.addPage(QLatin1String(document_actions::pageName), makeDocumentActionsButton);
    // Bulk linking: the documents bar's "Link and upload multiple files" opens it with {}. The case
    // print packet: the case page opens it with {"case_id"} and, from a document tile, "document".
    pages.addPage(QStringLiteral("BulkDocumentLinkPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::BulkDocumentLinkPage(context, {}, parent);
        });
    pages.addPage(QStringLiteral("CasePrintPacketPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *document = json::find(args, "document");
            return new documents::CasePrintPacketPage(context,
                json::text(args, "case_id").value_or(QString()),
                document && document->is_object() ? std::optional<Json>(*document) : std::nullopt, {},
                parent);
        });
    // The office owner's document trash: the shell's "documentTrash" destination.
    pages.addPage(QStringLiteral("DocumentTrash"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::DocumentTrash(context, parent);
        });
}

PreviewAppMaker previewApplication(const ShellPages *registry)
{
    // A handle that owns nothing: the registry outlives every page made from it.
    const std::shared_ptr<const ShellPages> pages(std::shared_ptr<const ShellPages>(), registry);
    return
        [pages](const PageContext &context, AppSession &session, bool arabic, QWidget *parent) -> QWidget * {
            RaradeAppOptions options;
            options.home = mainShellHome(pages, std::make_shared<LaunchDeepLinks>());
            options.clock = &context.clock();
            options.timers = &context.timers();
            return new RaradeApp(session, arabic, std::move(options), parent);
        };
}

std::shared_ptr<const ShellPages> applicationPages()
{
    auto pages = std::make_shared<ShellPages>();
    registerApplicationPages(*pages);
    return pages;
}

} // namespace rarade
