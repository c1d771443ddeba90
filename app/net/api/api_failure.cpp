#include "app/net/api/api_failure.h"

#include "app/core/abort.h"

namespace rarade {

namespace {

// Network down and network unreachable on macOS, Linux and Windows: mapped on every platform, since
// the codes do not overlap with other meanings in any of them.
bool networkDown(int osError)
{
    return osError == 50 || osError == 100 || osError == 10050;
}

bool networkUnreachable(int osError)
{
    return osError == 51 || osError == 101 || osError == 10051;
}

ApiFailure offline(const char *messageKey)
{
    return ApiFailure(QStringLiteral("offline"), { .messageKey = QString::fromLatin1(messageKey) });
}

} // namespace

ApiFailure::ApiFailure(const QString &code)
    : ApiFailure(code, Details {})
{
}

ApiFailure::ApiFailure(const QString &code, Details details)
    : Error(code.toStdString())
    , code_(code)
    , details_(std::move(details))
{
}

ApiFailure ApiFailure::transport(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TlsHandshakeError &) {
        return offline("connectionSecurityFailed");
    } catch (const TimeoutError &) {
        return offline("officeConnectionTimedOut");
    } catch (const SocketError &socket) {
        if (networkDown(socket.osError())) {
            return offline("deviceNetworkDown");
        }
        if (networkUnreachable(socket.osError())) {
            return offline("officeNetworkUnreachable");
        }
        return offline("offline");
    } catch (const AbortError &) {
        // Work its caller aborted ends as such, not as a lost connection.
        throw;
    } catch (const ClientError &) {
        return offline("offline");
    } catch (...) {
        // Not a network error (a format or state error, an ApiFailure, a bug): it goes on unchanged.
        throw;
    }
}

ApiFailure ApiFailure::unauthorized()
{
    return ApiFailure(QStringLiteral("unauthorized"), { .status = 403, .contextChanged = true });
}

ApiFailure ApiFailure::invalidResponse()
{
    return ApiFailure(QStringLiteral("invalid_response"));
}

} // namespace rarade
