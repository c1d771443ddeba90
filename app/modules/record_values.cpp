/*
 * Turns server records held as JSON into the texts and row values that record tables, cards and
 * timelines show. recordTableModel joins the output of recordColumns and recordValues into one
 * model; each column's closure calls ModulePageState::value_, which picks a rule by field name and
 * may call back into dateLabel or notificationTitle. The closures run after the functions that
 * made them have returned, so they hold copies of the strings and keys, and the clock by address.
 * Absent values end in a fallback text or zero, not in an error.
 */
#include "app/modules/record_values.h"

#include "app/core/clock.h"

#include "app/modules/module_keys.h"
#include "app/modules/module_page_state.h"
#include "app/modules/notifications.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"
#include "app/ui/strings.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Stands for an absent value and also for a date that cannot be parsed, so the two look alike on
// screen.
const QString dash = QStringLiteral("—");

// Null or missing is the fallback; an object or a list, which has no text, is "—".
QString textOr(const Json *value, const QString &fallback)
{
    // A null pointer is a missing key and is_null is a key sent as JSON null. The pointer test has
    // to come first, since the second one dereferences it.
    if (!value || value->is_null()) {
        return fallback;
    }
    return forms::shownForm(value);
}

// The width is a minimum: 5 becomes "05" and 12 stays "12", while a longer number is kept whole.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Kinds that double as their own catalog key. notificationTitle consults them after its narrower
// rules; a kind not listed here falls through to the server's title.
constexpr std::array notificationKinds { u"new_device", u"device_approved", u"device_rejected",
    u"device_revoked", u"removed_device", u"missing_session_decision", u"session_approaching", u"task_due",
    u"fee_due", u"hr_approval", u"document_pending", u"session_scheduled", u"session_assignment",
    u"task_assigned", u"support_reply", u"support_status" };

} // namespace

namespace pages {

// Tries the ISO formats in turn and gives up with the dash. On a computer two hours ahead of UTC,
// "2026-03-05T07:07:00Z" becomes "05/03/2026 · 09:07"; a text without an offset is read as local
// time already.
QString dateLabel(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime instant = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!instant.isValid()) {
        instant = QDateTime::fromString(trimmed, Qt::ISODate);
    }
    if (!instant.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (!day.isValid()) {
            return dash;
        }
        // Midnight has to be local: as UTC midnight, the conversion below would show the previous
        // day on a computer behind UTC.
        instant = QDateTime(day, QTime(0, 0), Qt::LocalTime);
    }
    // Day and hour are both taken after the conversion, because it can change the date: 23:30 UTC
    // is 01:30 of the next day two hours further east.
    const QDateTime local = instant.toLocalTime();
    // Put together by hand and not by a locale, so the order and the digits are the same in both
    // languages.
    return twoDigits(local.date().day()) + QLatin1Char('/') + twoDigits(local.date().month())
        + QLatin1Char('/') + QString::number(local.date().year()) + QStringLiteral(" · ")
        + twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute());
}

// Settles missing and null before the conversion to text. Other values go through the text
// overload, where anything that is no date also ends as the dash.
QString dateLabel(const Json *value)
{
    if (!value || value->is_null()) {
        return dash;
    }
    return dateLabel(forms::textForm(value));
}

