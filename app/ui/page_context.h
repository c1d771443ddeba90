#pragma once

#include "app/core/clock.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What every page and dialog is built with, beside its own record or arguments: the session, the
// texts of the chosen language, the way elsewhere, notices, time and the theme. A page reaches for
// nothing else. The context is a cheap copy; the session and the navigator it refers to belong to
// the root and the shell, which outlive every page they show.
namespace rarade {

class ApiClient;
class AppSession;
class Navigator;

// Shows a transient notice over the window that holds `where`.
using NoticeSink = std::function<void(QWidget *where, const QString &text)>;

struct PageContextOptions {
    // Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // Null: the window's notice board on `timers`.
    NoticeSink notices;
    // None: the application's theme when the context is made.
    std::optional<Theme> theme;
};

class PageContext {
public:
    using Options = PageContextOptions;

    PageContext(AppSession &session, Strings strings, Navigator &navigator, Options options = {});

    AppSession &session() const { return *session_; }
    ApiClient &api() const;
    // Whether the signed-in user holds the permission.
    bool can(const QString &permission) const;

    const Strings &strings() const { return strings_; }
    bool isArabic() const { return strings_.isArabic(); }
    Qt::LayoutDirection direction() const { return isArabic() ? Qt::RightToLeft : Qt::LeftToRight; }

    Navigator &navigator() const { return *navigator_; }
    void notice(QWidget *where, const QString &text) const;

    const Clock &clock() const { return *clock_; }
    TimerSource &timers() const { return *timers_; }
    const Theme &theme() const { return *theme_; }

    // The same context in another language.
    PageContext withStrings(Strings strings) const;

private:
    AppSession *session_;
    Strings strings_;
    Navigator *navigator_;
    NoticeSink notices_;
    const Clock *clock_;
    TimerSource *timers_;
    std::shared_ptr<const Theme> theme_;
};

// Sets a top-level window's direction from the context's language. The root sets it once for the
// main window; a dialog is a window of its own and does not inherit it.
void setWindowDirection(QWidget *window, const PageContext &context);

} // namespace rarade
