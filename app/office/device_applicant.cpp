/*
 * Builds the heading widget in one pass: a wrapping row with the applicant's name, a chip for the
 * device kind and, where there is one, the serial line. The constructor taking a JSON record first
 * reads it into a DeviceApplicant and then delegates to the other, so both ways of construction
 * draw the same thing. Nothing here redraws after construction, so a changed record needs a new
 * widget.
 */
#include "app/office/device_applicant.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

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

// Fixed English words for the chip's "kind" property, the same in both languages; the text the
// user reads comes from deviceKindText().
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
    // Plain text, so a name that happens to hold markup is shown letter for letter instead of
    // being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    row->add(name);

    auto *chip = new QFrame(row);
    chip->setObjectName(QStringLiteral("deviceKind"));
    chip->setFrameShape(QFrame::StyledPanel);
    // The pixmap and the translated label do not tell which glyph or kind was chosen, so both are
    // also kept as properties that can be read back in either language.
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

    // Without a serial line no label is made at all, so a search for "deviceSerial" then finds
    // nothing.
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
