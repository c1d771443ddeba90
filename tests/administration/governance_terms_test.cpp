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

const QByteArray copyText = QByteArrayLiteral("Both offices keep their own clients; shared cases only.");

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
        EXPECT_EQ(isZezivGovernanceConsent(Json { { "purpose", c.purpose } }), c.legal) << c.purpose.dump();
    }
}

TEST(GovernanceTerms, AnOperationCopyVerifiesOnlyByItsExactDigest)
{
    const std::string digest = digestOf(copyText).toStdString();
    const auto copy = [](Json text, Json hash) {
        return Json { { "operation_agreement",
            { { "text", std::move(text) }, { "copy_hash", std::move(hash) } } } };
    };
    const std::string arabic = "نص الاتفاقية";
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

TEST(GovernanceTerms, ScopeLabelsFallBackToApprovalScope)
{
    const Strings english(QStringLiteral("en"));
    EXPECT_EQ(governanceScopeLabel(english, QStringLiteral("cases.read")), QStringLiteral("View"));
    EXPECT_EQ(governanceScopeLabel(english, QStringLiteral("redacted_logs")),
        QStringLiteral("Redacted technical logs"));
    EXPECT_EQ(governanceScopeLabel(english, QStringLiteral("cases.READ")), QStringLiteral("Approval scope"));
    EXPECT_EQ(governanceScopeLabel(english, QString()), QStringLiteral("Approval scope"));
}

TEST(GovernanceTerms, EveryNamedPermissionHasItsTextInBothLanguages)
{
    const Strings english(QStringLiteral("en"));
    const Strings arabic(QStringLiteral("ar"));
    const QString fallbackEn = english(QStringLiteral("no-such-key"));
    const QString fallbackAr = arabic(QStringLiteral("no-such-key"));
    for (const NamedPermission &permission : namedPermissions) {
        const QString key = QString::fromLatin1(permission.labelKey);
        EXPECT_NE(english(key), fallbackEn) << permission.code;
        EXPECT_NE(arabic(key), fallbackAr) << permission.code;
        EXPECT_EQ(namedPermissionLabelKey(QString::fromLatin1(permission.code)), key);
    }
    EXPECT_EQ(namedPermissionLabelKey(QStringLiteral("cross_branch_case_read")), std::nullopt);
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
    EXPECT_EQ(empty.text, QString());
    const OperationAgreementTerms named = operationAgreementTerms(english,
        Json { { "title", "Case sharing" }, { "status", "NO_SUCH_STATUS" }, { "template_version", "2.1" },
            { "version", 9 } });
    EXPECT_EQ(named.title, QStringLiteral("Case sharing"));
    EXPECT_EQ(named.status, english(QStringLiteral("NO_SUCH_STATUS")));
    EXPECT_EQ(named.status, QStringLiteral("Details"));
    EXPECT_EQ(named.templateVersion, QStringLiteral("2.1"));
    EXPECT_EQ(
        operationAgreementTerms(english, Json { { "version", 9 } }).templateVersion, QStringLiteral("9"));
}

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
        for (QWidget *chip : legend.chips()->pieces()) {
            chips << chip->accessibleName();
            EXPECT_TRUE(chip->findChild<GlyphIcon *>());
        }
        EXPECT_EQ(chips, c.chips) << c.codes.join(u',').toStdString();
        EXPECT_EQ(legend.chips()->isVisibleTo(&legend), !c.chips.isEmpty());
    }
}

} // namespace
} // namespace rarade
