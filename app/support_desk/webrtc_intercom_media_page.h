#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/support_desk/intercom_media.h"
#include "app/ui/kit/chrome_web_view.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The intercom's media page: one web view, never shown, whose page holds the microphone, the peer
// connections and the alert tone. Every call into the page carries a number; its value or its
// failure comes back as a posted message with that number, and the page's events (candidates,
// states, remote tracks) are posted messages too. The view is made on the first call that needs one
// and lives until its render process ends; the next such call then makes a new one.
namespace rarade {

// The page answered a call with a failure.
class IntercomPageCallFailed : public IntercomMediaUnavailable {
public:
    explicit IntercomPageCallFailed(QString name)
        : name_(std::move(name))
    {
    }
    // The script's error name ("NotAllowedError", "InvalidStateError", ...).
    const QString &name() const { return name_; }

private:
    QString name_;
};

class WebRtcIntercomMediaPage : public QObject {
    Q_OBJECT
public:
    // A page event for one peer connection, as posted ("event", "peer" and its own keys).
    using Listener = std::function<void(const Json &event)>;

    explicit WebRtcIntercomMediaPage(ChromeWebViewMaker makeView, QObject *parent = nullptr);
    ~WebRtcIntercomMediaPage() override;

    // The page's text, from the program's resources.
    static QString html();
    // The script that makes call number `number`: the method and the arguments go in as JSON text
    // only, never as markup.
    static QString callScript(std::uint64_t number, const QString &method, const Json &args);

    // Which view calls belong to; raised each time a new view is made.
    int epoch() const { return epoch_; }
    bool hasView() const { return view_ != nullptr; }
    ChromeWebView *view() const { return view_.get(); }

    // Calls method with args and completes with the page's value. Makes the view first when there
    // is none. Fails with IntercomPageCallFailed when the page says so, and with
    // IntercomMediaUnavailable when no view can be made or the page goes before answering.
    Task<Json> open(QString method, Json args);
    // The same for a call that belongs to the view of the given epoch: fails at once when that view
    // is gone, and never makes a new one.
    Task<Json> call(int epoch, QString method, Json args);
    // Sends a call nobody waits for; dropped when the view of that epoch is gone.
    void send(int epoch, const QString &method, const Json &args);
    // Sends a call nobody waits for, making the view first when there is none (the alert).
    void begin(const QString &method, const Json &args);

    // A number for a new peer connection, unique within the page's life.
    int nextPeer() { return ++lastPeer_; }
    // Events of the peer go to listener until forget(peer). When the view goes, every listener
    // hears {"event": "connectionState", "state": "failed"}.
    void listen(int peer, Listener listener);
    void forget(int peer);

    // Calls still waiting for their answer.
    std::size_t waiting() const { return replies_.size(); }

signals:
    // The view went (its load failed or its render process ended).
    void ended();

private:
    void makeView();
    Task<Json> await(std::uint64_t number);
    std::uint64_t submit(const QString &method, const Json &args, bool wanted);
    void run(const QString &script);
    void received(const QString &message);
    void viewFailed();

    ChromeWebViewMaker makeView_;
    std::unique_ptr<ChromeWebView> view_;
    int epoch_ = 0;
    bool ready_ = false;
    // Scripts made before the page said it is ready, in order.
    std::vector<QString> early_;
    std::uint64_t lastNumber_ = 0;
    std::map<std::uint64_t, Completion<Json>> replies_;
    int lastPeer_ = 0;
    std::map<int, Listener> listeners_;
};

} // namespace rarade
