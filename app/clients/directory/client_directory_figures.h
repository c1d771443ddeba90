#pragma once

#include "app/core/json.h"

// The inputs hold records by value.
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// What the client register shows, computed from what its owner hands it: the clients of one list
// page with their case and hearing figures, the chosen filter, the selected client and the page's
// metrics. Pure: the same inputs and day give the same figures, without widgets.
namespace rarade {

class Clock;

// Everything the register is given, set anew at every load of its owner.
struct ClientDirectoryInputs {
    // The clients of the owner's current list page, and how many the server counts for the search.
    std::vector<Json> records;
    qint64 total = 0;
    std::optional<QString> selectedId;
    std::function<void(const QString &id)> onSelect;
    // Wraps the search field with the owner's sort chooser; none: the field stands alone. Used once,
    // when the register is made.
    std::function<QWidget *(QWidget *field)> orderControl;
    // The cases of the listed clients, their hearings, and per-client figures by client id. None is
    // not the same as empty: none means the owner has no such data.
    std::optional<std::vector<Json>> cases;
    std::optional<std::vector<Json>> sessions;
    std::optional<Json> summaries;
    bool arabic = false;
    // The owner's search field; it becomes a child of the register when the register is made.
    QLineEdit *search = nullptr;
    std::function<void()> onSearch;
    std::function<void(const Json &client)> onOpenClient;
    std::function<void(const Json &record)> onOpenCase;
    // None: no "New case" button.
    std::function<void(const Json &client)> onNewCase;
    // None: no "Archive" chip.
    std::function<void()> onArchive;
    // Where the local day starts; null: the system clock.
    const Clock *clock = nullptr;
};

enum class ClientFilter { all = 0, openCases = 1, missingDetails = 2 };

// One client of the page, its texts trimmed.
struct ClientFigures {
    QString id, name, phone, email, branch;
    bool sharedReadOnly = false;
    qint64 caseTotal = 0;
    qint64 openCases = 0;
    qint64 upcomingHearings = 0;
    std::optional<QDateTime> nextHearing;
    // The client's cases in the order given (indexes into the inputs' cases).
    std::vector<size_t> cases;
    bool missingPhone() const { return phone.isEmpty(); }
    bool missingEmail() const { return email.isEmpty(); }
    bool missingDetails() const { return missingPhone() || missingEmail(); }
};

struct ClientDirectoryMetrics {
    qint64 clients = 0;
    // None: the data to count them is missing.
    std::optional<qint64> openCases;
    std::optional<qint64> upcomingHearings;
    qint64 missingDetails = 0;
};

struct ClientDirectoryFigures {
    // One per record, in order.
    std::vector<ClientFigures> clients;
    // Indexes into clients that the filter keeps, in order.
    std::vector<size_t> filtered;
    std::optional<size_t> selected;
    ClientDirectoryMetrics metrics;
};

namespace client_directory {

// The start of the local day of the clock's now.
QDateTime dayStart(const Clock &clock);

// One pass over the cases and one over the hearings, with hash look-ups by id.
ClientDirectoryFigures figures(
    const ClientDirectoryInputs &inputs, ClientFilter filter, const QDateTime &dayStart);

// A moment as "d/m/yyyy" of its local date, Western digits in both languages; "—" for none.
QString dayText(const std::optional<QDateTime> &moment);
// An ISO 8601 date and time in local time; none when it does not parse.
std::optional<QDateTime> localMoment(const Json *value);
// A record member as trimmed text; missing or null: empty.
QString trimmedText(const Json &record, std::string_view key);
// The first user-perceived character of the trimmed name; empty for an empty name.
QString initial(const QString &name);

} // namespace client_directory

} // namespace rarade
