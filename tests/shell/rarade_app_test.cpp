// The application root: palettes read and toggled per user, the rebuild on every change of the
// session's identity, the language, the demo bar, and a sign-in driven as a person would against
// the fake directory and office.
#include "app/shell/rarade_app.h"
#include "app/sign_in/password_recovery_page.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/main_shell.h"
#include "app/shell/session_root.h"
#include "app/shell/shell_home.h"
#include "app/shell/shell_pages.h"
#include "app/shell/theme_fade.h"
#include "app/sign_in/login_page.h"
#include "app/ui/fonts.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/run_to_end.h"
#include "tests/support/sign_in_offices.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::runToEnd;

// The primary colours of the two palettes, written as alpha, red, green, blue: olive is (58, 70,
// 41) and red is (209, 12, 53). The picture tests compare pixels with them.
const QColor olive = QColor::fromRgba(0xFF3A4629);
const QColor red = QColor::fromRgba(0xFFD10C35);

// A vault whose palette reads wait until the test lets them go.
class HeldVault final : public TokenVault {
public:
    // Holds just the reads of the newer palette key; other keys, the older theme entry among them,
    // go straight through.
    Task<std::optional<QString>> read(QString key) override
    {
        if (held && key.startsWith(u"desktop_palette_v1_")) {
            // Waits on a copy, because the tests empty held right after completing it and the
            // suspended read must not depend on that optional.
            Completion<> gate = *held;
            co_await gate;
        }
        // The value is fetched after the gate opens, so a held read gives what is stored then and
        // not what was stored at the call.
        co_return co_await inner.read(std::move(key));
    }
    Task<> write(QString key, QString value) override
    {
        return inner.write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner.delete_(std::move(key)); }

    MemoryVault inner;
    // Empty lets reads pass. A test fills it before the sign-in it wants to catch, then completes
    // it and resets it, in that order: a reset first would leave the waiting read with no one to
    // wake it.
    std::optional<Completion<>> held;
};

// A session whose principal and address the test sets, as sign-in, sign-out and a change of
// office would.
class HandSession final : public AppSession {
public:
    explicit HandSession(std::shared_ptr<TokenVault> vault)
        : AppSession(std::make_unique<ApiClient>(std::move(vault)))
    {
        // Gives the session a server and an office before the first sign-in, so that become()
        // changes the user alone and moveTo() the address alone.
        api().setInProcessAddress(u"https://office.example"_qs, u"12345"_qs);
    }
    // No id means signed out. The name is the same for each user, so two users differ by id alone.
    // Listeners are told even when the id is the one already set, which lets a test send a
    // notification that changes nothing.
    void become(std::optional<int> userId)
    {
        std::optional<Json> principal;
        if (userId) {
            principal = Json { { "user", { { "id", *userId }, { "name", "Salma" } } } };
        }
        // The principal is replaced before the listeners hear of it, so that one which looks at
        // the session finds the new user.
        setPrincipal(std::move(principal));
        notifyListeners();
    }
    void moveTo(const QString &server, const QString &office)
    {
        api().setInProcessAddress(server, office);
        notifyListeners();
    }
};

// The home the tests give the root: a label in its context's language.
RaradeAppOptions labelledHome()
{
    RaradeAppOptions options;
    // The text is fixed when the label is built, so it tells in which language the root last built
    // its home.
    options.home = [](const PageContext &context, RootSwitches, QWidget *parent) -> QWidget * {
        auto *label = new QLabel(context.isArabic() ? u"ar"_qs : u"en"_qs, parent);
        label->setObjectName(u"home"_qs);
        return label;
    };
    return options;
}

// A home that is all the theme's primary colour, so a picture of the root tells the palettes apart.
class Swatch final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The theme is looked up at each paint, so a repaint after a palette change shows the new
        // colour without a new widget.
        QPainter(this).fillRect(rect(), Theme::of(this).scheme.primary);
    }
};

// A swatch for the home, on time the test drives.
RaradeAppOptions swatchHome(ManualTime &time)
{
    // The options keep the address of time, so it has to outlive the root made from them.
    RaradeAppOptions options;
    options.home
        = [](const PageContext &, RootSwitches, QWidget *parent) -> QWidget * { return new Swatch(parent); };
    options.clock = &time;
    options.timers = &time;
    return options;
}

