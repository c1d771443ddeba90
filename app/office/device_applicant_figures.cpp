/*
 * Reads a server record into the name, kind and serial line that the applicant heading draws, and
 * words the kind for its chip. DeviceApplicant::of() gathers the three values and leaves the name
 * to deviceApplicantName(). No state is kept between calls; a name that cannot be found becomes a
 * fallback text, and an unmatched type becomes the unknown kind.
 */
#include "app/office/device_applicant_figures.h"

#include "app/core/display_text.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

QString deviceApplicantName(const Json &record, bool arabic)
{
    std::vector<const char *> keys { "user_name", "applicant_name" };
    if (json::contains(record, "username")) {
        keys.push_back("name");
    }
    // The first key with a text wins. With "user_name" holding only spaces and "applicant_name"
    // holding "Sara", the first trims to empty and is passed over, and "Sara" is returned.
    for (const char *key : keys) {
        const QString value = forms::textForm(json::find(record, key)).trimmed();
        if (!value.isEmpty()) {
            return withoutHiddenMarks(value);
        }
    }
    return inlineText(arabic, "اسم المحامي غير متاح", "Lawyer name unavailable");
}

DeviceApplicant DeviceApplicant::of(const Json &record, bool arabic)
{
    DeviceApplicant applicant;
    applicant.name = deviceApplicantName(record, arabic);
    const QString type = json::textOr(record, "device_type");
    // Exact: "Phone" is no kind the server writes.
    applicant.kind = type == u"phone" ? DeviceKind::phone
        : type == u"tablet"           ? DeviceKind::tablet
        : type == u"computer"         ? DeviceKind::computer
                                      : DeviceKind::unknown;
    const QString serial = json::textOr(record, "device_serial");
    if (!serial.isEmpty()) {
        // Just the exact source "hardware" earns the serial number label; a serial of another
        // source is presented as the app's installation ID, so it is not mistaken for the
        // machine's own number.
        const bool hardware = json::textOr(record, "serial_source") == u"hardware";
        applicant.serialLine = (hardware ? inlineText(arabic, "الرقم التسلسلي: ", "Serial number: ")
                                         : inlineText(arabic, "رقم تثبيت التطبيق: ", "App installation ID: "))
            + (arabic ? isolatedLeftToRight(serial) : serial);
    }
    return applicant;
}

QString deviceKindText(DeviceKind kind, bool arabic)
{
    switch (kind) {
    case DeviceKind::phone:
        return inlineText(arabic, "هاتف", "Phone");
    case DeviceKind::tablet:
        return inlineText(arabic, "تابلت", "Tablet");
    case DeviceKind::computer:
        return inlineText(arabic, "كمبيوتر", "Computer");
    case DeviceKind::unknown:
        break;
    }
    return inlineText(arabic, "نوع جهاز غير محدد", "Device type unavailable");
}

} // namespace rarade
