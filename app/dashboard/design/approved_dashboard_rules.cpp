/*
 * Computes what the dashboard shows and how large its parts are, from plain values and without any
 * state kept between calls. Data starts at displayDashboard, which gives either the real read or a
 * fixed sample of the same outline; attentionItems then picks records out of that result by
 * permission, and attentionCards turns a number of items into the cards of the strip. Sizes go a
 * similar way, with rowHeight's result meant for thirdRowHeight and rowCells splitting a width.
 * The sample texts exist in Arabic and English tables read by the same index.
 */
#include "app/dashboard/design/approved_dashboard_rules.h"

#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rarade::approved_dashboard {

namespace {

// Copies the literal into a string of its own, so the JSON built from it owns its text.
std::string pick(bool arabic, const char *ar, const char *en)
{
    return arabic ? std::string(ar) : std::string(en);
}

} // namespace

Layout layoutFor(bool designEditing, bool designPublished, bool samplePreview, const QString &role)
{
    if (designEditing) {
        return Layout::editing;
    }
    // The preview skips this branch, so an office owner who previews sees the published or
    // reference layout, while the same owner outside it gets the personal one even when a design
    // is published.
    if (!samplePreview && (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER"))) {
        return Layout::personal;
    }
    return designPublished ? Layout::published : Layout::reference;
}

int rowHeight(int windowHeight)
{
    // The bounds are reached at window heights 830 and 1100: (830 - 365) / 3 = 155 and (1100 -
    // 365) / 3 = 245. Between them the division drops the fraction, so 900 gives 178.
    return std::clamp((windowHeight - 365) / 3, 155, 245);
}

int thirdRowHeight(int rowHeight)
{
    // Rounded, not cut: 155 gives 121 (from 120.9) and 245 gives 191 (from 191.1).
    return int(std::lround(rowHeight * 0.78));
}

std::vector<Cell> rowCells(int width, const std::vector<int> &flex, int gap)
{
    std::vector<Cell> cells;
    int total = 0;
    for (int f : flex) {
        total += f;
    }
    // This must come before the room is worked out: with no panels size() - 1 would wrap around,
    // and a total of zero would be a divisor below.
    if (flex.empty() || total <= 0) {
        return cells;
    }
    const int room = std::max(0, width - gap * int(flex.size() - 1));
    int used = 0;
    int x = 0;
    // With width 1000, flex 1, 1, 1 and gap 9 the room is 982 and the shares end at 327, 654 and
    // 982. The cells become x 0 width 327, x 336 width 327 and x 672 width 328, which ends at
    // 1000. Rounding each width by itself would lose that last pixel.
    for (size_t i = 0; i < flex.size(); ++i) {
        used += flex[i];
        // The edges fall on whole pixels of the running share, so the last panel ends at width.
        const int end = room * used / total;
        // Here x includes the gaps already passed; taking them off gives the end of the previous
        // share, since room counts panels only.
        const int start = x - int(i) * gap;
        cells.push_back({ x, end - start });
        x = end + int(i + 1) * gap;
    }
    return cells;
}

Json displayDashboard(const Json &read, bool samplePreview, bool arabic)
{
    if (!samplePreview) {
        return read;
    }
    static const char *const sessionsEn[]
        = { "Hearing — Primary Court", "Sample client meeting", "Sample appeal hearing", "Document review" };
    static const char *const sessionsAr[] = { "جلسة اليوم — المحكمة الابتدائية", "اجتماع مع موكل تجريبي",
        "جلسة استئناف تجريبية", "مراجعة مستندات" };
    static const char *const times[] = { "09:00", "11:30", "13:00", "15:30" };
    static const char *const tasksEn[]
        = { "Prepare hearing file", "Complete response memo", "Client meeting", "Review received document" };
    static const char *const tasksAr[]
        = { "جلسة اليوم — تجهيز الملف", "مذكرة رد تحتاج إكمال", "اجتماع مع موكل", "مستند من الخصم" };
    Json sessions = Json::array();
    Json tasks = Json::array();
    // The bound is the length of the title and time tables, so adding a sample means extending
    // each of them and this number together.
    for (int i = 0; i < 4; ++i) {
        sessions.push_back(Json { { "id", "preview-session-" + std::to_string(i) },
            { "title", pick(arabic, sessionsAr[i], sessionsEn[i]) },
            { "scheduled_at", std::string("2026-10-20T") + times[i] + ":00" } });
        tasks.push_back(Json { { "id", "preview-task-" + std::to_string(i) },
            { "title", pick(arabic, tasksAr[i], tasksEn[i]) }, { "due_at", "2026-10-20" } });
    }
    return Json { { "today_sessions", Json { { "items", std::move(sessions) } } },
        { "today_tasks", Json { { "items", std::move(tasks) } } },
        { "needs_attention", Json { { "items", Json::array() } } },
        { "security_attention", Json::object() } };
}

std::vector<Json> previewCases(bool arabic)
{
    static const char *const en[] = { "Commercial claim — Example Co.", "Supply agreement review",
        "Sample judgment appeal", "Sample property dispute", "Enforcement follow-up" };
    static const char *const ar[] = { "مطالبة تجارية — شركة تجريبية", "مراجعة عقد توريد",
        "استئناف حكم تجريبي", "نزاع عقاري تجريبي", "متابعة تنفيذ" };
    std::vector<Json> cases;
    // Numbers run from 2026/125 to 2026/129, and the first two cases are urgent. The bound must
    // match both title tables.
    for (int i = 0; i < 5; ++i) {
        cases.push_back(Json { { "id", "preview-case-" + std::to_string(i) },
            { "title", pick(arabic, ar[i], en[i]) }, { "number", "2026/" + std::to_string(125 + i) },
            { "priority", i < 2 ? "urgent" : "high" }, { "created_at", "2026-10-20" } });
    }
    return cases;
}

std::vector<Json> previewDocuments(bool arabic)
{
    static const char *const en[]
        = { "Sample defence.pdf", "Case documents.pdf", "Draft agreement.docx", "Sample hearing order.pdf" };
    static const char *const ar[]
        = { "مذكرة دفاع تجريبية.pdf", "مستندات القضية.pdf", "مسودة عقد.docx", "قرار جلسة تجريبي.pdf" };
    std::vector<Json> documents;
    // Each document is a day older than the one before, from day 20 to day 17. The day is not
    // padded, so it has to keep two digits for entryDate's cut at 10 characters.
    for (int i = 0; i < 4; ++i) {
        documents.push_back(Json { { "id", "preview-document-" + std::to_string(i) },
            { "title", pick(arabic, ar[i], en[i]) }, { "created_at", "2026-10-" + std::to_string(20 - i) } });
    }
    return documents;
}

QString entryDate(const Json &record)
{
    for (const char *key : { "scheduled_at", "due_at", "created_at" }) {
        const Json *value = json::find(record, key);
        if (!value) {
            continue;
        }
        // A value that is not a string is shown as its JSON text. The cut leaves the day of a
        // timestamp and drops its time.
        const QString text
            = value->is_string() ? json::fromStd(value->get<std::string>()) : json::fromStd(value->dump());
        return text.size() >= 10 ? text.left(10) : text;
    }
    return QString();
}

QString entryTitle(const Json &record, bool samplePreview)
{
    if (samplePreview) {
        // A missing or null title falls through to recordTitle, as outside the preview.
        if (const Json *title = json::find(record, "title"); title && !title->is_null()) {
            return title->is_string() ? json::fromStd(title->get<std::string>())
                                      : json::fromStd(title->dump());
        }
    }
    return forms::recordTitle(record);
}

std::shared_ptr<const RecordListModel> entryLines(
    std::vector<Json> records, bool samplePreview, const Strings &strings)
{
    // The title getter captures the flag by value because the model calls it after this function
    // has returned.
    auto lines = std::make_shared<RecordListModel>(std::vector<ColumnSpec> {},
        std::vector<RowValueSpec> {
            { "title",
                [samplePreview](const Json &record) { return QVariant(entryTitle(record, samplePreview)); } },
            { "date", [](const Json &record) { return QVariant(entryDate(record)); } },
        },
        strings);
    lines->reset(std::move(records));
    return lines;
}

std::vector<AttentionItem> attentionItems(const Json &display, const Permission &can)
{
    std::vector<AttentionItem> items;
    const auto add = [&](std::string_view key, const char *kind) {
        const Json *list = json::find(display, key);
        // The loop runs over a vector of its own, so records can be moved out while display stays
        // as it was.
        for (Json &record : list ? api::records(*list) : std::vector<Json>()) {
            items.push_back({ std::move(record), QString::fromLatin1(kind) });
        }
    };
    if (can(QStringLiteral("tasks.read"))) {
        add("today_tasks", "tasks");
    }
    if (can(QStringLiteral("sessions.read"))) {
        add("needs_attention", "sessions");
    }
    return items;
}

std::vector<CardKind> attentionCards(int items, bool devicesOffered)
{
    // Two items with devices offered give item, item, devices, nothing. Six items give six item
    // cards and no devices card, because no place is left empty. A negative count is treated as
    // zero, and the devices index is below 4, so it stays inside the vector.
    std::vector<CardKind> cards(size_t(std::max(items, 4)), CardKind::nothing);
    std::fill_n(cards.begin(), std::max(items, 0), CardKind::item);
    if (devicesOffered && items < 4) {
        cards[size_t(std::max(items, 0))] = CardKind::devices;
    }
    return cards;
}

bool mayReviewDevices(const Permission &can)
{
    return can(QStringLiteral("devices.manage")) || can(QStringLiteral("devices.approve"));
}

const std::vector<QuickActionEntry> &quickActionEntries()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    // Permissions repeat between entries, so only the key identifies one; checking the permission
    // is left to the caller.
    static const std::vector<QuickActionEntry> entries = {
        { "dailyBag", "حقيبة اليوم", "Daily bag", "work_outline", "documents.read" },
        { "cases", "تحديث قضية", "Case work", "add_box", "cases.read" },
        { "followup", "إضافة متابعة", "Add follow-up", "calendar_month", "tasks.write" },
        { "upload", "رفع مستند", "Upload document", "description", "documents.write" },
        { "documents", "مذكرة قانونية", "Zeziv documents", "edit_note", "documents.read" },
        { "search", "البحث الذكي", "Search", "search", "cases.read" },
        { "connectedMail", "البريد الإلكتروني", "Email", "mail_outline", "messages.read" },
        { "sessions", "وضع المحكمة", "Court schedule", "balance", "sessions.read" },
    };
    return entries;
}

} // namespace rarade::approved_dashboard
