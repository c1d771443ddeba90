/*
 * Works out what the template library shows and what a saved edit sends, purely from the JSON it
 * is handed, with no state kept between calls. Office records and catalogue records are matched by
 * their template_key text. The list for a case is built from Arabic records alone, while the other
 * languages appear only as a line of states. For an edit, the greatest stored revision is looked
 * up first and then passed into the write as its expected_revision.
 */
#include "app/whatsapp/template_library.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <algorithm>

namespace rarade {

namespace {

// Returns its own vector, empty when the library has no "office" member, so a caller may move
// records out of it without touching library.
std::vector<Json> officeTemplates(const Json &library)
{
    const Json *office = json::find(library, "office");
    return office ? api::records(*office) : std::vector<Json>();
}

// A record without a readable revision counts as 0, so it never replaces a kept record whose
// revision is 0 or more.
qint64 revisionOf(const Json &record)
{
    return json::integer(record, "revision").value_or(0);
}

bool arabic(const Json &record)
{
    return json::textOr(record, "language") == u"ar";
}

} // namespace

// Works in three passes: reduce the office's records to one per key, walk the catalogue in its
// order, then append what is left. With office revisions 1 and 3 of a key the catalogue also lists
// for this case, revision 3 takes the catalogue entry's place.
std::vector<Json> libraryEntries(const Json &library, const QString &caseKind)
{
    // The latest Arabic revision per key, keys in the order first met; an equal revision keeps the
    // one met first.
    std::vector<Json> latest;
    for (Json &record : officeTemplates(library)) {
        if (!arabic(record)) {
            continue;
        }
        const QString key = json::textOr(record, "template_key");
        const auto same = std::find_if(latest.begin(), latest.end(),
            [&](const Json &kept) { return json::textOr(kept, "template_key") == key; });
        if (same == latest.end()) {
            latest.push_back(std::move(record));
        } else if (revisionOf(record) > revisionOf(*same)) {
            *same = std::move(record);
        }
    }
    // Runs parallel to latest by index and marks the office copies already placed, so the last
    // pass doesn't list them twice.
    std::vector<bool> taken(latest.size(), false);
    std::vector<Json> entries;
    const Json *ready = json::find(library, "ready");
    for (Json &entry : ready ? api::records(*ready) : std::vector<Json>()) {
        if (!arabic(entry) || json::textOr(entry, "case_kind") != caseKind) {
            continue;
        }
        const QString key = json::textOr(entry, "template_key");
        bool installed = false;
        for (size_t at = 0; at < latest.size() && !installed; ++at) {
            // An office copy stands in once only; a second catalogue entry with the same key is
            // listed as it came.
            if (!taken[at] && json::textOr(latest[at], "template_key") == key) {
                taken[at] = true;
                installed = true;
                entries.push_back(latest[at]);
            }
        }
        if (!installed) {
            entries.push_back(std::move(entry));
        }
    }
    // For a caseKind of "x", an unplaced office key "ready_x" is still listed, "ready_y" is
    // dropped, and a key without the "ready_" prefix appears under every case.
    const QString ownReady = QStringLiteral("ready_") + caseKind;
    for (size_t at = 0; at < latest.size(); ++at) {
        const QString key = json::textOr(latest[at], "template_key");
        if (!taken[at] && (!key.startsWith(u"ready_") || key == ownReady)) {
            entries.push_back(std::move(latest[at]));
        }
    }
    return entries;
}

QString translationLine(const Json &library, const QString &templateKey, bool arabicText, bool isolateNames)
{
    const Json *statuses = json::find(library, "translation_status");
    const Json *languages = statuses ? json::find(*statuses, json::toStd(templateKey)) : nullptr;
    if (!languages || !languages->is_object()) {
        return {};
    }
    // The languages are named in Arabic in both faces.
    static const struct {
        const char *code;
        const char16_t *name;
    } names[] = {
        { "ar", u"العربية" },
        { "en", u"الإنجليزية" },
        { "fr", u"الفرنسية" },
        { "ur", u"الأوردو" },
        { "zh_CN", u"الصينية" },
    };
    static const struct {
        const char *code;
        const char16_t *arabic;
        const char16_t *english;
    } states[] = {
        { "missing", u"غير متوفرة", u"Missing" },
        { "stale", u"تحتاج تحديثاً بعد تعديل العربي", u"Update after Arabic edit" },
        { "approved", u"معتمدة من Meta", u"Meta approved" },
        { "manual_ready", u"جاهزة لليدوي", u"Manual ready" },
    };
    QStringList items;
    // Unknown language codes and states are shown as received, minus hidden marks, so a new server
    // value still appears. The code is matched in its raw form, the state after cleaning.
    for (const auto &[code, state] : languages->items()) {
        QString name = withoutHiddenMarks(json::fromStd(code));
        for (const auto &known : names) {
            if (code == known.code) {
                name = QString::fromUtf16(known.name);
            }
        }
        QString label = withoutHiddenMarks(json::asText(state).value_or(QString()));
        for (const auto &known : states) {
            if (label == QLatin1String(known.code)) {
                label = inlineText(arabicText, known.arabic, known.english);
            }
        }
        // Only the name is isolated; the colon and label stay outside it and follow the direction
        // of the line.
        items << (isolateNames ? isolatedRun(name) : name) + QStringLiteral(": ") + label;
    }
    return items.join(QStringLiteral(" · "));
}

// Unlike the list, this compares the record's own language, whichever it is. Office revisions 2
// and 5 give 5, whatever revision the passed record carries.
qint64 expectedRevision(const Json &library, const Json &record)
{
    const QString key = json::textOr(record, "template_key");
    const QString language = json::textOr(record, "language");
    qint64 greatest = 0;
    for (const Json &office : officeTemplates(library)) {
        if (json::textOr(office, "template_key") == key && json::textOr(office, "language") == language) {
            greatest = std::max(greatest, revisionOf(office));
        }
    }
    return greatest;
}

Json revisionWrite(const Json &record, const QString &name, const QString &body, qint64 expected)
{
    Json variables = Json::array();
    // Each variable is written as text whatever its JSON type; a missing or non-array value
    // becomes an empty array.
    if (const Json *given = json::find(record, "variables"); given && given->is_array()) {
        for (const Json &variable : *given) {
            variables.push_back(json::toStd(forms::textForm(&variable)));
        }
    }
    const QString category = json::textOr(record, "category");
    Json write = Json::object();
    write["template_key"] = json::toStd(json::textOr(record, "template_key"));
    write["display_name"] = json::toStd(name);
    write["language"] = json::toStd(json::textOr(record, "language"));
    write["category"] = json::toStd(category.isEmpty() ? QStringLiteral("utility") : category);
    write["body"] = json::toStd(body);
    write["variables"] = std::move(variables);
    write["expected_revision"] = expected;
    return write;
}

} // namespace rarade
