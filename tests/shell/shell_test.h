#pragma once

#include "app/net/demo/demo_office_session.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/page_test.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <vector>

// The main shell's fixture: the page test's server, session and hand-driven time, the shell in a
// window of a chosen width, its own deep links, and a registry whose probe pages record what they
// were made with. A wide window's desktop chrome runs on fake web views whose page, once shown,
// reserves the whole chrome for the native page; navigate() walks it as the page's links do.
namespace rarade::test {

// A permissions list of the names in one text, space between.
inline Json permissions(const char *names)
{
    Json list = Json::array();
    for (const QString &name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        list.push_back(json::toStd(name));
    }
    return list;
}

// A registered dialog's opener run over caller with args, as a page that opens it by name runs it;
// *done turns true when it has ended.
inline Task<> runRegisteredDialog(
    const ShellPages::DialogOpener *opener, QWidget *caller, PageContext context, Json args, bool *done)
{
    co_await (*opener)(caller, context, args);
    *done = true;
}
inline void openRegisteredDialog(
    const ShellPages::DialogOpener *opener, QWidget *caller, PageContext context, Json args, bool *done)
{
    launch(caller, runRegisteredDialog(opener, caller, std::move(context), std::move(args), done),
        [](const std::exception &) {});
}

// What a probe page was made with.
struct ProbeMade {
    QString name;
    Json args;
};

template<class Base> class ShellFixture : public Base {
protected:
    void TearDown() override
    {
        window_.reset();
        Base::TearDown();
    }

    // Registers a probe page under each name: a label named "probe-<name>".
    void probe(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const QString pageName = QLatin1String(name);
            std::vector<ProbeMade> *made = &made_;
            pages_.addPage(
                pageName, [made, pageName](const PageContext &, const PageArgs &args, QWidget *parent) {
                    made->push_back({ pageName, args });
                    auto *label = new QLabel(pageName, parent);
                    label->setObjectName(u"probe-"_qs + pageName);
                    return label;
                });
        }
    }

    // Signs the session in as the demo office (its owner or its visitor).
    void openDemo(bool owner)
    {
        this->session_ = std::make_unique<PublicDemoOfficeSession>(
            [] { return noExit(); }, PublicDemoOfficeSession::Options { .ownerPreview = owner });
    }

    MainShell &openShell(int width = 1280)
    {
        window_ = std::make_unique<QWidget>();
        window_->setLayoutDirection(
            QLatin1String(this->language_) == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        MainShellOptions options;
        options.clock = &this->time_;
        options.timers = &this->time_;
        options.deepLinks = &links_;
        QStringList *notices = &this->notices_;
        options.notices = [notices](QWidget *, const QString &text) { notices->append(text); };
        // Whatever the registry registered: no web engine runs here unless a test gives one.
        pages_.setChromeViewMaker(noChromeViews_ ? ChromeWebViewMaker()
                : chromeViews_                   ? chromeViews_
                                                 : chromes_.maker());
        pages_.setIntercomMediaViewMaker(intercomMediaViews_);
        options.chromePage = chromePagePath_.isEmpty() ? chromePage() : chromePagePath_;
        options.onAppearance = onAppearance_;
        options.theme = theme_;
        shell_ = new MainShell(
            *this->session_, Strings(QString::fromLatin1(this->language_)), pages_, options, window_.get());
        layout->addWidget(shell_);
        window_->resize(width, 720);
        window_->show();
        settle();
        showChrome();
        return *shell_;
    }

    void resize(int width)
    {
        window_->resize(width, 720);
        settle();
        showChrome();
    }

    // The chrome's page text as the fake views get it.
    static QString chromePage()
    {
        const QString path = QDir::temp().filePath(u"rarade-test-chrome-page.html"_qs);
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.write("<html><body>chrome</body></html>");
        }
        return path;
    }

    // The page of the desktop chrome now shown, as a loaded page would: ready, then the native
    // surface over the whole chrome, painted with its font. Nothing in a narrow window.
    void showChrome()
    {
        DesktopChrome *desktop = shell_ ? shell_->desktop() : nullptr;
        auto *view = desktop ? dynamic_cast<FakeChromeView *>(desktop->view()) : nullptr;
        if (!view || !autoShowChrome_ || view->property("shown").toBool()) {
            return;
        }
        view->setProperty("shown", true);
        postLoadedChromePage(*view);
        settle();
    }

    // The chrome's page asks for the destination, as its navigation does.
    void navigate(const QString &key)
    {
        DesktopChrome *desktop = shell_->desktop();
        ASSERT_TRUE(desktop && desktop->view()) << "no desktop chrome to navigate in";
        Json message = Json::object();
        message["action"] = "navigate";
        message["key"] = json::toStd(key);
        static_cast<FakeChromeView *>(desktop->view())->post(message);
        settle();
        showChrome();
    }

    // Lets queued rebuilds and posted deletions run.
    static void settle() { test::settleWidgets(); }

    template<class W = QWidget> W *find(const QString &name) const
    {
        return window_->template findChild<W *>(name);
    }
    template<class W = QWidget> W *shown(const QString &name) const
    {
        for (W *widget : window_->template findChildren<W *>(name)) {
            if (widget->isVisibleTo(window_.get())) {
                return widget;
            }
        }
        return nullptr;
    }
    // The objects named prefix..., visible, in the order they appear.
    QStringList shownNames(const QString &prefix) const
    {
        QStringList names;
        for (QWidget *widget : window_->findChildren<QWidget *>()) {
            if (widget->objectName().startsWith(prefix) && widget->isVisibleTo(window_.get())) {
                names.push_back(widget->objectName().mid(prefix.size()));
            }
        }
        return names;
    }

    static Task<> noExit() { co_return; }

    ShellPages pages_;
    FakeChromeViews chromes_;
    // The shell gets no web view maker at all.
    bool noChromeViews_ = false;
    // Web views of another kind than the fakes (the real engine's).
    ChromeWebViewMaker chromeViews_;
    // The intercom's media views; none unless a test gives its own, so calls have no audio.
    ChromeWebViewMaker intercomMediaViews_;
    // Another page text than the fake views' own.
    QString chromePagePath_;
    // openShell, resize and navigate show the chrome's page as a loaded one would.
    bool autoShowChrome_ = true;
    // The shell's theme; none: the window's.
    std::optional<Theme> theme_;
    // The shell's palette switch.
    std::function<void()> onAppearance_;
    std::vector<ProbeMade> made_;
    LaunchDeepLinks links_;
    std::unique_ptr<QWidget> window_;
    MainShell *shell_ = nullptr;
};

using ShellTest = ShellFixture<PageTest>;

} // namespace rarade::test
