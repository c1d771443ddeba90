/*
 * Runs the program's entry on written command lines and checks what comes of each: a launch
 * profile, a special session in the main shell, a preview page, or a refusal with its reason. The
 * tests fill one AppHost with the window, the arguments and the callbacks, build a Program on it
 * and drive run() to its end; start() does this for the plain cases and turns a FormatError into
 * its text. Window, program and page count are shared through the fixture, so a test that starts
 * more than once must renew the window and zero the count before each start.
 */
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/shell/bootstrap_app.h"
#include "app/shell/main_shell.h"
#include "app/shell/program_entry.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

class ProgramEntry : public ::testing::Test {
protected:
    // Runs main on the arguments; its failure's text, or empty when it started.
    QString start(const char *line)
    {
        // Set on each start because the loops replace window_; the address from the row before
        // would be that of a destroyed widget.
        host_.window = window_.get();
        host_.arguments = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
        host_.firstPageShown = [this] { ++pagesShown_; };
        program_ = new Program(host_);
        try {
            // A refused command line comes out of run() as a FormatError. An exception of another
            // type is not caught here and fails the test.
            test::runToEnd(program_->run());
        } catch (const FormatError &error) {
            return error.text();
        }
        return {};
    }
    // Both finders search the whole tree below the current window and give null when there is no
    // such page, so they also tell which kind of page a start opened.
    MainShell *shell() const { return window_->findChild<MainShell *>(); }
    NotInThisBuildPage *notBuilt() const { return window_->findChild<NotInThisBuildPage *>(); }

    AppHost host_;
    std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
    Program *program_ = nullptr;
    int pagesShown_ = 0;
};

TEST_F(ProgramEntry, ALaunchProfileIsParsedOrEndsStartUpWithItsReason)
{
    const struct {
        const char *arguments;
        const char *failure;
        // True just for the row with --review-shared-folders-server, the switch that makes the
        // otherwise refused http loopback server acceptable.
        bool loopbackReview = false;
    } rows[] = {
        { "--office-client --office-server=https://h/x --office-id=12345",
            "Invalid secure office connection" },
        { "--office-client --office-server=http://127.0.0.1:57841 --office-id=00002",
            "Invalid secure office connection" },
        { "--office-client --office-server=http://127.0.0.1:57841 --office-id=00002 "
          "--review-shared-folders-server",
            nullptr, true },
        { "--office-client --office-server=https://office.example --office-id=12345", nullptr },
        { "--office-client "
          "--office-server=https://api.rarade.om/offices/0f8fad5b-d9cb-469f-a165-70867728950e "
          "--office-id=0f8fad5b-d9cb-469f-a165-70867728950E",
            nullptr },
        { "--office-client --office-server=https://a --office-server=https://b --office-id=1",
            "Invalid office connection profile" },
        { "--office-client --office-server=https://a", "Invalid office connection profile" },
        { "--office-client --office-server=https://a --office-id=1234567890123456789",
            "Invalid secure office connection" },
        { "--office-client --office-server=https://a --office-id=0f8fad5b-d9cb-469f-a165-70867728950g",
            "Invalid secure office connection" },
        { "--office-client --office-server=https://u@a --office-id=1", "Invalid secure office connection" },
        { "--office-client --office-server=https://a/?x=1 --office-id=1",
            "Invalid secure office connection" },
        { "--platform-owner --office-client --office-server=https://a --office-id=1", nullptr },
        { "--platform-owner --platform-server=https://127.0.0.1:8443 "
          "--platform-office=0f8fad5b-d9cb-469f-a165-70867728950e --platform-email=o@x.om",
            "Invalid local platform connection" },
        { "--platform-owner --platform-server=http://127.0.0.1:8443 "
          "--platform-office=0f8fad5b-d9cb-469f-a165-70867728950e --platform-email=o@x.om",
            nullptr },
        { "--platform-owner --platform-server=http://127.0.0.1:8443 "
          "--platform-office=0f8fad5b-d9cb-469f-a165-70867728950e",
            "Invalid platform connection profile" },
        { "--platform-cloud-owner --platform-authority=0F8FAD5B-D9CB-469F-A165-70867728950E",
            "Invalid platform authority profile" },
        { "--platform-cloud-owner", "Invalid platform authority profile" },
        { "--platform-cloud-owner --platform-authority=0f8fad5b-d9cb-469f-a165-70867728950e "
          "--platform-authority=0f8fad5b-d9cb-469f-a165-70867728950e",
            "Invalid platform authority profile" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments);
        // A fresh window per row, or findChild below could meet a page of the row before.
        window_ = std::make_unique<QWidget>();
        pagesShown_ = 0;
        const QString failure = start(row.arguments);
        EXPECT_EQ(failure, row.failure ? QString::fromLatin1(row.failure) : QString());
        EXPECT_EQ(pagesShown_, row.failure ? 0 : 1);
        if (!row.failure) {
            ASSERT_TRUE(program_->profile());
            EXPECT_EQ(program_->profile()->loopbackReview(), row.loopbackReview);
            EXPECT_TRUE(window_->findChild<BootstrapApp *>());
        }
    }
}

