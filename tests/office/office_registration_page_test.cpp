// The office registration page: its fields, its three flows and their failures, and its Arabic
// layout.
#include "tests/office/office_registration_fixture.h"

#include "app/sign_in/secret_field.h"

#include <vector>

namespace rarade {
namespace {

using namespace test;

// Drives the page as a user would, through the fixture's helpers: openPage(false) opens it for
// joining an office, openPage(true) for creating one or connecting an existing one. A test fills
// fields by object name, submits, agrees to the terms where they are asked for, and waits for a
// status text or for the page to go away. Two scripted servers, platform and office, answer the
// requests; their routes, the language and the machine's outcome are set before the step that uses
// them. The servers keep their request logs while a test reopens the page, so tests with several
// rows compare running totals.
class OfficeRegistrationPageTest : public OfficeRegistrationFixture<PageTest> { };

// The page is opened once for all rows, and nothing is allowed onto the network, so this covers
// the local checks alone.
TEST_F(OfficeRegistrationPageTest, TheFieldsAreCheckedOnSubmitAllAtOnce)
{
    struct Row {
        const char *field;
        QString typed;
        QString error; // empty: accepted
    };
    // The texts state the limits that the rows probe from both sides, such as 11 and 257
    // characters for a password of 12 to 256.
    const QString serialError = u"Enter the valid 5-digit office serial"_qs;
    const QString userNameError = u"Required length 3–100"_qs;
    const QString passwordError = u"Required length 12–256"_qs;
    QString astral;
    for (int i = 0; i < 12; ++i) {
        // U+1D400 lies outside the Basic Multilingual Plane and takes a surrogate pair, so twelve
        // of them make a QString of size 24.
        astral += QString::fromUcs4(U"\U0001D400");
    }
    // Serials and names are judged without their outer spaces: " 12345 " passes, while three
    // spaces fail as a user name although they are three characters long. Passwords are judged as
    // typed, so twelve spaces pass. Five digits are not enough for a serial: 00000 and
    // Arabic-Indic digits are refused.
    const std::vector<Row> rows = {
        { "officeSerial", u"00000"_qs, serialError },
        { "officeSerial", u"1234"_qs, serialError },
        { "officeSerial", u"123456"_qs, serialError },
        { "officeSerial", u"١٢٣٤٥"_qs, serialError },
        { "officeSerial", u" 12345 "_qs, QString() },
        { "userName", u"ab"_qs, userNameError },
        { "userName", u"   "_qs, userNameError },
        { "userName", u" abc "_qs, QString() },
        { "userName", QString(101, QLatin1Char('u')), userNameError },
        { "personName", u" "_qs, u"Required length 1–200"_qs },
        { "password", QString(12, QLatin1Char(' ')), QString() },
        { "password", QString(11, QLatin1Char('p')), passwordError },
        { "password", QString(257, QLatin1Char('p')), passwordError },
        { "password", astral, QString() },
        { "recoveryEmail", u"salma@example"_qs, u"Enter your valid email address"_qs },
        { "recoveryEmail", u" salma@example.om "_qs, QString() },
    };
    openPage(false);
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.typed.toStdString());
        // Restores the whole form, since the previous row's value is still in the page; without it
        // a bad serial from one row would carry over into the next.
        fillJoin();
        type(row.field, row.typed);
        // A mismatched confirmation keeps every row from going on to the network.
        if (QLatin1String(row.field) == u"password"_qs) {
            // Built from what the password field now holds, so it differs whatever the row typed:
            // twelve spaces are confirmed by twelve spaces and an x.
            type("confirmPassword", edit("password")->text() + u"x"_qs);
        } else {
            type("confirmPassword", u"different"_qs);
        }
        submit();
        // Both errors are read after a single submit, which shows that a bad field does not stop
        // the later ones from being checked. For an accepted row the expected text is a null
        // QString, which compares equal to an empty one.
        EXPECT_EQ(errorOf(row.field), row.error);
        EXPECT_EQ(errorOf("confirmPassword"), u"Passwords do not match"_qs);
    }
    EXPECT_EQ(offices_.platform.requestCount() + offices_.office.requestCount(), 0);
}

