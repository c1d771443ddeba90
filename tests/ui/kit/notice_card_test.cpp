/*
 * Checks the notice card from the outside: the order of its pieces, its icon and read label, its
 * tap, the glow and timing of its pulse, and the way its chevron points. Layout tests show the
 * widgets first, because positions mean nothing before that. The pulse runs on two clocks: the
 * wait between runs uses a ManualTime that the test advances, while the run itself moves on Qt's
 * real animation clock. The chevron is judged by its drawn pixels, not only by the name of its
 * glyph.
 */
#include "kit_test_support.h"

#include "app/core/clock.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace rarade;

using NoticeCardTest = KitTest;

namespace {

// Names the pieces as a reader meets them, by sorting them on their horizontal centres: rising for
// English, falling for Arabic. The card must be laid out before the call, or the centres say
// nothing.
QStringList order(const RaradeNoticeCard &card, bool arabic)
{
    QList<QWidget *> pieces = card.pieces();
    std::sort(pieces.begin(), pieces.end(), [arabic](QWidget *a, QWidget *b) {
        return arabic ? a->geometry().center().x() > b->geometry().center().x()
                      : a->geometry().center().x() < b->geometry().center().x();
    });
    QStringList names;
    for (QWidget *piece : pieces) {
        names << piece->objectName();
    }
    return names;
}

} // namespace

TEST_F(NoticeCardTest, PiecesRunFromTheStartEdgeInOrder)
{
    struct Case {
        const char *name;
        bool important;
        // Three states: no value means the notice has no read state, false is unread, true is
        // read. Only true adds the "tick".
        std::optional<bool> read;
        bool tappable;
        QStringList pieces;
    };
    const auto names = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *n : list) {
            out << QString::fromLatin1(n);
        }
        return out;
    };
    const Case cases[] = {
        { "unread important with tap", true, false, true, names({ "icon", "texts", "pulse", "chevron" }) },
        { "read important with tap", true, true, true,
            names({ "icon", "texts", "tick", "pulse", "chevron" }) },
        { "no read state, plain", false, std::nullopt, false, names({ "icon", "texts" }) },
        { "read, no tap", false, true, false, names({ "icon", "texts", "tick" }) },
    };
    // One expected list serves both directions, because order() already counts from the start
    // edge.
    for (const bool arabic : { false, true }) {
        for (const Case &c : cases) {
            QWidget page;
            page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            // The lambda is wrapped explicitly, since a bare lambda and nullptr have no common
            // type for the conditional. The nullptr becomes an empty function, which is what makes
            // a card without a tap.
            RaradeNoticeCard card(QStringLiteral("Hearing moved"), QStringLiteral("Muscat court"),
                QStringLiteral("notifications"), c.important, c.read,
                c.tappable ? std::function<void()>([] {}) : nullptr, &page);
            card.resize(600, card.sizeHint().height());
            page.show();
            EXPECT_EQ(order(card, arabic), c.pieces) << c.name << " arabic " << arabic;
            // Only a card with a tap has a chevron, so the search finds nothing for the other
            // cases.
            if (auto *chevron = card.findChild<EndChevron *>()) {
                EXPECT_EQ(chevron->glyphName(),
                    arabic ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"));
            }
        }
    }
}

