/*
 * Turns JSON values and times into short texts for display, with one dash standing for a value
 * that is absent or of the wrong type. The three size functions share one scaling loop and differ
 * in base, unit names and decimals. The JSON form of localTime takes its text from plain and hands
 * the parsed time to the QDateTime form.
 */
#include "app/platform/platform_formats.h"

#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <array>
#include <cmath>

namespace rarade::platform_formats {

namespace {

struct Scaled {
    double value;
    int unit;
};

// Divides by base while the value is at least base, at most four times.
Scaled scale(double value, double base)
{
    int unit = 0;
    // The limit of four keeps unit a valid index into the five-name tables: 5e15 in base 1,000
    // stops at 5000 with unit 4, "5000.0 TB". Negative values never enter the loop and stay in
    // bytes.
    while (value >= base && unit < 4) {
        value /= base;
        ++unit;
    }
    return { value, unit };
}

constexpr std::array<const char *, 5> binaryUnits { "B", "KiB", "MiB", "GiB", "TiB" };
constexpr std::array<const char *, 5> decimalUnits { "B", "KB", "MB", "GB", "TB" };

QString withUnit(const QString &figure, const char *unit)
{
    return figure + u' ' + QLatin1String(unit);
}

} // namespace

QString missing()
{
    return QStringLiteral("—");
}

QString plain(const Json *value)
{
    if (!value || value->is_null()) {
        return missing();
    }
    if (value->is_string()) {
        return json::fromStd(value->get_ref<const std::string &>());
    }
    return QString::fromUtf8(json::compact(*value));
}

QString readableBytes(const Json &value)
{
    if (!value.is_number()) {
        return missing();
    }
    const Scaled scaled = scale(value.get<double>(), 1024);
    return withUnit(QString::number(scaled.value, 'f', 1), binaryUnits[size_t(scaled.unit)]);
}

QString cloudStorageBytes(const Json &value)
{
    if (!value.is_number()) {
        return missing();
    }
    const Scaled scaled = scale(value.get<double>(), 1000);
    return withUnit(QString::number(scaled.value, 'f', 1), decimalUnits[size_t(scaled.unit)]);
}

QString amount(const Json &value)
{
    if (!value.is_number()) {
        return missing();
    }
    const Scaled scaled = scale(value.get<double>(), 1000);
    // Judged on the scaled figure before rounding: 3e12 gives "3 TB", but 2,999,999,999 is not
    // whole and prints as "3.00 GB".
    const bool whole = std::floor(scaled.value) == scaled.value;
    return withUnit(QString::number(scaled.value, 'f', whole ? 0 : 2), decimalUnits[size_t(scaled.unit)]);
}

QString localTime(const Json *value, bool arabic)
{
    if (!value || value->is_null()) {
        return missing();
    }
    // Text that is no ISO date parses to an invalid QDateTime, which the other overload turns into
    // the dash.
    return localTime(QDateTime::fromString(plain(value), Qt::ISODateWithMs), arabic);
}

QString localTime(const QDateTime &time, bool arabic)
{
    if (!time.isValid()) {
        return missing();
    }
    // The format's own digits are Western in both languages.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm")) + u' '
        + inlineText(arabic, u"بتوقيت الجهاز", u"local time");
}

} // namespace rarade::platform_formats
