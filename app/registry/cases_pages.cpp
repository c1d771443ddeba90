// The cases' registers: task and hearing distribution, the execution files and archive register,
// the legal procedure periods, the daily bag with the attachments of its tasks and cases, and a
// case's notes.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/cases/case_notes.h"
#include "app/cases/daily_bag_page.h"
#include "app/cases/daily_task_documents.h"
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/task_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/shell/shell_pages.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

// The distributions are dialogs by the names the module page opens, each answering whether
// anything was distributed.
Task<Json> distributionAnswer(Task<bool> dialog)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame and survives the
    // return of the dialog lambda that created it.
    const bool distributed = co_await std::move(dialog);
    co_return Json(distributed);
}

// Completes at once. It gives the onReady callback a task to return when there is nothing to wait
// for; the co_return is what makes this a coroutine.
Task<> registerReady()
{
    co_return;
}

// What the desktop chrome runs on the execution register it opened.
class RegisterChromeActions final : public ChromeRegisterActions {
public:
    // Holds the controller by reference only, so it must not be used after the workspace's
    // controller is gone.
    explicit RegisterChromeActions(PracticeWorkspaceController &state)
        : state_(state)
    {
    }
    // The controller's own flow is wrapped in its untilClosed, and the chrome awaits the wrapped
    // task. The other two actions follow the same pattern with the record moved in.
    Task<> add() override { return state_.untilClosed(state_.add()); }
    Task<> action(Json record) override { return state_.untilClosed(state_.action(std::move(record))); }
    Task<> history(Json record) override { return state_.untilClosed(state_.history(std::move(record))); }

private:
    PracticeWorkspaceController &state_;
};

// Shared by the named page, which passes an empty onReady, and the chrome's execution register,
// which passes a real one.
QWidget *practiceWorkspace(const PageContext &context, bool archive,
    std::function<void(ChromeRegisterActions &)> onReady, QWidget *parent)
{
    // The callback below captures this pointer rather than context, which is a reference parameter
    // and may be gone when a page is opened later. The navigator itself must outlive the
    // workspace.
    Navigator *navigator = &context.navigator();
    PracticeWorkspaceOptions options;
    options.openPage = [navigator](QString name, Json args) {
        return navigator->pushNamed(std::move(name), std::move(args));
    };
    // Calling an empty std::function throws, so the option is set only when the caller gave a
    // callback.
    if (onReady) {
        // The shared slot keeps the lambda copyable, which a directly captured unique_ptr would
        // prevent. It starts empty because the controller is not known until the workspace reports
        // ready.
        auto actions = std::make_shared<std::unique_ptr<RegisterChromeActions>>();
        options.onReady = [actions, onReady = std::move(onReady)](PracticeWorkspaceController &state) {
            *actions = std::make_unique<RegisterChromeActions>(state);
            // The receiver gets a reference, not ownership: the object lives in the slot until
            // this callback runs again or its last copy is destroyed.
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
            // The caller's language wins over the context's: "arabic" false on an Arabic context
            // still opens the dialog in English.
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            return distributionAnswer(task_distribution::openTaskDistribution(parent, context, arabic));
        });
    pages.addDialog(QStringLiteral("SessionDistribution"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            // Stays empty when "start_day" is missing or is no real date, leaving the choice of
            // the first day to the dialog.
            std::optional<QDate> startDay;
            if (const std::optional<QString> day = json::text(args, "start_day")) {
                // Only the first ten characters are parsed, so a full timestamp works too:
                // "2024-03-05T09:30:00" becomes 5 March 2024, while "2024-02-30" is invalid and is
                // ignored.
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
    // The chrome gets the execution files, never the archive, and its onReady is how it receives
    // the add, action and history commands.
    pages.setChromeExecutionRegister(
        [](const PageContext &context, std::function<void(ChromeRegisterActions &)> onReady,
            QWidget *parent) { return practiceWorkspace(context, false, std::move(onReady), parent); });
}

// The attachments of the daily bag's tasks and cases: files picked by hand, and the document
// menu from the page registered under its name, or left out.
DailyTaskDocumentsOptions taskDocumentsOptions(const ShellPages *registry, const PageContext &context)
{
    DailyTaskDocumentsOptions options;
    const Strings strings = context.strings();
    // Captures its own copy of the strings, since the picker runs on a user's request, possibly
    // after the context reference has ended.
    options.pickFiles = [strings](QWidget *parent) { return pickManualFiles(parent, strings); };
    options.pieces = wiring::namedPiece(registry, context);
    return options;
}

void registerDailyBagPages(ShellPages &pages)
{
    // The makers keep this address, so the registry must stay in place for as long as they can be
    // called. They ask for the named piece when a page is made, so it may be registered after
    // these pages.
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
            // The flag selects which key holds the id: with "case" true, "case_id" is read and
            // "task_id" is ignored. The page receives the flag as well, to know which kind of id
            // it has.
            const bool isCase = json::boolean(args, "case").value_or(false);
            const QString id = forms::textForm(json::find(args, isCase ? "case_id" : "task_id"));
            return new DailyTaskDocumentsPage(context, id, forms::textForm(json::find(args, "title")), isCase,
                taskDocumentsOptions(registry, context), parent);
        });
    pages.addPage(QStringLiteral("CaseNotesPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            // These keys must match those notesArgs builds in case_pages.cpp, where "Add note"
            // sends "open_add" as true and "Case notes" as false. The number arrives empty if the
            // case record was not loaded yet.
            return new CaseNotesPage(context, forms::textForm(json::find(args, "case_id")),
                forms::textForm(json::find(args, "case_number")),
                json::boolean(args, "open_add").value_or(false), parent);
        });
}

} // namespace

void registerCasesPages(ShellPages &pages)
{
    registerWorkDistribution(pages);
    registerDailyBagPages(pages);
}

} // namespace rarade
