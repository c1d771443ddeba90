#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The work of the official updates page: reads what the server's watch over the official sources
// found, one read at a time, and keeps the last record on screen when a read fails.
namespace rarade {

class RecordListModel;

class OfficialUpdatesController : public PageController {
    Q_OBJECT

public:
    explicit OfficialUpdatesController(PageContext context, QObject *parent = nullptr);
    ~OfficialUpdatesController() override;

    // Reads the record again; nothing while a read runs.
    void load();

    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    // The watched sources: "name", "url", "last_success" (the text the card shows) and "error", with
    // the row value "health" ("none", "error" or "ok").
    RecordListModel &sources() const { return *sources_; }
    // The discovered items: "title", "url", "discovered_at" and "change" (the text of the change).
    RecordListModel &items() const { return *items_; }

private:
    Task<> fetch();

    std::unique_ptr<RecordListModel> sources_;
    std::unique_ptr<RecordListModel> items_;
    bool busy_ = false;
    std::optional<QString> errorText_;
};

} // namespace rarade
