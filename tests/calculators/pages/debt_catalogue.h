#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

namespace rarade::test {

// A debt rule catalogue the parser accepts: one active revision of the given version.
inline Json debtCatalogue(qint64 version)
{
    Json revision = Json::object({ { "version", version }, { "engine", "debt-v1" }, { "status", "ACTIVE" } });
    revision["effective_from"] = "2026-01-01";
    revision["reviewed_on"] = "2025-12-20";
    revision["approved_by"] = "لجنة المراجعة";
    revision["reason"] = "مراجعة المادة 5";
    return Json::object({ { "version", version }, { "revisions", Json::array({ revision }) } });
}

} // namespace rarade::test
