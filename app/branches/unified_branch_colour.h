#pragma once

#include "app/core/json.h"

#include <QColor>
#include <QString>

#include <cstdint>

// The colour a linked branch's records carry, worked out from the branch's serial alone, so that
// every record of one branch reads alike on every computer.
namespace rarade::branch_colour {

inline constexpr int hueCount = 18;

// The record's "source_serial" as text whatever its type; "null" when it has none.
QString serialText(const Json &record);
// h = 31 h + u over the text's UTF-16 units, kept to its low 31 bits.
std::int64_t hash(const QString &serial);
// Which of the 18 hues the record takes.
int index(const Json &record);
// The dark shade of hue `index` (red, pink, purple, ... blue grey).
QColor shade(int index);

} // namespace rarade::branch_colour
