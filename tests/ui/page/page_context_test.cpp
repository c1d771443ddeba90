/*
 * Checks what a PageContext hands to a page and where it comes from. The fixture signs a user in
 * against a fake office server, and its context() helper builds a PageContext over that one
 * session and the recording navigator, with the language and options chosen by each test. The
 * tests then read back the session's api and rights, the clock and timers, the layout direction
 * and the notices. In the notice test time moves only by time_.advance(), so the end of a notice
 * needs no real waiting.
 */
#include "app/ui/page/page_context.h"

#include "app/net/session/app_session.h"
#include "app/ui/notices.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

namespace rarade {
namespace {

class PageContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = test::signedInSession(server_, test::startedVault(server_),
            test::userPrincipal(7, "LAWYER", Json::array({ "cases.read" })), time_);
    }

    PageContext context(const char *language, PageContext::Options options = {})
    {
        return PageContext(*session_, Strings(QString::fromLatin1(language)), navigator_, std::move(options));
    }

    // Members are destroyed in reverse order, so session_ goes first, while the server and time it
    // was given still exist. Keep it last.
    test::FakeOfficeServer server_;
    ManualTime time_;
    test::RecordingNavigator navigator_;
    std::unique_ptr<AppSession> session_;
};

TEST_F(PageContextTest, SpeaksForTheSessionItWasMadeWith)
{
    const PageContext ctx = context("en");
    EXPECT_EQ(&ctx.api(), &session_->api());
    EXPECT_TRUE(ctx.can(QStringLiteral("cases.read")));
    EXPECT_FALSE(ctx.can(QStringLiteral("cases.write")));
    // No clock or timers were given in the options, so the system ones stand in.
    EXPECT_EQ(&ctx.clock(), &Clock::system());
    EXPECT_EQ(&ctx.timers(), &TimerSource::system());

    ctx.navigator().openRecord(QStringLiteral("cases"), QStringLiteral("17"));
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("cases"));
}

TEST_F(PageContextTest, ALanguageSwitchKeepsEverythingElse)
{
    const PageContext arabic = context("ar", { .clock = &time_, .timers = &time_ });
    const PageContext english = arabic.withStrings(Strings(QStringLiteral("en")));
    EXPECT_TRUE(arabic.isArabic());
    EXPECT_FALSE(english.isArabic());
    EXPECT_EQ(&english.session(), session_.get());
    EXPECT_EQ(&english.navigator(), &navigator_);
    // One ManualTime serves as both clock and timers, so the cast picks its TimerSource part for
    // comparing addresses.
    EXPECT_EQ(&english.timers(), static_cast<TimerSource *>(&time_));
}

TEST_F(PageContextTest, DialogsTakeTheDirectionOfTheLanguage)
{
    struct Case {
        const char *language;
        Qt::LayoutDirection direction;
    };
    for (const Case c : { Case { "ar", Qt::RightToLeft }, Case { "en", Qt::LeftToRight } }) {
        QDialog dialog;
        auto *label = new QLabel(&dialog);
        setWindowDirection(&dialog, context(c.language));
        EXPECT_EQ(dialog.layoutDirection(), c.direction) << c.language;
        // The label was given no direction itself, so this shows that the dialog's direction
        // reaches its children.
        EXPECT_EQ(label->layoutDirection(), c.direction) << c.language;
    }
}

TEST_F(PageContextTest, NoticesGoToTheWindowAndRunOnTheContextsTimers)
{
    QWidget window;
    auto *child = new QWidget(&window);
    const PageContext ctx = context("en", { .clock = &time_, .timers = &time_ });
    ctx.notice(child, QStringLiteral("saved"));
    // The notice was sent from the child, yet its board is found on the window the child sits in.
    NoticeBoard *board = NoticeBoard::of(&window, time_);
    EXPECT_EQ(board->current(), QStringLiteral("saved"));
    time_.advance(NoticeBoard::kShownFor);
    EXPECT_EQ(board->current(), QString());

    QStringList seen;
    const PageContext recording
        = context("en", { .notices = [&seen](QWidget *, const QString &text) { seen << text; } });
    recording.notice(nullptr, QStringLiteral("queued"));
    EXPECT_EQ(seen, QStringList { QStringLiteral("queued") });
}

} // namespace
} // namespace rarade