// The title is tried before the kind because it says more: "Payment recorded" of kind "finance"
// gets the payment wording, while an unlisted title of that kind gets the general finance one.
// Comparisons are exact, case and punctuation included.
QString timelineTitle(const Json &event, const Strings &strings)
{
    // Here text is what the server sends and key is the catalog entry shown for it.
    struct Wording {
        const char16_t *text;
        const char16_t *key;
    };
    // Several titles may share a key, such as "Payment received" and "Payment recorded". No title
    // occurs twice, so the order of the rows does not matter.
    static constexpr std::array titles { Wording { u"Case registered", u"caseRegistered" },
        Wording { u"Client created", u"clientCreated" },
        Wording { u"Session scheduled", u"sessionScheduled" },
        Wording { u"Session decision recorded", u"decisionRecorded" },
        Wording { u"Task created", u"taskCreated" }, Wording { u"Document uploaded", u"documentUploaded" },
        Wording { u"Payment received", u"paymentReceived" },
        Wording { u"Fee claim created", u"claimCreated" }, Wording { u"Case updated", u"caseUpdated" },
        Wording { u"Court session scheduled", u"sessionScheduled" },
        Wording { u"Next court session scheduled", u"nextSessionScheduled" },
        Wording { u"Case restored", u"caseRestored" },
        Wording { u"Weekly session assignment updated", u"sessionDistributed" },
        Wording { u"Session decision attachment linked", u"attachmentLinked" },
        Wording { u"Court fee recorded", u"courtFeeRecorded" },
        Wording { u"Follow-up created", u"followupCreated" }, Wording { u"Task updated", u"taskUpdated" },
        Wording { u"Financial claim recorded", u"claimCreated" },
        Wording { u"Financial claim updated", u"claimUpdated" },
        Wording { u"Payment recorded", u"paymentReceived" },
        Wording { u"Court fee settled", u"courtFeeSettled" },
        Wording { u"Document version added", u"documentVersionAdded" },
        Wording { u"Document moved to recovery", u"documentArchived" },
        Wording { u"Document restored", u"documentRestored" },
        Wording { u"Sandbox correspondence queued — not delivered", u"sandboxCorrespondence" } };
    // These are coarser: any event of kind "document" reads as an upload unless its title is
    // listed above, as "Document restored" is.
    static constexpr std::array kinds { Wording { u"case_created", u"caseRegistered" },
        Wording { u"session_created", u"sessionScheduled" },
        Wording { u"session_decision", u"decisionRecorded" }, Wording { u"document", u"documentUploaded" },
        Wording { u"message", u"messageSent" }, Wording { u"finance", u"finance" },
        Wording { u"task", u"taskCreated" } };
    const QString title = json::text(event, "title").value_or(QString());
    for (const Wording &known : titles) {
        if (title == QStringView(known.text)) {
            return strings(QString::fromUtf16(known.key));
        }
    }
    const QString kind = json::text(event, "kind").value_or(QString());
    for (const Wording &known : kinds) {
        if (kind == QStringView(known.text)) {
            return strings(QString::fromUtf16(known.key));
        }
    }
    return title;
}

// The first matching rule wins, so the order matters: rules tied to a particular entity, kind or
// server title come before the general list of kinds, and the title as sent comes last.
QString notificationTitle(const Json &record, const Strings &strings)
{
    const bool arabic = strings.isArabic();
    // A missing kind becomes empty text, which equals none of the kinds tested below; such a
    // record is settled by its entity type or its title.
    const QString kind = json::text(record, "kind").value_or(QString());
    const auto applicant = json::text(record, "applicant_name");
    // Needs both the device type and an applicant. Without an applicant a "new_device" record goes
    // on to the kind list and gets the same wording with no name after it.
    if (json::text(record, "entity_type") == QStringLiteral("device") && applicant) {
        return strings(kind) + QStringLiteral(" — ") + *applicant;
    }
    const auto caseContext = json::text(record, "case_context");
    // Without a case context this kind has no wording of its own, as it is not in
    // notificationKinds, and the server's title is used.
    if (kind == QLatin1String("case_mention") && caseContext) {
        return (inlineText(arabic, "تمت الإشارة إليك في قضية ", "You were mentioned in case "))
            + *caseContext;
    }
    if (kind == QLatin1String("whatsapp_reminder")) {
        return inlineText(arabic, "حان موعد إرسال رسالة واتساب؛ راجع بطاقات الرسائل.",
            "A WhatsApp message is due. Check your message cards.");
    }
    if (kind == QLatin1String("mobile_upload_completed")) {
        return inlineText(arabic, "اكتمل رفع مستند من الهاتف", "Mobile document upload completed");
    }
    const QString title = json::fieldText(record, "title");
    if (kind == QLatin1String("storage")) {
        // Static, so the pattern is compiled once. The first match is taken: "Storage is 85% full"
        // gives the storage label followed by "85%". Without a match captured() is empty and
        // nothing follows the colon.
        static const QRegularExpression percent(QStringLiteral("\\d+%"));
        return strings(QStringLiteral("storage")) + QStringLiteral(": ") + percent.match(title).captured();
    }
    // Compared by title and ahead of the kind list, so a leave request sent under a listed kind
    // such as "hr_approval" still gets this narrower wording.
    if (json::text(record, "title") == QStringLiteral("Leave request pending approval")) {
        return strings(QStringLiteral("leaveApprovalPending"));
    }
    if (json::text(record, "title") == QStringLiteral("Leave request decision recorded")) {
        return strings(QStringLiteral("leaveDecisionRecorded"));
    }
    for (const char16_t *known : notificationKinds) {
        if (kind == QStringView(known)) {
            return strings(kind);
        }
    }
    // Only a missing or null title gets the general heading; a title sent as empty text is
    // returned empty.
    const Json *titleValue = json::find(record, "title");
    if (!titleValue || titleValue->is_null()) {
        return strings(QStringLiteral("notifications"));
    }
    return title;
}

