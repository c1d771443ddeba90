#pragma once

#include "app/core/json.h"
#include "app/ui/kit/chrome_web_view.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A web view without a web engine: it records the page it was given and every script run in it,
// answers each script with the value the test's answer gives (null without one), can hold one
// script open until released, posts the page's messages when a test says so, and can fail as a
// broken engine would. What it recorded outlives it, so a test can look after the view went.
namespace rarade::test {

// The value a script completes with, given its text.
using FakeScriptAnswer = std::function<Json(const QString &script)>;

struct FakeChromeRecord {
    QStringList loads;
    QStringList scripts;
    FakeScriptAnswer answer;
    // The next script stays open until released.
    bool holdNext = false;
    std::optional<Completion<Json>> held;

    // Ends the script held open; true when one was.
    bool release()
    {
        if (!held) {
            return false;
        }
        Completion<Json> open = *held;
        held.reset();
        open.complete(Json());
        return true;
    }
    // The scripts that start with prefix, in order.
    QStringList scriptsStarting(const QString &prefix) const
    {
        return scripts.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
    }
};

class FakeChromeView : public ChromeWebView {
public:
    FakeChromeView(QWidget *parent, std::shared_ptr<FakeChromeRecord> record, bool failLoad)
        : record_(std::move(record))
        , failLoad_(failLoad)
        , widget_(new QWidget(parent))
    {
        widget_->setObjectName(QStringLiteral("fake-chrome-view"));
    }
    ~FakeChromeView() override { delete widget_; }

    QWidget *widget() override { return widget_; }
    void load(const QString &html) override
    {
        record_->loads.push_back(html);
        if (failLoad_) {
            emit failed();
        }
    }
    Task<Json> runScript(QString script) override
    {
        std::shared_ptr<FakeChromeRecord> record = record_;
        record->scripts.push_back(script);
        Json value = record->answer ? record->answer(script) : Json();
        if (record->holdNext) {
            record->holdNext = false;
            record->held = Completion<Json>();
            Completion<Json> held = *record->held;
            co_await held;
        }
        co_return value;
    }

    void post(const QString &message) { emit posted(message); }
    void post(const Json &message) { emit posted(QString::fromUtf8(json::compact(message))); }
    void fail() { emit failed(); }
    FakeChromeRecord &record() const { return *record_; }

private:
    std::shared_ptr<FakeChromeRecord> record_;
    bool failLoad_;
    QPointer<QWidget> widget_;
};

// What the desktop chrome's page posts once it has loaded: ready, then the native surface over the
// whole chrome of this size, painted with its font.
inline void postLoadedChromePage(FakeChromeView &view, int width = 1000, int height = 1000)
{
    const QString bounds = QStringLiteral(R"({"action":"bounds","left":0,"top":0,"width":%1,"height":%2,)"
                                          R"("viewportWidth":%1,"viewportHeight":%2})")
                               .arg(width)
                               .arg(height);
    for (const QString &message :
        { QStringLiteral(R"({"action":"ready"})"), QStringLiteral(R"({"action":"surface","native":true})"),
            bounds, QStringLiteral(R"({"action":"paintReady","font":true})") }) {
        view.post(message);
    }
}

// Makes fake views and keeps what each recorded: the last one made is the chrome's now.
class FakeChromeViews {
public:
    ChromeWebViewMaker maker()
    {
        return [this](QWidget *parent) -> std::unique_ptr<ChromeWebView> {
            if (refuse) {
                return nullptr;
            }
            records_.push_back(std::make_shared<FakeChromeRecord>());
            records_.back()->answer = answer;
            auto view = std::make_unique<FakeChromeView>(parent, records_.back(), failLoads);
            views_.push_back(view.get());
            return view;
        };
    }
    int made() const { return int(views_.size()); }
    // Null when none was made or the last one is gone.
    FakeChromeView *last() const { return views_.empty() ? nullptr : views_.back().data(); }
    FakeChromeRecord &lastRecord() const { return *records_.back(); }

    // The maker makes no view.
    bool refuse = false;
    // The views made fail their load.
    bool failLoads = false;
    // What the scripts of the views made from now on complete with.
    FakeScriptAnswer answer;

private:
    std::vector<QPointer<FakeChromeView>> views_;
    std::vector<std::shared_ptr<FakeChromeRecord>> records_;
};

} // namespace rarade::test
