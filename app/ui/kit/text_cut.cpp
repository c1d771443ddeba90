/*
 * Shortens long texts for display and keeps the whole on the widget. shown and keepFull share the
 * test in cut, so they agree when given the same length.
 */
#include "app/ui/kit/text_cut.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace rarade::text_cut {

bool cut(const QString &text, qsizetype length)
{
    return text.size() > length;
}

QString shown(const QString &text, qsizetype length)
{
    if (!cut(text, length)) {
        return text;
    }
    qsizetype end = length;
    // If the 2000th character opens a surrogate pair, 1999 are kept.
    if (text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end) + QChar(0x2026);
}

void keepFull(QWidget *widget, const QString &text, qsizetype length)
{
    if (!cut(text, length)) {
        return;
    }
    widget->setToolTip(text);
    widget->setProperty("fullText", text);
}

void showLine(QLabel *label, const QString &text)
{
    label->setText(shown(text, lineLength));
    keepFull(label, text, lineLength);
}

} // namespace rarade::text_cut
