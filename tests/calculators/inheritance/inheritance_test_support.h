#pragma once

#include "app/calculators/inheritance/inheritance_engine.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rarade::testing {

inline const std::string fard = "فرض";
inline const std::string asaba = "عصبة";
inline const std::string fardAsaba = "فرض وتعصيب";
inline const std::string rahim = "رحم";
inline const std::string hajb = "حجب";

// A confirmed case with no relatives (an unmarried man, 72000 rials) with the given answers over it.
inline Json caseOf(const char *answers)
{
    Json base = newInheritance();
    base["confirmed"] = true;
    const Json overlay = Json::parse(answers);
    for (const auto &[key, value] : overlay.items()) {
        base[key] = value;
    }
    return base;
}

inline std::string shareText(const Json &share)
{
    return std::to_string(share.at("n").get<qint64>()) + "/" + std::to_string(share.at("d").get<qint64>());
}

} // namespace rarade::testing
