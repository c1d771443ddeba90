// The announcement overlay over a stand-in page: which bulletins it draws, their dismissal per
// revision, user, office and server, the barrier of a modal one, and refreshes that fail or overlap.
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/platform/platform_bulletin_host.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::runToEnd;
using test::userPrincipal;

constexpr char feedPath[] = "/api/v1/platform/control/feed";
// Thirty seconds; moving the clock this far brings the host's next refresh.
constexpr Milliseconds tick { 30'000 };

// The default expiry is a week after the tests' clock, so a bulletin is in force unless a case
// says otherwise. A null expiry leaves the member out instead of sending null. Id 7 is titled
// "Notice 7", which is how the tests tell which one is drawn.
Json bulletin(int id, int revision, const char *placement, Json expires = "2026-01-08T08:00:00Z")
{
    Json record = Json::object();
    record["id"] = id;
    record["revision"] = revision;
    record["title"] = "Notice " + std::to_string(id);
    record["body"] = "Body of " + std::to_string(id);
    record["placement"] = placement;
    if (!expires.is_null()) {
        record["expires_at"] = std::move(expires);
    }
    return record;
}

Json feed(Json items)
{
    Json answer = Json::object();
    answer["items"] = std::move(items);
    return answer;
}

// A vault whose reads fail on demand, for the refresh that must keep what it showed.
class FailingVault final : public TokenVault {
public:
    // The inner vault is shared, so the test sets it up first and then puts the failures in front
    // of it.
    explicit FailingVault(std::shared_ptr<MemoryVault> inner)
        : inner_(std::move(inner))
    {
    }
    Task<std::optional<QString>> read(QString key) override
    {
        // Limited to dismissal keys, so other reads through the vault, such as those of the
        // session, go on working.
        if (failReads && key.startsWith(QLatin1String("platform-bulletin:"))) {
            // This is a plain function and no coroutine, so the error leaves the call itself
            // rather than the awaiting of a task.
            throw StateError("vault unreadable");
        }
        return inner_->read(std::move(key));
    }
    Task<> write(QString key, QString value) override
    {
        // Unlike the reads, this fails for any key, so the flag is turned on after the sign-in.
        if (failWrites) {
            throw StateError("vault unwritable");
        }
        return inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner_->delete_(std::move(key)); }

    // Both start off and are switched in the middle of a test, so one host meets working and
    // failing storage in turn.
    bool failReads = false;
    bool failWrites = false;

private:
    std::shared_ptr<MemoryVault> inner_;
};

class BulletinOverlay : public test::PlatformTest {
protected:
    void answer(const Json &items, bool hold = false)
    {
        test::FakeReply reply = test::jsonReply(feed(items));
        reply.holdUntilReleased = hold;
        server_->route("GET", feedPath, std::move(reply));
    }
    size_t feedReads() const { return requestsTo(feedPath, "GET").size(); }

    // The host around a stand-in page, once its first refresh has ended.
    PlatformBulletinHost &openHost(size_t reads = 1)
    {
        PlatformBulletinHost &host = open<PlatformBulletinHost>();
        // The host gets the button as its child, and page_ just points at the one of the latest
        // opening.
        page_ = new QPushButton(QStringLiteral("stand-in page"));
        host.setChild(page_);
        QObject::connect(page_, &QPushButton::clicked, [this] { ++pageClicks_; });
        // The count of reads runs over the whole test, not per host. With feedReads() + 1 as the
        // argument, the wait cannot be met by reads of an earlier host.
        EXPECT_TRUE(processUntil([&] { return feedReads() >= reads && !host.feed().busy(); }));
        test::settleWidgets();
        return host;
    }
    void refresh(PlatformBulletinHost &host)
    {
        const size_t before = feedReads();
        time_.advance(tick);
        // Both conditions are needed: before the timer's read is sent the feed is not busy either,
        // and after it is sent the answer still has to be applied.
        EXPECT_TRUE(processUntil([&] { return feedReads() > before && !host.feed().busy(); }));
        test::settleWidgets();
    }
    static QString titleOf(const QWidget *card, const char *name)
    {
        // A missing card or label gives an empty string, so a test can ask for the title without
        // checking the card first.
        const QLabel *label = card ? card->findChild<QLabel *>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QString();
    }
    // Builds the key a dismissal is kept under: prefix, server, office, user and identity, joined
    // by colons. The identity is id and revision, so "7:3" is revision 3 of bulletin 7. Server and
    // user come from the session, so call it after signing in.
    QString keyOf(const QString &identity, const QString &office = QStringLiteral("12345")) const
    {
        return QStringLiteral("platform-bulletin:") + session_->api().server() + QLatin1Char(':') + office
            + QLatin1Char(':') + session_->userId() + QLatin1Char(':') + identity;
    }

    QPushButton *page_ = nullptr;
    // Added up over the test and not reset by openHost().
    int pageClicks_ = 0;
};

TEST_F(BulletinOverlay, ADismissalHoldsForOneRevisionOfOneUserOfficeAndServer)
{
    struct Case {
        const char *what;
        // The revision the feed sends. The stored dismissal is for "7:3" in all cases, so revision
        // 4 counts as not dismissed and shows.
        int revision;
        // Where the dismissal was kept: this server and office, another office, another server.
        const char *keptAt;
        bool shown;
    };
    const Case cases[] = {
        { "the dismissed revision", 3, "here", false },
        { "a newer revision", 4, "here", true },
        { "dismissed at another office", 3, "office", true },
        { "dismissed on another server", 3, "server", true },
    };
    const std::pair<const char *, Json> roles[]
        = { { "platform owner", platformOwner() }, { "office lawyer", userPrincipal(21, "LAWYER") } };
    for (const auto &[role, principal] : roles) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(role) + ": " + c.what);
            closePage();
            // A fresh vault for each round, so no dismissal carries over from the round before.
            auto vault = test::startedVault(*server_);
            signIn(principal, vault);
            QString key = keyOf(QStringLiteral("7:3"),
                QLatin1String(c.keptAt) == QLatin1String("office") ? QStringLiteral("99999")
                                                                   : QStringLiteral("12345"));
            if (QLatin1String(c.keptAt) == QLatin1String("server")) {
                // Swaps just the server part of the finished key; office, user and identity still
                // match.
                key.replace(session_->api().server(), QStringLiteral("https://other.example"));
            }
            // Stored before the host opens, because its first refresh has to find the dismissal
            // already there.
            runToEnd(vault->write(key, QStringLiteral("dismissed")));
            answer(Json::array({ bulletin(7, c.revision, "side") }));
            PlatformBulletinHost &host = openHost();
            EXPECT_EQ(host.sideCard() != nullptr, c.shown);
        }
    }
}

