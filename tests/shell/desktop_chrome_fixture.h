#pragma once

#include "app/shell/desktop_actions.h"
#include "app/shell/desktop_refreshes.h"
#include "app/shell/literal_desktop.h"
#include "app/shell/shell_pages.h"
#include "app/ui/notices.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

// The desktop chrome inside the main shell, driven by its page's messages on a fake web view: what
// it painted, the pages it pushed through the shell, and probe makers of the module page and the
// execution register that record what the chrome ran on them once they are ready.
namespace rarade::test {

// What the chrome ran on a probe page, as "newCase", "openRecord <id> <key>", "action <id>", ...
struct ProbeActions final : ChromeModuleActions, ChromeRegisterActions {
    explicit ProbeActions(QStringList *ran)
        : ran_(ran)
    {
    }
    Task<> newCase() override { return note(u"newCase"_qs); }
    Task<> newClient() override { return note(u"newClient"_qs); }
    Task<> newTask() override { return note(u"newTask"_qs); }
    Task<> newSession() override { return note(u"newSession"_qs); }
    Task<> weekly() override { return note(u"weekly"_qs); }
    Task<> openTaskDistribution() override { return note(u"openTaskDistribution"_qs); }
    Task<> openRecord(Json record, QString key) override
    {
        return note(u"openRecord "_qs + json::text(record, "id").value_or(QString()) + u' ' + key);
    }
    Task<> add() override { return note(u"add"_qs); }
    Task<> action(Json record) override
    {
        return note(u"action "_qs + json::text(record, "id").value_or(QString()));
    }
    Task<> history(Json record) override
    {
        return note(u"history "_qs + json::text(record, "id").value_or(QString()));
    }

    Task<> note(QString what)
    {
        ran_->push_back(std::move(what));
        co_return;
    }
    QStringList *ran_;
};

class DesktopChromeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        probe({ "OfficeFaqPage" });
    }

    // The probe makers: each page made is a label "probe-module-<key>" or "probe-register" that
    // stays until readyProbe() hands the chrome its actions.
    void probeMakers()
    {
        pages_.setChromeModulePage([this](const PageContext &, const QString &key,
                                       std::function<void(ChromeModuleActions &)> onReady, QWidget *parent) {
            auto *page = new QLabel(key, parent);
            page->setObjectName(u"probe-module-"_qs + key);
            probePages_.push_back(page);
            moduleReady_ = std::move(onReady);
            return page;
        });
        pages_.setChromeExecutionRegister(
            [this](
                const PageContext &, std::function<void(ChromeRegisterActions &)> onReady, QWidget *parent) {
                auto *page = new QLabel(u"register"_qs, parent);
                page->setObjectName(u"probe-register"_qs);
                probePages_.push_back(page);
                registerReady_ = std::move(onReady);
                return page;
            });
    }
    // The last probe page made says it is ready.
    void readyProbe()
    {
        if (moduleReady_) {
            auto ready = std::exchange(moduleReady_, {});
            ready(probeActions_);
        } else if (registerReady_) {
            auto ready = std::exchange(registerReady_, {});
            ready(probeActions_);
        }
        settle();
    }

    LiteralDesktop &desktop() const { return *shell_->desktop(); }
    LiteralDesktopController &chrome() const { return desktop().controller(); }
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
    // The pages pushed over the shell now, by the title of their bar.
    QStringList pushedTitles() const
    {
        QStringList titles;
        for (QLabel *title : window_->findChildren<QLabel *>(u"pushed-page-title"_qs)) {
            titles << title->text();
        }
        return titles;
    }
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

    QStringList ran_;
    ProbeActions probeActions_ { &ran_ };
    std::vector<QPointer<QWidget>> probePages_;
    std::function<void(ChromeModuleActions &)> moduleReady_;
    std::function<void(ChromeRegisterActions &)> registerReady_;
};

} // namespace rarade::test
