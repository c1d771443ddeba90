/*
 * Widget tests run the intercom host, its floating card, its panel and its page against a scripted
 * node and fake media. The fixture builds a session on that node, ringIn and state set what the
 * node reports, and host opens the widgets. Tests then click or move the manual time, let the
 * widgets settle and read labels by object name. The first script goes in before the host opens,
 * so its first read already finds the call or the colleagues.
 */
#include "app/support_desk/intercom_host.h"

#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_page.h"
#include "app/support_desk/intercom_panel.h"
#include "tests/support/page_test.h"
#include "tests/support/signed_in_session.h"
#include "tests/support_desk/intercom_fakes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// The shell's intercom over a node the test scripts, on the page's manual time.
class IntercomWidgetTest : public PageTest {
public:
    void SetUp() override
    {
        PageTest::SetUp();
        session_ = sessionWithNode(*server_, officeUser(), time_, node_);
    }

    // The condition never holds, so the wait can't end early on it.
    static void settle()
    {
        settlesWithoutWaiting([] { return false; }, 6);
    }
    // Moves the manual clock, then settles, so that a poll falling due has been answered and drawn
    // before the caller's next check.
    void advance(Milliseconds by)
    {
        time_.advance(by);
        settleWidgets();
    }

    bool arabic() const { return QLatin1String(language_) == u"ar"; }
    // Without a child a plain label stands in for the page. The last settling lets the host take
    // in the node's state, so callers can use card() right away.
    OfficeIntercomHost &host(int width = 1280, QWidget *child = nullptr)
    {
        OfficeIntercomHost &made = open<OfficeIntercomHost>(fakeMediaMaker(log_), arabic());
        made.window()->resize(width, 800);
        made.setChild(child ? child : new QLabel(QStringLiteral("page"), &made));
        settleWidgets();
        return made;
    }
    // Scripts both the ringing call and the reply to accepting it, because answering posts to the
    // node and gets the active record back. Call it before host().
    void ringIn()
    {
        node_->state(
            stateOf(Json::array(), Json::array({ callRecord(firstCallId, "ringing", true, "Salim") })));
        node_->reply(QStringLiteral("POST"), callPathOf(firstCallId, "accept"),
            json::compact(callRecord(firstCallId, "active", true, "Salim")));
    }
    // findChild gives null for an unknown name; text and shown dereference the result, so the
    // names given to them must exist.
    template<class W> static W *named(const QWidget *in, const char *name)
    {
        return in->findChild<W *>(QLatin1String(name));
    }
    static QString text(const QWidget *in, const char *name) { return named<QLabel>(in, name)->text(); }
    static bool shown(const QWidget *in, const char *name) { return named<QWidget>(in, name)->isVisible(); }

    IntercomNode *node_ = nullptr;
    FakeMediaLog log_;
};

TEST_F(IntercomWidgetTest, TheCardFloatsEightyBelowTheTopAndTwentyFourFromTheRight)
{
    // A window of 1280 has room for the full 420. At 400 the card shrinks to 352, which is 400
    // less 24 on either side.
    const struct {
        int window;
        int width;
    } cases[] = { { 1280, 420 }, { 400, 352 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        ringIn();
        OfficeIntercomHost &intercom = host(c.window);
        ASSERT_EQ(intercom.width(), c.window);
        QWidget *card = intercom.card();
        ASSERT_TRUE(card && card->isVisible());
        EXPECT_EQ(card->geometry().width(), c.width);
        EXPECT_EQ(card->geometry().top(), 80);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. A card 420
        // wide starting at 836 has right() 1255, and 1280 - 1255 - 1 gives 24.
        EXPECT_EQ(intercom.width() - card->geometry().right() - 1, 24);
        EXPECT_GT(card->height(), 100);
        // childAt returns the topmost visible widget at that point, which would be the page's
        // label if the card lay beneath it.
        QWidget *top = intercom.childAt(card->geometry().center());
        EXPECT_TRUE(top == card || card->isAncestorOf(top)) << "the card is above the page";
        closePage();
    }
}

TEST_F(IntercomWidgetTest, ARingingCallIsAnsweredOrDeclinedFromTheCard)
{
    ringIn();
    OfficeIntercomHost &intercom = host();
    QWidget *card = intercom.card();
    ASSERT_TRUE(card);
    EXPECT_EQ(text(card, "intercom-title"), u"Incoming internal call");
    EXPECT_EQ(text(card, "intercom-peer"), u"Salim");
    EXPECT_EQ(text(card, "intercom-call-status"), u"Your colleague is waiting");
    EXPECT_TRUE(shown(card, "intercom-answer"));
    EXPECT_EQ(named<QPushButton>(card, "intercom-hangup")->text(), u"Decline");

    QTest::mouseClick(named<QPushButton>(card, "intercom-answer"), Qt::LeftButton);
    settleWidgets();
    // The same card must survive the answer: it is updated in place, and the checks below go on
    // using the old pointer.
    ASSERT_EQ(intercom.card(), card);
    EXPECT_EQ(text(card, "intercom-title"), u"Office intercom");
    EXPECT_FALSE(shown(card, "intercom-answer"));
    EXPECT_EQ(named<QPushButton>(card, "intercom-hangup")->text(), u"End");
    // An active record from the node is not enough for a connected status; that waits for the
    // media to report it.
    EXPECT_EQ(text(card, "intercom-call-status"), u"Connecting…");
    log_.fireState(QStringLiteral("connected"));
    settleWidgets();
    EXPECT_EQ(text(card, "intercom-call-status"), u"Audio call connected");
    EXPECT_TRUE(shown(card, "intercom-mute"));
    EXPECT_FALSE(shown(card, "intercom-listen-only"));
    closePage();

    // Drops what the first host sent, so the single end counted below belongs to the click on the
    // second host.
    node_->requests.clear();
    OfficeIntercomHost &again = host();
    ASSERT_TRUE(again.card());
    QTest::mouseClick(named<QPushButton>(again.card(), "intercom-hangup"), Qt::LeftButton);
    settleWidgets();
    EXPECT_FALSE(again.card());
    const std::vector<IntercomRequest> ends = node_->posts(callPathOf(firstCallId, "end"));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().body, Json::object());
    EXPECT_EQ(again.controller()->message(), u"ended");
}

