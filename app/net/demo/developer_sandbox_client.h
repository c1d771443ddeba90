#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/demo/preview_design.h"
#include "app/net/http/http.h"

#include <QString>
#include <QUrl>

#include <memory>

// The developer preview's in-process transport: it answers reads of the preview host from a small
// canned data set, records hearing decisions when its caller allows it, and refuses everything else
// with a read-only message, so that no request of a preview leaves the process.
namespace rarade {

// Under the top-level domain reserved for names that never resolve; other parts recognise a preview
// session by this server address.
inline constexpr char previewHost[] = "preview.rarade.invalid";
QString previewOrigin();

struct DeveloperSandboxOptions {
    // The design being edited, read (never changed) on every request; null: none.
    std::shared_ptr<const PreviewDesign> design;
    bool acceptReviewDecisions = false;
    // Time of the recorded decisions and of the daily bag's day. Null: the system's.
    const Clock *clock = nullptr;
};

class DeveloperSandboxClient : public HttpTransport {
public:
    using Options = DeveloperSandboxOptions;

    explicit DeveloperSandboxClient(Options options = {});

    // Reads the method and the URL, and a decision's body. A design-preview client of another part
    // overrides send, answers what it knows and passes the rest here.
    Task<HttpResponse> send(HttpRequest request) override;
    void close() override { closed_ = true; }

    // The recorded hearing decisions, most recent first.
    const Json &reviewDecisions() const { return reviewDecisions_; }

    struct Answer {
        int status = 200;
        Json body;
    };

private:
    Answer decide(const HttpRequest &request, const QString &path);
    Answer read(const QString &path, const QUrl &url) const;
    Json dashboard() const;

    std::shared_ptr<const PreviewDesign> design_;
    bool acceptReviewDecisions_;
    const Clock &clock_;
    bool closed_ = false;
    Json reviewDecisions_ = Json::array();
};

} // namespace rarade
