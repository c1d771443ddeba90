/*
 * Reads the server's answer into the values a summary prints and refuses an answer whose office or
 * date cannot be used. The date is brought to a plain ISO day here, so the printing side has no
 * time zone to think of.
 */
#include "app/branches/shared_case_summary_figures.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace rarade {

namespace {

// A value printed after its label: a text as it is, a number as written, nothing when absent.
QString printed(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (!value || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return json::asText(*value).value_or(QString());
    }
    // The JSON text of the value: the number 12 gives "12".
    return QString::fromStdString(value->dump());
}

} // namespace

std::optional<QString> sharedCaseSummaryDay(const QString &text)
{
    // Qt also reads a date from the front of a longer timestamp, so the length of 10 leaves
    // "2024-05-01T22:30:00Z" to the code below, which gives "2024-05-02" in a zone three hours
    // ahead.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid() && text.size() == 10) {
        return text;
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toLocalTime().date().toString(Qt::ISODate);
}

SharedCaseSummary SharedCaseSummary::fromJson(const Json &answer)
{
    const Json *office = json::find(answer, "office");
    const std::optional<QString> date = json::text(answer, "date");
    const std::optional<QString> day = date ? sharedCaseSummaryDay(*date) : std::nullopt;
    if (!office || !office->is_object() || !day) {
        throw FormatError("Shared case summary unreadable");
    }
    return { printed(answer, "title"), printed(answer, "number"), printed(answer, "court"),
        printed(*office, "name"), *day };
}

} // namespace rarade
