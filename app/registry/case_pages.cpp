// A case's own page with the opener's notes buttons, the deadlines and required actions around
// it, and the hearing decision and task completion dialogs.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/case_page/required_actions_board.h"
#include "app/case_page/session_decision.h"
#include "app/case_page/shared_case_view.h"
#include "app/clients/sharing/decision_share.h"
#include "app/net/session/app_session.h"
#include "app/shell/shell_pages.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QPushButton>

namespace rarade {

namespace {

Task<Json> decisionAnswer(QWidget *parent, PageContext context, Json deadline)
{
    const bool decided
        = co_await case_deadline_panel::showCaseDeadlineDecisionOver(parent, context, std::move(deadline));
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
            // The strip over the cases comes without a title; the urgent deadlines page the desktop
            // opens is named by one, and is a page of its own.
            options.ownPage = json::contains(args, "title");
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
            options.shareSessionPortal = [](PageController &page, Json hearing, Json summary) {
                return shareSessionPortal(page, std::move(hearing), std::move(summary));
            };
            return wiring::answerless(pages::sessionDecisionOver(
                parent, context, session ? *session : Json::object(), std::move(options)));
        });
    registry.addDialog(QLatin1String(pages::completeCaseTaskName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *task = json::find(args, "task");
            return wiring::answerless(
                pages::completeCaseTaskOver(parent, context, task ? *task : Json::object()));
        });
}

// A case's notes ("CaseNotesPage", the cases' page) from the header of its page.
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
                = [navigator](const QWidget *page) { return wiring::inShellFront(navigator, page); };
            options.pieces = wiring::namedPiece(registry, context);
            addCaseNotesButtons(options.seams);
            return makeCasePage(context, args, parent, std::move(options));
        });
}

} // namespace

void registerCasePages(ShellPages &pages)
{
    registerDeadlinePages(pages);
    registerDecisionDialogs(pages);
    registerCasePage(pages);
}

} // namespace rarade
