/*
 * Builds a fixed list of five messages for manual sending, written so that the states a list has
 * to show appear together. A helper fills each record with the values of an unclaimed message of
 * somebody else, and the answer function then changes only what makes a record differ.
 */
#include "app/net/demo/demo_whatsapp_tasks.h"

#include <nlohmann/json.hpp>

namespace rarade::demo {

namespace {

// The flags start as false and the status as "manual_pending", so a caller states only the
// exceptions.
Json task(const char *id, const char *client, const char *caseNumber, const char *lawyer, const char *body)
{
    Json record = Json::object();
    record["id"] = id;
    record["status"] = "manual_pending";
    record["client_name"] = client;
    record["case_number"] = caseNumber;
    record["assigned_lawyer_name"] = lawyer;
    record["body"] = body;
    record["is_mine"] = false;
    record["claimed_by_me"] = false;
    record["claim_expired"] = false;
    return record;
}

} // namespace

std::optional<Json> whatsAppManualTasksAnswer(const QString &path)
{
    // Compares the whole path, so a trailing slash or a further segment gives nullopt.
    if (path != u"/channels/whatsapp/assistant/manual/tasks") {
        return std::nullopt;
    }
    Json mine = task("demo-manual-1", "سالم بن سعيد الحارثي", "245/2026", "مريم البلوشية",
        "السيد سالم، نذكركم بموعد جلستكم أمام المحكمة الابتدائية بمسقط يوم الأحد 10:00 صباحاً.");
    mine["is_mine"] = true;
    Json instalment = task("demo-manual-2", "شركة الخليج للمقاولات", "118/2026", "أحمد الرواحي",
        "نذكركم بأن القسط الثالث من أتعاب القضية بمبلغ 350 ر.ع مستحق بتاريخ 30/11/2026.");
    Json held = task("demo-manual-3", "فاطمة بنت خلفان الكندية", "302/2026", "أحمد الرواحي",
        "السيدة فاطمة، جلسة الاستئناف يوم الثلاثاء 9:30 صباحاً؛ يرجى إحضار أصل عقد الإيجار.");
    held["status"] = "manual_claimed";
    // Only this record carries claimed_by; the user's own claim below is marked by claimed_by_me
    // alone, so a reader must treat the name as optional.
    held["claimed_by"] = "يوسف المعمري";
    held["claim_expired"] = true;
    Json reserved = task("demo-manual-4", "عبدالله بن ناصر الشكيلي", "77/2026", "مريم البلوشية",
        "نرجو تزويدنا بنسخة من البطاقة الشخصية قبل موعد توقيع الوكالة يوم الخميس.");
    reserved["status"] = "manual_claimed";
    reserved["claimed_by_me"] = true;
    Json fifth = task("demo-manual-5", "خالد بن حمد العبري", "412/2026", "سعاد الهنائية",
        "السيد خالد، صدر الحكم في قضيتكم ويمكنكم الاطلاع عليه في المكتب.");
    Json body = Json::object();
    body["items"] = Json::array(
        { std::move(mine), std::move(instalment), std::move(held), std::move(reserved), std::move(fifth) });
    return body;
}

} // namespace rarade::demo
