#pragma once

#include "app/core/clock.h"
#include "app/net/http/http.h"
#include "app/net/office/lan_discovery.h"
#include "app/net/office/office_tls_bootstrap.h"

#include <functional>
#include <memory>

// The HTTP client under the office's managed gate. Requests for a managed office node on the LAN
// ("rarade-" + 32 hex + ".local") go through a client of their own per origin, pinned to the
// certificate and the address of that origin's TLS bootstrap: that certificate is the only trusted
// root, that address the only one connected to, always direct. Every other request goes through one
// ordinary client with the system's roots, the platform's proxy and the office's local name
// resolution. (Named neutrally: the original is the Windows form of this transport.)
namespace rarade {

inline constexpr char officeTransportClosed[] = "Office transport closed";
inline constexpr char officeHttpsRequired[] = "Office HTTPS required";
inline constexpr char officeTrustMustBeRefreshed[] = "Office trust must be refreshed";

class OfficeTransport final : public HttpTransport {
public:
    using PinnedClientFactory = std::function<std::unique_ptr<HttpTransport>(const OfficeTlsTrust &)>;

    struct Options {
        // The bootstrap that finds each origin's trust.
        OfficeTlsBootstrap::Options bootstrap;
        // The present time the trust's expiry is compared with.
        const Clock *clock = &Clock::system();
        // The local name resolution of the ordinary client; default: the bootstrap's discovery.
        std::shared_ptr<const LanDiscovery> discovery;
        // Default: normalClient(discovery).
        std::unique_ptr<HttpTransport> normalClient;
        // Default: pinnedClient.
        PinnedClientFactory pinnedClient;
    };

    // The ordinary client: the system's roots, the platform's proxy, the office's local resolution.
    static std::unique_ptr<HttpTransport> normalClient(std::shared_ptr<const LanDiscovery> discovery);
    // A client that trusts the trust's certificate alone, connects only to its address (whatever the
    // name; TLS still names the host) and never through a proxy.
    static std::unique_ptr<HttpTransport> pinnedClient(const OfficeTlsTrust &trust);

    OfficeTransport();
    explicit OfficeTransport(Options options);
    ~OfficeTransport() override;
    OfficeTransport(const OfficeTransport &) = delete;
    OfficeTransport &operator=(const OfficeTransport &) = delete;

    // Fails ClientError "Office transport closed" after close(), "Office HTTPS required" for a managed
    // host over plain http, "Office trust must be refreshed" when the origin's trust has expired or its
    // entry was retired (the next request discovers again); the bootstrap's and the client's errors
    // pass unchanged. A failed send or a failed body retires the origin's entry; a retired entry's
    // client stays open until its last response has ended.
    Task<HttpResponse> send(HttpRequest request) override;
    // Closes the ordinary client and every pinned client; requests running on them fail.
    void close() override;

    // Pinned entries not yet closed (retired ones still serving responses included).
    int openEntries() const;

    struct PinnedEntry;
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace rarade
