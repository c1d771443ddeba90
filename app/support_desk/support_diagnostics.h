#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// The pieces of the support centre's consented connection and device test that need no page: the
// policy's check, the first measurements, the local-only report, and the lines of a report's card
// and of the server's health card as the page draws them.
namespace rarade {

class Strings;

namespace support_diagnostics {

inline constexpr int probes = 3;
inline constexpr int historyLength = 20;
inline constexpr qint64 uploadBytes = 262144;
inline constexpr std::chrono::milliseconds sampleLimit = std::chrono::seconds(5);
inline constexpr double shortestDurationMs = 0.001;
inline constexpr double longestDurationMs = 60000;

// The retention in days of a policy: an integer (not a fraction) from 1 to 90, else none.
std::optional<int> retentionDays(const Json &policy);
// "device_class" to "tls_ms", for the principal's device (none: signed out).
Json firstMeasurements(const std::optional<Json> &principal);
// The elapsed microseconds as milliseconds held to the transfers' range.
double transferMs(std::chrono::microseconds elapsed);
// The page's own report of measurements the server did not store.
Json localOnlyReport(Json metrics);

// A value in its plain text form: integers in decimal, fractions in their shortest exact form, a
// list in brackets with ", " between its elements; "UNAVAILABLE"'s text for none or null.
QString plainText(const Strings &strings, const Json *value);

// The lines of one report's card, in their order.
struct ReportCard {
    QString heading;
    bool localOnly = false;
    QString localOnlyText;
    QString causeStatus;
    QString probableCause;
    QString confidence;
    QStringList actions;
    QString support;
    QStringList throughput;
    QStringList measurements;
    QString retention;
    std::optional<QString> expires;
};
// A "diagnosis" or "metrics" that is not an object, or "action_codes" that is not a list, reads as
// empty there.
ReportCard reportCard(const Strings &strings, const Json &report);
// A stored report's title in the history: its "created_at", empty when absent.
QString historyTitle(const Strings &strings, const Json &report);

// The health card's lines under its heading: the five components, then the application's figures.
QStringList healthLines(const Strings &strings, const Json &health);

// Completes once the widget's next paint has happened after asking it for one; never when it is
// not shown.
Task<> nextPaint(QWidget *widget);

} // namespace support_diagnostics

} // namespace rarade
