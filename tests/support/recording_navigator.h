#pragma once

#include "app/ui/page/navigator.h"
#include "app/ui/page/page_result.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

// A navigator that goes nowhere and keeps what pages asked of it, in order. A pushed page is kept,
// unshown, until the navigator goes. A push completes at once (unless holdPushes) with the answer
// set for its title; a named one with the answer set for its name (null when none).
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
        PageResult *ending = holdPushes ? dynamic_cast<PageResult *>(page) : nullptr;
        if (!ending) {
            const auto answer = pushAnswers.find(title);
            co_return answer == pushAnswers.end() ? Json() : answer->second;
        }
        // As the shell's frame: the page that finishes goes, and its push completes with its answer.
        Completion<Json> closed;
        ending->watchFinish([this, page, closed](const Json &result) {
            if (closed.isDone()) {
                return;
            }
            for (auto &kept : pushedPages) {
                if (kept.get() == page) {
                    // On the next turn, out of the page's own call; deleteLater would wait for an
                    // event loop that the tests never start.
                    QMetaObject::invokeMethod(
                        qApp, [gone = QPointer<QWidget>(kept.release())] { delete gone.data(); },
                        Qt::QueuedConnection);
                }
            }
            closed.complete(result);
        });
        QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(Json()); });
        co_return co_await closed;
    }
    // The shell's back button on a held page: it goes, with no answer, when it may leave.
    bool back(QWidget *page)
    {
        PageResult *ending = dynamic_cast<PageResult *>(page);
        if (!ending || !ending->canLeave()) {
            return false;
        }
        ending->finish(Json());
        return true;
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
    // Set: a pushed page that answers (PageResult) is held until it finishes or is destroyed, and
    // its push completes with its answer.
    bool holdPushes = false;
};

} // namespace rarade::test