Task<> nothing()
{
    co_return;
}

void settle()
{
    test::settleWidgets();
}

// Holds a root over a session the test steers by hand. Nobody is signed in until a test calls
// become(), so make() on its own shows the sign-in page, and options.home comes into play after a
// sign-in.
class RootTest : public ::testing::Test {
protected:
    // The size is fixed so that positions in pictures are known, such as the centre at (320, 400).
    // settle() lets the shown widgets finish before the test looks.
    RaradeApp &make(RaradeAppOptions options = labelledHome(), bool arabic = true)
    {
        app_ = std::make_unique<RaradeApp>(*session_, arabic, std::move(options));
        app_->resize(640, 800);
        app_->show();
        settle();
        return *app_;
    }

    // A signed-in user's shell, wide enough for its desktop chrome on the views chromes makes.
    MainShell *makeWideShell(test::FakeChromeViews &chromes)
    {
        auto pages = std::make_shared<ShellPages>();
        pages->setChromeViewMaker(chromes.maker());
        RaradeAppOptions options;
        options.home = mainShellHome(pages);
        // Signed in before make(), so that the first home built is the shell.
        session_->become(7);
        make(std::move(options));
        // make() leaves the root 640 wide, so it is widened afterwards and settled again before
        // the shell is handed out.
        app_->resize(1280, 800);
        settle();
        return qobject_cast<MainShell *>(app_->home());
    }

    // Members go in reverse order: the root first, then the session it works on, then the
    // fixture's hold on the vault.
    std::shared_ptr<HeldVault> vault_ = std::make_shared<HeldVault>();
    std::unique_ptr<HandSession> session_ = std::make_unique<HandSession>(vault_);
    std::unique_ptr<RaradeApp> app_;
};

TEST_F(RootTest, TheStoredPaletteOfTheUserIsReadAtSignIn)
{
    // The newer key, desktop_palette_v1_ and the user's id, decides, and the older
    // literal_desktop_theme_ counts when the newer holds nothing: in the third row olive stands
    // although the older entry says red. Both "red" and "brand" mean red; other text, or nothing,
    // means olive.
    const struct {
        const char *name;
        std::optional<QString> stored;
        std::optional<QString> older;
        bool olive;
    } rows[] = {
        { "brand, written by an older client", u"brand"_qs, std::nullopt, false },
        { "red", u"red"_qs, std::nullopt, false },
        { "olive", u"olive"_qs, u"red"_qs, true },
        { "nothing stored: the older entry", std::nullopt, u"red"_qs, false },
        { "nothing stored: the older brand", std::nullopt, u"brand"_qs, false },
        { "anything else", u"blue"_qs, std::nullopt, true },
        { "nothing at all", std::nullopt, std::nullopt, true },
    };
    // Counted up before use, so the seven rows use users 11 to 17 and none sees an entry stored
    // for another.
    int user = 10;
    make();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ++user;
        if (row.stored) {
            runToEnd(vault_->write(u"desktop_palette_v1_"_qs + QString::number(user), *row.stored));
        }
        if (row.older) {
            runToEnd(vault_->write(u"literal_desktop_theme_"_qs + QString::number(user), *row.older));
        }
        session_->become(user);
        settle();
        EXPECT_EQ(app_->olivePalette(), row.olive);
        EXPECT_EQ(app_->theme().scheme.primary, row.olive ? olive : red);
        session_->become(std::nullopt);
        // Signed out: olive at once.
        EXPECT_TRUE(app_->olivePalette());
    }
}

TEST_F(RootTest, AToggleWinsOverAReadStillUnderWayAndIsRemembered)
{
    runToEnd(vault_->write(u"desktop_palette_v1_7"_qs, u"olive"_qs));
    // Closed before the sign-in, so the read that become(7) starts is still waiting when the
    // palette is toggled.
    vault_->held = Completion<>();
    make();
    session_->become(7);
    settle();
    app_->togglePalette();
    // The palette answer changes with the toggle itself; the theme's colours come in later turns,
    // hence the settle() before they are compared below.
    EXPECT_FALSE(app_->olivePalette());
    vault_->held->complete();
    vault_->held.reset();
    settle();
    EXPECT_FALSE(app_->olivePalette());
    EXPECT_EQ(runToEnd(vault_->read(u"desktop_palette_v1_7"_qs)), u"red"_qs);
    app_->togglePalette();
    settle();
    EXPECT_EQ(app_->theme().scheme.primary, olive);
    EXPECT_EQ(runToEnd(vault_->read(u"desktop_palette_v1_7"_qs)), u"olive"_qs);

    // Signed out olive at once; the same user again reads the stored value again.
    runToEnd(vault_->write(u"desktop_palette_v1_7"_qs, u"red"_qs));
    // Red was stored past the root, which still shows olive. The red seen after the second sign-in
    // can therefore come just from a new read of the vault.
    session_->become(std::nullopt);
    EXPECT_TRUE(app_->olivePalette());
    session_->become(7);
    settle();
    EXPECT_FALSE(app_->olivePalette());
}

