#include "app/ui/kit/bidi_text.h"

#include <algorithm>

namespace rarade {

QString isolatedNumbers(const QString &text)
{
    const auto separator = [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(':')
            || c == QLatin1Char('/');
    };
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            out.append(text[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < text.size()
            && (text[end].isDigit()
                || (separator(text[end]) && end + 1 < text.size() && text[end + 1].isDigit()))) {
            ++end;
        }
        const QString run = text.mid(i, end - i);
        const bool plain = std::none_of(run.begin(), run.end(), separator);
        // A lone number reads right already; a run with separators is what the layout turns around.
        out.append(plain ? run : QChar(0x2066) + run + QChar(0x2069));
        i = end;
    }
    return out;
}

QString writtenNumbers(const QString &text, bool arabic)
{
    return arabic ? isolatedNumbers(text) : text;
}

QString isolatedRun(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace rarade
