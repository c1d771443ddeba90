/*
 * Turns the JSON records of a case into the values its page draws. CaseFacts::of reads the
 * header's facts in one go, while each of the other builders returns a list of named callbacks
 * that work out one value from one record when called. The names are what the drawing side asks
 * for, so renaming one here means renaming it there. The callbacks hold their own copy of the
 * strings, but the hearings' callbacks only point at the attendances, which stay with the caller.
 */
#include "app/case_page/case_page_rows.h"

#include "app/case_page/case_page_text.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace rarade::case_page {

namespace {

// Whether the status, lower-cased, is one of these.
bool finished(const QString &status, std::initializer_list<const char *> done)
{
    // Only the status is lowered, so the words passed in must be lower case already. "Held"
    // matches "held"; an empty or unlisted status counts as not finished.
    const QString lowered = status.toLower();
    return std::any_of(
        done.begin(), done.end(), [&](const char *one) { return lowered == QLatin1String(one); });
}

// Trimming matters because the parser rejects surrounding spaces. Text without an offset is read
// as local time.
QDateTime instantOf(const QString &text)
{
    // Invalid when the text does not read: the aside leaves such a hearing out.
    return QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

QString attendance(const Strings &s, const Json &appearance)
{
    // The match is exact and case-sensitive: any other presence text shows as not appeared.
    const bool attended = json::textOr(appearance, "presence") == QLatin1String("attended");
    return s(attended ? QStringLiteral("appeared") : QStringLiteral("notAppeared"));
}

} // namespace

CaseFacts CaseFacts::of(const Json &case_)
{
    // A case without a client gets an empty object, so the client's reads below need no check of
    // their own.
    const Json *found = json::find(case_, "client");
    const Json client = found ? *found : Json::object();
    CaseFacts facts;
    facts.number = json::textOr(case_, "number");
    facts.numberShown = shownText(case_, "number");
    facts.fileNumber = shownText(case_, "file_number");
    facts.court = shownText(case_, "court");
    facts.stage = json::textOr(case_, "case_stage");
    // The name is trimmed before the test, so one made of spaces falls back to the lawyer's id.
    // teamLawyer below has no such fallback and comes from the name alone.
    const QString lawyer = text_cut::shown(json::textOr(case_, "assigned_lawyer_name").trimmed());
    facts.lawyer = lawyer.isEmpty() ? shownText(case_, "assigned_lawyer_id") : lawyer;
    facts.teamLawyer = shownText(case_, "assigned_lawyer_name");
    facts.branch = shownText(case_, "branch");
    facts.status = json::textOr(case_, "status");
    // Only a value that reads as true sets these two flags.
    facts.needsAttention = json::boolean(case_, "needs_attention") == true;
    facts.sharedReadOnly = json::boolean(case_, "shared_read_only") == true;
    facts.clientName = shownText(client, "name");
    // The trimmed number is kept beside its display form, so code that needs the number itself
    // does not have to undo what shownText did.
    facts.phone = json::textOr(client, "phone").trimmed();
    facts.phoneShown = shownText(client, "phone");
    return facts;
}

QString pairOf(const QString &first, const QString &second)
{
    // The separator is written even when a side is empty: "12" with an empty second part gives "12
    // · ".
    return first + QStringLiteral(" · ") + second;
}

std::vector<RowValueSpec> linkValues()
{
    // Reads the linked case out of the link, or an empty object when there is none. The callbacks
    // capture this helper by value because it is a local that is gone once the list is returned. A
    // link whose other case has no readable id reports "opens" as false.
    const auto other = [](const Json &link) {
        const Json *found = json::find(link, "other_case");
        return found ? *found : Json::object();
    };
    return {
        { "title",
            [other](const Json &link) -> QVariant {
                const Json case_ = other(link);
                return pairOf(json::textOr(case_, "number"), json::textOr(case_, "court"));
            } },
        { "description", [](const Json &link) -> QVariant { return json::textOr(link, "description"); } },
        { "opens",
            [other](const Json &link) -> QVariant { return !json::fieldText(other(link), "id").isEmpty(); } },
    };
}

std::vector<RowValueSpec> docketValues(const Strings &strings)
{
    // The authority is used as a key into the strings, whereas the status is passed on as the
    // record has it, both inside "line" and as its own value.
    return {
        { "title",
            [](const Json &alias) -> QVariant {
                return pairOf(json::textOr(alias, "docket_number"), json::textOr(alias, "office_name"));
            } },
        { "line",
            [strings](const Json &alias) -> QVariant {
                return pairOf(strings(json::textOr(alias, "authority")), json::textOr(alias, "status"));
            } },
        { "status", [](const Json &alias) -> QVariant { return json::textOr(alias, "status"); } },
    };
}

std::vector<RowValueSpec> timelineValues(const Strings &strings)
{
    return {
        { "title",
            [strings](const Json &entry) -> QVariant { return pages::timelineTitle(entry, strings); } },
        { "date",
            [strings](const Json &entry) -> QVariant {
                return writtenNumbers(pages::dateLabel(json::find(entry, "created_at")), strings.isArabic());
            } },
    };
}

// The attendances are read through the pointer each time "lines" is worked out, not copied when
// the list is built. The vector must therefore be non-null and outlive the returned callbacks, and
// a change to it appears only when the lines are worked out again.
std::vector<RowValueSpec> hearingValues(const Strings &strings, const std::vector<Json> *appearances)
{
    return {
        { "day",
            [](const Json &hearing) -> QVariant {
                // The same label as "dayShown" but without the writtenNumbers step, so this text
                // does not depend on the language flag passed there.
                return forms::officeDayLabel(json::find(hearing, "scheduled_at"));
            } },
        { "dayShown",
            [strings](const Json &hearing) -> QVariant {
                return writtenNumbers(
                    forms::officeDayLabel(json::find(hearing, "scheduled_at")), strings.isArabic());
            } },
        { "instant",
            [](const Json &hearing) -> QVariant {
                return instantOf(json::fieldText(hearing, "scheduled_at"));
            } },
        { "status", [](const Json &hearing) -> QVariant { return json::textOr(hearing, "status"); } },
        { "done",
            [](const Json &hearing) -> QVariant {
                // A cancelled hearing counts as done as well. The task list further down has its
                // own set of words, in which "held" does not appear.
                return finished(json::textOr(hearing, "status"), { "cancelled", "completed", "held" });
            } },
        { "lines",
            [strings, appearances](const Json &hearing) -> QVariant {
                const Strings &s = strings;
                const QString decision = json::textOr(hearing, "decision").trimmed();
                // The first line is the decision, or the missing-decision text when it is empty or
                // only spaces. Each matching attendance then adds exactly three lines, so two
                // attendances make 1 + 2 * 3 = 7.
                QStringList lines { decision.isEmpty() ? s(QStringLiteral("missingDecision")) : decision };
                const QString id = json::fieldText(hearing, "id");
                for (const Json &appearance : *appearances) {
                    // Without the empty-id test, a hearing with no id would collect every
                    // attendance that has no session id either.
                    if (id.isEmpty() || json::fieldText(appearance, "session_id") != id) {
                        continue;
                    }
                    lines << pairOf(json::textOr(appearance, "lawyer_name"), attendance(s, appearance));
                    // An empty note still takes its line, which keeps the three-line step per
                    // attendance.
                    lines << json::textOr(appearance, "note");
                    lines << s(QStringLiteral("recordedBy")) + QStringLiteral(": ")
                            + pairOf(json::textOr(appearance, "recorded_by_name"),
                                pages::dateLabel(json::find(appearance, "created_at")));
                }
                return lines;
            } },
    };
}

std::vector<RowValueSpec> taskValues(const Strings &strings)
{
    return {
        { "id", [](const Json &task) -> QVariant { return json::textOr(task, "id"); } },
        { "title", [](const Json &task) -> QVariant { return forms::recordTitle(task); } },
        { "due",
            [strings](const Json &task) -> QVariant {
                return writtenNumbers(forms::officeDayLabel(json::find(task, "due_at")), strings.isArabic());
            } },
        { "status", [](const Json &task) -> QVariant { return json::textOr(task, "status"); } },
        { "done",
            [](const Json &task) -> QVariant {
                return finished(json::textOr(task, "status"), { "done", "completed", "cancelled", "closed" });
            } },
    };
}

std::vector<RowValueSpec> appearanceValues(const Strings &strings)
{
    return {
        { "title",
            [](const Json &appearance) -> QVariant { return json::textOr(appearance, "lawyer_name"); } },
        { "line",
            [strings](const Json &appearance) -> QVariant {
                // The nested pairs give three parts in one line: the attendance, the labelled
                // recorder and the note, as in "attendance · label: recorder · note".
                return pairOf(attendance(strings, appearance),
                    strings(QStringLiteral("recordedBy")) + QStringLiteral(": ")
                        + pairOf(
                            json::textOr(appearance, "recorded_by_name"), json::textOr(appearance, "note")));
            } },
        { "date",
            [strings](const Json &appearance) -> QVariant {
                return writtenNumbers(
                    pages::dateLabel(json::find(appearance, "created_at")), strings.isArabic());
            } },
    };
}

std::vector<RowValueSpec> eventValues(const Strings &strings)
{
    // Titles come from the same function as the timeline's, so an entry reads alike in both
    // sections.
    return {
        { "title",
            [strings](const Json &event) -> QVariant { return pages::timelineTitle(event, strings); } },
        { "line",
            [strings](const Json &event) -> QVariant {
                // Only the date goes through writtenNumbers, so digits inside the actor's name
                // stay as recorded.
                return strings(QStringLiteral("actor")) + QStringLiteral(": ")
                    + pairOf(json::textOr(event, "actor_name"),
                        writtenNumbers(
                            pages::dateLabel(json::find(event, "created_at")), strings.isArabic()));
            } },
    };
}

} // namespace rarade::case_page
