/*
 * Runs the catalogue page from load to refresh. start() hands the HTML to the view, the page's
 * "ready" message brings a first loading paint, and refresh() then paints the server's answer, a
 * second time once the principles are settled. Page messages come in through handle(), and scripts
 * go out through js(). projectRows() enters rows into rowsById_ as it hands them out, and a "read"
 * message can open only an id found there. stage_ follows the steps, so a failure text names the
 * one under way. Access is checked again before an answer is painted, since it may change while a
 * request is awaited.
 */
#include "app/library/library_html_panel_controller.h"

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/chrome_web_view.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const QString catalogue = QStringLiteral("/zeziv/collected-library");
const QString principleKind = QStringLiteral("judicial_principle");

// The start script's render check failed: the page did not draw its sections.
class LibraryRenderError : public StateError {
public:
    LibraryRenderError()
        : StateError("library-render")
    {
    }
};

// The name of a failure's type, which the start's failure text shows in place of a platform code.
QString typeName(std::exception_ptr error)
{
    // The first matching clause wins, so a derived type must stand before its base.
    // LibraryRenderError has no clause of its own and is caught as its base: a wrong card count on
    // the first paint reads "render / StateError".
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &) {
        return QStringLiteral("ApiFailure");
    } catch (const StateError &) {
        return QStringLiteral("StateError");
    } catch (const FormatError &) {
        return QStringLiteral("FormatError");
    } catch (const TimeoutError &) {
        return QStringLiteral("TimeoutError");
    } catch (const SocketError &) {
        return QStringLiteral("SocketError");
    } catch (const TlsHandshakeError &) {
        return QStringLiteral("TlsHandshakeError");
    } catch (const FileSystemError &) {
        return QStringLiteral("FileSystemError");
    } catch (const ClientError &) {
        return QStringLiteral("ClientError");
    } catch (const Error &) {
        return QStringLiteral("Error");
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

QString jsonText(const Json &value)
{
    return QString::fromUtf8(json::compact(value));
}

// The principles of a paint before (or without) their answer.
Json emptyPrinciples(bool enabled)
{
    Json principles = Json::object();
    principles["items"] = Json::array();
    principles["total"] = 0;
    principles["enabled"] = enabled;
    principles["circuits"] = Json::array();
    return principles;
}

Json member(const Json &value, const char *key)
{
    // A missing key becomes JSON null, so the payload built from it still carries the key.
    const Json *found = json::find(value, key);
    return found ? *found : Json();
}

} // namespace

// The header fixes the length at 13: one key more does not compile, while one fewer leaves a null
// pointer at the end that project() would pass to json::find.
const char *const LibraryHtmlPanelController::projectedKeys[13] = { "id", "title", "kind", "identifier",
    "publishing_authority", "excerpt", "circuit", "announcement_only", "full_text_pending", "published_at",
    "match_scope", "source_entry_id", "page_number" };

LibraryHtmlPanelController::LibraryHtmlPanelController(
    PageContext context, LibraryHtmlPanelCallbacks callbacks, bool active, bool dark, QObject *parent)
    : PageController(std::move(context), parent)
    , callbacks_(std::move(callbacks))
    , active_(active)
    , dark_(dark)
{
    // Sent before the web view exists, so that the first refresh after "ready" finds it under way;
    // its failure reaches the user through that refresh.
    prefetch_.emplace(catalogueRequest());
}

LibraryHtmlPanelController::~LibraryHtmlPanelController() = default;

Json LibraryHtmlPanelController::project(const Json &row)
{
    Json projected = Json::object();
    // A key the row lacks is left out rather than set to null.
    for (const char *key : projectedKeys) {
        if (const Json *value = json::find(row, key)) {
            projected[key] = *value;
        }
    }
    return projected;
}

QString LibraryHtmlPanelController::idText(const Json &id)
{
    // An id of 42 and one of "42" both give the text 42, so a row is found whether the page
    // returns its id as a number or as a string.
    if (const std::optional<QString> text = json::asText(id)) {
        return *text;
    }
    return jsonText(id);
}