TEST_F(OfficeRegistrationPageTest, WithoutAnOfficeMachineCreationSaysSoAndSendsNothing)
{
    // Done before the page is opened, so that the page works with this session from the start.
    useSession(false);
    OfficeRegistrationPage &page = openPage(true);
    EXPECT_EQ(page.findChild<QLabel *>(u"subPageTitle"_qs)->text(), u"Create or connect an office"_qs);
    EXPECT_EQ(submitButton()->text(), u"Continue office creation"_qs);
    // The form is filled with acceptable values, so the status below comes from the missing
    // machine creation and not from a field error.
    fillNewOffice();
    submit();
    EXPECT_EQ(status(),
        u"Office creation is not connected in this build yet. Connect an existing office or retry once the service is ready."_qs);
    EXPECT_TRUE(submitButton()->isEnabled());
    // Not even the platform's terms are fetched: the page stops before its first request.
    EXPECT_EQ(offices_.platform.requestCount() + offices_.office.requestCount(), 0);
}

TEST_F(
    OfficeRegistrationPageTest, ACreationHandsTheMachineThePlatformsConsentAndTheOwnerAndClosesWithItsAnswer)
{
    offices_.platform.route("GET", termsPath, test::jsonReply(publishedTerms(false)));
    // The page goes away by itself on success, so a plain reference would dangle. The QPointer
    // turns null when the widget is destroyed, and that is what the wait below looks for.
    QPointer<QWidget> page = &openPage(true);
    fillNewOffice();
    submit();
    // Read while the agreement is still unanswered: the disabled button keeps a second click from
    // starting another creation.
    EXPECT_EQ(submitButton()->text(), u"Verifying…"_qs);
    EXPECT_FALSE(submitButton()->isEnabled());
    agree(false);
    ASSERT_TRUE(processUntil([&] { return page.isNull(); }));

    // An assertion and not an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(provisioned_.size(), 1U);
    const Json &request = provisioned_.front();
    // The keys are compared as a list, so a missing, additional or moved key fails. Unlike the
    // join request, this one has no privacy_accepted, tenant_id or hardware_serial.
    EXPECT_EQ(keysOf(request),
        (std::vector<std::string> { "terms_accepted", "terms_version", "terms_sha256", "office_name", "name",
            "email", "recovery_email", "password", "confirm_password", "connection_mode", "device_name",
            "device_type", "device_code", "os", "app_version", "device_key", "installation_secret" }));
    EXPECT_EQ(request.at("terms_accepted"), true);
    EXPECT_EQ(request.at("terms_version"), "v7");
    EXPECT_EQ(request.at("terms_sha256"), digest);
    EXPECT_EQ(request.at("office_name"), "Al Noor Law");
    EXPECT_EQ(request.at("email"), "owner");
    EXPECT_EQ(request.at("password"), "correct horse 12");
    EXPECT_EQ(request.at("connection_mode"), "auto");
    EXPECT_EQ(request.at("device_type"), "computer");
    EXPECT_EQ(request.at("device_code"), "A");
    EXPECT_EQ(request.at("os"), "windows");
    EXPECT_EQ(request.at("app_version"), clientVersion);
    // The key must equal the one the installation already holds; a key made up for this request
    // would fail here.
    EXPECT_EQ(request.at("device_key"), json::toStd(offices_.installation().at(u"device"_qs)));

    ASSERT_TRUE(answer_);
    // Comparing the dumped text covers the whole answer, so an additional member fails too. A new
    // office is given back with the public host and its office_id.
    EXPECT_EQ(answer_->dump(),
        Json({ { "host", json::toStd(SignInOffices::publicHost()) }, { "serial", "12345" },
                 { "office_id", json::toStd(SignInOffices::officeId) } })
            .dump());
    // The page is already gone, so this was recorded before it went: a successful creation leaves
    // no password in the fields, whereas a failed one keeps them for the retry.
    EXPECT_TRUE(passwordsAtTheEnd_.isEmpty());
    EXPECT_EQ(session_->api().server(), SignInOffices::publicHost());
    EXPECT_EQ(session_->api().office(), u"12345"_qs);
}

