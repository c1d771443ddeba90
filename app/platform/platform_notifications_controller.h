#pragma once

#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

namespace rarade {

// The feed's bulletins as the notifications page lists them: "title" and "body".
class PlatformNotificationsController : public PageController {
    Q_OBJECT
public:
    explicit PlatformNotificationsController(PageContext context, QObject *parent = nullptr);

    void start();
    Task<> load();

    RecordListModel &items() const { return *items_; }
    const QString &error() const { return error_; }

private:
    RecordListModel *items_;
    QString error_;
    bool started_ = false;
    int generation_ = 0;
};

} // namespace rarade
