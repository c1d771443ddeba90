#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/demo/developer_sandbox_client.h"

// The design preview's network: the WhatsApp assistant's and the office home's reads of the preview
// host answered with fixed sample records, everything else left to the developer sandbox, and
// nothing sent anywhere.
namespace rarade {

namespace detail {

class DesignPreviewClient : public DeveloperSandboxClient {
public:
    // clock: the time of the outbox samples; null: the system's.
    explicit DesignPreviewClient(const Clock *clock = nullptr);

    Task<HttpResponse> send(HttpRequest request) override;

    // The sample answer of a GET of path (under "/api/v1"), none when the preview has no
    // sample of its own.
    std::optional<Json> sample(const QString &path) const;

private:
    const Clock &clock_;
};

} // namespace detail

// The four sample message templates, made once for the process.
const Json &designPreviewTemplates();

} // namespace rarade