TEST_F(BulletinOverlay, ClosingASideCardKeepsItsRevisionDismissedInTheVault)
{
    auto vault = test::startedVault(*server_);
    signIn(userPrincipal(21, "LAWYER"), vault);
    // Two side bulletins, though one card shows at a time: the second waits for the first to be
    // closed.
    answer(Json::array({ bulletin(7, 3, "side"), bulletin(8, 1, "side") }));
    PlatformBulletinHost &host = openHost();
    EXPECT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), u"Notice 7");
    QTest::mouseClick(
        host.sideCard()->findChild<QAbstractButton *>(QStringLiteral("bulletin-side-close")), Qt::LeftButton);
    EXPECT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), u"Notice 8")
        << "the next one takes its place at once";
    // The screen changes at once, but the vault is written by a task, so the entry has to be
    // waited for.
    ASSERT_TRUE(processUntil([&] { return vault->entries().count(keyOf(QStringLiteral("7:3"))) == 1; }));
    EXPECT_EQ(vault->entries().at(keyOf(QStringLiteral("7:3"))), u"dismissed");
    // Still the one read of the opening: Notice 8 came from the feed already held.
    EXPECT_EQ(feedReads(), 1u);
}

TEST_F(BulletinOverlay, TheSecondModalFollowsTheFirstWithoutARequest)
{
    answer(Json::array({ bulletin(1, 1, "modal"), bulletin(2, 1, "modal") }));
    PlatformBulletinHost &host = openHost();
    ASSERT_NE(host.barrier(), nullptr);
    EXPECT_EQ(titleOf(host.barrier(), "bulletin-modal-title"), u"Notice 1");
    QPushButton *read = host.barrier()->findChild<QPushButton *>(QStringLiteral("bulletin-modal-read"));
    EXPECT_EQ(read->text(), u"Read — close");
    // The button belongs to the first barrier, so the one for the second notice is looked up again
    // below rather than reused.
    QTest::mouseClick(read, Qt::LeftButton);
    ASSERT_NE(host.barrier(), nullptr);
    EXPECT_EQ(titleOf(host.barrier(), "bulletin-modal-title"), u"Notice 2");
    EXPECT_EQ(feedReads(), 1u);
    QTest::mouseClick(
        host.barrier()->findChild<QPushButton *>(QStringLiteral("bulletin-modal-read")), Qt::LeftButton);
    EXPECT_EQ(host.barrier(), nullptr);
    // The page must come back once the last modal is read, not after the first.
    EXPECT_TRUE(page_->isEnabled()) << "the page takes input again";
}

