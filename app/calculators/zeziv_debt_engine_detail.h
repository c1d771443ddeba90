#pragma once

#include "app/calculators/core/calendar_date.h"
#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Readers shared by the debt portfolio's editing and by the debt calculation, so that both take a
// value the screens wrote in the same way. None of them inserts into the portfolio.
namespace rarade::debt_detail {

constexpr std::size_t maxInstalments = 36;

inline const Json &nullJson()
{
    static const Json value;
    return value;
}

// The member, or null when it is missing; only on an object.
inline const Json &member(const Json &object, std::string_view key)
{
    const Json *found = json::find(object, key);
    return found ? *found : nullJson();
}

inline const std::string *textOf(const Json &value)
{
    return value.is_string() ? value.get_ptr<const std::string *>() : nullptr;
}

// The text form of a value, as a person would write it: a text as it is, a number in its shortest
// decimal form (12.5, 3.0, 7). Other values have no form an amount or count could take.
inline std::optional<std::string> textForm(const Json &value)
{
    if (const std::string *text = textOf(value)) {
        return *text;
    }
    if (value.is_number_integer()) {
        return value.dump();
    }
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>())) {
            return std::nullopt;
        }
        return value.dump();
    }
    return std::nullopt;
}

// The integer a decimal text names (an optional sign, then ASCII digits), or none.
inline std::optional<qint64> integerText(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    qint64 value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<qint64> integerForm(const Json &value)
{
    const std::optional<std::string> text = textForm(value);
    if (!text) {
        return std::nullopt;
    }
    return integerText(*text);
}

inline std::string monthStep(const std::string &firstDue, int k)
{
    const std::optional<QDate> first = calendarDateFromText(std::string_view(firstDue));
    if (!first) {
        return {};
    }
    return calendarDateText(addMonthsClamped(*first, k));
}

inline bool dateText(const Json &value)
{
    const std::string *text = textOf(value);
    return text && isCalendarDateText(*text);
}

} // namespace rarade::debt_detail
