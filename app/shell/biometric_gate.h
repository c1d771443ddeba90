#pragma once

#include "app/core/clock.h"

#include <QObject>
#include <QWidget>

// The place of the idle app lock between the Word autosave host and the application root. It
// follows the signed-in user (the per-user preference key), the application's lifecycle and the
// keyboard, and checks every 15 s whether the idle limit has passed. The lock engages only while
// the user's unlock preference is on, and no user has one here: the gate always shows its child.
namespace rarade {

class AppSession;

// Signals a change of an unlock preference; the gate reloads when it fires. Nothing changes it yet.
class BiometricChanges : public QObject {
    Q_OBJECT

public:
    static BiometricChanges &instance();
    int value() const { return value_; }
    void bump();

Q_SIGNALS:
    void changed();

private:
    int value_ = 0;
};

class BiometricGate : public QWidget {
    Q_OBJECT

public:
    static constexpr Milliseconds checkInterval = std::chrono::seconds(15);

    struct Options {
        std::chrono::seconds idleLimit { 3600 };
        const Clock *clock = &Clock::system();
        TimerSource *timers = &TimerSource::system();
    };

    // child is shown inside the gate and owned by it.
    BiometricGate(AppSession &session, QWidget *child, Options options, QWidget *parent = nullptr);
    ~BiometricGate() override;

    // "biometric_unlock:<server>:<office>:<user id>" while a user is signed in, else empty.
    static QString biometricKey(const AppSession &session);

    QWidget *child() const { return child_; }
    const QString &preferenceKey() const { return preferenceKey_; }
    bool locked() const { return locked_; }
    bool enabled() const { return enabled_; }
    bool busy() const { return busy_; }
    quint64 generation() const { return generation_; }
    // The last reload's fresh password sign-in flag.
    bool lastReloadFresh() const { return lastReloadFresh_; }
    Milliseconds lastActivity() const { return lastActivity_; }

    // The keyboard handler: a key press or repeat counts as activity. Always false.
    bool keyboardActivity(const QEvent *event);
    void checkIdle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();
    void reload(bool freshPasswordSignIn = false);
    void activity();
    void lifecycle(Qt::ApplicationState state);
    Milliseconds reading() const;

    AppSession &session_;
    QWidget *child_;
    Options options_;
    Milliseconds createdAt_;
    TimerHandle timer_;

    bool locked_ = true;
    bool enabled_ = false;
    bool busy_ = true;
    bool authenticating_ = false;
    bool foreground_ = true;
    bool started_ = false;
    QString preferenceKey_;
    quint64 generation_ = 0;
    Milliseconds lastActivity_ { 0 };
    bool lastReloadFresh_ = false;
};

} // namespace rarade