// Keeps the order of modules::columns, on which recordValues relies: the first column serves as
// the heading and the rest fill the card.
std::vector<ColumnSpec> recordColumns(
    const Strings &strings, const QString &tableKey, const QString &pageModule)
{
    std::vector<ColumnSpec> columns;
    const bool users = pageModule == QLatin1String("users");
    for (const QString &column : modules::columns(tableKey)) {
        ColumnSpec described;
        described.key = json::toStd(column);
        // A catalog key, not yet translated; the card value below passes it through strings before
        // showing it.
        described.header = ModulePageState::label_(column);
        // Everything is captured by copy because the model calls this long after the loop variable
        // and the arguments are gone.
        described.format = [strings, pageModule, column, users](const Json &record) -> QVariant {
            QString text = ModulePageState::value_(strings, pageModule, record, column);
            // The mark is added to the shown text alone, so the record's name stays as sent. A
            // missing "delegated" does not compare equal to true and adds nothing.
            if (users && column == QLatin1String("name") && json::boolean(record, "delegated") == true) {
                text += QStringLiteral(" · ") + inlineText(strings.isArabic(), "مفوّض", "Delegated");
            }
            return text;
        };
        columns.push_back(std::move(described));
    }
    return columns;
}

// Each entry pairs a name with a closure that derives the value from one record. The clock is
// captured by address, so it must live as long as the closures do.
std::vector<RowValueSpec> recordValues(
    const Strings &strings, const QString &tableKey, const QString &pageModule, const Clock &clock)
{
    const bool notificationsTable = tableKey == QLatin1String("notifications");
    // Comparing with true turns a missing flag into false, so callers need no separate check.
    const auto isTrue
        = [](const Json &record, std::string_view key) { return json::boolean(record, key) == true; };
    // Copied into the heading and card closures, so both use the same formats as the table's
    // columns.
    std::vector<ColumnSpec> columns = recordColumns(strings, tableKey, pageModule);
    return {
        { .name = "id", .read = [](const Json &record) { return QVariant(json::fieldText(record, "id")); } },
        { .name = "statusKey",
            .read = [](const Json &record) { return QVariant(json::fieldText(record, "status")); } },
        { .name = "read", .read = [isTrue](const Json &record) { return QVariant(isTrue(record, "read")); } },
        { .name = "attention",
            .read =
                [isTrue](const Json &record) {
                    return QVariant(isTrue(record, "overdue") || isTrue(record, "needs_attention"));
                } },
        { .name = "important",
            .read =
                [clock = &clock](const Json &record) {
                    // The list rule is applied to a span of one record, without copying it, and a
                    // result that is not empty means the record passed. The time is taken when the
                    // value is read, not when the closure is made.
                    return QVariant(!notifications::importantNotifications(
                        std::span<const Json>(&record, 1), clock->nowUtc())
                                         .empty());
                } },
        { .name = "heading",
            .read =
                [strings, columns, notificationsTable](const Json &record) {
                    // Depends on the table key, whereas value_ depends on the page's module. A
                    // notifications table on another page therefore still gets worded headings.
                    if (notificationsTable) {
                        return QVariant(notificationTitle(record, strings));
                    }
                    // front() on an empty vector is undefined, so a table without columns yields
                    // an empty heading.
                    return columns.empty() ? QVariant(QString()) : columns.front().format(record);
                } },
        { .name = "card",
            .read =
                [strings, columns](const Json &record) {
                    QStringList parts;
                    // Starts at 1 because column 0 is already the heading; with no columns the
                    // loop does not run.
                    for (size_t c = 1; c < columns.size(); ++c) {
                        // Tests the raw field, not its formatted text: value_ turns a missing
                        // field into "—", which is not blank and would fill the card with dashes.
                        if (json::fieldText(record, columns[c].key).trimmed().isEmpty()) {
                            continue;
                        }
                        parts << strings(columns[c].header) + QStringLiteral("  ")
                                + columns[c].format(record).toString();
                    }
                    return QVariant(parts.join(QStringLiteral("   ·   ")));
                } },
    };
}

