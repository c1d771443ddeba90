// The agreement of a registration: which published documents are refused, what unpublished terms
// allow, and the dialog whose agree action waits for every tick box.
#include "app/office/registration_consent.h"

#include "app/ui/page/page_controller.h"
#include "tests/support/check_box_click.h"
#include "tests/support/page_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace rarade {
namespace {

using test::processUntil;

// Checks the consent step of a registration on two levels: the check of a terms document as a
// plain function call, and the dialog run as a coroutine over an otherwise empty page. The fixture
// opens that page and runs ask on its controller, which writes the outcome into asked_. Tests wait
// for the dialog or for asked_.done, and read the other members once done is set. published()
// supplies a valid document for the cases to change, and this digest of 64 lower-case characters
// is the one it carries.
const std::string digest(64, 'a');

// Merges changes over a valid document: a null removes the member, another value replaces or adds
// it. A null privacy_text thus yields a document without that key, and a member that is present
// but null can't be made this way.
Json published(Json changes = Json::object())
{
    Json terms { { "published", true }, { "text_ar", "نص الاتفاقية" }, { "text_en", "The agreement" },
        { "version", "2026.1" }, { "sha256", digest }, { "privacy_text", "The privacy policy" } };
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().is_null()) {
            terms.erase(it.key());
        } else {
            terms[it.key()] = it.value();
        }
    }
    return terms;
}

TEST(RegistrationAgreement, PublishedDocumentsAreCheckedForTheReadersLanguage)
{
    struct Row {
        const char *what;
        Json terms;
        bool arabic;
        bool requirePrivacy;
        bool accepted;
    };
    const std::string upper(64, 'A');
    // A row differs from the valid document in at most one member, so a refusal can be traced to
    // it. Blank texts are refused, yet a version has merely to be non-empty: one space passes. A
    // missing privacy text matters when requirePrivacy is set.
    const std::vector<Row> rows = {
        { "a whole document", published(), false, true, true },
        { "an upper-case digest", published({ { "sha256", upper } }), false, false, false },
        { "a digest of 63 digits", published({ { "sha256", std::string(63, 'a') } }), false, false, false },
        { "a digest that is no text", published({ { "sha256", 7 } }), false, false, false },
        { "an empty version", published({ { "version", "" } }), false, false, false },
        { "a version of one space", published({ { "version", " " } }), false, false, true },
        { "a version that is no text", published({ { "version", 3 } }), false, false, false },
        { "a blank agreement text", published({ { "text_en", "  \n" } }), false, false, false },
        { "joining without a privacy text", published({ { "privacy_text", nullptr } }), false, true, false },
        { "joining with a blank privacy text", published({ { "privacy_text", " " } }), false, true, false },
        { "a new office without a privacy text", published({ { "privacy_text", nullptr } }), false, false,
            true },
        // Only the reader's language counts.
        { "no English text, read in Arabic", published({ { "text_en", nullptr } }), true, false, true },
        { "no Arabic text, read in Arabic", published({ { "text_ar", nullptr } }), true, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.accepted) {
            const RegistrationAgreement agreement
                = checkedRegistrationAgreement(row.terms, row.arabic, row.requirePrivacy);
            // Both languages are in most documents, so this shows that the text was taken from the
            // right one.
            EXPECT_EQ(agreement.text, row.arabic ? u"نص الاتفاقية"_qs : u"The agreement"_qs);
        } else {
            // The message has to be the one shared constant, whatever the defect. An exception of
            // another type is not caught here and fails the test.
            try {
                (void)checkedRegistrationAgreement(row.terms, row.arabic, row.requirePrivacy);
                // Reached when nothing was thrown; without it an accepted bad document would pass
                // unnoticed.
                ADD_FAILURE() << "accepted";
            } catch (const FormatError &error) {
                EXPECT_STREQ(error.what(), invalidRegistrationAgreement);
            }
        }
    }
}

// A page of nothing but a controller, to ask for consent over.
class ConsentHost : public QWidget {
public:
    explicit ConsentHost(const PageContext &context)
        : controller(new PageController(context, this))
    {
        new QVBoxLayout(this);
    }
    // Created with this widget as its parent, so Qt deletes it along with the host.
    PageController *controller;
};

// What one run of ask left behind. Once done is set, a consent means that the registration may go
// on, a failure means a malformed document, and neither means that the owner went back or the
// terms stopped the registration.
struct Asked {
    bool done = false;
    std::optional<Json> consent;
    QString failure;
    QStringList statuses;
};

