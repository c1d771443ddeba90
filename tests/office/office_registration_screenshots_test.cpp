// Pictures of the office registration page for a person to look at, each purpose, the agreement
// and a failure, in Arabic and in English, saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR (skipped without it), for instance:
// RARADE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a office_tests
// --gtest_filter='OfficeRegistrationScreenshots.*'
#include "tests/office/office_registration_fixture.h"
#include "tests/support/screenshot_test.h"

namespace rarade {
namespace {

using namespace test;

// Walks the page through its states and saves a picture of each, once in English and once in
// Arabic. Both tests set language_ first, since the page is opened in that language and suffix()
// puts it into the file name. Apart from the waits and a few guarding assertions nothing is judged
// here; the pictures are for the eye.
class OfficeRegistrationScreenshots : public OfficeRegistrationFixture<ScreenshotTest> {
protected:
    OfficeRegistrationPage &shown(bool allowNewOffice)
    {
        OfficeRegistrationPage &page = openPage(allowNewOffice);
        Theme::set(page.window(), Theme::application());
        // One fixed size for all pictures, so that the two languages can be laid side by side.
        page.window()->resize(620, 1180);
        return page;
    }
    // Keeps the second language from overwriting the first: registration-join-en, then
    // registration-join-ar.
    QString suffix() const { return QString::fromLatin1(language_); }
};

TEST_F(OfficeRegistrationScreenshots, EachPurposeTheAgreementAndAFailure)
{
    serveOfficeTerms();
    offices_.office.route("POST", requestsPath, jsonReply(Json { { "detail", "queue full" } }, 429));
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        OfficeRegistrationPage &join = shown(false);
        fillJoin();
        save(*join.window(), u"registration-join-"_qs + suffix());
        submit();
        QDialog *dialog = consentDialog();
        ASSERT_TRUE(dialog);
        // Only the first box is ticked before the picture, so it shows a ticked and an empty box
        // together; the second is needed before agreeing.
        clickIndicator(dialog->findChild<QCheckBox *>(u"registration-accept-usage"_qs));
        save(*dialog, u"registration-consent-"_qs + suffix());
        clickIndicator(dialog->findChild<QCheckBox *>(u"registration-accept-privacy"_qs));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"consentAgree"_qs), Qt::LeftButton);
        // Both conditions are needed: before the submit the button is enabled but the status
        // empty, and during the request the button is disabled.
        ASSERT_TRUE(processUntil([&] { return submitButton()->isEnabled() && !status().isEmpty(); }));
        save(*join.window(), u"registration-join-failed-"_qs + suffix());
        closePage();

        OfficeRegistrationPage &owner = shown(true);
        fillNewOffice();
        // Five characters, below the minimum of twelve, so the submit ends in a field error and
        // the picture shows it without a request to the platform.
        type("password", u"short"_qs);
        submit();
        save(*owner.window(), u"registration-new-office-"_qs + suffix());
        QTest::mouseClick(owner.findChild<QPushButton *>(u"existingOfficeChoice"_qs), Qt::LeftButton);
        save(*owner.window(), u"registration-existing-office-"_qs + suffix());
        closePage();
    }
}

TEST_F(OfficeRegistrationScreenshots, TheConnectionSectionDiscoveringFindingAndTypedByHand)
{
    // Keeps each search pending until the test completes it; otherwise the discovering state could
    // be over before its picture is taken.
    holdDiscovery_ = true;
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        // Drops the previous language's search, so that front() below is the one this page
        // started.
        held_.clear();
        OfficeRegistrationPage &owner = shown(true);
        QTest::mouseClick(owner.findChild<QPushButton *>(u"existingOfficeChoice"_qs), Qt::LeftButton);
        save(*owner.window(), u"registration-connection-discovering-"_qs + suffix());
        ASSERT_EQ(held_.size(), 1u);
        held_.front().complete(QStringList { offices_.lanAddress() });
        // Completing the search only hands over its result; the page takes it up in the event
        // loop.
        ASSERT_TRUE(processUntil([&] { return !owner.controller().discovering(); }));
        save(*owner.window(), u"registration-connection-found-"_qs + suffix());
        clickIndicator(owner.findChild<QCheckBox *>(u"manualAddressSwitch"_qs));
        type("manualAddress", u"https://office.local:8443"_qs);
        save(*owner.window(), u"registration-connection-manual-"_qs + suffix());
        closePage();
    }
}

} // namespace
} // namespace rarade