// The first group of the office id is typed in upper case and must come back so: the profile keeps
// the text as given and does not fold its case.
TEST_F(ProgramEntry, TheProfilesKeepWhatTheyWereGiven)
{
    EXPECT_EQ(start("--platform-owner --platform-server=http://127.0.0.1:8443 "
                    "--platform-office=0F8FAD5B-d9cb-469f-a165-70867728950e --platform-email=o@x.om"),
        QString());
    const PlatformLaunchProfile &local = *program_->profile();
    EXPECT_EQ(local.server(), u"http://127.0.0.1:8443"_qs);
    EXPECT_EQ(local.office(), u"0F8FAD5B-d9cb-469f-a165-70867728950e"_qs);
    EXPECT_EQ(local.email(), u"o@x.om"_qs);
    EXPECT_TRUE(local.platformOwner());
    EXPECT_FALSE(local.cloud());

    // The cloud owner's profile is made from the authority id alone: mobileOwner fills in the
    // server itself and the email stays empty.
    const PlatformLaunchProfile cloud
        = PlatformLaunchProfile::mobileOwner(u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs);
    EXPECT_EQ(cloud.server(), u"https://api.rarade.om"_qs);
    EXPECT_EQ(cloud.office(), u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs);
    EXPECT_TRUE(cloud.platformOwner() && cloud.cloud());
    EXPECT_TRUE(cloud.email().isEmpty());
}

TEST_F(ProgramEntry, EachSpecialSessionOpensInTheArabicMainShellNamingItsUser)
{
    // The same switch can lead to different users: --review-owner-scroll alone opens
    // preview-office as PLATFORM_OWNER, but beside --open-public-demo the demo office 00000 stands
    // and its visitor is a LAWYER. With --demo-office-owner the demo's user is the OFFICE_OWNER.
    const struct {
        const char *arguments;
        const char16_t *office;
        const char16_t *user;
        const char *role;
    } rows[] = {
        { "--open-public-demo --demo-office-owner", u"00000", u"مالك المكتب التجريبي 00000", "OFFICE_OWNER" },
        { "--open-public-demo --review-owner-scroll", u"00000", u"زائر المكتب التجريبي", "LAWYER" },
        { "--review-shared-case-folders", u"preview-office", u"مالك المكتب 00002", "OFFICE_OWNER" },
        { "--review-owner-scroll", u"preview-office", u"حساب معاينة تجريبي", "PLATFORM_OWNER" },
        { "--preview-legal-calculators", u"preview-office", u"حساب معاينة تجريبي", "LAWYER" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments);
        window_ = std::make_unique<QWidget>();
        pagesShown_ = 0;
        ASSERT_EQ(start(row.arguments), QString());
        EXPECT_EQ(pagesShown_, 1);
        MainShell *shell = this->shell();
        ASSERT_TRUE(shell);
        EXPECT_EQ(program_->session()->api().office(), QString::fromUtf16(row.office));
        const auto *user = shell->findChild<QLabel *>(u"brand-user"_qs);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->text(), QString::fromUtf16(row.user));
        EXPECT_EQ(program_->session()->role(), QLatin1String(row.role));
        EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);
        window_->show();
        // Right to left, but for the top bar, which reads left to right in both languages.
        for (const char *part : { "mobile-brand-header", "shell-drawer", "shell-decorated" }) {
            EXPECT_TRUE(test::laidOutRightToLeft(shell->findChild<QWidget *>(QLatin1String(part)))) << part;
        }
        EXPECT_EQ(shell->findChild<QWidget *>(u"shell-top-bar"_qs)->layoutDirection(), Qt::LeftToRight);
    }
}

