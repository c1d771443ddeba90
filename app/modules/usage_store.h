#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <functional>
#include <vector>

// Which cases and clients a user opened, how often and when last, kept per office and user in the
// session's vault. Every change of one store runs after the previous one of the process, so two
// quick opens both count.
namespace rarade {

class AppSession;
class TokenVault;

class PersonalUsage {
public:
    static constexpr int maxEntries = 20;
    using Change = std::function<std::vector<Json>(std::vector<Json> entries)>;

    explicit PersonalUsage(AppSession &session, const Clock &clock = Clock::system());

    // "rarade_quick_" + SHA-256 of "<office>:<user id>"; empty for a user without id.
    const QString &key() const { return key_; }

    // Counts one open of the record: first in the list, "count" up by one, "last" now.
    Task<> record(QString type, QString id);
    Task<> pin(QString type, QString id, bool pinned);
    Task<> clear();
    // The stored entries of a known type with a text id, at most 20; empty on any failure.
    Task<std::vector<Json>> read();
    // Pinned first, then the higher count, then the later open.
    Task<std::vector<Json>> ranked();
    Task<> change(Change transform);

private:
    Task<> step(Change transform);

    TokenVault &vault_;
    const Clock &clock_;
    QString key_;
};

} // namespace rarade
