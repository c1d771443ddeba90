/*
 * Generates the demo office's records by index, so the same date gives the same office each time.
 * The sets depend on one another: clients come first, cases take the clients, and tasks,
 * executions, hearings, documents and deadlines take the cases, while templates take the
 * revisions. Ids, numbers and titles are copied from the owning record rather than rebuilt, which
 * keeps the links consistent. Sample texts are mostly picked by index modulo the size of their
 * table. Owners are fetched with at(), which throws when an earlier set is shorter than the later
 * one needs.
 */
#include "app/net/demo/demo_office_data.h"

#include "app/net/demo/demo_office_files.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace rarade::demo {

namespace {

// The client addresses name a domain under the top-level domain reserved for invalid names.
constexpr char clientMailDomain[] = "clients.demo-office.invalid";

// Eight names serve 32 clients, so each occurs four times; the running number that clients()
// appends tells them apart. Client 8 takes the first name again, with the number 9.
constexpr std::array<const char *, 8> clientNames = {
    "شركة المثال التجارية",
    "مؤسسة الأفق للتوريد",
    "مكتب الساحة للاستشارات",
    "شركة المسار للخدمات",
    "مؤسسة الغد للمقاولات",
    "شركة المنارة للتقنية",
    "مؤسسة المدار للاستثمار",
    "شركة الواجهة للتطوير",
};

constexpr std::array<const char *, 6> caseTitles = {
    "مطالبة بمستحقات توريد",
    "نزاع عقد إيجار",
    "مطالبة بتعويض مدني",
    "تسوية عقد مقاولة",
    "مراجعة اتفاقية خدمات",
    "مطالبة بمستحقات عمالية",
};

constexpr std::array<const char *, 5> taskTitles = {
    "مراجعة العقد",
    "إعداد مذكرة الرد",
    "ترتيب المستندات",
    "متابعة جلسة",
    "مراجعة محضر التنفيذ",
};

// Indexed directly, without a modulo, by revisions() and templates(). It must hold at least
// templateCount titles.
constexpr std::array<const char *, 8> templateTitles = {
    "مذكرة دفاع مدنية",
    "صحيفة دعوى تجارية",
    "طلب تنفيذ حكم",
    "خطاب مطالبة",
    "محضر تسوية",
    "وكالة خاصة",
    "مذكرة استئناف",
    "طلب تأجيل جلسة",
};

// A power of attorney, a passport (an identity document) and a memorandum, in turn.
// The office's lawyers that the demo's tasks are assigned to.
constexpr std::array<std::pair<const char *, const char *>, 3> lawyers = { {
    { "demo-lawyer-1", "المحامي أحمد الحارثي" },
    { "demo-lawyer-2", "المحامية مريم البلوشي" },
    { "demo-lawyer-3", "المحامي سالم الكندي" },
} };
// The order matters: documents() files the kind at index 1 under "identity", so the passport has
// to stay in the middle.
constexpr std::array<const char *, 3> documentKinds = { "وكالة", "جواز سفر", "مذكرة" };
constexpr std::array<const char *, 4> executionStatuses = { "registered", "in_progress", "stayed", "closed" };
// Runs in step with deadlineTitles, as both are picked by the same index modulo their own size.
// Adding to one table alone would pair kinds with the wrong titles.
constexpr std::array<const char *, 4> deadlineKinds = { "appeal", "urgent", "task", "cassation" };
constexpr std::array<const char *, 4> deadlineTitles = {
    "استئناف الحكم الابتدائي",
    "إيداع المذكرة الختامية",
    "مراجعة ملف القضية",
    "الطعن أمام المحكمة العليا",
};
// Days remaining of actions 15 to 20; actions 0 to 14 have i / 3.
constexpr std::array<int, 6> laterDeadlineDays = { 2, 3, 8, 12, -2, -5 };

constexpr char officeLawyer[] = "محامي المكتب التجريبي";

std::string number(int value)
{
    return std::to_string(value);
}

} // namespace

QString dateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

// Ids count from 0 while the names and mail addresses people see count from 1, so "demo-client-0"
// is shown with the number 1.
Json clients(QDate today)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < clientCount; ++i) {
        Json record = Json::object();
        record["id"] = "demo-client-" + number(i);
        record["name"] = std::string(clientNames[i % clientNames.size()]) + " · " + number(i + 1);
        record["email"] = "client-" + number(i + 1) + "@" + clientMailDomain;
        record["phone"] = "";
        record["branch"] = "main";
        record["created_at"] = day;
        list.push_back(std::move(record));
    }
    return list;
}

// A demo hearing's time: 09:00 UTC of the demo date, not office time.
std::string hearingTime(const std::string &day)
{
    return day + "T09:00:00Z";
}

