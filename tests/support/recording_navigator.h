#pragma once

#include "app/ui/navigator.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <vector>

// A navigator that goes nowhere and keeps what pages asked of it, in order.
namespace rarade::test {

struct NavigationRequest {
    enum class Kind { choose, open, openRecord };
    Kind kind;
    QString target; // the destination, the page's name or the record's kind
    Json args; // the page's arguments; for a record {"id": id}
    bool operator==(const NavigationRequest &) const = default;
};

class RecordingNavigator final : public Navigator {
public:
    void choose(const QString &destination) override
    {
        requests.push_back({ NavigationRequest::Kind::choose, destination, Json() });
    }
    void open(const QString &page, const PageArgs &args) override
    {
        requests.push_back({ NavigationRequest::Kind::open, page, args });
    }
    void openRecord(const QString &kind, const QString &id) override
    {
        requests.push_back(
            { NavigationRequest::Kind::openRecord, kind, Json { { "id", id.toStdString() } } });
    }

    std::vector<NavigationRequest> requests;
};

} // namespace rarade::test
