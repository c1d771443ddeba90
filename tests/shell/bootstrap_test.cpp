/*
 * Starts the bootstrap against a fake HTTPS office server, a vault held in memory and a clock
 * moved by hand, and checks where start-up ends: on the application root or on the storage error
 * page with its retry button. The fixture's boot() puts the vault, transport, trust settings and
 * discovery into the options, and settled() then runs the event loop until one of the two ends is
 * reached. What a test wants from the start, such as a broken vault, sign-in openers or server
 * routes, has to be set before boot(), which reads it once. A separate test checks which launch
 * profiles count as a loopback device review.
 */
#include "app/core/errors.h"
#include "app/native/office_device_backend.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/net/session/office_identity.h"
#include "app/offline/update_restart_barrier.h"
#include "app/offline/word_autosave.h"
#include "app/shell/bootstrap_app.h"
#include "app/shell/rarade_app.h"
#include "app/sign_in/login_page.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_office_identity.h"
#include "tests/support/started_client.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::FakeOfficeServer;
using test::FakeReply;
using test::FakeRequest;
using test::TestCertificates;

// Answers that no server was found, without searching.
Task<QStringList> noServers()
{
    co_return QStringList();
}

// A memory vault that fails every operation while broken, as a locked secure storage does.
class BreakableVault final : public TokenVault {
public:
    explicit BreakableVault(std::map<QString, QString> entries)
        : inner_(std::move(entries))
    {
    }
    // As this is a coroutine, the error thrown by check() travels in the returned task and reaches
    // whoever awaits it, as a failure of real asynchronous storage would.
    Task<std::optional<QString>> read(QString key) override
    {
        check();
        co_return co_await inner_.read(key);
    }
    Task<> write(QString key, QString value) override
    {
        check();
        co_await inner_.write(key, value);
    }
    Task<> delete_(QString key) override
    {
        check();
        co_await inner_.delete_(key);
    }
    // Goes round check(), so a test can look at what is stored even while the vault is broken.
    const std::map<QString, QString> &entries() const { return inner_.entries(); }
    bool broken = false;

private:
    // Each operation calls this before it touches inner_, so a failed write or deletion leaves the
    // entries as they were.
    void check() const
    {
        if (broken) {
            throw StateError("Secure storage unavailable");
        }
    }
    MemoryVault inner_;
};

