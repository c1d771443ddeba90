/*
 * Obtains a pairing link and turns it into a QR symbol in one coroutine. Unless the role is the
 * platform owner, it first awaits the password and posts it to confirm the account; the link is
 * requested only after that succeeded. The view reads busy, error and symbol on changed(), sent
 * once before the requests and once after them.
 */
#include "app/office/mobile_install_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"

namespace rarade {

MobileInstallController::MobileInstallController(
    PageContext context, AskPassword askPassword, QObject *parent)
    : PageController(std::move(context), parent)
    , askPassword_(std::move(askPassword))
{
}

Task<> MobileInstallController::create()
{
    if (busy_) {
        co_return;
    }
    AppSession &session = context().session();
    const bool platformOwner = session.role() == QLatin1String("PLATFORM_OWNER");
    QString password;
    if (!platformOwner) {
        auto typed = co_await untilClosed(askPassword_());
        if (!typed) {
            // Cancelled before any state was touched, so an earlier symbol stays on display.
            co_return;
        }
        password = std::move(*typed);
    }
    busy_ = true;
    error_.clear();
    // Dropped before the request, so a failure leaves no old code to scan.
    symbol_.reset();
    Q_EMIT changed();
    try {
        if (!platformOwner) {
            // As typed: a password may begin or end with a space.
            const Json reauth { { "password", json::toStd(password) } };
            ApiClient::WriteOptions reauthOptions;
            reauthOptions.abort = abortSignal();
            co_await session.api().post(QStringLiteral("/auth/reauth"), reauth, std::move(reauthOptions));
        }
        password.fill(QChar(u'\0'));
        password.clear();
        ApiClient::WriteOptions linkOptions;
        linkOptions.abort = abortSignal();
        const Json answer = co_await session.api().post(
            QStringLiteral("/office-pairing/mobile-link"), Json::object(), std::move(linkOptions));
        const auto url = json::text(answer, "url");
        if (url) {
            symbol_ = QrSymbol::encode(url->toUtf8());
        }
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
    } catch (const FormatError &) {
        // A link too long for any symbol reads as no link: nothing to scan.
    }
    // Repeated for the path where the confirmation failed and the clearing inside the try was
    // skipped.
    password.fill(QChar(u'\0'));
    password.clear();
    busy_ = false;
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_mobile_install_controller.cpp"
