/*
 * Holds the fixed tables of template variables and message languages, and turns a template body
 * into text a person can read. The reader walks the row's variables in order, looks each key up in
 * the variable table and swaps the matching numbered placeholder for a label or a sample. The Json
 * form converts its record to a row first, so both forms share one path.
 */
#include "app/whatsapp/message_template.h"

#include <nlohmann/json.hpp>

namespace rarade::whatsapp {

const std::array<TemplateVariable, 8> templateVariables { {
    { "client_name", u"اسم الموكل", u"أحمد" },
    { "office_name", u"اسم المكتب", u"مكتب المحاماة" },
    { "date", u"التاريخ", u"25/11/2026" },
    { "time", u"الوقت", u"10:00 صباحاً" },
    { "amount", u"المبلغ", u"100 ر.ع" },
    { "due_date", u"تاريخ الاستحقاق", u"30/11/2026" },
    { "secure_link", u"رابط المستند", u"[رابط المستند]" },
    { "case_number", u"رقم القضية", u"123/2026" },
} };

const std::array<TemplateLanguage, 5> templateLanguages { {
    { "ar", u"العربية", true },
    { "en", u"English", false },
    { "fr", u"Français", false },
    { "ur", u"اردو", true },
    { "zh_CN", u"中文", false },
} };

namespace {

const TemplateVariable *variable(const QString &key)
{
    for (const TemplateVariable &entry : templateVariables) {
        if (key == QLatin1String(entry.key)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

QString variableLabel(const QString &key)
{
    const TemplateVariable *entry = variable(key);
    return entry ? QString::fromUtf16(entry->label) : key;
}

QString readableTemplate(const TemplateRow &row, ReadableOptions options)
{
    QString body = row.body;
    if (!row.variables) {
        return body;
    }
    // Placeholders count from 1, so the first variable fills {{1}}. With amount as the second
    // variable, {{2}} becomes its bracketed label, or 100 ر.ع in an example.
    int n = 0;
    for (const TemplateValue &entry : *row.variables) {
        ++n;
        const QString key = entry.text().value_or(QString());
        const TemplateVariable *known = variable(key);
        // A key outside the table has no sample, so even an example shows the key itself in
        // brackets.
        const QString replacement = options.example && known
            ? QString::fromUtf16(known->sample)
            : QLatin1Char('[') + variableLabel(key) + QLatin1Char(']');
        body.replace(QStringLiteral("{{%1}}").arg(n), replacement);
    }
    return body;
}

QString readableTemplate(const Json &record, ReadableOptions options)
{
    return readableTemplate(templateRow(record), options);
}

} // namespace rarade::whatsapp
