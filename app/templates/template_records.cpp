/*
 * Fetches the template library as raw JSON, turns such an answer into a checked list of rows, and
 * holds the fixed table of field keys. Fetching and checking are separate steps, so a caller can
 * drop an outdated answer before templateRows has a chance to throw on it.
 */
#include "app/templates/template_records.h"

#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <array>

namespace rarade::templates {

Task<Json> fetchTemplateLibrary(ApiClient &api, AbortSignal abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    co_return co_await api.get(QStringLiteral("/document-templates"), std::move(options));
}

std::vector<Json> templateRows(const Json &answer)
{
    // Points into answer, so nothing is copied until the rows are built. An object without "items"
    // leaves it null, which the next test turns into an empty result.
    const Json *list = &answer;
    if (answer.is_object()) {
        list = json::find(answer, "items");
    }
    if (!list || list->is_null()) {
        return {};
    }
    if (!list->is_array()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> rows;
    rows.reserve(list->size());
    for (const Json &element : *list) {
        // One bad element discards the whole result: [{"id": 1}, 3] copies the first row, then
        // throws at 3.
        if (!element.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        rows.push_back(element);
    }
    return rows;
}

std::span<const TemplateFieldKey> templateFieldKeys()
{
    // Static, so the returned span stays valid after the call. The array size must follow the
    // entries: a size larger than the list would compile and leave blank keys at the end.
    static const std::array<TemplateFieldKey, 16> keys { {
        { QStringLiteral("client_name"), QStringLiteral("اسم الموكل") },
        { QStringLiteral("client_phone"), QStringLiteral("هاتف الموكل") },
        { QStringLiteral("case_number"), QStringLiteral("رقم القضية") },
        { QStringLiteral("file_number"), QStringLiteral("رقم الملف") },
        { QStringLiteral("court"), QStringLiteral("المحكمة") },
        { QStringLiteral("case_title"), QStringLiteral("عنوان القضية") },
        { QStringLiteral("branch"), QStringLiteral("الفرع") },
        { QStringLiteral("office_name"), QStringLiteral("اسم المكتب") },
        { QStringLiteral("lawyer_name"), QStringLiteral("المحامي المكلف") },
        { QStringLiteral("today"), QStringLiteral("تاريخ اليوم") },
        { QStringLiteral("judgment_date"), QStringLiteral("تاريخ الحكم") },
        { QStringLiteral("initial_judgment_date"), QStringLiteral("تاريخ الحكم الابتدائي") },
        { QStringLiteral("appeal_judgment_date"), QStringLiteral("تاريخ حكم الاستئناف") },
        { QStringLiteral("judgment_number"), QStringLiteral("رقم الحكم") },
        { QStringLiteral("opponent_name"), QStringLiteral("اسم الخصم") },
        { QStringLiteral("hearing_date"), QStringLiteral("تاريخ الجلسة") },
    } };
    return keys;
}

} // namespace rarade::templates
