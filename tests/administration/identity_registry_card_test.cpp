#include "app/administration/identity_registry_card.h"
#include "tests/administration/governance_panel_support.h"

#include <QLabel>
#include <QProgressBar>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::settlesWithoutWaiting;

const QByteArray identityPath = "/api/v1/identity/current";

class IdentityCardTest : public test::GovernancePanelTest {
protected:
    // The card once its read has ended.
    IdentityRegistryCard &loaded(FakeReply answer)
    {
        // A later call replaces the answer for the same path, which lets a test go through several
        // records with a new card for each.
        server_->route("GET", identityPath, std::move(answer));
        auto &card = open<IdentityRegistryCard>();
        // Waits for the end of loading and not for success, so failed reads come through here too.
        // It is an EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(processUntil(
            [&] { return card.controller().state().status != PageController::Status::loading; }));
        return card;
    }
    static QString textOf(const QWidget &card, const char *name)
    {
        const auto *label = card.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
};

// Holds the reply back to see the card while it loads, then releases it and checks the rows.
TEST_F(IdentityCardTest, OneReadShowsTheRowsAfterAProgressBar)
{
    FakeReply held = jsonReply(R"({"office_serial": "00042", "branch_serial": "00042-B02",
        "user_serial": "00042-U0007", "device_display_id": "DESK-7",
        "authority_mode": "AUTHORITATIVE_SHARED_REGISTRY"})");
    // Without the hold the reply could arrive before the progress bar is looked at.
    held.holdUntilReleased = true;
    server_->route("GET", identityPath, held);
    auto &card = open<IdentityRegistryCard>();
    // The request has to be at the server before the loading state is checked and the reply
    // released.
    ASSERT_TRUE(processUntil([&] { return requestsTo(identityPath).size() == 1; }));
    EXPECT_TRUE(card.progress()->isVisible());
    EXPECT_EQ(textOf(card, "office-serial"), QStringLiteral("<none>"));
    server_->release(identityPath);
    ASSERT_TRUE(processUntil([&] { return card.controller().lines().has_value(); }));
    EXPECT_FALSE(card.progress()->isVisible());
    EXPECT_FALSE(card.error()->isVisible());
    EXPECT_EQ(textOf(card, "office-serial"), QStringLiteral("00042"));
    EXPECT_EQ(textOf(card, "branch-serial"), QStringLiteral("00042-B02"));
    EXPECT_EQ(textOf(card, "user-serial"), QStringLiteral("00042-U0007"));
    EXPECT_EQ(textOf(card, "device-label"), QStringLiteral("DESK-7"));
    EXPECT_EQ(textOf(card, "identity-never-reused"),
        QStringLiteral(
            "Identity numbers remain reserved after retirement. Network addresses do not establish "
            "branch identity."));
    // The record names the shared registry as its authority, so the sandbox notice is left out.
    EXPECT_EQ(textOf(card, "identity-sandbox"), QStringLiteral("<none>"));

    // Shown again, it is not read again.
    card.window()->hide();
    card.window()->show();
    // The condition never holds, so it cannot end the settling early; a second read started by
    // showing the window would then appear in the count below.
    settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(requestsTo(identityPath).size(), 1u);
}

