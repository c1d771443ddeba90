/*
 * Runs the chrome's background refreshes and decides when their results reach the page. start()
 * arms the timers, and each tick arms the next one before it launches its work through runQuietly.
 * The deadline and header reads note the scope before they wait and drop an answer that comes back
 * under another; busy flags stop a second run of either from overlapping the first. An ApiFailure
 * ends in a log line, while an AbortError is passed on.
 */
#include "app/shell/desktop_chrome/desktop_refreshes.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/shell/desktop_chrome/desktop_chrome_host.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rarade {

Q_LOGGING_CATEGORY(lcDesktop, "rarade.shell.desktop", QtWarningMsg)

namespace {

bool ownerOrLawyer(const AppSession &session)
{
    return session.role() == QLatin1String("OFFICE_OWNER") || session.role() == QLatin1String("LAWYER");
}

// The picture of a header answer, when it carries one that decodes.
std::optional<QByteArray> picture(const Json &answer)
{
    // Malformed base64 gives no picture: without the abort flag Qt skips invalid characters and
    // would return damaged bytes.
    const std::optional<QString> base64 = json::text(answer, "image_base64");
    if (!base64) {
        return std::nullopt;
    }
    auto decoded
        = QByteArray::fromBase64Encoding(base64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

} // namespace

// Holds a reference, so the chrome must outlive this object. Nothing is read until start() or one
// of the refreshes is called.
DesktopRefreshes::DesktopRefreshes(DesktopChromeHost &chrome)
    : chrome_(chrome)
{
}

// The deadlines are read at once, but the approvals are first refreshed when their timer fires, 30
// seconds later. The roles tested here only decide which timers run; the deadline and approval
// refreshes test the role again.
void DesktopRefreshes::start()
{
    if (!chrome_.platformOwner()) {
        chrome_.runQuietly(refreshDeadlines());
        deadlinesTimer_ = chrome_.context().timers().start(deadlinesEvery, [this] { deadlinesTick(); });
    }
    if (chrome_.context().session().role() == QLatin1String("OFFICE_OWNER")) {
        approvalsTimer_ = chrome_.context().timers().start(approvalsEvery, [this] { approvalsTick(); });
    }
}

void DesktopRefreshes::deadlinesTick()
{
    // Armed before the work, so the 60 seconds run from this tick and not from the end of the
    // requests. A read slower than that meets the next tick, which the busy flag turns away.
    deadlinesTimer_ = chrome_.context().timers().start(deadlinesEvery, [this] { deadlinesTick(); });
    chrome_.runQuietly(refreshDeadlines());
    chrome_.runQuietly(refreshOfficeHeader());
}

void DesktopRefreshes::approvalsTick()
{
    approvalsTimer_ = chrome_.context().timers().start(approvalsEvery, [this] { approvalsTick(); });
    chrome_.runQuietly(refreshOwnerApprovals());
}

// --- urgent deadlines ---------------------------------------------------------------------------

Task<> DesktopRefreshes::refreshDeadlines()
{
    AppSession &session = chrome_.context().session();
    // The flag is tested and set with no wait in between, so two calls on the same thread cannot
    // both get past this point.
    if (loadingDeadlines_ || !session.can(u"cases.read"_qs) || !ownerOrLawyer(session)) {
        co_return;
    }
    loadingDeadlines_ = true;
    // A copy, to be compared with the scope as it stands after the waits.
    const auto started = chrome_.scope();
    std::optional<Json> read;
    std::optional<int> failedStatus;
    try {
        std::optional<Json> pages = co_await readDeadlines();
        read = std::move(pages);
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        qCInfo(lcDesktop) << "urgent deadlines not refreshed:" << failure.what();
        // 0 stands for a failure that came without an HTTP status, so it can't be taken for the
        // 404 handled below.
        failedStatus = failure.status().value_or(0);
    }
    // Checked again because the scope may change during the last request. Failures other than 404
    // leave the earlier deadlines on show.
    if (chrome_.scope() == started) {
        if (read) {
            // Replaced as a whole after the last page; a read that fails halfway, say on page 3,
            // changes nothing.
            urgentDeadlines_ = std::move(*read);
            co_await chrome_.paint();
        } else if (failedStatus == 404 && !urgentDeadlines_.empty()) {
            // The office has no deadlines (any more): what is shown goes.
            urgentDeadlines_ = Json::array();
            co_await chrome_.paint();
        }
    }
    loadingDeadlines_ = false;
}

// Asks for page after page and joins them: pages of 100, 100 and 30 records give one array of 230.
// Gives nullopt when the scope changes between pages, which the caller treats as neither a result
// nor a failure.
Task<std::optional<Json>> DesktopRefreshes::readDeadlines()
{
    const auto started = chrome_.scope();
    Json collected = Json::array();
    for (int page = 1;; ++page) {
        if (chrome_.scope() != started) {
            co_return std::nullopt;
        }
        // Tested before the request, so page 100 is still read and accepted if it is the last;
        // only the need for page 101 throws, and the records collected so far are lost.
        if (page > deadlinePageLimit) {
            qCWarning(lcDesktop) << "urgent deadlines still had more after" << deadlinePageLimit << "pages";
            throw ApiFailure::invalidResponse();
        }
        ApiClientGetOptions options;
        options.query = url::QueryItems { { u"urgent"_qs, u"true"_qs },
            { u"page_size"_qs, QString::number(deadlinePageSize) }, { u"page"_qs, QString::number(page) } };
        options.abort = chrome_.abortSignal();
        const Json answer = co_await chrome_.context().api().get(u"/case-deadlines"_qs, options);
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        const std::vector<Json> records = api::records(answer);
        for (const Json &record : records) {
            collected.push_back(record);
        }
        // A page without records ends the list too: a server that ignores "page" would else
        // answer the same page for ever.
        if (records.empty() || json::boolean(answer, "has_more") != true) {
            // A missing has_more ends the list just as false does.
            co_return collected;
        }
    }
}

// --- header pictures ----------------------------------------------------------------------------

Task<> DesktopRefreshes::headerPictures()
{
    if (chrome_.platformOwner()) {
        co_return;
    }
    // One after the other, not at once: both deliver the asset "header", so the office's picture
    // has to come last to replace the platform's.
    co_await platformHeader();
    co_await refreshOfficeHeader();
}

Task<> DesktopRefreshes::platformHeader()
{
    const auto started = chrome_.scope();
    std::optional<QByteArray> bytes;
    try {
        ApiClientGetOptions options;
        options.abort = chrome_.abortSignal();
        const Json answer = co_await chrome_.context().api().get(u"/platform/home-header"_qs, options);
        bytes = picture(answer);
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        qCInfo(lcDesktop) << "platform header picture not read:" << failure.what();
    }
    if (bytes && chrome_.scope() == started) {
        co_await chrome_.asset(u"header"_qs, u"image/png"_qs, std::move(*bytes));
    }
}

Task<> DesktopRefreshes::refreshOfficeHeader()
{
    // A caller that finds a read under way returns at once and does not wait for it.
    if (chrome_.platformOwner() || headerBusy_) {
        co_return;
    }
    headerBusy_ = true;
    const auto started = chrome_.scope();
    std::optional<QByteArray> bytes;
    std::optional<qint64> version;
    try {
        ApiClientGetOptions options;
        // The version of the last picture delivered, or 0 before there is one.
        options.query = url::QueryItems { { u"version"_qs, QString::number(headerVersion_) } };
        options.abort = chrome_.abortSignal();
        const Json answer = co_await chrome_.context().api().get(u"/office/home-header"_qs, options);
        bytes = picture(answer);
        if (const Json *number = json::find(answer, "version"); number && number->is_number()) {
            const double value = number->get<double>();
            // Converting a double that qint64 cannot hold is undefined, so infinities, NaN and
            // huge values are refused. The bound lies just under 2^53, below which a double holds
            // whole numbers exactly; 7.9 becomes 7.
            if (std::isfinite(value) && std::abs(value) < 9e15) {
                version = qint64(std::trunc(value));
            }
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        qCInfo(lcDesktop) << "office header picture not read:" << failure.what();
    }
    if (bytes && chrome_.scope() == started) {
        // The version is stored after the picture is delivered and never without one, so the next
        // request does not claim a picture the page was not given.
        co_await chrome_.asset(u"header"_qs, u"image/jpeg"_qs, std::move(*bytes));
        if (version) {
            headerVersion_ = *version;
        }
    }
    headerBusy_ = false;
}

// --- the owner's approvals ----------------------------------------------------------------------

Task<> DesktopRefreshes::refreshOwnerApprovals()
{
    if (chrome_.config().selected != QLatin1String("dashboard")
        || chrome_.context().session().role() != QLatin1String("OFFICE_OWNER")
        || !chrome_.allowed(u"notifications"_qs)) {
        co_return;
    }
    // Both values are taken before the reads change the lists. The count must be a copy: a
    // reference would follow the new value and the comparison below would find no difference.
    const QByteArray rows = approvalRows();
    const std::optional<qint64> devices = chrome_.lists().pendingDeviceCount();
    // Both at once, each started before either is awaited.
    Task<> approvals = chrome_.lists().read(u"notifications"_qs);
    Task<> waiting = chrome_.lists().refreshPendingDeviceCount();
    co_await std::move(approvals);
    co_await std::move(waiting);
    // The user may have left the dashboard during the reads; the lists keep what was read, but no
    // paint is asked for.
    if (chrome_.config().selected != QLatin1String("dashboard")) {
        co_return;
    }
    if (devices != chrome_.lists().pendingDeviceCount() || rows != approvalRows()) {
        co_await chrome_.paint();
    }
}

// Compares what the page would show, not the raw records, so a change in a field the rows leave
// out causes no paint.
QByteArray DesktopRefreshes::approvalRows() const
{
    const Json state = chrome_.stateObject();
    const Json *rows = json::find(state, "approvals");
    return rows ? json::compact(*rows) : QByteArray();
}

} // namespace rarade
