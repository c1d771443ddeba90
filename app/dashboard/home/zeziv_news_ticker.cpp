/*
 * Keeps the list of unexpired news items and tells its listeners when the list or the sync state
 * changes. Two timers drive it: one calls load(), the other expire(), and each arms itself again
 * when it fires. A good answer replaces the items, the server time and the status together, while
 * a failed load keeps what is still valid and turns the attention mark on. Expiry is judged by
 * now(), which counts on from the last server time.
 */
#include "app/dashboard/home/zeziv_news_ticker.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace zeziv_ticker {

namespace {

// Gives the time in UTC, or nothing if the text is missing or isn't an ISO date. Qt reads a text
// without an offset as local time.
std::optional<QDateTime> timeOf(const Json &object, std::string_view key)
{
    const std::optional<QString> text = json::text(object, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed.toUTC();
}

// Only a JSON true counts. A missing key, the number 1 or the string "true" all give false.
bool flag(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

bool valid(const Json &item, const QDateTime &now)
{
    const std::optional<QDateTime> expires = timeOf(item, "expires_at");
    return expires && now < *expires;
}

int motionMs(int totalWidth)
{
    // A width of 1800 takes 50000 ms, and one of 1000 takes 27778.
    return int(std::lround(totalWidth * 1000.0 / 36.0));
}

std::optional<QString> statusLine(const Json &sync, bool arabic, bool attention)
{
    if (!sync.is_object()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> checked = timeOf(sync, "checked_at");
    if (!checked) {
        return std::nullopt;
    }
    QString line = inlineText(arabic, "آخر مزامنة تلقائية", "Last automatic sync") + QStringLiteral(": ")
        + checked->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (attention) {
        line += QStringLiteral(" • ") + inlineText(arabic, "المزامنة تحتاج مراجعة", "Sync needs attention");
    }
    return line;
}

bool needsAttention(const Json &answer)
{
    const Json *sync = json::find(answer, "sync");
    return sync && sync->is_object() && (flag(*sync, "stale") || flag(*sync, "partial"));
}

} // namespace zeziv_ticker

using namespace zeziv_ticker;

ZezivNewsTicker::ZezivNewsTicker(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(new RecordListModel(
          { { .key = "title" }, { .key = "source_url" } }, this->context().strings(), this))
{
    armReload();
    armExpiry();
}

// Adds the time passed since the answer to the server's time: 12:00:00 answered at 5000 ms reads
// as 12:00:08 at 13000 ms. The local date is used only while no server time is known.
QDateTime ZezivNewsTicker::now() const
{
    const Clock &clock = context().clock();
    if (serverTime_) {
        return serverTime_->addMSecs((clock.elapsed() - answeredAt_).count());
    }
    return clock.nowUtc();
}

void ZezivNewsTicker::armReload()
{
    reload_ = context().timers().start(Milliseconds(60'000), [this] {
        // Armed before loading, so the cycle goes on even when load() returns at once because
        // another is running.
        armReload();
        load();
    });
}

void ZezivNewsTicker::armExpiry()
{
    expiry_ = context().timers().start(Milliseconds(8'000), [this] {
        armExpiry();
        expire();
    });
}

void ZezivNewsTicker::expire()
{
    const QDateTime at = now();
    const auto before = items_.size();
    std::erase_if(items_, [&at](const Json &item) { return !valid(item, at); });
    // Listeners hear of it only when something was dropped, as the band rebuilds its widgets on
    // each signal.
    if (items_.size() != before) {
        itemsChanged();
    }
}

void ZezivNewsTicker::itemsChanged()
{
    rows_->reset(items_);
    emit changed();
}

void ZezivNewsTicker::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    run(fetch(), [this](const Error &) {
        // fetch() clears the flag itself on success. Without this one, a failure would block every
        // later load.
        loading_ = false;
        attention_ = true;
        // The last sync the server told of still stands, now marked as needing attention.
        status_ = statusLine(lastSync_, context().isArabic(), attention_);
        const QDateTime at = now();
        std::erase_if(items_, [&at](const Json &item) { return !valid(item, at); });
        itemsChanged();
    });
}

Task<> ZezivNewsTicker::fetch()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(
        QStringLiteral("/zeziv/collected-library/recent-news"), std::move(options));
    loading_ = false;
    serverTime_ = std::nullopt;
    if (const std::optional<QString> text = json::text(answer, "server_time")) {
        const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (parsed.isValid()) {
            serverTime_ = parsed.toUTC();
        }
    }
    // Must be taken together with serverTime_ and before now() is called, or the new server time
    // would be counted on from the previous answer.
    answeredAt_ = context().clock().elapsed();
    const QDateTime at = now();
    items_.clear();
    if (const Json *items = json::find(answer, "items"); items && items->is_array()) {
        for (const Json &item : *items) {
            if (item.is_object() && valid(item, at)) {
                items_.push_back(item);
            }
        }
    }
    attention_ = needsAttention(answer);
    const Json *sync = json::find(answer, "sync");
    lastSync_ = sync ? *sync : Json();
    status_ = statusLine(lastSync_, context().isArabic(), attention_);
    itemsChanged();
}

} // namespace rarade

#include "moc_zeziv_news_ticker.cpp"
