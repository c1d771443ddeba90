/*
 * Carries out what the desktop chrome's page asks for, after checking each request against the
 * allowed keys, the session's permissions or the user's role. handle() picks the method by action
 * name. Creating, opening and distributing share one path: openAction checks the request,
 * findRecord supplies the row, openPage pushes the page, and the page's ready callback runs the
 * work through runOnModule or runOnRegister before closing the page. Most other methods open a
 * page or dialog, wait for it to close and refresh what it may have changed. Work that resumes
 * after a wait often compares chrome_.scope() with the value taken before it, so a result is not
 * applied to another user or office. AbortError is passed on wherever it is caught, which ends the
 * rest of the work.
 */
#include "app/shell/desktop_chrome/desktop_actions.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/shell/desktop_chrome/desktop_chrome_host.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "app/shell/desktop_chrome/desktop_refreshes.h"
#include "app/shell/navigation_table.h"
#include "app/shell/personal_quick_access.h"
#include "app/shell/quick_access_dialog.h"
#include "app/shell/shell_pages.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/user_typography.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <memory>

namespace rarade {

namespace {

bool ownerOrLawyer(const AppSession &session)
{
    return session.role() == QLatin1String("OFFICE_OWNER") || session.role() == QLatin1String("LAWYER");
}

bool officeOwner(const AppSession &session)
{
    return session.role() == QLatin1String("OFFICE_OWNER");
}

// The permission needed to create a record under a list key. Execution files have no permission of
// their own and use cases.write. A key outside the table gives an empty string, which openAction
// takes as a refusal.
QString writePermission(const QString &key)
{
    static const QMap<QString, QString> permissions {
        { u"cases"_qs, u"cases.write"_qs },
        { u"clients"_qs, u"clients.write"_qs },
        { u"tasks"_qs, u"tasks.write"_qs },
        { u"sessions"_qs, u"sessions.write"_qs },
        { u"executionFiles"_qs, u"cases.write"_qs },
    };
    return permissions.value(key);
}

// The read permission of one of the chrome's lists; empty for another key.
QString readPermission(const QString &key)
{
    // A key that names no list gives a null pointer here, so it is tested before the permission is
    // read.
    const DesktopList *list = desktopList(key);
    return list ? QLatin1String(list->permission) : QString();
}

QString idOf(const Json &record)
{
    return desktop_text::text(record, { "id" }, QString());
}

QString caseIdOf(const Json &record)
{
    return desktop_text::text(record, { "case_id" }, QString());
}

// One line of the header's search results.
Json searchResult(const Json &record, const QString &pageKey)
{
    // The id is copied as the JSON value it came as, or set to null when the record has none. The
    // kind is the page key the caller passes, not the name of the answer's field.
    Json result = Json::object();
    const Json *id = json::find(record, "id");
    result["id"] = id ? *id : Json();
    result["kind"] = json::toStd(pageKey);
    result["title"] = json::toStd(desktop_text::text(record, { "title", "name", "number" }));
    result["subtitle"] = json::toStd(desktop_text::text(record, { "number", "court" }, QString()));
    return result;
}

Json textArgs(const char *name, const QString &value)
{
    Json args = Json::object();
    args[name] = json::toStd(value);
    return args;
}

} // namespace

DesktopActions::DesktopActions(DesktopChromeHost &chrome)
    : chrome_(chrome)
{
}

QString DesktopActions::approvalsFailedText()
{
    return QStringLiteral("تعذر تحديث حالة التنبيهات حالياً.");
}

QString DesktopActions::shortcutsFailedText()
{
    return QStringLiteral("تعذر حفظ الاختصارات. حاول مرة أخرى.");
}

QString DesktopActions::urgentTitle(bool arabic)
{
    return inlineText(arabic, u"مطلوب إجراء عاجل", u"Urgent action required");
}

bool DesktopActions::handles(const QString &action)
{
    // These names have to agree with the branches of handle(): a name listed here without a branch
    // there would be accepted and then do nothing.
    static const QStringList actions { u"create"_qs, u"open"_qs, u"nativeAction"_qs, u"distribute"_qs,
        u"search"_qs, u"searchPage"_qs, u"linkedRecords"_qs, u"deadlineCase"_qs, u"deadlineList"_qs,
        u"readAll"_qs, u"officeUserRequests"_qs, u"officeDeviceRequests"_qs, u"panelAudit"_qs,
        u"editOfficeHeader"_qs, u"quickSettings"_qs, u"ownerLanguage"_qs, u"ownerTypography"_qs,
        u"ownerLogout"_qs };
    return actions.contains(action);
}

Task<> DesktopActions::handle(QString action, Json message)
{
    // The whole chain is one if/else, so its order matters: the branch that tests for the platform
    // owner stops everyone else before the owner entries below it are compared.
    const PageContext &context = chrome_.context();
    AppSession &session = context.session();
    if (action == u"create" || action == u"open" || action == u"nativeAction" || action == u"distribute") {
        co_await openAction(std::move(action), std::move(message));
    } else if (action == u"search" || action == u"searchPage") {
        co_await search(std::move(message), action == u"searchPage");
    } else if (action == u"linkedRecords") {
        co_await linkedRecords(std::move(message));
    } else if (action == u"deadlineList") {
        co_await deadlineList();
    } else if (action == u"deadlineCase") {
        co_await deadlineCase(std::move(message));
    } else if (action == u"readAll") {
        co_await readAll();
    } else if (action == u"officeUserRequests") {
        co_await officeUserRequests();
    } else if (action == u"officeDeviceRequests") {
        // No page is pushed for devices: the shell is asked to navigate there, and only for an
        // office owner who may read devices. Without a navigation callback the request is dropped.
        if (officeOwner(session) && session.can(u"devices.read"_qs) && chrome_.config().onNavigate) {
            chrome_.config().onNavigate(u"devices"_qs);
        }
    } else if (action == u"panelAudit") {
        co_await panelAudit();
    } else if (action == u"editOfficeHeader") {
        co_await editOfficeHeader();
    } else if (action == u"quickSettings") {
        co_await quickSettings();
    } else if (!chrome_.platformOwner()) {
        // The platform owner's own menu.
    } else if (action == u"ownerLanguage") {
        // Reached only by the platform owner, since the empty branch above takes everyone else.
        if (chrome_.config().onLanguage) {
            chrome_.config().onLanguage();
        }
    } else if (action == u"ownerTypography") {
        co_await chrome_.untilClosed(showTypographySettings(chrome_.place(), context.isArabic()));
    } else if (action == u"ownerLogout") {
        co_await ownerLogout();
    }
}

// --- opening a page for a list ------------------------------------------------------------------

Task<> DesktopActions::openAction(QString action, Json message)
{
    // One action page at a time: a request that arrives while openPage holds this flag is dropped,
    // not queued.
    if (opening_) {
        co_return;
    }
    const std::optional<QString> key = json::text(message, "key");
    if (!key || !chrome_.allowed(*key)) {
        co_return;
    }
    AppSession &session = chrome_.context().session();
    Request request;
    request.key = *key;
    request.mode = json::text(message, "mode").value_or(QString());
    // The label only helps to tell a creating nativeAction from the others. A label that is not a
    // string is turned into its compact JSON text, so the search for a word below works on any
    // value.
    const Json *label = json::find(message, "label");
    const QString labelText = !label ? QString()
        : label->is_string()         ? json::fromStd(label->get<std::string>())
                                     : QString::fromUtf8(json::compact(*label));
    if (action == u"distribute") {
        request.kind = Kind::distribution;
        // Only sessions and tasks can be distributed, each under its own rule. Every other key
        // counts as not allowed, so runOnModule can take anything but sessions to mean tasks.
        const bool allowed = *key == u"sessions" ? session.can(u"sessions.distribute"_qs)
            : *key == u"tasks"                   ? task_distribution::canDistributeTasks(session)
                                                 : false;
        if (!allowed) {
            co_return;
        }
    } else if (action == u"create" || (action == u"nativeAction" && labelText.contains(u"نموذج"))) {
        // A nativeAction arrives here only when its label holds the word tested above; with any
        // other label it is treated as a row and needs a record.
        request.kind = Kind::creation;
        const QString permission = writePermission(*key);
        // The empty test comes first, so a key without a write permission is refused and
        // session.can is not asked about an empty name.
        if (permission.isEmpty() || !session.can(permission)) {
            co_return;
        }
    } else {
        // Everything else concerns an existing row. A message without an id passes null on, for
        // which findRecord gives no record.
        const Json *given = json::find(message, "id");
        Json id = given ? *given : Json();
        std::optional<Json> record = co_await findRecord(*key, std::move(id));
        if (!record) {
            // Without a record there is nothing to run on a page, so the user is taken to the list
            // itself.
            if (chrome_.config().onNavigate) {
                chrome_.config().onNavigate(*key);
            }
            co_return;
        }
        request.record = std::move(*record);
    }
    co_await openPage(std::move(request));
}

Task<std::optional<Json>> DesktopActions::findRecord(QString key, Json id)
{
    // Ids are compared as text, and an id of any other JSON type finds nothing.
    if (!id.is_string()) {
        co_return std::nullopt;
    }
    const QString wanted = json::fromStd(id.get<std::string>());
    // A record the chrome already holds is used as it is, without a request to the server.
    for (const Json &record : chrome_.lists().records(key)) {
        if (idOf(record) == wanted) {
            co_return record;
        }
    }
    // From a list key to the kind written in a daily bag record, for instance "tasks" to "task".
    // Keys missing here, such as clients, are looked up in their own list only.
    static const QMap<QString, QString> bagKinds {
        { u"cases"_qs, u"case"_qs },
        { u"tasks"_qs, u"task"_qs },
        { u"sessions"_qs, u"session"_qs },
    };
    const QString kind = bagKinds.value(key);
    if (kind.isEmpty()) {
        co_return std::nullopt;
    }
    const std::vector<Json> &bag = chrome_.lists().records(u"dailyBag"_qs);
    // The server is asked only for a record the daily bag really shows, so an id that is merely
    // sent by the page is not fetched. Comparing the kind as well keeps a task from answering for
    // a case with the same id.
    const bool inBag = std::any_of(bag.begin(), bag.end(),
        [&](const Json &record) { return idOf(record) == wanted && json::text(record, "kind") == kind; });
    // Being in the bag is not enough: the record's own list must also be readable under the
    // present permissions.
    if (!inBag || !chrome_.context().can(readPermission(key))) {
        co_return std::nullopt;
    }
    // Taken before the request and compared after it, so an answer that arrives once the scope has
    // changed is discarded.
    const auto started = chrome_.scope();
    try {
        ApiClientGetOptions options;
        options.abort = chrome_.abortSignal();
        // The list's path, a slash and the id encoded as one path segment, so that characters in
        // the id cannot add further segments.
        const QString path
            = QLatin1String(desktopList(key)->path) + u'/' + QString::fromLatin1(api::segment(wanted));
        Json answer = co_await chrome_.context().api().get(path, options);
        if (chrome_.scope() == started && answer.is_object()) {
            co_return answer;
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // A failed read counts as no record, and openAction then opens the list.
        qCInfo(lcDesktop) << "a daily bag record could not be read:" << failure.what();
    }
    co_return std::nullopt;
}

bool DesktopActions::executionRegister(const Request &request)
{
    return request.key == u"executionFiles";
}

QWidget *DesktopActions::makePage(const Request &request)
{
    const PageContext &context = chrome_.context();
    // Captured by the ready callbacks below. A page that becomes ready after the scope has changed
    // does not run the request.
    const auto started = chrome_.scope();
    // Known once the maker has returned, before the page can be ready.
    auto page = std::make_shared<QPointer<QWidget>>();
    if (executionRegister(request)) {
        // An empty maker leaves the page null, and openPage then opens the page by name instead.
        if (const ShellPages::ChromeExecutionRegister &maker = chrome_.config().executionRegister) {
            *page = maker(
                context,
                [this, started, request, page](ChromeRegisterActions &actions) {
                    if (chrome_.scope() == started) {
                        // The pointer is read when the callback runs, not when it is created,
                        // which is why it is shared: at creation the maker has not yet returned
                        // the page.
                        closeAfter(runOnRegister(actions, request), *page);
                    }
                },
                nullptr);
        }
    } else if (const ShellPages::ChromeModulePage &maker = chrome_.config().modulePage) {
        *page = maker(
            context, request.key,
            [this, started, request, page](ChromeModuleActions &actions) {
                if (chrome_.scope() == started) {
                    closeAfter(runOnModule(actions, request), *page);
                }
            },
            nullptr);
    }
    if (*page) {
        // The theme is set before openPage pushes the page.
        Theme::set(page->data(), chrome_.config().nativeTheme);
    }
    return page->data();
}

Task<> DesktopActions::openPage(Request request)
{
    const PageContext &context = chrome_.context();
    AppSession &session = context.session();
    const bool register_ = executionRegister(request);
    // Acting on a row of the register needs both the write permission and one of the two roles.
    // Any other mode shows the row's history and passes without this check.
    if (register_ && request.kind == Kind::row && request.mode == u"action"
        && !(session.can(u"cases.write"_qs) && ownerOrLawyer(session))) {
        opening_ = false;
        co_return;
    }
    const auto started = chrome_.scope();
    // Held until the page has gone and the list has been reread, so that openAction and
    // quickSettings turn away requests in the meantime.
    opening_ = true;
    try {
        const QString title = context.strings()(request.key);
        if (QWidget *page = makePage(request)) {
            // The request itself does not run here but in the ready callback given to makePage.
            // This line only waits for the page to leave the navigator.
            co_await chrome_.untilClosed(untilPopped(context.pushPage(title, page)));
        } else {
            // No maker in this build: the page by name, which has no ready state to run on.
            Json args = textArgs("title", title);
            // The register's page takes a title only, while the general module page must also be
            // told which module to show.
            if (!register_) {
                args["module"] = json::toStd(request.key);
            }
            const QString name = register_ ? u"PracticeWorkspace"_qs : u"ModulePage"_qs;
            co_await chrome_.untilClosed(untilPopped(context.navigator().pushNamed(name, args)));
        }
        // The page may have added or changed records, so the list is read again before painting.
        // For execution files the enrichment follows the read, because it works on the rows just
        // loaded.
        if (chrome_.scope() == started) {
            co_await chrome_.lists().read(request.key);
            if (register_) {
                co_await chrome_.lists().enrichExecution();
            }
            co_await chrome_.paint();
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &error) {
        qCWarning(lcDesktop) << "the page of" << request.key << "failed:" << error.what();
    }
    // Reached after success and after a logged Error alike, so a page that failed does not block
    // the next request.
    opening_ = false;
}

Task<> DesktopActions::runOnModule(ChromeModuleActions &actions, Request request)
{
    // A reference into request, still used when the record is moved out below. Only request.record
    // may be moved; moving the whole request would leave the key behind it unusable.
    const QString &key = request.key;
    if (request.kind == Kind::distribution) {
        if (key == u"sessions") {
            co_await actions.weekly();
        } else {
            co_await actions.openTaskDistribution();
        }
    } else if (request.kind == Kind::creation) {
        // These four keys are the ones that can arrive here for creation: openAction refuses keys
        // without a write permission, and executionFiles goes to runOnRegister.
        if (key == u"cases") {
            co_await actions.newCase();
        } else if (key == u"clients") {
            co_await actions.newClient();
        } else if (key == u"tasks") {
            co_await actions.newTask();
        } else if (key == u"sessions") {
            co_await actions.newSession();
        }
    } else {
        // A row request has its record filled in by openAction before the page is opened.
        co_await actions.openRecord(std::move(request.record), key);
    }
}

Task<> DesktopActions::runOnRegister(ChromeRegisterActions &actions, Request request)
{
    // Distribution needs no branch, since openAction refuses it for executionFiles. For a row,
    // only the mode "action" acts on the record; any other mode, also an empty one, shows its
    // history.
    if (request.kind == Kind::creation) {
        co_await actions.add();
    } else if (request.mode == u"action") {
        co_await actions.action(std::move(request.record));
    } else {
        co_await actions.history(std::move(request.record));
    }
}

namespace {

// What ran on a page the chrome opened, then the page closes: it only carried what it opened.
Task<> thenClose(Task<> work, QPointer<QWidget> page)
{
    // An ordinary error is logged and the page still closes, so it does not stay open with nothing
    // running on it. An abort skips the closing below.
    try {
        co_await std::move(work);
    } catch (const AbortError &) {
        // The page went first.
        throw;
    } catch (const Error &error) {
        qCWarning(lcDesktop) << "an action on a page of the chrome failed:" << error.what();
    }
    // Deleted once the work's own frames have unwound, not inside them. A posted call, not
    // deleteLater: it runs from any event loop, also one that is not the application's own.
    QMetaObject::invokeMethod(
        qApp, [page] { delete page.data(); }, Qt::QueuedConnection);
}

} // namespace

void DesktopActions::closeAfter(Task<> work, QPointer<QWidget> page)
{
    // The ready callback that calls this is a plain function and cannot await, so the work is
    // handed to the chrome to run on its own.
    chrome_.runQuietly(chrome_.untilClosed(thenClose(std::move(work), page)));
}

// --- search -------------------------------------------------------------------------------------

Task<> DesktopActions::search(Json message, bool searchPage)
{
    const std::optional<QString> query = json::text(message, "query");
    // The length is counted in Unicode code points, not UTF-16 units, so a character outside the
    // basic plane counts once. It is taken before trimming: 300 are accepted and 301 are dropped.
    if (!query || query->toUcs4().size() > queryLimit) {
        co_return;
    }
    const QString trimmed = query->trimmed();
    const DesktopChromeConfig &config = chrome_.config();
    // The platform owner has no quick results: only a search for the page, with text in it, is
    // handed on.
    if (chrome_.platformOwner()) {
        if (searchPage && !trimmed.isEmpty() && config.onOwnerSearch) {
            config.onOwnerSearch(trimmed);
        }
        co_return;
    }
    if (searchPage) {
        if (!trimmed.isEmpty() && config.onNavigate) {
            config.onNavigate(u"search"_qs);
        }
        co_return;
    }
    // Each search raises the number, and an answer is used only while its number is the latest. If
    // search 4 is answered after search 5 has begun, it finds 5 here and is dropped. An empty
    // query raises it too, so clearing the field also discards an answer still on its way.
    const quint64 serial = ++searchSerial_;
    const auto started = chrome_.scope();
    if (trimmed.isEmpty()) {
        // Empties the results at once without asking the server.
        co_await chrome_.js(u"raradeSearch([]);"_qs);
        co_return;
    }
    std::optional<Json> answer;
    try {
        ApiClientGetOptions options;
        options.query = url::QueryItems { { u"q"_qs, *query }, { u"combined"_qs, u"true"_qs },
            { u"page"_qs, u"1"_qs }, { u"page_size"_qs, QString::number(searchLimit) } };
        options.abort = chrome_.abortSignal();
        Json got = co_await chrome_.context().api().get(u"/search"_qs, options);
        answer = std::move(got);
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // The answer stays unset, and an empty list is sent to the page below, so results of an
        // earlier query do not remain on show.
        qCInfo(lcDesktop) << "search failed:" << failure.what();
    }
    if (serial != searchSerial_ || chrome_.scope() != started) {
        co_return;
    }
    Json results = Json::array();
    if (answer) {
        try {
            // The limit covers all kinds together and is filled in this order. With 15 clients and
            // 10 cases, all clients and the first 5 cases are shown, and sessions and tasks get no
            // place.
            for (const char *kind : { "clients", "cases", "sessions", "tasks" }) {
                // Kinds the user may not see in the chrome are left out even when the answer
                // contains them.
                if (!chrome_.allowed(QLatin1String(kind))) {
                    continue;
                }
                const Json *field = json::find(*answer, kind);
                for (const Json &record : field ? api::records(*field) : std::vector<Json>()) {
                    if (results.size() >= size_t(searchLimit)) {
                        break;
                    }
                    results.push_back(searchResult(record, nav::chromePageKey(QLatin1String(kind))));
                }
            }
        } catch (const ApiFailure &failure) {
            qCInfo(lcDesktop) << "search answer unreadable:" << failure.what();
            // Results gathered before the unreadable part are dropped as well, so the page gets
            // either a full answer or none.
            results = Json::array();
        }
    }
    // The compact JSON array is written straight into the script as the argument of the page's
    // function.
    co_await chrome_.js(u"raradeSearch("_qs + QString::fromUtf8(json::compact(results)) + u");"_qs);
}

// --- deadlines, requests, history, header -------------------------------------------------------

Task<> DesktopActions::deadlineList()
{
    const PageContext &context = chrome_.context();
    // The panel opens only while urgent deadlines are held, so an empty list does not lead to an
    // empty panel.
    if (!context.can(u"cases.read"_qs) || chrome_.refreshes().urgentDeadlines().empty()) {
        co_return;
    }
    Json args = Json::object();
    args["urgent"] = true;
    args["active"] = false;
    args["page_size"] = 12;
    args["assignment_view"] = false;
    args["title"] = json::toStd(urgentTitle(context.isArabic()));
    co_await chrome_.untilClosed(untilPopped(context.navigator().pushNamed(u"CaseDeadlinePanel"_qs, args)));
    // Deadlines may have been dealt with in the panel, so the held ones are refreshed once it has
    // closed.
    co_await chrome_.refreshes().refreshDeadlines();
}

Task<> DesktopActions::deadlineCase(Json message)
{
    const PageContext &context = chrome_.context();
    const std::optional<QString> id = json::text(message, "id");
    if (!id || !context.can(u"cases.read"_qs)) {
        co_return;
    }
    std::optional<Json> deadline;
    // The id is looked up among the urgent deadlines already held, and one that is not there opens
    // nothing. The match is copied, so it does not depend on the list, which a refresh may
    // replace.
    for (const Json &record : chrome_.refreshes().urgentDeadlines()) {
        if (idOf(record) == *id) {
            deadline = record;
            break;
        }
    }
    if (!deadline) {
        co_return;
    }
    // Only a true value opens the decision dialog. When the field is false or missing, the
    // deadline's case is opened instead.
    if (json::boolean(*deadline, "can_act") == true) {
        Json args = Json::object();
        args["deadline"] = *deadline;
        co_await chrome_.untilClosed(untilPopped(
            context.navigator().pushNamed(u"case_deadline_panel.showCaseDeadlineDecision"_qs, args)));
    } else {
        Json args = textArgs("case_id", caseIdOf(*deadline));
        co_await chrome_.untilClosed(
            untilPopped(context.navigator().pushNamed(u"CasePage"_qs, std::move(args))));
    }
    co_await chrome_.refreshes().refreshDeadlines();
}

Task<> DesktopActions::linkedRecords(Json message)
{
    const PageContext &context = chrome_.context();
    const std::optional<QString> key = json::text(message, "key");
    static const QStringList kinds { u"cases"_qs, u"clients"_qs, u"sessions"_qs };
    // An office owner also needs the kind allowed in the chrome, and both cases.read and the
    // kind's own read permission, because the browser shows the records together with their cases.
    if (!key || !kinds.contains(*key) || !officeOwner(context.session()) || !chrome_.allowed(*key)
        || !context.can(u"cases.read"_qs) || !context.can(readPermission(*key))) {
        co_return;
    }
    co_await chrome_.untilClosed(
        untilPopped(context.navigator().pushNamed(u"UnifiedCaseBrowser"_qs, textArgs("kind", *key))));
}

Task<> DesktopActions::officeUserRequests()
{
    const PageContext &context = chrome_.context();
    if (!officeOwner(context.session()) || !chrome_.allowed(u"notifications"_qs)) {
        co_return;
    }
    co_await chrome_.untilClosed(
        untilPopped(context.navigator().pushNamed(u"RegistrationReviewPage"_qs, Json::object())));
    // Requests may have been decided on the page, so the count of approvals is brought up to date.
    co_await chrome_.refreshes().refreshOwnerApprovals();
}

Task<> DesktopActions::panelAudit()
{
    const PageContext &context = chrome_.context();
    const QString &selected = chrome_.config().selected;
    // The history belongs to the panel now selected, which must itself be allowed. The platform
    // owner has no such history here.
    if (chrome_.platformOwner() || !chrome_.allowed(selected) || !context.can(u"audit.read"_qs)) {
        co_return;
    }
    co_await chrome_.untilClosed(untilPopped(
        context.navigator().pushNamed(QLatin1String(activityHistoryName), textArgs("panel", selected))));
}

Task<> DesktopActions::editOfficeHeader()
{
    const PageContext &context = chrome_.context();
    // The picture is edited from the dashboard only, and the flag keeps a second editor from
    // opening over the first.
    if (chrome_.config().selected != QLatin1String("dashboard")
        || !home_header_image::canEditOfficeHeader(context.session()) || editingHeader_) {
        co_return;
    }
    editingHeader_ = true;
    try {
        Json args = Json::object();
        args["office"] = true;
        co_await chrome_.untilClosed(
            untilPopped(context.navigator().pushNamed(u"home_header_image.editHomeHeaderImage"_qs, args)));
        co_await chrome_.refreshes().refreshOfficeHeader();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &error) {
        qCWarning(lcDesktop) << "the header picture editor failed:" << error.what();
    }
    editingHeader_ = false;
}

// --- approvals ----------------------------------------------------------------------------------

Task<> DesktopActions::readAll()
{
    const auto started = chrome_.scope();
    // A copy, because the loop waits on each request and the chrome's own list may be reread in
    // the meantime.
    const std::vector<Json> approvals = chrome_.lists().records(u"notifications"_qs);
    try {
        for (const Json &record : approvals) {
            // Tested before every request, since the user, the office or the permissions may
            // change while the previous one is under way.
            if (chrome_.scope() != started || !chrome_.allowed(u"notifications"_qs)) {
                break;
            }
            ApiClientWriteOptions options;
            options.abort = chrome_.abortSignal();
            const QString path = api::path({ "notifications", api::Id { idOf(record) }, "read" });
            // The requests go one after another, and the first failure ends the loop. If the
            // second of three fails, the first is marked read and the third is not sent.
            co_await chrome_.context().api().post(path, Json::object(), options);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        qCInfo(lcDesktop) << "approvals not marked read:" << failure.what();
        if (chrome_.scope() == started) {
            chrome_.notice(approvalsFailedText());
        }
    }
    // The list is reread after a failure too, so it shows those that were marked before it.
    if (chrome_.scope() == started) {
        co_await chrome_.lists().read(u"notifications"_qs);
        co_await chrome_.paint();
    }
}

// --- the platform owner's sign-out --------------------------------------------------------------

Task<> DesktopActions::ownerLogout()
{
    try {
        // A failure of the server is only logged, while any other error also shows a notice.
        co_await chrome_.untilClosed(chrome_.context().session().logout());
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // The server may be out of reach: the principal is cleared all the same.
        qCInfo(lcDesktop) << "sign-out not confirmed by the server:" << failure.what();
    } catch (const Error &error) {
        // The vault: what was remembered may still be stored. The user must learn it.
        qCWarning(lcDesktop) << "sign-out failed:" << error.what();
        chrome_.notice(chrome_.context().strings().builtIn(u"error"_qs));
    }
}

// --- shortcuts ----------------------------------------------------------------------------------

Task<> DesktopActions::quickSettings()
{
    if (opening_) {
        co_return;
    }
    const auto started = chrome_.scope();
    // The key is made from the scope as it was when the dialog opened, so the choice is stored for
    // the user who made it.
    const QString key = PersonalQuickAccess::storageKey(started.server, started.office, started.userId);
    const Json navigation = chrome_.navigationJson();
    const QStringList allowed = desktopQuickAllowed(navigation);
    std::vector<QuickAccessDialog::Row> rows;
    // Rows follow the order of the navigation and take its labels; entries that may not be
    // shortcuts are left out.
    for (const QMap<QString, QString> &entry : chrome_.config().navigation) {
        const QString entryKey = entry.value(u"key"_qs);
        if (allowed.contains(entryKey)) {
            rows.emplace_back(entryKey, entry.value(u"label"_qs));
        }
    }
    const QStringList selected = PersonalQuickAccess::sanitize(chrome_.quickRoutes(), allowed);
    std::optional<QStringList> chosen = co_await chrome_.untilClosed(
        editQuickAccess(chrome_.place(), std::move(rows), selected, chrome_.config().nativeTheme));
    // Cancelling gives no value, which differs from choosing no shortcuts: an empty choice is
    // stored.
    if (!chosen || chrome_.scope() != started) {
        co_return;
    }
    const QStringList routes = PersonalQuickAccess::sanitize(*chosen, allowed);
    try {
        // Stored first and shown afterwards, so when the write fails the chrome keeps the
        // shortcuts it had.
        co_await chrome_.untilClosed(chrome_.context().session().api().vault().write(
            key, PersonalQuickAccess::encode(routes, allowed)));
    } catch (const AbortError &) {
        throw;
    } catch (const Error &error) {
        qCWarning(lcDesktop) << "shortcuts not stored:" << error.what();
        if (chrome_.scope() == started) {
            chrome_.notice(shortcutsFailedText());
        }
        co_return;
    }
    if (chrome_.scope() == started) {
        chrome_.setQuickRoutes(routes);
        co_await chrome_.paint();
    }
}

} // namespace rarade
