/*
 * Settles which server may receive a sign-in for an office number. verifiedOfficeHost() checks the
 * number's form, asks the cloud directory, and searches the office network, in the stored
 * connection mode, when that gives no host. Both resolvers are handed proveOfficeIdentity()
 * wrapped in a lambda of the signature they need. A directory failure ends in a debug line,
 * whereas an abort or a failure of the local search reaches the caller.
 */
#include "app/sign_in/office_host_verification.h"

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/office/office_host_resolution.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcSignIn, "rarade.ui.signin", QtWarningMsg)

Task<QStringList> discoverIn(OfficeServerDiscovery discover, QString mode)
{
    // Calling an empty std::function would throw, so a null discovery counts as a search that
    // found nothing.
    if (!discover) {
        co_return QStringList();
    }
    co_return co_await discover(std::move(mode));
}

} // namespace

Task<> proveOfficeIdentity(
    HttpTransport &http, QString origin, QString officeNumber, OfficeIdentityOptions options)
{
    auto claims = co_await verifyOfficeIdentity(http, std::move(origin), std::move(officeNumber), options);
    Q_UNUSED(claims);
}

Task<QString> verifiedOfficeHost(
    ApiClient &api, QString officeNumber, QString typedHost, OfficeHostVerificationOptions options)
{
    // Anchored at both ends: "12345" passes, "123456" and " 12345" do not.
    static const QRegularExpression fiveDigits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{5}")));
    if (!fiveDigits.match(officeNumber).hasMatch()) {
        throw FormatError(officeSerialInvalid);
    }
    HttpTransport &http = api.http();
    const OfficeIdentityOptions identity = options.identity;
    OfficeHostResolutionOptions resolution;
    resolution.trust = identity.trust;
    resolution.timers = options.timers ? options.timers : identity.timers;

    // Kept outside the try block: C++ allows no co_await inside a handler, so the fallback has to
    // follow it.
    std::optional<QString> directoryHost;
    try {
        CloudOfficeVerification check = [&http, identity](QString origin, QString serial) {
            return proveOfficeIdentity(http, std::move(origin), std::move(serial), identity);
        };
        auto found = co_await resolveCloudOfficeHost(http, officeNumber, std::move(check), resolution);
        directoryHost = std::move(found);
    } catch (const AbortError &) {
        // Caught ahead of the general handler, so a cancelled lookup does not go on to search the
        // office network.
        throw;
    } catch (const std::exception &error) {
        // Unreachable, refused, mismatched or unproven: the office network decides.
        qCDebug(lcSignIn, "office directory gave no verified host: %s", error.what());
    }
    if (directoryHost) {
        co_return QString(*directoryHost);
    }

    auto stored = co_await api.vault().read(QString::fromLatin1(officeConnectionModeKey));
    const QString mode = stored.value_or(QStringLiteral("auto"));
    OfficeServerDiscovery discover = options.discover;
    OfficeDiscovery discoverInMode = [discover, mode] { return discoverIn(discover, mode); };
    OfficeVerification check = [&http, identity, officeNumber](QString origin) {
        return proveOfficeIdentity(http, std::move(origin), officeNumber, identity);
    };
    co_return co_await resolveLocalOfficeHost(
        std::move(discoverInMode), std::move(typedHost), std::move(check), std::move(resolution));
}

} // namespace rarade
