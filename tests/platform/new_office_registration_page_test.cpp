// The platform owner's registration of a new office: the name and referral checks, the lookup and
// its confirmation, and the registration sent through the sensitive form.
#include "app/platform/new_office_registration_page.h"
#include "tests/office/shown_form.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace rarade {
namespace {

using test::processUntil;

// Drives the registration page from the typed name to the sent request against a fake server.
// openPage opens it and stores its finish result in result_. A referral goes through a lookup, a
// question in its own window and a yes, and the controller then holds it as confirmed until the
// number or the source changes. Registering opens an edit form, and saving that form is what sends
// the request. Lookup answers must be routed before the lookup button is clicked.
constexpr char lookupPath[] = "/api/v1/referrals/lookup";
constexpr char officesPath[] = "/api/v1/platform/offices";

class NewOfficeRegistration : public test::PlatformTest {
protected:
    NewOfficeRegistrationPage &openPage()
    {
        NewOfficeRegistrationPage &page = open<NewOfficeRegistrationPage>();
        page.watchFinish([this](const Json &result) { result_ = result; });
        return page;
    }

    void answerLookup(const char *name = "Al Noor Advocates", bool hold = false)
    {
        test::FakeReply reply = test::jsonReply(Json { { "office_name", name } });
        reply.holdUntilReleased = hold;
        server_->route("POST", lookupPath, std::move(reply));
    }

    // Index 1 is the referral by an office, index 0 the advertisements a new page starts with.
    static void chooseOffice(NewOfficeRegistrationPage &page, bool office = true)
    {
        page.sourceChoice()->setCurrentIndex(office ? 1 : 0);
    }