bool LibraryHtmlPanelController::allowed() const
{
    return context().can(QStringLiteral("zeziv.read"));
}

// The coroutines here take their arguments by value: the frame keeps its own copy, while a
// reference could dangle once the caller's statement has ended and the request is still pending.
Task<Json> LibraryHtmlPanelController::get(QString path, url::QueryItems query)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    if (!query.empty()) {
        options.query = std::move(query);
    }
    co_return co_await context().api().get(std::move(path), std::move(options));
}

Task<Json> LibraryHtmlPanelController::catalogueRequest()
{
    // The filters are sent empty with offset 0, which asks for the start of the unfiltered list.
    // The prefetch and later refreshes share this request, so refresh() can treat their answers
    // alike.
    url::QueryItems query { { QStringLiteral("q"), QString() }, { QStringLiteral("authority"), QString() },
        { QStringLiteral("kind"), QString() }, { QStringLiteral("country"), QString() },
        { QStringLiteral("offset"), QStringLiteral("0") } };
    co_return co_await get(catalogue, std::move(query));
}

// --- the start -------------------------------------------------------------------------------

void LibraryHtmlPanelController::start(const QString &pagePath,
    const std::function<QString(QString html)> &prepare, const std::function<ChromeWebView *()> &makeView)
{
    // Started first, so that reading the file and making the view count towards the 25000 ms. It
    // runs until ready() or fail() cancels it; a page that loads but never reports ends as "load /
    // timeout".
    watchdog_ = context().timers().start(startLimit, [this] { fail(); });
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("FileSystemError"));
        return;
    }
    QString html = QString::fromUtf8(file.readAll());
    // Nothing clears failureText_, so a start already marked as failed stops here, before a view
    // is made.
    if (failureText_) {
        return;
    }
    stage_ = QStringLiteral("initialize");
    ChromeWebView *view = makeView ? makeView() : nullptr;
    if (!view) {
        // The seam carries no platform code of its own.
        fail(QStringLiteral("failed"));
        return;
    }
    // The view is stored and connected before load(), so that a message or failure raised during
    // loading finds its handler and js() has a view to run in.
    view_ = view;
    connect(view, &ChromeWebView::posted, this, &LibraryHtmlPanelController::handle);
    connect(view, &ChromeWebView::failed, this, [this] { fail(QStringLiteral("failed")); });
    stage_ = QStringLiteral("load");
    view->load(prepare ? prepare(std::move(html)) : html);
    // Says only that the page was handed to the view; rendered_ tells whether it has drawn.
    loaded_ = true;
    emit changed();
}

void LibraryHtmlPanelController::fail(const QString &code)
{
    // Cancelled first, so that the watchdog cannot later replace this failure with "timeout". The
    // text joins stage and code: an unreadable page file gives "asset / FileSystemError".
    watchdog_.cancel();
    failureText_ = stage_ + QStringLiteral(" / ") + code;
    emit changed();
}

// --- the page's messages ---------------------------------------------------------------------

void LibraryHtmlPanelController::handle(const QString &message)
{
    run(handleMessage(message), [](const ApiFailure &) {});
}

