// The office registration page behind the root's sign-in page, through the registry's filler: what
// an owner's creation or connection gives back reaches the sign-in fields, and the owner's choice
// shows where this installation can create an office.
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/registry/application_pages.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_pages.h"
#include "tests/support/run_to_end.h"
#include "tests/support/sign_in_offices.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::SignInOffices;

// Stands in for creating an office on this computer. It ignores what it is given and returns fixed
// values, which the first test must find again: the serial in "tenantId" and the host in the
// connection setup.
Task<Json> madeOffice(Json)
{
    co_return Json { { "host", json::toStd(SignInOffices::publicHost()) }, { "serial", "12345" },
        { "office_id", json::toStd(SignInOffices::officeId) } };
}

// The list is taken by value, so the coroutine holds its own copy and the caller's list may be
// gone when the task runs.
Task<QStringList> foundOn(QStringList servers)
{
    co_return servers;
}

// Finds nothing. The last test only needs a locator to be set on the client; it does not use an
// answer from it.
Task<QStringList> noLocator()
{
    co_return QStringList();
}

// Each test drives the root by the names of its widgets. start() builds the session and the root
// with what this installation can do, click() and type() work the pages, and hostField() reads
// back the host that reached the connection setup.
class OfficeRegistrationRegistered : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The root refers to the session, so it is destroyed and its widgets settled before the
        // session is disposed.
        app_.reset();
        test::settleWidgets();
        if (session_) {
            session_->dispose();
        }
        // The condition is never true, so this simply runs the event loop for 20 milliseconds.
        // Work still ending after the dispose gets that time before the session is destroyed.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        session_.reset();
    }

    void start(bool provisioner, QStringList discovered = {})
    {
        session_ = offices_.session(offices_.installation(), false, [&](AppSession::Options &options) {
            // Without a provisioner the option stays unset, which is how an installation that
            // cannot create an office is set up here.
            if (provisioner) {
                options.provisionInstalledOffice = madeOffice;
            }
            // The list is captured by value because the function is stored in the options and
            // called after start() has returned.
            options.officeNetwork.discover = [discovered](QString) { return foundOn(discovered); };
        });
        RaradeAppOptions options;
        options.signInOpeners = pages_->signInOpeners();
        options.signIn.verification.identity = offices_.identity();
        app_ = std::make_unique<RaradeApp>(*session_, false, std::move(options));
        app_->resize(560, 900);
        app_->show();
        test::settleWidgets();
    }

    // Returns the last visible match, or null on a timeout. Each call also carries out deferred
    // deletes, so a pointer kept from an earlier call may be dead if its page was closed in
    // between.
    template<class T> T *shown(const char *name)
    {
        T *found = nullptr;
        processUntil([&] {
            // Pages closed by a click outside any loop go once deferred deletes run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            found = nullptr;
            for (T *candidate : app_->findChildren<T *>(QLatin1String(name))) {
                if (candidate->isVisible()) {
                    found = candidate;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    void click(const char *name)
    {
        QPushButton *button = shown<QPushButton>(name);
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // setText replaces what the field held, so a field that was already filled does not end up
    // with both texts.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = shown<QLineEdit>(name);
        ASSERT_TRUE(edit) << name;
        edit->setText(text);
    }
    // The host field of the connection setup, reached from a fresh Registration page.
    QString hostField()
    {
        // The way starts at the sign-in card, so the registration pages must be closed before this
        // is called. It leaves the connection setup open, which is why the tests read the host
        // last.
        click("registration-entry");
        click("connection-settings");
        QLineEdit *host = shown<QLineEdit>("host");
        // A missing field gives "(none)", so the caller's comparison fails with a readable value
        // and no null pointer is used.
        return host ? host->text() : u"(none)"_qs;
    }

    std::shared_ptr<const ShellPages> pages_ = applicationPages();
    SignInOffices offices_;
    // Declared before app_, so that app_, which refers to the session, is destroyed first.
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<RaradeApp> app_;
};

TEST_F(OfficeRegistrationRegistered, AnOfficeMadeOnThisComputerFillsTheSignInFields)
{
    // The terms are routed before the root starts, so the registration page finds them whenever it
    // asks.
    offices_.platform.route("GET", "/api/v1/office-server/terms",
        test::jsonReply(
            Json { { "published", false }, { "registration_available_without_operator_identity", true } }));
    start(true);
    click("registration-entry");
    click("register-office-owner");
    ASSERT_TRUE(shown<QWidget>("officeRegistrationPage"));
    type("officeName", u"Al Noor"_qs);
    type("userName", u"owner"_qs);
    type("personName", u"Ahmed"_qs);
    type("recoveryEmail", u"owner@example.om"_qs);
    type("password", u"correct horse 12"_qs);
    type("confirmPassword", u"correct horse 12"_qs);
    click("registrationSubmit");
    QLineEdit *office = nullptr;
    // The field alone is not enough: the submit must also close both registration pages. Until
    // they are gone, hostField() could not start again from the card.
    ASSERT_TRUE(processUntil([&] {
        office = shown<QLineEdit>("tenantId");
        return office && !app_->findChild<QWidget *>(u"registrationPage"_qs)
            && !app_->findChild<QWidget *>(u"officeRegistrationPage"_qs);
    }));
    EXPECT_EQ(office->text(), u"12345"_qs);
    EXPECT_EQ(hostField(), SignInOffices::publicHost());
}

TEST_F(OfficeRegistrationRegistered, AConnectedOfficeFillsTheFieldsAndTheBackArrowLeavesThem)
{
    // The provisioner makes the owner's choice available, and the search finds one server, the
    // office's LAN address. The test first leaves by the back arrow, then connects to that office.
    start(true, QStringList { offices_.lanAddress() });
    click("registration-entry");
    click("register-office-owner");
    QWidget *registration = shown<QWidget>("officeRegistrationPage");
    ASSERT_TRUE(registration);
    // The button is looked up inside its own page, because the registration page beneath has a
    // back button of the same name.
    QTest::mouseClick(registration->findChild<QPushButton *>(u"subPageBack"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !app_->findChild<QWidget *>(u"officeRegistrationPage"_qs);
    }));
    // Back on the Registration page, which stays; the sign-in fields are as they were.
    QWidget *choices = shown<QWidget>("registrationPage");
    ASSERT_TRUE(choices);
    QTest::mouseClick(choices->findChild<QPushButton *>(u"subPageBack"_qs), Qt::LeftButton);
    QLineEdit *office = shown<QLineEdit>("tenantId");
    ASSERT_TRUE(office);
    // Still empty after both steps back: only a finished registration may fill the sign-in fields.
    EXPECT_TRUE(office->text().isEmpty());

    click("registration-entry");
    click("register-office-owner");
    click("existingOfficeChoice");
    // The existing office searches the network first; its submit waits for that.
    ASSERT_TRUE(processUntil([&] { return shown<QPushButton>("registrationSubmit")->isEnabled(); }));
    type("officeSerial", u"12345"_qs);
    click("registrationSubmit");
    ASSERT_TRUE(processUntil([&] {
        return !app_->findChild<QWidget *>(u"registrationPage"_qs)
            && !app_->findChild<QWidget *>(u"officeRegistrationPage"_qs);
    }));
    EXPECT_EQ(shown<QLineEdit>("tenantId")->text(), u"12345"_qs);
    // The host is the address the search found and not the public host that madeOffice gives, so
    // the existing office was connected and no new one was made.
    EXPECT_EQ(hostField(), offices_.lanAddress());
}

TEST_F(OfficeRegistrationRegistered, WithALocatorTheOwnersChoiceNeedsAnOfficeMachine)
{
    for (const bool provisioner : { false, true }) {
        SCOPED_TRACE(provisioner);
        // On the first pass there is nothing to clear, hence the check on the session. On the
        // second, the old root goes before the session it refers to.
        app_.reset();
        if (session_) {
            session_->dispose();
        }
        // A client that finds its offices through a locator, as the demo office's does.
        ApiClient::Options client;
        client.officeLocator = noLocator;
        AppSession::Options options;
        if (provisioner) {
            options.provisionInstalledOffice = madeOffice;
        }
        // start() is not used here, as the client itself needs the locator. The options are moved
        // into the session, so each pass fills new ones.
        session_ = std::make_unique<AppSession>(
            std::make_unique<ApiClient>(std::make_shared<MemoryVault>(), std::move(client)),
            std::move(options));
        RaradeAppOptions root;
        root.signInOpeners = pages_->signInOpeners();
        app_ = std::make_unique<RaradeApp>(*session_, false, std::move(root));
        app_->show();
        test::settleWidgets();
        click("registration-entry");
        // Waiting for this button shows that the page has been built. Only then does a missing
        // owner's button mean it was left out and not that it is still to come.
        ASSERT_TRUE(shown<QPushButton>("register-new-user"));
        auto *owner = app_->findChild<QPushButton *>(u"register-office-owner"_qs);
        EXPECT_EQ(owner != nullptr, provisioner);
    }
}

} // namespace
} // namespace rarade
