#pragma once

#include "app/core/json.h"

#include <QString>

// Who asks to join the office and from which device: the heading of a device row, a registration
// request and the decisions taken on them. The owner approves a person and a machine at once, so
// both are named before any button.
namespace rarade {

enum class DeviceKind { phone, tablet, computer, unknown };

// The applicant's display name: "user_name", "applicant_name", then "name" only for a record that
// has a "username" key (a user record; a device row's "name" is the machine's). Cleaned of control
// and bidirectional marks after the emptiness test, so a name made only of marks stays empty.
// "اسم المحامي غير متاح" / "Lawyer name unavailable" when no key gives a text.
QString deviceApplicantName(const Json &record, bool arabic);

// What the header draws, read once from the record.
struct DeviceApplicant {
    QString name;
    DeviceKind kind = DeviceKind::unknown;
    // The serial line ("Serial number: ..." or "App installation ID: ..."); empty: none shown.
    QString serialLine;

    static DeviceApplicant of(const Json &record, bool arabic);
};

// The kind as the chip names it.
QString deviceKindText(DeviceKind kind, bool arabic);

} // namespace rarade
