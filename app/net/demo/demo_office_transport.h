#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/http/http.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>

// The public demo office's in-process transport: it answers a fixed set of read paths of the demo
// host from the generated sample data and refuses every other request, so that pages run unchanged
// over the usual ApiClient without a server or a network.
namespace rarade {

// Under the top-level domain reserved for names that never resolve.
inline constexpr char demoOfficeHost[] = "demo-office.rarade.invalid";
QString demoOfficeOrigin();

// A response made in-process: the status, exactly one header ("content-type" JSON UTF-8), no
// length and no reason, and the compact JSON of body as a stream.
HttpResponse inProcessJsonResponse(const Json &body, int status, std::shared_ptr<const HttpRequest> request);
// The same with other bytes under their own content type (a stored file's).
HttpResponse inProcessResponse(
    QByteArray bytes, const QByteArray &contentType, int status, std::shared_ptr<const HttpRequest> request);

// The query parameters of a request URL, decoded; a repeated key gives its first value.
class RequestQuery {
public:
    explicit RequestQuery(const QUrl &url)
        : query_(url)
    {
    }
    std::optional<QString> value(const QString &key) const;

private:
    QUrlQuery query_;
};

// The text of a JSON value in the platform's plain form: text unchanged, numbers in decimal,
// true/false/null, a record as "{key: value, ...}" and a list as "[a, b]".
QString plainText(const Json &value);

namespace detail {

class DemoTransport final : public HttpTransport {
public:
    // The demo date is the local date of clock's time when the first data set is built.
    explicit DemoTransport(const Clock &clock = Clock::system());

    // Reads only the method and the URL; answers at once and never fails while open.
    Task<HttpResponse> send(HttpRequest request) override;
    void close() override { closed_ = true; }

    struct Answer {
        int status = 200;
        Json body;
        // A stored file answers with its bytes and media type in place of body.
        std::optional<QByteArray> file = std::nullopt;
        QByteArray fileType = {};
    };
    Answer answer(const QByteArray &method, const QUrl &url);

private:
    const QString &today();
    const Json &clients();
    const Json &cases();
    const Json &tasks();
    const Json &executions();
    const Json &hearings();
    const Json &documents();
    const Json &revisions();
    const Json &templates();
    const Json &deadlineActions();

    Answer read(const QString &path, const QUrl &url);
    Answer caseDetail(const QString &id);
    Json libraryNews();
    Json notificationPreferences();
    Answer clientOverview(const QString &id, const QUrl &url);
    Answer documentFile(const QString &id, const QString &part);
    Answer packetSuggestions(const QString &caseId, const QUrl &url);
    Json deadlinePage(const QUrl &url);
    Json dashboard(const QUrl &url);
    Json dailyBag(const QUrl &url);

    const Clock &clock_;
    bool closed_ = false;
    std::optional<QDate> date_;
    std::optional<QString> today_;
    std::optional<Json> clients_;
    std::optional<Json> cases_;
    std::optional<Json> tasks_;
    std::optional<Json> executions_;
    std::optional<Json> hearings_;
    std::optional<Json> documents_;
    std::optional<Json> revisions_;
    std::optional<Json> templates_;
    std::optional<Json> deadlineActions_;
};

// The record of list whose "id" equals id, or 404 "not_found".
DemoTransport::Answer demoRecord(const Json &list, const QString &id);
// The paging and filtering step over records: search text, time window, page and page size.
Json demoPage(const Json &records, const QUrl &url);

} // namespace detail
} // namespace rarade
