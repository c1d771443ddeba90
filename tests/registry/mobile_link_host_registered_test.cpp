// The pairing host as a normal run wears it: outermost around the application the bootstrap builds,
// closing that application for its confirmation and building it anew after a cancel or a pairing,
// which opens the sign-in page of the paired office with only the password left to type.
#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/session/app_session.h"
#include "app/office/mobile_link_host.h"
#include "app/registry/application_pages.h"
#include "app/shell/biometric_gate.h"
#include "app/shell/bootstrap_app.h"
#include "app/shell/main_shell.h"
#include "app/shell/program_entry.h"
#include "app/shell/rarade_app.h"
#include "app/shell/session_hosts.h"
#include "app/shell/shell_home.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"
#include "app/sign_in/login_page.h"
#include "tests/office/mobile_pairing_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"
#include "tests/support/signed_office_identity.h"
#include "tests/support/started_client.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::FakeOfficeServer;
using test::processUntil;

// Boots the application inside a pairing host against two fake HTTPS offices, one holding the
// saved session and one named by the pairing link. The first two tests share a path:
// bootSignedIn() restores the session, post() delivers the link and waits for the confirmation,
// and click() answers it. The last test starts a whole Program instead and checks only how the
// widgets nest. The empty discovery answer here keeps the booted application from depending on
// servers near the machine.
Task<QStringList> noServers()
{
    co_return QStringList();
}

class RegisteredMobileLinkHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before bootSignedIn(), which takes the home, the sign-in openers and the
        // application host from these pages.
        registerApplicationPages(*pages_);
        // No web engine runs here: a wide shell's chrome shows its start failure.
        pages_->setChromeViewMaker(ChromeWebViewMaker());
    }
    void TearDown() override
    {
        // The application goes first, while the clock, servers and transports it uses still exist.
        // The predicate below is never true, so the wait simply runs events for 20 ms and lets
        // leftover work finish.
        app_.reset();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    // A saved session of user 7 that the office resumes, with the registry's host around it.
    BootstrapApp &bootSignedIn()
    {
        // One address serves the signed identity and the saved session, which must name the same
        // office; the number 12345 is repeated in both for the same reason.
        const QString address = QString::fromLatin1(office_.baseUrl());
        office_.route("GET", officeIdentityPath,
            test::jsonReply(test::signedOfficeIdentity(
                address, u"12345"_qs, u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_qs)));
        // Resume and the principal request bring user 7 back without a password. The logout route
        // matters only to the pairing test, which counts its calls.
        office_.route("POST", "/api/v1/auth/resume", test::jsonReply(R"({"status":"resumed"})"));
        office_.route("GET", "/api/v1/auth/me",
            test::jsonReply(QByteArray::fromStdString(test::userPrincipal(7).dump())));
        office_.route("POST", "/api/v1/auth/logout", test::jsonReply(Json::object()));
        std::map<QString, QString> saved { { u"host"_qs, address }, { u"tenant"_qs, u"12345"_qs },
            { u"device"_qs, test::deviceKeyValue }, { u"installation_secret"_qs, test::secretValue },
            { u"token"_qs, u"tok-1"_qs } };
        CurlTransport::Options transport;
        // The fake offices speak HTTPS with test certificates, so the transport has to be given
        // their root.
        transport.trustedRootPem = test::TestCertificates::instance().caCertificatePem();
        transport.direct = true;
        BootstrapOptions options;
        options.vault = std::make_shared<MemoryVault>(std::move(saved));
        options.transport = std::make_unique<CurlTransport>(transport);
        // The public key belongs to the test signer; the identity routed above has to verify
        // against it.
        options.trust = OfficeTrustSettings { test::TestSigner::instance().publicKey(), u"platform.test"_qs,
            u"offices.test"_qs };
        options.clock = &time_;
        options.timers = &time_;
        options.discovery = [](QString) { return noServers(); };
        options.home = mainShellHome(pages_);
        options.signInOpeners = pages_->signInOpeners();
        // The registry's host, over the paired office's test transports.
        const ApplicationHost &registered = pages_->applicationHost();
        // Only the presence of the registered host is checked. The one that runs is built below,
        // so that its connections go through transports_ and can be counted.
        EXPECT_TRUE(registered);
        options.applicationHost
            = [this](AppSession &session, ApplicationView makeApplication, TimerSource &, QWidget *parent) {
                  // The parent widget owns the host; host_ merely watches it and turns null when
                  // it is deleted.
                  host_ = new MobileLinkHost(
                      session, std::move(makeApplication), transports_.options(time_), parent);
                  return host_.data();
              };
        app_ = std::make_unique<BootstrapApp>(std::nullopt, nullptr, std::move(options));
        app_->resize(1100, 760);
        app_->show();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns a reference.
        EXPECT_TRUE(processUntil([this] { return app_->root() && app_->session().userId() == u"7"; }));
        return *app_;
    }
    // Delivers the link through officeQrLinks(), not to the host directly. bootSignedIn() must
    // have run, since it sets host_. On return the confirmation is visible, as click() needs.
    void post()
    {
        officeQrLinks().post(test::downloadLink(paired_));
        ASSERT_TRUE(
            processUntil([this] { return host_->confirmation() && host_->confirmation()->isVisible(); }));
    }
    // The name is the button's object name, looked up inside the confirmation only.
    void click(const char *name)
    {
        QTest::mouseClick(
            host_->confirmation()->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }

    std::shared_ptr<ShellPages> pages_ = std::make_shared<ShellPages>();
    FakeOfficeServer office_ { FakeOfficeServer::Mode::Https };
    FakeOfficeServer paired_ { FakeOfficeServer::Mode::Https };
    ManualTime time_;
    test::CountedTransports transports_;
    QPointer<MobileLinkHost> host_;
    // Declared last and so destroyed first: its options point at time_, and its host factory
    // captures the fixture.
    std::unique_ptr<BootstrapApp> app_;
};

TEST_F(RegisteredMobileLinkHost, TheConfirmationClosesTheApplicationAndCancelBringsItBackSignedIn)
{
    BootstrapApp &app = bootSignedIn();
    // A QPointer, so that the old root's deletion can be observed after the link arrives.
    QPointer<QWidget> root = app.root();
    // The shell must have been there once, or its absence after the link would prove nothing.
    ASSERT_TRUE(processUntil([&] { return app.findChild<MainShell *>() != nullptr; }));
    post();
    ASSERT_TRUE(processUntil([&] { return root.isNull(); }));
    EXPECT_FALSE(app.root());
    EXPECT_FALSE(app.findChild<MainShell *>());
    EXPECT_FALSE(app.findChild<BiometricGate *>());
    EXPECT_FALSE(app.findChild<WordAutoSaveHost *>());

    click("cancel");
    ASSERT_TRUE(processUntil([&] { return app.root() && app.findChild<MainShell *>(); }));
    // No pairing took place, so the count stays at 0; the session kept its user and server while
    // the widgets were rebuilt.
    EXPECT_EQ(host_->controller().generation(), 0);
    EXPECT_EQ(app.session().userId(), u"7"_qs);
    EXPECT_EQ(app.session().api().server(), QString::fromLatin1(office_.baseUrl()));
    // Cancelling must not have opened a connection to the other office.
    EXPECT_EQ(transports_.made, 0);
}

TEST_F(RegisteredMobileLinkHost, APairingOpensTheSignInPageOfThePairedOfficeFilledIn)
{
    BootstrapApp &app = bootSignedIn();
    // Routed before the link is posted, so the answer is ready when "confirm" asks for it.
    paired_.route("POST", "/mobile/resolve", test::jsonReply(test::pairingAnswer()));
    post();
    click("confirm");
    LoginPage *login = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // The root is replaced during the rebuild, so root and login page are looked up afresh on
        // each poll.
        auto *root = qobject_cast<RaradeApp *>(app.root());
        login = root ? qobject_cast<LoginPage *>(root->home()) : nullptr;
        return login && login->isVisible();
    }));
    EXPECT_EQ(host_->controller().generation(), 1);
    // Pairing ends the old session on both sides: no principal remains here, and the first office
    // received one logout.
    EXPECT_FALSE(app.session().principal());
    EXPECT_EQ(office_.requestCount("/api/v1/auth/logout"), 1);
    const LoginController &form = login->controller();
    EXPECT_EQ(form.host(), QString::fromLatin1(paired_.baseUrl()));
    EXPECT_EQ(form.officeNumber(), QLatin1String(test::pairedOfficeId));
    EXPECT_EQ(form.userName(), u"salma@office.om"_qs);
    EXPECT_TRUE(form.password().isEmpty());
    // The single connection made for the pairing is also closed again.
    EXPECT_EQ(transports_.made, 1);
    EXPECT_EQ(transports_.closed, 1);
}

