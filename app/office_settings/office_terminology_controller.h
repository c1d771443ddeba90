#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QObject>

#include <optional>

namespace rarade {

// State and server work of the office terminology page: one page of the office's catalog of
// renameable labels in one catalog language, searched on the server, with edits and resets of one
// label at a time. The list is a paged list (only its latest load may change what is shown); writes
// are serialised by busy, which also holds the pager.
class OfficeTerminologyController : public PageController {
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxLabelLength = 72;
    // The model's columns.
    enum Column { Key, Label, Subtitle, Custom };

    explicit OfficeTerminologyController(PageContext context, QObject *parent = nullptr);

    RecordListModel &model() { return model_; }
    PagedListController &list() { return *list_; }
    const QString &language() const { return language_; }
    bool loading() const { return list_->loading(); }
    bool busy() const { return busy_; }
    // The refusal of the last write; a list load clears it, except the reload after a stale edit.
    const std::optional<QString> &message() const { return message_; }

    // Page 1 of the Arabic catalog with an empty search.
    void open();
    void chooseLanguage(const QString &language);

    // A new label for a catalog entry: trimmed; an empty one sends nothing.
    void saveLabel(const Json &entry, const QString &label);
    void resetLabel(const Json &entry);

signals:
    // The office's labels were installed into the catalog: the page rebuilds its texts.
    void labelsInstalled();

private:
    void setBusy(bool busy);
    Task<> write(Json entry, std::optional<QString> label);
    Task<> refreshLabels();
    void writeFailed(bool edit, const Error &error);

    QString language_ = QStringLiteral("ar");
    RecordListModel model_;
    PagedListController *list_;
    bool busy_ = false;
    bool listLoading_ = false;
    bool keepMessage_ = false;
    std::optional<QString> message_;
};

} // namespace rarade
