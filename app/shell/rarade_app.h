#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

// The application root of every run with a session: it owns the language and the palette, binds the
// account's fonts, builds the theme, and shows the sign-in page while nobody is signed in and the
// signed-in home once somebody is. Everything below it is keyed on five values of the session (signed
// in, user id, server, office, refused-branch generation): when one changes, every page, dialog and
// timer below ends and is built afresh, so no page outlives the user, server or office it was made
// for. The public demo office gets a bar under its pages with the way out.
namespace rarade {

class AppSession;
class ThemeFade;
class Navigator;
class RootController;
class UserTypography;

// The root's switches handed to the signed-in home.
struct RootSwitches {
    std::function<void()> onLanguage;
    // The palette switch: olive and red brand in turn, remembered per user.
    std::function<void()> onAppearance;
};

// Builds the signed-in home in the context's language.
using HomeFactory
    = std::function<QWidget *(const PageContext &context, RootSwitches switches, QWidget *parent)>;

struct RaradeAppOptions {
    // Null: the interim root (office and user over the not-in-this-build page).
    HomeFactory home;
    // What the sign-in page is given beyond the root's own doors: the host verification's discovery,
    // trust settings and limits, and the pages of other parts. The root fills in the full-page
    // presenter, the public demo and the language switch.
    LoginOptions signIn;
    // The openers of other parts' pages over the sign-in page, filled in after the presenter.
    // Null: those of signIn stay as given.
    SignInOpeners signInOpeners;
    // Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // Null: one that stays where it is.
    std::shared_ptr<Navigator> navigator;
};

class RaradeApp : public QWidget {
    Q_OBJECT

public:
    using Options = RaradeAppOptions;

    // The identity of the session everything below is built for.
    struct Key {
        bool signedIn = false;
        QString userId;
        QString server;
        QString office;
        qint64 generation = 0;
        bool operator==(const Key &) const = default;
    };

    // The session is not owned: its creator keeps it for longer than the root.
    RaradeApp(AppSession &session, bool arabic, Options options = {}, QWidget *parent = nullptr);
    ~RaradeApp() override;

    AppSession &session() const { return session_; }
    bool arabic() const { return arabic_; }
    bool olivePalette() const;
    const Theme &theme() const { return theme_; }
    // The sign-in page or the signed-in home shown now.
    QWidget *home() const { return home_; }
    UserTypography *typography() const { return typography_; }
    // The root's work: fonts, palette and full pages.
    RootController &controller() const { return *controller_; }
    // The demo bar, only for the public demo office.
    QWidget *demoBar() const { return demoBar_; }

    // The language switch: the other language, everything below rebuilt in it.
    void switchLanguage();
    // The palette switch.
    void togglePalette();

    // The theme of the root for a palette, over the account's fonts.
    static Theme rootTheme(bool olive, const UserTypography *typography);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Key currentKey() const;
    PageContext pageContext() const;
    void scheduleRebuild();
    void rebuild();
    void replaceHome();
    void retranslateDemoBar();

    AppSession &session_;
    bool arabic_;
    Options options_;
    std::shared_ptr<Navigator> navigator_;
    UserTypography *typography_;
    // Goes first when the root ends.
    RootController *controller_ = nullptr;
    Theme theme_;

    std::optional<Key> key_;
    bool homeArabic_ = true;
    bool rebuildQueued_ = false;
    // A palette switch under way: the window's picture held over it while the new colours go in, the
    // root's in one turn and the shell's in the next.
    QPointer<ThemeFade> heldFade_;
    bool shellThemePending_ = false;
    QStackedWidget *stack_;
    QPointer<QWidget> home_;
    QWidget *demoBar_ = nullptr;
    QLabel *demoText_ = nullptr;
    QPushButton *demoExit_ = nullptr;
    // The application's direction before this root, given back when it goes.
    Qt::LayoutDirection outerDirection_;
};

// LAN discovery of office servers on this machine's interfaces (mDNS).
OfficeServerDiscovery lanOfficeDiscovery();

} // namespace rarade