// Both lists are built from the same table key and page module, so the labels in a card agree with
// the column headers.
std::unique_ptr<RecordListModel> recordTableModel(const Strings &strings, const QString &tableKey,
    const QString &pageModule, const Clock &clock, QObject *parent)
{
    return std::make_unique<RecordListModel>(recordColumns(strings, tableKey, pageModule),
        recordValues(strings, tableKey, pageModule, clock), strings, parent);
}

std::vector<MetricText> metrics(const Json &values, const QStringList &keys)
{
    std::vector<MetricText> out;
    for (const QString &key : keys) {
        const Json *value = json::find(values, json::toStd(key));
        // Each key gets an entry even when its value is absent, so the result is as long as keys.
        // An object or a list shows "—" here, not "0.000".
        out.push_back({ key, textOr(value, QStringLiteral("0.000")) });
    }
    return out;
}

double storageUse(const Json &answer)
{
    const Json *value = json::find(answer, "used_percent");
    // The type is checked first because get<double>() throws on a value such as the text "85". The
    // number is not clamped to 0–100.
    return value && value->is_number() ? value->get<double>() : 0.0;
}

// Reads each part on its own, so an incomplete answer fills what it can and leaves the rest at the
// defaults.
BackupProtection backupProtection(const Json &status)
{
    BackupProtection out;
    if (const Json *state = json::find(status, "status"); state && !state->is_null()) {
        out.state = forms::textForm(state);
    }
    const Json *destinations = json::find(status, "verified_destinations");
    // Counts the entries without looking into them: a list of two gives 2, and anything that is
    // not a list gives 0.
    out.verified = destinations && destinations->is_array() ? int(destinations->size()) : 0;
    if (const Json *day = json::find(status, "day"); day && !day->is_null()) {
        out.day = forms::textForm(day);
    }
    // No setup means the answer did not report one, which differs from a setup whose flags are all
    // false. A flag missing inside the object reads as false.
    if (const Json *setup = json::find(status, "receiver_setup"); setup && setup->is_object()) {
        out.setup = ReceiverSetup { .standby = json::boolean(*setup, "standby_receiver_configured") == true,
            .privateServer = json::boolean(*setup, "private_server_receiver_configured") == true,
            .independent = json::boolean(*setup, "independent_destinations_configured") == true };
    }
    return out;
}

} // namespace pages