// The shell's desktop chrome hears of a palette switch as the shell hears of a language switch.
TEST_F(RootTest, APaletteSwitchReachesTheShellsDesktopChrome)
{
    test::FakeChromeViews chromes;
    MainShell *shell = makeWideShell(chromes);
    ASSERT_TRUE(shell && shell->desktop());
    DesktopChrome *desktop = shell->desktop();
    chromes.last()->post(u"{\"action\":\"ready\"}"_qs);
    // Waited for, not given a fixed time: on a loaded machine the page's scripts come later.
    ASSERT_TRUE(
        test::processUntil([&] { return chromes.lastRecord().scripts.contains(u"applyTheme(false);"_qs); }));
    settle();
    // Cleared so that the comparison below sees what the toggle sent and nothing older. The
    // argument is true for red: the olive start sent applyTheme(false), and the switch to red
    // sends applyTheme(true), once.
    chromes.lastRecord().scripts.clear();
    app_->togglePalette();
    ASSERT_TRUE(test::processUntil([&] { return !chromes.lastRecord().scripts.isEmpty(); }));
    settle();
    EXPECT_EQ(qobject_cast<MainShell *>(app_->home()), shell);
    EXPECT_EQ(shell->desktop(), desktop);
    EXPECT_EQ(chromes.lastRecord().scripts, QStringList { u"applyTheme(true);"_qs });
}

