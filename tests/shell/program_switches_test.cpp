/*
 * Reads command lines through ProgramChoice and LaunchDeepLinks and compares the mode and the
 * links that come out. Both readers get the same argument list, so one row can show how a link
 * depends on a switch beside it, such as a client name that counts with --open-clients and is
 * dropped without it. Columns left out of a row keep their defaults, which say that nothing was
 * chosen.
 */
#include "app/shell/launch_deep_links.h"
#include "app/shell/program_switches.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

QStringList words(const char *line)
{
    // Dropping empty parts makes the empty line an empty list; a plain split would give one empty
    // argument.
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(ProgramSwitches, ChooseOneModeInOrderAndReadTheDeepLinks)
{
    const QString token = u"0123456789abcdef0123456789abcdef"_qs;
    // Modes follow a fixed precedence, not the order typed: --review-lawyer-dashboard comes first
    // in the third row, yet --open-public-demo wins. Repeats are treated per link: of two client
    // names the last counts, of two weeks the first, and two notification ids or two startup
    // tokens leave none. A week given without a time begins at the start of its day.
    const struct {
        const char *arguments;
        ProgramMode mode;
        // Filled just for a single token of 32 lower-case hexadecimal digits in a normal run; one
        // with upper-case digits, a repeated one and one beside --open-public-demo are dropped.
        std::optional<QString> startupToken = std::nullopt;
        bool demoOwner = false;
        std::optional<QString> clientName = std::nullopt;
        std::optional<QString> notificationId = std::nullopt;
        bool openSessions = false;
        std::optional<QDateTime> week = std::nullopt;
        // Needs three switches together: the demo, its owner and --open-required-actions. Without
        // --demo-office-owner it stays false.
        bool demoRequiredActions = false;
    } rows[] = {
        { "", ProgramMode::NormalRun },
        { "--open-public-demo --review-owner-scroll", ProgramMode::PublicDemo },
        { "--review-lawyer-dashboard --open-public-demo --demo-office-owner", ProgramMode::PublicDemo,
            std::nullopt, true },
        { "--review-shared-case-folders --review-owner-scroll", ProgramMode::SharedFolderReview },
        { "--review-owner-scroll --template-preview=x", ProgramMode::TemplatePreview },
        { "--review-lawyer-dashboard --preview-whatsapp-design", ProgramMode::LawyerDashboard },
        { "--preview-home-design --preview-office-owner", ProgramMode::WhatsAppDesignPreview },
        { "--preview-office-owner --preview-legal-calculators", ProgramMode::OfficeOwnerWorkbench },
        { "--preview-legal-calculators", ProgramMode::LegalCalculators },
        { "--client-name=A", ProgramMode::NormalRun },
        { "--open-clients --client-name=A --client-name=B", ProgramMode::NormalRun, std::nullopt, false,
            u"B"_qs },
        { "--open-public-demo --open-required-actions", ProgramMode::PublicDemo },
        { "--open-public-demo --demo-office-owner --open-required-actions", ProgramMode::PublicDemo,
            std::nullopt, true, std::nullopt, std::nullopt, false, std::nullopt, true },
        { "--notification-id=7", ProgramMode::NormalRun },
        { "--office-notifications --notification-id=7", ProgramMode::NormalRun, std::nullopt, false,
            std::nullopt, u"7"_qs },
        { "--office-notifications --notification-id=7 --notification-id=8", ProgramMode::NormalRun },
        { "--distribution-week=x", ProgramMode::NormalRun },
        { "--distribution-week=2026-03-01", ProgramMode::NormalRun, std::nullopt, false, std::nullopt,
            std::nullopt, true, QDate(2026, 3, 1).startOfDay() },
        { "--distribution-week=2026-03-01T09:30:00 --distribution-week=x", ProgramMode::NormalRun,
            std::nullopt, false, std::nullopt, std::nullopt, true,
            QDateTime(QDate(2026, 3, 1), QTime(9, 30)) },
        { "--startup-token=0123456789abcdef0123456789abcdef", ProgramMode::NormalRun, token },
        { "--startup-token=0123456789abcdef0123456789abcdef --startup-token=0123456789abcdef0123456789abcdef",
            ProgramMode::NormalRun },
        { "--startup-token=0123456789ABCDEF0123456789abcdef", ProgramMode::NormalRun },
        { "--startup-token=0123456789abcdef0123456789abcdef --open-public-demo", ProgramMode::PublicDemo },
    };
    for (const auto &row : rows) {
        const QStringList arguments = words(row.arguments);
        const ProgramChoice choice = ProgramChoice::read(arguments);
        const LaunchDeepLinks links = LaunchDeepLinks::read(arguments);
        SCOPED_TRACE(row.arguments);
        EXPECT_EQ(choice.mode, row.mode);
        EXPECT_EQ(choice.startupToken, row.startupToken);
        EXPECT_EQ(choice.demoOwner, row.demoOwner);
        EXPECT_EQ(links.clientName, row.clientName);
        EXPECT_EQ(links.notificationId, row.notificationId);
        EXPECT_EQ(links.openSessions, row.openSessions);
        EXPECT_EQ(links.distributionWeek, row.week);
        EXPECT_EQ(links.demoRequiredActions, row.demoRequiredActions);
    }
}

TEST(ProgramSwitches, FlagsMatchOnlyTheWholeArgument)
{
    // --open-tasks=1 is not the flag --open-tasks and leaves it off, whereas --client-case= takes
    // a value and keeps what follows the equals sign, the slash included.
    const LaunchDeepLinks links = LaunchDeepLinks::read(
        words("--open-finance --open-tasks=1 --open-legal-library --office-notifications --open-clients "
              "--client-case=12/2026 --preview-storage-alerts"));
    EXPECT_TRUE(links.openFinance);
    EXPECT_FALSE(links.openTasks);
    EXPECT_TRUE(links.zezivLibraryHome);
    EXPECT_TRUE(links.officeNotifications);
    EXPECT_TRUE(links.storageAlertsPreview);
    EXPECT_EQ(links.clientCase, u"12/2026"_qs);
    EXPECT_FALSE(links.openExecution);
    EXPECT_FALSE(links.sharedFolderReview);
}

} // namespace
} // namespace rarade
