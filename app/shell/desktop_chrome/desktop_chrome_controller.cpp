/*
 * Runs a web page as the desktop chrome: messages the page posts come in through handle(), are
 * parsed and checked in handleMessage(), and go to the lists, the actions, the activity client or
 * the shell's callbacks. Answers travel back as scripts, which paint() and the smaller senders
 * pass to js(). start() loads the page, and the page's own "ready" message then sets off the
 * state, palette, pictures and font, in that order. Steps that wait on the session or the page
 * compare scope() before and after, so work begun for one user is not finished for another.
 */
#include "app/shell/desktop_chrome/desktop_chrome_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/net/session/work_activity_client.h"
#include "app/shell/desktop_chrome/desktop_actions.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/shell/desktop_chrome/desktop_keys.h"
#include "app/shell/desktop_chrome/desktop_refreshes.h"
#include "app/shell/navigation_table.h"
#include "app/shell/personal_quick_access.h"
#include "app/ui/kit/chrome_web_view.h"
#include "app/ui/notices.h"

#include <QFile>
#include <QKeyEvent>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cmath>

namespace rarade {

namespace {

// Makes a value fit to be spliced into a script: compact JSON is read by the page as a literal, so
// quotes and line breaks in a name arrive escaped and cannot end the statement early.
QString jsonText(const Json &value)
{
    return QString::fromUtf8(json::compact(value));
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A finite number of the message, or none.
std::optional<double> number(const Json &message, const char *field)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto at = message.find(field);
    if (at == message.end() || !at->is_number()) {
        return std::nullopt;
    }
    const double value = at->get<double>();
    // Infinity and NaN count as absent, so the geometry computed from these numbers stays finite.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// The base takes the parameter by move, so everything after it reads this->context(). The lambdas
// given to lists_ look at config_ when they are called, not now, and therefore follow every
// reconfigure().
DesktopChromeController::DesktopChromeController(
    PageContext context, DesktopChromeConfig config, QObject *parent)
    : PageController(std::move(context), parent)
    , config_(std::move(config))
    , lists_({ .session = &this->context().session(),
          .clock = &this->context().clock(),
          .abort = abortSignal(),
          .allowed = [this](const QString &key) { return allowed(key); },
          .selected = [this] { return config_.selected; } })
    , actions_(std::make_unique<DesktopActions>(static_cast<DesktopChromeHost &>(*this)))
    , refreshes_(std::make_unique<DesktopRefreshes>(static_cast<DesktopChromeHost &>(*this)))
{
    WorkActivityOptions options;
    options.clock = &this->context().clock();
    options.timers = &this->context().timers();
    activity_ = std::make_unique<WorkActivityClient>(this->context().session(), options);
    // A change of activity only resends the presence light; the whole state need not be painted
    // for it.
    connect(activity_.get(), &WorkActivityClient::changed, this,
        [this] { run(presence(), [](const ApiFailure &) {}); });
}

// Both are disposed here in the body, while every member still exists: the callbacks in lists_ and
// the activity connection reach back into this object.
DesktopChromeController::~DesktopChromeController()
{
    lists_.dispose();
    activity_->dispose();
}

QString DesktopChromeController::startFailureText()
{
    return QStringLiteral("تعذر فتح الواجهة. أعد المحاولة.");
}

// Taken before a wait and compared after it. Should the session meanwhile belong to another
// server, office or user, the two values differ and the caller stops.
DesktopChromeController::Scope DesktopChromeController::scope() const
{
    return DesktopScope::of(context().session());
}

bool DesktopChromeController::platformOwner() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER");
}

void DesktopChromeController::runQuietly(Task<> work)
{
    run(std::move(work), [](const ApiFailure &) {});
}

bool DesktopChromeController::allowed(const QString &key) const
{
    return std::any_of(config_.navigation.begin(), config_.navigation.end(),
        [&key](const QMap<QString, QString> &entry) { return entry.value(QStringLiteral("key")) == key; });
}

void DesktopChromeController::start(ChromeWebView *view, const QString &pagePath)
{
    QFile file(pagePath);
    // Without a view or a readable page nothing is kept: view_ stays null, and js() then does
    // nothing.
    if (!view || !file.open(QIODevice::ReadOnly)) {
        startFailed();
        return;
    }
    view_ = view;
    // Connected before load(), so that neither a message nor a failure raised during the load is
    // missed.
    connect(view, &ChromeWebView::posted, this, &DesktopChromeController::handle);
    connect(view, &ChromeWebView::failed, this, &DesktopChromeController::startFailed);
    view->load(QString::fromUtf8(file.readAll()));
    // A failure signalled inside load() has already run startFailed() and set errorText_; marking
    // the page loaded afterwards would hide it.
    if (!errorText_) {
        loaded_ = true;
    }
    // The copy freezes what stateObject() shows before the reading starts, so answers that arrive
    // early do not slip into the page's first paint.
    if (!platformOwner()) {
        // The home's reads go beside the page coming up rather than after it.
        shownLists_ = lists_;
        run(firstHydration(), [](const ApiFailure &) {});
    }
    emit changed();
}

// One half of a meeting with ready(). If ready() has already sent the pictures and font,
// listsAwaited_ is set and the lists are handed over here; otherwise firstFresh_ holds the result
// and ready() hands them over when it gets that far. Whichever side comes second does the
// painting.
Task<> DesktopChromeController::firstHydration()
{
    const bool fresh = co_await lists_.hydrate();
    firstFresh_ = fresh;
    if (listsAwaited_) {
        co_await handOverLists();
    }
}

// Dropping the frozen copy makes stateObject() read the live lists from here on, even when the
// hydration brought nothing to paint.
Task<> DesktopChromeController::handOverLists()
{
    listsAwaited_ = false;
    shownLists_.reset();
    if (firstFresh_.value_or(false)) {
        co_await paint();
    }
}

// Reached when the page cannot be opened and also from the view's failed signal, which can come
// long after a good start.
void DesktopChromeController::startFailed()
{
    errorText_ = startFailureText();
    loaded_ = false;
    // A page that painted and then lost its render process is covered again.
    painted_ = false;
    emit changed();
}

// The differences must be worked out before config_ is overwritten. Strings left unset count as no
// change, so a language taken earlier stays in force.
void DesktopChromeController::reconfigure(DesktopChromeConfig config)
{
    const bool brandChanged = config.referenceBrand != config_.referenceBrand;
    const bool selectedChanged = config.selected != config_.selected;
    const bool languageChanged
        = config.strings && config.strings->languageCode() != context().strings().languageCode();
    config_ = std::move(config);
    if (languageChanged) {
        // Built from the base's context rather than from context(), which may already be the
        // previous language's override.
        language_ = PageController::context().withStrings(*config_.strings);
        // The page takes the language in place from the state: its texts, its direction and the
        // navigation's labels; what it shows and where it is scrolled stay.
        if (loaded_) {
            run(paint(), [](const ApiFailure &) {});
        }
    }
    if (brandChanged && loaded_) {
        run(js(u"applyTheme("_qs + flag(config_.referenceBrand) + u");"_qs), [](const ApiFailure &) {});
    }
    // Only the selected page is set and drawn again, without sending the whole state.
    if (selectedChanged && view_) {
        run(js(u"state.page="_qs + jsonText(json::toStd(nav::chromePageKey(config_.selected)))
                + u";render();"_qs),
            [](const ApiFailure &) {});
        // With the window at 2 seconds, a press at 10.0 s and a selection at 11.5 s count as the
        // user's navigation; a selection at 12.0 s does not, because the comparison is strict.
        if (lastNativePointer_
            && context().clock().elapsed() - *lastNativePointer_ < Milliseconds(nativeNavigationWindow)) {
            record(QStringLiteral("navigation"));
        }
    }
}

void DesktopChromeController::nativePointerPressed()
{
    lastNativePointer_ = context().clock().elapsed();
}

// Passes true for the same argument that the page's "activity" message fills with its "genuine"
// value. The platform owner's work is not recorded, here or there.
void DesktopChromeController::record(const QString &kind)
{
    if (platformOwner()) {
        return;
    }
    run(activity_->record(kind, true), [](const ApiFailure &) {});
}

// An empty kind means that the key is no work worth recording.
void DesktopChromeController::workKey(const QKeyEvent &event, const QWidget *focus)
{
    const QString kind = desktopKeyActivity(focus, event, platformOwner());
    if (!kind.isEmpty()) {
        record(kind);
    }
}

QWidget *DesktopChromeController::place() const
{
    return qobject_cast<QWidget *>(parent());
}

// Without a parent widget there is no window to show the text in, and it is dropped.
void DesktopChromeController::notice(const QString &text)
{
    if (QWidget *widget = place()) {
        NoticeBoard::of(widget->window(), context().timers())->show(text, noticeShownFor);
    }
}

// Empty until the page has reported its bounds. With a viewport of 1000 by 500 and a chrome of
// 1500 by 750 both scales are 1.5, so a rectangle at 200, 50 sized 800 by 400 lands at 300, 75
// sized 1200 by 600. The clamp bears on width and height, not on the position.
QRect DesktopChromeController::nativeGeometry(const QSize &size) const
{
    if (!nativeRect_) {
        return {};
    }
    const double width = size.width();
    const double height = size.height();
    const double sx = viewport_.width() > 0 ? width / viewport_.width() : 1;
    const double sy = viewport_.height() > 0 ? height / viewport_.height() : 1;
    const double w = std::clamp(nativeRect_->width() * sx, 0.0, width);
    const double h = std::clamp(nativeRect_->height() * sy, 0.0, height);
    return QRect(qRound(nativeRect_->left() * sx), qRound(nativeRect_->top() * sy), qRound(w), qRound(h));
}

// --- the page's messages ---------------------------------------------------------------------

void DesktopChromeController::handle(const QString &message)
{
    run(handleMessage(message), [](const ApiFailure &) {});
}

// Takes the text by value because a coroutine outlives its caller's reference at the first wait.
// Text that is not JSON, not an object or without an action is ignored, and each branch ignores
// fields that are missing or of the wrong type.
Task<> DesktopChromeController::handleMessage(QString text)
{
    Json message;
    try {
        message = json::parse(text.toUtf8());
    } catch (const FormatError &) {
        co_return;
    }
    if (!message.is_object()) {
        co_return;
    }
    const std::optional<QString> action = json::text(message, "action");
    if (!action) {
        co_return;
    }
    if (*action == u"ready") {
        co_await ready();
    } else if (*action == u"paintReady") {
        if (const auto font = json::boolean(message, "font")) {
            painted_ = *font;
            emit changed();
        }
    } else if (*action == u"bounds") {
        const auto left = number(message, "left");
        const auto top = number(message, "top");
        const auto width = number(message, "width");
        const auto height = number(message, "height");
        const auto viewWidth = number(message, "viewportWidth");
        const auto viewHeight = number(message, "viewportHeight");
        // All six numbers or nothing: a partial or empty report leaves the last good rectangle and
        // viewport in place, and the two are replaced together because nativeGeometry() divides
        // one by the other.
        if (left && top && width && height && viewWidth && viewHeight && *width > 0 && *height > 0
            && *viewWidth > 0 && *viewHeight > 0) {
            nativeRect_ = QRectF(*left, *top, *width, *height);
            viewport_ = QSizeF(*viewWidth, *viewHeight);
            emit changed();
        }
    } else if (*action == u"surface") {
        if (const auto native = json::boolean(message, "native")) {
            nativeVisible_ = *native;
            emit changed();
        }
    } else if (*action == u"navigate") {
        const auto key = json::text(message, "key");
        // The key comes from the page, so it must be among the visible destinations before the
        // shell hears of it.
        if (key && allowed(*key) && config_.onNavigate) {
            config_.onNavigate(*key);
            if (*key == u"executionFiles") {
                co_await lists_.enrichExecution();
                co_await paint();
            }
        }
    } else if (*action == u"week" || *action == u"page" || *action == u"executionSearch") {
        co_await listMessage(*action, std::move(message));
    } else if (*action == u"theme") {
        // onPalette carries no target, so it is called only when the page asks for the brand that
        // is not in force; a repeated request for the current one changes nothing.
        const auto brand = json::boolean(message, "brand");
        if (brand && *brand != config_.referenceBrand && config_.onPalette) {
            config_.onPalette();
        }
    } else if (*action == u"activity") {
        const auto kind = json::text(message, "kind");
        const auto genuine = json::boolean(message, "genuine");
        if (kind && genuine && !platformOwner()) {
            co_await activity_->record(*kind, *genuine);
        }
    } else if (*action == u"workRoster") {
        co_await roster();
    } else if (*action == u"connection") {
        notice(QStringLiteral("تتم المزامنة عند توفر الاتصال."));
    } else if (DesktopActions::handles(*action)) {
        co_await actions_->handle(*action, std::move(message));
    }
}

// Answers the page's announcement that it can take scripts. The scope is checked again after each
// wait, and the first mismatch ends the sequence.
Task<> DesktopChromeController::ready()
{
    const Scope started = scope();
    const QString key = PersonalQuickAccess::storageKey(started.server, started.office, started.userId);
    const std::optional<QString> stored = co_await untilClosed(context().session().api().vault().read(key));
    if (scope() != started) {
        co_return;
    }
    // Decoded before paint(), since the state object carries the shortcuts; routes are held
    // against the navigation as it is now.
    quickRoutes_ = PersonalQuickAccess::decode(stored, desktopQuickAllowed(navigationJson()));
    // Kept in a local because another "ready" may arrive during the waits below, when readyBefore_
    // no longer tells the two apart.
    const bool first = !readyBefore_;
    readyBefore_ = true;
    co_await paint();
    if (scope() != started) {
        co_return;
    }
    co_await js(
        u"state.page="_qs + jsonText(json::toStd(nav::chromePageKey(config_.selected))) + u";render();"_qs);
    if (scope() != started) {
        co_return;
    }
    co_await js(u"applyTheme("_qs + flag(config_.referenceBrand) + u");"_qs);
    if (scope() != started) {
        co_return;
    }
    co_await appAsset(u"logo"_qs, u"image/png"_qs, u":/assets/brand/zirore_vavoz_logo.png"_qs);
    if (scope() != started) {
        co_return;
    }
    if (!platformOwner()) {
        co_await appAsset(u"header"_qs, u"image/jpeg"_qs, u":/assets/zirore_vavoz_oman_header.jpg"_qs);
        if (scope() != started) {
            co_return;
        }
    }
    co_await appAsset(u"font"_qs, u"font/ttf"_qs, u":/assets/desktop/Cairo.ttf"_qs);
    if (scope() != started) {
        co_return;
    }
    if (!platformOwner()) {
        if (!first) {
            // A page loaded again reads the lists again, and is shown them as they are meanwhile.
            shownLists_.reset();
            run(hydrate(), [](const ApiFailure &) {});
        } else if (firstFresh_) {
            run(handOverLists(), [](const ApiFailure &) {});
        } else {
            listsAwaited_ = true;
        }
    }
    refreshes_->start();
    co_await refreshes_->headerPictures();
}

Task<> DesktopChromeController::hydrate()
{
    const bool fresh = co_await lists_.hydrate();
    if (fresh) {
        co_await paint();
    }
}

Task<> DesktopChromeController::listMessage(QString action, Json message)
{
    // Exactly one of the three calls is made, so message is moved once. Any action other than
    // "week" and "page" is treated as the search, which is why handleMessage() lets only these
    // three through.
    Task<bool> step = action == u"week" ? lists_.week(std::move(message))
        : action == u"page"             ? lists_.page(std::move(message))
                                        : lists_.executionSearch(std::move(message));
    // The page moved a list itself: it is shown the lists as they are from now on.
    shownLists_.reset();
    const bool taken = co_await std::move(step);
    if (taken) {
        co_await paint();
    }
}

Json DesktopChromeController::navigationJson() const
{
    Json navigation = Json::array();
    for (const QMap<QString, QString> &entry : config_.navigation) {
        Json item = Json::object();
        for (auto at = entry.begin(); at != entry.end(); ++at) {
            item[json::toStd(at.key())] = json::toStd(at.value());
        }
        navigation.push_back(std::move(item));
    }
    return navigation;
}

Json DesktopChromeController::stateObject() const
{
    DesktopChromeStateInputs inputs;
    inputs.session = &context().session();
    // The page learns only whether an owner search exists, which is whether the shell supplied the
    // callback.
    inputs.ownerSearch = bool(config_.onOwnerSearch);
    inputs.arabic = context().isArabic();
    inputs.navigation = navigationJson();
    inputs.quickRoutes = quickRoutes_;
    // Oman keeps UTC+4 the whole year.
    inputs.officeToday = context().clock().nowUtc().toOffsetFromUtc(4 * 3600).date();
    inputs.fullOfficeReview = config_.fullOfficeReview;
    (shownLists_ ? *shownLists_ : lists_).fill(inputs);
    inputs.urgentDeadlines = refreshes_->urgentDeadlines();
    return desktopChromeState(inputs);
}

Task<> DesktopChromeController::paint()
{
    co_await js(u"raradeReceive("_qs + jsonText(stateObject()) + u");"_qs);
    co_await presence();
}

// The optional call lets the script pass quietly while the page has not defined the function, as
// activity can change before the page is up.
Task<> DesktopChromeController::presence()
{
    co_await js(u"window.raradePresence?.("_qs + flag(activity_->active()) + u");"_qs);
}

Task<> DesktopChromeController::js(QString script)
{
    // view_ is a QPointer and turns null when the view is destroyed, so a late script is simply
    // not sent.
    if (!view_) {
        co_return;
    }
    co_await untilClosed(view_->runScript(std::move(script)));
}

Task<> DesktopChromeController::appAsset(QString name, QString mime, QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        co_return;
    }
    co_await asset(std::move(name), std::move(mime), file.readAll());
}

// chunkBytes is a multiple of three, so each full chunk becomes base64 without padding. For 300000
// bytes the chunks are 147456, 147456 and 5088, and only the third is marked last. Empty bytes
// send no script at all, and a change of scope stops the loop before the last mark.
Task<> DesktopChromeController::asset(QString name, QString mime, QByteArray bytes)
{
    const QString head
        = u"raradeAsset("_qs + jsonText(json::toStd(name)) + u',' + jsonText(json::toStd(mime)) + u',';
    const Scope started = scope();
    for (qsizetype at = 0; at < bytes.size() && scope() == started; at += chunkBytes) {
        const QByteArray chunk = bytes.mid(at, chunkBytes);
        const bool last = at + chunkBytes >= bytes.size();
        co_await js(head + u'"' + QString::fromLatin1(chunk.toBase64()) + u"\","_qs + flag(last) + u");"_qs);
    }
}

// An office owner gets the office's records from the server; anyone else gets a list of one,
// themselves, with the activity known locally.
Task<> DesktopChromeController::roster()
{
    const Scope started = scope();
    AppSession &session = context().session();
    Json list = Json::array();
    if (session.role() == QLatin1String("OFFICE_OWNER")) {
        ApiClientGetOptions options;
        options.abort = abortSignal();
        Json answer;
        bool failed = false;
        try {
            Json got = co_await session.api().get(u"/office/activity"_qs, options);
            answer = std::move(got);
        } catch (const ApiFailure &) {
            failed = true;
        } catch (const FormatError &) {
            failed = true;
        }
        // Checked before the failure is reported, so a notice about one session's request does not
        // appear in another's.
        if (scope() != started) {
            co_return;
        }
        if (failed) {
            notice(QStringLiteral("بيانات النشاط غير متاحة حالياً."));
            co_return;
        }
        for (const Json &record : api::records(answer)) {
            Json person = Json::object();
            person["name"] = json::toStd(json::text(record, "name").value_or(QString()));
            person["active"] = json::boolean(record, "active").value_or(false);
            list.push_back(std::move(person));
        }
    } else {
        // The first of the two fields that is not blank gives the name. Trimming serves the test
        // only: the text is sent as stored, and with both blank the name is empty.
        const Json user = session.user();
        QString name;
        for (const char *field : { "name", "display_name" }) {
            const QString value = json::text(user, field).value_or(QString()).trimmed();
            if (!value.isEmpty()) {
                name = json::text(user, field).value_or(QString());
                break;
            }
        }
        Json person = Json::object();
        person["name"] = json::toStd(name);
        person["active"] = activity_->active();
        list.push_back(std::move(person));
    }
    co_await js(u"raradeRoster("_qs + jsonText(list) + u");"_qs);
}

} // namespace rarade

#include "moc_desktop_chrome_controller.cpp"
