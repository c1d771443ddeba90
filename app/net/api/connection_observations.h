#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

// Notes when the signed-in client loses the connection to its server and, when a later request of
// the same user, office and server succeeds, reports the loss and the return as two technical
// events sharing one correlation id, with the length of the outage. At most one report a minute;
// reports are never retried and their failures reach no page. Part of ApiClient: the request road
// calls observeLoss for network failures and observeReturn for 2xx answers.
namespace rarade {

class ConnectionObservations {
public:
    // Server, office and token of the client at one moment.
    struct Scope {
        QString server;
        QString office;
        std::optional<QString> token;
        friend bool operator==(const Scope &, const Scope &) = default;
    };

    // Sends one event: a POST of "/technical-logs/events" with this body, without a key.
    using Post = std::function<Task<Json>(Json body)>;

    static constexpr Milliseconds reportInterval = std::chrono::seconds(60);
    static constexpr qint64 longestReportedOutageMs = 600'000;

    ConnectionObservations(const Clock &clock, std::function<Scope()> current, Post post,
        std::function<void()> resumePendingUploads);
    ~ConnectionObservations();
    ConnectionObservations(const ConnectionObservations &) = delete;
    ConnectionObservations &operator=(const ConnectionObservations &) = delete;

    // True while a token is held, the path is outside "/auth/", "/technical-logs/" and
    // "/diagnostics/", and no report is being sent.
    bool observes(QStringView path) const;
    // A request of path failed below HTTP: notes the outage unless one is noted already.
    void observeLoss(QStringView path);
    // A request of path got a 2xx answer: ends a noted outage and starts its report when the scope
    // is unchanged and the last report started at least 60 s ago.
    void observeReturn(QStringView path);
    // Forgets a noted outage (the time of the last report stays).
    void clear();

    std::optional<QDateTime> lostAt() const;
    bool reporting() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace rarade
