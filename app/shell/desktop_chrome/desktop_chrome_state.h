#pragma once

#include "app/core/json.h"
#include "app/shell/desktop_chrome/desktop_lists.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace rarade {

class AppSession;

// Everything the chrome's state object is made of that the session does not say itself.
struct DesktopChromeStateInputs {
    // The signed-in session: role, permissions, user, access token. Never null when painting.
    const AppSession *session = nullptr;
    // The shell handed the owner's search over.
    bool ownerSearch = false;
    bool arabic = true;
    // The visible destinations, objects of texts with "key" and "label" (and "sidebar", "parent").
    Json navigation = Json::array();
    // The week chosen per week-based list key; a list without one shows the current week.
    std::map<QString, QDate> weeks;
    // The current day in Oman, for the lists without a chosen week.
    QDate officeToday;
    bool fullOfficeReview = false;
    Json urgentDeadlines = Json::array();
    // The office's legal name.
    QString officeName;
    std::optional<qint64> pendingDeviceCount;
    QStringList quickRoutes;
    // The office dashboard counters.
    Json counts = Json::object();
    QStringList news;
    // Per list key, in the order each total was first set.
    std::vector<std::pair<QString, qint64>> totals;
    // Per list key; a list without one is on page 1.
    std::map<QString, int> pages;
    QString executionQuery;
    QString executionSort = QStringLiteral("newest");
    // Per list key, the records of its last answer.
    std::map<QString, std::vector<Json>> records;
    // Case id to the summary its execution rows show.
    Json caseCache = Json::object();
};

// The whole object the chrome's page draws from, in the order the page reads it.
Json desktopChromeState(const DesktopChromeStateInputs &inputs);

// The Sunday a week-based list shows: its chosen week, else the week of the Oman day.
QDate desktopWeekFor(const std::map<QString, QDate> &weeks, const QString &listKey, const QDate &officeToday);
// The keys of `navigation` a user may keep as shortcuts: all but the dashboard, the developer's and
// the platform's own destinations.
QStringList desktopQuickAllowed(const Json &navigation);

namespace desktop_text {
// The text form of the first of `keys` whose value reads as non-blank text, untrimmed; else the
// fallback.
QString text(const Json &record, std::initializer_list<const char *> keys,
    const QString &fallback = QString::fromUtf8("—"));
// The value's text form up to its first "T"; "—" when absent or null.
QString day(const Json *value);
// A date-time text as its day in Oman (without a zone it is the computer's local time); any other
// value as day() gives it.
QString officeDay(const Json *value);
// The record's field as it is; null when absent.
Json copied(const Json &record, const char *key);
// text() of the record's `field` for `subfield` when that field is an object, else text() of the
// record itself for the fallback keys.
QString related(const Json &record, const char *field, const char *subfield,
    std::initializer_list<const char *> fallbackKeys);
} // namespace desktop_text

} // namespace rarade
