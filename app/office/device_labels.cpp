/*
 * Turns the fields of a device record into a group name, a label, a kind and a readable time. The
 * group is one of three fixed words that other code compares exactly, while the label is the same
 * decision worded for the reader. Fields are read through forms::textForm, and the functions keep
 * no state besides constant tables.
 */
#include "app/office/device_labels.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QRegularExpression>

#include <array>

namespace rarade {

namespace {

QString lowered(const Json &device, const char *key)
{
    return forms::textForm(json::find(device, key)).toLower();
}

// Matches parts of the text, so an os such as "windows 11" or "macos" is recognised. The parts
// must be lower case, as lowered() makes the text.
bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (text.contains(QLatin1String(part))) {
            return true;
        }
    }
    return false;
}

} // namespace

QString deviceApprovalGroup(const Json &device)
{
    if (!forms::textForm(json::find(device, "revoked_at")).isEmpty()) {
        return QStringLiteral("revoked");
    }
    // The comparison is exact: "approved" passes, while "Approved" falls through to "revoked".
    const QString status = forms::textForm(json::find(device, "status"));
    if (status == QLatin1String("approved") || status == QLatin1String("pending")) {
        return status;
    }
    return QStringLiteral("revoked");
}

QString deviceApprovalLabel(const Json &device, bool arabic)
{
    const QString group = deviceApprovalGroup(device);
    if (group == QLatin1String("approved")) {
        return inlineText(arabic, "معتمد", "Approved");
    }
    if (group == QLatin1String("pending")) {
        return inlineText(arabic, "بانتظار الاعتماد", "Awaiting approval");
    }
    return inlineText(arabic, "غير معتمد", "Not approved");
}

QString deviceTypeLabel(const Json &device, bool arabic)
{
    const QString kind = lowered(device, "device_type");
    const QString os = lowered(device, "os");
    // The tablet test must come first, or a tablet whose os is "android" would be called a phone
    // below.
    if (kind == QLatin1String("tablet")) {
        return inlineText(arabic, "جهاز لوحي", "Tablet");
    }
    // The os can decide against the kind here: "desktop" with "android" is a phone, because this
    // test runs before the computer one.
    if (kind == QLatin1String("phone") || containsAny(os, { "android", "ios" })) {
        return inlineText(arabic, "هاتف", "Phone");
    }
    if (kind == QLatin1String("desktop") || kind == QLatin1String("computer")
        || kind == QLatin1String("laptop") || containsAny(os, { "windows", "linux", "mac" })) {
        return inlineText(arabic, "كمبيوتر", "Computer");
    }
    return inlineText(arabic, "نوع الجهاز غير محدد", "Device type unavailable");
}

QString formatDeviceActivity(const Json *value, bool arabic)
{
    return formatDeviceActivity(forms::textForm(value), arabic);
}

QString formatDeviceActivity(const QString &value, bool arabic)
{
    static const QString dash = QStringLiteral("—");
    QString text = value.trimmed();
    if (text.isEmpty()) {
        return dash;
    }
    // The server writes UTC without a zone at times; Qt would read such a time as local.
    static const QRegularExpression zoned(QStringLiteral("([Zz]|[+-]\\d{2}:\\d{2})$"));
    // "2026-03-05T10:07" becomes "2026-03-05T10:07Z", while an ending such as "+03:00" is left
    // alone.
    if (!zoned.match(text).hasMatch()) {
        text += QLatin1Char('Z');
    } else if (text.endsWith(QLatin1Char('z'))) {
        text.back() = QLatin1Char('Z');
    }
    const QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return dash;
    }
    static const std::array<const char *, 12> arabicMonths { "يناير", "فبراير", "مارس", "أبريل", "مايو",
        "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر" };
    static const std::array<const char *, 12> englishMonths { "January", "February", "March", "April", "May",
        "June", "July", "August", "September", "October", "November", "December" };
    // Day, month and hour must all come from the converted time: 22:30 UTC on 5 March is 01:30 on
    // 6 March three hours east.
    const QDateTime local = instant.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    // QString::number, not the locale: the digits stay Western in Arabic too.
    const auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    // QDate counts months from 1 and the tables from 0. The validity check above keeps the index
    // within 0 to 11.
    const size_t month = size_t(day.month() - 1);
    return two(day.day()) + QLatin1Char('/')
        + QString::fromUtf8(arabic ? arabicMonths[month] : englishMonths[month]) + QLatin1Char('/')
        + QString::number(day.year()) + QStringLiteral("  ") + two(time.hour()) + QLatin1Char(':')
        + two(time.minute());
}

} // namespace rarade
