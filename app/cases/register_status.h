#pragma once

#include "app/core/json.h"
#include "app/ui/kit/office_icons.h"

#include <QColor>
#include <QString>

#include <array>

// The status a work register derives for a hearing or a task from its record and the office day.
namespace rarade {

enum class RegisterStatus { done, pending, late, decision, cancelled };

inline constexpr std::array<RegisterStatus, 5> registerStatuses { RegisterStatus::done,
    RegisterStatus::pending, RegisterStatus::late, RegisterStatus::decision, RegisterStatus::cancelled };

namespace register_status {

// today: the office day "YYYY-MM-DD".
RegisterStatus of(const Json &record, bool hearings, const QString &today);
// The same from what a register's row holds: the status text, the office day of the record's date
// ("—" for none) and whether a hearing awaits its decision.
RegisterStatus of(
    const QString &status, const QString &day, bool needsDecision, bool hearings, const QString &today);
// "done", "pending", "late", "decision", "cancelled".
QString name(RegisterStatus status);
QString label(RegisterStatus status, bool arabic);
// The status's own colour, the same in both palettes: each status reads alike on every register.
QColor colour(RegisterStatus status);
IconGlyph mark(RegisterStatus status);

// The other fixed colours of the work pages, the same in both palettes: the daily bag's statuses
// and its hearings tile, and the mark of a case note.
enum class FixedColour { bagCases, bagDone, bagAlert, bagToday, bagOther, hearingsTile, noteMark };
QColor fixedColour(FixedColour colour);

} // namespace register_status
} // namespace rarade
