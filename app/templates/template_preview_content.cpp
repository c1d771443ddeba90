/*
 * Turns the loosely typed JSON of a filled template into the finished texts the preview shows.
 * TemplatePreviewContent::of settles the language first, because nearly every label depends on it,
 * and then passes each part to the preview_text helpers. Missing or oddly typed members give empty
 * texts or lists instead of an error.
 */
#include "app/templates/template_preview_content.h"

#include "app/templates/template_records.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <map>

namespace rarade::templates {

namespace preview_text {

namespace {

// Arabic names for the sources of a value, used by sourceDetail when an entry brings no label of
// its own.
const std::map<QString, QString> &sourceLabels()
{
    static const std::map<QString, QString> labels {
        { QStringLiteral("client.name"), QStringLiteral("ملف الموكل — الاسم") },
        { QStringLiteral("client.phone"), QStringLiteral("ملف الموكل — الهاتف") },
        { QStringLiteral("case.number"), QStringLiteral("بيانات القضية — الرقم") },
        { QStringLiteral("case.file_number"), QStringLiteral("بيانات القضية — رقم الملف") },
        { QStringLiteral("case.court"), QStringLiteral("بيانات القضية — المحكمة") },
        { QStringLiteral("case.title"), QStringLiteral("بيانات القضية — العنوان") },
        { QStringLiteral("case.branch"), QStringLiteral("بيانات القضية — الفرع") },
        { QStringLiteral("office.name"), QStringLiteral("بيانات المكتب") },
        { QStringLiteral("case.assigned_lawyer"), QStringLiteral("المحامي المكلف بالقضية") },
        { QStringLiteral("system.date"), QStringLiteral("تاريخ اليوم") },
        { QStringLiteral("case_evidence_required"), QStringLiteral("لا توجد قيمة موثوقة من المرفقات") },
    };
    return labels;
}

// Any value other than the three tested, an empty one included, reads as a saved record.
QString confidenceText(const QString &confidence)
{
    if (confidence == u"missing") {
        return QStringLiteral("غير متوفر");
    }
    if (confidence == u"quoted") {
        return QStringLiteral("اقتباس من مصدر — راجع السياق");
    }
    if (confidence == u"needs_review") {
        return QStringLiteral("تحتاج مراجعة");
    }
    return QStringLiteral("سجل محفوظ");
}

// A member shown as text; absent reads as empty.
QString memberText(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value ? valueText(*value) : QString();
}

} // namespace

// Arabic is the default: only a literal false switches to English, so an absent member, a null or
// the string "false" keeps Arabic.
bool arabic(const Json &preview)
{
    const Json *value = json::find(preview, "arabic");
    return !(value && value->is_boolean() && !value->get<bool>());
}

// Strings appear without quotes and null as nothing; everything else appears as compact JSON, so
// the number 12 reads "12" and a list keeps its brackets.
QString valueText(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get_ref<const std::string &>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromUtf8(json::compact(value));
}

// English shows the key itself, such as client.name. Arabic looks the key up in the field list and
// falls back to the key when it is not there.
QString fieldLabel(const QString &key, bool arabic)
{
    if (arabic) {
        for (const TemplateFieldKey &field : templateFieldKeys()) {
            if (field.key == key) {
                return field.arabicLabel;
            }
        }
    }
    return key;
}

// Returns an empty text when nothing is missing or keys is no list. In English, client.name and
// case.court give "Missing fields are left blank: [client.name, case.court]".
QString missingFields(const Json &keys, bool arabic)
{
    if (!keys.is_array() || keys.empty()) {
        return {};
    }
    QStringList shown;
    for (const Json &key : keys) {
        shown << fieldLabel(valueText(key), arabic);
    }
    if (arabic) {
        return QStringLiteral("حقول غير متوفرة تُترك فارغة: ") + shown.join(QStringLiteral("، "));
    }
    return QStringLiteral("Missing fields are left blank: [") + shown.join(QStringLiteral(", ")) + u']';
}

// The name and page form the first line and the quote the second: name "Lease", page 4 and quote
// "Rent is due" give "Lease · Page 4" above "Rent is due". The line break is there even when the
// quote is absent.
QString optionDetail(const Json &option, bool arabic)
{
    QString line = memberText(option, "name");
    if (const Json *page = json::find(option, "page"); page && !page->is_null()) {
        line += QStringLiteral(" · ") + inlineText(arabic, "الصفحة", "Page") + u' ' + valueText(*page);
    }
    return line + u'\n' + memberText(option, "quote");
}

QString sourceDetail(const Json &entry, bool arabic)
{
    const QString source = memberText(entry, "source");
    const QString confidence = memberText(entry, "confidence");
    // English shows the raw source and confidence and leaves out the entry's label and quote.
    if (!arabic) {
        return source + QStringLiteral(" · ") + confidence;
    }
    // The entry's own label comes first, then the known Arabic name of the source, and last the
    // raw source text, so an unknown source still shows up.
    QString label = memberText(entry, "label");
    if (label.isEmpty()) {
        const auto known = sourceLabels().find(source);
        label = known == sourceLabels().end() ? source : known->second;
    }
    QString line = label + QStringLiteral(" · ") + confidenceText(confidence);
    if (const Json *quote = json::find(entry, "quote"); quote && !quote->is_null()) {
        line += u'\n' + valueText(*quote);
    }
    return line;
}

} // namespace preview_text

TemplatePreviewContent TemplatePreviewContent::of(const Json &preview)
{
    using namespace preview_text;
    TemplatePreviewContent content;
    content.arabic = preview_text::arabic(preview);
    const bool arabic = content.arabic;
    const auto shown = [&preview](const char *key) {
        const Json *value = json::find(preview, key);
        return value ? valueText(*value) : QString();
    };
    content.title = shown("title");
    const Json *allow = json::find(preview, "allowApproval");
    // Approval follows the same rule as the language: it is offered unless the record holds a
    // literal false.
    content.allowApproval = !(allow && allow->is_boolean() && !allow->get<bool>());
    if (const Json *missing = json::find(preview, "missing")) {
        content.missing = missingFields(*missing, arabic);
    }
    if (const Json *warnings = json::find(preview, "learning_warnings"); warnings && warnings->is_array()) {
        for (const Json &item : *warnings) {
            content.warnings << valueText(item);
        }
    }
    // Both lists have the same shape and end up in one list of reviews, conflicts first. A list
    // that is absent or not an array is skipped without affecting the other.
    for (const char *listKey : { "conflicts", "evidence_candidates" }) {
        const Json *items = json::find(preview, listKey);
        if (!items || !items->is_array()) {
            continue;
        }
        for (const Json &item : *items) {
            const Json *field = json::find(item, "field");
            Review review { .field = fieldLabel(field ? valueText(*field) : QString(), arabic),
                .options = {} };
            if (const Json *options = json::find(item, "options"); options && options->is_array()) {
                for (const Json &option : *options) {
                    const Json *value = json::find(option, "value");
                    review.options.push_back(Line { .title = value ? valueText(*value) : QString(),
                        .detail = optionDetail(option, arabic) });
                }
            }
            // An item without options is still added, with an empty option list, so its field
            // remains visible to the reviewer.
            content.reviews.push_back(std::move(review));
        }
    }
    content.text = shown("text");
    // Sources are an object keyed by field, unlike the lists above, so the title comes from the
    // member's key and the detail from its value.
    if (const Json *sources = json::find(preview, "sources"); sources && sources->is_object()) {
        for (const auto &[key, entry] : sources->items()) {
            content.sources.push_back(Line {
                .title = fieldLabel(json::fromStd(key), arabic), .detail = sourceDetail(entry, arabic) });
        }
    }
    return content;
}

} // namespace rarade::templates
