/*
 * Turns application state changes into one callback per return: change() remembers a hidden or
 * suspended state, and the next active one reports it.
 */
#include "app/ui/page/foreground_return.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace rarade {

void ForegroundReturn::listen(
    QObject *receiver, const LifecycleSource &source, std::function<void()> onReturn)
{
    onReturn_ = std::move(onReturn);
    const auto listen = [this](Qt::ApplicationState state) { change(state); };
    if (source) {
        source(receiver, listen);
    } else if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, receiver, listen);
    }
}

void ForegroundReturn::change(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        background_ = true;
    } else if (state == Qt::ApplicationActive && background_) {
        // Cleared before the callback, so a change arriving from inside it cannot report the same
        // return twice. Inactive matches neither branch: hidden, inactive, active is still one
        // return.
        background_ = false;
        if (onReturn_) {
            onReturn_();
        }
    }
}

} // namespace rarade
