/*
 * Matches host names and addresses by their fixed form alone; nothing is looked up and no state is
 * kept.
 */
#include "app/net/office/office_hosts.h"

#include <QAbstractSocket>

namespace rarade {

bool managedOfficeHost(QStringView host)
{
    static constexpr QStringView prefix = u"rarade-";
    static constexpr QStringView suffix = u".local";
    constexpr qsizetype digits = 32;
    // The length test, 7 + 32 + 6 = 45, also guarantees that exactly 32 characters lie between
    // prefix and suffix.
    if (host.size() != prefix.size() + digits + suffix.size() || !host.startsWith(prefix)
        || !host.endsWith(suffix)) {
        return false;
    }
    for (const QChar c : host.mid(prefix.size(), digits)) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f'))) {
            return false;
        }
    }
    return true;
}

bool privateOfficePeer(const QHostAddress &address)
{
    // protocol() is IPv6 for "::ffff:10.0.0.1": such an address is refused like any other IPv6 one.
    if (address.protocol() != QAbstractSocket::IPv4Protocol) {
        return false;
    }
    const quint32 ip = address.toIPv4Address();
    const quint32 first = ip >> 24;
    const quint32 second = (ip >> 16) & 0xff;
    return first == 10 || (first == 172 && second >= 16 && second <= 31) || (first == 192 && second == 168);
}

} // namespace rarade