// A language switch tells the shell's desktop chrome the language in the state it paints: the
// chrome, its view and its page stay, and at no turn between the switch and the state in the new
// language does the cover hide the window or the native page leave its place.
TEST_F(RootTest, ALanguageSwitchTellsTheShellsDesktopChromeAndNeverCoversTheWindow)
{
    test::FakeChromeViews chromes;
    MainShell *shell = makeWideShell(chromes);
    ASSERT_TRUE(shell && shell->desktop());
    DesktopChrome *desktop = shell->desktop();
    // Plays the messages of a chrome page on its way to being painted. The native slot is awaited
    // afterwards, because its leaving can be noticed only if it was in place before the switch.
    for (const char *message :
        { R"({"action":"ready"})", R"({"action":"surface","native":true})",
            R"({"action":"bounds","left":0,"top":0,"width":500,"height":500,"viewportWidth":1000,"viewportHeight":1000})",
            R"({"action":"paintReady","font":true})" }) {
        chromes.last()->post(QString::fromUtf8(message));
    }
    ASSERT_TRUE(processUntil([&] { return desktop->nativeSlot()->isVisible(); }));
    settle();
    QWidget *cover = desktop->findChild<QWidget *>(u"desktop-cover"_qs);
    ASSERT_TRUE(cover);
    chromes.lastRecord().scripts.clear();

    app_->switchLanguage();
    bool covered = false;
    bool nativeLeft = false;
    // Finds the first state sent in English. The opening raradeReceive( is 14 characters and the
    // closing ); two more, so mid(14, size - 16) cuts out the JSON: of the 18 characters of
    // raradeReceive({}); it takes 2, the braces. A state with no arabic entry counts as Arabic and
    // is passed over.
    const auto englishState = [&]() -> std::optional<Json> {
        for (const QString &script : chromes.lastRecord().scriptsStarting(u"raradeReceive("_qs)) {
            Json state = json::parse(script.mid(14, script.size() - 16).toUtf8());
            if (state.value("arabic", true) == false) {
                return state;
            }
        }
        return std::nullopt;
    };
    // Looked at on each poll and remembered, because a cover that showed for a single turn would
    // be gone again by the end.
    ASSERT_TRUE(processUntil([&] {
        covered = covered || cover->isVisible();
        nativeLeft = nativeLeft || !desktop->nativeSlot()->isVisible();
        return englishState().has_value();
    }));
    settle();
    EXPECT_FALSE(covered);
    EXPECT_FALSE(nativeLeft);
    EXPECT_EQ(qobject_cast<MainShell *>(app_->home()), shell);
    EXPECT_EQ(shell->desktop(), desktop);
    // One view made and one page loaded over the whole test: the new language arrived by script
    // and not by a reload.
    EXPECT_EQ(chromes.made(), 1);
    EXPECT_EQ(chromes.lastRecord().loads.size(), 1);
    // The state carries the texts and the navigation's labels in the new language.
    const Json state = *englishState();
    ASSERT_TRUE(state.contains("navigation") && !state.at("navigation").empty());
    EXPECT_EQ(state.at("navigation").front().value("label", ""), "Office intercom");
    // The native page is built again in the new language, in the same place.
    EXPECT_EQ(shell->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(desktop->nativeSlot()->isAncestorOf(shell->page()));
}

TEST_F(RootTest, APaletteChangeFadesThePictureBeforeItOverTheNewOneAndASecondStartsFromWhatIsShown)
{
    ManualTime time;
    session_->become(7);
    make(swatchHome(time));
    const QPoint centre(320, 400);
    const auto shownAt = [&](const QPixmap &picture) { return picture.toImage().pixelColor(centre); };
    // The first build has nothing to fade from.
    EXPECT_FALSE(ThemeFade::running(app_.get()));
    ASSERT_EQ(shownAt(app_->grab()), olive);

    app_->togglePalette();
    settle();
    // The manual time has not moved, so the fade stands at its start: the old olive picture,
    // whole, over the red page.
    QPointer<ThemeFade> first = ThemeFade::running(app_.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->opacity(), 1.0);
    EXPECT_EQ(shownAt(first->picture()), olive);
    EXPECT_EQ(first->geometry(), app_->rect());
    // Clicks go through to the page.
    EXPECT_EQ(app_->childAt(centre), app_->home());

    time.advance(ThemeFade::duration / 2);
    EXPECT_NEAR(first->opacity(), 0.5, 0.05);
    const QImage halfway = app_->grab().toImage();
    const QColor mixed = halfway.pixelColor(centre);
    // Halfway, red should be near (58 + 209) / 2 = 133 and green near (70 + 12) / 2 = 41; the 3
    // leaves room for rounding in the blend.
    EXPECT_NEAR(mixed.red(), (olive.red() + red.red()) / 2, 3);
    EXPECT_NEAR(mixed.green(), (olive.green() + red.green()) / 2, 3);

    // Back to olive halfway: the new picture is the half-faded one, not red alone.
    app_->togglePalette();
    settle();
    QPointer<ThemeFade> second = ThemeFade::running(app_.get());
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_EQ(second->opacity(), 1.0);
    EXPECT_EQ(second->picture().toImage(), halfway);

    time.advance(ThemeFade::duration / 2);
    EXPECT_NEAR(second->opacity(), 0.5, 0.05);
    // Two halves counted from the second toggle make a full duration, so the first fade's elapsed
    // half carries nothing over.
    time.advance(ThemeFade::duration / 2);
    EXPECT_FALSE(ThemeFade::running(app_.get()));
    // No event loop runs here, so deferred deletions are sent by hand before the children are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app_->findChildren<ThemeFade *>().isEmpty());
    EXPECT_EQ(time.pendingTimers(), 0);
    EXPECT_EQ(shownAt(app_->grab()), olive);
    // Before the time it runs on.
    app_.reset();
}

// The restyles of a palette switch go in the turns after the click under the picture held whole;
// it fades only once they are in, and a root gone with its switch under way leaves none held.
TEST_F(RootTest, APaletteSwitchHoldsThePictureUntilTheNewColoursAreInAndNeverOutlastsItsRoot)
{
    ManualTime time;
    const RaradeAppOptions options = swatchHome(time);
    session_->become(7);
    // The root is a child here, and the fade is looked up on the window, not on the root. That is
    // what lets the picture outlive the root further down.
    QWidget window;
    window.resize(640, 800);
    auto *root = new RaradeApp(*session_, true, options, &window);
    root->resize(window.size());
    window.show();
    settle();

    root->togglePalette();
    // Delivers the calls queued for the root and nothing else, which is far enough to raise the
    // fade but not to put in the new colours: the theme is still olive here.
    QCoreApplication::sendPostedEvents(root, QEvent::MetaCall);
    QPointer<ThemeFade> fade = ThemeFade::running(&window);
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->held());
    EXPECT_EQ(root->theme().scheme.primary, olive);
    // A whole duration passes and the held picture stays opaque; the time of the fade starts to
    // count after it is let go.
    time.advance(ThemeFade::duration);
    EXPECT_EQ(fade->opacity(), 1.0);
    settle();
    EXPECT_EQ(root->theme().scheme.primary, red);
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->held());
    time.advance(ThemeFade::duration);
    EXPECT_FALSE(ThemeFade::running(&window));

    root->togglePalette();
    QCoreApplication::sendPostedEvents(root, QEvent::MetaCall);
    fade = ThemeFade::running(&window);
    ASSERT_TRUE(fade && fade->held());
    // Deleted while the picture is held. The fade has to be let go with the root, or it would
    // cover the window for good, as a held fade does not run down with time.
    delete root;
    EXPECT_FALSE(fade->held());
    time.advance(ThemeFade::duration);
    EXPECT_FALSE(ThemeFade::running(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(time.pendingTimers(), 0);
}

// Qt passes a widget's direction on to its children but not to a child that is a window, so
// dialogs, menus and popups take the application's. The root therefore has to set that too, at the
// start and at a language switch.
TEST_F(RootTest, WindowsMadeAfterStartFollowTheRootsLanguage)
{
    const struct {
        const char *name;
        // Makes the widget under root; gives the window to look at.
        std::function<QWidget *(QWidget *root, std::unique_ptr<QWidget> &owner)> make;
    } rows[] = {
        { "a dialog",
            [](QWidget *root, std::unique_ptr<QWidget> &owner) {
                owner = std::make_unique<QDialog>(root);
                return owner.get();
            } },
        { "a menu",
            [](QWidget *root, std::unique_ptr<QWidget> &owner) {
                owner = std::make_unique<QMenu>(root);
                return owner.get();
            } },
        { "a combo box's popup",
            [](QWidget *root, std::unique_ptr<QWidget> &owner) {
                auto *combo = new QComboBox(root);
                // The popup belongs to the combo box, so keeping the box keeps the window that is
                // returned.
                owner.reset(combo);
                combo->addItems({ u"one"_qs, u"two"_qs });
                combo->showPopup();
                return combo->view()->window();
            } },
    };
    make();
    for (const bool arabic : { true, false }) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (!arabic) {
            app_->switchLanguage();
            settle();
        }
        const Qt::LayoutDirection expected = arabic ? Qt::RightToLeft : Qt::LeftToRight;
        EXPECT_EQ(QGuiApplication::layoutDirection(), expected);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            std::unique_ptr<QWidget> owner;
            QWidget *window = row.make(app_.get(), owner);
            ASSERT_TRUE(window->isWindow());
            EXPECT_EQ(window->layoutDirection(), expected);
        }
    }
}