class Bootstrap : public ::testing::Test {
protected:
    QString serverAddress() const { return QString::fromLatin1(server_.baseUrl()); }
    // The vault of a computer already bound to office 12345 on the fake server. By default it also
    // holds a sign-in token; with std::nullopt the binding stays and the user is signed out.
    std::map<QString, QString> saved(std::optional<QString> token = u"tok-1"_qs) const
    {
        std::map<QString, QString> entries { { u"host"_qs, serverAddress() }, { u"tenant"_qs, u"12345"_qs },
            { u"device"_qs, test::deviceKeyValue }, { u"installation_secret"_qs, test::secretValue } };
        if (token) {
            entries.emplace(u"token"_qs, *token);
        }
        return entries;
    }
    BootstrapApp &boot(std::map<QString, QString> entries,
        std::optional<PlatformLaunchProfile> profile = std::nullopt, SeedReader seedReader = nullptr)
    {
        vault_ = std::make_shared<BreakableVault>(std::move(entries));
        // The flag is copied before the application is made, because start-up reads the vault at
        // once. Later a test switches vault_->broken itself, not broken_.
        vault_->broken = broken_;
        CurlTransport::Options transport;
        // The fake server speaks HTTPS with a certificate of the tests' own authority, which the
        // system's roots do not know.
        transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
        transport.direct = true;
        BootstrapOptions options;
        options.vault = vault_;
        options.transport = std::make_unique<CurlTransport>(transport);
        options.trust = OfficeTrustSettings { test::TestSigner::instance().publicKey(), u"platform.test"_qs,
            u"offices.test"_qs };
        options.clock = &time_;
        options.timers = &time_;
        // Nothing is looked for beyond loopback.
        options.discovery = [this](QString mode) {
            // Each mode asked for is noted, so a test can tell that a search went through this
            // function and not through another network.
            discoveryModes_ << mode;
            return noServers();
        };
        options.signInOpeners = signInOpeners_;
        app_ = std::make_unique<BootstrapApp>(std::move(profile), std::move(seedReader), std::move(options));
        app_->resize(640, 480);
        app_->show();
        return *app_;
    }
    void serve(const QByteArray &method, const QByteArray &path, FakeReply reply)
    {
        server_.route(method, "/api/v1" + path, std::move(reply));
    }
    // Either end of start-up counts, so a true result says only that it is over. Tests still check
    // app.root() to learn which end it was.
    bool settled() const
    {
        return test::processUntil(
            [this] { return app_->root() || app_->findChild<QPushButton *>(u"retry"_qs); });
    }
    // A saved session the server resumes, as user 7.
    void serveSignedIn()
    {
        server_.route("GET", officeIdentityPath,
            test::jsonReply(test::signedOfficeIdentity(
                serverAddress(), u"12345"_qs, u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_qs)));
        serve("POST", "/auth/resume", test::jsonReply(R"({"status":"resumed"})"));
        serve("GET", "/auth/me", test::jsonReply(QByteArray::fromStdString(test::userPrincipal(7).dump())));
    }
    template<class W> W *find(const char *name) const
    {
        return app_->findChild<W *>(QString::fromLatin1(name));
    }
    // Looks for a label first, then for a button, and gives an empty string when neither exists.
    // That makes it fit for polling while the page is being rebuilt and the widget is briefly
    // gone.
    QString text(const char *name) const
    {
        if (auto *label = find<QLabel>(name)) {
            return label->text();
        }
        auto *button = find<QPushButton>(name);
        return button ? button->text() : QString();
    }
    void TearDown() override
    {
        // The application is destroyed before the members it uses, such as time_ and server_; the
        // short run of the event loop then clears what was left for later.
        app_.reset();
        test::processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    FakeOfficeServer server_ { FakeOfficeServer::Mode::Https };
    ManualTime time_;
    bool broken_ = false;
    // Shared with the options, so the entries can still be read while the application uses the
    // same vault.
    std::shared_ptr<BreakableVault> vault_;
    std::unique_ptr<BootstrapApp> app_;
    SignInOpeners signInOpeners_;
    QStringList discoveryModes_;
};

TEST_F(Bootstrap, ALockedStorageShowsTheErrorPageAndRetryOpensTheApplicationInTheChosenLanguage)
{
    broken_ = true;
    auto &app = boot(saved(std::nullopt));
    // Checked before the event loop has run for long enough to settle: the progress bar must be
    // there from the first moment.
    EXPECT_TRUE(find<QProgressBar>("startupProgress"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(app.root());
    EXPECT_TRUE(find<QWidget>("lockIcon"));
    EXPECT_EQ(text("startupStorageError"), u"تعذّر فتح التخزين الآمن للجهاز. أعد المحاولة بعد فتح الجهاز."_qs);
    EXPECT_EQ(text("retry"), u"إعادة المحاولة"_qs);
    EXPECT_EQ(text("language"), u"English"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(&app));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    QTest::mouseClick(find<QPushButton>("language"), Qt::LeftButton);
    // The button is found by name again on each turn, as the page in the new language may have new
    // widgets in place of the old ones.
    ASSERT_TRUE(test::processUntil([this] { return text("retry") == u"Retry"; }));
    EXPECT_EQ(text("startupStorageError"),
        u"Secure device storage is unavailable. Unlock the device and retry."_qs);
    EXPECT_EQ(text("language"), u"العربية"_qs);
    EXPECT_EQ(app.layoutDirection(), Qt::LeftToRight);
    // The direction is set on the whole application as well as on this window, so widgets made
    // later start with it too.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    // Mending the vault changes nothing by itself; the retry has to run the restore again.
    vault_->broken = false;
    QTest::mouseClick(find<QPushButton>("retry"), Qt::LeftButton);
    ASSERT_TRUE(test::processUntil([&] { return app.root() != nullptr; }));
    EXPECT_EQ(app.root()->layoutDirection(), Qt::LeftToRight);
    // Signed out: the application root shows the sign-in page, in the language chosen here.
    auto *root = qobject_cast<RaradeApp *>(app.root());
    ASSERT_TRUE(root);
    auto *login = qobject_cast<LoginPage *>(root->home());
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->controller().strings().isArabic());
    EXPECT_EQ(login->controller().host(), serverAddress());
    EXPECT_FALSE(app.session().principal());
    // The error page may be removed a little after the root appears, hence the wait instead of an
    // immediate check.
    EXPECT_TRUE(test::processUntil([this] { return !find<QPushButton>("retry"); }));
}

TEST_F(Bootstrap, AMalformedInstallerBindingShowsTheErrorPageBeforeTheVaultIsTouched)
{
    // The profile names server and office, while the vault starts empty. Whatever is stored at the
    // end must therefore have come from this start.
    const auto profile = PlatformLaunchProfile::parse(
        { u"--office-client"_qs, u"--office-server="_qs + serverAddress(), u"--office-id=12345"_qs });
    bool malformed = true;
    int reads = 0;
    auto &app = boot({}, profile, [&]() -> std::optional<WindowsInstallationSeed> {
        ++reads;
        if (malformed) {
            throw FormatError("Incomplete office installation binding");
        }
        return std::nullopt;
    });
    ASSERT_TRUE(settled());
    EXPECT_FALSE(app.root());
    // The seed is read before anything is stored, so its failure leaves no half-written binding
    // behind.
    EXPECT_TRUE(vault_->entries().empty());
    malformed = false;
    QTest::mouseClick(find<QPushButton>("retry"), Qt::LeftButton);
    ASSERT_TRUE(test::processUntil([&] { return app.root() != nullptr; }));
    // One read for the failed start and one for the retry: a failure is not remembered, and the
    // seed is not read more than once in a start.
    EXPECT_EQ(reads, 2);
    // The reader gave no seed the second time, so host and tenant come from the launch profile.
    EXPECT_EQ(vault_->entries().at(u"host"_qs), serverAddress());
    EXPECT_EQ(vault_->entries().at(u"tenant"_qs), u"12345"_qs);
    EXPECT_EQ(app.session().api().deviceLabel, u"Office Computer"_qs);
}

TEST_F(Bootstrap, AFailingRestoreSignsOutWithoutTheErrorPage)
{
    // The two failures differ in what they prove. A 401 says the token is no longer valid, so it
    // is deleted; an unreachable server says nothing about it, so it stays for the next start.
    const struct {
        const char *name;
        std::optional<FakeReply> me; // none: the server is gone
        bool tokenKept;
    } rows[] = {
        { "401 on /auth/me", test::jsonReply(R"({"detail":"expired"})", 401), false },
        { "server unreachable", std::nullopt, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto entries = saved();
        if (row.me) {
            serve("GET", "/auth/me", *row.me);
        } else {
            // Overrides the saved host with a local port other than the fake server's, so the
            // restore cannot reach it.
            entries[u"host"_qs] = u"https://localhost:9"_qs;
        }
        auto &app = boot(entries);
        ASSERT_TRUE(settled());
        ASSERT_TRUE(app.root());
        EXPECT_FALSE(find<QPushButton>("retry"));
        EXPECT_FALSE(app.session().principal());
        EXPECT_EQ(vault_->entries().count(u"token"_qs), row.tokenKept ? 1u : 0u);
        // Only the 401 row is tested here: the client must have dropped the token from memory as
        // well as from the vault. For the other row tokenKept makes the expression false whatever
        // the client holds.
        EXPECT_FALSE(app.session().api().token() && !row.tokenKept);
        // The next row's boot() replaces vault_, so the application of this row is ended first.
        app_.reset();
    }
}

TEST_F(Bootstrap, TheRootsSignInPageGetsTheOpenersAndTheSessionTheLanAndTheDiscovery)
{
    int fills = 0;
    bool presenterFirst = false;
    // Set before boot(), which copies the function into the options; a later assignment would not
    // reach the running application.
    signInOpeners_ = [&](LoginOptions &login) {
        ++fills;
        // Records that the full-page presenter was already in the options when the opener was
        // called, so an opener may build on it.
        presenterFirst = bool(login.showFullPage);
    };
    auto &app = boot(saved(std::nullopt));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(app.root());
    ASSERT_TRUE(test::processUntil([&] { return app_->findChild<LoginPage *>() != nullptr; }));
    EXPECT_GE(fills, 1);
    EXPECT_TRUE(presenterFirst);
    // The office setup pages find servers as the sign-in page does, and see this computer's LAN: the
    // silent network would refuse to list adapters.
    const OfficeNetwork &network = app.session().officeNetwork();
    // Searches made during start-up are dropped, so that the list afterwards holds just the one
    // asked for here.
    discoveryModes_.clear();
    EXPECT_TRUE(test::runToEnd(network.discover(u"wifi"_qs)).isEmpty());
    EXPECT_EQ(discoveryModes_, QStringList { u"wifi"_qs });
    EXPECT_NO_THROW(network.devices->adapters());
}

TEST_F(Bootstrap, TheNormalRunCreatesOfficesThroughTheInstallationsBrokerAndReportsItsRefusals)
{
    auto &app = boot(saved(std::nullopt));
    ASSERT_TRUE(settled());
    OfficeEnrollment &enrollment = app.session().enrollment();
    EXPECT_TRUE(enrollment.holdsOwnerProvisioner());
    // This test program lies in no release folder of an installation.
    try {
        (void)test::runToEnd(enrollment.createOffice(Json { { "office_name", "Al Noor" } }));
        ADD_FAILURE() << "an office was created";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), u"office_installer_required"_qs);
    }
}

TEST_F(Bootstrap, ASavedSessionIsResumedBeforeThePrincipalIsFetched)
{
    serveSignedIn();
    auto &app = boot(saved());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(app.root());
    EXPECT_EQ(app.session().userId(), u"7"_qs);
    QList<QByteArray> calls;
    for (const FakeRequest &request : server_.requests()) {
        // Identity requests are left out, because how many there are and where they fall is not
        // what this test is about; the order of the remaining calls is.
        if (request.path != officeIdentityPath) {
            calls << request.method + ' ' + request.path;
        }
    }
    // An ASSERT, since the two lines after it index into the list.
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[0], "POST /api/v1/auth/resume");
    EXPECT_EQ(calls[1], "GET /api/v1/auth/me");
}

