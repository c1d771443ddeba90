// The openers of other parts' pages reach the root's sign-in page: the registry's fillers, run in
// the order added, after the root has set its full-page presenter.
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"
#include "tests/support/run_to_end.h"
#include "tests/support/sign_in_network_check.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace rarade {
namespace {

using test::processUntil;

// Waits for the presenter's task to end, then answers with no host. The presenter is taken by
// value because the coroutine can still be running after the opener that started it has returned.
Task<std::optional<QString>> shownUntilClosed(FullPagePresenter present, QWidget *page)
{
    co_await present(page);
    co_return std::nullopt;
}

TEST(SignInOpeners, ShellPagesRunEveryFeaturesFillerInTheOrderAdded)
{
    ShellPages pages;
    EXPECT_FALSE(pages.signInOpeners());
    QStringList order;
    pages.addSignInOpeners([&order](LoginOptions &) { order << u"first"_qs; });
    pages.addSignInOpeners([&order](LoginOptions &options) {
        order << u"second"_qs;
        options.openJoinLink
            = [](const PageContext &) -> Task<std::optional<Json>> { co_return std::nullopt; };
    });
    LoginOptions options;
    // One call runs both fillers on the same options, so what the second one sets is there
    // afterwards.
    pages.signInOpeners()(options);
    EXPECT_EQ(order, (QStringList { u"first"_qs, u"second"_qs }));
    EXPECT_TRUE(options.openJoinLink);
}

using SignInOpenersRoot = test::SignedOutRoot;

TEST_F(SignInOpenersRoot, TheSignInPageOpensTheFilledConnectionSetupWithTheTypedHost)
{
    bool presenterSetFirst = false;
    std::optional<QString> opened;
    QPointer<QWidget> shown;
    RaradeAppOptions options;
    options.signInOpeners = [&](LoginOptions &login) {
        presenterSetFirst = bool(login.showFullPage);
        // Copied out of login, because the opener runs later, on a tap, when the reference may no
        // longer be good.
        FullPagePresenter present = login.showFullPage;
        login.openConnectionSetup = [&opened, &shown, present](const PageContext &, QString host) {
            opened = host;
            auto *page = new QLabel(u"network check"_qs);
            // Closing the page then also deletes it, which the test sees as the QPointer in shown
            // turning null.
            page->setAttribute(Qt::WA_DeleteOnClose);
            shown = page;
            return shownUntilClosed(present, page);
        };
    };
    showRoot(std::move(options));
    EXPECT_TRUE(presenterSetFirst);

    QLineEdit *host = test::tapNetworkCheck(app_.get(), u"https://office.lan:8443"_qs);
    ASSERT_TRUE(host);
    ASSERT_TRUE(processUntil([&] { return shown && shown->isVisible(); }));
    EXPECT_EQ(opened, u"https://office.lan:8443"_qs);
    shown->close();
    // The deletion on close is a deferred one, which plain event processing can leave in the
    // queue, so it is sent by hand on each pass.
    ASSERT_TRUE(processUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown.isNull() && host->isVisible();
    }));
    // An answer of nullopt leaves the typed host in the field.
    EXPECT_EQ(host->text(), u"https://office.lan:8443"_qs);
}

TEST_F(SignInOpenersRoot, AnOpenerTheFillerLeavesAloneKeepsWhatTheRootWasGiven)
{
    RaradeAppOptions options;
    // Given through signIn, not by the filler. The filler below only looks, so it finds this
    // opener only if the root copied it into the login options before running the filler.
    options.signIn.openJoinLink
        = [](const PageContext &) -> Task<std::optional<Json>> { co_return std::nullopt; };
    bool joinLinkKept = false;
    options.signInOpeners = [&joinLinkKept](LoginOptions &login) { joinLinkKept = bool(login.openJoinLink); };
    showRoot(std::move(options), true);
    EXPECT_TRUE(joinLinkKept);
}

} // namespace
} // namespace rarade
