#pragma once

#include "app/core/json.h"

#include <QString>

// The shared display rules of server records: a date and time for the reader's clock, and the
// title of a notification. The text and label of any field are ModulePageState::value_ and
// label_, which build on these.
namespace rarade {

class Strings;

namespace pages {

// An ISO date or date-time in the computer's local time, "05/03/2026 · 09:07"; a bare date is local
// midnight; "—" for none or anything that does not read as a date.
QString dateLabel(const Json *value);
QString dateLabel(const QString &value);

// The title a notification is shown under: its kind's wording where the server's title is a fixed
// English text or says less than the kind.
QString notificationTitle(const Json &record, const Strings &strings);

} // namespace pages
} // namespace rarade