TEST_F(BulletinOverlay, TheBarrierCoversTheSideCardAndSwallowsWhatIsMeantForThePage)
{
    answer(Json::array({ bulletin(1, 1, "side"), bulletin(2, 1, "modal") }));
    PlatformBulletinHost &host = openHost();
    ASSERT_NE(host.sideCard(), nullptr);
    ASSERT_NE(host.barrier(), nullptr);
    EXPECT_EQ(host.barrier()->geometry(), host.rect());
    // childAt() gives the innermost visible child at a point. Getting the barrier at the middle of
    // the side card shows that the barrier is on top there.
    EXPECT_EQ(host.childAt(host.sideCard()->geometry().center()), host.barrier())
        << "the side card lies under it";
    // Four pixels inside the page's corner, mapped to the host. The barrier fills the host from
    // its origin, so the same point also serves as a position on the barrier.
    const QPoint onPage = page_->mapTo(&host, page_->rect().topLeft() + QPoint(4, 4));
    QWidget *top = host.childAt(onPage);
    EXPECT_EQ(top, host.barrier());
    QTest::mouseClick(host.barrier(), Qt::LeftButton, {}, onPage);
    // Space would press the page's button if it had the focus, so the keyboard is tried as well as
    // the mouse.
    QTest::keyClick(host.window(), Qt::Key_Space);
    EXPECT_EQ(pageClicks_, 0);
    QTest::mouseClick(
        host.barrier()->findChild<QPushButton *>(QStringLiteral("bulletin-modal-read")), Qt::LeftButton);
    EXPECT_EQ(host.barrier(), nullptr);
    EXPECT_NE(host.sideCard(), nullptr);
    EXPECT_TRUE(host.sideCard()->isEnabled()) << "the side card can be closed now";
}

TEST_F(BulletinOverlay, OnlyBulletinsInForceOfTheTwoDrawnPlacementsShow)
{
    // The device sits at UTC+4: a time without a zone is read there. The clock stands at 08:00 UTC.
    const std::pair<const char *, Json> cases[] = {
        { "no expiry", nullptr },
        { "unreadable expiry", "next week" },
        { "past", "2026-01-01T07:59:59Z" },
        { "local time already past", "2026-01-01T11:30:00" },
        { "not text", 20260108 },
    };
    // With the clock at 08:00 UTC, 07:59:59Z is past by one second, and 11:30 without a zone is
    // 07:30 UTC, past by half an hour. An expiry that is absent, unreadable or a number keeps the
    // bulletin off the screen too.
    for (const auto &[what, expires] : cases) {
        SCOPED_TRACE(what);
        closePage();
        // The second bulletin has the default expiry and is in force, so its placement alone keeps
        // it from being drawn.
        answer(Json::array({ bulletin(1, 1, "side", expires), bulletin(2, 1, "notification") }));
        PlatformBulletinHost &host = openHost(feedReads() + 1);
        EXPECT_EQ(host.sideCard(), nullptr);
        EXPECT_EQ(host.barrier(), nullptr);
    }
    closePage();
    answer(Json::array({ bulletin(1, 1, "side", "2026-01-01T12:00:20") }));
    PlatformBulletinHost &host = openHost(feedReads() + 1);
    EXPECT_NE(host.sideCard(), nullptr) << "local 12:00:20 is 08:00:20 UTC";
    // The tick moves the clock to 08:00:30, ten seconds after the expiry. The server still sends
    // the bulletin, so it is the time that takes it off.
    refresh(host);
    EXPECT_EQ(host.sideCard(), nullptr) << "it expired on screen";
}

