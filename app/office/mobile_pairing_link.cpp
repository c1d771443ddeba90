/*
 * Turns a text into a normalised pairing link with its server and token, or into nothing. A
 * download form is first rewritten as a deep link and then goes through the same reader as a deep
 * link that came in directly, so both meet the same checks on server and token. The functions keep
 * no state between calls; the one shared object is the broadcast at the end, which does no
 * checking itself.
 */
#include "app/office/mobile_pairing_link.h"

#include "app/core/url.h"

#include <QRegularExpression>
#include <QUrl>

namespace rarade {

namespace {

constexpr qsizetype maxLinkLength = 4096;

bool isToken(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    return pattern.match(text).hasMatch();
}

bool isScheme(const QUrl &url, QLatin1String scheme)
{
    return url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}

// Scheme, host and a port other than the scheme's own.
QString originOf(const QUrl &url)
{
    // Scheme and host go to lower case, port 443 is dropped and another, such as 8443, is kept, so
    // different spellings of one office give one origin.
    QUrl origin;
    origin.setScheme(url.scheme().toLower());
    origin.setHost(url.host().toLower());
    if (url.port() != -1 && url.port() != 443) {
        origin.setPort(url.port());
    }
    return origin.toString(QUrl::FullyEncoded);
}

bool isDownloadForm(const QUrl &url)
{
    return isScheme(url, QLatin1String("https")) && !url.host().isEmpty() && url.userInfo().isEmpty()
        && url.path(QUrl::FullyEncoded) == QLatin1String("/mobile/install") && !url.hasQuery()
        && url.hasFragment() && isToken(url.fragment(QUrl::FullyEncoded));
}

// A server may carry a port and a lone slash but no other path, user info, query or fragment,
// because the resolver appends its own path to this text.
bool isOfficeServer(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString path = url.path(QUrl::FullyEncoded);
    return url.isValid() && isScheme(url, QLatin1String("https")) && !url.host().isEmpty()
        && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (path.isEmpty() || path == QLatin1String("/"));
}

// Query-component decoding: "+" is a space, then percent escapes.
QString queryComponent(QString text)
{
    // The order matters: an escaped plus, %2B, is decoded only after this step and so stays a
    // plus.
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

std::optional<MobilePairing> readDeepLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !isScheme(url, QLatin1String("zirorevavoz"))
        || url.host().compare(QLatin1String("join"), Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty()
        || url.hasFragment() || !url.hasQuery()) {
        return std::nullopt;
    }
    std::optional<QString> server;
    std::optional<QString> token;
    // A repeated key takes its last value and unknown keys are skipped. A key without an equals
    // sign gets a null value, which the checks after the loop refuse.
    for (const QString &piece : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const QString key = queryComponent(equals < 0 ? piece : piece.left(equals));
        const QString value = equals < 0 ? QString() : queryComponent(piece.mid(equals + 1));
        if (key == QLatin1String("server")) {
            server = value;
        } else if (key == QLatin1String("token")) {
            token = value;
        }
    }
    if (!server || !token || !isOfficeServer(*server) || !isToken(*token)) {
        return std::nullopt;
    }
    return MobilePairing { text, *server, *token };
}

} // namespace

std::optional<MobilePairing> readMobilePairing(const QString &text)
{
    if (text.size() > maxLinkLength) {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    if (isDownloadForm(url)) {
        const QString deepLink = QStringLiteral("zirorevavoz://join?server=")
            + QString::fromLatin1(url::percentEncode(originOf(url))) + QStringLiteral("&token=")
            + QString::fromLatin1(url::percentEncode(url.fragment(QUrl::FullyEncoded)));
        return readDeepLink(deepLink);
    }
    return readDeepLink(text);
}

std::optional<QString> parseOfficeInvitation(const QString &text)
{
    auto pairing = readMobilePairing(text);
    if (!pairing) {
        return std::nullopt;
    }
    return std::move(pairing->link);
}

// A text posted while nothing is connected is lost, since no copy is kept.
OfficeQrLinks &officeQrLinks()
{
    // Outlives the application object, which may go first at exit.
    static OfficeQrLinks *links = new OfficeQrLinks;
    return *links;
}

} // namespace rarade

#include "moc_mobile_pairing_link.cpp"
