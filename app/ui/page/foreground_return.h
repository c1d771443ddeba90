#pragma once

#include <QObject>

#include <functional>

// A page that reloads when the application comes back to the foreground: only after it was hidden
// or suspended, since a window that merely lost the focus never left the screen.
namespace rarade {

// Tells receiver of the application's life-cycle changes while it lives; null: the application's own
// (QGuiApplication::applicationStateChanged). Tests hand the changes in by hand.
using LifecycleSource = std::function<void(QObject *receiver, std::function<void(Qt::ApplicationState)>)>;

class ForegroundReturn {
public:
    // Calls onReturn on receiver's thread each time the application returns, while receiver lives.
    void listen(QObject *receiver, const LifecycleSource &source, std::function<void()> onReturn);
    // One change of the application's state.
    void change(Qt::ApplicationState state);

private:
    std::function<void()> onReturn_;
    bool background_ = false;
};

} // namespace rarade
