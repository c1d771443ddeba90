// Pictures of attendance for a person to look at: an employee's timesheet as the month and as one
// day, the member's own salary and the office's shifts of a day, in Arabic and in English, saved as
// PNG files into the folder named by RARADE_SCREENSHOT_DIR. Without that variable the test does
// nothing.
#include "app/administration/employee_attendance.h"
#include "app/administration/own_salary.h"
#include "app/administration/work_attendance_history.h"
#include "tests/support/device_zone.h"
#include "tests/support/screenshot_test.h"

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// A location with its coordinates, as the list of shifts carries it; the timesheet's locations
// have a name only.
Json place(const char *name, double latitude, double longitude)
{
    return Json { { "name", name }, { "latitude", latitude }, { "longitude", longitude } };
}

// A timesheet whose shifts cover the different shapes a row can take: a plain day, a day split
// between two places, a night shift and a shift still running. Its times are already local,
// without a zone. The night shift runs from 22:00 on 4 March to 05:40 on the 5th, which is 7 hours
// 40 minutes or 27600 seconds, and stands whole under the 4th in the totals by day.
Json timesheet(bool arabic)
{
    const auto pick = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
    const std::string office = pick("المقر الرئيسي — الخوير", "Head office — Al Khuwair");
    const std::string court = pick("محكمة مسقط الابتدائية", "Muscat Primary Court");
    return Json { { "employee_name", pick("مريم بنت علي الكندية", "Maryam Al-Kindi") },
        { "worked_seconds", 113400 },
        { "worked_seconds_by_day",
            Json { { "2026-03-01", 28200 }, { "2026-03-02", 30600 }, { "2026-03-03", 27000 },
                { "2026-03-04", 27600 }, { "2026-03-05", 28800 } } },
        { "shifts",
            Json::array({ Json { { "started_local", "2026-03-01T07:35:00" },
                              { "ended_local", "2026-03-01T15:25:00" },
                              { "start_location", Json { { "name", office } } },
                              { "end_location", Json { { "name", office } } } },
                Json { { "started_local", "2026-03-02T07:30:00" }, { "ended_local", "2026-03-02T10:40:00" },
                    { "start_location", Json { { "name", office } } },
                    { "end_location", Json { { "name", office } } } },
                Json { { "started_local", "2026-03-02T11:15:00" }, { "ended_local", "2026-03-02T16:30:00" },
                    { "start_location", Json { { "name", court } } },
                    { "end_location", Json { { "name", court } } } },
                Json { { "started_local", "2026-03-04T22:00:00" }, { "ended_local", "2026-03-05T05:40:00" },
                    { "start_location", Json { { "name", office } } } },
                Json { { "started_local", "2026-03-05T07:40:00" },
                    { "start_location", Json { { "name", office } } } } }) } };
}

// The office's shifts of one day, given as UTC instants, unlike the timesheet's local times. Oman
// is four hours ahead, so 03:32Z is 07:32 there. The second shift has no end and so is still open,
// and has_more says that further shifts remain beyond these two.
Json shifts(bool arabic)
{
    const auto pick = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
    const Json office
        = place(arabic ? "المقر الرئيسي — الخوير" : "Head office — Al Khuwair", 23.588, 58.3829);
    const Json court = place(arabic ? "محكمة مسقط الابتدائية" : "Muscat Primary Court", 23.5957, 58.4059);
    return Json { { "items",
                      Json::array(
                          { Json { { "employee_name", pick("سالم بن خلفان الحارثي", "Salim Al-Harthy") },
                                { "start_at", "2026-03-05T03:32:00Z" }, { "start_location", office },
                                { "end_at", "2026-03-05T11:20:00Z" }, { "end_location", court } },
                              Json { { "lawyer_name", pick("عائشة بنت سعيد البلوشية", "Aisha Al-Balushi") },
                                  { "start_at", "2026-03-05T03:45:00Z" }, { "start_location", office } } }) },
        { "has_more", true } };
}

class AttendanceScreenshots : public test::ScreenshotTest {
protected:
    // In New York 03:32Z on 5 March is 22:32 on the 4th, so a time drawn in the device's zone
    // instead of the office's would stand out in the pictures.
    test::DeviceZone zone_ { "America/New_York" };
};

TEST_F(AttendanceScreenshots, TimesheetSalaryAndShifts)
{
    // advance() takes a span, so the distance to the target is worked out first. 06:00 UTC is
    // 10:00 in Oman, on the day of the timesheet's last shift, which began at 07:40 and is still
    // open.
    time_.advance(Milliseconds(time_.nowUtc().msecsTo(QDateTime(QDate(2026, 3, 5), QTime(6, 0), Qt::UTC))));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // The loop variable is a plain pointer, and comparing it with a literal would compare
        // addresses; the string_view makes it a comparison of the text.
        const bool arabic = language == std::string_view("ar");
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        // The answers contain names in the chosen language, so they are routed anew in each round,
        // before any panel is opened to ask for them.
        server_->route("GET", "/api/v1/administration/attendance/timesheet", jsonReply(timesheet(arabic)));
        // The figures add up: 650.500 + 150.000 + 75.000 = 875.500 gross, and less the deduction
        // of 10.000 that leaves 865.500. They are strings, which keeps the three decimals of the
        // rial.
        server_->route("GET", "/api/v1/administration/attendance/salary",
            jsonReply(Json { { "basic_salary", "650.500" },
                { "allowances",
                    Json::array({ Json { { "name", arabic ? "سكن" : "Housing" }, { "amount", "150.000" } },
                        Json { { "name", arabic ? "نقل" : "Transport" }, { "amount", "75.000" } } }) },
                { "gross", "875.500" }, { "deduction", "10.000" }, { "total", "865.500" } }));
        server_->route("GET", "/api/v1/work-attendance/shifts", jsonReply(shifts(arabic)));

        // Each view gets a freshly opened panel, so nothing is carried over from the picture
        // before.
        for (const bool daily : { false, true }) {
            closePage();
            auto &panel = open<EmployeeAttendancePanel>(QStringLiteral("e4"));
            panel.window()->resize(860, daily ? 480 : 720);
            // Without this wait the picture could show the panel still loading.
            ASSERT_TRUE(processUntil(
                [&] { return panel.controller().state().status == PageController::Status::loaded; }));
            // The daily view is switched on only after the load, so both pictures start from the
            // same loaded timesheet.
            if (daily) {
                panel.controller().setDaily(true);
            }
            // The view and the language make up the name, as in attendance-daily-ar, which keeps
            // the pictures of one run from overwriting each other.
            save(
                *panel.window(), QStringLiteral("attendance-%1").arg(daily ? u"daily" : u"monthly") + suffix);
        }
        closePage();
        auto &salary = open<OwnSalaryPanel>();
        salary.window()->resize(760, 440);
        ASSERT_TRUE(processUntil(
            [&] { return salary.controller().state().status == PageController::Status::loaded; }));
        save(*salary.window(), QStringLiteral("own-salary") + suffix);

        closePage();
        auto &history = open<WorkAttendanceHistory>();
        history.window()->resize(860, 640);
        // The two cards are the two items of shifts(); adding an item there means raising this
        // count, or the wait never succeeds.
        ASSERT_TRUE(
            processUntil([&] { return !history.controller().loading() && history.cardCount() == 2; }));
        save(*history.window(), QStringLiteral("work-attendance") + suffix);
    }
}

} // namespace
} // namespace rarade
