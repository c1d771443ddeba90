#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace rarade::forms {

QString shownForm(const Json *value)
{
    return isScalar(value) ? textForm(value) : QStringLiteral("—");
}

QString recordTitle(const Json &record)
{
    static constexpr std::array kTitleKeys { "name", "display_name", "number", "title", "case_number",
        "receipt_number", "user_name", "device_name", "filename", "recipient", "email" };
    for (const char *key : kTitleKeys) {
        const Json *value = json::find(record, key);
        if (value == nullptr || value->is_null()) {
            continue;
        }
        QString title = textForm(value);
        if (!title.isEmpty()) {
            return title;
        }
        break;
    }
    // The same Arabic words in both languages: the title takes no language.
    return Strings(QStringLiteral("ar"))(QStringLiteral("untitledRecord"));
}

QString formDisplayLabel(const Strings &strings, const QString &text)
{
    return Strings::holdsKey(text) ? strings.call(text) : text;
}

std::optional<qint64> truncatedInteger(const Json *value)
{
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (!(number > -9.0e18 && number < 9.0e18)) {
            return std::nullopt;
        }
        return qint64(std::trunc(number));
    }
    return json::asInteger(*value);
}

} // namespace rarade::forms
