// The host the shell's creator may put around the whole application of a normal run: it gets the
// session and a builder of the application, and the bootstrap's root follows each build.
#include "app/net/session/token_vault.h"
#include "app/shell/biometric_gate.h"
#include "app/shell/bootstrap_app.h"
#include "app/shell/rarade_app.h"
#include "app/shell/session_hosts.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::processUntil;

// The empty list is given without any lookup, so start-up does not depend on the network of the
// machine running the test.
Task<QStringList> noServers()
{
    co_return QStringList();
}

class ApplicationHostTest : public ::testing::Test {
protected:
    // Returns with the root already built, so callers may use root() at once. The check inside is
    // an EXPECT because the ASSERT macros return void and cannot stand in a function that returns
    // a reference.
    BootstrapApp &boot(ApplicationHost host)
    {
        BootstrapOptions options;
        options.vault = std::make_shared<MemoryVault>();
        options.clock = &time_;
        options.timers = &time_;
        options.discovery = [](QString) { return noServers(); };
        options.applicationHost = std::move(host);
        app_ = std::make_unique<BootstrapApp>(std::nullopt, nullptr, std::move(options));
        app_->resize(800, 600);
        app_->show();
        EXPECT_TRUE(processUntil([this] { return app_->root() != nullptr; }));
        return *app_;
    }
    void TearDown() override
    {
        // The application goes while time_, which it holds as clock and timer source, still lives;
        // the 20 ms of event loop afterwards let deferred work finish inside the test that caused
        // it.
        app_.reset();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    ManualTime time_;
    std::unique_ptr<BootstrapApp> app_;
};

// The application as the bootstrap builds it: the root in the lock gate in the autosave host.
::testing::AssertionResult builtAround(QWidget *root, QWidget *application)
{
    // The order of the checks matters: qobject_cast gives null for a null parent, so the second
    // check stops the expression before the third one would go through a missing gate.
    if (!qobject_cast<RaradeApp *>(root) || !qobject_cast<BiometricGate *>(root->parentWidget())
        || root->parentWidget()->parentWidget() != application
        || !qobject_cast<WordAutoSaveHost *>(application)) {
        return ::testing::AssertionFailure() << "not the autosave host, the lock gate and the root";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ApplicationHostTest, WithoutAHostTheApplicationShowsAlone)
{
    BootstrapApp &app = boot(nullptr);
    QWidget *application = app.root()->parentWidget()->parentWidget();
    EXPECT_TRUE(builtAround(app.root(), application));
    EXPECT_EQ(application->parentWidget(), &app);
}

TEST_F(ApplicationHostTest, TheHostBuildsTheApplicationAndTheRootFollowsEachBuild)
{
    AppSession *given = nullptr;
    TimerSource *timers = nullptr;
    ApplicationView build;
    QPointer<QWidget> host;
    BootstrapApp &app = boot(
        [&](AppSession &session, ApplicationView makeApplication, TimerSource &runTimers, QWidget *parent) {
            given = &session;
            timers = &runTimers;
            // The builder is kept beyond the host's call, as the test calls it a second time after
            // boot has returned.
            build = makeApplication;
            host = new QWidget(parent);
            auto *layout = new QVBoxLayout(host);
            layout->addWidget(makeApplication(host));
            return host.data();
        });
    EXPECT_EQ(given, &app.session());
    EXPECT_EQ(timers, &time_);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->parentWidget(), &app);
    QPointer<QWidget> first = app.root();
    EXPECT_TRUE(builtAround(first, first->parentWidget()->parentWidget()));
    EXPECT_EQ(first->parentWidget()->parentWidget()->parentWidget(), host);

    // As a host does when it shows the application anew.
    delete first->parentWidget()->parentWidget();
    // Deleting the autosave host deletes the gate and the root with it, as its child widgets. The
    // bootstrap must then report no root instead of a dangling pointer.
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(app.root());
    // Only the builder is called here; nothing tells the bootstrap about the new widget, so root()
    // can follow only if the builder itself records each build.
    QWidget *again = build(host);
    EXPECT_TRUE(builtAround(app.root(), again));
}

} // namespace
} // namespace rarade
