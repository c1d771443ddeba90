// The existing office's connection section: discovery and the verification of what it finds, the
// change of mode that overtakes a run, the fallback connection file and the manual address.
#include "tests/office/office_registration_fixture.h"

#include "app/net/session/office_identity.h"
#include "app/net/session/token_vault.h"
#include "app/office/office_devices_summary.h"
#include "app/sign_in/office_host_verification.h"
#include "tests/support/fake_office_devices.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_office_identity.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace rarade {
namespace {

using namespace test;

// Drives the existing-office part of the registration page against two fake office servers and
// checks both what the owner sees and what the controller holds. A test sets discovered_, or sets
// holdDiscovery_ and completes the entry in held_ itself, then opens the page, clicks the
// existing-office choice and waits for discovery to end. discoveryModes_ records the modes of the
// searches that were started. Tests that loop over rows close the page after each row, since the
// fixture's state is shared between them. The later ones submit the page and look at the answer,
// the vault and a sign-in that follows.
class RegistrationConnectionTest : public OfficeRegistrationFixture<PageTest> {
protected:
    OfficeRegistrationPage &page() const { return *static_cast<OfficeRegistrationPage *>(pageWidget()); }
    OfficeRegistrationController &state() const { return page().controller(); }
    void turnToExistingOffice() const
    {
        QTest::mouseClick(page().findChild<QPushButton *>(u"existingOfficeChoice"_qs), Qt::LeftButton);
    }
    bool discoveryEnds() const
    {
        // Gives false when the wait runs out, so callers assert on it: candidates or a status read
        // from a running discovery would describe a half-finished state.
        return processUntil([&] { return !state().discovering(); });
    }
    QString candidateLine() const { return page().findChild<QLabel *>(u"officeCandidates"_qs)->text(); }
    std::optional<QString> officeFound() const
    {
        // isHidden() tells whether this widget itself was hidden, whatever its parents do. An
        // empty result therefore means that there is no panel, which differs from a panel showing
        // an empty name.
        if (page().findChild<QWidget *>(u"officeFound"_qs)->isHidden()) {
            return std::nullopt;
        }
        return page().findChild<QLabel *>(u"verifiedOfficeName"_qs)->text();
    }
    int identityRequests() const
    {
        // Adds up the requests recorded by both servers without looking at their paths. The totals
        // grow over a test, so a caller compares with a count taken earlier.
        return int(offices_.office.requests().size() + offices_.other.requests().size());
    }
    QString fallbackFile(const QByteArray &content)
    {
        // The name stays the same from call to call, and Truncate drops the content of the row
        // before. The file is closed, and so flushed, when QFile leaves scope, before the caller
        // hands the path to the page.
        const QString path = dir_.filePath(QStringLiteral("Office-Connection.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    void answerPicker(std::optional<QString> path)
    {
        // The path is captured by value, but the coroutine reads it out of the lambda object, so
        // the picker has to be kept until the task has ended. An empty optional plays an owner who
        // picks nothing.
        page().setFallbackPicker([path](QWidget *) -> Task<std::optional<QString>> { co_return path; });
    }

    // Removed with its files when the fixture goes, so a path from fallbackFile holds for one
    // test.
    QTemporaryDir dir_;
};

TEST_F(RegistrationConnectionTest, DiscoveryStartsOnlyWhenTheOwnerTurnsToTheExistingOffice)
{
    // A server is there to be found, so an empty mode list means that no search was started, not
    // that a search came back empty.
    discovered_ = QStringList { offices_.lanAddress() };
    openPage(false);
    // The predicate never holds, so this runs the event loop for the whole 20 ms and gives an
    // unwanted discovery time to show itself.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(discoveryModes_.isEmpty());
    closePage();

    openPage(true);
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(discoveryModes_.isEmpty());
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    EXPECT_EQ(discoveryModes_, QStringList { u"auto"_qs });
    EXPECT_EQ(state().candidates(), QStringList { offices_.lanAddress() });
    // Going to the new office and back keeps the earlier result, and the count stays at 1. The
    // search button is what raises it to 2.
    QTest::mouseClick(page().findChild<QPushButton *>(u"newOfficeChoice"_qs), Qt::LeftButton);
    turnToExistingOffice();
    EXPECT_EQ(discoveryModes_.size(), 1);
    QTest::mouseClick(page().findChild<QPushButton *>(u"searchAgain"_qs), Qt::LeftButton);
    ASSERT_TRUE(discoveryEnds());
    EXPECT_EQ(discoveryModes_.size(), 2);
}

TEST_F(RegistrationConnectionTest, WhatIsFoundIsVerifiedBeforeAnythingIsFilledIn)
{
    // One discovery and what it leaves behind: found is the raw answer, serial is what the owner
    // typed before it, and the rest is the page afterwards. An empty office means that the
    // verified-office panel stays hidden.
    struct Row {
        const char *what;
        QStringList found;
        QString serial;
        QString status;
        QString serialAfter;
        QString line;
        std::optional<QString> office;
    };
    const QString lan = offices_.lanAddress();
    const QString other = offices_.otherAddress();
    // Office 12345 names itself.
    offices_.office.route("GET", officeIdentityPath, [](const FakeRequest &request) {
        // The signed origin follows the Host header, so the server can prove itself under
        // whichever address it was called by. The row with lan and lanName needs this, as both
        // must verify as office 12345.
        const QString origin = u"https://"_qs + QString::fromLatin1(request.header("Host").value_or(""));
        return FakeReply { .headers = { { "Content-Type", "application/json" } },
            .body = signedOfficeIdentity(origin, u"12345"_qs, SignInOffices::officeId, u"مكتب النور"_qs) };
    });
    // The answer lan, other, lan counts as 2 candidates because the repeated address is dropped.
    // With 12345 typed, other and lan shrink to 1, the server that verified. The same lone server
    // gives the mismatch message for 1234 but the no-verified-server message for 12345, and in
    // both cases the typed number stays.
    const std::vector<Row> rows = {
        { "two servers without a number", { lan, other, lan }, QString(),
            u"More than one server was found. Enter the office number and scan again to choose the verified server."_qs,
            QString(), u"2 candidates — identity not yet verified"_qs, std::nullopt },
        { "a number of four digits and the other office", { other }, u"1234"_qs,
            u"The office number does not match the discovered server. Check your number or enter its local address manually."_qs,
            u"1234"_qs, u"1 candidates — identity not yet verified"_qs, std::nullopt },
        { "the typed office among two", { other, lan }, u"12345"_qs, QString(), u"12345"_qs,
            u"1 candidates — identity not yet verified"_qs, u"مكتب النور"_qs },
        { "no server verifies for the number", { other }, u"12345"_qs,
            u"No verified server matches this office number. Credentials will not be sent."_qs, u"12345"_qs,
            u"1 candidates — identity not yet verified"_qs, std::nullopt },
        { "two verified servers", { lan, offices_.lanName() }, u"12345"_qs,
            u"Multiple verified servers claim this office. Check server configuration before continuing."_qs,
            u"12345"_qs, u"2 candidates — identity not yet verified"_qs, std::nullopt },
        { "nothing found", {}, QString(),
            u"No office server was found on the local network. Keep the office server running and both devices on the same network. Retry or enter its local address manually."_qs,
            QString(), u"0 candidates — identity not yet verified"_qs, std::nullopt },
    };
    // Held back, a discovery stays in its running state long enough to check the disabled submit
    // button and the progress line.
    holdDiscovery_ = true;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The servers outlive the rows, so the requests of earlier rows are part of this count.
        const int before = identityRequests();
        // Without this the entry of the previous row would still be at the front, and completing
        // it would leave the current discovery waiting.
        held_.clear();
        openPage(true);
        // Typed before the search starts, because the number decides how the result is judged.
        type("officeSerial", row.serial);
        turnToExistingOffice();
        EXPECT_FALSE(submitButton()->isEnabled()) << "submit while discovering";
        EXPECT_EQ(candidateLine(), u"Discovering office server…"_qs);
        ASSERT_EQ(held_.size(), 1u);
        held_.front().complete(row.found);
        ASSERT_TRUE(discoveryEnds());
        EXPECT_EQ(status(), row.status);
        EXPECT_EQ(edit("officeSerial")->text(), row.serialAfter);
        EXPECT_EQ(candidateLine(), row.line);
        EXPECT_EQ(officeFound(), row.office);
        // Holds for the first row alone: with several servers and no number to choose by, the page
        // asks none of them for its identity.
        if (row.found.size() > 1 && row.serial.isEmpty()) {
            EXPECT_EQ(identityRequests(), before);
        }
        // Submit opens again after a failed discovery too, so the owner can correct the number and
        // go on.
        EXPECT_TRUE(submitButton()->isEnabled());
        closePage();
    }
}

TEST(RegistrationConnectionText, ABuildWithoutTrustConfigurationIsToldApartFromAnUnverifiedServer)
{
    const QString untrusted
        = u"A server was found, but this build lacks identity verification configuration. Credentials will not be sent."_qs;
    const QString unverified
        = u"No verified server matches this office number. Credentials will not be sent."_qs;
    struct Row {
        QStringList failures;
        QString text;
    };
    // The middle row puts the trust failure second and behind a prefix, so it has to be found
    // inside an entry and past the first one, and it outweighs the mismatch before it. An empty
    // list gives the same text as a plain mismatch.
    for (const Row &row : { Row { { u"OFFICE_IDENTITY_MISMATCH"_qs }, unverified },
             Row { { u"OFFICE_IDENTITY_MISMATCH"_qs, u"pinned transport: OFFICE_TRUST_NOT_CONFIGURED"_qs },
                 untrusted },
             Row { {}, unverified } }) {
        SCOPED_TRACE(row.failures.join(u", "_qs).toStdString());
        // With false as the second argument the texts are the English ones.
        EXPECT_EQ(unverifiedDiscoveryText(row.failures, false), row.text);
    }
}

TEST_F(RegistrationConnectionTest, OneDiscoveredServerFillsInItsNumber)
{
    // No number is typed in this test. The 12345 expected below is the number of the one server
    // found, put into the empty field without a status message.
    discovered_ = QStringList { offices_.lanAddress() };
    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    EXPECT_EQ(edit("officeSerial")->text(), u"12345"_qs);
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(state().candidates(), QStringList { offices_.lanAddress() });
}

TEST_F(RegistrationConnectionTest, ADiscoveryHeldPastItsLimitEndsEmptyWithItsMessage)
{
    struct Row {
        const char *language;
        QString status;
    };
    for (const Row &row :
        { Row { "en",
              u"Local discovery failed or timed out. Check LAN/Wi-Fi and firewall access, then retry or enter the local server address manually."_qs },
            Row { "ar",
                u"انتهت مهلة البحث المحلي. تحقق من الشبكة وشغّل خادم المكتب ثم أعد البحث، أو أدخل عنوانه المحلي يدويًا."_qs } }) {
        SCOPED_TRACE(row.language);
        language_ = row.language;
        // The discovery must not answer by itself, or it would end before the limit is reached.
        holdDiscovery_ = true;
        openPage(true);
        turnToExistingOffice();
        ASSERT_EQ(held_.size(), 1u);
        // Moves the test clock rather than waiting in real time. Twelve seconds are enough to
        // reach the limit, and discovery ends although the held answer is still open.
        time_.advance(std::chrono::seconds(12));
        ASSERT_TRUE(discoveryEnds());
        EXPECT_EQ(status(), row.status);
        EXPECT_TRUE(state().candidates().isEmpty());
        // The late answer changes nothing.
        held_.front().complete(QStringList { offices_.lanAddress() });
        // The late answer gets time to pass through the event loop; checked at once, the empty
        // list would prove nothing.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_TRUE(state().candidates().isEmpty());
        // Cleared after the late answer was given, so that the next language finds its own
        // discovery at the front.
        held_.clear();
        closePage();
    }
}

TEST_F(RegistrationConnectionTest, AChangeOfModeOvertakesTheRunningDiscovery)
{
    holdDiscovery_ = true;
    openPage(true);
    turnToExistingOffice();
    auto *choice = page().findChild<QComboBox *>(u"officeConnection"_qs);
    ASSERT_TRUE(choice);
    // Set on the controller while the first search is still held. It starts a second one at once
    // instead of waiting, hence two entries.
    state().selectConnection(u"wifi"_qs);
    ASSERT_EQ(held_.size(), 2u);
    EXPECT_EQ(discoveryModes_, (QStringList { u"auto"_qs, u"wifi"_qs }));
    // The newer search answers first and the overtaken one last, the order in which a stale result
    // could overwrite the right one. If it did, the candidate would be the lan address and the
    // number 12345 instead of 54321.
    held_[1].complete(QStringList { offices_.otherAddress() });
    held_[0].complete(QStringList { offices_.lanAddress() });
    ASSERT_TRUE(discoveryEnds());
    // The newer answer is enough to end discovery, so the stale one gets another 50 ms in which it
    // could still change something.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(state().candidates(), QStringList { offices_.otherAddress() });
    EXPECT_EQ(edit("officeSerial")->text(), u"54321"_qs);
    // The test did not touch the combo box; it has to follow the mode set on the controller.
    EXPECT_EQ(choice->currentData().toString(), u"wifi"_qs);
}

TEST_F(RegistrationConnectionTest, TheNetworkFactsAndItsDevicesShowOnceDiscoveryEnds)
{
    struct Row {
        const char *language;
        QString facts;
    };
    auto lan = std::make_shared<FakeOfficeDevices>();
    // One wired adapter and no other, so the facts read true for wired and false for Wi-Fi. The
    // Arabic text words that false as unconfirmed rather than as a plain no.
    lan->listed = { { u"eth0"_qs, true } };
    devices_ = lan;
    useSession(true);
    holdDiscovery_ = true;
    for (const Row &row : { Row { "en", u"Wired possible: true • Wi-Fi possible: false"_qs },
             Row { "ar", u"سلكي محتمل: نعم • Wi-Fi محتمل: غير مؤكد"_qs } }) {
        SCOPED_TRACE(row.language);
        language_ = row.language;
        held_.clear();
        openPage(true);
        auto *facts = page().findChild<QLabel *>(u"networkFacts"_qs);
        turnToExistingOffice();
        // While the search is held, the facts label must stay hidden and the devices summary must
        // not exist at all.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_TRUE(facts->isHidden());
        EXPECT_FALSE(page().findChild<OfficeDevicesSummary *>());
        ASSERT_EQ(held_.size(), 1u);
        // An empty answer is enough, as the facts come from the adapters and do not depend on a
        // server being found.
        held_.front().complete(QStringList {});
        ASSERT_TRUE(discoveryEnds());
        EXPECT_FALSE(facts->isHidden());
        EXPECT_EQ(facts->text(), row.facts);
        EXPECT_TRUE(page().findChild<OfficeDevicesSummary *>());
        closePage();
    }
}

TEST_F(RegistrationConnectionTest, AFallbackFileFillsTheManualAddressOrIsRefused)
{
    const QString refused = u"Invalid fallback connection file."_qs;
    struct Row {
        const char *what;
        std::optional<QByteArray> content; // none: the picker answers path as it is
        QString path;
        QString address; // empty: refused
    };
    QByteArray large = R"({"server": "https://h:8443/", "pad": ")";
    // Pads the document to 8,193 bytes, one more than 8 KiB: the opening has 38 bytes, 8,153
    // letters follow and two characters close it. The JSON is valid and its address is one that a
    // later row accepts, so size alone is the ground for refusal.
    large += QByteArray(8193 - large.size() - 2, 'x') + "\"}";
    // The refused addresses use another scheme or carry something beyond host and port. In the
    // accepted ones the root slash is dropped, the unknown key is ignored, and port 443 disappears
    // as the https default while 8443 stays.
    const std::vector<Row> rows = {
        { "8,193 bytes", large, {}, {} },
        { "a path", R"({"server": "https://h/x"})", {}, {} },
        { "http", R"({"server": "http://h"})", {}, {} },
        { "a query", R"({"server": "https://h/?a=1"})", {}, {} },
        { "user information", R"({"server": "https://u:p@h"})", {}, {} },
        { "not an object", R"(["https://h"])", {}, {} },
        { "empty", QByteArray(), {}, {} },
        { "endless", std::nullopt, u"/dev/zero"_qs, {} },
        { "a port and a root path", R"({"server": "https://h:8443/", "other": 1})", {},
            u"https://h:8443"_qs },
        { "the default port", R"({"server": "https://h:443"})", {}, u"https://h"_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        openPage(true);
        turnToExistingOffice();
        // Discovery writes a status of its own when it ends, so the import starts after that and
        // its message is the last one.
        ASSERT_TRUE(discoveryEnds());
        // An empty QByteArray is still content and writes an empty file. The endless row has no
        // content, so the picker answers /dev/zero, which has no end and can be refused only by a
        // bounded read.
        answerPicker(row.content ? fallbackFile(*row.content) : row.path);
        state().importFallback();
        if (row.address.isEmpty()) {
            ASSERT_TRUE(waitForStatus(refused));
            EXPECT_FALSE(state().manualAddressOn());
        } else {
            ASSERT_TRUE(processUntil([&] { return state().manualAddressOn(); }));
            EXPECT_EQ(edit("manualAddress")->text(), row.address);
            EXPECT_TRUE(edit("manualAddress")->isVisible());
        }
        closePage();
    }

    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    const QString before = status();
    // Picking nothing is no error: the status stays as discovery left it and the manual address
    // stays off.
    answerPicker(std::nullopt);
    state().importFallback();
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(status(), before);
    EXPECT_FALSE(state().manualAddressOn());
}

TEST_F(RegistrationConnectionTest, AManualAddressIsUsedWithoutDiscoveryAlsoOnceItsSwitchIsOff)
{
    // With the directory failing, the office address can't come from there and has to be the one
    // typed below.
    offices_.serveDirectory(Json::object(), 503);
    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    auto *manual = page().findChild<QCheckBox *>(u"manualAddressSwitch"_qs);
    clickIndicator(manual);
    ASSERT_TRUE(edit("manualAddress")->isVisible());
    // A scheme other than https is marked on the field as soon as it is typed, without a submit.
    type("manualAddress", u"http://x"_qs);
    EXPECT_EQ(errorOf("manualAddress"), u"HTTPS"_qs);
    type("manualAddress", offices_.lanAddress());
    EXPECT_EQ(errorOf("manualAddress"), QString());
    // Switched off again after a valid address was typed; the submit below still uses that
    // address.
    clickIndicator(manual);
    EXPECT_FALSE(state().manualAddressOn());
    type("officeSerial", u"12345"_qs);
    // Counted after the search that opening the section caused, so an equal count after the submit
    // shows that no further one ran.
    const int discoveries = int(discoveryModes_.size());
    // QPointer turns null when the page is deleted, which is how the test recognises a successful
    // submit.
    QPointer<QWidget> shown = pageWidget();
    submit();
    ASSERT_TRUE(processUntil([&] { return shown.isNull(); }));
    EXPECT_EQ(int(discoveryModes_.size()), discoveries);
    ASSERT_TRUE(answer_);
    EXPECT_EQ(json::textOr(*answer_, "host"), offices_.lanAddress());
}

TEST_F(RegistrationConnectionTest, TheChosenModeIsStoredForSignInOrNamedInTheFailure)
{
    discovered_ = QStringList { offices_.otherAddress() };
    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    // Changing the mode starts another search. Its end is awaited before typing, because a result
    // that came in later could still act on the number field.
    state().selectConnection(u"ethernet"_qs);
    ASSERT_TRUE(discoveryEnds());
    // Replaces 54321, the number of the discovered office. The one server on the network belongs
    // to that office, so nothing verifies for 12345 and the submit ends in a message with the page
    // still open.
    type("officeSerial", u"12345"_qs);
    submit();
    ASSERT_TRUE(waitForStatus(
        u"The verified office server was not found on the local network. Check the office number and network connection."_qs));
    closePage();

    discovered_ = QStringList { offices_.lanAddress() };
    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    state().selectConnection(u"wifi"_qs);
    ASSERT_TRUE(discoveryEnds());
    QPointer<QWidget> shown = pageWidget();
    submit();
    ASSERT_TRUE(processUntil([&] { return shown.isNull(); }));
    ASSERT_TRUE(answer_);
    // Comparing the dumps also rules out extra members. No number was typed in this round: 12345
    // came from the discovered server.
    EXPECT_EQ(answer_->dump(),
        Json({ { "host", json::toStd(offices_.lanAddress()) }, { "serial", "12345" } }).dump());
    EXPECT_EQ(offices_.vault->entry(u"office_connection_mode"_qs), u"wifi"_qs);

    // The sign-in page, with the platform directory failing, finds that office in the stored mode.
    offices_.serveDirectory(Json::object(), 500);
    QStringList signInModes;
    OfficeHostVerificationOptions signIn;
    signIn.identity = offices_.identity();
    // Stands in for the search and records the mode it is asked for. The references it holds stay
    // valid because runToEnd finishes the task within this test.
    signIn.discover = [this, &signInModes](QString mode) {
        signInModes << mode;
        return found(QStringList { offices_.lanAddress() });
    };
    EXPECT_EQ(runToEnd(verifiedOfficeHost(session_->api(), u"12345"_qs, QString(), std::move(signIn))),
        offices_.lanAddress());
    // One search, in the mode that the registration stored, and not the auto that a new page
    // starts with.
    EXPECT_EQ(signInModes, QStringList { u"wifi"_qs });
}

TEST_F(RegistrationConnectionTest, InArabicTheSectionReadsRightToLeftWithItsAddressLeftToRight)
{
    language_ = "ar";
    discovered_ = QStringList { offices_.lanAddress() };
    openPage(true);
    turnToExistingOffice();
    ASSERT_TRUE(discoveryEnds());
    EXPECT_EQ(candidateLine(), u"خوادم مرشحة: 1 — لم يتم التحقق من هويتها بعد"_qs);
    clickIndicator(page().findChild<QCheckBox *>(u"manualAddressSwitch"_qs));
    EXPECT_EQ(page().findChild<QWidget *>(u"existingOfficeSection"_qs)->layoutDirection(), Qt::RightToLeft);
    // The section turns around, but a web address reads left to right in either language, so its
    // field keeps its own direction.
    EXPECT_EQ(edit("manualAddress")->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace rarade
