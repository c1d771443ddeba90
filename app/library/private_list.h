#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The versioned list the private library and the source directory hold: read whole from the
// server, kept with its version for the next write, and shown through a filter and a search.
namespace rarade {

class RecordListModel;
struct RowValueSpec;

class PrivateListController : public PageController {
    Q_OBJECT

public:
    ~PrivateListController() override;

    // The shown records, each with the values of its row, in the server's order.
    RecordListModel &references() const { return *shown_; }
    qint64 version() const { return version_; }
    const QString &searchText() const { return search_; }
    const std::optional<QString> &errorText() const { return errorText_; }

    void setSearchText(const QString &text);
    void refresh();

protected:
    PrivateListController(
        PageContext context, QString path, std::vector<RowValueSpec> values, QObject *parent);

    // Whether a record shows under the page's filter and search text.
    virtual bool shows(const Json &record) const = 0;
    virtual QString loadFailedText() const = 0;
    // The rest of a well-formed answer, read before the list is shown again.
    virtual void took(const Json &) { }

    // Reads the list: only an answer whose "items" is a list and whose "version" an integer changes
    // what is held; anything else becomes the load failure text.
    Task<> load();
    void refilter();

    std::optional<QString> errorText_;

private:
    QString path_;
    std::unique_ptr<RecordListModel> shown_;
    std::vector<Json> entries_;
    qint64 version_ = 0;
    QString search_;
};

} // namespace rarade
