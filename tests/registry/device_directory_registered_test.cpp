// The devices module as the program registers it: the directory with the transfer panel under it
// for an owner, a tile's way into the device dialog, and the view kept when the dialog's decision
// reads the devices again.
#include "app/modules/module_page.h"
#include "app/office/device_applicant.h"
#include "app/office/device_details.h"
#include "app/office/device_directory.h"
#include "app/registry/application_pages.h"
#include "app/shell/shell_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Each path serves both to route the fake replies in SetUp and to count requests in the tests, so
// a route and its count can't drift apart.
constexpr const char *devicesPath = "/api/v1/devices";
constexpr const char *transfersPath = "/api/v1/identity/transfers";
constexpr const char *enrollmentsPath = "/api/v1/identity/enrollments";

// One device for each of 25 users, "User 00" to "User 24"; the device of user 21 waits.
Json devices()
{
    // The number is padded to two digits, so i = 7 gives id "d-07" and user "User 07", and i = 21
    // gives "d-21" with status "pending". The tests find widgets by these ids, and the total must
    // stay equal to the 25 items.
    Json items = Json::array();
    for (int i = 0; i < 25; ++i) {
        const std::string n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        items.push_back({ { "id", "d-" + n }, { "user_id", n }, { "user_name", "User " + n },
            { "status", i == 21 ? "pending" : "approved" }, { "device_type", "computer" } });
    }
    return Json { { "items", items }, { "total", 25 } };
}

// Opens the devices module through the registered pages and drives it by object name. Call show()
// before the other helpers: directory(), child(), press() and actionShown() all go through page_,
// which is null until then.
class RegisteredDevicesTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // show() opens "ModulePage" by name out of pages_, so the registration has to come first.
        registerApplicationPages(pages_);
        server_->route("GET", devicesPath, jsonReply(devices()));
        // The lists are empty but the reads succeed, which lets the tests tell whether the
        // transfer panel is at work from the requests alone.
        server_->route("GET", enrollmentsPath, jsonReply(R"({"items":[]})"));
        server_->route("GET", transfersPath, jsonReply(R"({"items":[]})"));
        server_->route("GET", "/api/v1/registration/requests", jsonReply(R"({"items":[]})"));
        // The status tells of a recent re-authentication with 60 seconds left; no test here enters
        // a password at any step.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    }

    // Signs in before opening, since the page is built for the permissions of the user at that
    // moment. The checks are EXPECT because GoogleTest's ASSERT macros need a function that
    // returns void.
    ModulePage &show(Json permissions, const char *role)
    {
        signIn(officeUser(std::move(permissions), role));
        auto &host = open<test::Registered>(pages_, "ModulePage", Json { { "module", "devices" } });
        page_ = qobject_cast<ModulePage *>(host.page);
        EXPECT_NE(page_, nullptr);
        // page_ is tested first because directory() dereferences it and a failed EXPECT above does
        // not stop the function.
        EXPECT_TRUE(processUntil([this] { return page_ && directory(); }));
        settle();
        return *page_;
    }
    DeviceDirectory *directory() const { return page_->findChild<DeviceDirectory *>(); }
    // Searches the whole tree below the page and gives null when no widget has both the type and
    // the name, so a test can also use it to show that something is absent.
    template<class W = QWidget> W *child(const QString &name) const { return page_->findChild<W *>(name); }
    // The new rows are laid out before they are pressed.
    static void settle()
    {
        // The condition is never true, so events are processed for the full 30 milliseconds; the
        // result says nothing and is dropped.
        processUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    // Settles before the lookup, so that the widget found belongs to the current rows, and again
    // after the press, so that its effects are in place for the caller. A missing widget fails the
    // test but returns from press() only; the caller goes on.
    void press(const QString &name)
    {
        settle();
        QWidget *widget = child(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        // click() works without a position on screen, while other widgets, such as the user rows,
        // get a real mouse event at their centre.
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            button->click();
        } else {
            QTest::mouseClick(widget, Qt::LeftButton);
        }
        settle();
    }
    // More than one button may carry the name, so one visible match is enough. isVisibleTo asks
    // whether the button would show if the page did, which does not depend on the window itself
    // being on screen.
    bool actionShown(const char *name) const
    {
        for (auto *button :
            page_->findChildren<QPushButton *>(QStringLiteral("action-") + QLatin1String(name))) {
            if (button->isVisibleTo(page_)) {
                return true;
            }
        }
        return false;
    }

    ShellPages pages_;
    ModulePage *page_ = nullptr;
};