    // The confirmation shown now, waited for; null when none opens.
    static QDialog *question()
    {
        // The question is a window of its own, so it is sought among the top-level widgets rather
        // than under the page. It opens once the lookup is answered, which is why events are
        // processed until it shows.
        QDialog *found = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"referral-confirmation" && widget->isVisible()) {
                    found = qobject_cast<QDialog *>(widget);
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Looks once without waiting. Callers that expect no question first wait until the page is no
    // longer busy; question() would spend its whole waiting time on a window that must not come.
    static bool questionShown()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"referral-confirmation" && widget->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // Looks the typed number up and answers the confirmation.
    void confirm(NewOfficeRegistrationPage &page, const QString &number, bool yes = true)
    {
        page.referralField()->setText(number);
        page.lookupButton()->click();
        QDialog *dialog = question();
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton *>(yes ? u"confirm"_qs : u"cancel"_qs)->click();
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    }

    static QString shown(const NewOfficeRegistrationPage &page, const char *name)
    {
        const QLabel *label = test::labelNamed(&page, name);
        return label && label->isVisibleTo(&page) ? label->text() : QString();
    }

    // Empty until the page finishes, so a page still open differs from one that finished with a
    // null value.
    std::optional<Json> result_;
};

TEST_F(NewOfficeRegistration, TheNameIsCheckedOnSubmitOnly)
{
    // 160 letters pass and 161 do not. Five spaces count as no name, and the spaces around Al Noor
    // are trimmed before the form shows it.
    const struct {
        QString name;
        bool passes;
    } cases[] = {
        { QString(160, u'a'), true },
        { QString(161, u'a'), false },
        { u"     "_qs, false },
        { u"  Al Noor  "_qs, true },
    };
    for (const auto &c : cases) {
        NewOfficeRegistrationPage &page = openPage();
        page.nameField()->setText(c.name);
        EXPECT_EQ(shown(page, "new-office-name-error"), QString()) << "not while typing";
        page.registerButton()->click();
        if (c.passes) {
            EditDialog *form = test::shownForm();
            ASSERT_NE(form, nullptr) << c.name.size();
            EXPECT_EQ(form->controller().options().previewText.value_or(QString()), c.name.trimmed());
            // The page stays busy while its form is open, so the form is dismissed before the page
            // is closed.
            form->reject();
            ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        } else {
            EXPECT_EQ(shown(page, "new-office-name-error"), u"Enter the office name (up to 160 characters).")
                << c.name.size();
            EXPECT_FALSE(page.controller().busy());
        }
        closePage();
    }
    EXPECT_TRUE(requestsTo(officesPath).empty());
}

TEST_F(NewOfficeRegistration, AConfirmedReferralIsRegisteredWithTheTrimmedNumberUnderTheFormsKey)
{
    answerLookup();
    server_->route("POST", officesPath, test::jsonReply(R"({"id": "44"})"));
    NewOfficeRegistrationPage &page = openPage();
    EXPECT_EQ(page.windowTitle(), u"Register a new office");
    EXPECT_EQ(test::labelNamed(&page, "new-office-logo")->height(), 90);
    EXPECT_FALSE(page.referralField()->isVisibleTo(&page)) << "advertisements first";
    page.nameField()->setText(u"  Muscat Legal  "_qs);
    chooseOffice(page);
    // Spaces around the number are allowed here; the lookup body and the registration below must
    // carry 12345 without them.
    page.referralField()->setText(u" 12345 "_qs);
    page.lookupButton()->click();
    QDialog *dialog = question();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Confirm the referring office");
    EXPECT_TRUE(test::shownTexts(dialog).contains(u"Do you mean Al Noor Advocates?"_qs));
    EXPECT_FALSE(page.registerButton()->isEnabled()) << "busy until the answer";
    dialog->findChild<QPushButton *>(u"confirm"_qs)->click();
    ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    EXPECT_EQ(shown(page, "new-office-confirmed"), u"Confirmed office: Al Noor Advocates");
    const auto lookups = requestsTo(lookupPath, "POST");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(json::parse(lookups.front().body), (Json { { "serial", "12345" } }));
    EXPECT_FALSE(lookups.front().header("Idempotency-Key").has_value());

    page.registerButton()->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Create office");
    EXPECT_TRUE(form->controller().options().sensitive);
    // The form has nothing to fill in: the values sent come from the page, and the form previews
    // the name.
    EXPECT_TRUE(form->controller().fields().empty());
    EXPECT_EQ(form->controller().options().previewText.value_or(QString()), u"Muscat Legal");
    // The key is read before saving, since the form may be gone afterwards.
    const QString key = form->controller().idempotencyKey();
    test::saveForm(*form);
    const auto sent = requestsTo(officesPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    // The confirmed name must be the one the lookup returned and the question showed. Whole
    // objects are compared, so a missing or extra key fails too.
    EXPECT_EQ(json::parse(sent.front().body),
        (Json { { "name", "Muscat Legal" }, { "acquisition_source", "office" },
            { "reason", "Office registration and confirmed acquisition source" },
            { "referral_serial", "12345" }, { "referral_confirmed_name", "Al Noor Advocates" },
            { "referral_confirmed", true } }));
    EXPECT_EQ(sent.front().header("Idempotency-Key").value_or(QByteArray()), key.toLatin1());
    // The platform owner counts as recently confirmed: no password is sent.
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());
    // The id 44 in the server's answer is not passed on: the page finishes with a plain true.
    ASSERT_TRUE(processUntil([&] { return result_.has_value(); }));
    EXPECT_EQ(*result_, Json(true));
}

TEST_F(NewOfficeRegistration, AMalformedNumberIsRefusedOnLookupAndOnSubmit)
{
    NewOfficeRegistrationPage &page = openPage();
    page.nameField()->setText(u"Muscat Legal"_qs);
    chooseOffice(page);
    // Four digits, one short. Lookup and submit report it in two different labels, so both paths
    // are checked.
    page.referralField()->setText(u"1234"_qs);
    page.lookupButton()->click();
    EXPECT_EQ(shown(page, "new-office-message"), u"Enter the 5-digit office number.");
    EXPECT_FALSE(page.controller().busy());
    page.registerButton()->click();
    EXPECT_EQ(shown(page, "new-office-referral-error"), u"Enter 5 digits.");
    // Pending work runs first, so a request or form started late would still be seen below.
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(lookupPath).empty());
    EXPECT_TRUE(requestsTo(officesPath).empty());
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(widget) && widget->isVisible()) << "no form opens";
    }
}

TEST_F(NewOfficeRegistration, AConfirmationHoldsOnlyForTheNumberAndSourceItWasMadeFor)
{
    const struct {
        const char *name;
        // What happens after the lookup is answered with "Yes".
        void (*after)(NewOfficeRegistrationPage &page);
    } cases[] = {
        { "the number edited",
            [](NewOfficeRegistrationPage &page) { page.referralField()->setText(u"12346"_qs); } },
        { "the source switched away and back",
            [](NewOfficeRegistrationPage &page) {
                // Returning to the office source must not bring the earlier confirmation back.
                chooseOffice(page, false);
                chooseOffice(page, true);
            } },
    };
    answerLookup();
    for (const auto &c : cases) {
        NewOfficeRegistrationPage &page = openPage();
        page.nameField()->setText(u"Muscat Legal"_qs);
        chooseOffice(page);
        confirm(page, u"12345"_qs);
        // Checked first, or the checks after the change would pass with a confirmation that never
        // existed.
        ASSERT_TRUE(page.controller().confirmed().has_value()) << c.name;
        c.after(page);
        EXPECT_FALSE(page.controller().confirmed().has_value()) << c.name;
        EXPECT_EQ(shown(page, "new-office-confirmed"), QString()) << c.name;
        // In the first case 12346 is well formed, so the refusal must come from the lost
        // confirmation and not from the digit check.
        page.registerButton()->click();
        EXPECT_EQ(shown(page, "new-office-message"), u"Confirm the referring office first.") << c.name;
        closePage();
    }
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(officesPath).empty());
}

