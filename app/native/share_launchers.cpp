/*
 * Builds the addresses for WhatsApp and for mail and hands them to a LinkOpener, the desktop's
 * when none is given. WhatsApp first needs a worker's answer on whether a program handles its
 * scheme; mail goes out directly. Both report an opener that started nothing as LinkHandlerFailed.
 */
#include "app/native/share_launchers.h"

#include "app/native/desktop_open.h"

#include <QUrl>

#include <optional>

namespace rarade::native {

namespace {

void openOrFail(const LinkOpener &opener, const QUrl &url)
{
    const LinkOpener open = opener ? opener : desktopLinkOpener();
    if (!open(url)) {
        throw LinkHandlerFailed();
    }
}

} // namespace

QByteArray encodeUriComponent(const QString &text)
{
    static const QByteArray hex = QByteArrayLiteral("0123456789ABCDEF");
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // char may be signed; without the cast a byte above 0x7F could be negative and give a
        // wrong index into hex.
        const auto b = static_cast<unsigned char>(c);
        const bool kept = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || QByteArrayView("-_.!~*'()").contains(c);
        if (kept) {
            out.append(c);
        } else {
            out.append('%');
            // High half first: a space (0x20) becomes %20, and "é", two bytes in UTF-8, becomes
            // %C3%A9.
            out.append(hex.at(b >> 4));
            out.append(hex.at(b & 0xF));
        }
    }
    return out;
}

Task<> openWhatsAppApplication(LauncherOptions options)
{
    const QString xdgMime = options.xdgMime;
    auto job
        = [xdgMime] { return queryDefaultProgram(xdgMime, QStringLiteral("x-scheme-handler/whatsapp")); };
    const std::optional<QString> handler = co_await runOnWorker(std::move(job));
    // No value means the query itself failed; an empty text means it ran and found no handler,
    // which leads to the web client.
    if (!handler) {
        throw WhatsAppQueryFailed();
    }
    if (handler->isEmpty()) {
        co_await openPublicLink(QString::fromLatin1(whatsAppWebRoot), options.opener);
        co_return;
    }
    // Not sent through openPublicLink, which accepts https addresses only.
    openOrFail(options.opener, QUrl(QStringLiteral("whatsapp://")));
}

Task<> openClientEmail(QString body, LinkOpener opener)
{
    // Encoding the body turns "&" into %26, so its text cannot start another mailto field.
    const QByteArray address = "mailto:?subject=" + encodeUriComponent(QString::fromLatin1(shareMailSubject))
        + "&body=" + encodeUriComponent(body);
    // Strict parsing keeps the bytes as built; the opener gets them back unchanged.
    openOrFail(opener, QUrl::fromEncoded(address, QUrl::StrictMode));
    co_return;
}

} // namespace rarade::native
