#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>

// Choosing the lawyer a record is assigned to: the office's whole user list, read once, offers the
// active lawyers and the office owner.
namespace rarade {

// The reading of the user list and the choice, without widgets.
class OfficeLawyersController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 100;
    // Every read is bounded: an office larger than this is not listed rather than read forever.
    static constexpr int pageLimit = 100;

    OfficeLawyersController(PageContext context, std::optional<QString> initial, QObject *parent = nullptr);

    // The field is shown (answers are applied) or not.
    void setShown(bool shown) { shown_ = shown; }
    // Reads the list again; nothing while a load runs.
    void load();
    // Chooses a lawyer by id; false when no choice is possible now or the id is not offered.
    bool choose(const QString &id);

    // The lawyers offered: the column "name" and the row value "id", each in its text form.
    const RecordListModel &lawyers() const { return *lawyers_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<QString> &selected() const { return selected_; }
    // The name of the offered lawyer with this id, "" when none.
    QString nameOf(const QString &id) const;
    bool canChoose() const { return !loading_ && !error_; }
    // "Choose the assigned lawyer" when required and nothing usable is chosen, else none.
    std::optional<QString> validate(bool required) const;
    // The line under the field: loading, or no lawyers found; empty otherwise.
    QString helpText() const;

private:
    Task<> read();
    // The row of the offered lawyer with this id, -1 when none.
    int rowOf(const QString &id) const;
    void failed(const Error &error);

    bool shown_ = false;
    RecordListModel *lawyers_;
    bool loading_ = true;
    bool running_ = false;
    std::optional<QString> error_;
    std::optional<QString> selected_;
};

} // namespace rarade
