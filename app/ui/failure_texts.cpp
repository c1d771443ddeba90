#include "app/ui/failure_texts.h"

#include <QRegularExpression>

#include <array>

namespace rarade::forms {

namespace {

struct FixedText {
    const char *code;
    const char *key;
};

// Codes whose text office terms never replace: read from the built-in tables, not through the
// overrides.
constexpr std::array kFixedTexts {
    FixedText { "judgment_details_required", "judgmentDetailsRequired" },
    FixedText { "local_domain_upgrade_pending", "localDomainUpgradePending" },
    FixedText { "local_intercom_unavailable", "localIntercomUnavailable" },
    FixedText { "write_saved_pending", "writeSavedPending" },
    FixedText { "write_body_pending", "writeBodyPending" },
    FixedText { "local_backup_unavailable", "localBackupUnavailable" },
    FixedText { "local_write_unavailable", "localWriteUnavailable" },
    FixedText { "local_write_uncertain", "localWriteUncertain" },
};

struct CodeKey {
    const char *code;
    const char *key;
};

constexpr std::array kCodeKeys {
    CodeKey { "offline", "offline" },
    CodeKey { "unauthorized", "unauthorized" },
    CodeKey { "forbidden", "unauthorized" },
    CodeKey { "device_pending", "deviceRegistered" },
    CodeKey { "device_not_approved", "deviceRegistered" },
    CodeKey { "user_device_limit_reached", "userDeviceLimitReached" },
    CodeKey { "user_device_total_limit_reached", "userDeviceTotalLimitReached" },
    CodeKey { "office_user_limit_reached", "officeUserLimitReached" },
    CodeKey { "office_device_limit_reached", "officeDeviceLimitReached" },
    CodeKey { "shared_computer_slot_full", "sharedComputerSlotFull" },
    CodeKey { "invalid_credentials", "invalidCredentials" },
    CodeKey { "reauth_required", "reauthHint" },
    CodeKey { "invalidServer", "invalidServer" },
    CodeKey { "backup_unavailable", "backupUnavailable" },
    CodeKey { "backup_key_missing", "backupUnavailable" },
    CodeKey { "invalid_response", "invalidResponse" },
    CodeKey { "saveCopyUnavailable", "saveCopyUnavailable" },
    CodeKey { "insecure_server", "secureServerNeeded" },
    CodeKey { "queueLocked", "queueLocked" },
    CodeKey { "queueLimit", "queueLimit" },
    CodeKey { "fileTooLarge", "manualFileLimit" },
};

struct StatusKey {
    int status;
    const char *key;
};

constexpr std::array kStatusKeys {
    StatusKey { 401, "invalidCredentials" },
    StatusKey { 403, "unauthorized" },
    StatusKey { 404, "recordNotFound" },
    StatusKey { 409, "recordConflict" },
    StatusKey { 422, "validateInput" },
    StatusKey { 429, "rateLimited" },
    StatusKey { 503, "serviceUnavailable" },
};

// The rejected sign-in fields that have a name.
constexpr std::array kSignInFields {
    FixedText { "tenant_id", "signInField_tenant_id" },
    FixedText { "email", "signInField_email" },
    FixedText { "password", "signInField_password" },
    FixedText { "device_key", "signInField_device_key" },
    FixedText { "installation_secret", "signInField_installation_secret" },
    FixedText { "hardware_serial", "signInField_hardware_serial" },
    FixedText { "device_name", "signInField_device_name" },
    FixedText { "device_type", "signInField_device_type" },
    FixedText { "device_code", "signInField_device_code" },
    FixedText { "os", "signInField_os" },
    FixedText { "app_version", "signInField_app_version" },
};

constexpr std::array kDocumentCodes {
    FixedText { "document_storage_recovery", "documentStorageRecovery" },
    FixedText { "document_integrity_failed", "documentIntegrityFailed" },
    FixedText { "document_cloud_unavailable", "documentCloudUnavailable" },
};

QString fixedText(const Strings &strings, const FixedText &row)
{
    return strings.builtIn(QLatin1String(row.key));
}

const FixedText *findFixed(auto const &table, const QString &code)
{
    for (const auto &row : table) {
        if (code == QLatin1String(row.code)) {
            return &row;
        }
    }
    return nullptr;
}

QString referenceSuffix(const Strings &strings, const ApiFailure &failure)
{
    static const QRegularExpression traceShape(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
    const auto &trace = failure.traceId();
    if (!trace || !traceShape.match(*trace).hasMatch()) {
        return {};
    }
    return QLatin1Char('\n') + strings.builtIn(QStringLiteral("failureReference")) + QLatin1Char(' ')
        + *trace;
}

} // namespace

QString failureText(const Strings &strings, const ApiFailure &failure)
{
    if (failure.messageKey()) {
        return strings.call(*failure.messageKey());
    }
    if (const FixedText *fixed = findFixed(kFixedTexts, failure.code())) {
        return fixedText(strings, *fixed);
    }
    for (const auto &row : kCodeKeys) {
        if (failure.code() == QLatin1String(row.code)) {
            return strings.call(QLatin1String(row.key));
        }
    }
    if (failure.status()) {
        for (const auto &row : kStatusKeys) {
            if (*failure.status() == row.status) {
                return strings.call(QLatin1String(row.key));
            }
        }
    }
    return strings.call(QStringLiteral("error"));
}

QString loginFailureText(const Strings &strings, const ApiFailure &failure)
{
    if (failure.status() != 422) {
        return failureText(strings, failure);
    }
    QStringList labels;
    for (const QString &field : failure.fields()) {
        if (const FixedText *named = findFixed(kSignInFields, field)) {
            labels.append(fixedText(strings, *named));
        }
    }
    QString message;
    if (labels.isEmpty()) {
        message = strings.builtIn(QStringLiteral("signInRejectedUnnamed"));
    } else {
        // The Arabic comma joins the Arabic labels.
        const QString separator = strings.isArabic() ? QStringLiteral("\u060C ") : QStringLiteral(", ");
        message = strings.builtIn(QStringLiteral("signInRejectedFields")) + QStringLiteral(" (")
            + labels.join(separator) + QStringLiteral(").");
    }
    return message + referenceSuffix(strings, failure);
}

QString documentPreviewFailureText(const Strings &strings, const ApiFailure &failure)
{
    QString message;
    if (const FixedText *fixed = findFixed(kDocumentCodes, failure.code())) {
        message = fixedText(strings, *fixed);
    } else {
        message = failureText(strings, failure);
    }
    return message + referenceSuffix(strings, failure);
}

} // namespace rarade::forms
