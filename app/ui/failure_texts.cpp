#include "app/ui/failure_texts.h"

#include <QRegularExpression>

#include <array>

namespace rarade::forms {

namespace {

struct FixedText {
    const char *code;
    const char *arabic;
    const char *english;
};

// Codes whose text is fixed here, never taken from the catalog (so office overrides cannot hide
// them).
constexpr std::array kFixedTexts {
    FixedText { "judgment_details_required", "استخدم بطاقة «تم الحكم» لإدخال نص الحكم وتاريخ النطق.",
        "Use Judgment issued to enter the judgment text and pronouncement date." },
    FixedText { "local_domain_upgrade_pending",
        "هذا القسم المحلي قيد التجهيز. احتفظ بالبيانات وأعد المحاولة بعد اكتمال تهيئة خادم المكتب.",
        "This local module is being prepared. Keep your data and retry after office server setup "
        "completes." },
    FixedText { "local_intercom_unavailable",
        "تعذر الوصول إلى الانتركوم المحلي. تأكد أن الجهازين متصلان بشبكة المكتب وأن خادم المكتب يعمل.",
        "Unable to reach the local intercom. Connect both devices to the office network and check the office "
        "server." },
    FixedText { "write_saved_pending",
        "حُفظت نسخة مشفّرة من التغيير على هذا الجهاز بانتظار تأكيد الحفظ. ستُعاد المحاولة عند الاتصال.",
        "An encrypted copy is saved on this device pending confirmation. It will retry when connected." },
    FixedText { "write_body_pending",
        "توجد محاولة حفظ سابقة لهذه العملية بانتظار التأكيد. احتفظ بالبيانات حتى تُحسم المحاولة السابقة.",
        "A previous save for this operation is pending confirmation. Keep the data until it is resolved." },
    FixedText { "local_backup_unavailable",
        "تعذر تأمين نسخة الحفظ المحلية. أبقِ النافذة مفتوحة وأعد المحاولة؛ لم يُؤكد الحفظ.",
        "Unable to secure the local save copy. Keep this window open and retry; saving is not confirmed." },
    FixedText { "local_write_unavailable",
        "تعذر بدء حفظ جديد حالياً. أكمل تأكيد العمليات السابقة أو أعد الاتصال بخادم المكتب.",
        "Unable to start another save. Confirm pending operations or reconnect to the office server." },
    FixedText { "local_write_uncertain",
        "انقطع الاتصال قبل تأكيد الحفظ. أعد المحاولة من النافذة نفسها؛ سيُمنع تكرار العملية.",
        "The connection ended before saving was confirmed. Retry from this window; the operation will not be "
        "duplicated." },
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

struct FieldLabel {
    const char *field;
    const char *arabic;
    const char *english;
};

constexpr std::array kSignInFields {
    FieldLabel { "tenant_id", "رقم المكتب", "office number" },
    FieldLabel { "email", "اسم المستخدم", "username" },
    FieldLabel { "password", "حقل كلمة المرور", "password field" },
    FieldLabel { "device_key", "بصمة الجهاز", "device identity" },
    FieldLabel { "installation_secret", "بيانات اعتماد تثبيت التطبيق", "installation proof" },
    FieldLabel { "hardware_serial", "الرقم التسلسلي للجهاز", "hardware serial number" },
    FieldLabel { "device_name", "اسم الجهاز", "device name" },
    FieldLabel { "device_type", "نوع الجهاز", "device type" },
    FieldLabel { "device_code", "رمز الجهاز", "device code" },
    FieldLabel { "os", "نوع نظام التشغيل", "operating system" },
    FieldLabel { "app_version", "إصدار التطبيق", "app version" },
};

constexpr std::array kDocumentCodes {
    FixedText { "document_storage_recovery",
        "نسخة المستند في مخزن المكتب تحتاج إلى استعادة. تواصل مع مسؤول المكتب.",
        "The stored copy needs recovery. Contact your office administrator." },
    FixedText { "document_integrity_failed",
        "تعذر التحقق من سلامة المستند. يحتاج مسؤول المكتب إلى مراجعة النسخة المخزنة.",
        "The document failed its integrity check. Ask your office administrator to check the stored copy." },
    FixedText { "document_cloud_unavailable", "تعذر الوصول مؤقتًا إلى النسخة المحفوظة في التخزين السحابي.",
        "The cloud copy is temporarily unavailable." },
};

QString pick(const Strings &strings, const char *arabic, const char *english)
{
    return QString::fromUtf8(strings.isArabic() ? arabic : english);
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
    return QLatin1Char('\n') + pick(strings, "رقم المتابعة ", "Reference ") + *trace;
}

} // namespace

QString failureText(const Strings &strings, const ApiFailure &failure)
{
    if (failure.messageKey()) {
        return strings.call(*failure.messageKey());
    }
    if (const FixedText *fixed = findFixed(kFixedTexts, failure.code())) {
        return pick(strings, fixed->arabic, fixed->english);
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
        for (const auto &row : kSignInFields) {
            if (field == QLatin1String(row.field)) {
                labels.append(pick(strings, row.arabic, row.english));
                break;
            }
        }
    }
    QString message;
    if (labels.isEmpty()) {
        message = pick(strings, "رفض الخادم بيانات طلب تسجيل الدخول دون تحديد الحقل المرفوض.",
            "The server rejected the sign-in request without identifying the field.");
    } else if (strings.isArabic()) {
        message = QString::fromUtf8("رفض الخادم بيانات تسجيل الدخول في الحقول التالية (")
            + labels.join(QString::fromUtf8("، ")) + QStringLiteral(").");
    } else {
        message = QStringLiteral("The server rejected these sign-in fields (")
            + labels.join(QStringLiteral(", ")) + QStringLiteral(").");
    }
    return message + referenceSuffix(strings, failure);
}

QString documentPreviewFailureText(const Strings &strings, const ApiFailure &failure)
{
    QString message;
    if (const FixedText *fixed = findFixed(kDocumentCodes, failure.code())) {
        message = pick(strings, fixed->arabic, fixed->english);
    } else {
        message = failureText(strings, failure);
    }
    return message + referenceSuffix(strings, failure);
}

} // namespace rarade::forms
