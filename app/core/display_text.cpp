/*
 * Filters and shortens text one UTF-16 unit at a time, which is enough because each hidden mark is
 * a single unit.
 */
#include "app/core/display_text.h"

namespace rarade {

namespace {

bool hiddenMark(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x1F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString withoutHiddenMarks(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!hiddenMark(c)) {
            kept.append(c);
        }
    }
    return kept;
}

QString cleanDisplayName(const QString &text, qsizetype maxUnits)
{
    // Marks go before trimming: a space behind a leading mark would otherwise survive.
    QString name = withoutHiddenMarks(text).trimmed();
    if (maxUnits > 0 && name.size() > maxUnits) {
        qsizetype cut = maxUnits;
        // Half a character would show as a replacement box.
        if (name.at(cut - 1).isHighSurrogate()) {
            --cut;
        }
        name.truncate(cut);
    }
    return name;
}

} // namespace rarade
