#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/typography.h"

#include <QColor>
#include <QString>

class QDialog;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The small widgets and requests the distributions, the registers and the procedure periods share.
namespace rarade {

class ApiClient;
class PageContext;

namespace case_work_widgets {

// POSTs body with the form's idempotency key.
Task<> post(ApiClient &api, QString path, Json body, QString key);

} // namespace case_work_widgets
} // namespace rarade
