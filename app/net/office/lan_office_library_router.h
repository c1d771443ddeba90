#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/http/managed_http_client.h"
#include "app/net/office/node_location.h"
#include "app/net/office/office_library_router.h"
#include "app/net/office/office_trust.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The office router with a node: it finds the office's node on the office network from the office's
// UUID, proves it (the office's signed identity at the node's origin, the continuity grant, and an
// answer for the signed-in user), keeps the outcome for a few seconds per signed-in context, and
// sends the requests the node may serve there. Keyed writes are pinned to the node they were first
// sent to until the node accepts them, so that a retry never reaches another node or the server.
//
// Every node request goes through the transport given at construction (the client's managed HTTP
// client over the office transport, which pins the node's certificate and address).
namespace rarade {

inline constexpr char libraryResponseTooLarge[] = "LIBRARY_RESPONSE_TOO_LARGE";
inline constexpr char localResponseTooLarge[] = "LOCAL_RESPONSE_TOO_LARGE";
inline constexpr char intercomResponseTooLarge[] = "INTERCOM_RESPONSE_TOO_LARGE";

struct LanOfficeLibraryRouterOptions {
    OfficeTrustSettings trust = OfficeTrustSettings::builtIn();
    // The lookup cache's expiry, the identity's validity window and every time limit. Null: the
    // system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // The node's port in its fixed address; tests put the node on the fake server's port.
    quint16 nodePort = node::defaultNodePort;
};

class LanOfficeLibraryRouter final : public OfficeLibraryRouter {
public:
    using Options = LanOfficeLibraryRouterOptions;
    using Seconds = std::chrono::seconds;

    static constexpr qsizetype maxWriteTargets = 64;
    static constexpr Milliseconds positiveLookupLife = Seconds(5);
    static constexpr Milliseconds negativeLookupLife = Seconds(10);
    static constexpr qint64 defaultReadMaximum = 65'536;
    static constexpr Milliseconds defaultReadTimeout = Seconds(4);
    static constexpr Milliseconds coreReadTimeout = Seconds(4);
    static constexpr Milliseconds libraryReadTimeout = Seconds(25);
    static constexpr Milliseconds writeTimeout = Seconds(25);
    static constexpr Milliseconds uploadHeadTimeout = Seconds(120);
    static constexpr Milliseconds intercomTimeout = Seconds(5);
    static constexpr Milliseconds resumeTimeout = Seconds(8);
    static constexpr qint64 maxWriteBody = 1'048'576;
    static constexpr qint64 maxWriteAnswer = 1'048'576;
    static constexpr qint64 maxUploadBytes = 20'971'520;
    static constexpr qint64 maxIntercomBody = 131'072;
    static constexpr qint64 maxIntercomAnswer = 524'288;
    static constexpr qint64 maxResumeAnswer = 65'536;
    static constexpr qsizetype maxResumeBody = 1024;

    // A proven node: its base address and its library status object.
    struct ProbeResult {
        QUrl node;
        Json library;
    };

    explicit LanOfficeLibraryRouter(HttpTransport &http, Options options = {});
    ~LanOfficeLibraryRouter() override;
    LanOfficeLibraryRouter(const LanOfficeLibraryRouter &) = delete;
    LanOfficeLibraryRouter &operator=(const LanOfficeLibraryRouter &) = delete;

    Task<std::optional<NodeResponse>> get(
        QString server, QString office, QString path, HttpHeaders headers, GetOptions options) override;
    Task<std::optional<NodeResponse>> mutate(QString server, QString office, QString method, QString path,
        HttpHeaders headers, QByteArray body) override;
    Task<NodeResponse> intercom(QString server, QString office, QString method, QString path,
        HttpHeaders headers, QByteArray body, std::optional<url::QueryItems> query) override;
    void clearWriteTargets() override;
    Task<std::optional<QUrl>> locate(QString server, QString office, HttpHeaders headers) override;
    Task<std::optional<Json>> status(QString server, QString office, HttpHeaders headers) override;
    void retryReadDiscovery(QString server, QString office, HttpHeaders headers) override;
    void pinWrite(QString server, QString office, QString method, QString path, HttpHeaders headers,
        QUrl node) override;
    Task<std::optional<NodeResponse>> uploadDocument(QString server, QString office, QString path,
        HttpHeaders headers, QString fileName, QByteArray file, QMap<QString, QString> fields) override;
    Task<std::optional<NodeResponse>> resumeSession(
        QString server, QString office, HttpHeaders headers, QString body) override;

    // The office UUID of a server address, or nothing (no node).
    std::optional<QString> officeId(const QString &server) const;
    // One check of the node, without the cache; nothing when any step fails.
    Task<std::optional<ProbeResult>> _probe(QString server, QString office, HttpHeaders headers);
    // A bounded GET, redirects not followed: timeout for the head and for each gap between body
    // chunks; more than maximum body bytes fail FormatError "LIBRARY_RESPONSE_TOO_LARGE".
    Task<NodeResponse> _read(QByteArray address, HttpHeaders headers, qint64 maximum = defaultReadMaximum,
        Milliseconds timeout = defaultReadTimeout);

    // Pinned writes standing.
    qsizetype writeTargetCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// ApiClient::Options::makeRouter of an office client: this router over the client's `http`.
std::function<std::unique_ptr<OfficeLibraryRouter>(ManagedHttpClient &)> lanOfficeLibraryRouter(
    LanOfficeLibraryRouterOptions options = {});

} // namespace rarade
