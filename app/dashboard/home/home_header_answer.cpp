/*
 * Turns the JSON answer of a header picture read into plain values, and an office answer together
 * with the version held into the next step of the load.
 */
#include "app/dashboard/home/home_header_answer.h"

#include <nlohmann/json.hpp>

namespace rarade::home_header_image {

bool unchanged(const Json &answer)
{
    const Json *value = json::find(answer, "unchanged");
    return value && value->is_boolean() && value->get<bool>();
}

bool carriesPicture(const Json &answer)
{
    const Json *value = json::find(answer, "image_base64");
    return value && value->is_string();
}

OfficeStep officeStep(const Json *answer, qint64 officeVersion)
{
    // With office version 3 held, a failed read keeps the banner as it is; with -1 or 0 nothing is
    // held, so the platform is asked.
    if (!answer) {
        return officeVersion > 0 ? OfficeStep::keep : OfficeStep::platform;
    }
    // "unchanged" counts only against a version above 0; otherwise the answer is judged by whether
    // it carries a picture.
    if (unchanged(*answer) && officeVersion > 0) {
        return OfficeStep::keep;
    }
    return carriesPicture(*answer) ? OfficeStep::show : OfficeStep::platform;
}

QString platformFit(const Json &answer)
{
    return json::text(answer, "fit") == QLatin1String("cover") ? QStringLiteral("cover")
                                                               : QStringLiteral("contain");
}

std::optional<QByteArray> answerBytes(const Json &answer)
{
    const Json *value = json::find(answer, "image_base64");
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    // Text that is not base64 gives bytes that do not decode, and so the artwork.
    const std::string &text = value->get_ref<const std::string &>();
    return QByteArray::fromBase64(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
}

qint64 answerVersion(const Json &answer)
{
    return json::integer(answer, "version").value_or(0);
}

} // namespace rarade::home_header_image
