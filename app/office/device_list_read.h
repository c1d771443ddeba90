#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <optional>
#include <tuple>
#include <vector>

namespace rarade {

class PageController;

// A list the devices module reads beside its rows (the enrollment requests, the transfers), read
// again after each decision or on a press: only the newest read still made for the session it
// started in applies, so a slow earlier answer cannot bring back what a later one replaced.
class DeviceListRead {
public:
    struct Answer {
        // Set when the read succeeded.
        std::optional<std::vector<Json>> records;
        // The user text of a failed read.
        QString failure;
    };

    // The records of path, or its failure text; none when a newer read started meanwhile or the
    // server, office or user changed.
    Task<std::optional<Answer>> read(const PageController &controller, QString path);

private:
    using Identity = std::tuple<QString, QString, QString>;
    static Identity identity(const PageController &controller);

    quint64 reads_ = 0;
};

} // namespace rarade
