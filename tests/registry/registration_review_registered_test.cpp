// The owner's review of registration requests by the name the settings hub, the notifications,
// the devices module and the desktop chrome open it under.
#include "app/modules/module_page.h"
#include "app/modules/settings_hub.h"
#include "app/office/device_applicant.h"
#include "app/office/registration_review_controller.h"
#include "app/office/registration_review_page.h"
#include "app/registry/application_pages.h"
#include "app/shell/main_shell.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/desktop_chrome/desktop_chrome_fixture.h"
#include "tests/shell/shell_test.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

// The visible window of this type (and name, when given), waited for.
template<class W = QWidget> W *shownWindow(const char *name = nullptr)
{
    // The list of windows is scanned again on each pass, so a dialog that appears a moment after
    // the click is still found; with several matches the last in the list wins. The wait's own
    // result is dropped: when it gives up the pointer is still null, and the callers assert on
    // that.
    W *found = nullptr;
    processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *typed = qobject_cast<W *>(widget);
            if (typed && typed->isVisible() && (!name || widget->objectName() == QLatin1String(name))) {
                found = typed;
            }
        }
        return found != nullptr;
    });
    return found;
}

// Builds the page straight from the registered name, without a shell around it. The shell tests
// further down cover the ways a user gets there.
class RegisteredRegistrationReview : public test::PageTest {
protected:
    // Returns once the page's first load is over, so a caller can read its rows straight away. If
    // the name built some other type the cast gives null, the wait is skipped and the caller's
    // assertion reports it.
    RegistrationReviewPage *review(const Json &args)
    {
        // A test may call review() more than once, so this registration runs again over the same
        // table and has to bear being repeated.
        registerApplicationPages(pages_);
        auto &host = open<test::Registered>(pages_, "RegistrationReviewPage", args);
        auto *page = qobject_cast<RegistrationReviewPage *>(host.page);
        if (page) {
            EXPECT_TRUE(processUntil([page] { return !page->controller().busy(); }));
        }
        return page;
    }
    ShellPages pages_;
};

TEST_F(RegisteredRegistrationReview, TheNameBuildsThePageForItsRequest)
{
    // The answer holds both requests whatever the page asks for, so the single row of the second
    // round below shows that the page itself picks out the request it was opened for.
    server_->route("GET", "/api/v1/registration/requests",
        test::jsonReply(Json { { "items",
            Json::array({ Json { { "id", "r1" }, { "status", "pending" } },
                Json { { "id", "r2" }, { "status", "pending" } } }) } }));
    // Without arguments both pending requests are listed, 2 rows; with request_id r2 the row of r1
    // is left out, 1 row.
    for (const auto &[args, rows] :
        { std::pair { Json::object(), 2 }, std::pair { Json { { "request_id", "r2" } }, 1 } }) {
        SCOPED_TRACE(args.dump());
        RegistrationReviewPage *page = review(args);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->controller().requests().rowCount(), rows);
        // The page of this round goes before the next round opens another under the same name.
        closePage();
    }
}

TEST_F(RegisteredRegistrationReview, TheDemoOwnerSeesOnePendingComputerWhoseDecisionTheDemoRefuses)
{
    // No route is set in this test: the pending request and the refusal both come with the demo
    // session.
    openPublicDemoAsOwner();
    RegistrationReviewPage *page = review(Json::object());
    ASSERT_NE(page, nullptr);
    RecordListModel &requests = page->controller().requests();
    ASSERT_EQ(requests.rowCount(), 1);
    EXPECT_EQ(requests.value(0, "status").toString(), QStringLiteral("pending"));
    // The two prefixes are enough here; the rest of the demo's serial number and address may
    // change without breaking the test.
    EXPECT_TRUE(requests.value(0, "serialLine").toString().startsWith(QStringLiteral("Serial number: ")));
    EXPECT_TRUE(requests.value(0, "lastIp").toString().startsWith(QStringLiteral("192.168.")));
    auto *approve = page->findChild<QPushButton *>(QStringLiteral("approve"));
    ASSERT_NE(approve, nullptr);
    approve->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // The wait below runs the event loop, where the dialog could be closed and deleted. The
    // guarded pointer turns null in that case, so the wait fails instead of reading a deleted
    // dialog.
    QPointer<EditDialog> held = form;
    form->controller().save();
    // The end of saving alone would not tell a refusal from a success, so the error is waited for
    // as well.
    ASSERT_TRUE(
        processUntil([&] { return held && !held->controller().saving() && held->controller().error(); }));
    // A refused decision keeps its form open with the error in it, and the page behind says
    // nothing. The message checked next is what a decision that went through leaves, as the chrome
    // test at the end waits for it.
    EXPECT_TRUE(held->isVisible());
    EXPECT_FALSE(page->controller().message());
    held->reject();
}

using RegisteredReviewShell = test::ShellTest;

TEST_F(RegisteredReviewShell, TheHubsEntryOpensTheReviewOfTheDemoOwnersPendingComputer)
{
    // Set ahead of the demo and the shell, because the hub's entry is looked up below by its
    // Arabic text and the page is expected to be laid out right to left.
    language_ = "ar";
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("settings"));
    SettingsHub *hub = nullptr;
    ASSERT_TRUE(processUntil([&] {
        hub = shown<SettingsHub>(QString());
        return hub != nullptr;
    }));
    // The entry is found by the text the user reads. On a miss the assertion prints the texts the
    // hub does show, which tells a changed wording from an absent entry.
    QAbstractButton *entry = hub->entry(QStringLiteral("طلبات المستخدمين والأجهزة الجديدة"));
    ASSERT_NE(entry, nullptr) << hub->shown().join(u',').toStdString();
    entry->click();
    RegistrationReviewPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<RegistrationReviewPage>(QString());
        // The page is shown before its rows have arrived, so the wait covers both; checking the
        // row count right after the page appears could read an empty list.
        return page && page->controller().requests().rowCount() == 1;
    }));
    EXPECT_EQ(page->controller().requests().value(0, "status").toString(), QStringLiteral("pending"));
    EXPECT_TRUE(test::laidOutRightToLeft(page));
}