TEST_F(OfficeRegistrationPageTest, EachFailureOfACreationHasItsOwnTextAndKeepsThePasswords)
{
    struct Row {
        // The code the machine's creation fails with. The row without one fails earlier, at the
        // terms, so the machine is never asked.
        std::optional<QString> machine;
        int termsStatus;
        QString text;
    };
    // Several codes share a text: both "exists" codes, and also office_setup_incomplete with
    // office_installer_required. That is why the trace below names the code beside the text.
    const std::vector<Row> rows = {
        { u"office_exists"_qs, 200, u"An office already exists on this device; sign in instead."_qs },
        { u"qa_office_exists"_qs, 200, u"An office already exists on this device; sign in instead."_qs },
        { u"office_setup_timeout"_qs, 200,
            u"Office setup timed out and the outcome could not be confirmed. Check the office server before retrying with the same details."_qs },
        { u"office_registration_pending"_qs, 200,
            u"Registration awaits platform approval. Password remains local; retry with the same office details."_qs },
        { u"office_setup_incomplete"_qs, 200,
            u"Office setup failed. Check the connection, registration service and details."_qs },
        { u"office_installer_required"_qs, 200,
            u"Office setup failed. Check the connection, registration service and details."_qs },
        { std::nullopt, 503,
            u"Creation outcome or identity could not be confirmed. Check office server status before retrying."_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString() + " " + row.machine.value_or(u"-"_qs).toStdString());
        machine_ = row.machine;
        // Emptied for each row so that the count below is this row's own: 1 where the machine was
        // asked, 0 where the terms answered 503.
        provisioned_.clear();
        // No agree() follows: for a creation, terms that are unpublished but open let the flow go
        // on to the machine without a consent step. A join given the same terms stops instead.
        offices_.platform.route("GET", termsPath, test::jsonReply(unpublishedButOpen, row.termsStatus));
        openPage(true);
        fillNewOffice();
        submit();
        ASSERT_TRUE(waitForStatus(row.text));
        EXPECT_EQ(provisioned_.size(), row.machine ? 1U : 0U);
        EXPECT_TRUE(submitButton()->isEnabled());
        EXPECT_EQ(edit("password")->text(), u"correct horse 12"_qs);
        // A failure must not hand back an office, or the caller would go on as if one had been
        // created.
        EXPECT_FALSE(answer_);
        closePage();
    }
}

TEST_F(OfficeRegistrationPageTest, AJoinSendsTheOfficesConsentAndTheDeviceThenWaitsForTheOwner)
{
    serveOfficeTerms();
    struct Row {
        Json answer;
        QString text;
    };
    const QString pending = u"Request pending owner approval. Access has not been granted."_qs;
    // A reply without a status counts as pending, as the second row shows. None of the four grants
    // access, not even the approved one, which only sends the user back to sign in.
    const std::vector<Row> rows = {
        { Json { { "status", "pending" }, { "access_granted", false } }, pending },
        { Json { { "access_granted", false } }, pending },
        { Json { { "status", "approved" }, { "access_granted", false } },
            u"Approved. Return to sign in."_qs },
        { Json { { "status", "rejected" }, { "access_granted", false } },
            u"Rejected. Contact the owner."_qs },
    };
    // Counts over all rows, because the office server keeps the earlier bodies: 1 after the first
    // row, 4 after the last.
    size_t sent = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        offices_.office.route("POST", requestsPath, test::jsonReply(row.answer));
        openPage(false);
        EXPECT_EQ(submitButton()->text(), u"Review agreement and request approval"_qs);
        fillJoin();
        type("officeSerial", u" 12345 "_qs);
        submit();
        agree(true);
        ASSERT_TRUE(waitForStatus(row.text));
        // Any answer to a sent request, a rejection included, ends the visit: the button stays
        // disabled and both passwords are cleared.
        EXPECT_FALSE(submitButton()->isEnabled());
        EXPECT_TRUE(edit("password")->text().isEmpty());
        EXPECT_TRUE(edit("confirmPassword")->text().isEmpty());
        // Once sent, never again in this visit.
        fillJoin();
        // The form was refilled first, so empty passwords cannot be what holds the second request
        // back.
        submit();
        EXPECT_EQ(offices_.bodiesTo(requestsPath).size(), ++sent);
        closePage();
    }
}