TEST_F(BulletinOverlay, AFailedRefreshKeepsWhatIsShown)
{
    auto memory = test::startedVault(*server_);
    auto vault = std::make_shared<FailingVault>(memory);
    // Signed in while both flags are off, so the session and the first refresh work normally.
    signIn(platformOwner(), vault);
    answer(Json::array({ bulletin(1, 1, "side") }));
    PlatformBulletinHost &host = openHost();
    ASSERT_NE(host.sideCard(), nullptr);

    // An answer with the wrong kind of items must not be taken for an empty feed, which would
    // clear the card.
    server_->route("GET", feedPath, test::jsonReply(R"({"items": {}})"));
    refresh(host);
    EXPECT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), u"Notice 1") << "items of another kind";

    vault->failReads = true;
    // The feed now carries a different bulletin. If Notice 1 stays, the whole refresh was given up
    // when the dismissals could not be read.
    answer(Json::array({ bulletin(2, 1, "side") }));
    refresh(host);
    EXPECT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), u"Notice 1") << "a failing vault read";

    vault->failReads = false;
    vault->failWrites = true;
    // The same feed with a readable vault now gets through, which shows that the earlier failure
    // did not stop the refreshes.
    refresh(host);
    ASSERT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), u"Notice 2");
    QTest::mouseClick(
        host.sideCard()->findChild<QAbstractButton *>(QStringLiteral("bulletin-side-close")), Qt::LeftButton);
    // The server still sends bulletin 2 and the vault has no entry for it, so the host's own
    // memory of the closing is what keeps the card away.
    refresh(host);
    EXPECT_EQ(host.sideCard(), nullptr) << "a dismissal not kept still holds for this host";
}

TEST_F(BulletinOverlay, ATickDuringAHeldRefreshSendsNothing)
{
    answer(Json::array({ bulletin(1, 1, "side") }), true);
    // openHost() would wait for the refresh to end, which it cannot do while the answer is held.
    PlatformBulletinHost &host = open<PlatformBulletinHost>();
    ASSERT_TRUE(processUntil([&] { return feedReads() == 1; }));
    // The tick falls due while the first read is still open, and must not add a second one beside
    // it.
    time_.advance(tick);
    test::settleWidgets();
    EXPECT_EQ(feedReads(), 1u);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return host.sideCard() != nullptr; }));
    // The card came from the held answer itself, with no further read after the release.
    EXPECT_EQ(feedReads(), 1u);
}

TEST_F(BulletinOverlay, APreviewOrATokenlessSessionReadsNoFeedAndArmsNoTimer)
{
    for (const bool preview : { true, false }) {
        SCOPED_TRACE(preview ? "preview" : "no token");
        closePage();
        auto vault = test::startedVault(*server_);
        if (!preview) {
            // Removed before the sign-in, so that the session starts without a token.
            runToEnd(vault->delete_(QStringLiteral("token")));
        }
        signIn(platformOwner(), vault);
        if (preview) {
            // The preview is told by its address, which is set after the sign-in and before the
            // host opens; the office stays the same.
            session_->api().setInProcessAddress(previewOrigin(), session_->api().office());
        } else {
            ASSERT_FALSE(session_->api().token().has_value());
        }
        // A drawable bulletin is on offer, so a read count of zero is the host's own choice and
        // not the lack of an answer.
        answer(Json::array({ bulletin(1, 1, "side") }));
        // Counted just before the opening, since other parts may have timers of their own; the
        // host must add none.
        const int timers = time_.pendingTimers();
        PlatformBulletinHost &host = open<PlatformBulletinHost>();
        test::settleWidgets();
        EXPECT_FALSE(host.feed().reads());
        EXPECT_EQ(feedReads(), 0u);
        EXPECT_EQ(time_.pendingTimers(), timers);
    }
}

