#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"

// The office network facts of this computer: its interfaces' kinds and the inventory of the
// devices on its office LAN. Never fails: an interface list the system refuses gives the fallback
// facts, a failed inventory its failed form. Takes up to about 30 s.
namespace rarade {

struct OfficeNetwork;

Task<Json> inspectLocalOfficeNetwork(const OfficeNetwork &network, TimerSource &timers);

} // namespace rarade
