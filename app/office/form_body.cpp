/*
 * Turns a form's name and value pairs into a JSON object for a request.
 */
#include "app/office/form_body.h"

#include <nlohmann/json.hpp>

namespace rarade {

Json formBody(const url::QueryItems &values)
{
    // Starting from an object makes an empty form {}, where a default Json would be null.
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    return body;
}

} // namespace rarade