TEST_F(BulletinOverlay, TheSideCardSitsAtTheReadingEndEdgeAndNarrowsInASmallWindow)
{
    // Language, window width, card width, and whether the card sits on the left. The card narrows
    // from 320 to 260 between 500 and 499. Arabic reads towards the left, so the end edge is on
    // that side.
    const std::tuple<const char *, int, int, bool> cases[] = {
        { "ar", 500, 320, true },
        { "en", 500, 320, false },
        { "en", 499, 260, false },
    };
    for (const auto &[language, window, width, left] : cases) {
        SCOPED_TRACE(std::string(language) + " " + std::to_string(window));
        closePage();
        language_ = language;
        answer(Json::array({ bulletin(1, 1, "side") }));
        PlatformBulletinHost &host = open<PlatformBulletinHost>();
        // Resized before the card is waited for, so its geometry is measured in the final window.
        host.window()->resize(window, 700);
        ASSERT_TRUE(processUntil([&] { return host.sideCard() != nullptr; }));
        test::settleWidgets();
        const QRect card = host.sideCard()->geometry();
        EXPECT_EQ(card.width(), width);
        EXPECT_EQ(card.top(), 20);
        if (left) {
            EXPECT_EQ(card.left(), 12);
        } else {
            // QRect::right() is the last column inside the rectangle, hence the extra 1. In a host
            // 500 wide, a card of 320 starting at 168 has its right at 487, and 500 - 487 - 1
            // gives 12.
            EXPECT_EQ(host.width() - card.right() - 1, 12);
        }
    }
}

TEST_F(BulletinOverlay, ServerTextShowsAsItsCharactersAndLaysOutInArabic)
{
    language_ = "ar";
    // Read as rich text this would be a bold x and a picture; the labels must show the tags as
    // typed.
    const char *markup = "<b>x</b><img src=qrc:/assets/brand/zirore_vavoz_logo.png>";
    Json side = bulletin(1, 1, "side");
    side["title"] = markup;
    side["body"] = markup;
    Json modal = bulletin(2, 1, "modal");
    modal["title"] = markup;
    // A body that is a number does not drop the bulletin: the modal is drawn with an empty body.
    modal["body"] = 42;
    Json broken = bulletin(3, 1, "side");
    // Sent after the first side bulletin, so it comes up once that one is closed, at the end of
    // the test.
    broken["title"] = Json::array();
    answer(Json::array({ side, modal, broken }));
    PlatformBulletinHost &host = openHost();
    for (const char *name : { "bulletin-side-title", "bulletin-modal-title" }) {
        const QLabel *label = host.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(markup));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(host.findChild<QPlainTextEdit *>(QStringLiteral("bulletin-side-body"))->toPlainText(),
        QString::fromUtf8(markup));
    EXPECT_EQ(
        host.findChild<QPlainTextEdit *>(QStringLiteral("bulletin-modal-body"))->toPlainText(), QString());
    QPushButton *read = host.barrier()->findChild<QPushButton *>(QStringLiteral("bulletin-modal-read"));
    EXPECT_EQ(read->text(), u"اطلعت — إغلاق");
    EXPECT_EQ(host.barrier()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(host.sideCard()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(host.sideCard()->findChild<QAbstractButton *>(QStringLiteral("bulletin-side-close"))->toolTip(),
        u"إغلاق الإعلان");
    EXPECT_TRUE(test::laidOutRightToLeft(host.barrier()));
    // The modal goes first, because its barrier covers the side card and keeps it from being
    // closed.
    QTest::mouseClick(read, Qt::LeftButton);
    QTest::mouseClick(
        host.sideCard()->findChild<QAbstractButton *>(QStringLiteral("bulletin-side-close")), Qt::LeftButton);
    EXPECT_EQ(titleOf(host.sideCard(), "bulletin-side-title"), QString())
        << "a title that is no text shows empty";
}

} // namespace
} // namespace rarade
