#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/shell/biometric_gate.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using namespace std::chrono_literals;

// A session whose principal the test sets, as sign-in and sign-out would, with listeners told.
class SwitchingSession : public AppSession {
public:
    SwitchingSession()
        : AppSession(std::make_unique<ApiClient>(std::make_shared<MemoryVault>()))
    {
        api().setInProcessAddress(u"https://office.example:8443"_qs, u"12345"_qs);
    }
    void become(std::optional<Json> principal)
    {
        setPrincipal(std::move(principal));
        notifyListeners();
    }
};

class BiometricGateTest : public ::testing::Test {
protected:
    BiometricGate &gate()
    {
        auto *child = new QLineEdit;
        gate_ = std::make_unique<BiometricGate>(session_, child,
            BiometricGate::Options { .idleLimit = 3600s, .clock = &time_, .timers = &time_ });
        gate_->show();
        return *gate_;
    }

    ManualTime time_;
    SwitchingSession session_;
    std::unique_ptr<BiometricGate> gate_;
};

TEST_F(BiometricGateTest, TheKeyFollowsTheSignedInUserAndTheChildStaysShown)
{
    auto &shown = gate();
    // Signed out from the start: nothing to load, and the child is shown all the same.
    EXPECT_TRUE(shown.preferenceKey().isEmpty());
    EXPECT_TRUE(shown.child()->isVisible());
    const struct {
        const char *step;
        std::optional<Json> principal;
        QString key;
        bool fresh;
    } steps[] = {
        { "sign in", test::userPrincipal(7), u"biometric_unlock:https://office.example:8443:12345:7"_qs,
            true },
        { "sign out", std::nullopt, QString(), false },
        { "sign in as another", test::userPrincipal(9),
            u"biometric_unlock:https://office.example:8443:12345:9"_qs, true },
    };
    quint64 generation = shown.generation();
    for (const auto &step : steps) {
        session_.become(step.principal);
        EXPECT_EQ(shown.preferenceKey(), step.key) << step.step;
        EXPECT_EQ(shown.generation(), ++generation) << step.step;
        EXPECT_EQ(shown.lastReloadFresh(), step.fresh) << step.step;
        EXPECT_FALSE(shown.locked()) << step.step;
        EXPECT_TRUE(shown.child()->isVisible()) << step.step;
    }
    // The same user again loads nothing.
    session_.become(test::userPrincipal(9));
    EXPECT_EQ(shown.generation(), generation);
    BiometricChanges::instance().bump();
    EXPECT_EQ(shown.generation(), generation + 1);
}

TEST_F(BiometricGateTest, AnHourWithoutKeysLeavesThePageUsable)
{
    session_.become(test::userPrincipal(7));
    auto &shown = gate();
    EXPECT_FALSE(shown.lastReloadFresh());
    auto *field = static_cast<QLineEdit *>(shown.child());
    QApplication::setActiveWindow(&shown);
    field->setFocus();
    // Keys as the window system delivers them, through the window.
    QWindow *window = shown.windowHandle();
    time_.advance(10s);
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(shown.lastActivity(), 10s);
    time_.advance(2h);
    EXPECT_FALSE(shown.locked());
    EXPECT_TRUE(field->isVisible());
    QTest::keyClick(window, Qt::Key_B);
    EXPECT_EQ(field->text(), u"ab"_qs);
    EXPECT_EQ(shown.lastActivity(), 7210s);
    // Keys while the application is hidden are not activity; once it is back they are.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
    time_.advance(5s);
    QTest::keyClick(window, Qt::Key_C);
    EXPECT_EQ(shown.lastActivity(), 7210s);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_EQ(shown.lastActivity(), 7215s);
    EXPECT_FALSE(shown.locked());
    // The 15 s check keeps running for the gate's whole life, and stops with it.
    EXPECT_EQ(time_.pendingTimers(), 1);
    gate_.reset();
    EXPECT_EQ(time_.pendingTimers(), 0);
}

} // namespace
} // namespace rarade