TEST_F(Bootstrap, AWordDocumentFollowedByTheUserIsRestoredAndHoldsTheRestart)
{
    auto &barrier = offline::UpdateRestartBarrier::officeUpdateRestart();
    // The barrier is shared beyond this test. It has to be free at the start, or its state further
    // down would say nothing about the document restored here.
    ASSERT_TRUE(barrier.canRestart());
    serveSignedIn();
    auto entries = saved();
    // The key's suffix is the hex SHA-256 of this exact text, a JSON array without blanks of
    // server, office and user. One different character gives another key, and the saved document
    // would not be found.
    const QByteArray identity = "[\"" + server_.baseUrl() + "\",\"12345\",\"7\"]";
    entries.emplace(u"word_autosave:"_qs
            + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex()),
        uR"([{"id":"d1","name":"brief.docx","handle":"h1","version":3,"saved_hash":"abc"}])"_qs);
    auto &app = boot(entries);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(app.root());
    // The root stands before the saved session has resumed; the manager comes with the session.
    offline::WordAutoSaveManager *manager = nullptr;
    // Waits for the entry as well as for the manager, as the manager may exist before it has read
    // its list from the vault.
    ASSERT_TRUE(test::processUntil([&] {
        manager = app.session().findChild<offline::WordAutoSaveManager *>();
        return manager && manager->entries().size() == 1;
    }));
    EXPECT_EQ(manager->entries().front()->id, u"d1"_qs);
    EXPECT_TRUE(barrier.holds(manager));
    EXPECT_FALSE(barrier.canRestart());
    // Ending the application must take the manager's hold away, or a restart would stay blocked by
    // an object that no longer exists.
    app_.reset();
    EXPECT_TRUE(barrier.canRestart());
}