// Gives a catalog key, not the label itself. A field without a row is its own key, so only fields
// whose key differs or is worth fixing need one.
QString ModulePageState::label_(const QString &field)
{
    // The size is written out and has to change with the rows: too small does not compile, and too
    // large leaves null pointers at the end.
    static const std::array<std::pair<const char *, const char *>, 29> labels { {
        { "lawyer_name", "lawyer" },
        { "scheduled_at", "scheduledAt" },
        { "due_at", "dueAt" },
        { "created_at", "time" },
        { "last_activity", "time" },
        { "total_amount", "total" },
        { "media_type", "file" },
        { "employee_id", "employees" },
        { "start_date", "startDate" },
        { "end_date", "endDate" },
        { "annual_leave_days", "annualLeave" },
        { "job_title", "jobTitle" },
        { "device_type", "deviceType" },
        { "os", "os" },
        { "entity_type", "entity" },
        { "actor_id", "actor" },
        { "actor_name", "actor" },
        { "effective_date", "effectiveDate" },
        { "source_url", "source" },
        { "days", "days" },
        { "user_name", "user" },
        { "device_name", "deviceName" },
        { "expires_at", "expiry" },
        { "case_number", "number" },
        { "file_number", "fileNumber" },
        { "client_name", "client" },
        { "verified", "verifiedBackup" },
        { "scope", "backupScope" },
        { "id", "reference" },
    } };
    for (const auto &[key, label] : labels) {
        if (field == QLatin1String(key)) {
            return QString::fromLatin1(label);
        }
    }
    return field;
}

// Rules run from particular fields to name endings to plain text, and the first match returns. A
// new rule for a single field therefore belongs above the "_at" and "_date" test.
QString ModulePageState::value_(
    const Strings &strings, const QString &pageModule, const Json &record, const QString &field)
{
    const std::string key = json::toStd(field);
    const Json *value = json::find(record, key);
    if (field == QLatin1String("client")) {
        // Only an object is read from "client" itself; otherwise the flat "client_name" is shown,
        // or the dash.
        if (value && value->is_object()) {
            return json::fieldText(*value, "name");
        }
        return textOr(json::find(record, "client_name"), dash);
    }
    if (field == QLatin1String("case")) {
        // The order is the preference: the case number, then the id when the number is missing or
        // null.
        for (const char *member : { "case_number", "case_id" }) {
            const Json *found = json::find(record, member);
            if (found && !found->is_null()) {
                return forms::shownForm(found);
            }
        }
        return dash;
    }
    if (field == QLatin1String("title") && pageModule == QLatin1String("notifications")) {
        return pages::notificationTitle(record, strings);
    }
    // On the audit page an entry without a name falls back to the actor's id, so it can still be
    // traced to someone.
    if (field == QLatin1String("actor_name") && pageModule == QLatin1String("audit")) {
        if (value && !value->is_null()) {
            return forms::shownForm(value);
        }
        return textOr(json::find(record, "actor_id"), dash);
    }
    if (field == QLatin1String("verified")) {
        // Only a JSON true counts. A missing value or the text "true" shows the wording for
        // "false", so this field never shows the dash.
        const bool yes = value && value->is_boolean() && value->get<bool>();
        return strings(yes ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (field == QLatin1String("scope") || field == QLatin1String("role")
        || field == QLatin1String("device_type") || field == QLatin1String("channel")) {
        // The value sent is itself the catalog key, so it is translated and not shown raw.
        return strings(forms::textForm(value));
    }
    // Has to stand before the suffix test, which these names also match and which would show them
    // by the computer's clock through dateLabel.
    if (field == QLatin1String("scheduled_at") || field == QLatin1String("next_session_at")
        || field == QLatin1String("due_at")) {
        return forms::officeDayLabel(value);
    }
    // Covers fields such as "created_at" and "start_date" by their ending, so a new one needs no
    // entry here.
    if (field.endsWith(QLatin1String("_at")) || field.endsWith(QLatin1String("_date"))) {
        return pages::dateLabel(value);
    }
    return textOr(value, dash);
}

} // namespace rarade
