/*
 * Builds the JSON that stands in for server replies, so that tests and pictures work from the same
 * stage and registry. Both functions parse a literal and return a new value, which lets a caller
 * alter its copy, for example by adding conflicts, without touching another test. Each list of
 * records also carries a plain string among its objects, so code reading it meets an entry of the
 * wrong type. The stage expects revision 12, the revision the registry reports, and the two
 * numbers should move together.
 */
#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <string>

// The platform server's configuration records for the registry's tests and pictures.
namespace rarade::test {

// Sixteen hex digits repeated four times, 64 in all. Being inline, it is one object however many
// test files include this header.
inline const std::string hash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A stage valid at the fixture's start (2026-01-01 08:00 UTC): three changes, no conflict.
inline Json validStage()
{
    Json stage = Json::parse(R"({
      "id": "stage-7", "expected_revision": 12,
      "expires_at": "2026-03-05T10:30:00Z",
      "affected_offices": [1, 2], "affected_users": 14,
      "mfa": { "purpose": "configuration.apply", "request_id": "stage-7" },
      "changes": [
        { "key": "storage.max_bytes", "scope_type": "general", "scope_id": "global",
          "current_value": 1000, "new_value": 500 },
        { "key": "notifications.channel", "scope_type": "office",
          "scope_id": "3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "current_value": "none", "new_value": "in_app" },
        { "key": "features.hr", "scope_type": "user", "scope_id": "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d",
          "current_value": true, "new_value": false },
        "not a change"
      ],
      "effective": [
        { "key": "storage.max_bytes", "effective_from": "2026-03-01T00:00:00Z", "rollout_percent": 50 }
      ],
      "rollback": { "restore_keys": ["storage.max_bytes", "features.hr"], "data_deleted": false }
    })");
    // Both fields take the same constant, so the hash to be confirmed and the hash of the preview
    // agree. A test of a mismatch has to change one of them afterwards.
    stage["preview_hash"] = hash;
    stage["mfa"]["scope_hash"] = hash;
    return stage;
}

// A registry of settings in three categories, with two the client cannot edit and one only for an
// unknown scope.
inline Json registry()
{
    // The definitions vary in what they leave out: upload.max_bytes has no min or max, and
    // future.setting has no default either. The scope "region" and the invariant "made_up" are
    // there to meet the general fallback texts.
    return Json::parse(R"({
      "revision": 12,
      "definitions": [
        { "key": "storage.max_bytes", "type": "integer", "category": "storage_upload_usage",
          "scopes": ["general", "office"], "default": 1000, "min": 0, "max": 5000 },
        { "key": "maintenance.enabled", "type": "boolean", "category": "maintenance_policy",
          "scopes": ["general", "office"], "default": true },
        { "key": "notifications.channel", "type": "selector", "category": "notification_channels",
          "scopes": ["general"], "choices": ["none", "in_app"] },
        { "key": "upload.max_bytes", "type": "integer", "category": "storage_upload_usage",
          "scopes": ["general", "office"], "default": 10 },
        { "key": "future.setting", "type": "integer", "category": "new_office_defaults", "scopes": ["general"] },
        { "key": "rollout.percent", "type": "duration", "category": "new_office_defaults", "scopes": ["general"] },
        { "key": "defaults.retention_days", "type": "integer", "category": "new_office_defaults",
          "scopes": ["region"], "min": 1, "max": 90 },
        "not a definition"
      ],
      "protected_invariants": ["tenant_isolation", "made_up"]
    })");
}

} // namespace rarade::test
