#include "app/office/device_applicant.h"

#include "app/core/display_text.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The kit has no computer or tablet glyph: the devices glyph (a screen beside a phone) stands for
// a computer and the phone's for the other handhelds.
const char *kindGlyph(DeviceKind kind)
{
    return kind == DeviceKind::phone || kind == DeviceKind::tablet ? "phone" : "devices";
}

const char *kindName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::phone:
        return "phone";
    case DeviceKind::tablet:
        return "tablet";
    case DeviceKind::computer:
        return "computer";
    case DeviceKind::unknown:
        break;
    }
    return "unknown";
}

} // namespace

QString deviceApplicantName(const Json &record, bool arabic)
{
    std::vector<const char *> keys { "user_name", "applicant_name" };
    if (json::contains(record, "username")) {
        keys.push_back("name");
    }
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

DeviceApplicantHeader::DeviceApplicantHeader(const Json &record, bool arabic, QWidget *parent)
    : DeviceApplicantHeader(DeviceApplicant::of(record, arabic), arabic, parent)
{
}

DeviceApplicantHeader::DeviceApplicantHeader(const DeviceApplicant &applicant, bool arabic, QWidget *parent)
    : QWidget(parent)
    , applicant_(applicant)
{
    setObjectName(QStringLiteral("deviceApplicantHeader"));
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *row = new WrappingRow(12, this);
    layout->addWidget(row);

    auto *name = new UserText(applicant.name, theme.text[TextRole::titleMedium], row);
    name->setObjectName(QStringLiteral("applicantName"));
    name->setTextFormat(Qt::PlainText);
    row->add(name);

    auto *chip = new QFrame(row);
    chip->setObjectName(QStringLiteral("deviceKind"));
    chip->setFrameShape(QFrame::StyledPanel);
    chip->setProperty("glyph", QString::fromLatin1(kindGlyph(applicant.kind)));
    chip->setProperty("kind", QString::fromLatin1(kindName(applicant.kind)));
    auto *chipLine = new QHBoxLayout(chip);
    chipLine->setContentsMargins(8, 2, 8, 2);
    chipLine->setSpacing(6);
    auto *icon = new QLabel(chip);
    icon->setPixmap(
        glyphIcon(outlinedIcon(kindGlyph(applicant.kind)), 18, theme.scheme.primary).pixmap(18, 18));
    chipLine->addWidget(icon);
    auto *kind = new QLabel(deviceKindText(applicant.kind, arabic), chip);
    kind->setObjectName(QStringLiteral("deviceKindText"));
    chipLine->addWidget(kind);
    row->add(chip);

    if (!applicant.serialLine.isEmpty()) {
        auto *serial = new QLabel(applicant.serialLine, this);
        serial->setObjectName(QStringLiteral("deviceSerial"));
        serial->setTextFormat(Qt::PlainText);
        serial->setTextInteractionFlags(Qt::TextSelectableByMouse);
        alignAtReadingStart(serial);
        row->add(serial);
    }
}

} // namespace rarade

#include "moc_device_applicant.cpp"
