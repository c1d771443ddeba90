#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <array>

namespace rarade::forms {

QString textForm(const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    return QString::fromUtf8(json::compact(*value));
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

} // namespace rarade::forms
