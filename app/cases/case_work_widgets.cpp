/*
 * Wraps the client's post() in a task that catches nothing, so a failure reaches whoever awaits
 * it; the client is held by reference and must outlive that task.
 */
#include "app/cases/case_work_widgets.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::case_work_widgets {

Task<> post(ApiClient &api, QString path, Json body, QString key)
{
    ApiClientWriteOptions options { .key = std::move(key) };
    co_await api.post(std::move(path), std::move(body), std::move(options));
}

} // namespace rarade::case_work_widgets