// Two cases in a row share a client, so 28 cases need at least 14 clients; clients 14 to 31 have
// no case. As the court alternates with the index, each client with cases has one before either
// court.
Json cases(QDate today, const Json &clients)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < caseCount; ++i) {
        const Json &client = clients.at(i / 2);
        Json record = Json::object();
        record["id"] = "demo-case-" + number(i);
        record["number"] = "DEMO-" + number(i + 101);
        record["title"] = std::string(caseTitles[i % caseTitles.size()]) + " · ملف " + number(i + 1);
        record["client_id"] = client.at("id");
        record["client_name"] = client.at("name");
        // A full copy of the client inside the case, next to the separate id and name. Changing
        // the client list afterwards does not alter it.
        record["client"] = client;
        record["court"] = i % 2 == 0 ? "المحكمة الابتدائية" : "محكمة الاستئناف";
        // Cases 0 to 17 are open and 18 to 27 closed. The 12 hearings go to the first cases, so
        // they all fall on open ones.
        record["status"] = i < openCaseCount ? "open" : "closed";
        record["branch"] = "main";
        // The case's next hearing is its hearing of the demo day, where it has one.
        record["next_session_at"] = i < hearingCount ? Json(hearingTime(day)) : Json(nullptr);
        record["created_at"] = day;
        record["updated_at"] = day;
        list.push_back(std::move(record));
    }
    return list;
}

// Needs at least taskCount cases, one for each task. Tasks 18 to 24 therefore hang on closed
// cases.
Json tasks(QDate today, const Json &cases)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < taskCount; ++i) {
        Json record = Json::object();
        record["id"] = "demo-task-" + number(i);
        record["title"] = std::string(taskTitles[i % taskTitles.size()]) + " · " + number(i + 1);
        record["description"] = "مهمة تدريبية مرتبطة بملف تجريبي.";
        const Json &owner = cases.at(i);
        record["case_id"] = owner.at("id");
        record["case_number"] = owner.at("number");
        record["case_title"] = owner.at("title");
        // The three lawyers take turns, so tasks 0, 3 and 6 go to the first of them. Id and name
        // come from the same pair and cannot drift apart.
        const auto &[lawyerId, lawyerName] = lawyers[i % lawyers.size()];
        record["assignee_id"] = lawyerId;
        record["assignee_name"] = lawyerName;
        // Status and priority follow separate cycles of four and three, so most combinations
        // occur: task 0 is done and high, task 1 pending and normal, task 3 pending and high, task
        // 4 done and normal.
        record["status"] = i % 4 == 0 ? "done" : "pending";
        record["priority"] = i % 3 == 0 ? "high" : "normal";
        record["due_date"] = day;
        // Carries a fixed offset of four hours, so it means 06:00 UTC, unlike the hearings, whose
        // time is written in UTC.
        record["due_at"] = day + "T10:00:00+04:00";
        record["created_at"] = day;
        list.push_back(std::move(record));
    }
    return list;
}

// Files 0 to 13 belong to cases of the same index, all of them open, whatever the file's own
// status says. The status cycles through the four values, so files 3, 7 and 11 are closed.
Json executions(QDate today, const Json &cases)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < executionCount; ++i) {
        const Json &owner = cases.at(i);
        Json lastAction = Json::object();
        lastAction["description"] = "إجراء متابعة تجريبي";
        lastAction["actor_name"] = officeLawyer;
        lastAction["created_at"] = day;

        Json record = Json::object();
        record["id"] = "demo-execution-" + number(i);
        record["number"] = "EX-DEMO-" + number(i + 1);
        record["case_id"] = owner.at("id");
        record["case_number"] = owner.at("number");
        record["title"] = owner.at("title");
        record["court"] = owner.at("court");
        record["status"] = executionStatuses[i % executionStatuses.size()];
        record["version"] = 1;
        record["created_at"] = day;
        record["last_action"] = std::move(lastAction);
        list.push_back(std::move(record));
    }
    return list;
}

// Uses the same count and the same hearingTime as the next hearing in cases(), so a case and its
// hearing show one time. A change to either side must be made to both.
Json hearings(QDate today, const Json &cases)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < hearingCount; ++i) {
        const Json &owner = cases.at(i);
        Json record = Json::object();
        record["id"] = "demo-session-" + number(i);
        record["case_id"] = owner.at("id");
        record["case_title"] = owner.at("title");
        record["case_number"] = owner.at("number");
        record["title"] = "جلسة متابعة تجريبية";
        record["court"] = owner.at("court");
        record["status"] = "scheduled";
        record["scheduled_at"] = hearingTime(day);
        record["created_at"] = day;
        list.push_back(std::move(record));
    }
    return list;
}