TEST_F(RootTest, APaletteReadStillUnderWayWhenTheRootGoesEndsUnheard)
{
    runToEnd(vault_->write(u"desktop_palette_v1_7"_qs, u"red"_qs));
    vault_->held = Completion<>();
    make();
    session_->become(7);
    settle();
    EXPECT_TRUE(app_->olivePalette());
    // Ends the root while the read is suspended in the vault. The read resumes afterwards and must
    // not touch the root; the vault is then read once more to show that it still answers.
    app_.reset();
    // The read completes with nobody left to set the palette on.
    vault_->held->complete();
    vault_->held.reset();
    settle();
    EXPECT_EQ(runToEnd(vault_->read(u"desktop_palette_v1_7"_qs)), u"red"_qs);
}

TEST_F(RootTest, AnyChangeOfTheSessionsIdentityEndsEveryPageBelowAndKeepsTheLanguage)
{
    session_->become(7);
    make();
    // Moved off the Arabic it was made in, so that English on a rebuilt home shows the choice was
    // kept.
    app_->switchLanguage();
    settle();
    // The changes add up: the second row moves the server and keeps office 12345, the third keeps
    // that server and moves the office, so each of the first three changes one part of the
    // identity. The last changes neither user nor address.
    const struct {
        const char *name;
        std::function<void(HandSession &)> change;
    } rows[] = {
        { "another user", [](HandSession &s) { s.become(8); } },
        { "another server", [](HandSession &s) { s.moveTo(u"https://other.example"_qs, u"12345"_qs); } },
        { "another office", [](HandSession &s) { s.moveTo(u"https://other.example"_qs, u"54321"_qs); } },
        { "a refused branch view", [](HandSession &s) { s.api().onBranchAccessChanged(); } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Turns null once the old home is destroyed, which is what the wait below looks for. A
        // comparison of addresses would not do, as a new widget may get the old one's.
        QPointer<QWidget> before = app_->home();
        ASSERT_TRUE(before);
        row.change(*session_);
        ASSERT_TRUE(processUntil([&] { return before.isNull(); }));
        ASSERT_TRUE(app_->home());
        EXPECT_EQ(static_cast<QLabel *>(app_->home())->text(), u"en"_qs);
        EXPECT_EQ(app_->layoutDirection(), Qt::LeftToRight);
    }
    // A notification that changes none of them keeps the page.
    QPointer<QWidget> kept = app_->home();
    session_->become(8);
    settle();
    EXPECT_EQ(kept.data(), app_->home());
    // Signing out shows the sign-in page, still in English.
    session_->become(std::nullopt);
    ASSERT_TRUE(processUntil([&] { return kept.isNull(); }));
    auto *login = qobject_cast<LoginPage *>(app_->home());
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->controller().strings().isArabic());
}

