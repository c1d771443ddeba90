#include "app/ui/kit/bidi_text.h"

#include <algorithm>

namespace rarade {

namespace {

// The text with each run of digits and its inner separators between open and close.
QString heldNumbers(const QString &text, QChar open, QChar close)
{
    const auto separator = [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(':')
            || c == QLatin1Char('/');
    };
    // The end of the run of digits and inner separators that starts at from.
    const auto runEnd = [&text, &separator](qsizetype from) {
        qsizetype end = from;
        while (end < text.size()
            && (text[end].isDigit()
                || (separator(text[end]) && end + 1 < text.size() && text[end + 1].isDigit()))) {
            ++end;
        }
        return end;
    };
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            out.append(text[i++]);
            continue;
        }
        qsizetype end = runEnd(i);
        // A date and its time are one run: apart, a right-to-left line puts the time first.
        // Looked for inside the run alone: a search to the end of a long text for every run would
        // take the square of its length.
        const auto has = [&text](qsizetype from, qsizetype to, QLatin1Char c) {
            return std::find(text.begin() + from, text.begin() + to, QChar(c)) != text.begin() + to;
        };
        if (end + 1 < text.size() && text[end] == QLatin1Char(' ') && text[end + 1].isDigit()
            && (has(i, end, QLatin1Char('-')) || has(i, end, QLatin1Char('/')))) {
            const qsizetype time = runEnd(end + 1);
            if (has(end + 1, time, QLatin1Char(':'))) {
                end = time;
            }
        }
        const QString run = text.mid(i, end - i);
        const bool plain = std::none_of(run.begin(), run.end(), separator);
        // A lone number reads right already; a run with separators is what the layout turns around.
        out.append(plain ? run : open + run + close);
        i = end;
    }
    return out;
}

} // namespace

QString isolatedNumbers(const QString &text)
{
    return heldNumbers(text, QChar(0x2066), QChar(0x2069));
}

QString embeddedNumbers(const QString &text)
{
    return heldNumbers(text, QChar(0x202A), QChar(0x202C));
}

QString writtenNumbers(const QString &text, bool arabic)
{
    return arabic ? isolatedNumbers(text) : text;
}

QString isolatedLeftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

QString isolatedRun(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace rarade
