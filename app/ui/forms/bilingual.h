#pragma once

#include <QString>

// The forms' fixed bilingual texts, chosen by the language flag.
namespace rarade::forms {

inline QString bilingual(bool arabic, const char16_t *arabicText, const char16_t *englishText)
{
    return QString::fromUtf16(arabic ? arabicText : englishText);
}

} // namespace rarade::forms