TEST_F(NewOfficeRegistration, AnAnswerForANumberNoLongerTypedShowsNoQuestion)
{
    // The reply is held so that the number can be edited while the lookup is on its way.
    answerLookup("Al Noor Advocates", true);
    NewOfficeRegistrationPage &page = openPage();
    chooseOffice(page);
    page.referralField()->setText(u"12345"_qs);
    page.lookupButton()->click();
    // Waits for the request to reach the server; after an edit made too early the lookup could
    // carry 12346, and its answer would then match the field.
    ASSERT_TRUE(processUntil([&] { return requestsTo(lookupPath).size() == 1; }));
    EXPECT_TRUE(page.referralField()->isEnabled()) << "the number stays editable";
    page.referralField()->setText(u"12346"_qs);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    test::settleWidgets();
    EXPECT_FALSE(questionShown());
    EXPECT_FALSE(page.controller().confirmed().has_value());
    // The outdated answer counts as no failure, so no message appears.
    EXPECT_EQ(shown(page, "new-office-message"), QString());
}

TEST_F(NewOfficeRegistration, DecliningOrAFailedLookupLeavesTheReferralUnconfirmed)
{
    NewOfficeRegistrationPage &page = openPage();
    chooseOffice(page);
    answerLookup();
    confirm(page, u"12345"_qs, false);
    EXPECT_FALSE(page.controller().confirmed().has_value());
    EXPECT_EQ(shown(page, "new-office-message"), QString()) << "a No is no failure";

    // This route replaces the lookup answer set above. The number is still in the field, so the
    // lookup can be repeated by the button alone.
    server_->route("POST", lookupPath, test::jsonReply(R"({"error": "not_found"})", 404));
    page.lookupButton()->click();
    ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    EXPECT_EQ(
        shown(page, "new-office-message"), u"Office unavailable or too many attempts. Check its number.");
    EXPECT_FALSE(page.controller().confirmed().has_value());
    EXPECT_FALSE(questionShown());
}

TEST_F(NewOfficeRegistration, AdvertisementsSendNoReferralWhateverTheFieldHeld)
{
    answerLookup();
    server_->route("POST", officesPath, test::jsonReply("{}"));
    NewOfficeRegistrationPage &page = openPage();
    page.nameField()->setText(u"Muscat Legal"_qs);
    chooseOffice(page);
    confirm(page, u"12345"_qs);
    // The confirmation is made first and the source switched afterwards, so the body proves that
    // the number, name and confirmed flag are left out rather than never set.
    chooseOffice(page, false);
    page.registerButton()->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    const auto sent = requestsTo(officesPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent.front().body),
        (Json { { "name", "Muscat Legal" }, { "acquisition_source", "advertisements" },
            { "reason", "Office registration and confirmed acquisition source" } }));
}

TEST_F(NewOfficeRegistration, ARefusedRegistrationStaysInTheFormAndACancelKeepsThePage)
{
    server_->route("POST", officesPath, test::jsonReply(R"({"error": "conflict"})", 409));
    NewOfficeRegistrationPage &page = openPage();
    page.nameField()->setText(u"Muscat Legal"_qs);
    page.registerButton()->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    ASSERT_EQ(requestsTo(officesPath, "POST").size(), 1u);
    EXPECT_TRUE(form->isVisible()) << "the form shows the refusal";
    EXPECT_TRUE(page.controller().busy());
    // Rejecting the form ends the attempt without a result: the page is free again, result_ stays
    // empty and the typed name is kept.
    form->reject();
    ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    test::settleWidgets();
    EXPECT_FALSE(result_.has_value());
    ASSERT_EQ(openedPage(), &page);
    EXPECT_EQ(page.nameField()->text(), u"Muscat Legal");
    EXPECT_TRUE(page.registerButton()->isEnabled());
}

TEST_F(NewOfficeRegistration, InArabicThePageReadsRightToLeftWithTheNumberLeftToRight)
{
    language_ = "ar";
    answerLookup("مكتب النور");
    NewOfficeRegistrationPage &page = openPage();
    EXPECT_EQ(page.windowTitle(), u"تسجيل مكتب جديد");
    chooseOffice(page);
    // The helper finds the dialog and its button by object name, not by text, so it works in
    // Arabic unchanged.
    confirm(page, u"12345"_qs);
    EXPECT_EQ(shown(page, "new-office-confirmed"), u"المكتب المؤكد: مكتب النور");
    EXPECT_EQ(page.referralField()->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
}

} // namespace
} // namespace rarade
