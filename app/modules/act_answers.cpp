/*
 * Turns JSON answers into the plain values the acts work with. The functions are independent and
 * hold no state; only takeUnread() changes its caller's containers, which carry the result from
 * one page to the next.
 */
#include "app/modules/act_answers.h"

#include "app/net/api/api.h"

#include <nlohmann/json.hpp>

namespace rarade::acts {

AuthorityMatrix authorityMatrix(const Json &answer)
{
    AuthorityMatrix shown;
    shown.insufficient = json::boolean(answer, "insufficient_sources") == true;
    // An empty list in the answer gives an empty list here; anything but a list leaves missing
    // unset.
    if (const Json *missing = json::find(answer, "missing_categories"); missing && missing->is_array()) {
        QStringList keys;
        for (const Json &category : *missing) {
            keys << json::textForm(&category);
        }
        shown.missing = keys;
    }
    const Json *given = json::find(answer, "matrix");
    // A copy, because "unassessed" is written into it below, replacing a key of that name already
    // in the matrix.
    Json matrix = given && given->is_object() ? *given : Json::object();
    const Json *unassessed = json::find(answer, "unassessed");
    matrix["unassessed"] = unassessed ? *unassessed : Json::array();
    for (const auto &[key, sources] : matrix.items()) {
        if (!sources.is_array()) {
            continue;
        }
        AuthorityMatrix::Category category { json::fromStd(key), {} };
        for (const Json &source : sources) {
            if (!source.is_object()) {
                continue;
            }
            QString title = json::fieldText(source, "title");
            if (title.isEmpty()) {
                title = json::fieldText(source, "article_title");
            }
            // Always four parts: a source without a citation keeps an empty second line, so the
            // address stays on the third.
            category.sources.push_back(QStringList { title, json::fieldText(source, "citation"),
                json::fieldText(source, "source_url"), json::fieldText(source, "text") }
                                           .join(QLatin1Char('\n')));
        }
        shown.categories.push_back(std::move(category));
    }
    return shown;
}

// Only an explicit false in "limits_editable" clears unconfirmed, and only an explicit true allows
// staff mobiles.
DevicePolicy devicePolicyOf(const Json &policy)
{
    return { .unconfirmed = json::boolean(policy, "limits_editable") != false,
        .allowStaffMobile = json::boolean(policy, "allow_staff_mobile") == true };
}

bool takeUnread(const Json &answer, int page, int pageSize, std::vector<QString> &ids, QSet<QString> &seen)
{
    const std::vector<Json> records = api::records(answer);
    for (const Json &record : records) {
        const QString id = json::fieldText(record, "id");
        if (json::boolean(record, "read") != true && !seen.contains(id)) {
            seen.insert(id);
            ids.push_back(id);
        }
    }
    if (records.empty()) {
        return false;
    }
    const qint64 total = answer.is_object() ? json::integer(answer, "total").value_or(0) : 0;
    // Pages count from 1: with 50 a page and a total of 120, page 2 gives 100 and another follows,
    // page 3 gives 150 and ends it. A missing total reads as 0 and ends it too. Widening first
    // keeps the product from overflowing int.
    return qint64(page) * pageSize < total;
}

QString templateIdOf(const Json &request)
{
    return json::fieldText(request, "template_id");
}

// Without an object in "fields" the list stays empty, and the text is still read.
GeneratedPreview generatedPreview(const Json &answer)
{
    GeneratedPreview preview;
    if (const Json *given = json::find(answer, "fields"); given && given->is_object()) {
        for (const auto &[key, value] : given->items()) {
            preview.fields.emplace_back(key, json::textForm(&value));
        }
    }
    preview.text = json::fieldText(answer, "text");
    return preview;
}

} // namespace rarade::acts