TEST_F(OfficeRegistrationPageTest, TheJoinRequestHoldsItsKeysInOrder)
{
    serveOfficeTerms();
    offices_.office.route(
        "POST", requestsPath, test::jsonReply(Json { { "status", "pending" }, { "access_granted", false } }));
    openPage(false);
    fillJoin();
    type("officeSerial", u" 12345 "_qs);
    submit();
    agree(true);
    ASSERT_TRUE(waitForStatus(u"Request pending owner approval. Access has not been granted."_qs));
    const auto bodies = offices_.bodiesTo(requestsPath);
    ASSERT_EQ(bodies.size(), 1U);
    const Json &body = bodies.front();
    // Order matters here as well. Compared with a creation, the join adds privacy_accepted,
    // tenant_id and hardware_serial, and leaves out office_name and device_code.
    EXPECT_EQ(keysOf(body),
        (std::vector<std::string> { "terms_accepted", "terms_version", "terms_sha256", "privacy_accepted",
            "tenant_id", "email", "recovery_email", "name", "password", "confirm_password", "device_key",
            "device_name", "device_type", "os", "app_version", "connection_mode", "installation_secret",
            "hardware_serial" }));
    // The serial was typed with spaces around it; the request carries it trimmed, and as a string,
    // not a number.
    EXPECT_EQ(body.at("tenant_id"), "12345");
    EXPECT_EQ(body.at("terms_version"), "v7");
    EXPECT_EQ(body.at("privacy_accepted"), true);
    EXPECT_EQ(body.at("device_type"), "computer");
    EXPECT_EQ(body.at("os"), "windows");
    EXPECT_EQ(body.at("connection_mode"), "auto");
    EXPECT_EQ(body.at("hardware_serial"), "SN-77");
    EXPECT_EQ(body.at("password"), "correct horse 12");
    // No connection section: discovery ran in the automatic mode.
    EXPECT_EQ(discoveryModes_, QStringList { u"auto"_qs });
    EXPECT_EQ(offices_.vault->entry(u"office_connection_mode"_qs), u"auto"_qs);
}

TEST_F(OfficeRegistrationPageTest, AJoinFailureSaysWhyAndKeepsWhatWasTyped)
{
    struct Row {
        const char *what;
        std::optional<test::FakeReply> terms; // none: the published terms
        // None: a pending reply is routed, though these rows stop at the terms and never post.
        std::optional<test::FakeReply> request;
        // Whether the flow gets as far as the agreement, and therefore also whether a request
        // reaches the office.
        bool consent;
        QString text;
    };
    // The text follows the HTTP status, 429, 428 or another refusal, and the server's own detail
    // is not what the user reads. A terms reply that is valid JSON but no object is treated like
    // an office that could not be verified.
    const std::vector<Row> rows = {
        { "the queue is full", std::nullopt, test::jsonReply(Json { { "detail", "queue full" } }, 429), true,
            u"Too many attempts or queue full. Try later."_qs },
        { "no published agreement", std::nullopt, test::jsonReply(Json { { "detail", "x" } }, 428), true,
            u"Review a published agreement before submitting."_qs },
        { "another refusal", std::nullopt, test::jsonReply(Json { { "detail", "x" } }, 400), true,
            u"Registration unavailable. Check details or contact the owner."_qs },
        { "terms without a message key", test::jsonReply(Json { { "detail", "down" } }, 503), std::nullopt,
            false,
            u"The office could not supply its terms and privacy policy. Contact the office owner before submitting."_qs },
        { "terms that are no object", test::jsonReply(Json::array()), std::nullopt, false,
            u"Office not reachable through RARADE, or its identity was not verified. Check the office number and internet connection. No password was sent."_qs },
        { "terms unpublished", test::jsonReply(unpublishedButOpen), std::nullopt, false,
            u"Registration awaits publication of the usage and privacy policies."_qs },
    };
    size_t sent = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Both routes are set again for each row, or the 503 of one row's terms would still answer
        // in the next.
        offices_.office.route(
            "GET", officeTermsPath, row.terms ? *row.terms : test::jsonReply(publishedTerms(true)));
        offices_.office.route("POST", requestsPath,
            row.request ? *row.request : test::jsonReply(Json { { "status", "pending" } }));
        openPage(false);
        fillJoin();
        submit();
        if (row.consent) {
            agree(true);
        }
        ASSERT_TRUE(waitForStatus(row.text));
        EXPECT_TRUE(submitButton()->isEnabled());
        EXPECT_EQ(edit("password")->text(), u"correct horse 12"_qs);
        EXPECT_EQ(edit("confirmPassword")->text(), u"correct horse 12"_qs);
        sent += row.consent ? 1 : 0;
        // The running total over the six rows goes 1, 2, 3 and then stays at 3, since the last
        // three stop before posting.
        EXPECT_EQ(offices_.bodiesTo(requestsPath).size(), sent);
        closePage();
    }
}

