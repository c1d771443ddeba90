/*
 * Turns the JSON records of cases, hearings and tasks into list models whose cells hold finished
 * texts and plain values. Each model function collects column formatters and named row readers,
 * gives them to a RecordListModel together with the strings of the language, and then resets it
 * with the records. The formatters call the text functions defined here, so a wording rule is
 * changed in one place. Language and the choice between hearings and tasks are captured by value
 * when a model is built, so a change of either needs a new model.
 */
#include "app/cases/register_rows.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/office_days.h"
#include "app/ui/strings.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// A constant is enough because Oman keeps UTC+4 all year, without daylight saving time.
constexpr qint64 omanOffsetSeconds = 4 * 3600;

// Only a definite true counts: a flag without a usable value compares unequal to true and reads as
// false.
bool isTrue(const Json &record, std::string_view key)
{
    return json::boolean(record, key) == true;
}

// An empty optional becomes an invalid QVariant, which a reader can tell apart from a text that is
// present but empty.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

namespace case_rows {

// Looks in three places: the members of an object, the plain field, then the key with "_name"
// added. For the key "client", a record holding {"client": {"name": null, "title": "T"}} gives
// "T", and one with only "client_name" gives that field's text.
QString value(const Json &record, const QString &key)
{
    const std::string name = json::toStd(key);
    const Json *found = json::find(record, name);
    if (found && found->is_object()) {
        for (const char *member : { "name", "title" }) {
            const Json *inner = json::find(*found, member);
            // A null "name" must not end the search, since "title" may still hold the text.
            if (inner && !inner->is_null()) {
                return text_cut::shown(forms::shownForm(inner));
            }
        }
        // An object with neither member stops here, so the object as a whole never reaches the
        // plain field path below.
        return QStringLiteral("—");
    }
    // The variant is a fallback for an absent field only; a field that is found keeps precedence
    // over it.
    if (!found) {
        found = json::find(record, name + "_name");
    }
    const QString text = forms::textForm(found).trimmed();
    return text.isEmpty() ? QStringLiteral("—") : text_cut::shown(text);
}

QString joinedTexts(const Json &record, std::initializer_list<const char *> keys)
{
    // Collecting the texts before joining puts separators only between parts that exist: "A", ""
    // and "B" give "A · B", and no texts at all give an empty string.
    QStringList parts;
    for (const char *key : keys) {
        const QString text = json::textOr(record, key);
        if (!text.isEmpty()) {
            parts.push_back(text);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString statusLabel(const std::optional<QString> &status, bool arabic)
{
    if (!status) {
        return inlineText(arabic, "الكل", "All");
    }
    if (*status == QLatin1String("open")) {
        return inlineText(arabic, "مفتوحة", "Open");
    }
    if (*status == QLatin1String("on_hold")) {
        return inlineText(arabic, "معلقة", "On hold");
    }
    if (*status == QLatin1String("closed")) {
        return inlineText(arabic, "مغلقة", "Closed");
    }
    // A status without a label here still appears as its own text instead of vanishing from the
    // register.
    return text_cut::shown(*status);
}

std::unique_ptr<RecordListModel> model(std::vector<Json> cases, bool arabic)
{
    std::vector<ColumnSpec> columns;
    for (const char *key : { "title", "number", "client", "court", "status", "file_number", "branch" }) {
        ColumnSpec column { .key = key };
        if (qstrcmp(key, "status") == 0) {
            column.format = [arabic](const Json &record) {
                return QVariant(json::contains(record, "status")
                        ? statusLabel(json::text(record, "status"), arabic)
                        : QStringLiteral("—"));
            };
        } else {
            // The closure owns its copy of the key, because it is called after the loop has moved
            // on.
            column.format = [name = QString::fromLatin1(key)](
                                const Json &record) { return QVariant(value(record, name)); };
        }
        columns.push_back(std::move(column));
    }
    std::vector<RowValueSpec> values {
        { .name = "id", .read = [](const Json &record) { return QVariant(json::fieldText(record, "id")); } },
        { .name = "statusKey",
            .read = [](const Json &record) { return optionalText(json::text(record, "status")); } },
        { .name = "statusLabel",
            .read =
                [arabic](const Json &record) {
                    return QVariant(statusLabel(json::text(record, "status"), arabic));
                } },
        { .name = "attention",
            .read =
                [](const Json &record) {
                    return QVariant(isTrue(record, "is_overdue") || isTrue(record, "needs_attention"));
                } },
        { .name = "deadline",
            .read =
                [arabic](const Json &record) {
                    // The deadline is a nested object; anything else gives an invalid value. A
                    // title "Appeal" with 3 days remaining reads "Appeal · 3 days" in English.
                    const Json *deadline = json::find(record, "next_zeziv_deadline");
                    if (!deadline || !deadline->is_object()) {
                        return QVariant();
                    }
                    return QVariant(text_cut::shown(json::fieldText(*deadline, "title"))
                        + QStringLiteral(" · ") + json::fieldText(*deadline, "days_remaining")
                        + QLatin1Char(' ') + inlineText(arabic, "يوم", "days"));
                } },
        { .name = "deadlineNear",
            .read =
                [](const Json &record) {
                    const Json *deadline = json::find(record, "next_zeziv_deadline");
                    const auto days = deadline && deadline->is_object()
                        ? json::integer(*deadline, "days_remaining")
                        : std::nullopt;
                    // There is no lower limit, so a deadline already passed counts as near too: -2
                    // and 5 give true, 6 gives false, and a missing number gives false.
                    return QVariant(days && *days <= 5);
                } },
        { .name = "readOnly",
            .read =
                [](const Json &record) {
                    return QVariant(isTrue(record, "read_only") || isTrue(record, "shared_read_only"));
                } },
    };
    auto out = std::make_unique<RecordListModel>(
        std::move(columns), std::move(values), Strings::forLanguage(arabic));
    // The records go in last, when the formatters and readers that turn them into cells are
    // already in the model.
    out->reset(std::move(cases));
    return out;
}

} // namespace case_rows

namespace work_rows {

// Tasks use the general record title; a hearing is named by its case and client instead.
QString title(const Json &record, bool hearings, bool arabic)
{
    if (!hearings) {
        return forms::recordTitle(record);
    }
    QString number = QStringLiteral("—");
    // The first usable key wins. Only strings and numbers are accepted, so a null, an object or an
    // empty text falls through to the next key: an empty "case_number" with "case_id" 41 leads to
    // "Case 41". If both fail, the dash set above stays.
    for (const char *key : { "case_number", "case_id" }) {
        const Json *value = json::find(record, key);
        if (value && (value->is_string() || value->is_number()) && !forms::textForm(value).isEmpty()) {
            number = forms::textForm(value);
            break;
        }
    }
    return inlineText(arabic, "القضية", "Case") + QLatin1Char(' ') + number + QStringLiteral(" · ")
        + json::fieldText(record, "client_name");
}

// Builds the line from left to right, in the order the parts are added. A hearing in court
// "Muscat" without lawyers, date or running status reads "Muscat · Awaiting assignment · Undated"
// in English.
QString subtitle(const Json &record, bool hearings, bool arabic)
{
    QStringList parts;
    const auto add = [&parts](const QString &part) {
        if (!part.trimmed().isEmpty()) {
            parts << part;
        }
    };
    if (hearings) {
        add(json::fieldText(record, "court"));
        const QString followup = json::fieldText(record, "followup_lawyer_name");
        if (!followup.isEmpty()) {
            add(inlineText(arabic, "محامي المتابعة الدائمة", "Ongoing case lawyer") + QStringLiteral(" · ")
                + followup);
        }
        const QString lawyer = json::fieldText(record, "lawyer_name");
        // The conditional covers the whole sum, as + binds tighter than ?:, so the awaiting text
        // stands alone without a separator or a name.
        add(lawyer.isEmpty() ? inlineText(arabic, "بانتظار توزيع الجلسة", "Awaiting assignment")
                             : inlineText(arabic, "المكلّف بهذه الجلسة", "Assigned to this hearing")
                    + QStringLiteral(" · ") + lawyer);
    } else if (json::fieldText(record, "kind") == QLatin1String("followup")) {
        add(inlineText(arabic, "متابعة", "Follow-up"));
    }
    if (json::fieldText(record, "status") == QLatin1String("in_progress")) {
        add(inlineText(arabic, "قيد التنفيذ", "In progress"));
    }
    const Json *when = json::find(record, hearings ? "scheduled_at" : "due_at");
    // A missing or null date still adds a part, so undated records are marked as such.
    add(when && !when->is_null() ? forms::officeDayLabel(when) : inlineText(arabic, "بلا تاريخ", "Undated"));
    return parts.join(QStringLiteral(" · "));
}

std::unique_ptr<RecordListModel> model(std::vector<Json> records, bool hearings, bool arabic)
{
    std::vector<ColumnSpec> columns {
        { .key = "title",
            .format
            = [hearings, arabic](const Json &record) { return QVariant(title(record, hearings, arabic)); } },
        { .key = "subtitle",
            .format = [hearings, arabic](
                          const Json &record) { return QVariant(subtitle(record, hearings, arabic)); } },
    };
    // "statusKey", "day" and "needsDecision" are the values that the row overload of
    // register_status::of takes, so a row's status can be derived without its JSON record. A
    // change to their format must be matched there.
    std::vector<RowValueSpec> values {
        { .name = "id", .read = [](const Json &record) { return QVariant(json::fieldText(record, "id")); } },
        { .name = "statusKey",
            .read = [](const Json &record) { return QVariant(json::fieldText(record, "status")); } },
        { .name = "day",
            .read =
                [hearings](const Json &record) {
                    return QVariant(
                        forms::officeDayLabel(json::find(record, hearings ? "scheduled_at" : "due_at")));
                } },
        { .name = "needsDecision",
            .read = [](const Json &record) { return QVariant(isTrue(record, "needs_decision")); } },
    };
    auto out = std::make_unique<RecordListModel>(
        std::move(columns), std::move(values), Strings::forLanguage(arabic));
    out->reset(std::move(records));
    return out;
}

// Converting to UTC first makes the result independent of the offset in the text. For example,
// "2024-05-01T21:30:00Z" becomes 01:30 on 2 May, so its date() is the day in Oman.
std::optional<QDateTime> omanDate(const Json &hearing)
{
    QDateTime at = QDateTime::fromString(json::fieldText(hearing, "scheduled_at"), Qt::ISODateWithMs);
    if (!at.isValid()) {
        return std::nullopt;
    }
    // The shifted value is a wall clock reading that is still labelled UTC. Converting it to
    // another zone would shift it a second time.
    return at.toUTC().addSecs(omanOffsetSeconds);
}

std::unique_ptr<RecordListModel> weekModel(std::vector<Json> hearings, bool arabic)
{
    std::vector<RowValueSpec> values {
        { .name = "omanDate",
            .read =
                [](const Json &hearing) {
                    const auto at = omanDate(hearing);
                    return at ? QVariant(*at) : QVariant();
                } },
        { .name = "upcoming",
            .read =
                [](const Json &hearing) {
                    // The status alone decides and the date plays no part: a "held" hearing gives
                    // true as well.
                    const QString status = json::fieldText(hearing, "status");
                    return QVariant(
                        status != QLatin1String("cancelled") && status != QLatin1String("closed"));
                } },
    };
    // This model has no columns, so its content is reached through the named row values.
    auto out = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> {}, std::move(values), Strings::forLanguage(arabic));
    out->reset(std::move(hearings));
    return out;
}

} // namespace work_rows
} // namespace rarade
