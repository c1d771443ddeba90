#include "app/administration/owner_phone.h"

#include "app/administration/governance_forms.h"
#include "app/core/baisa_amounts.h"
#include "app/net/api/api_failure.h"

#include <QRegularExpression>

namespace rarade {

QString normalizeOwnerPhone(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[ \\-()]"));
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression e164(
        QRegularExpression::anchoredPattern(QStringLiteral("\\+[1-9][0-9]{7,14}")));
    QString phone = asciiDigits(text);
    phone.remove(separators);
    // [0-9], not \d, which would also take digits of other scripts.
    if (!e164.match(phone).hasMatch()) {
        throw governance::invalidInput();
    }
    return phone;
}

} // namespace rarade