Task<> LibraryHtmlPanelController::handleMessage(QString text)
{
    Json message;
    try {
        message = json::parse(text.toUtf8());
    } catch (const FormatError &) {
        co_return;
    }
    // One check for every action: JSON that is not an object, such as [1], and messages arriving
    // without read access are dropped before the action is looked at.
    if (!message.is_object() || !allowed()) {
        co_return;
    }
    const QString action = json::textOr(message, "action");
    if (action == u"ready") {
        std::exception_ptr failure;
        // AbortError passes on, so that an abandoned task is not shown as a failed start. Anything
        // else that leaves ready(), the render error included, becomes the failure text.
        try {
            co_await ready();
        } catch (const AbortError &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            fail(typeName(failure));
        }
    } else if (action == u"retry") {
        co_await refreshQuietly();
    } else if (action == u"search") {
        co_await search(std::move(message));
    } else if (action == u"read") {
        // The page names a row only by id. The host receives the stored server row, including keys
        // that project() withheld; an unknown or missing id does nothing.
        const Json *id = json::find(message, "id");
        const auto row = id ? rowsById_.find(idText(*id)) : rowsById_.end();
        if (row != rowsById_.end() && callbacks_.readEntry) {
            callbacks_.readEntry(row->second);
        }
    } else if (action == u"tools") {
        if (callbacks_.openTools) {
            callbacks_.openTools();
        }
    } else if (action == u"principles") {
        if (callbacks_.openPrinciples) {
            callbacks_.openPrinciples();
        }
    } else if (action == u"navigate") {
        const QString key = json::textOr(message, "key");
        // Also false when the host gave no navigate callback, so the call below never meets an
        // empty function.
        if (mayNavigate(key)) {
            callbacks_.navigate(key);
        }
    }
}

Task<> LibraryHtmlPanelController::ready()
{
    // The start limit covers the time until the page reports, not the server's answer, so the
    // watchdog ends before anything is awaited.
    watchdog_.cancel();
    co_await paintCatalog(Json::object(), emptyPrinciples(principlesEnabled_), std::nullopt, true);
    if (allowed()) {
        // Not refreshQuietly(): a paint that fails here must reach handleMessage() and end the
        // start.
        co_await refresh();
    }
    // The page may post "ready" again, after a reload for instance; the flag keeps a second
    // message from restarting the timer. An exception above leaves the timer unmade.
    if (!refreshTimerMade_) {
        refreshTimerMade_ = true;
        armRefresh();
    }
}

void LibraryHtmlPanelController::armRefresh()
{
    refreshTimer_ = context().timers().start(refreshEvery, [this] {
        // Each firing arms the next before doing anything else, so the 300000 ms rhythm goes on
        // whatever the refresh does. While the panel is inactive, the firing passes without a
        // request.
        armRefresh();
        if (allowed() && active_) {
            run(refreshQuietly(), [](const ApiFailure &) {});
        }
    });
}

// --- refresh and paint -----------------------------------------------------------------------

