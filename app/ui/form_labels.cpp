#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace rarade::forms {

bool isScalar(const Json *value)
{
    return value != nullptr && (value->is_string() || value->is_number() || value->is_boolean());
}

QString textForm(const Json *value)
{
    if (!isScalar(value)) {
        // An object or a list has no text of its own: written out, its JSON would reach a label, or
        // go back to the server through a form that started from it.
        return {};
    }
    if (value->is_string()) {
        return json::fromStd(value->get_ref<const std::string &>());
    }
    return QString::fromUtf8(json::compact(*value));
}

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