TEST_F(RootTest, TheLanguageSwitchKeepsTheSignInPageAndWhatWasTyped)
{
    make();
    auto *login = qobject_cast<LoginPage *>(app_->home());
    ASSERT_TRUE(login);
    QPointer<LoginPage> page = login;
    login->controller().setUserName(u"salma@office.om"_qs);
    QTest::mouseClick(app_->findChild<QPushButton *>(u"language"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !app_->arabic() && !page->controller().strings().isArabic(); }));
    EXPECT_EQ(page.data(), app_->home());
    EXPECT_EQ(app_->findChild<QLineEdit *>(u"email"_qs)->text(), u"salma@office.om"_qs);
    EXPECT_EQ(app_->findChild<QPushButton *>(u"login-submit"_qs)->text(), u"Sign in"_qs);
    EXPECT_EQ(app_->layoutDirection(), Qt::LeftToRight);
}

TEST(RootDemoBar, OnlyThePublicDemoOfficeHasTheBarAndExitLeavesIt)
{
    int exits = 0;
    // Each click on exit counts once, so the Arabic pass ends with 1 and the English one with 2.
    PublicDemoOfficeSession demo([&exits] {
        ++exits;
        return nothing();
    });
    for (const bool arabic : { true, false }) {
        RaradeApp app(demo, arabic, labelledHome());
        app.show();
        settle();
        ASSERT_TRUE(app.demoBar());
        EXPECT_TRUE(app.demoBar()->isVisible());
        EXPECT_EQ(app.findChild<QLabel *>(u"demoBarText"_qs)->text(),
            arabic ? u"المكتب التجريبي 00000 · بيانات وهمية"_qs : u"Demo office 00000 · Sample data"_qs);
        auto *exit = app.findChild<QPushButton *>(u"demoExit"_qs);
        EXPECT_EQ(exit->text(), arabic ? u"خروج"_qs : u"Exit"_qs);
        QTest::mouseClick(exit, Qt::LeftButton);
        EXPECT_TRUE(processUntil([&] { return exits == (arabic ? 1 : 2); }));
    }
    demo.dispose();

    DeveloperPreviewSession preview(u"LAWYER"_qs, QStringList { u"cases.read"_qs });
    RaradeApp app(preview, true, labelledHome());
    EXPECT_FALSE(app.demoBar());
    EXPECT_FALSE(app.findChild<QWidget *>(u"demoBar"_qs));
    preview.dispose();
}

