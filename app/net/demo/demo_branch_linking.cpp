/*
 * Serves six branch linking reads from fixed JSON, chosen by comparing the whole path. The replies
 * refer to one another by id: the link request and the separation request name consents that the
 * consents read lists, and the separation preview belongs to the one link in the links read. Those
 * ids are written out in several places, and in two of the paths, so they have to be changed
 * together.
 */
#include "app/net/demo/demo_branch_linking.h"

#include <nlohmann/json.hpp>

namespace rarade::demo {

namespace {

// request_id names what the proof is about: the request itself for the two cancel proofs, but the
// link for the proof that creates a separation.
Json proofRequest(const char *purpose, const char *requestId)
{
    return Json { { "purpose", purpose }, { "request_id", requestId }, { "scope_hash", "demo-scope" } };
}

Json side(const char *id, const char *name, const char *serial, const char *tenant)
{
    return Json { { "id", id }, { "name", name }, { "serial", serial }, { "tenant_id", tenant } };
}

// Callers pass a Json::array even for a single row, so that items is a list in every reply.
Json items(Json list)
{
    return Json { { "items", std::move(list) } };
}

// Shared by the list and the single read, so both show the same request. The expiry is counted
// from the now of each read and therefore stays two hours ahead.
Json separationRequest(const QDateTime &now)
{
    return Json { { "id", "demo-unlink-1" }, { "lifecycle_state", "PENDING_APPROVAL" },
        { "consent_id", "demo-consent-unlink" }, { "can_cancel", true },
        { "cancel_proof", proofRequest("branch_unlink_cancel", "demo-unlink-1") },
        { "preparation_expires_at", json::toStd(now.addSecs(2 * 3600).toString(Qt::ISODate)) } };
}

} // namespace

std::optional<Json> branchLinkingAnswer(const QString &path, const QDateTime &now)
{
    if (path == u"/branches/link-requests") {
        return items(Json::array({ Json { { "id", "demo-link-request-1" },
            { "display_name", "مكتب صحار للمحاماة" }, { "lifecycle_state", "PENDING_APPROVAL" },
            { "requested_scopes", Json::array({ "administrative", "cases" }) },
            { "source_branch", Json { { "name", "الفرع الرئيسي" }, { "serial", "00000" } } },
            { "target_branch", nullptr },
            { "consent_requests",
                Json::array({ Json { { "id", "demo-consent-link" }, { "purpose", "branch_link" },
                    { "status", "PENDING_APPROVAL" } } }) },
            { "can_cancel", true },
            { "cancel_proof", proofRequest("branch_link_cancel", "demo-link-request-1") } } }));
    }
    if (path == u"/branches/links") {
        return items(Json::array({ Json { { "id", "demo-link-1" }, { "status", "ACTIVE" },
            { "display_name", "المكتب التجريبي ومكتب نزوى" },
            { "source_branch", side("demo-branch-main", "الفرع الرئيسي", "00000", "demo-office") },
            { "target_branch", side("demo-branch-nizwa", "فرع نزوى", "00017", "nizwa-office") } } }));
    }
    if (path == u"/governance/consents") {
        return items(Json::array({ Json { { "id", "demo-consent-link" }, { "purpose", "branch_link" },
                                       { "status", "PENDING_APPROVAL" } },
            Json { { "id", "demo-consent-unlink" }, { "purpose", "branch_unlink" },
                { "status", "PENDING_APPROVAL" } } }));
    }
    if (path == u"/branches/unlink-requests") {
        return items(Json::array({ separationRequest(now) }));
    }
    // The last part of this path is the id that separationRequest writes.
    if (path == u"/branches/unlink-requests/demo-unlink-1") {
        return separationRequest(now);
    }
    if (path == u"/branches/links/demo-link-1/separation-preview") {
        // The serials 00000 and 00017 are those of the link's source and target branches, which
        // lets the rows be matched to its two sides.
        Json rows = Json::array({ Json { { "serial", "00000" }, { "cases", 42 }, { "documents", 318 },
                                      { "tasks", 27 }, { "finance_claims", 0 } },
            Json { { "serial", "00017" }, { "cases", 9 }, { "documents", 61 }, { "tasks", 4 },
                { "finance_claims", 0 } } });
        return Json { { "manifest", Json { { "branches", std::move(rows) }, { "unresolved_disputes", 0 } } },
            { "create_proof", proofRequest("branch_unlink", "demo-link-1") } };
    }
    return std::nullopt;
}

} // namespace rarade::demo