TEST_F(RegisteredReviewShell, APendingDevicesApprovalReviewsItsRequestAloneThenTheDevicesReload)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("devices.read devices.manage")));
    server_->route(
        "GET", "/api/v1/devices", test::jsonReply(Json { { "items", Json::array() }, { "total", 0 } }));
    // Two pending requests are offered so that r7 alone in the list proves the narrowing; with one
    // request in the answer the test would pass without it.
    server_->route("GET", "/api/v1/registration/requests",
        test::jsonReply(Json { { "items",
            Json::array({ Json { { "id", "r1" }, { "status", "pending" } },
                Json { { "id", "r7" }, { "status", "pending" }, { "user_name", "Aisha" } } }) } }));
    MainShell &shell = openShell();
    // The push is launched instead of waited for, so the test can go on while the pushed page is
    // open.
    launch(&shell,
        untilPopped(shell.pushNamed(QStringLiteral("ModulePage"), Json { { "module", "devices" } })),
        [](const ApiFailure &) {});
    ModulePage *devices = nullptr;
    ASSERT_TRUE(processUntil([&] {
        devices = shown<ModulePage>(QStringLiteral("ModulePage"));
        return devices && !devices->state().loading();
    }));
    // The device list answers empty, so the record is handed to the module directly. Its
    // registration_request_id, r7, differs from its own id, d1: a page opened for the device's id
    // would not list r7.
    devices->state().openRecord(Json { { "id", "d1" }, { "status", "pending" }, { "user_name", "Aisha" },
                                    { "registration_request_id", "r7" } },
        QStringLiteral("devices"));
    QWidget *dialog = shownWindow("deviceDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->findChild<DeviceApplicantHeader *>(), nullptr);
    dialog->findChild<QPushButton *>(QStringLiteral("device-approve-d1"))->click();
    RegistrationReviewPage *review = nullptr;
    ASSERT_TRUE(processUntil([&] {
        review = shown<RegistrationReviewPage>(QString());
        return review && review->controller().requests().rowCount() == 1;
    }));
    EXPECT_EQ(review->controller().requests().value(0, "id").toString(), QStringLiteral("r7"));
    // Counted with the review already open, so the reads made while the module was opening are in
    // the baseline. A read beyond it can then be put down to the return.
    const size_t reads = requestsTo("/api/v1/devices", "GET").size();
    QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return requestsTo("/api/v1/devices", "GET").size() > reads; }));
}

using RegisteredReviewChrome = test::DesktopChromeTest;

TEST_F(RegisteredReviewChrome, TheUserRequestsOpenTheReviewAndTheWaitingDevicesAreCountedAgainAfterIt)
{
    server_->route("GET", "/api/v1/case-deadlines", test::jsonReply("{}", 404));
    server_->route("GET", "/api/v1/notifications", test::jsonReply("[]"));
    server_->route("GET", "/api/v1/devices/pending-total", test::jsonReply(R"({"pending_devices":1})"));
    server_->route("GET", "/api/v1/registration/requests",
        test::jsonReply(
            Json { { "items", Json::array({ Json { { "id", "r1" }, { "status", "pending" } } }) } }));
    server_->route("POST", "/api/v1/registration/requests/r1/approve", test::jsonReply("{}"));
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read devices.read devices.manage")));
    MainShell &shell = openShell();
    // Waits for the chrome's first count to be asked and everything to fall quiet. The checks
    // below build on this one read: still 1 while the page is open, 2 after leaving it.
    ASSERT_TRUE(until([&] { return asked("/api/v1/devices/pending-total") == 1 && quiet(); }));
    ASSERT_EQ(painted().back().at("pendingDeviceCount"), 1);

    // Stands for the message the chrome's own page posts when the user picks the requests there.
    post(R"({"action":"officeUserRequests"})");
    RegistrationReviewPage *page = nullptr;
    ASSERT_TRUE(until([&] {
        page = shown<RegistrationReviewPage>(QString());
        return page && page->controller().requests().rowCount() == 1;
    }));
    page->findChild<QPushButton *>(QStringLiteral("approve"))->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // The new total is in place before the approval is sent, so a count made at any time after it
    // would bring 0. The painted number can then change from 1 to 0 only through a second read.
    server_->route("GET", "/api/v1/devices/pending-total", test::jsonReply(R"({"pending_devices":0})"));
    form->controller().save();
    // The message shows that the approval went through, and the end of busy that the page has
    // finished its work after it; a count wrongly made by then would already be in the log.
    ASSERT_TRUE(
        until([&] { return page->controller().message().has_value() && !page->controller().busy(); }));
    EXPECT_EQ(asked("/api/v1/devices/pending-total"), 1u) << "not while the review is open";

    QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    // The pop comes first and the recount follows it, so they are waited for in that order, and a
    // failure shows which of the two did not happen.
    ASSERT_TRUE(until([&] { return shell.pushedPages() == 0; }));
    ASSERT_TRUE(until([&] { return asked("/api/v1/devices/pending-total") == 2 && quiet(); }));
    // The answer's arrival and its painting are separate steps; without this the last painted
    // state could still be the one with 1.
    settle();
    EXPECT_EQ(painted().back().at("pendingDeviceCount"), 0);
}

} // namespace
} // namespace rarade
