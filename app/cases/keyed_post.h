#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

// The registers' and the procedure periods' writes: a form's body sent once under its key.
namespace rarade {

class ApiClient;

// POSTs body with the form's idempotency key.
Task<> postWithKey(ApiClient &api, QString path, Json body, QString key);

} // namespace rarade
