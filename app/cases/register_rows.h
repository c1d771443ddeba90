#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// What the case, hearing and task registers show of a record, read once when the records load,
// so that the registers draw from their models alone.
namespace rarade {

namespace case_rows {

// The text of a field: an object's "name" or "title", else the field or its "_name" variant; "—"
// when blank.
QString value(const Json &record, const QString &key);
// The texts of these fields that are there and not empty, in this order, joined by " · ".
QString joinedTexts(const Json &record, std::initializer_list<const char *> keys);
// The status's label; none is All; any other status unchanged.
QString statusLabel(const std::optional<QString> &status, bool arabic);

// The cases of a directory. Columns: "title", "number", "client", "court", "status" (its label, "—"
// when missing), "file_number", "branch". Row values: "id"; "statusKey" (the status when it is a
// text, else invalid); "statusLabel" (its label, All when none); "attention" (overdue or in need of
// attention); "deadline" (the next deadline's title and days, invalid when none) and "deadlineNear"
// (five days or fewer); "readOnly".
std::unique_ptr<RecordListModel> model(std::vector<Json> cases, bool arabic);

} // namespace case_rows

namespace work_rows {

// The strip's title and subtitle of a hearing or a task.
QString title(const Json &record, bool hearings, bool arabic);
QString subtitle(const Json &record, bool hearings, bool arabic);

// The records of a work register. Columns: "title", "subtitle". Row values: "id"; "statusKey" (the
// status as text); "day" (the office day of "scheduled_at" for hearings, "due_at" for tasks);
// "needsDecision".
std::unique_ptr<RecordListModel> model(std::vector<Json> records, bool hearings, bool arabic);

// A hearing's "scheduled_at" moved to Oman's wall clock (UTC + 4 hours), as a UTC value; none when
// it does not read as a date-time.
std::optional<QDateTime> omanDate(const Json &hearing);

// The hearings of a weekly view. Row values: "omanDate" (invalid when unreadable) and "upcoming"
// (neither cancelled nor closed, so it may lead to its week).
std::unique_ptr<RecordListModel> weekModel(std::vector<Json> hearings, bool arabic);

} // namespace work_rows
} // namespace rarade