TEST_F(IntercomWidgetTest, AListenOnlyCallSaysSoAndHasNoMicrophoneButton)
{
    const struct {
        const char *language;
        const char16_t *notice;
    } cases[] = {
        { "en", u"Listen only — microphone unavailable" },
        { "ar", u"وضع الاستماع فقط — الميكروفون غير متاح" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        language_ = c.language;
        // A refused microphone must not end the call: it goes on with the notice in place of the
        // mute button.
        log_.microphoneAllowed = false;
        ringIn();
        OfficeIntercomHost &intercom = host();
        intercom.controller()->accept();
        settle();
        log_.fireState(QStringLiteral("connected"));
        settleWidgets();
        QWidget *card = intercom.card();
        ASSERT_TRUE(card);
        EXPECT_TRUE(intercom.controller()->call());
        EXPECT_EQ(text(card, "intercom-listen-only"), QString::fromUtf16(c.notice));
        EXPECT_TRUE(shown(card, "intercom-listen-only"));
        EXPECT_FALSE(shown(card, "intercom-mute"));
        if (QLatin1String(c.language) == u"ar") {
            EXPECT_TRUE(laidOutRightToLeft(card));
        }
        closePage();
    }
}

TEST_F(IntercomWidgetTest, OfFindsTheNearestHostOrNone)
{
    OfficeIntercomHost &intercom = host();
    // inner lies below the page and not directly under the host, so of() has to climb the parents.
    // outside has no parent, and the climb ends in null.
    auto *inner = new QWidget(intercom.child());
    EXPECT_EQ(OfficeIntercomHost::of(inner), intercom.controller());
    QWidget outside;
    EXPECT_EQ(OfficeIntercomHost::of(&outside), nullptr);
}

TEST_F(IntercomWidgetTest, ThePanelSaysWhatCanBeDone)
{
    using Step = std::function<void(IntercomWidgetTest &, OfficeIntercomPanel &)>;
    // Makes a step that picks a colleague by the id stored with the entry. An id not in the box
    // gives -1, which leaves nothing selected.
    const auto choose = [](const char *id) {
        return [id](IntercomWidgetTest &, OfficeIntercomPanel &panel) {
            auto *box = named<QComboBox>(&panel, "intercom-colleague");
            box->setCurrentIndex(box->findData(QString::fromLatin1(id)));
            settleWidgets();
        };
    };
    const auto then = [](Step first, Step second) {
        return [first, second](IntercomWidgetTest &test, OfficeIntercomPanel &panel) {
            first(test, panel);
            second(test, panel);
        };
    };
    // A changed state reaches the panel with the next poll, so the clock moves by one whole
    // interval after the script is replaced.
    const auto stateThenPoll = [](Json state) {
        return [state](IntercomWidgetTest &test, OfficeIntercomPanel &) {
            test.node_->state(state);
            test.advance(OfficeIntercomController::pollInterval);
        };
    };
    const Json salim = contact("12", "Salim", true);
    const Json salimAway = contact("12", "Salim", false);
    // The last three members are what the panel must show after the step. The preview lists 3
    // entries of its own and leaves Call disabled, although the node offers Salim and a controller
    // is present.
    const struct {
        const char *name;
        bool preview;
        bool hosted;
        Json state;
        Step act;
        const char16_t *status;
        bool callable;
        int listed;
    } cases[] = {
        { "preview beside a controller", true, true, stateOf(Json::array({ salim }), Json::array()),
            choose("preview-one"), u"Sample preview — no call is placed", false, 3 },
        { "without a host", false, false, Json(), {}, u"Service disabled or server unavailable", false, 0 },
        { "a colleague chosen", false, true, stateOf(Json::array({ salim }), Json::array()), choose("12"),
            u"Office-local live audio • not recorded", true, 1 },
        { "the chosen colleague goes offline", false, true, stateOf(Json::array({ salim }), Json::array()),
            then(choose("12"), stateThenPoll(stateOf(Json::array({ salimAway }), Json::array()))),
            u"Colleague offline. Open the app and sign in on their computer.", false, 1 },
        { "the chosen colleague leaves the list", false, true, stateOf(Json::array({ salim }), Json::array()),
            then(choose("12"), stateThenPoll(stateOf(Json::array(), Json::array()))),
            u"No other colleagues in this office", false, 0 },
        { "a failed call", false, true, stateOf(Json::array({ salim }), Json::array()),
            then(choose("12"),
                [](IntercomWidgetTest &test, OfficeIntercomPanel &panel) {
                    // Set after the colleague is chosen, so it is the call that fails. Call stays
                    // enabled afterwards for another try.
                    test.log_.peerFails = true;
                    QTest::mouseClick(named<QPushButton>(&panel, "intercom-call"), Qt::LeftButton);
                    settleWidgets();
                }),
            u"Call failed. Check microphone and network.", true, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Media log and replies start afresh, so a failure or reply from one case can't reach the
        // next.
        log_ = FakeMediaLog();
        node_->replies.clear();
        node_->reply(QStringLiteral("POST"), QStringLiteral("/intercom/calls"),
            json::compact(callRecord(firstCallId, "ringing", false)));
        OfficeIntercomPanel *panel = nullptr;
        // A hosted panel is built on its own and handed to the host, which gives it a controller;
        // the other is opened bare and has none.
        if (c.hosted) {
            node_->state(c.state);
            panel = new OfficeIntercomPanel(context(), false, c.preview);
            host(1280, panel);
        } else {
            panel = &open<OfficeIntercomPanel>(false, c.preview);
            settleWidgets();
        }
        EXPECT_EQ(bool(panel->controller()), c.hosted);
        // The case without a host has an empty step, and calling an empty std::function throws.
        if (c.act) {
            c.act(*this, *panel);
        }
        EXPECT_EQ(named<QLabel>(panel, "intercom-status")->text(), QString::fromUtf16(c.status));
        EXPECT_EQ(named<QPushButton>(panel, "intercom-call")->isEnabled(), c.callable);
        EXPECT_EQ(named<QComboBox>(panel, "intercom-colleague")->count(), c.listed);
        EXPECT_TRUE(named<QWidget>(panel, "intercom-colleague")->isVisible());
        closePage();
    }
}

TEST_F(IntercomWidgetTest, APanelPlacedLaterFindsItsHost)
{
    node_->state(stateOf(Json::array({ contact("12", "Salim", true) }), Json::array()));
    auto *panel = new OfficeIntercomPanel(context(), false, false);
    EXPECT_FALSE(panel->controller());
    OfficeIntercomHost &intercom = host();
    // Changing the parent hides a widget, so it has to be shown again.
    panel->setParent(intercom.child());
    panel->show();
    settleWidgets();
    EXPECT_EQ(panel->controller(), intercom.controller());
    EXPECT_EQ(named<QComboBox>(panel, "intercom-colleague")->count(), 1);
}

TEST_F(IntercomWidgetTest, ThePageCardsSitInTheMiddleAndBothShowTheCall)
{
    const struct {
        const char *language;
        int window;
        // On the narrow window 368 is 400 less 16 on either side.
        int cardWidth;
    } cases[] = { { "en", 1280, 460 }, { "ar", 1280, 460 }, { "en", 400, 368 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.window);
        language_ = c.language;
        ringIn();
        auto *page = new OfficeIntercomPage(context());
        OfficeIntercomHost &intercom = host(c.window, page);
        QWidget *card = page->card();
        EXPECT_EQ(card->width(), c.cardWidth);
        EXPECT_GE(card->height(), 190);
        // The middle of an integer rectangle rounds down: a card 460 wide from 410 to 869 has its
        // centre at 639, against 1280 / 2 = 640. Hence the tolerance of 1.
        EXPECT_NEAR(card->geometry().center().x(), page->width() / 2, 1);
        EXPECT_NEAR(card->geometry().center().y(), page->height() / 2, 1);
        EXPECT_EQ(
            text(page, "intercom-page-title"), arabic() ? u"الإنتركوم الداخلي"_qs : u"Office intercom"_qs);
        // The call is shown in the page's panel and on the floating card.
        ASSERT_TRUE(intercom.card());
        EXPECT_FALSE(shown(page, "intercom-colleague"));
        EXPECT_TRUE(shown(page->panel(), "intercom-answer"));
        EXPECT_TRUE(shown(intercom.card(), "intercom-answer"));
        if (arabic()) {
            EXPECT_TRUE(laidOutRightToLeft(page));
            EXPECT_TRUE(laidOutRightToLeft(intercom.card()));
        }
        closePage();
    }
}

} // namespace
} // namespace rarade::test
