/*
 * Keeps a short usage history as one JSON array in the vault, under a key derived from office and
 * user. Changes go through a process-wide queue: each waits for the one before it, then reads the
 * list, transforms it and writes it back whole. Reading and ranking bypass that queue, so they may
 * return the list as it was before a change still waiting.
 */
#include "app/modules/usage_store.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>

#include <algorithm>
#include <map>
#include <memory>

namespace rarade {

namespace {

// The last queued change of each store of the process.
std::map<QString, std::shared_ptr<Shared<>>> &pending()
{
    // Keyed by store, not by object, so separate PersonalUsage objects for the same office and
    // user queue behind each other.
    static std::map<QString, std::shared_ptr<Shared<>>> queue;
    return queue;
}

bool knownType(const QString &type)
{
    return type == QLatin1String("cases") || type == QLatin1String("clients");
}

bool matches(const Json &entry, const QString &type, const QString &id)
{
    return json::text(entry, "type") == type && json::text(entry, "id") == id;
}

// Both parameters are taken by value because the coroutine's frame must hold them while it waits.
Task<> afterPrevious(std::shared_ptr<Shared<>> previous, std::function<Task<>()> step)
{
    if (previous) {
        try {
            co_await previous->get();
        } catch (...) {
            // The earlier change's failure went to its own caller; the queue only keeps the order.
        }
    }
    co_await step();
}

} // namespace

PersonalUsage::PersonalUsage(AppSession &session, const Clock &clock)
    : vault_(session.api().vault())
    , clock_(clock)
{
    const QString userId = session.userId();
    // Without a user id the key stays empty, and then reads return nothing and changes do nothing.
    if (!userId.isEmpty()) {
        const QByteArray digest = QCryptographicHash::hash(
            (session.api().office() + QLatin1Char(':') + userId).toUtf8(), QCryptographicHash::Sha256);
        key_ = QStringLiteral("rarade_quick_") + QString::fromLatin1(digest.toHex());
    }
}

Task<std::vector<Json>> PersonalUsage::read()
{
    std::vector<Json> entries;
    if (key_.isEmpty()) {
        co_return entries;
    }
    try {
        auto stored = co_await vault_.read(key_);
        const Json list = json::parse(stored.value_or(QStringLiteral("[]")).toUtf8());
        if (!list.is_array()) {
            co_return entries;
        }
        for (const Json &entry : list) {
            // Counts accepted entries only, so malformed ones before them take no place.
            if (entries.size() >= size_t(maxEntries)) {
                break;
            }
            const Json *id = json::find(entry, "id");
            if (entry.is_object() && knownType(json::text(entry, "type").value_or(QString())) && id
                && id->is_string()) {
                entries.push_back(entry);
            }
        }
    } catch (const std::exception &) {
        // A damaged or unreadable store reads as an empty history; the next change rewrites it.
        entries.clear();
    }
    co_return entries;
}

Task<> PersonalUsage::step(Change transform)
{
    auto entries = co_await read();
    auto changed = transform(std::move(entries));
    Json list = Json::array();
    // Keeps the front of the list: with 20 entries stored, recording a new record drops the last
    // one, pinned or not.
    for (size_t i = 0; i < changed.size() && i < size_t(maxEntries); ++i) {
        list.push_back(std::move(changed[i]));
    }
    co_await vault_.write(key_, QString::fromStdString(list.dump()));
}

Task<> PersonalUsage::change(Change transform)
{
    if (key_.isEmpty()) {
        co_return;
    }
    // Nothing is awaited between finding the tail and replacing it, so the next change on this
    // thread finds this one as its predecessor. The queued step holds this, so the object must
    // outlive its changes.
    auto &queue = pending();
    const auto found = queue.find(key_);
    std::shared_ptr<Shared<>> previous = found == queue.end() ? nullptr : found->second;
    auto current = std::make_shared<Shared<>>(
        afterPrevious(std::move(previous), [this, transform] { return step(transform); }));
    queue[key_] = current;
    std::exception_ptr failure;
    try {
        co_await current->get();
    } catch (...) {
        // Held back so that the queue entry is removed before the caller sees the failure.
        failure = std::current_exception();
    }
    // Looked up afresh because the map may have changed during the wait. The entry goes only if
    // this change is still the tail: when B queued behind A, A finishes and leaves B's entry in
    // place.
    const auto now = pending().find(key_);
    if (now != pending().end() && now->second == current) {
        pending().erase(now);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> PersonalUsage::record(QString type, QString id)
{
    // Taken before queuing, so waiting behind other changes does not shift the time of the open.
    const QString last = clock_.nowUtc().toUTC().toString(Qt::ISODateWithMs);
    Change transform = [type, id, last](std::vector<Json> entries) {
        if (!knownType(type) || id.isEmpty()) {
            return entries;
        }
        // A new entry starts at 0 and leaves with 1; a stored one with count 3 leaves with 4 and
        // keeps its pin.
        Json entry = Json { { "type", json::toStd(type) }, { "id", json::toStd(id) }, { "count", 0 },
            { "pinned", false } };
        const auto found = std::find_if(
            entries.begin(), entries.end(), [&](const Json &held) { return matches(held, type, id); });
        if (found != entries.end()) {
            entry = std::move(*found);
            entries.erase(found);
        }
        entry["count"] = json::integer(entry, "count").value_or(0) + 1;
        entry["last"] = json::toStd(last);
        entries.insert(entries.begin(), std::move(entry));
        return entries;
    };
    co_await change(std::move(transform));
}

// Changes the flag where the record is already stored; for one never recorded it adds nothing.
// Order and count stay as they are.
Task<> PersonalUsage::pin(QString type, QString id, bool pinned)
{
    Change transform = [type, id, pinned](std::vector<Json> entries) {
        for (Json &entry : entries) {
            if (matches(entry, type, id)) {
                entry["pinned"] = pinned;
            }
        }
        return entries;
    };
    co_await change(std::move(transform));
}

Task<> PersonalUsage::clear()
{
    // Queued like other changes, so an open recorded earlier cannot reappear after the clearing.
    Change transform = [](std::vector<Json>) { return std::vector<Json> {}; };
    co_await change(std::move(transform));
}

Task<std::vector<Json>> PersonalUsage::ranked()
{
    auto entries = co_await read();
    std::stable_sort(entries.begin(), entries.end(), [](const Json &a, const Json &b) {
        const bool pinnedA = json::boolean(a, "pinned") == true;
        const bool pinnedB = json::boolean(b, "pinned") == true;
        if (pinnedA != pinnedB) {
            return pinnedA;
        }
        const qint64 countA = json::integer(a, "count").value_or(0);
        const qint64 countB = json::integer(b, "count").value_or(0);
        if (countA != countB) {
            return countA > countB;
        }
        // The times are UTC text of one fixed ISO format, so comparing them as text compares them
        // in time. Full ties keep their stored order. Only the returned copy is sorted.
        return json::text(a, "last").value_or(QString()) > json::text(b, "last").value_or(QString());
    });
    co_return entries;
}

} // namespace rarade