TEST_F(RootTest, TheSignInPageOpensTheDemoOfficeInAFullPageAndExitReturns)
{
    make();
    QPointer<QWidget> login = app_->home();
    QTest::mouseClick(app_->findChild<QPushButton *>(u"public-demo-office"_qs), Qt::LeftButton);
    QPointer<QWidget> demo;
    // The page may come some turns after the click, and findChild gives null until then.
    ASSERT_TRUE(processUntil([&] {
        demo = app_->findChild<QWidget *>(u"publicDemoPage"_qs);
        return demo && demo->isVisible();
    }));
    EXPECT_FALSE(login->isVisible());
    // The demo's own root switches its language; leaving it gives the windows back to this one's.
    auto *demoRoot = demo->findChild<RaradeApp *>();
    ASSERT_TRUE(demoRoot);
    // English in the demo's root turns the whole application left to right while the root below is
    // still Arabic; after the exit, right to left must be back.
    demoRoot->switchLanguage();
    settle();
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    auto *exit = demo->findChild<QPushButton *>(u"demoExit"_qs);
    ASSERT_TRUE(exit);
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] {
        // Without a running event loop deferred deletions wait for a turn of their own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return demo.isNull();
    }));
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(session_->principal());
}

TEST_F(RootTest, ForgottenPasswordOpensRecoveryOverTheSignInPageAndReturnKeepsTheFields)
{
    make();
    QPointer<QWidget> login = app_->home();
    auto *page = qobject_cast<LoginPage *>(login.data());
    ASSERT_TRUE(page);
    QTest::keyClicks(app_->findChild<QLineEdit *>(u"email"_qs), u"salma@office.om"_qs);
    QTest::mouseClick(app_->findChild<QPushButton *>(u"forgot-password"_qs), Qt::LeftButton);
    QPointer<PasswordRecoveryPage> recovery;
    ASSERT_TRUE(processUntil([&] {
        recovery = app_->findChild<PasswordRecoveryPage *>();
        return recovery && recovery->isVisible();
    }));
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(recovery->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(recovery->findChild<QLineEdit *>(u"userName"_qs)->text(), u"salma@office.om"_qs);
    QTest::mouseClick(recovery->findChild<QPushButton *>(u"return"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return recovery.isNull();
    }));
    ASSERT_EQ(login.data(), app_->home());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(app_->findChild<QLineEdit *>(u"email"_qs)->text(), u"salma@office.om"_qs);
}

// Types into a field of the page as a person does.
void typeInto(QWidget *root, const char *name, const QString &text)
{
    // A failed assertion leaves this helper alone; the calling test runs on, marked as failed.
    auto *field = root->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_TRUE(field) << name;
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Runs the sign-in page against fake offices, with the page's clock and timers on manual time.
// Each make() starts over with a new session, so a test can go through Arabic and English in one
// body.
class RootSignIn : public ::testing::Test {
protected:
    RaradeApp &make(bool arabic)
    {
        // The old root goes before its session is disposed, and both before the new session takes
        // the place.
        app_.reset();
        if (session_) {
            session_->dispose();
        }
        installApplicationFont();
        session_ = offices_.session(offices_.installation());
        RaradeAppOptions options;
        options.signIn.verification.identity = offices_.identity();
        options.clock = &pageTime_;
        options.timers = &pageTime_;
        app_ = std::make_unique<RaradeApp>(*session_, arabic, std::move(options));
        app_->resize(560, 860);
        app_->show();
        settle();
        return *app_;
    }
    void TearDown() override
    {
        // Same order at the end, while offices_ still stands; the settle() calls let what was
        // queued finish before the next step.
        app_.reset();
        settle();
        if (session_) {
            session_->dispose();
        }
        settle();
    }
    // Saves a picture for a person to look at when RARADE_SCREENSHOT_DIR names a folder.
    void picture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            return;
        }
        QDir().mkpath(folder);
        // The condition is never true, so this simply runs events for 300 ms and gives the page
        // time to finish drawing.
        processUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_TRUE(app_->grab().save(QDir(folder).filePath(name + u".png"_qs)));
    }

    test::SignInOffices offices_;
    ManualTime pageTime_;
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<RaradeApp> app_;
};

