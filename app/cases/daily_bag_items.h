#pragma once

#include "app/core/json.h"
#include "app/ui/kit/office_icons.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// The lawyer's daily bag without widgets: the four server lists merged into one list of items, each
// item's status against the server's office day, and the lists a redraw shows (the week, the search,
// the filter, the page).
namespace rarade::daily_bag {

inline constexpr int pageSize = 30;
// Each server list is read whole in pages of this size, and no further than readPageLimit pages:
// a server that keeps answering full pages must not keep a load going for ever.
inline constexpr int readPageSize = 100;
inline constexpr int readPageLimit = 100;

// The four lists of one load.
struct Lists {
    std::vector<Json> shared;
    std::vector<Json> activities;
    std::vector<Json> tasks;
    std::vector<Json> hearings;
};

// One item per merge key in the order the keys first appear; a later record of the same key takes
// the earlier one's place. Tasks and hearings are the user's own (a hearing without a lawyer counts
// when its case is in the bag); cancelled ones are left out. Hearings get their title here.
std::vector<Json> merge(const Lists &lists, const QString &userId, bool arabic);

// The item's office day "YYYY-MM-DD" from "due_at", else "scheduled_at"; "—" for none.
QString date(const Json &item);
// The status key: "cases", "done", "decision", "late", "today", "undated" or "upcoming".
QString state(const Json &item, const QString &day);
// The text of a status or filter key; "Upcoming" for a key it does not know.
QString label(const QString &key, bool arabic);
bool matches(const Json &item, const QString &key, const QString &day);
// The same for an item whose status is known.
bool matchesStatus(const Json &item, const QString &status, const QString &key);
// The strip's colour and icon of an item in a status.
QColor colour(const QString &status);
IconGlyph icon(const Json &item, const QString &status);
IconGlyph icon(bool hearing, const QString &status);
bool isHearing(const Json &item);
// The strip's title: "title", else "number", else nothing.
QString title(const Json &item);

// The chips in their order, and the tiles of the header.
const std::vector<QString> &chipKeys();
const std::vector<QString> &tileKeys();

// The office day the weeks count from: the server's day, or before it came the clock's day in Oman.
QDate officeDay(const QString &day, const QDateTime &nowUtc);

// What one redraw shows, recomputed from the items each time.
struct View {
    std::vector<const Json *> week; // W
    std::vector<const Json *> searched; // S
    std::vector<const Json *> filtered; // L, ordered
    std::vector<const Json *> hearings; // H, the week's coming hearings by date
    int pages = 1;
    int page = 1; // clamped
    // The items of the page on show.
    std::vector<const Json *> shown() const;
    // Items of every week (alerts), of W (tiles) or of S (chips) matching key.
    int allCount(const QString &key) const;
    int weekCount(const QString &key) const;
    int searchCount(const QString &key) const;
    // Each item's day and status, worked out once for the redraw: items are many, their days are
    // parsed texts.
    const QString &dateOf(const Json *item) const { return dates[size_t(item - first)]; }
    const QString &statusOf(const Json *item) const { return statuses[size_t(item - first)]; }

    const Json *first = nullptr;
    std::vector<QString> dates;
    std::vector<QString> statuses;
};

struct ViewInput {
    QString day;
    QDateTime shownWeek;
    QDateTime currentWeek;
    QString search;
    QString filter;
    int page = 1;
};

View view(const std::vector<Json> &items, const ViewInput &input);

// The arguments of the case page's read-only form of a shared entry.
Json sharedCaseArgs(const Json &entry);

} // namespace rarade::daily_bag
