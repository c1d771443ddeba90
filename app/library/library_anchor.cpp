/*
 * Turns a library hit into the stored source it belongs to and the page to open there, and
 * supplies the legal notice shown with an entry. libraryResultAnchor() reads a suffix on the
 * entry's id first and falls back to the entry's own fields, with anchorPage() as the one gate
 * that every page number passes. librarySourceEntry() writes the resulting anchor back into a copy
 * of the entry. All functions work from their arguments alone; the only lasting state is the
 * compiled patterns.
 */
#include "app/library/library_anchor.h"

#include "app/net/api/api.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>

namespace rarade::library {

namespace {

// Matches a page at the very end of an id, as in "b12~p40" or "b12.p40", and captures the 40. Zero
// and leading zeros do not match.
const QRegularExpression &pageSuffix()
{
    static const QRegularExpression pattern(QStringLiteral("(?:~p|\\.p)([1-9][0-9]{0,5})$"));
    return pattern;
}

// Matches a span at the end of an id, such as "c5~j7-9" or "c5.j7-9-2". Only the first number,
// here 7, is captured, because the source is opened where the span begins.
const QRegularExpression &spanSuffix()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:~[js]|\\.j)([1-9][0-9]{0,5})-[1-9][0-9]{0,5}(?:-[0-9]+)?$"));
    return pattern;
}

// Captures nothing: an article number says nothing about the page, so this suffix is only cut off
// to find the source.
const QRegularExpression &articleSuffix()
{
    static const QRegularExpression pattern(QStringLiteral("~a[0-9]+$"));
    return pattern;
}

} // namespace

QString idText(const Json *id)
{
    if (!id || id->is_null()) {
        return {};
    }
    if (id->is_string()) {
        return QString::fromStdString(id->get<std::string>());
    }
    if (id->is_number_integer()) {
        return QString::number(id->get<qint64>());
    }
    // Remaining kinds of value are given as their JSON text, so 1.5 becomes "1.5" and true becomes
    // "true".
    return QString::fromStdString(id->dump());
}

QString entryId(const Json &entry)
{
    return idText(json::find(entry, "id"));
}

// Fractions are cut, not rounded: 12.9 gives 12, and 0.5 gives 0, which is refused. The text "007"
// gives 7, while "12a" gives nothing. The number stays a double until the range check has passed,
// so an outsized value is refused before it is converted to int.
std::optional<int> anchorPage(const Json &value)
{
    std::optional<double> number;
    if (value.is_number_integer()) {
        number = double(value.get<qint64>());
    } else if (value.is_number()) {
        number = std::trunc(value.get<double>());
    } else if (value.is_string()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        const QString text = QString::fromStdString(value.get<std::string>());
        if (digits.match(text).hasMatch()) {
            number = text.toDouble();
        }
    }
    if (!number || *number < 1 || *number > maxAnchorPage) {
        return std::nullopt;
    }
    return int(*number);
}

LibraryAnchor libraryResultAnchor(const Json &entry)
{
    const QString id = entryId(entry);
    const QRegularExpressionMatch page = pageSuffix().match(id);
    const QRegularExpressionMatch span = spanSuffix().match(id);
    const QRegularExpressionMatch article = articleSuffix().match(id);

    LibraryAnchor anchor;
    const QString givenText = idText(json::find(entry, "source_entry_id"));
    // A stated source entry wins over the suffix for the source only; the page is still taken from
    // the suffix when there is one.
    if (!givenText.isEmpty()) {
        anchor.source = givenText;
    } else if (page.hasMatch()) {
        anchor.source = id.left(page.capturedStart());
    } else if (span.hasMatch()) {
        anchor.source = id.left(span.capturedStart());
    } else if (article.hasMatch()) {
        anchor.source = id.left(article.capturedStart());
    } else {
        anchor.source = id;
    }

    // Candidates are gathered in order of preference and the first valid one wins. For "b12~p40"
    // with a start_page of 38 the source is "b12" and the page 40. A suffix such as "~p150000" is
    // still cut from the id, but its number exceeds maxAnchorPage, so the next candidate is tried;
    // with none left, the page stays 1.
    std::vector<Json> candidates;
    if (page.hasMatch()) {
        candidates.emplace_back(json::toStd(page.captured(1)));
    }
    if (span.hasMatch()) {
        candidates.emplace_back(json::toStd(span.captured(1)));
    }
    for (const char *key : { "page_number", "start_page", "page" }) {
        if (const Json *value = json::find(entry, key)) {
            candidates.push_back(*value);
        }
    }
    if (const Json *citations = json::find(entry, "source_citations"); citations && citations->is_array()) {
        for (const Json &citation : *citations) {
            const Json *cited = json::find(citation, "page");
            if (cited && anchorPage(*cited)) {
                candidates.push_back(*cited);
                // Only the first citation with a usable page counts; later ones are not
                // considered.
                break;
            }
        }
    }
    for (const Json &candidate : candidates) {
        if (const auto number = anchorPage(candidate)) {
            anchor.page = *number;
            break;
        }
    }
    return anchor;
}

// For "b12~p40" the copy carries the id "b12" and page_number 40, which reads back as the same
// anchor. An entry that is not an object yields one with just these two fields.
Json librarySourceEntry(const Json &entry)
{
    const LibraryAnchor anchor = libraryResultAnchor(entry);
    Json source = entry.is_object() ? entry : Json::object();
    source["id"] = json::toStd(anchor.source);
    source["page_number"] = anchor.page;
    return source;
}

QString entryPath(const QString &id, const char *leaf)
{
    return api::path({ "zeziv/collected-library", api::Id { id }, leaf });
}

JurisdictionNoticeText jurisdictionNotice(const Json &entry, bool arabic)
{
    const QString country = idText(json::find(entry, "country"));
    // The country is tested before the kind, so a foreign book gets the comparative notice and not
    // the one for books. A missing country is not treated as foreign.
    if (!country.isEmpty() && country != u"OM") {
        return { arabic ? QStringLiteral("مرجع مقارن من ") + country
                    + QStringLiteral(" — ليس تشريعًا عُمانيًا. تُراجع ملاءمته للمسألة والنص العُماني النافذ.")
                        : QStringLiteral("Comparative reference from ") + country
                    + QStringLiteral(
                        "; not Omani legislation. Check applicability against current Omani law."),
            true };
    }
    const QString kind = json::textOr(entry, "kind");
    if (kind == u"book" || kind == u"reference" || kind == u"journal_article") {
        return { inlineText(arabic, "مرجع فقهي أو قضائي — يُرجع إلى التشريع العُماني النافذ عند التطبيق.",
                     "Zeziv reference; application requires checking current Omani legislation."),
            false };
    }
    return { inlineText(arabic, "حالة نفاذ النص وتعديلاته تحتاج تحققًا مستقلًا من المصدر الرسمي.",
                 "Verify legal currency and amendments against the official source."),
        false };
}

} // namespace rarade::library