TEST_F(RootSignIn, APersonSignsInAndLandsInTheSignedInRoot)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    for (const bool arabic : { true, false }) {
        make(arabic);
        picture(arabic ? u"sign_in_ar"_qs : u"sign_in_en"_qs);
        typeInto(app_.get(), "tenantId", u"12345"_qs);
        typeInto(app_.get(), "email", u"salma@office.om"_qs);
        typeInto(app_.get(), "password", u"pw"_qs);
        QTest::mouseClick(app_->findChild<QPushButton *>(u"login-submit"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return qobject_cast<SessionRoot *>(app_->home()) != nullptr; }));
        EXPECT_TRUE(static_cast<SessionRoot *>(app_->home())->userText().endsWith(u"Salma"_qs));
        EXPECT_EQ(app_->home()->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

TEST_F(RootSignIn, APersonApprovesTheDeviceWithTheOwnersCode)
{
    // The office answers in stages: the login is held for approval, a code is mailed, and the
    // confirmed code asks for a new login.
    offices_.office.route("POST", "/api/v1/auth/login",
        test::jsonReply(Json { { "status", "pending_approval" },
            { "owner_email_verification_available", true }, { "device_id", "dev-9" } }));
    offices_.office.route("POST", "/api/v1/auth/owner-device/email/start",
        test::jsonReply(Json { { "status", "email_code_sent" }, { "challenge_id", "ch-1" } }));
    offices_.office.route("POST", "/api/v1/auth/owner-device/email/confirm",
        test::jsonReply(Json { { "status", "approved" }, { "login_again", true } }));
    for (const bool arabic : { true, false }) {
        make(arabic);
        typeInto(app_.get(), "tenantId", u"12345"_qs);
        typeInto(app_.get(), "email", u"salma@office.om"_qs);
        typeInto(app_.get(), "password", u"pw"_qs);
        QTest::keyClick(app_->findChild<QLineEdit *>(u"password"_qs), Qt::Key_Return);
        // The code field exists before it is needed and stays hidden until approval is pending, so
        // the wait is for it to be visible.
        auto *code = app_->findChild<QLineEdit *>(u"ownerEmailCode"_qs);
        ASSERT_TRUE(processUntil([&] { return code->isVisible(); }));
        typeInto(app_.get(), "ownerEmailCode", u"12345678"_qs);
        picture(arabic ? u"owner_code_ar"_qs : u"owner_code_en"_qs);
        // From here a login succeeds. This has to be in place before the code is sent, because the
        // confirmation's login_again leads to another login without further typing.
        offices_.serveSignIn(Json { { "access_token", "tok-new" } });
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_TRUE(processUntil([&] { return qobject_cast<SessionRoot *>(app_->home()) != nullptr; }));
        // Puts the approval back in the way, as the English pass starts again from the beginning.
        offices_.office.route("POST", "/api/v1/auth/login",
            test::jsonReply(Json { { "status", "pending_approval" },
                { "owner_email_verification_available", true }, { "device_id", "dev-9" } }));
    }
}

TEST_F(RootSignIn, TheRegistrationAndConnectionPagesStandOverTheSignInPageUntilBack)
{
    for (const bool arabic : { true, false }) {
        make(arabic);
        QPointer<QWidget> login = app_->home();
        QTest::mouseClick(app_->findChild<QPushButton *>(u"registration-entry"_qs), Qt::LeftButton);
        QPointer<QWidget> registration;
        ASSERT_TRUE(processUntil([&] {
            registration = app_->findChild<QWidget *>(u"registrationPage"_qs);
            return registration && registration->isVisible();
        }));
        EXPECT_FALSE(login->isVisible());
        EXPECT_EQ(registration->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        picture(arabic ? u"registration_ar"_qs : u"registration_en"_qs);
        // The settings open from the registration page, so three pages are stacked and Back is
        // pressed twice to reach the sign-in page.
        QTest::mouseClick(registration->findChild<QPushButton *>(u"connection-settings"_qs), Qt::LeftButton);
        QPointer<QWidget> setup;
        ASSERT_TRUE(processUntil([&] {
            setup = app_->findChild<QWidget *>(u"connectionSetupPage"_qs);
            return setup && setup->isVisible();
        }));
        picture(arabic ? u"connection_ar"_qs : u"connection_en"_qs);
        // Back from each page returns to the one below it.
        QTest::mouseClick(setup->findChild<QPushButton *>(u"connectionBack"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return setup.isNull() && registration->isVisible();
        }));
        QTest::mouseClick(registration->findChild<QPushButton *>(u"subPageBack"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return registration.isNull() && login->isVisible();
        }));
    }
}

} // namespace
} // namespace rarade
