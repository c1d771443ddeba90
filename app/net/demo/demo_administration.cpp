/*
 * Answers five employee affairs reads with JSON built from fixed rows, so that nothing is stored
 * between calls. administrationAnswer compares the path with each known one in turn and builds
 * that reply with leave, credential and day. Dates other than the public holidays are kept as
 * offsets from today's date in Oman, so the same rows stay current on whatever day they are read.
 * A path that matches none gives an empty optional.
 */
#include "app/net/demo/demo_administration.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace rarade::demo {
namespace {

struct Request {
    const char *name;
    int startOffset; // days from today
    // Counts both the first and the last day of the leave, so 1 is a leave that starts and ends on
    // the same date.
    int days;
    const char *status;
};

constexpr Request staffRequests[] = {
    { "عائشة بنت سعيد البلوشية", 6, 3, "pending" },
    { "خالد بن ناصر الرواحي", 12, 5, "pending" },
    { "هدى بنت سالم السعيدية", -20, 2, "approved" },
    { "يوسف بن حمد المعمري", -41, 4, "rejected" },
    { "مريم بنت علي الكندية", -65, 7, "approved" },
    { "أحمد بن سيف الهنائي", 30, 1, "cancelled" },
    { "فاطمة بنت راشد الشكيلية", 3, 2, "pending" },
};

std::string day(const QDate &date)
{
    return date.toString(Qt::ISODate).toStdString();
}

// The end date is derived from the length, one day less because the start day counts: offset 6
// with 3 days runs from today + 6 to today + 8. A negative offset puts the leave in the past.
Json leave(const char *id, const Request &request, const QDate &today)
{
    const QDate start = today.addDays(request.startOffset);
    return Json { { "id", id }, { "employee_name", request.name }, { "start_date", day(start) },
        { "end_date", day(start.addDays(request.days - 1)) }, { "days", request.days },
        { "status", request.status } };
}

Json credential(const char *id, const char *kind, const char *title, const QDate &expires, bool attached)
{
    Json record { { "id", id }, { "kind", kind }, { "title", title }, { "expires_on", day(expires) },
        { "has_attachment", attached } };
    // The string_view makes this a comparison of text; two plain char pointers would be compared
    // by address. Rows of another kind carry no user_id key at all.
    if (std::string_view(kind) == "lawyer_card") {
        record["user_id"] = "demo-lawyer-1";
    }
    return record;
}

} // namespace

// The date is taken after shifting to Oman's clock, so at 21:30 UTC on 9 March the answers are
// already dated from 10 March.
std::optional<Json> administrationAnswer(const QString &path, const QUrl &url, const QDateTime &now)
{
    // The office day in Oman.
    const QDate today = now.toUTC().addSecs(4 * 3600).date();
    if (path == u"/administration/me") {
        Json leaves = Json::array({ leave("demo-own-1", { "", 9, 3, "pending" }, today),
            leave("demo-own-2", { "", -34, 5, "approved" }, today) });
        // leave writes an employee_name in every row, so the owner's rows are built with an empty
        // one and the key is removed here.
        for (Json &own : leaves) {
            own.erase("employee_name");
        }
        // The figures agree with the rows above: the approved leave of 5 days is the 5.000 taken,
        // and 30.000 - 5.000 leaves 25.000. The pending 3 days are not deducted.
        return Json { { "employee_id", "demo-owner-employee" },
            { "balance",
                Json { { "entitlement", "30.000" }, { "taken", "5.000" }, { "remaining", "25.000" } } },
            { "leaves", std::move(leaves) } };
    }
    if (path == u"/administration/policy") {
        return Json { { "include_weekends", false }, { "include_holidays", false },
            { "weekend_days", Json::array({ 4, 5 }) }, { "version", 2 } };
    }
    if (path == u"/administration/credentials") {
        return Json { { "items",
            Json::array({ credential("6f1d2c3b-1a00-4c00-8a00-000000000001", "license",
                              "السجل التجاري للمكتب", today.addDays(210), true),
                credential("6f1d2c3b-1a00-4c00-8a00-000000000002", "license", "ترخيص مزاولة مهنة المحاماة",
                    today.addDays(45), false),
                credential("6f1d2c3b-1a00-4c00-8a00-000000000003", "license", "ترخيص بلدية مسقط",
                    today.addDays(19), true),
                credential("6f1d2c3b-1a00-4c00-8a00-000000000004", "lawyer_card",
                    "بطاقة قيد أمام المحكمة العليا", today.addDays(320), true),
                credential("6f1d2c3b-1a00-4c00-8a00-000000000005", "lawyer_card",
                    "بطاقة قيد أمام محاكم الاستئناف", today.addDays(28), false) }) } };
    }
    if (path == u"/hr/leaves") {
        // A missing or unreadable page converts to 0, and max raises that and any negative number
        // to page 1.
        const int page = std::max(1, QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt());
        Json items = Json::array();
        // The whole staff list fits on page 1. Later pages have empty items but still report the
        // full total.
        if (page == 1) {
            for (size_t i = 0; i < std::size(staffRequests); ++i) {
                // Ids come from the position in staffRequests, counted from 1, so a row inserted
                // in the middle renumbers those after it.
                const std::string id = "demo-leave-" + std::to_string(i + 1);
                items.push_back(leave(id.c_str(), staffRequests[i], today));
            }
        }
        return Json { { "items", std::move(items) }, { "total", int(std::size(staffRequests)) } };
    }
    if (path == u"/hr/holidays") {
        // The year follows Oman's date, so the list changes to the new year at 20:00 UTC on 31
        // December.
        const int year = today.year();
        const struct {
            int month, dayOfMonth;
            const char *name;
        } holidays[] = {
            { 1, 11, "يوم تولي السلطان مقاليد الحكم" },
            { 7, 23, "يوم النهضة" },
            { 11, 18, "العيد الوطني" },
            { 11, 19, "العيد الوطني (اليوم الثاني)" },
        };
        Json items = Json::array();
        for (const auto &holiday : holidays) {
            items.push_back(Json { { "name", holiday.name },
                { "holiday_date", day(QDate(year, holiday.month, holiday.dayOfMonth)) } });
        }
        return Json { { "items", std::move(items) } };
    }
    return std::nullopt;
}

} // namespace rarade::demo
