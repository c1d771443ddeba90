#include "app/native/idle_time.h"

#include <QGuiApplication>

// After Qt: Xlib defines macros (None, Bool, Status) that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace rarade::native {

std::optional<std::chrono::milliseconds> userIdleTime()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display) {
        return std::nullopt;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        return std::nullopt;
    }
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info) {
        return std::nullopt;
    }
    std::optional<std::chrono::milliseconds> idle;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        idle = std::chrono::milliseconds(info->idle);
    }
    XFree(info);
    return idle;
}

} // namespace rarade::native
