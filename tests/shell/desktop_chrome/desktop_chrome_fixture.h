#pragma once

#include "app/shell/desktop_chrome/desktop_actions.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/desktop_chrome/desktop_refreshes.h"
#include "app/shell/shell_pages.h"
#include "app/ui/notices.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

// The desktop chrome inside the main shell, driven by its page's messages on a fake web view: what
// it painted, what the server was asked and whether a refresh is under way.
namespace rarade::test {

class DesktopChromeTest : public ShellTest {
protected:
    DesktopChrome &desktop() const { return *shell_->desktop(); }
    DesktopChromeController &chrome() const { return desktop().controller(); }
    FakeChromeView &view() const { return *chromes_.last(); }
    FakeChromeRecord &record() const { return chromes_.lastRecord(); }

    void post(const Json &message)
    {
        view().post(message);
        settle();
    }
    void post(const char *message) { post(json::parse(QByteArray(message))); }
    // Until the condition holds (the fake server answers on its own thread).
    static bool until(
        const std::function<bool()> &condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return processUntil(condition, limit);
    }

    // The state objects painted, in order.
    std::vector<Json> painted() const
    {
        std::vector<Json> out;
        for (const QString &script : record().scriptsStarting(u"raradeReceive("_qs)) {
            out.push_back(json::parse(script.mid(14, script.size() - 16).toUtf8()));
        }
        return out;
    }
    int paints() const { return int(record().scriptsStarting(u"raradeReceive("_qs).size()); }
    // The query of a request as "name=value" items, decoded.
    static QStringList query(const FakeRequest &request)
    {
        QStringList items;
        for (const QByteArray &item : request.query.split('&')) {
            if (!item.isEmpty()) {
                items << QUrl::fromPercentEncoding(item);
            }
        }
        return items;
    }
    // The (decoded) query of each GET of a path, in order.
    std::vector<QStringList> queries(const QByteArray &path) const
    {
        std::vector<QStringList> out;
        for (const FakeRequest &request : requestsTo(path, "GET")) {
            out.push_back(query(request));
        }
        return out;
    }
    size_t asked(const QByteArray &path, const QByteArray &method = "GET") const
    {
        return requestsTo(path, method).size();
    }
    // No refresh of the chrome is under way.
    bool quiet() const
    {
        return !chrome().refreshes().loadingDeadlines() && !chrome().refreshes().headerBusy();
    }
    NoticeBoard *notices() { return NoticeBoard::of(window_.get(), time_); }
};

} // namespace rarade::test
