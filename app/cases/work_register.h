#pragma once

#include "app/cases/register_rows.h"
#include "app/cases/register_status.h"
#include "app/core/clock.h"
#include "app/core/json.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

// A worklist of hearings or tasks: status chips with their counts and one strip per record in
// the owner's order, in the status the client derives for the office day. It draws the rows of its
// model (work_rows::model) and draws again whenever the owner loads other records into it; the
// chosen chip holds.
namespace rarade {

class WrappingRow;

class WorkRegister : public QWidget {
    Q_OBJECT
public:
    using OpenAction = std::function<void(const Json &record)>;

    // records: the register's model, which it takes as its child.
    WorkRegister(std::unique_ptr<RecordListModel> records, bool arabic, bool hearings, OpenAction onOpen,
        const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    RecordListModel &records() const { return *records_; }
    const std::optional<RegisterStatus> &statusFilter() const { return statusFilter_; }
    void setStatusFilter(std::optional<RegisterStatus> status);

    WrappingRow *chips() const { return chips_; }
    // The strips of the page shown, in order: at most one page of LocalResultsPage::pageSize.
    QList<QWidget *> strips() const;

private:
    void rebuild();

    RecordListModel *records_;
    bool arabic_, hearings_;
    OpenAction onOpen_;
    const Clock &clock_;
    std::optional<RegisterStatus> statusFilter_;
    QVBoxLayout *layout_;
    WrappingRow *chips_ = nullptr;
    QWidget *list_ = nullptr;
    // Tells each drawn list apart, so that a new one starts on its first page.
    quintptr listId_ = 0;
};

} // namespace rarade
