/*
 * Checks the governance wording and consent rules against fixed tables: which purposes count as
 * branch consents, when an agreement's copy matches its digest, and which labels stand for scopes
 * and named permissions. The later tests take the agreement preview with its fallbacks and the
 * widget that draws permission codes as chips. Most of it calls plain functions with JSON built in
 * place; only the last test builds a widget, and none needs a server or a fixture. The expected
 * labels are the English catalog's, so a change of wording there has to be made here too.
 */
#include "app/administration/governance_terms.h"
#include "app/offline/sealed_box.h"
#include "app/ui/kit/named_permissions.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

// Plain ASCII, so Latin-1 and UTF-8 give the same bytes; the Arabic case further down is the one
// that pins the encoding.
const QByteArray copyText = QByteArrayLiteral("Both offices keep their own clients; shared cases only.");

// Hashes the bytes as they stand, so a caller holding text picks its encoding first.
QString digestOf(const QByteArray &bytes)
{
    return offline::sha256Hex(bytes);
}

QString labelText(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

TEST(GovernanceTerms, LegalPurposesAreTheFiveBranchOnes)
{
    // The purpose is held as Json so that null and a number can stand beside the strings: both
    // must be refused without an exception. The upper-case row shows that the match is exact.
    const struct {
        Json purpose;
        bool legal;
    } cases[] = {
        { "branch_link", true },
        { "branch_case_share", true },
        { "branch_finance_share", true },
        { "branch_unlink", true },
        { "branch_dispute_resolution", true },
        { "device_transfer", false },
        { "maintenance_session", false },
        { "BRANCH_LINK", false },
        { nullptr, false },
        { 1, false },
    };
    for (const auto &c : cases) {
        // The dump keeps the JSON quotes, so a failure tells the text "1" from the number 1.
        EXPECT_EQ(isZezivGovernanceConsent(Json { { "purpose", c.purpose } }), c.legal) << c.purpose.dump();
    }
}

TEST(GovernanceTerms, AnOperationCopyVerifiesOnlyByItsExactDigest)
{
    const std::string digest = digestOf(copyText).toStdString();
    // Both parts are taken as Json so that a case can put a wrong type in either place, as the
    // numeric hash does.
    const auto copy = [](Json text, Json hash) {
        return Json { { "operation_agreement",
            { { "text", std::move(text) }, { "copy_hash", std::move(hash) } } } };
    };
    const std::string arabic = "نص الاتفاقية";
    // The digest must match to the letter: the same hash in upper case is refused. Empty text is
    // refused even with the right digest of no bytes, so a matching hash alone is not enough. The
    // last two rows cover an agreement that is absent and one that is not an object.
    const struct {
        const char *name;
        Json consent;
        bool valid;
    } cases[] = {
        { "exact digest", copy(copyText.toStdString(), digest), true },
        { "digest of UTF-8 Arabic", copy(arabic, digestOf(QByteArray::fromStdString(arabic)).toStdString()),
            true },
        { "upper-case digest",
            copy(copyText.toStdString(), QString::fromStdString(digest).toUpper().toStdString()), false },
        { "another text", copy("Other terms", digest), false },
        { "empty text", copy("", digestOf({}).toStdString()), false },
        { "hash as a number", copy(copyText.toStdString(), 5), false },
        { "no operation agreement", Json::object(), false },
        { "agreement as a list", Json { { "operation_agreement", Json::array() } }, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hasValidOperationCopy(c.consent), c.valid) << c.name;
    }
}

// The mapping is not one label per wording of the code: "cases.add" reads "Create" and
// "cases.delete" reads "Archive".
TEST(GovernanceTerms, ScopesReadAsTheirLabelsElseApprovalScope)
{
    const Strings english(QStringLiteral("en"));
    const struct {
        const char *scope;
        const char *label;
    } cases[] = {
        { "administrative", "Administrative linking" },
        { "cases.read", "View" },
        { "cases.add", "Create" },
        { "cases.edit", "Edit" },
        { "cases.delete", "Archive" },
        { "documents.download", "Download documents" },
        { "documents.print", "Print PDF documents" },
        { "data.export", "Export" },
        { "permissions.manage", "Manage permissions" },
        { "finance.read", "Independent financial approval" },
        { "unlink", "End branch linking" },
        { "transfer", "Formal device transfer" },
        { "resolve", "Documented ownership dispute resolution" },
        { "diagnostic_view", "Separate diagnostic-view consent" },
        { "technical_performance", "Performance metrics" },
        { "connection", "Connection diagnostics" },
        { "sync", "Sync status" },
        { "redacted_logs", "Redacted technical logs" },
        { "approved_diagnostics", "Approved diagnostics" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(governanceScopeLabel(english, QLatin1String(c.scope)), QLatin1String(c.label)) << c.scope;
    }
    // Codes are matched with their case, so "cases.READ" is as unknown as an empty scope and both
    // get the general label.
    EXPECT_EQ(governanceScopeLabel(english, QStringLiteral("cases.READ")), QStringLiteral("Approval scope"));
    EXPECT_EQ(governanceScopeLabel(english, QString()), QStringLiteral("Approval scope"));
}

// One table, in its order, each code with its label in both languages.
TEST(GovernanceTerms, TheNamedPermissionsReadAsTheirLabels)
{
    const Strings english(QStringLiteral("en"));
    const Strings arabic(QStringLiteral("ar"));
    // What the Arabic catalog gives for a key it lacks. A permission label equal to it would mean
    // that its translation is missing.
    const QString fallbackAr = arabic(QStringLiteral("no-such-key"));
    const std::pair<const char *, const char *> expected[] = {
        { "BRANCH_LINK_REQUEST", "Request branch linking" },
        { "BRANCH_LINK_APPROVE", "Approve branch linking within owner scope" },
        { "BRANCH_UNLINK_REQUEST", "Request branch separation" },
        { "BRANCH_UNLINK_APPROVE", "Approve branch separation within owner scope" },
        { "CROSS_BRANCH_CASE_READ", "Read specifically authorized cross-branch cases" },
        { "CROSS_BRANCH_CASE_WRITE", "Explicit cross-branch case write actions" },
        { "ALL_LINKED_CASES_READ", "Explicit approved all-linked-case read scope" },
        { "FINANCIAL_MERGE_REQUEST", "Request independent financial sharing" },
        { "FINANCIAL_MERGE_APPROVE", "Approve independent financial sharing" },
        { "FINANCIAL_CROSS_BRANCH_READ", "Read explicitly authorized cross-branch finance" },
        { "SUPPORT_SESSION_REQUEST", "Request scoped technical maintenance" },
        { "SUPPORT_SESSION_APPROVE", "Owner approval of technical maintenance" },
        { "SUPPORT_DIAGNOSTIC_READ", "Read owner-consented technical diagnostics only" },
    };
    // Must stop the test on a mismatch: the loop runs to the size of the real table and indexes
    // the expected one with it.
    ASSERT_EQ(std::size(expected), namedPermissions.size());
    for (size_t i = 0; i < namedPermissions.size(); ++i) {
        const auto &[code, label] = expected[i];
        EXPECT_STREQ(namedPermissions[i].code, code);
        const auto key = namedPermissionLabelKey(QLatin1String(code));
        // Stops before the empty optional would be dereferenced on the next lines.
        ASSERT_TRUE(key) << code;
        EXPECT_EQ(english(*key), QLatin1String(label)) << code;
        EXPECT_NE(arabic(*key), fallbackAr) << code;
    }
    // The same letters in lower case find nothing, so the codes are case-sensitive.
    EXPECT_EQ(namedPermissionLabelKey(QStringLiteral("cross_branch_case_read")), std::nullopt);
    EXPECT_EQ(namedPermissionLabelKey(QStringLiteral("BOGUS")), std::nullopt);
}

// The preview's fallbacks: a title of the catalog, a status code as a key, a version from either key.
TEST(GovernanceTerms, TheAgreementPreviewFillsWhatIsMissing)
{
    const Strings english(QStringLiteral("en"));
    const OperationAgreementTerms empty = operationAgreementTerms(english, Json::object());
    EXPECT_EQ(empty.title, QStringLiteral("Branch linking agreement"));
    EXPECT_EQ(empty.status, QStringLiteral("Status"));
    EXPECT_EQ(empty.templateVersion, QStringLiteral("—"));
    EXPECT_EQ(empty.templateVersionId, QStringLiteral("—"));
    EXPECT_EQ(empty.copyHash, QStringLiteral("—"));
    // Absent text stays empty, unlike the versions and the hash, which show a dash.
    EXPECT_EQ(empty.text, QString());
    // Gives both version keys at once: "template_version" wins, so 2.1 is shown and 9 is ignored.
    const OperationAgreementTerms named = operationAgreementTerms(english,
        Json { { "title", "Case sharing" }, { "status", "NO_SUCH_STATUS" }, { "template_version", "2.1" },
            { "version", 9 } });
    EXPECT_EQ(named.title, QStringLiteral("Case sharing"));
    EXPECT_EQ(named.status, english(QStringLiteral("NO_SUCH_STATUS")));
    // The unknown status goes through the catalog, whose answer for a key it lacks is "Details";
    // the raw code is not shown.
    EXPECT_EQ(named.status, QStringLiteral("Details"));
    EXPECT_EQ(named.templateVersion, QStringLiteral("2.1"));
    // With "version" alone, the number 9 is turned into the text "9".
    EXPECT_EQ(
        operationAgreementTerms(english, Json { { "version", 9 } }).templateVersion, QStringLiteral("9"));
}

// The chips follow the codes passed in, not the order of the permission table: the approval code
// comes first in the second case although the table lists it later. The unknown "BOGUS" is dropped
// without a chip.
TEST(ScopedPermissionLegend, ShowsTheKnownCodesInTheCallersOrder)
{
    const Strings strings(QStringLiteral("en"));
    const struct {
        QStringList codes;
        QStringList chips;
    } cases[] = {
        { { QStringLiteral("CROSS_BRANCH_CASE_READ"), QStringLiteral("BOGUS") },
            { QStringLiteral("Read specifically authorized cross-branch cases") } },
        { { QStringLiteral("SUPPORT_SESSION_APPROVE"), QStringLiteral("BRANCH_LINK_REQUEST") },
            { QStringLiteral("Owner approval of technical maintenance"),
                QStringLiteral("Request branch linking") } },
        { {}, {} },
    };
    for (const auto &c : cases) {
        ScopedPermissionLegend legend(strings, c.codes);
        EXPECT_EQ(
            labelText(&legend, "permission-policy"), strings(QStringLiteral("namedPermissionScopePolicy")));
        QStringList chips;
        // The chip's accessible name is compared, so the test also holds the label that a screen
        // reader is given.
        for (QWidget *chip : legend.chips()->pieces()) {
            chips << chip->accessibleName();
            EXPECT_TRUE(chip->findChild<GlyphIcon *>());
        }
        EXPECT_EQ(chips, c.chips) << c.codes.join(u',').toStdString();
        // The legend is never shown, so isVisible() would be false in every case. isVisibleTo()
        // asks whether the row would show if its parent did, which is false only for the list with
        // no chips.
        EXPECT_EQ(legend.chips()->isVisibleTo(&legend), !c.chips.isEmpty());
    }
}

} // namespace
} // namespace rarade