TEST_F(NoticeCardTest, NotificationIconTintAndReadLabel)
{
    struct Case {
        std::optional<bool> read;
        QRgb tint;
        const char *label;
    };
    // No read state and unread share one tint and differ only in the label. Just the read notice
    // gets the other tint.
    const Case cases[] = {
        { std::nullopt, 0xFFFF4050, "" },
        { false, 0xFFFF4050, "Unread" },
        { true, 0xFFAB5865, "Read" },
    };
    for (const Case &c : cases) {
        RaradeNoticeCard card(QStringLiteral("t"), {}, QStringLiteral("notifications"), false, c.read, {});
        EXPECT_EQ(card.icon()->look().color.rgba(), c.tint);
        EXPECT_EQ(card.icon()->accessibleName(), QString::fromLatin1(c.label));
        EXPECT_EQ(card.icon()->look().glyph.name, QStringLiteral("notifications_active"));
        EXPECT_EQ(card.findChild<QWidget *>(QStringLiteral("text")), nullptr); // empty text: one line
    }
    // For this kind the icon carries no read label, even though the notice is read.
    RaradeNoticeCard other(
        QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("cases"), false, true, {});
    EXPECT_EQ(other.icon()->look().glyph.name, QStringLiteral("description"));
    EXPECT_TRUE(other.icon()->accessibleName().isEmpty());
    int taps = 0;
    RaradeNoticeCard tappable(QStringLiteral("t"), {}, QStringLiteral("cases"), false, {}, [&] { ++taps; });
    tappable.resize(400, tappable.sizeHint().height());
    tappable.show();
    // The point must lie inside the card, which is 400 wide; a press and release there count as
    // one tap.
    QTest::mouseClick(&tappable, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(taps, 1);
}

TEST_F(NoticeCardTest, PulseGlowFollowsTheSineOfTheRun)
{
    struct Case {
        double t, opacity, blur;
    };
    // Opacity is 0.5 · sin(πt) + 0.18 and blur is 6 · sin(πt) + 2. At t = 0.5 the sine is 1, which
    // gives 0.68 and 8; at both ends it is 0, so a new run starts where the last one ended,
    // without a jump.
    const Case cases[] = {
        { 0, 0.18, 2 },
        { 0.5, 0.68, 8 },
        { 1, 0.18, 2 },
        { 0.25, 0.5 * std::sin(std::numbers::pi / 4) + 0.18, 6 * std::sin(std::numbers::pi / 4) + 2 },
    };
    for (const Case &c : cases) {
        // Compared with a tolerance, because sin(π) in floating point is not exactly 0.
        EXPECT_NEAR(PriorityPulse::glowOpacity(c.t), c.opacity, 1e-9) << c.t;
        EXPECT_NEAR(PriorityPulse::glowBlur(c.t), c.blur, 1e-9) << c.t;
    }
}

TEST_F(NoticeCardTest, PulseRunsEveryFourSecondsAndStandsStillUnderReducedMotion)
{
    // Declared first and so destroyed last: the pulse keeps using this clock until it is gone.
    ManualTime time;
    QWidget page;
    PriorityPulse pulse(&page, &time);
    EXPECT_EQ(pulse.accessibleName(),
        QLocale().language() == QLocale::Arabic ? QStringLiteral("مهم") : QStringLiteral("Important"));
    // No timer is armed until the widget is shown.
    EXPECT_FALSE(pulse.timerArmed());
    page.show();
    EXPECT_TRUE(pulse.animating());
    EXPECT_TRUE(pulse.timerArmed());
    EXPECT_EQ(time.pendingTimers(), 1);
    // The run itself goes on Qt's animation clock: it must move, however late the loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulse.value() > 0.0; }, 10000));
    // Passing the full four seconds fires the timer and starts the next run.
    time.advance(std::chrono::milliseconds(4000));
    EXPECT_TRUE(pulse.animating());
    EXPECT_LT(pulse.value(), 0.1); // started again from 0
    // Still a single timer: each run replaces the last one's and does not add to it.
    EXPECT_EQ(time.pendingTimers(), 1);

    // Either setting alone must stop the pulse. Each round starts from a fresh copy of the
    // application's theme, so the setting of the round before is off again.
    for (const auto setting : { &Theme::reducedMotion, &Theme::accessibleNavigation }) {
        Theme still = Theme::application();
        still.*setting = true;
        Theme::set(&page, still);
        QApplication::processEvents();
        EXPECT_FALSE(pulse.animating());
        EXPECT_FALSE(pulse.timerArmed());
        EXPECT_EQ(time.pendingTimers(), 0);
        EXPECT_EQ(pulse.value(), 0.0);
        // Two whole intervals pass, enough to show that no forgotten timer starts a run.
        time.advance(std::chrono::milliseconds(8000));
        EXPECT_FALSE(pulse.animating());
        // Turning it off again while shown starts the pulse at once.
        Theme::set(&page, Theme::application());
        QApplication::processEvents();
        EXPECT_TRUE(pulse.animating());
        EXPECT_TRUE(pulse.timerArmed());
    }
    page.hide();
    EXPECT_FALSE(pulse.timerArmed());
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(NoticeCardTest, PulseShownUnderReducedMotionStartsNoTimer)
{
    ManualTime time;
    QWidget page;
    Theme still = Theme::application();
    still.reducedMotion = true;
    // Set before the pulse exists, so this covers the first show, where the test above covers a
    // change while running.
    Theme::set(&page, still);
    {
        // The inner block destroys the pulse before the last count, while the clock lives on to be
        // asked.
        PriorityPulse pulse(&page, &time);
        page.show();
        EXPECT_FALSE(pulse.animating());
        EXPECT_EQ(time.pendingTimers(), 0);
        EXPECT_EQ(pulse.value(), 0.0);
    }
    // Removed: nothing left behind.
    EXPECT_EQ(time.pendingTimers(), 0);
}

// The end chevron points to where the row leads: right in English, left in Arabic, as drawn (the
// icon font would mirror a glyph drawn in a right-to-left painter a second time).
TEST_F(NoticeCardTest, TheEndChevronPointsOnInTheReadingDirection)
{
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget page;
        page.setLayoutDirection(direction);
        auto *chevron = new EndChevron(48, QColor(Qt::black), &page);
        chevron->resize(48, 48);
        page.resize(48, 48);
        page.show();
        QApplication::processEvents();
        const QImage picture = chevron->grab().toImage();
        // The ink's height at its leftmost and rightmost columns: the tip is a point, the open side
        // spans the glyph.
        int first = picture.width(), last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                // Ink is a pixel that is both mostly opaque and dark. Faint smoothing at the edges
                // and clear background do not count.
                if (qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        ASSERT_LT(first, last);
        // The distance between the top and bottom ink of one column. At the open side the ends of
        // the two arms lie far apart, at the tip they meet.
        const auto spread = [&](int x) {
            int top = picture.height(), bottom = -1;
            for (int y = 0; y < picture.height(); ++y) {
                if (qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            return bottom - top;
        };
        // Measured one column inside each end, where the strokes are fuller than in the outermost
        // column. A chevron pointing right has its wide side left, so its left value is the larger
        // one.
        const int leftEdge = spread(first + 1), rightEdge = spread(last - 1);
        if (direction == Qt::RightToLeft) {
            EXPECT_LT(leftEdge, rightEdge) << "the tip stands left";
        } else {
            EXPECT_GT(leftEdge, rightEdge) << "the tip stands right";
        }
    }
}
