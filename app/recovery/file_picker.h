#pragma once

#include "app/core/task.h"
#include "app/recovery/manual_recovery_controller.h"

#include <QString>

#include <vector>

class QWidget;

namespace rarade {

// The platform's file picker over parent for files on disk matching nameFilter ("PDF (*.pdf)");
// several lets more than one be chosen. Nothing when the user picked nothing.
Task<std::vector<PickedFile>> pickFilesOnDisk(
    QWidget *parent, QString title, QString nameFilter, bool several);

} // namespace rarade
