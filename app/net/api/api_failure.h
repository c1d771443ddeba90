#pragma once

#include "app/core/errors.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The one failure type of everything a user may be told about: refused or failed server requests,
// lost connections, and the client's own checks. Pages choose their text from messageKey, code and
// status. Immutable; what() is the code.
namespace rarade {

class ApiFailure : public Error {
public:
    struct Details {
        std::optional<QString> messageKey;
        std::optional<QString> traceId;
        std::optional<int> status;
        QStringList fields;
        QStringList unsupportedFields;
        // Raised by the client's own request-context check, never by a server's answer.
        bool contextChanged = false;
    };

    explicit ApiFailure(const QString &code);
    ApiFailure(const QString &code, Details details);

    const std::optional<QString> &messageKey() const { return details_.messageKey; }
    const QString &code() const { return code_; }
    const std::optional<QString> &traceId() const { return details_.traceId; }
    const std::optional<int> &status() const { return details_.status; }
    const QStringList &fields() const { return details_.fields; }
    const QStringList &unsupportedFields() const { return details_.unsupportedFields; }
    // True for the failure of the request-context check: the sign-in, office, server or generation
    // changed on the way. It carries status 403 like a server's refusal but says nothing about the
    // request itself, so a journalled write failing with it stays pending.
    bool contextChanged() const { return details_.contextChanged; }

    // The failure for an error raised below the request road (socket, TLS, time limit, HTTP client):
    // code "offline" with the message key of the error's kind. An AbortError is rethrown unchanged,
    // and so is anything that is not a network error (a bug).
    static ApiFailure transport(std::exception_ptr error);

    // The constants the client raises itself.
    static ApiFailure unauthorized(); // "unauthorized", status 403, contextChanged
    static ApiFailure invalidResponse(); // "invalid_response", no status

private:
    QString code_;
    Details details_;
};

} // namespace rarade