TEST_F(ProgramEntry, TheSharedFolderReviewHoldsTheOwnersWholeSet)
{
    ASSERT_EQ(start("--review-shared-case-folders"), QString());
    const AppSession &session = *program_->session();
    EXPECT_TRUE(session.can(u"cases.read"_qs));
    // Either right is enough to pass. The refusal of platform.manage below is what keeps this
    // owner apart from a platform owner.
    EXPECT_TRUE(session.can(u"users.manage"_qs) || session.can(u"branches.manage"_qs));
    EXPECT_FALSE(session.can(u"platform.manage"_qs));
}

TEST_F(ProgramEntry, TheLawyerDashboardReviewDecidesItsSampleHearingBeforeItsRootShows)
{
    bool decidedWhenShown = false;
    // Filled by hand instead of through start(), which would put its own firstPageShown in the
    // host; this test needs one that looks at the program at the moment it is called.
    host_.window = window_.get();
    host_.arguments = { u"--review-lawyer-dashboard"_qs };
    program_ = new Program(host_);
    host_.firstPageShown = [this, &decidedWhenShown] {
        ++pagesShown_;
        // Records just that a session exists when the first page shows; the decided hearing itself
        // is checked on the dashboard afterwards.
        decidedWhenShown = program_->session() != nullptr;
    };
    test::runToEnd(program_->run());
    ASSERT_EQ(pagesShown_, 1);
    EXPECT_TRUE(decidedWhenShown);
    ASSERT_TRUE(shell());
    const Json dashboard = test::runToEnd(program_->session()->api().get(u"/dashboard"_qs));
    const Json &decisions = dashboard.at("priority_decisions").at("items");
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions.at(0).at("id"), "review-1");
    EXPECT_EQ(decisions.at(0).at("decision_priority"), "urgent");
    EXPECT_EQ(decisions.at(0).at("decision"), "تجريبي: تقديم المذكرة قبل الجلسة المقبلة.");
}

