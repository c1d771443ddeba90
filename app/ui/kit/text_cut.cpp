#include "app/ui/kit/text_cut.h"

#include <QVariant>
#include <QWidget>

namespace rarade::text_cut {

bool cut(const QString &text)
{
    return text.size() > shownLength;
}

QString shown(const QString &text)
{
    if (!cut(text)) {
        return text;
    }
    qsizetype end = shownLength;
    if (text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end) + QChar(0x2026);
}

void keepFull(QWidget *widget, const QString &text)
{
    if (!cut(text)) {
        return;
    }
    widget->setToolTip(text);
    widget->setProperty("fullText", text);
}

} // namespace rarade::text_cut
