#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The shared display rules of server records: a date and time for the reader's clock, and the
// title of a notification. The text and label of any field are ModulePageState::value_ and
// label_, which build on these.
namespace rarade {

class Clock;
class Strings;

namespace pages {

// An ISO date or date-time in the computer's local time, "05/03/2026 · 09:07"; a bare date is local
// midnight; "—" for none or anything that does not read as a date.
QString dateLabel(const Json *value);
QString dateLabel(const QString &value);

// The title a notification is shown under: its kind's wording where the server's title is a fixed
// English text or says less than the kind.
QString notificationTitle(const Json &record, const Strings &strings);

// The title a timeline or activity event is shown under: the catalog's wording of a known server
// title, else of a known kind, else the title as sent (empty when none).
QString timelineTitle(const Json &event, const Strings &strings);

// The rows of a module's record table (tableKey) on the page of pageModule. Columns: the table's
// fields with their labels and texts (a delegated user marked after the name). Row values: "id";
// "statusKey" (the status as sent); "read"; "attention" (overdue or in need of attention);
// "important" (a notification that deserves attention when its records load); "heading" (a
// notification's title, else the first column's text); "card" (the labels and texts of the filled
// fields after the first, for a card).
std::vector<ColumnSpec> recordColumns(
    const Strings &strings, const QString &tableKey, const QString &pageModule);
std::vector<RowValueSpec> recordValues(
    const Strings &strings, const QString &tableKey, const QString &pageModule, const Clock &clock);
// The model a RecordTable of tableKey draws, with the columns and row values above; the clock
// outlives it.
std::unique_ptr<RecordListModel> recordTableModel(const Strings &strings, const QString &tableKey,
    const QString &pageModule, const Clock &clock, QObject *parent = nullptr);

// What the small cards of the module bodies show of their answers.
struct MetricText {
    QString key;
    // The value as sent; "0.000" when absent.
    QString text;
};
// One per key, in order.
std::vector<MetricText> metrics(const Json &values, const QStringList &keys);
// The storage answer's "used_percent"; 0 when absent or no number.
double storageUse(const Json &answer);

struct ReceiverSetup {
    bool standby = false;
    bool privateServer = false;
    bool independent = false;
};
struct BackupProtection {
    // The last state; none when unavailable.
    std::optional<QString> state;
    // The receivers whose signed receipts were verified.
    int verified = 0;
    // The office day of the last run.
    std::optional<QString> day;
    std::optional<ReceiverSetup> setup;
};
BackupProtection backupProtection(const Json &status);

} // namespace pages
} // namespace rarade