Task<> LibraryHtmlPanelController::refresh()
{
    Json answer = Json::object();
    std::optional<QString> error;
    try {
        if (prefetch_) {
            // Taken out and reset before the wait, so the prefetch serves one refresh only. A
            // second refresh during the wait, or a retry after a failure, sends a new request.
            const Shared<Json> prefetched = std::move(*prefetch_);
            prefetch_.reset();
            Json got = co_await untilClosed(prefetched.get());
            answer = std::move(got);
        } else {
            Json got = co_await catalogueRequest();
            answer = std::move(got);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // The brackets hold the HTTP status, such as 503, or the failure's code when there is no
        // status. The error does not end the refresh here: the paint below shows it with an empty
        // catalogue.
        const std::optional<int> status = failure.status();
        error = QStringLiteral("تعذر تحميل فهرس المكتب (")
            + (status ? QString::number(*status) : failure.code()) + u')';
        answer = Json::object();
    } catch (const Error &) {
        error = QStringLiteral("تعذر الاتصال بفهرس المكتب");
        answer = Json::object();
    }
    if (!allowed()) {
        co_return;
    }
    // Shows the catalogue without waiting for the principles, whose enabled flag is still the one
    // from the last refresh. The answer is copied, because the second paint needs it again.
    co_await paintCatalog(answer, emptyPrinciples(principlesEnabled_), error);
    if (error) {
        co_return;
    }

    Json principles = emptyPrinciples(false);
    try {
        Json settings
            = co_await get(QStringLiteral("/zeziv/collected-library/access-settings"), url::QueryItems());
        // Only a JSON true switches the principles on; a missing value counts as off. The flag
        // must be set before projectRows() runs below, which drops principle rows while it is
        // false.
        principlesEnabled_ = json::boolean(settings, "principles_enabled") == true;
        if (allowed() && principlesEnabled_) {
            url::QueryItems query;
            query.emplace_back(QStringLiteral("kind"), principleKind);
            Json found = co_await get(catalogue, std::move(query));
            principles["enabled"] = true;
            principles["items"] = projectRows(json::find(found, "items"));
            if (const Json *total = json::find(found, "total")) {
                principles["total"] = *total;
            }
            if (const Json *circuits = json::find(found, "circuits")) {
                principles["circuits"] = *circuits;
            }
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // A failed settings or principles request counts as switched off, so projectRows() and
        // search() hold principle rows back until a later refresh switches them on.
        principlesEnabled_ = false;
        principles = emptyPrinciples(false);
    }
    if (allowed()) {
        // Repeats the whole payload, so the recent rows are filtered again too, now by the flag
        // just read.
        co_await paintCatalog(std::move(answer), std::move(principles), error);
    }
}

Task<> LibraryHtmlPanelController::refreshQuietly()
{
    try {
        co_await refresh();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // Failures reach the page as its payload's error; a paint that did not draw waits for the
        // next refresh.
    }
}

Json LibraryHtmlPanelController::projectRows(const Json *rows)
{
    Json projected = Json::array();
    // A missing list or a value of another type gives an empty array, never null.
    if (!rows || !rows->is_array()) {
        return projected;
    }
    for (const Json &row : *rows) {
        const Json *id = json::find(row, "id");
        // Without an id a row could not be opened by a "read" message, so it is not handed out. An
        // id of 0 is kept.
        if (!id || id->is_null()) {
            continue;
        }
        if (!principlesEnabled_ && json::text(row, "kind") == principleKind) {
            continue;
        }
        // The whole row is stored and only its projection goes to the page. A row with an id
        // already known replaces the earlier one.
        rowsById_[idText(*id)] = row;
        projected.push_back(project(row));
    }
    return projected;
}

bool LibraryHtmlPanelController::mayNavigate(const QString &key) const
{
    if (!callbacks_.navigate) {
        return false;
    }
    // Only the keys named here can pass, each with its own permission; any other text from the
    // page gives false.
    if (key == u"sessions") {
        return context().can(QStringLiteral("sessions.read"));
    }
    if (key == u"dashboard" || key == u"cases" || key == u"notifications") {
        return context().can(QStringLiteral("cases.read"));
    }
    return false;
}

Json LibraryHtmlPanelController::navigation() const
{
    Json keys = Json::object();
    // Uses the same check as the "navigate" message, so the page is told true for just the routes
    // that message would accept now. A key added to mayNavigate() must be added here as well.
    for (const char *key : { "dashboard", "cases", "notifications", "sessions" }) {
        keys[key] = mayNavigate(QString::fromLatin1(key));
    }
    return keys;
}

Task<> LibraryHtmlPanelController::paintCatalog(
    Json answer, Json principles, std::optional<QString> error, bool loading)
{
    if (!allowed()) {
        co_return;
    }
    const Json user = context().session().user();
    QString name = json::textOr(user, "display_name");
    if (name.isEmpty()) {
        name = json::textOr(user, "full_name");
    }
    Json payload = Json::object();
    payload["summary"] = member(answer, "summary");
    payload["recent"] = projectRows(json::find(answer, "recent"));
    payload["principles"] = std::move(principles);
    payload["dark"] = dark_;
    payload["name"] = json::toStd(name);
    payload["role"] = "";
    payload["loading"] = loading;
    payload["error"] = error ? Json(json::toStd(*error)) : Json();
    payload["navigation"] = navigation();
    stage_ = QStringLiteral("render");
    // The script's last expression is its result: the number of .cat elements after the start
    // function ran. With 5 cards instead of 6 the paint throws, and rendered_ and the status text
    // keep their former values.
    const Json drawn = co_await js(QStringLiteral("window.libraryStart(") + jsonText(payload)
        + QStringLiteral(");\ndocument.querySelectorAll(\".cat\").length"));
    if (json::asInteger(drawn) != sections) {
        throw LibraryRenderError();
    }
    rendered_ = true;
    statusText_ = loading ? QStringLiteral("جارٍ تحميل الفهرس")
        : error           ? *error
                          : QStringLiteral("فهرس المكتب");
    emit changed();
}

// --- search ----------------------------------------------------------------------------------

Task<> LibraryHtmlPanelController::search(Json message)
{
    // Returned unchanged with the results or the error, so the page can tell which search an
    // answer belongs to.
    const Json token = member(message, "token");
    bool failed = false;
    try {
        url::QueryItems query;
        for (const char *key : { "q", "authority", "kind", "country", "circuit" }) {
            const std::optional<QString> value = json::text(message, key);
            // A longer text is left out, not cut: a cut query would find something else.
            if (value && value->size() <= 512) {
                query.emplace_back(QString::fromLatin1(key), *value);
            }
        }
        query.emplace_back(QStringLiteral("limit"), QStringLiteral("20"));
        // A missing or negative offset becomes 0: -20 gives 0, while 40 stays 40. The limit is
        // fixed at 20, whatever the page sends.
        const std::optional<qint64> offset = json::integer(message, "offset");
        query.emplace_back(QStringLiteral("offset"), QString::number(offset && *offset >= 0 ? *offset : 0));
        if (!principlesEnabled_ && json::text(message, "kind") == principleKind) {
            co_return;
        }
        Json found = co_await get(catalogue, std::move(query));
        if (!allowed()) {
            co_return;
        }
        Json results = Json::object();
        results["token"] = token;
        results["items"] = projectRows(json::find(found, "items"));
        // The server's own count, not the number of items projectRows() kept.
        results["total"] = member(found, "total");
        co_await js(QStringLiteral("window.showLibraryResults(") + jsonText(results) + QStringLiteral(");"));
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        failed = true;
    }
    // C++ forbids co_await inside a catch handler, so the handler only sets the flag and the error
    // is sent from here.
    if (failed) {
        Json results = Json::object();
        results["token"] = token;
        results["error"] = true;
        co_await js(QStringLiteral("window.showLibraryResults(") + jsonText(results) + QStringLiteral(");"));
    }
}

// --- activity and theme ----------------------------------------------------------------------

void LibraryHtmlPanelController::surroundings(bool active, bool dark)
{
    const bool wasActive = std::exchange(active_, active);
    dark_ = dark;
    // Before the first render the values are only stored; paintCatalog() sends dark_ with its
    // payload, so an early theme change is not lost.
    if (!rendered_) {
        return;
    }
    // Only a change from inactive to active asks for a refresh; a theme change alone runs just the
    // script.
    run(followSurroundings(!wasActive && active), [](const ApiFailure &) {});
}

Task<> LibraryHtmlPanelController::followSurroundings(bool refresh)
{
    const QString night = dark_ ? QStringLiteral("true") : QStringLiteral("false");
    // The second argument sets the class outright instead of flipping it, so a repeated call
    // changes nothing. It runs before the refresh, so the theme does not wait for the server.
    co_await js(QStringLiteral("document.documentElement.classList.toggle(\"night\", ") + night
        + QStringLiteral(");"));
    if (refresh) {
        co_await refreshQuietly();
    }
}

Task<Json> LibraryHtmlPanelController::js(QString script)
{
    // The QPointer becomes null when the view is destroyed, so a late task gets a null answer
    // instead of using a dangling pointer.
    if (!view_) {
        co_return Json();
    }
    co_return co_await untilClosed(view_->runScript(std::move(script)));
}

} // namespace rarade

#include "moc_library_html_panel_controller.cpp"
