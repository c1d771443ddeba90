#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

class QWidget;

// The office owner's document trash: deleted documents, which the server keeps with their versions
// for 30 days, twenty a page in the server's order, and their restore to where they were. One
// restore at a time; while its confirmation is open the list neither reloads nor pages.
namespace rarade::documents {

class DocumentTrashController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 20;
    static inline const QString restoreReason
        = QStringLiteral("Restored by the office owner from the document trash");
    // The model's columns.
    enum Column { Name, Caption };

    explicit DocumentTrashController(PageContext context, QObject *parent = nullptr);

    RecordListModel &model() { return model_; }
    const RecordListModel &model() const { return model_; }
    PagedListController &list() { return *list_; }
    const PagedListController &list() const { return *list_; }
    bool busy() const { return busy_; }

    // Loads page 1; the confirmation and the notice go over page.
    void open(QWidget *page);
    // The shown entry at row: its confirmation, then the restore and the page loaded again.
    void restore(int row);

    // An ISO 8601 date-time in local time as abbreviated weekday, month and day ("Tue, Mar 5"),
    // Western digits in Arabic; "—" when value is missing or no date-time.
    static QString dateText(bool arabic, const std::optional<QString> &value);
    // The two lines under an entry's name: who deleted it and when, and until when it can return.
    static QString caption(bool arabic, const Json &entry);

private:
    Task<> confirmRestore(Json entry, bool onlyOnPage);
    void setBusy(bool busy);

    RecordListModel model_;
    PagedListController *list_;
    QWidget *page_ = nullptr;
    bool busy_ = false;
};

} // namespace rarade::documents
