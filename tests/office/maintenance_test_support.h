#pragma once

#include "tests/office/shown_form.h"
#include "tests/support/run_to_end.h"
#include "tests/support/scripted_governance.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// What the maintenance tests share: governance steps whose proofs are kept and answered from a
// queue (a fixed proof id once it runs dry) and whose consent reviews are kept and answered true.
namespace rarade::test {

using MaintenanceGovernance = ScriptedGovernance;

} // namespace rarade::test
