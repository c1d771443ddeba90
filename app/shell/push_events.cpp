#include "app/shell/push_events.h"

#include <QRegularExpression>

namespace rarade {

bool validPushEvent(const QString &id)
{
    // Anchored as a whole: a bare "$" would also match before a final line break.
    static const QRegularExpression valid(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return valid.match(id).hasMatch();
}

} // namespace rarade
