#pragma once

#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

// A navigator that goes nowhere and keeps what pages asked of it, in order. A pushed page is kept,
// unshown, until the navigator goes. A push completes at once, with the answer set for its title
// (a named one for its name; null when none).
namespace rarade::test {

struct NavigationRequest {
    enum class Kind { choose, open, openRecord, pushPage, pushNamed };
    Kind kind;
    QString target; // the destination, the page's name or title, or the record's kind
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
    Task<Json> pushPage(QString title, QWidget *page) override
    {
        requests.push_back({ NavigationRequest::Kind::pushPage, title, Json() });
        pushedPages.emplace_back(page);
        const auto answer = pushAnswers.find(title);
        co_return answer == pushAnswers.end() ? Json() : answer->second;
    }
    Task<Json> pushNamed(QString page, PageArgs args) override
    {
        requests.push_back({ NavigationRequest::Kind::pushNamed, page, std::move(args) });
        const auto answer = answers.find(page);
        co_return answer == answers.end() ? Json() : answer->second;
    }

    std::vector<NavigationRequest> requests;
    std::vector<std::unique_ptr<QWidget>> pushedPages;
    std::map<QString, Json> answers;
    // The answers of pushed pages, by their title.
    std::map<QString, Json> pushAnswers;
};

} // namespace rarade::test
