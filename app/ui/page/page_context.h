#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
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
    // The application's switches of language (Arabic, English) and palette (olive, red brand);
    // empty where there is nothing to switch.
    std::function<void()> onLanguage;
    std::function<void()> onAppearance;
    // The shell's search field, read by the pages it opens as their first query; null: none.
    std::shared_ptr<const QString> searchText;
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
    Qt::LayoutDirection direction() const { return strings().direction(); }
    // One of a pair of fixed texts written inline, in the reader's language.
    QString text(const char *arabic, const char *english) const
    {
        return QString::fromUtf8(isArabic() ? arabic : english);
    }
    QString text(const char16_t *arabic, const char16_t *english) const
    {
        return QString::fromUtf16(isArabic() ? arabic : english);
    }

    Navigator &navigator() const { return *navigator_; }
    void notice(QWidget *where, const QString &text) const;

    const Clock &clock() const { return *clock_; }
    TimerSource &timers() const { return *timers_; }
    const Theme &theme() const { return *theme_; }

    // Switch the application's language or palette; nothing when the context has no switch.
    void switchLanguage() const;
    void switchAppearance() const;
    const std::function<void()> &onLanguage() const { return onLanguage_; }
    const std::function<void()> &onAppearance() const { return onAppearance_; }
    // The shell's search text as it is now; empty outside a shell.
    QString searchText() const { return searchText_ ? *searchText_ : QString(); }
    // Shows page over the destination through the navigator (Navigator::pushPage).
    Task<Json> pushPage(QString title, QWidget *page) const;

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
    std::function<void()> onLanguage_;
    std::function<void()> onAppearance_;
    std::shared_ptr<const QString> searchText_;
};

// Sets a top-level window's direction from the context's language. The root sets it once for the
// main window; a dialog is a window of its own and does not inherit it.
void setWindowDirection(QWidget *window, const PageContext &context);

} // namespace rarade
