#include "app/branches/unified_branch_colour.h"

#include "app/ui/form_labels.h"

#include <array>

namespace rarade::branch_colour {

namespace {

// The shade 700 of each hue, in the hues' order: the same in both palettes, as a branch is the
// same branch in both.
constexpr std::array<QRgb, hueCount> shades {
    0xFFD32F2F, // red
    0xFFC2185B, // pink
    0xFF7B1FA2, // purple
    0xFF512DA8, // deep purple
    0xFF303F9F, // indigo
    0xFF1976D2, // blue
    0xFF0288D1, // light blue
    0xFF0097A7, // cyan
    0xFF00796B, // teal
    0xFF388E3C, // green
    0xFF689F38, // light green
    0xFFAFB42B, // lime
    0xFFFBC02D, // yellow
    0xFFFFA000, // amber
    0xFFF57C00, // orange
    0xFFE64A19, // deep orange
    0xFF5D4037, // brown
    0xFF455A64, // blue grey
};

} // namespace

QString serialText(const Json &record)
{
    const Json *serial = json::find(record, "source_serial");
    if (!serial || serial->is_null()) {
        return QStringLiteral("null");
    }
    return forms::isScalar(serial) ? forms::textForm(serial) : QString::fromUtf8(json::compact(*serial));
}

std::int64_t hash(const QString &serial)
{
    // Unsigned, so that the overflow keeps the low bits, which are all that count.
    std::uint64_t h = 0;
    for (const QChar unit : serial) {
        h = 31 * h + unit.unicode();
    }
    return std::int64_t(h & 0x7FFFFFFFu);
}

int index(const Json &record)
{
    return int(hash(serialText(record)) % hueCount);
}

QColor shade(int index)
{
    return QColor::fromRgba(shades.at(size_t(index)));
}

} // namespace rarade::branch_colour
