/*
 * Holds the small checks and lookups the governance flows share; bad input and unreadable answers
 * leave as ApiFailure, so callers handle them like a server's refusal.
 */
#include "app/administration/governance_forms.h"

#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::governance {

QString valueOf(const url::QueryItems &values, const char *key)
{
    // If a key is repeated, the first value wins.
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

ApiFailure invalidInput()
{
    return ApiFailure(QStringLiteral("validateInput"), { .status = 422 });
}

void requireAuthenticatorCode(const QString &code)
{
    // all_of is true for an empty text, so the size check below is what refuses it. "12345" fails
    // on size, "12 456" on the space.
    const bool digits = std::all_of(
        code.begin(), code.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (code.size() != 6 || !digits) {
        throw invalidInput();
    }
}

FieldSpec secretField(const char *key, const char *label)
{
    return FieldSpec { .key = QString::fromLatin1(key),
        .label = QString::fromLatin1(label),
        .required = true,
        .obscured = true };
}

Json recordOf(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    return answer;
}

} // namespace rarade::governance
