#pragma once

#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The office's lists as the desktop chrome's page shows them: which lists there are, the page and
// week each one is on, the records of its last answer, and the side data of the header and home
// (office name, counters, library news, waiting devices). Every answer is applied only while it
// is still the latest one asked for, in the scope it was asked in.
namespace rarade {

class AppSession;
class Clock;
struct DesktopChromeStateInputs;

// One of the chrome's lists: its destination key, server path and read permission (the key the
// chrome's page knows it by is the navigation table's). The table's order is the order they load
// and are listed in.
struct DesktopList {
    const char *key;
    const char *path;
    const char *permission;
    // Read a week at a time.
    bool weekly;
};
const std::vector<DesktopList> &desktopLists();
const DesktopList *desktopList(const QString &key);

// Whom the chrome works for: an answer asked for under one scope is dropped under another.
struct DesktopScope {
    QString server;
    QString office;
    QString userId;
    qint64 revision = 0;
    bool operator==(const DesktopScope &) const = default;

    static DesktopScope of(const AppSession &session);
};

class DesktopLists {
public:
    static constexpr int pageSize = 20;
    static constexpr int newsShown = 12;
    static constexpr qsizetype executionQueryLimit = 100;
    static constexpr int summariesAsked = 20;
    static constexpr int summariesAtOnce = 4;
    static constexpr int summariesKept = 200;

    struct Host {
        AppSession *session = nullptr;
        const Clock *clock = nullptr;
        AbortSignal abort;
        // A destination key is in the chrome's navigation.
        std::function<bool(const QString &key)> allowed;
        // The destination the shell shows now.
        std::function<QString()> selected;
    };

    explicit DesktopLists(Host host);

    // Loads the current page of one list; never fails.
    Task<> read(QString key);
    // Loads every list and the home's side data, at start and after the page loads again. True when what it
    // brought should be painted: it is still the latest hydration, under the scope it began in.
    Task<bool> hydrate();
    // Completes the execution rows with their cases' summaries.
    Task<> enrichExecution();
    // The owner's count of devices waiting for approval; does not paint.
    Task<> refreshPendingDeviceCount();

    // The page's messages. Each gives true when it was taken and the page should be painted.
    Task<bool> week(Json message);
    Task<bool> page(Json message);
    Task<bool> executionSearch(Json message);

    // Later answers of a hydration under way are dropped.
    void dispose() { ++hydrateSerial_; }

    // The Sunday (a date at midnight UTC standing for the Oman day) a week-based list shows.
    QDate weekFor(const QString &key) const;
    // The list's page: 1 until a message moves it.
    int pageOf(const QString &key) const;
    const std::vector<Json> &records(const QString &key) const;
    std::optional<qint64> total(const QString &key) const;
    const std::optional<qint64> &pendingDeviceCount() const { return pendingDeviceCount_; }
    const Json &caseCache() const { return caseCache_; }

    // Everything of the state object that these lists hold.
    void fill(DesktopChromeStateInputs &inputs) const;

private:
    bool readable(const DesktopList &list) const;
    bool same(const DesktopScope &started) const;
    void setTotal(const QString &key, qint64 total);
    Task<> officeName(qint64 serial, DesktopScope started);
    Task<> counters(qint64 serial, DesktopScope started);
    Task<> news(qint64 serial, DesktopScope started);
    Task<> summary(QString id, DesktopScope started);
    QDate officeToday() const;

    Host host_;
    std::map<QString, int> pages_;
    std::map<QString, qint64> requestSerials_;
    std::map<QString, std::vector<Json>> records_;
    // In the order each total was first set.
    std::vector<std::pair<QString, qint64>> totals_;
    std::map<QString, QDate> weeks_;
    QString executionQuery_;
    QString executionSort_ = QStringLiteral("newest");
    // Case id to summary, oldest first.
    Json caseCache_;
    Json counts_;
    QStringList news_;
    QString officeName_;
    std::optional<qint64> pendingDeviceCount_;
    qint64 hydrateSerial_ = 0;
};

} // namespace rarade