// Runs the consent step and records how it ended. The terms are taken by value so that the
// coroutine keeps its own copy while suspended, whereas page, host and asked are plain pointers
// that have to outlive it.
Task<> ask(PageController *page, QWidget *host, Json terms, bool requirePrivacy, Asked *asked)
{
    RegistrationConsentOptions options;
    options.requirePrivacy = requirePrivacy;
    options.showStatus = [asked](QString text) { asked->statuses << text; };
    try {
        auto consent = co_await registrationConsent(*page, host, std::move(terms), std::move(options));
        asked->consent = std::move(consent);
    } catch (const FormatError &error) {
        asked->failure = QString::fromUtf8(error.what());
    }
    // Set last and on both paths, so a test that sees done can rely on the other members. An
    // exception other than FormatError skips it, and the test's wait for done fails.
    asked->done = true;
}

class RegistrationConsentTest : public test::PageTest {
protected:
    void start(Json terms, bool requirePrivacy)
    {
        // Opens a new host on each call, so a test that wants a second consent over the same page
        // runs ask itself.
        host_ = &open<ConsentHost>();
        host_->controller->run(ask(host_->controller, host_, std::move(terms), requirePrivacy, &asked_));
    }
    // Looked up anew on each call, as the dialog comes and goes under the host; null when there is
    // none.
    QDialog *dialog() const { return host_->findChild<QDialog *>(u"registrationConsentDialog"_qs); }
    QDialog *shownDialog()
    {
        // EXPECT is used because ASSERT can't stand in a function that returns a value. Callers
        // assert on the pointer before using it.
        EXPECT_TRUE(processUntil([this] { return dialog() && dialog()->isVisible(); }));
        return dialog();
    }

    ConsentHost *host_ = nullptr;
    Asked asked_;
};

TEST_F(RegistrationConsentTest, UnpublishedTermsStopAJoinButMayLetANewOfficeGoOnWithoutADialog)
{
    struct Row {
        const char *what;
        Json terms;
        bool requirePrivacy;
        std::optional<Json> consent;
    };
    const Json unpublished { { "published", false },
        { "registration_available_without_operator_identity", true } };
    // Going on without published terms still yields a record, one that says nothing was accepted
    // and leaves version and digest empty.
    const Json noAgreement { { "terms_accepted", false }, { "terms_version", "" }, { "terms_sha256", "" } };
    // The flag lets a new office go on but not a join. In the last row the text "true" does not
    // count as the boolean, and the case ends like unpublished terms.
    const std::vector<Row> rows = {
        { "a new office the terms allow", unpublished, false, noAgreement },
        { "a join, though the flag is set", unpublished, true, std::nullopt },
        { "a new office without the flag", Json { { "published", false } }, false, std::nullopt },
        { "\"published\" that is no boolean", Json { { "published", "true" } }, false, std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Without the reset, done from the previous row would end the wait at once and its
        // statuses would be counted again.
        asked_ = {};
        start(row.terms, row.requirePrivacy);
        ASSERT_TRUE(processUntil([this] { return asked_.done; }));
        EXPECT_FALSE(dialog());
        // Both sides become text, with "none" for an empty optional, so a mismatch prints in
        // readable form.
        EXPECT_EQ(
            asked_.consent ? asked_.consent->dump() : "none", row.consent ? row.consent->dump() : "none");
        // A stop is reported through showStatus, while going on leaves no message.
        EXPECT_EQ(asked_.statuses,
            row.consent
                ? QStringList()
                : QStringList { u"Registration awaits publication of the usage and privacy policies."_qs });
        closePage();
    }
}

TEST_F(RegistrationConsentTest, AMalformedPublishedDocumentFailsWithoutADialog)
{
    // Three characters instead of 64. Unlike unpublished terms, a malformed published document
    // ends in a FormatError, which ask keeps as the failure.
    start(published({ { "sha256", "abc" } }), false);
    ASSERT_TRUE(processUntil([this] { return asked_.done; }));
    EXPECT_EQ(asked_.failure, QString::fromLatin1(invalidRegistrationAgreement));
    EXPECT_FALSE(dialog());
}

TEST_F(RegistrationConsentTest, AJoinIsAgreedOnlyOnceBothBoxesAreTicked)
{
    start(published(), true);
    QDialog *consent = shownDialog();
    ASSERT_TRUE(consent);
    EXPECT_TRUE(consent->isModal());
    auto *usage = consent->findChild<QCheckBox *>(u"registration-accept-usage"_qs);
    auto *privacy = consent->findChild<QCheckBox *>(u"registration-accept-privacy"_qs);
    auto *agree = consent->findChild<QPushButton *>(u"consentAgree"_qs);
    ASSERT_TRUE(usage && privacy && agree);
    EXPECT_FALSE(usage->isChecked());
    EXPECT_FALSE(privacy->isChecked());
    EXPECT_TRUE(consent->findChild<QLabel *>(u"privacyText"_qs));
    // The version stands above the text, set off by an empty line, so the reader sees which
    // edition is agreed to.
    EXPECT_EQ(consent->findChild<QLabel *>(u"agreementText"_qs)->text(), u"2026.1\n\nThe agreement"_qs);
    // Takes the button through none ticked, one, both, and one taken back. It has to follow the
    // boxes in both directions and not stay enabled once it was.
    EXPECT_FALSE(agree->isEnabled());
    test::clickIndicator(usage);
    EXPECT_FALSE(agree->isEnabled());
    test::clickIndicator(privacy);
    EXPECT_TRUE(agree->isEnabled());
    test::clickIndicator(usage);
    EXPECT_FALSE(agree->isEnabled());
    // Ticked again, since a click on the disabled button would do nothing and the consent would
    // not end.
    test::clickIndicator(usage);
    QTest::mouseClick(agree, Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return asked_.done; }));
    ASSERT_TRUE(asked_.consent);
    // Version and digest come from the terms, so the record names the exact document.
    // privacy_accepted goes with the privacy box.
    EXPECT_EQ(asked_.consent->dump(),
        Json({ { "terms_accepted", true }, { "terms_version", "2026.1" }, { "terms_sha256", digest },
                 { "privacy_accepted", true } })
            .dump());
}

