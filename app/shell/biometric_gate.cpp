/*
 * Holds its child widget in a margin-free layout and decides when an idle session should lock.
 * Session changes feed the per-user key and every new key resets the lock state through reload.
 * Key presses, caught by an application-wide event filter, move the last-activity reading forward,
 * while a repeating timer and the return to the foreground both run the idle check that compares
 * that reading with the limit. The filter and the timer both refer to the gate, so its destructor
 * removes them.
 */
#include "app/shell/biometric_gate.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace rarade {

BiometricChanges &BiometricChanges::instance()
{
    static BiometricChanges changes;
    return changes;
}

void BiometricChanges::bump()
{
    ++value_;
    Q_EMIT changed();
}

BiometricGate::BiometricGate(AppSession &session, QWidget *child, Options options, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , child_(child)
    , options_(options)
    , createdAt_(options.clock->elapsed())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &BiometricGate::lifecycle);
    }
    connect(&session_, &AppSession::changed, this, &BiometricGate::changed);
    // A changed preference reloads without the fresh flag, because it is not a sign-in.
    connect(&BiometricChanges::instance(), &BiometricChanges::changed, this, [this] { reload(); });
    QCoreApplication::instance()->installEventFilter(this);
    // Run before started_ is set, so a user already signed in when the gate is built does not
    // count as a fresh password sign-in.
    changed();
    started_ = true;
    // A periodic check: each run arms the next.
    struct Rearm {
        static void arm(BiometricGate *gate)
        {
            // The next run is armed before the check, and its handle replaces the one in timer_,
            // so cancelling timer_ stops the whole chain.
            gate->timer_ = gate->options_.timers->start(checkInterval, [gate] {
                arm(gate);
                gate->checkIdle();
            });
        }
    };
    Rearm::arm(this);
}

BiometricGate::~BiometricGate()
{
    ++generation_;
    timer_.cancel();
    QCoreApplication::instance()->removeEventFilter(this);
}

QString BiometricGate::biometricKey(const AppSession &session)
{
    const QString user = session.userId();
    if (!session.principal() || user.isEmpty()) {
        return {};
    }
    return u"biometric_unlock:"_qs + session.api().server() + u':' + session.api().office() + u':' + user;
}

void BiometricGate::changed()
{
    const QString key = biometricKey(session_);
    if (key == preferenceKey_) {
        return;
    }
    // Fresh means going from no user to a user after construction. A direct change from one user's
    // key to another's reloads with false.
    const bool fresh = started_ && preferenceKey_.isEmpty() && !key.isEmpty();
    preferenceKey_ = key;
    reload(fresh);
}

void BiometricGate::reload(bool freshPasswordSignIn)
{
    // No user has an unlock preference here: nothing is read, and the flag is only kept for a lock
    // that would read one.
    ++generation_;
    lastReloadFresh_ = freshPasswordSignIn;
    busy_ = false;
    enabled_ = false;
    locked_ = false;
}

bool BiometricGate::keyboardActivity(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        activity();
    }
    return false;
}

bool BiometricGate::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the filter once per widget on its way up, but once only at its window.
    if (watched->isWindowType()) {
        keyboardActivity(event);
    }
    return QWidget::eventFilter(watched, event);
}

void BiometricGate::activity()
{
    // Keys pressed while the gate is locked, busy or in the background do not renew the idle time.
    if (foreground_ && !busy_ && !locked_) {
        lastActivity_ = reading();
    }
}

void BiometricGate::lifecycle(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        foreground_ = true;
        if (!authenticating_) {
            checkIdle();
        }
    } else if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        foreground_ = false;
    }
}

void BiometricGate::checkIdle()
{
    if (!enabled_ || locked_ || busy_ || authenticating_) {
        return;
    }
    // Both readings count from the gate's construction. With a limit of 3600 s and the last key at
    // 100 s, the condition first holds at 3700 s, and the next check after that acts on it.
    if (reading() - lastActivity_ >= options_.idleLimit) {
        locked_ = true;
    }
}

Milliseconds BiometricGate::reading() const
{
    return options_.clock->elapsed() - createdAt_;
}

} // namespace rarade

#include "moc_biometric_gate.cpp"
