/*
 * Runs numbered calls in a web view and matches the messages it posts back to the coroutines that
 * wait. A call gets its number and, if an answer is wanted, an entry in the table of replies; its
 * script then runs, or queues until the page posts "ready". Incoming messages either settle such
 * an entry or go to the listener of a peer. When the view fails, all waiting calls fail and the
 * listeners are told, and a later call that may make a view starts a new epoch.
 */
#include "app/support_desk/webrtc_intercom_media_page.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>

#include <utility>

namespace rarade {

Q_LOGGING_CATEGORY(lcIntercomMedia, "rarade.intercom.media", QtWarningMsg)

namespace {

Task<> runInPage(ChromeWebView *view, QString script)
{
    // The answer comes as a posted message; the script's own value is only the call's number.
    auto value = co_await view->runScript(std::move(script));
    (void)value;
}

} // namespace

WebRtcIntercomMediaPage::WebRtcIntercomMediaPage(ChromeWebViewMaker makeView, QObject *parent)
    : QObject(parent)
    , makeView_(std::move(makeView))
{
}

// Listeners go first, so none is called during teardown. The replies are moved out before they
// fail, so code resumed by a failure cannot change the map being walked.
WebRtcIntercomMediaPage::~WebRtcIntercomMediaPage()
{
    listeners_.clear();
    const auto waiting = std::exchange(replies_, {});
    for (const auto &[number, reply] : waiting) {
        reply.fail(IntercomMediaUnavailable());
    }
    if (view_) {
        view_->disconnect(this);
    }
}

QString WebRtcIntercomMediaPage::html()
{
    QFile file(QStringLiteral(":/assets/intercom/intercom-media.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Number 7, "closePeer" and [3] give intercom.call(7,"closePeer",[3]); while args that are not an
// array go in as []. All three are filled in by one arg() call, so a "%1" inside a value is not
// replaced in turn.
QString WebRtcIntercomMediaPage::callScript(std::uint64_t number, const QString &method, const Json &args)
{
    // JSON text is a JavaScript expression; nothing of a value reaches the page as anything else.
    const Json name = json::toStd(method);
    return QStringLiteral("intercom.call(%1,%2,%3);")
        .arg(QString::number(number), QString::fromUtf8(json::compact(name)),
            QString::fromUtf8(json::compact(args.is_array() ? args : Json::array())));
}

// On failure view_ stays null, which the callers test. On success the signals are connected before
// loading, so no early message is missed, and ready_ is cleared so that scripts queue for the new
// page.
void WebRtcIntercomMediaPage::makeView()
{
    std::unique_ptr<ChromeWebView> view = makeView_ ? makeView_(nullptr) : nullptr;
    const QString text = html();
    if (!view || text.isEmpty()) {
        qCWarning(lcIntercomMedia) << "no media page can be made here";
        return;
    }
    view_ = std::move(view);
    ++epoch_;
    ready_ = false;
    early_.clear();
    connect(view_.get(), &ChromeWebView::posted, this, &WebRtcIntercomMediaPage::received);
    connect(view_.get(), &ChromeWebView::failed, this, &WebRtcIntercomMediaPage::viewFailed);
    view_->load(text);
}

Task<Json> WebRtcIntercomMediaPage::open(QString method, Json args)
{
    if (!view_) {
        makeView();
    }
    if (!view_) {
        throw IntercomMediaUnavailable();
    }
    const std::uint64_t number = submit(method, args, true);
    co_return co_await await(number);
}

Task<Json> WebRtcIntercomMediaPage::call(int epoch, QString method, Json args)
{
    // Both tests are needed: after a view goes, epoch_ keeps its value until the next view is
    // made, so the number alone would still match.
    if (!view_ || epoch != epoch_) {
        throw IntercomMediaUnavailable();
    }
    const std::uint64_t number = submit(method, args, true);
    co_return co_await await(number);
}

void WebRtcIntercomMediaPage::send(int epoch, const QString &method, const Json &args)
{
    if (view_ && epoch == epoch_) {
        (void)submit(method, args, false);
    }
}

void WebRtcIntercomMediaPage::begin(const QString &method, const Json &args)
{
    if (!view_) {
        makeView();
    }
    if (view_) {
        (void)submit(method, args, false);
    }
}

Task<Json> WebRtcIntercomMediaPage::await(std::uint64_t number)
{
    // A copy, because the table entry is erased before the reply is settled. The number must come
    // from submit() with wanted set, or at() throws.
    const Completion<Json> reply = replies_.at(number);
    co_return co_await reply;
}

std::uint64_t WebRtcIntercomMediaPage::submit(const QString &method, const Json &args, bool wanted)
{
    const std::uint64_t number = ++lastNumber_;
    // Entered before the script can run, so the answer finds its entry.
    if (wanted) {
        replies_.emplace(number, Completion<Json>());
    }
    QString script = callScript(number, method, args);
    if (ready_) {
        run(script);
    } else {
        early_.push_back(std::move(script));
    }
    return number;
}

void WebRtcIntercomMediaPage::run(const QString &script)
{
    // A failure to run the script is dropped here; callers learn their outcome through replies_.
    launch(this, runInPage(view_.get(), script), [](const IntercomMediaUnavailable &) {});
}

void WebRtcIntercomMediaPage::received(const QString &message)
{
    Json posted;
    try {
        posted = json::parse(message.toUtf8());
    } catch (const FormatError &) {
        qCDebug(lcIntercomMedia) << "the media page posted a text that is not JSON";
        return;
    }
    if (!posted.is_object()) {
        return;
    }
    if (const std::optional<qint64> number = json::integer(posted, "reply")) {
        const auto found = replies_.find(std::uint64_t(*number));
        // Zero and negative numbers are refused, since the cast would turn -1 into a huge key. An
        // unknown number is the answer to a call nobody waits for, or a repeated one.
        if (*number <= 0 || found == replies_.end()) {
            return;
        }
        const Completion<Json> reply = found->second;
        // Erased first: settling the reply may resume code that makes new calls or lets this page
        // go.
        replies_.erase(found);
        if (json::contains(posted, "error")) {
            qCDebug(lcIntercomMedia) << "a media call failed:" << json::textOr(posted, "message");
            reply.fail(IntercomPageCallFailed(json::textOr(posted, "error")));
        } else {
            const Json *value = json::find(posted, "value");
            reply.complete(value ? *value : Json());
        }
        return;
    }
    const QString event = json::textOr(posted, "event");
    if (event == u"ready") {
        // Only the first "ready" of a view releases the queue, in the order the calls were made.
        // Later scripts run directly.
        if (!ready_) {
            ready_ = true;
            const std::vector<QString> scripts = std::exchange(early_, {});
            for (const QString &script : scripts) {
                run(script);
            }
        }
        return;
    }
    const std::optional<qint64> peer = json::integer(posted, "peer");
    if (!peer) {
        return;
    }
    const auto listener = listeners_.find(int(*peer));
    if (listener != listeners_.end()) {
        // A copy: the listener may forget itself, or let its owner go, while it runs.
        const Listener hear = listener->second;
        hear(posted);
    }
}

void WebRtcIntercomMediaPage::viewFailed()
{
    qCWarning(lcIntercomMedia) << "the media page went";
    // The view may be inside its own signal: let it go from the loop.
    std::unique_ptr<ChromeWebView> gone = std::move(view_);
    gone->disconnect(this);
    gone.release()->deleteLater();
    ready_ = false;
    early_.clear();
    // Whoever is resumed or told may let the last media object, and with it this page, go.
    const QPointer<WebRtcIntercomMediaPage> self(this);
    // Taken out first, so calls made by resumed code enter a fresh table and do not fail along
    // with the old view.
    const auto waiting = std::exchange(replies_, {});
    for (const auto &[number, reply] : waiting) {
        reply.fail(IntercomMediaUnavailable());
        if (!self) {
            return;
        }
    }
    Json failed = Json::object();
    failed["event"] = "connectionState";
    failed["state"] = "failed";
    // Walks a copy because a listener may forget itself or others; the lookup in the loop skips
    // those forgotten meanwhile.
    const auto listening = listeners_;
    for (const auto &[peer, hear] : listening) {
        if (listeners_.count(peer)) {
            hear(failed);
            if (!self) {
                return;
            }
        }
    }
    emit ended();
}

void WebRtcIntercomMediaPage::listen(int peer, Listener listener)
{
    // A second listener for the same peer replaces the first.
    listeners_[peer] = std::move(listener);
}

void WebRtcIntercomMediaPage::forget(int peer)
{
    listeners_.erase(peer);
}

} // namespace rarade

#include "moc_webrtc_intercom_media_page.cpp"
