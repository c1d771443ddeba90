/*
 * Answers reads of what the linked branches share, all drawn from constant data. Cases, clients
 * and hearings derive from one table of case records, so their ids, numbers and branch serials
 * agree; finance records are written out separately. unifiedBranchesAnswer builds the full list
 * for a path and passes it to page(), which searches and then cuts it. A path below the cases list
 * opens a single case instead, and an unknown id gets none.
 */
#include "app/net/demo/demo_unified_branches.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>

namespace rarade::demo {
namespace {

struct LinkedCaseRecord {
    const char *id;
    const char *number;
    const char *serial;
    const char *client;
    const char *court;
    const char *status;
    const char *title;
    const char *hearing;
};

// Two cases belong to each serial, 00002 for Sohar and 00003 for Nizwa. Ids must stay unique,
// since the lookup of one case stops at the first match, and clients() relies on each number
// having at least two digits after "2026/" or its like.
constexpr LinkedCaseRecord linkedCases[] = {
    { "linked-case-1", "2026/118", "00002", "سالم بن خلفان الحارثي", "المحكمة الابتدائية بصحار", "open",
        "مطالبة بأجرة عقار", "2026-03-08T09:00:00+04:00" },
    { "linked-case-2", "2026/131", "00002", "شركة الباطنة للتجارة", "المحكمة الابتدائية بصحار", "on_hold",
        "فسخ عقد توريد", "2026-03-10T10:30:00+04:00" },
    { "linked-case-3", "2026/57", "00003", "مريم بنت علي الكندية", "المحكمة الابتدائية بنزوى", "open",
        "نفقة وحضانة", "2026-03-12T08:30:00+04:00" },
    { "linked-case-4", "2025/944", "00003", "خالد بن ناصر الرواحي", "محكمة الاستئناف بنزوى", "closed",
        "تعويض عن حادث مروري", "2026-03-15T11:00:00+04:00" },
};

// Used for both the list and the opened case, so the two show the same fields.
Json linkedCase(const LinkedCaseRecord &record)
{
    Json item = Json::object();
    item["id"] = record.id;
    item["number"] = record.number;
    item["source_serial"] = record.serial;
    item["client"] = Json { { "name", record.client } };
    item["court"] = record.court;
    item["status"] = record.status;
    item["title"] = record.title;
    // The std::string is needed because two C strings cannot be joined with +. Serial 00002 gives
    // "branch-00002".
    item["source_tenant_id"] = std::string("branch-") + record.serial;
    // The demo refuses writes, so it offers reading only.
    item["allowed_actions"] = Json::array();
    return item;
}

Json clients()
{
    Json items = Json::array();
    for (const LinkedCaseRecord &record : linkedCases) {
        // One client per case, with an id derived from the case's. The phone's last two digits are
        // the first two after the slash in the case number: "2026/118" gives "+968 9123 4511". As
        // each inner pair begins with a string, the list becomes an object.
        items.push_back({ { "id", std::string(record.id) + "-client" }, { "name", record.client },
            { "phone", "+968 9123 45" + std::string(record.number).substr(5, 2) },
            { "source_serial", record.serial } });
    }
    return items;
}

Json sessions()
{
    Json items = Json::array();
    for (const LinkedCaseRecord &record : linkedCases) {
        // case_id repeats the id from the cases list, which ties a hearing to a case that can be
        // opened.
        items.push_back({ { "id", std::string(record.id) + "-hearing" }, { "case_id", record.id },
            { "number", record.number }, { "scheduled_at", record.hearing },
            { "source_serial", record.serial } });
    }
    return items;
}

Json finance()
{
    // Amounts are text with three decimals, which keeps them exact, and received plus outstanding
    // equals the total: 400.000 + 800.000 = 1200.000. The records differ in their keys: the second
    // names its branch under source_name, and the third has no due_date.
    return Json::array({
        { { "title", "أتعاب قضية 2026/118" }, { "source_office_name", "فرع صحار" },
            { "due_date", "2026-04-01" }, { "total_amount", "1200.000" }, { "received", "400.000" },
            { "outstanding", "800.000" } },
        { { "title", "أتعاب استشارة عقد توريد" }, { "source_name", "فرع صحار" }, { "due_date", "2026-04-15" },
            { "total_amount", "350.000" }, { "received", "350.000" }, { "outstanding", "0.000" } },
        { { "title", "أتعاب قضية 2026/57" }, { "source_office_name", "فرع نزوى" },
            { "total_amount", "600.500" }, { "received", "0.000" }, { "outstanding", "600.500" } },
    });
}

// The records of the page the query asks for: "search" in any text of a record, "offset" and
// "limit" as the office server reads them.
Json page(const Json &records, const QUrl &url)
{
    const QUrlQuery query(url);
    // Full decoding turns percent-encoded Arabic back into letters before comparing. Trimming
    // makes a search of mere spaces count as none.
    const QString search = query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    Json found = Json::array();
    for (const Json &record : records) {
        // The record is compared in its serialized form, so nested values such as the client's
        // name are found too. dump() keeps Arabic letters unescaped by default, without which an
        // Arabic search could not match.
        if (search.isEmpty() || QString::fromStdString(record.dump()).contains(search, Qt::CaseInsensitive)) {
            found.push_back(record);
        }
    }
    const qint64 offset = std::max<qint64>(0, query.queryItemValue(QStringLiteral("offset")).toLongLong());
    // A missing or non-numeric limit parses to 0 and becomes 1, so a query without one gets a
    // single record; 500 is cut to 100.
    const qint64 limit
        = std::clamp<qint64>(query.queryItemValue(QStringLiteral("limit")).toLongLong(), 1, 100);
    Json items = Json::array();
    // With four cases, offset 2 and limit 5 give the last two. The size is tested first, so an
    // offset past the end stops the loop before the sum is computed.
    for (qint64 i = offset; i < qint64(found.size()) && i < offset + limit; ++i) {
        items.push_back(found.at(size_t(i)));
    }
    return Json { { "items", std::move(items) } };
}

Json casesList()
{
    Json items = Json::array();
    for (const LinkedCaseRecord &record : linkedCases) {
        items.push_back(linkedCase(record));
    }
    return items;
}

} // namespace

std::optional<Json> unifiedBranchesAnswer(const QString &path, const QUrl &url)
{
    if (path == u"/branches/unified/cases") {
        return page(casesList(), url);
    }
    if (path == u"/branches/unified/clients") {
        return page(clients(), url);
    }
    if (path == u"/branches/unified/sessions") {
        return page(sessions(), url);
    }
    if (path == u"/branches/unified/finance") {
        return page(finance(), url);
    }
    if (path == u"/branches/platform/complaints") {
        return Json { { "items", Json::array() } };
    }
    // The trailing slash keeps this branch apart from the list's own path, answered above.
    const QString prefix = QStringLiteral("/branches/unified/cases/");
    if (path.startsWith(prefix)) {
        // The whole remainder is taken as the id, so a path that goes deeper matches no record and
        // gets none.
        const QString id = QUrl::fromPercentEncoding(path.mid(prefix.size()).toUtf8());
        for (const LinkedCaseRecord &record : linkedCases) {
            if (id == QLatin1String(record.id)) {
                // The timeline is the same for each case, while the document's id carries the
                // case's, as in "linked-case-3-petition".
                Json timeline
                    = Json::array({ { { "title", "قيد الدعوى" }, { "created_at", "2026-01-20T06:15:00Z" } },
                        { { "title", "تحديد جلسة" }, { "created_at", "2026-02-02T05:40:00Z" } } });
                Json documents = Json::array(
                    { { { "id", std::string(record.id) + "-petition" }, { "title", "صحيفة الدعوى" },
                        { "name", "petition.pdf" }, { "media_type", "application/pdf" } } });
                return Json { { "case", linkedCase(record) }, { "timeline", std::move(timeline) },
                    { "documents", std::move(documents) } };
            }
        }
    }
    return std::nullopt;
}

} // namespace rarade::demo
