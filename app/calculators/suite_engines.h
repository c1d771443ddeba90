#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The five calculators behind calculateSuite and what they share inside the engine. Not for pages:
// they call calculateSuite, which applies the gates first.
namespace rarade::suite_detail {

// Legal dates and periods that the calculators fix themselves rather than take from the package.
// Labour Law 53/2023 in force: services ending earlier are refused.
inline constexpr std::string_view laborLawInForce = "2023-07-31";
// Start of the social-protection savings scheme: services without coverage ending then are refused.
inline constexpr std::string_view savingsSchemeStart = "2027-07-19";
// The Investment and Commerce Court's first day: its earlier judgments are refused.
inline constexpr std::string_view investmentCourtStart = "2025-10-01";
// Distance periods for border areas and for a domicile abroad, in days.
inline constexpr qint64 borderDistanceDays = 15;
inline constexpr qint64 abroadDistanceDays = 30;
// First day of the reviewed fee guide of the general courts.
inline constexpr std::string_view feeGuideFrom = "2025-03-12";
// The current advocacy law's scope: earlier fee contracts are refused.
inline constexpr std::string_view advocacyLawFrom = "2025-04-04";

Json labor(const Json &scenario, const Json &params);
Json deadlines(const Json &scenario, const Json &params);
Json courtFees(const Json &scenario, const Json &params);
Json alimony(const Json &scenario);
Json lawyerFees(const Json &scenario, const Json &params);

// map[key], or a null value when the map has no such member (or is not a map).
const Json &field(const Json &map, std::string_view key);
// True when map[key] is the text expected.
bool is(const Json &map, std::string_view key, std::string_view expected);
// True when map[key] is the boolean true.
bool isTrue(const Json &map, std::string_view key);
// The decimal text of a value: a text as it is, a number as JSON writes it; none for anything else.
std::optional<std::string> textForm(const Json &value);
// A whole-number parameter of the package, or SuiteTypeFailure when it is missing or not one.
qint64 param(const Json &params, std::string_view key);
// calcMoney followed by " ر.ع.".
std::string rials(qint64 baisa);
// A one-row list of texts.
Json row(std::string a, std::string b, std::string c);

} // namespace rarade::suite_detail
