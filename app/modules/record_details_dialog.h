#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"

#include <QDialog>

// The read-only details of one record: each plain field under its label, in the record's order,
// without ids, lists or maps.
namespace rarade {

class RecordDetailsDialog : public QDialog {
    Q_OBJECT
public:
    RecordDetailsDialog(
        const Strings &strings, const QString &pageModule, const Json &record, QWidget *parent = nullptr);

    // The (label, value) blocks shown, in order.
    const std::vector<std::pair<QString, QString>> &blocks() const { return blocks_; }

private:
    std::vector<std::pair<QString, QString>> blocks_;
};

} // namespace rarade