// Starts from Program rather than bootSignedIn(), so app_ and host_ stay null here.
TEST_F(RegisteredMobileLinkHost, TheNormalRunWrapsTheAutosaveHostTheLockGateAndTheRootInTheHost)
{
    QWidget window;
    AppHost host;
    host.window = &window;
    host.firstPageShown = [] {};
    // An office of its own, so that the sign-in page looks for none on the LAN; nothing listens there.
    host.arguments = QStringList { u"--office-client"_qs, u"--office-server=https://127.0.0.1:9"_qs,
        u"--office-id=12345"_qs };
    auto *program = new Program(host, pages_);
    test::runToEnd(program->run());
    window.resize(1000, 700);
    window.show();
    auto *bootstrap = window.findChild<BootstrapApp *>();
    ASSERT_TRUE(bootstrap);
    ASSERT_TRUE(processUntil([&] { return bootstrap->root() != nullptr; }));
    // Climbs from the innermost widget outwards: RaradeApp, BiometricGate, WordAutoSaveHost,
    // MobileLinkHost, BootstrapApp. Each step takes the direct parent, so a layer added or swapped
    // between them fails the test.
    QWidget *root = bootstrap->root();
    ASSERT_TRUE(qobject_cast<RaradeApp *>(root));
    QWidget *gate = root->parentWidget();
    ASSERT_TRUE(qobject_cast<BiometricGate *>(gate));
    QWidget *autosave = gate->parentWidget();
    ASSERT_TRUE(qobject_cast<WordAutoSaveHost *>(autosave));
    auto *linkHost = qobject_cast<MobileLinkHost *>(autosave->parentWidget());
    ASSERT_TRUE(linkHost);
    EXPECT_EQ(linkHost->child(), autosave);
    EXPECT_EQ(linkHost->parentWidget(), bootstrap);
    // Deleted while the window it was given is still alive, as both window and host are locals
    // that outlast this line.
    delete program;
}

} // namespace
} // namespace rarade