TEST_F(OfficeRegistrationPageTest, AnOfficeThatDoesNotVerifyGetsNoPassword)
{
    serveOfficeTerms();
    // On the LAN only office 54321 answers, whose identity does not match; the directory is down.
    discovered_ = QStringList { offices_.otherAddress() };
    // With the directory answering 503 as well, neither the local network nor the platform offers
    // a way to office 12345.
    offices_.serveDirectory(Json::object(), 503);
    openPage(false);
    fillJoin();
    submit();
    ASSERT_TRUE(waitForStatus(
        u"Office not reachable through RARADE, or its identity was not verified. Check the office number and internet connection. No password was sent."_qs));
    // The refusal comes before the agreement: the user is not asked to consent to terms from an
    // office whose identity did not match.
    EXPECT_FALSE(openedPage()->findChild<QDialog *>(u"registrationConsentDialog"_qs));
    EXPECT_EQ(passwordsSeenByOffices(), 0);
    EXPECT_TRUE(submitButton()->isEnabled());
    // The session must not be left pointing at the office that failed the check, or later calls
    // would go there.
    EXPECT_TRUE(session_->api().server().isEmpty());
}

TEST_F(OfficeRegistrationPageTest, BackOnTheAgreementSendsNothingAndFreesTheButton)
{
    serveOfficeTerms();
    openPage(false);
    fillJoin();
    submit();
    QDialog *dialog = consentDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"consentBack"_qs), Qt::LeftButton);
    // The click only closes the dialog; the page's flow resumes through the event loop, so the
    // button has to be waited for.
    ASSERT_TRUE(processUntil([&] { return submitButton()->isEnabled(); }));
    // The label must return from its busy text too, so the user can submit again.
    EXPECT_EQ(submitButton()->text(), u"Review agreement and request approval"_qs);
    EXPECT_TRUE(offices_.bodiesTo(requestsPath).empty());
    EXPECT_EQ(passwordsSeenByOffices(), 0);
}

TEST_F(OfficeRegistrationPageTest, AnExistingOfficeIsVerifiedConfiguredAndGivenBack)
{
    discovered_ = QStringList { offices_.lanAddress() };
    QPointer<QWidget> page = &openPage(true);
    QTest::mouseClick(page->findChild<QPushButton *>(u"existingOfficeChoice"_qs), Qt::LeftButton);
    // Turning to the existing office searches the network first.
    ASSERT_TRUE(processUntil(
        [&] { return !static_cast<OfficeRegistrationPage *>(page.data())->controller().discovering(); }));
    EXPECT_EQ(submitButton()->text(), u"Verify and save owner connection"_qs);
    EXPECT_TRUE(edit("officeSerial")->isVisible());
    EXPECT_FALSE(edit("officeName")->isVisible());
    type("officeSerial", u" 12345"_qs);
    submit();
    ASSERT_TRUE(processUntil([&] { return page.isNull(); }));
    ASSERT_TRUE(answer_);
    // Connecting gives back the LAN address at which the office was found and, unlike a creation,
    // no office_id.
    EXPECT_EQ(answer_->dump(),
        Json({ { "host", json::toStd(offices_.lanAddress()) }, { "serial", "12345" } }).dump());
    EXPECT_EQ(session_->api().server(), offices_.lanAddress());
    EXPECT_EQ(session_->api().office(), u"12345"_qs);
    EXPECT_EQ(offices_.vault->entry(u"office_connection_mode"_qs), u"auto"_qs);
    // The owner's connection is verified and saved without any password being sent.
    EXPECT_EQ(passwordsSeenByOffices(), 0);
}

TEST_F(OfficeRegistrationPageTest, InArabicThePageReadsRightToLeftWithItsNumbersAndSecretsLeftToRight)
{
    // Set before openPage, since the page takes its language and direction when it is built.
    language_ = "ar";
    for (const bool allowNewOffice : { false, true }) {
        SCOPED_TRACE(allowNewOffice);
        OfficeRegistrationPage &page = openPage(allowNewOffice);
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        for (const char *name : { "officeSerial", "recoveryEmail", "password", "confirmPassword" }) {
            // These values are read left to right in any language, so each field must resist the
            // direction it would otherwise inherit from the mirrored page.
            EXPECT_EQ(edit(name)->layoutDirection(), Qt::LeftToRight) << name;
        }
        EXPECT_EQ(submitButton()->text(),
            allowNewOffice ? u"متابعة إنشاء المكتب"_qs : u"مراجعة الاتفاقية وإرسال الطلب"_qs);
        closePage();
    }
}

} // namespace
} // namespace rarade