TEST_F(IdentityCardTest, TheConditionalLinesFollowTheRecord)
{
    const QString sandbox = QStringLiteral(
        "Local sandbox identity registry: global uniqueness requires an authoritative shared registry before "
        "independent hosts are joined.");
    const QString legacy = QStringLiteral(
        "An approved legacy registration is in transition. Enroll its installation proof on this device.");
    // The enrollment line needs the boolean true: the text "true" gives no line, even with a
    // status beside it. With true and no status it reads Pending. An empty device id shows a dash
    // like an absent one. The sandbox notice appears unless the authority mode matches exactly, so
    // the lower-case spelling still shows it.
    const struct {
        const char *record;
        const char *device;
        std::optional<const char *> enrollment;
        bool legacy;
        bool sandbox;
    } cases[] = {
        { R"({"office_serial": "1"})", "—", std::nullopt, false, true },
        { R"({"device_display_id": ""})", "—", std::nullopt, false, true },
        { R"({"enrollment_required": true})", "—", "Installation proof enrollment: Pending", false, true },
        { R"({"enrollment_required": true, "enrollment_status": "REVIEWED"})", "—",
            "Installation proof enrollment: Reviewed", false, true },
        { R"({"enrollment_required": "true", "enrollment_status": "PENDING"})", "—", std::nullopt, false,
            true },
        { R"({"binding_assurance": "LEGACY_APPROVED_TRANSITION", "device_display_id": "D-1"})", "D-1",
            std::nullopt, true, true },
        { R"({"authority_mode": "AUTHORITATIVE_SHARED_REGISTRY"})", "—", std::nullopt, false, false },
        { R"({"authority_mode": "authoritative_shared_registry"})", "—", std::nullopt, false, true },
    };
    for (const auto &c : cases) {
        auto &card = loaded(jsonReply(c.record));
        EXPECT_EQ(textOf(card, "device-label"), QString::fromUtf8(c.device)) << c.record;
        EXPECT_EQ(textOf(card, "installation-enrollment"),
            c.enrollment ? QString::fromUtf8(*c.enrollment) : QStringLiteral("<none>"))
            << c.record;
        EXPECT_EQ(textOf(card, "legacy-transition"), c.legacy ? legacy : QStringLiteral("<none>"))
            << c.record;
        EXPECT_EQ(textOf(card, "identity-sandbox"), c.sandbox ? sandbox : QStringLiteral("<none>"))
            << c.record;
    }
}

TEST_F(IdentityCardTest, AFailedReadIsTheCardsErrorText)
{
    // The first answer arrives with a success status but is a list where an object is expected,
    // and it counts as a failure just as the 403 does.
    const struct {
        FakeReply answer;
        const char *shown;
    } cases[] = {
        { jsonReply(R"([{"office_serial": "1"}])"),
            "The office server returned an invalid response. Refresh or contact support." },
        { jsonReply(R"({"error": {"code": "forbidden"}})", 403),
            "You do not have permission for this action." },
    };
    for (const auto &c : cases) {
        auto &card = loaded(c.answer);
        EXPECT_TRUE(card.error()->isVisible()) << c.shown;
        EXPECT_EQ(card.error()->text(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(card.progress()->isVisible()) << c.shown;
        // No row is filled from a failed read, not even from the serial inside the list.
        EXPECT_EQ(textOf(card, "office-serial"), QStringLiteral("<none>")) << c.shown;
    }
}

TEST_F(IdentityCardTest, InArabicTheLabelsLeadAndTheSerialsReadLeftToRight)
{
    // Set before the card is opened, so that it is built in Arabic.
    language_ = "ar";
    auto &card = loaded(jsonReply(R"({"office_serial": "00042-A", "branch_serial": "B-2"})"));
    EXPECT_TRUE(test::laidOutRightToLeft(&card));
    auto *serial = card.findChild<QLabel *>(QStringLiteral("office-serial"));
    ASSERT_TRUE(serial);
    // The serial keeps its own direction inside the mirrored card; otherwise the parts around its
    // hyphen could be displayed in the wrong order.
    EXPECT_EQ(serial->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(serial->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The row's label is on its right, the value across from it on its left.
    QLabel *label = nullptr;
    // The row's label is looked up by its Arabic text, so this also fails when the translation is
    // not shown.
    for (QLabel *candidate : card.findChildren<QLabel *>()) {
        if (candidate->text() == QString::fromUtf8("الرقم التسلسلي للمكتب")) {
            label = candidate;
        }
    }
    ASSERT_TRUE(label);
    EXPECT_TRUE(test::firstColumnOnTheRight(label, serial));
    // Compared in the card's coordinates, since a label's own x counts from its direct parent.
    EXPECT_LT(serial->mapTo(&card, QPoint(0, 0)).x(), card.width() / 2);
}

} // namespace
} // namespace rarade