// Program is built here without ShellPages, so no preview is registered and these modes fall to
// the notice page. Further down a workbench and a template preview are registered, and there two
// of the same switches open them.
TEST_F(ProgramEntry, ModesOfPartsNotBuiltShowTheNotInThisBuildPage)
{
    for (const char *arguments : { "--template-preview=x", "--preview-whatsapp-design",
             "--preview-home-design", "--preview-office-owner" }) {
        SCOPED_TRACE(arguments);
        window_ = std::make_unique<QWidget>();
        pagesShown_ = 0;
        // Put the wrong way round first, so that right to left afterwards is the start's own work
        // and not left from the row before.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        ASSERT_EQ(start(arguments), QString());
        // Its dialogs and popups read right to left as the page does.
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(pagesShown_, 1);
        EXPECT_FALSE(program_->session());
        ASSERT_TRUE(notBuilt());
        EXPECT_EQ(notBuilt()->text(), u"هذه الصفحة ليست ضمن هذا الإصدار من البرنامج."_qs);
        window_->show();
        EXPECT_TRUE(test::laidOutRightToLeft(window_.get()));
    }
    // The loop left the application right to left. An English page without a parent turns it left
    // to right, and that stays after this temporary is gone.
    EXPECT_EQ(NotInThisBuildPage(Strings::forLanguage(false)).text(),
        u"This page is not part of this build of the program."_qs);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // Inside another page it leaves the application's direction to the root.
    QWidget holder;
    // An Arabic page, so that one which did set the direction would turn it right to left and fail
    // the check after it.
    NotInThisBuildPage inside(Strings::forLanguage(true), &holder);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(ProgramEntry, TheStandaloneDesignPreviewShowsTheRegisteredWorkbenchAloneAndItsCloseEndsTheWindow)
{
    auto pages = std::make_shared<ShellPages>();
    std::function<void()> leave;
    // The maker stores the close callback it is handed, so the test can call it later in place of
    // a close button.
    pages->setStandaloneWorkbench([&leave](std::function<void()> onClose, QWidget *parent) {
        leave = std::move(onClose);
        auto *page = new QLabel(u"workbench"_qs, parent);
        page->setObjectName(u"standalone-probe"_qs);
        return page;
    });
    host_.window = window_.get();
    host_.arguments = { u"--preview-office-owner"_qs };
    host_.firstPageShown = [this] { ++pagesShown_; };
    program_ = new Program(host_, pages);
    test::runToEnd(program_->run());
    EXPECT_EQ(pagesShown_, 1);
    EXPECT_FALSE(program_->session());
    EXPECT_FALSE(notBuilt());
    EXPECT_FALSE(shell());
    ASSERT_TRUE(window_->findChild<QLabel *>(u"standalone-probe"_qs));
    EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);
    window_->show();
    ASSERT_TRUE(leave);
    leave();
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(ProgramEntry, ThePreviewSwitchHandsTheArgumentsToTheRegisteredPreviewWhoseFailureEndsAtOnce)
{
    struct Case {
        const char *arguments;
        // What the registered start does: show its window, or fail.
        bool fails;
        bool launched;
    };
    // The registered start runs in the first two rows. In the last two a session switch on the
    // same line decides the mode, and launchedWith must stay empty.
    for (const Case &row : { Case { "--template-preview=x --open-finance", false, true },
             Case { "--template-preview=x", true, true },
             Case { "--open-public-demo --template-preview=x", false, false },
             Case { "--review-shared-case-folders --template-preview=x", false, false } }) {
        SCOPED_TRACE(row.arguments);
        window_ = std::make_unique<QWidget>();
        pagesShown_ = 0;
        QStringList launchedWith;
        QPointer<QWidget> page;
        auto pages = std::make_shared<ShellPages>();
        // A coroutine lambda reaches its captures through the lambda object, so that object,
        // handed to pages, has to stand until the run is over.
        pages->setTemplatePreviewLaunch(
            [&, fails = row.fails](QStringList arguments, std::function<void(QWidget *)> show) -> Task<bool> {
                launchedWith = arguments;
                if (fails) {
                    throw FormatError("Invalid local preview");
                }
                page = new QWidget;
                // Left to right, against the Arabic of the other modes, so the last check can see
                // that the window took its direction from the page.
                page->setLayoutDirection(Qt::LeftToRight);
                show(page);
                co_return true;
            });
        QStringList boxes;
        QStringList ended;
        host_.window = window_.get();
        host_.arguments = QString::fromUtf8(row.arguments).split(u' ');
        host_.firstPageShown = [this] { ++pagesShown_; };
        // A failure has two ways to the host, startupFailed and endAtOnce. A failed preview must
        // use the second alone, so boxes stays empty in each row.
        host_.startupFailed = [&boxes](const QString &text) { boxes << text; };
        host_.endAtOnce = [&ended](const QString &text) { ended << text; };
        program_ = new Program(host_, pages);
        test::runToEnd(program_->run());
        // The whole command line is handed on, not just the switch that chose the mode: the first
        // row must arrive as --template-preview=x and --open-finance.
        EXPECT_EQ(launchedWith, row.launched ? host_.arguments : QStringList());
        EXPECT_TRUE(boxes.isEmpty());
        if (!row.launched) {
            EXPECT_TRUE(program_->session()) << "the special session wins";
            continue;
        }
        EXPECT_FALSE(program_->session());
        if (row.fails) {
            EXPECT_EQ(ended, QStringList { u"template preview: Invalid local preview"_qs });
            EXPECT_EQ(pagesShown_, 0);
        } else {
            EXPECT_TRUE(ended.isEmpty());
            EXPECT_EQ(pagesShown_, 1);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->parentWidget(), window_.get()) << "the window's only page";
            EXPECT_EQ(window_->layoutDirection(), Qt::LeftToRight) << "the preview's language";
        }
    }
}

TEST_F(ProgramEntry, AFailureThatLeavesMainReachesTheHostInBothLanguages)
{
    QString shown;
    host_.window = window_.get();
    // --office-client without a server and an id is an incomplete profile, which gives the reason
    // at the end of the text.
    host_.arguments = { u"--office-client"_qs };
    host_.firstPageShown = [this] { ++pagesShown_; };
    host_.startupFailed = [&shown](const QString &text) { shown = text; };
    startProgram(host_);
    // Events are processed until the text arrives. After 1000 rounds of about 10 ms at most the
    // loop gives up, and the comparison then fails on an empty text.
    for (int i = 0; i < 1000 && shown.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(
        shown, u"تعذّر بدء البرنامج.\nThe program could not start.\n\nInvalid office connection profile"_qs);
    EXPECT_EQ(pagesShown_, 0);
}

} // namespace
} // namespace rarade