TEST_F(RegisteredDevicesTest, AnOwnerSeesThePolicyTheDirectoryThenThePanelALawyerTheDirectoryAlone)
{
    struct Case {
        const char *role;
        Json permissions;
        bool manages;
    };
    const Case cases[] = {
        { "OFFICE_OWNER", Json::array({ "devices.read", "devices.manage" }), true },
        { "LAWYER", Json::array({ "devices.read" }), false },
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.role);
        // The server's requests add up over both turns. The lawyer's turn starts with the owner's
        // reads already counted, so only the growth from here on tells whether a panel has read.
        const size_t enrollments = requestsTo(enrollmentsPath).size();
        show(item.permissions, item.role);
        QWidget *panel = child(QStringLiteral("named-DeviceTransferPanel"));
        EXPECT_EQ(panel != nullptr, item.manages);
        EXPECT_EQ(actionShown("devicePolicy"), item.manages);
        if (panel) {
            // Both positions are mapped to the page, as the widgets may have different parents; a
            // smaller y is higher up, so the directory stands above the panel.
            EXPECT_LT(directory()->mapTo(page_, QPoint()).y(), panel->mapTo(page_, QPoint()).y());
        }
        // A read that must happen can be waited for. One that must not happen can only be given
        // time, hence the settle before the count is compared.
        if (item.manages) {
            EXPECT_TRUE(processUntil([&] { return requestsTo(enrollmentsPath).size() > enrollments; }));
        } else {
            settle();
            EXPECT_EQ(requestsTo(enrollmentsPath).size(), enrollments);
        }
        // User 21 is not on the first page. The row's name is "device-user:" followed by the
        // directory's key "user:21", which gives the doubled word.
        press(QStringLiteral("device-next-page"));
        press(QStringLiteral("device-user:user:21"));
        auto *tile = child<DeviceDetails>(QStringLiteral("d-21"));
        ASSERT_NE(tile, nullptr);
        // Both roles can open the tile; the button to manage the device is there for the owner
        // alone.
        tile->toggle();
        EXPECT_EQ(tile->manageButton() != nullptr, item.manages);
        // page_ is not cleared here; the next turn's show() sets it anew before any helper reads
        // it.
        closePage();
    }
}

TEST_F(RegisteredDevicesTest, ManageApprovalOpensTheDeviceDialogWhoseDecisionKeepsTheDirectorysView)
{
    server_->route("POST", "/api/v1/devices/d-21/approve", jsonReply("{}"));
    show(Json::array({ "devices.read", "devices.manage" }), "OFFICE_OWNER");
    // The panel's first read has to be in before the decision, or the count of 1 at the end could
    // not tell a late first read from a second one.
    ASSERT_TRUE(processUntil([this] { return requestsTo(transfersPath).size() == 1; }));
    press(QStringLiteral("device-next-page"));
    press(QStringLiteral("device-user:user:21"));
    auto *tile = child<DeviceDetails>(QStringLiteral("d-21"));
    ASSERT_NE(tile, nullptr);
    tile->toggle();
    ASSERT_NE(tile->manageButton(), nullptr);
    tile->manageButton()->click();

    // The dialog is looked for among the shown windows, not below the page where child() searches.
    auto *dialog = test::shownWindow<QWidget>("deviceDialog");
    ASSERT_NE(dialog, nullptr);
    auto *header = dialog->findChild<DeviceApplicantHeader *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->applicant().name, QStringLiteral("User 21"));
    auto *approve = dialog->findChild<QPushButton *>(QStringLiteral("device-approve-d-21"));
    ASSERT_NE(approve, nullptr);
    // Taken before the click, because the decision itself sets off the next read of the devices.
    const size_t reads = requestsTo(devicesPath).size();
    approve->click();
    // Approving asks through a form of its own, which is saved here with no field filled in.
    EXPECT_TRUE(test::saveForm(test::shownWindow<EditDialog>(), {}));
    // The request alone is not enough: it is counted on arrival, while the page may still be
    // loading the reply.
    ASSERT_TRUE(
        processUntil([&] { return requestsTo(devicesPath).size() > reads && !page_->state().loading(); }));
    EXPECT_EQ(requestsTo("/api/v1/devices/d-21/approve", "POST").size(), 1u);
    settle();

    DeviceDirectoryController &view = directory()->controller();
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(view.selectedKey(), QStringLiteral("user:21"));
    EXPECT_FALSE(view.historyMode());
    // Looked up again rather than reusing the pointer from before the read, whose rows may have
    // been rebuilt. The tile must come back open, as the user left it.
    tile = child<DeviceDetails>(QStringLiteral("d-21"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->controller().opened());
    // The panel lives on with the module: it does not read again.
    EXPECT_EQ(requestsTo(transfersPath).size(), 1u);

    // History mode holds across another read too; another user and back closes the tiles.
    press(QStringLiteral("device-history"));
    page_->state().reload();
    ASSERT_TRUE(processUntil([&] { return !page_->state().loading(); }));
    EXPECT_TRUE(directory()->controller().historyMode());
    EXPECT_EQ(directory()->controller().selectedKey(), QStringLiteral("user:21"));
    press(QStringLiteral("device-history"));
    press(QStringLiteral("device-next-page"));
    press(QStringLiteral("device-user:user:20"));
    press(QStringLiteral("device-user:user:21"));
    ASSERT_NE(child<DeviceDetails>(QStringLiteral("d-21")), nullptr);
    EXPECT_FALSE(child<DeviceDetails>(QStringLiteral("d-21"))->controller().opened());
}

} // namespace
} // namespace rarade
