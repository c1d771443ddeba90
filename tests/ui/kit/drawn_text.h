#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QString>

// Pictures of a label's text: "2026-12-27" inside an Arabic line must not read "27-12-2026".
namespace rarade::test {

// text with piece marked as a left-to-right run (U+2066 … U+2069), as a writer would mark it.
inline QString markedLeftToRight(QString text, const QString &piece)
{
    return text.replace(piece, QChar(0x2066) + piece + QChar(0x2069));
}

// The label's picture with text in place of its own; the label is left as it was.
inline QImage drawnWith(QLabel *label, const QString &text)
{
    const QString own = label->text();
    label->setText(text);
    const QImage out = label->grab().toImage();
    label->setText(own);
    return out;
}

// Whether the label draws line with piece as written, the same as with piece marked left to right,
// where line unmarked would read otherwise (so the case shows the fault it guards against).
inline ::testing::AssertionResult drawsAsWritten(QLabel *label, const QString &line, const QString &piece)
{
    const QImage marked = drawnWith(label, markedLeftToRight(line, piece));
    if (drawnWith(label, line) == marked) {
        return ::testing::AssertionFailure() << "the unmarked line already reads as written";
    }
    if (label->grab().toImage() != marked) {
        return ::testing::AssertionFailure() << "shown: " << label->text().toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace rarade::test
