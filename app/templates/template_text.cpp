/*
 * Turns record members and free names into text for display or for file names, giving an empty
 * string where a member has no showable form.
 */
#include "app/templates/template_text.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

QString shownValue(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    if (!value) {
        return {};
    }
    if (value->is_string()) {
        return json::fromStd(value->get_ref<const std::string &>());
    }
    if (value->is_number_integer() || value->is_number_unsigned()) {
        return json::fromStd(value->dump());
    }
    if (value->is_number_float()) {
        return json::fromStd(value->dump());
    }
    return {};
}

QString fileNameSafe(const QString &name)
{
    QString safe = name;
    // Replaced in place, one UTF-16 unit for one, so the length stays: "a/b:c" becomes "a_b_c".
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || QStringView(u"\\/<>:\"|?*").contains(c)) {
            c = u'_';
        }
    }
    return safe;
}

} // namespace rarade::templates