// Document i takes its client through case i, so 18 documents reach clients 0 to 8, two each.
// Client 0 has a power of attorney and a passport, client 1 a memorandum and a power of attorney.
Json documents(QDate today, const Json &cases)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < documentCount; ++i) {
        Json record = Json::object();
        record["id"] = "demo-document-" + number(i);
        record["title"] = "مستند تدريبي " + number(i + 1);
        // Pages show a document by its "name"; its ending and "media_type" say how the preview
        // draws the stored file the demo answers for it.
        const FileKind file = fileKindOf(i);
        // The ending and the media type both come from the one file kind, so they agree. The
        // number in the name is one higher than the one in the id: "demo-document-0" has a name
        // starting with "demo-document-1".
        record["name"] = "demo-document-" + number(i + 1) + json::toStd(fileSuffix(file));
        record["file_name"] = record.at("name");
        record["media_type"] = mediaType(file).toStdString();
        record["case_id"] = cases.at(i).at("id");
        // The case's client, so that a client's documents are the documents of its cases, and a
        // kind, so that a client's power of attorney and passport stand in their own sections.
        record["client_id"] = cases.at(i).at("client_id");
        const char *kind = documentKinds[i % documentKinds.size()];
        record["document_type"] = kind;
        // True for documents 1, 4, 7, 10, 13 and 16, the ones whose kind above is the passport.
        record["document_category"] = i % documentKinds.size() == 1 ? "identity" : "case";
        record["created_at"] = day;
        list.push_back(std::move(record));
    }
    return list;
}

Json revisions()
{
    Json list = Json::array();
    for (int i = 0; i < templateCount; ++i) {
        const std::string title = templateTitles[i];
        Json record = Json::object();
        record["id"] = "demo-template-revision-" + number(i);
        record["title"] = title;
        record["revision"] = 1;
        // The double-brace markers stay in the body as plain text; no value is filled in here.
        record["body"] = title
            + "\n\nالملف: {{case_number}}\nالموكل: {{client_name}}\n\nهذا نموذج تدريبي ببيانات وهمية.";
        record["approved"] = true;
        record["uncertainties"] = Json::array();
        list.push_back(std::move(record));
    }
    return list;
}

// Revision i belongs to template i, so the list passed in must have at least templateCount entries
// in the order that revisions() gives.
Json templates(const Json &revisions)
{
    Json list = Json::array();
    for (int i = 0; i < templateCount; ++i) {
        const Json &revision = revisions.at(i);
        Json slot = Json::object();
        slot["slot"] = 1;
        // Latest and approved are two copies of the same revision, so no template shows a newer
        // draft awaiting approval.
        slot["latest"] = revision;
        slot["approved"] = revision;

        Json record = Json::object();
        record["id"] = "demo-template-" + number(i);
        record["name"] = templateTitles[i];
        record["slots"] = Json::array({ std::move(slot) });
        list.push_back(std::move(record));
    }
    return list;
}

// Status and days are tied to fixed indices: 15 is completed, 16 ignored, 19 and 20 expired, the
// rest open. Moving an entry of laterDeadlineDays or changing one of these numbers means checking
// the other.
Json deadlineActions(QDate today, const Json &cases)
{
    const std::string day = json::toStd(dateText(today));
    Json list = Json::array();
    for (int i = 0; i < deadlineActionCount; ++i) {
        // The first 12 cases are all open, so each action reports an open case. Actions 12 to 20
        // come round to cases 0 to 8, which thus have two each.
        const Json &owner = cases.at(i % 12);
        // Actions 0 to 2 are due today, 3 to 5 tomorrow, and so on up to four days for 12 to 14.
        // Action 17 then reads entry 2 and gets 8 days. The table covers exactly the last six
        // actions, so a higher deadlineActionCount needs more entries in it.
        const int days = i < 15 ? i / 3 : laterDeadlineDays[i - 15];
        const char *status = "open";
        if (i == 15) {
            status = "completed";
        } else if (i == 16) {
            status = "ignored";
        } else if (i == 19 || i == 20) {
            // These two have the negative days, -2 and -5, so an expired action is also one whose
            // due date has passed.
            status = "expired";
        }

        Json record = Json::object();
        record["id"] = "demo-deadline-" + number(i);
        record["case_id"] = owner.at("id");
        record["case_status"] = owner.at("status");
        record["case_number"] = owner.at("number");
        record["kind"] = deadlineKinds[i % deadlineKinds.size()];
        record["title"] = deadlineTitles[i % deadlineTitles.size()];
        // Calendar days, so that the date and days_remaining agree across a daylight-saving change.
        record["due_date"] = json::toStd(dateText(today.addDays(days)));
        record["days_remaining"] = days;
        record["status"] = status;
        record["can_act"] = false;
        // Only the completed and the ignored action have someone who decided them; on the others
        // both keys are absent rather than null.
        if (i == 15 || i == 16) {
            record["decided_by_name"] = i == 15 ? "المحامي التجريبي الأول" : "المحامية التجريبية الثانية";
            record["decided_at"] = day + "T09:30:00+04:00";
        }
        list.push_back(std::move(record));
    }
    return list;
}

} // namespace rarade::demo
