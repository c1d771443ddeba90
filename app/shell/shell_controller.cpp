/*
 * Runs the shell's background work and the steps the user starts as coroutines over the page
 * context. start() begins up to two chains of ticks, in which each tick launches its work and arms
 * the timer for the next. The coroutines that read from the server check the abort signal after
 * the answer and pass an abort on, while other failures end in the log or in a notice. Results
 * reach the shell through the hooks and the navigator.
 */
#include "app/shell/shell_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/push_events.h"
#include "app/shell/shell_pages.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <tuple>

namespace rarade {

Q_LOGGING_CATEGORY(lcShell, "rarade.shell", QtWarningMsg)

namespace {

// The shell's work tells the user of the server's failures itself; a failure of this kind that
// reaches launch is a bug, which launch logs and asserts.
void ignoreServerFailure(const ApiFailure &) { }

// The pass is taken by value, so the callable lives in the coroutine's own frame for as long as it
// is awaited.
Task<> runArchivePass(ShellPages::ArchivePass pass, AppSession &session)
{
    try {
        co_await pass(session);
    } catch (const std::exception &error) {
        // A pass that fails waits for the next tick; nobody is told.
        qCInfo(lcShell) << "local archive pass failed:" << error.what();
    }
}

// Tries the id as text first and then as an integer, so the number 17 becomes the text 17; a
// record with neither gives an empty text.
QString recordId(const Json &record)
{
    if (const auto text = json::text(record, "id")) {
        return *text;
    }
    if (const auto number = json::integer(record, "id")) {
        return QString::number(*number);
    }
    return {};
}

} // namespace

ShellController::ShellController(PageContext context, const ShellPages &pages, const LaunchDeepLinks &links,
    ShellControllerHooks hooks, QObject *parent)
    : PageController(std::move(context), parent)
    , pages_(pages)
    , links_(links)
    , hooks_(std::move(hooks))
    , strings_(this->context().strings())
{
}

// The timer callbacks hold a bare this, so both are stopped before the members go.
ShellController::~ShellController()
{
    termsTimer_.cancel();
    archiveTimer_.cancel();
}

// Built anew from the session on each call, so a caller that has just awaited something sees the
// rights as they are now.
nav::SessionFacts ShellController::facts() const
{
    return nav::SessionFacts::of(context().session(), links_.sharedFolderReview);
}

void ShellController::start()
{
    // All three conditions are asked once, here; if one fails, no archive timer is armed. The
    // terms tick has no such gate, as loadTerms() itself turns away for a platform owner.
    if (pages_.archivePass() && facts().officeOwner() && context().can(u"backup.manage"_qs)) {
        archiveTick();
    }
    termsTick();
}

void ShellController::reportUnexpected(const Error &error, const char *what)
{
    qCWarning(lcShell) << what << "failed:" << error.what();
    hooks_.notice(strings_.builtIn(u"error"_qs));
}

// --- timers -------------------------------------------------------------------------------------

void ShellController::archiveTick()
{
    // The pass is not awaited, so the next tick is timed from the start of this one and not from
    // its end.
    run(runArchivePass(pages_.archivePass(), context().session()), ignoreServerFailure);
    archiveTimer_ = context().timers().start(archiveInterval, [this] { archiveTick(); });
}

void ShellController::termsTick()
{
    run(loadTerms(abortSignal()), ignoreServerFailure);
    termsTimer_ = context().timers().start(terminologyInterval, [this] { termsTick(); });
}

Task<> ShellController::loadTerms(AbortSignal abort)
{
    if (facts().platformOwner()) {
        co_return;
    }
    try {
        ApiClient::GetOptions options;
        options.abort = abort;
        const Json answer = co_await context().api().get(u"/office/terminology"_qs, options);
        // The answer can come in after the work was called off; without this check the terms would
        // still be installed and the hook called for a shell that is on its way out.
        abort.throwIfAborted();
        if (!answer.is_object()) {
            co_return;
        }
        const Json *overrides = json::find(answer, "overrides");
        if (overrides) {
            // Installed before the hook is called, so pages built again from it already find the
            // new terms.
            Strings::installOfficeOverrides(*overrides);
        }
        // Called after each answer that is an object, whether or not the terms differ, so the
        // receiver must bear a call at every tick.
        hooks_.termsChanged();
    } catch (const AbortError &) {
        // Caught ahead of the general handler and passed on, so a read that was called off is not
        // logged as a failure.
        throw;
    } catch (const Error &error) {
        // The terms in force stay until the next tick.
        qCInfo(lcShell) << "office terminology not loaded:" << error.what();
    }
}

// --- pages, the first case and sign-out ---------------------------------------------------------

void ShellController::open(const QString &page, const PageArgs &args)
{
    run(untilPopped(context().navigator().pushNamed(page, args)), ignoreServerFailure);
}

void ShellController::openFirstCase()
{
    run(openingFirstCase(abortSignal()), ignoreServerFailure);
}

Task<> ShellController::openingFirstCase(AbortSignal abort)
{
    try {
        ApiClient::GetOptions options;
        // Page 1 with a size of 1: a single record is enough.
        options.query = url::QueryItems { { u"page"_qs, u"1"_qs }, { u"page_size"_qs, u"1"_qs } };
        options.abort = abort;
        const Json answer = co_await context().api().get(u"/cases"_qs, options);
        abort.throwIfAborted();
        const std::vector<Json> records = api::records(answer);
        // The selection is asked for after the await, because the user can move to another
        // destination while the answer is on its way. An office without cases ends here too.
        if (hooks_.selected() != QLatin1String("cases") || records.empty()) {
            co_return;
        }
        Json args = Json::object();
        args["case_id"] = json::toStd(recordId(records.front()));
        // Awaited inside the try, so a page that cannot be opened lands in the handlers below.
        co_await context().navigator().pushNamed(u"CasePage"_qs, std::move(args));
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        if (!abort.aborted()) {
            hooks_.notice(forms::failureText(strings_, failure));
        }
    } catch (const Error &error) {
        // Not the server's: a page that failed to open. Logged, and the user is told.
        if (!abort.aborted()) {
            reportUnexpected(error, "opening the first case");
        }
    }
}

void ShellController::signOut()
{
    run(signingOut(abortSignal()), ignoreServerFailure);
}

Task<> ShellController::signingOut(AbortSignal abort)
{
    try {
        // logout() is not given the signal; an abort only decides, further down, whether a notice
        // may still be shown.
        co_await context().session().logout();
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // The server may be out of reach: the principal is cleared all the same, and the root
        // returns to the sign-in page.
        qCInfo(lcShell) << "sign-out not confirmed by the server:" << failure.what();
    } catch (const Error &error) {
        // The vault: the remembered password may still be stored. The user must learn it.
        if (!abort.aborted()) {
            reportUnexpected(error, "sign-out");
        }
    }
}

// --- push events --------------------------------------------------------------------------------

void ShellController::startPushEvent(const QString &eventId)
{
    run(openPushEvent(eventId), ignoreServerFailure);
}

Task<> ShellController::openPushEvent(QString eventId)
{
    // An id that fails the check ends here, before it becomes part of the request path below.
    if (!validPushEvent(eventId)) {
        co_return;
    }
    AbortSignal abort = abortSignal();
    AppSession &session = context().session();
    ApiClient &api = session.api();
    auto snapshot
        = [&api, &session] { return std::tuple(api.token(), session.userId(), api.server(), api.office()); };
    // Token, user, server and office together name the sign-in the request is made for. The lambda
    // reads them afresh each time and returns copies, so a change in any one of the four during
    // the await shows in a comparison with this value.
    const auto before = snapshot();
    const bool arabic = strings_.isArabic();
    try {
        ApiClient::GetOptions options;
        options.abort = abort;
        const Json answer = co_await api.get(u"/mobile-push/events/"_qs + eventId, options);
        abort.throwIfAborted();
        if (snapshot() != before) {
            co_return;
        }
        if (!answer.is_object()) {
            throw FormatError("invalid_response");
        }
        const QString route = json::text(answer, "route").value_or(QString());
        // Taken after the answer, so the rights are those that hold when the page is about to
        // open.
        const nav::SessionFacts sessionFacts = facts();
        // The server only names a route; the session's own rights decide whether it opens. Without
        // both rights the event ends here, with no notice.
        if (route == QLatin1String("ownerApprovals")) {
            if (sessionFacts.platformOwner() && session.can(u"platform.manage"_qs)) {
                Json args = Json::object();
                args["title"] = json::toStd(inlineText(arabic, u"طلبات اعتماد المكاتب", u"Office approvals"));
                co_await context().navigator().pushNamed(u"OwnerEnrollmentPanel"_qs, std::move(args));
            }
            co_return;
        }
        if ((route == QLatin1String("tasks") || route == QLatin1String("sessions")
                || route == QLatin1String("notifications"))
            && nav::visibleKeys(sessionFacts).contains(route)) {
            // These routes are destinations of the shell, so they are chosen rather than pushed as
            // pages. An unknown route, or one this user does not see, changes nothing.
            context().navigator().choose(route);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // An answer for an earlier sign-in is dropped without a word.
        if (!abort.aborted() && snapshot() == before) {
            hooks_.notice(inlineText(arabic, u"الطلب لم يعد متاحًا أو تغيرت صلاحياتك. حدّث القائمة.",
                u"The event is no longer available. Refresh your list."));
        }
    }
}

} // namespace rarade

#include "moc_shell_controller.cpp"
