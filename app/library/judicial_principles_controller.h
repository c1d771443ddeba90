#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <memory>
#include <optional>

// The work of the judicial principles page: every load asks the library's access settings first,
// so that a change by the platform owner holds from the next search or page turn, then one page of
// principles; only the latest load may change what is shown.
namespace rarade {

class RecordListModel;

class JudicialPrinciplesController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 20;

    explicit JudicialPrinciplesController(PageContext context, QObject *parent = nullptr);
    ~JudicialPrinciplesController() override;

    // A new search from the first result.
    void search(const QString &text);
    void previous();
    void next();

    // The shown principles: each record with the values its card shows, converted as they load.
    RecordListModel &items() const { return *items_; }
    int offset() const { return offset_; }
    qint64 total() const { return total_; }
    bool loading() const { return loading_; }
    bool enabled() const { return enabled_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    bool canSearch() const { return !loading_ && enabled_; }
    bool canGoBack() const;
    bool canGoOn() const;
    // "first–last / total" of the shown page.
    QString range() const;

    QString lockedText() const;
    QString failedText() const;

private:
    Task<> load();
    Task<Json> get(QString path, std::optional<url::QueryItems> query);
    void start();

    std::unique_ptr<RecordListModel> items_;
    QString query_;
    int offset_ = 0;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool loading_ = false;
    bool enabled_ = false;
    std::optional<QString> errorText_;
};

} // namespace rarade