TEST_F(RegistrationConsentTest, ANewOfficeAgreesAtOnceAndShowsNoPrivacySectionWithoutAPrivacyText)
{
    start(published({ { "privacy_text", nullptr } }), false);
    QDialog *consent = shownDialog();
    ASSERT_TRUE(consent);
    // With no privacy text and none required there is nothing to tick, so the button is enabled
    // from the start and the record below has no privacy_accepted member.
    EXPECT_FALSE(consent->findChild<QCheckBox *>());
    EXPECT_FALSE(consent->findChild<QLabel *>(u"privacyHeading"_qs));
    auto *agree = consent->findChild<QPushButton *>(u"consentAgree"_qs);
    EXPECT_TRUE(agree->isEnabled());
    QTest::mouseClick(agree, Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return asked_.done; }));
    ASSERT_TRUE(asked_.consent);
    EXPECT_EQ(asked_.consent->dump(),
        Json({ { "terms_accepted", true }, { "terms_version", "2026.1" }, { "terms_sha256", digest } })
            .dump());
}

TEST_F(RegistrationConsentTest, BackGivesNothingAndTheNextOpeningStartsUnticked)
{
    start(published(), true);
    QDialog *consent = shownDialog();
    ASSERT_TRUE(consent);
    // One box is ticked before leaving, so that a tick carried over to the next opening would be
    // noticed.
    test::clickIndicator(consent->findChild<QCheckBox *>(u"registration-accept-usage"_qs));
    QTest::mouseClick(consent->findChild<QPushButton *>(u"consentBack"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return asked_.done; }));
    // Going back is a result of its own: no consent, but no failure either.
    EXPECT_FALSE(asked_.consent);
    EXPECT_TRUE(asked_.failure.isEmpty());

    asked_ = {};
    host_->controller->run(ask(host_->controller, host_, published(), true, &asked_));
    // If the first dialog is still waiting to be deleted, findChild may return it. Asking for a
    // visible dialog with a clear usage box waits past it, since its own box was left ticked.
    ASSERT_TRUE(processUntil([this] {
        QDialog *next = dialog();
        return next && next != nullptr && next->isVisible()
            && !next->findChild<QCheckBox *>(u"registration-accept-usage"_qs)->isChecked();
    }));
    EXPECT_FALSE(dialog()->findChild<QPushButton *>(u"consentAgree"_qs)->isEnabled());
}

TEST_F(RegistrationConsentTest, InArabicTheDialogReadsRightToLeft)
{
    language_ = "ar";
    start(published(), true);
    QDialog *consent = shownDialog();
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->windowTitle(), u"اتفاقية الاستخدام"_qs);
    // The version is the same in both languages; the text under it changes with the reader.
    EXPECT_EQ(consent->findChild<QLabel *>(u"agreementText"_qs)->text(), u"2026.1\n\nنص الاتفاقية"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(consent));
}

} // namespace
} // namespace rarade