// Pictures for a person to look at, into RARADE_SCREENSHOT_DIR; without it the test does nothing.
// Run on a display server: QT_QPA_PLATFORM=xcb xvfb-run shell_tests --gtest_filter='*Screenshots*'
TEST_F(Bootstrap, Screenshots)
{
    const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP();
    }
    broken_ = true;
    auto &app = boot(saved(std::nullopt));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(app.grab().save(folder + u"/bootstrap-error-ar.png"_qs));
    QTest::mouseClick(find<QPushButton>("language"), Qt::LeftButton);
    ASSERT_TRUE(test::processUntil([this] { return text("retry") == u"Retry"; }));
    EXPECT_TRUE(app.grab().save(folder + u"/bootstrap-error-en.png"_qs));
    vault_->broken = false;
    QTest::mouseClick(find<QPushButton>("retry"), Qt::LeftButton);
    ASSERT_TRUE(test::processUntil([&] { return app.root() != nullptr; }));
    // The condition never holds, so this simply runs the event loop for 50 ms and gives the new
    // root time to lay itself out before the picture is taken.
    test::processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(app.grab().save(folder + u"/bootstrap-root-en.png"_qs));
}

TEST(BootstrapClient, LoopbackDeviceReviewOnlyForTheReviewServerAndOffice)
{
    // The address is compared as exact text and the office must match too: a trailing slash, the
    // next port or office 00003 is enough to refuse.
    const struct {
        const char *server;
        const char *office;
        bool review;
    } rows[] = {
        { "http://127.0.0.1:57841", "00002", true },
        { "http://127.0.0.1:57841/", "00002", false },
        { "http://127.0.0.1:57842", "00002", false },
        { "http://127.0.0.1:57841", "00003", false },
    };
    for (const auto &row : rows) {
        const auto profile = PlatformLaunchProfile::parse({ u"--office-client"_qs,
            u"--review-shared-folders-server"_qs, u"--office-server="_qs + QString::fromLatin1(row.server),
            u"--office-id="_qs + QString::fromLatin1(row.office) });
        EXPECT_EQ(loopbackDeviceReview(profile), row.review) << row.server << " " << row.office;
    }
    // Without a profile there is no review, nor with a profile that lacks the review flag and
    // names another server.
    EXPECT_FALSE(loopbackDeviceReview(std::nullopt));
    EXPECT_FALSE(loopbackDeviceReview(PlatformLaunchProfile::parse(
        { u"--office-client"_qs, u"--office-server=https://office.example"_qs, u"--office-id=00002"_qs })));
}

} // namespace
} // namespace rarade
