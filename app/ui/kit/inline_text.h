#pragma once

#include <QString>

// The pairs of fixed texts a page writes inline in both languages, chosen by the reader's language.
// Office terminology applies only to catalog keys (Strings), never to these.
namespace rarade {

inline QString inlineText(bool arabic, const char *arabicText, const char *englishText)
{
    return QString::fromUtf8(arabic ? arabicText : englishText);
}

inline QString inlineText(bool arabic, const char16_t *arabicText, const char16_t *englishText)
{
    return QString::fromUtf16(arabic ? arabicText : englishText);
}

} // namespace rarade
