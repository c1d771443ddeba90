#pragma once

#include "app/cases/register_status.h"
#include "app/core/clock.h"
#include "app/core/json.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

// A worklist of hearings or tasks: status chips with their counts and one strip per record in
// the owner's order, in the status the client derives for the office day. The chosen chip holds
// while the owner hands in new records.
namespace rarade {

class WrappingRow;

class WorkRegister : public QWidget {
    Q_OBJECT
public:
    using OpenAction = std::function<void(const Json &record)>;

    WorkRegister(std::vector<Json> records, bool arabic, bool hearings, OpenAction onOpen,
        const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    void setRecords(std::vector<Json> records);
    const std::optional<RegisterStatus> &statusFilter() const { return statusFilter_; }
    void setStatusFilter(std::optional<RegisterStatus> status);

    // The strip's title and subtitle of a record.
    static QString title(const Json &record, bool hearings, bool arabic);
    static QString subtitle(const Json &record, bool hearings, bool arabic);

    WrappingRow *chips() const { return chips_; }
    // The strips shown, in order.
    QList<QWidget *> strips() const;

private:
    void rebuild();

    std::vector<Json> records_;
    bool arabic_, hearings_;
    OpenAction onOpen_;
    const Clock &clock_;
    std::optional<RegisterStatus> statusFilter_;
    QVBoxLayout *layout_;
    WrappingRow *chips_ = nullptr;
    QWidget *list_ = nullptr;
};

} // namespace rarade
