#pragma once

#include <QString>

#include <array>
#include <optional>

// The upper-case operation capabilities the server grants for an approved scope (branch links,
// cross-branch reads, financial sharing, technical maintenance), apart from the dotted permissions
// a session holds. Consents, the branch pages and the maintenance page show them by these labels.
namespace rarade {

struct NamedPermission {
    const char *code;
    // The catalog key of its label.
    const char *labelKey;
};

inline constexpr std::array<NamedPermission, 13> namedPermissions { {
    { "BRANCH_LINK_REQUEST", "permissionBranchLinkRequest" },
    { "BRANCH_LINK_APPROVE", "permissionBranchLinkApprove" },
    { "BRANCH_UNLINK_REQUEST", "permissionBranchUnlinkRequest" },
    { "BRANCH_UNLINK_APPROVE", "permissionBranchUnlinkApprove" },
    { "CROSS_BRANCH_CASE_READ", "permissionCrossCaseRead" },
    { "CROSS_BRANCH_CASE_WRITE", "permissionCrossCaseWrite" },
    { "ALL_LINKED_CASES_READ", "permissionAllLinkedRead" },
    { "FINANCIAL_MERGE_REQUEST", "permissionFinanceRequest" },
    { "FINANCIAL_MERGE_APPROVE", "permissionFinanceApprove" },
    { "FINANCIAL_CROSS_BRANCH_READ", "permissionFinanceRead" },
    { "SUPPORT_SESSION_REQUEST", "permissionSupportRequest" },
    { "SUPPORT_SESSION_APPROVE", "permissionSupportApprove" },
    { "SUPPORT_DIAGNOSTIC_READ", "permissionSupportDiagnosticRead" },
} };

// The catalog key of a named code, compared exactly; none for any other text.
std::optional<QString> namedPermissionLabelKey(const QString &code);

} // namespace rarade
