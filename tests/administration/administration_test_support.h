/*
 * Lays fixed answers over the fake server and gives tests the means to act on the hub and read it
 * back. SetUp routes the whole small office first; a test then signs in as a role if it needs one,
 * replaces single routes and opens the hub. hub() returns only after the controller's load has
 * ended and the widgets have settled. From there the server's request log shows what was asked
 * for, while the widget tree shows what a user sees; both are read afresh on each call, since a
 * redraw can replace widgets.
 */
#pragma once

#include "app/administration/administration_page.h"
#include "app/administration/administration_page_controller.h"
#include "tests/administration/employee_file_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

// What the employee affairs hub's tests share: an office whose six reads answer as a small office
// does, the hub opened for a role and settled, and the texts and buttons a user sees on it.
namespace rarade::test {

// Turns "/hr/leaves" into "/api/v1/hr/leaves". hubReads takes the same seven characters off again,
// so both sides of a comparison use the short form.
inline QByteArray hubPath(const char *path)
{
    return QByteArray("/api/v1") + path;
}

// Read by the panels and not by the hub's own load, so hubReads leaves these paths out.
inline const QByteArray timesheetPath = "/api/v1/administration/attendance/timesheet";
inline const QByteArray ownSalaryPath = "/api/v1/administration/attendance/salary";
inline const QByteArray shiftsPath = "/api/v1/work-attendance/shifts";

// The figures agree: 30 less 3.5 leaves 26.5, and 2 to 4 February are three days. Amounts come
// both as text and as a number.
inline Json ownRecord()
{
    return Json { { "employee_id", "e1" },
        { "balance", Json { { "entitlement", "30.000" }, { "taken", 3.5 }, { "remaining", "26.500" } } },
        { "leaves",
            Json::array({ Json { { "id", "l1" }, { "start_date", "2025-02-02" }, { "end_date", "2025-02-04" },
                { "days", 3 }, { "status", "pending" } } }) } };
}

// The attachment flag is left out when there is none, not sent as false.
inline Json credentialRecord(const char *id, const char *kind, const char *title, bool attached = false)
{
    Json record { { "id", id }, { "kind", kind }, { "title", title }, { "expires_on", "2026-03-31" } };
    if (attached) {
        record["has_attachment"] = true;
    }
    return record;
}

// Without a name the record has no employee_name at all, so the page has only the employee id to
// go by.
inline Json leaveRequest(
    const char *id, const char *status, std::optional<const char *> name, const char *employee)
{
    Json record { { "id", id }, { "employee_id", employee }, { "start_date", "2025-03-01" },
        { "end_date", "2025-03-03" }, { "days", 3 }, { "status", status } };
    if (name) {
        record["employee_name"] = *name;
    }
    return record;
}

// The six reads of the hub answered as a small office's, in English or in Arabic, and the
// password confirmed recently.
inline void serveHub(FakeOfficeServer &server, bool arabic = false)
{
    const auto pick = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
    server.route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
    // 30600 seconds are 8.5 hours, the length of the one shift from 08:00 to 16:30.
    server.route("GET", timesheetPath,
        jsonReply(Json { { "employee_name", pick("سالم الحارثي", "Salim Al-Harthy") },
            { "worked_seconds", 30600 }, { "worked_seconds_by_day", Json { { "2025-03-02", 30600 } } },
            { "shifts",
                Json::array({ Json { { "started_local", "2025-03-02T08:00:00" },
                    { "ended_local", "2025-03-02T16:30:00" },
                    { "start_location",
                        Json { { "name", pick("مكتب الخوير", "Al Khuwair office") } } } } }) } }));
    // The total is the gross less the deduction: 875.500 - 10.000 = 865.500.
    server.route("GET", ownSalaryPath,
        jsonReply(
            R"({"basic_salary": "650.500", "gross": "875.500", "deduction": "10.000", "total": "865.500"})"));
    server.route("GET", shiftsPath, jsonReply(R"({"items": [], "total": 0})"));
    server.route("GET", hubPath("/administration/me"), jsonReply(ownRecord()));
    server.route("GET", hubPath("/administration/policy"),
        jsonReply(Json { { "include_weekends", false }, { "include_holidays", true },
            { "weekend_days", Json::array({ 4, 5 }) }, { "version", 3 } }));
    // One credential of each of three kinds; only the license has an attachment.
    server.route("GET", hubPath("/administration/credentials"),
        jsonReply(Json { { "items",
            Json::array({ credentialRecord("a1b2c3d4-0000-4000-8000-000000000001", "license",
                              pick("السجل التجاري", "Commercial registration").c_str(), true),
                credentialRecord("a1b2c3d4-0000-4000-8000-000000000002", "lawyer_card",
                    pick("بطاقة المحكمة العليا", "Supreme court card").c_str()),
                credentialRecord("a1b2c3d4-0000-4000-8000-000000000003", "permit",
                    pick("تصريح اللوحة", "Signboard permit").c_str()) }) } }));
    server.route("GET", hubPath("/hr/employees"),
        jsonReply(Json {
            { "items",
                Json::array({ Json { { "id", "e1" }, { "name", pick("سالم الحارثي", "Salim Al-Harthy") },
                                  { "job_title", pick("محامٍ", "Lawyer") }, { "annual_leave_days", 30 } },
                    Json { { "id", "e2" }, { "name", pick("مريم الكندية", "Maryam Al-Kindi") },
                        { "job_title", pick("سكرتيرة", "Secretary") }, { "annual_leave_days", 21 } } }) },
            { "total", 2 } }));
    const std::string huda = pick("هدى البلوشية", "Huda Al-Balushi");
    // The three requests differ in how their employee can be named: r1 brings a name for an id
    // missing from the employees above, r2 only the id e2, which is listed there, and r3 an id
    // with neither.
    server.route("GET", hubPath("/hr/leaves"),
        jsonReply(Json { { "items",
                             Json::array({ leaveRequest("r1", "pending", huda.c_str(), "e9"),
                                 leaveRequest("r2", "approved", std::nullopt, "e2"),
                                 leaveRequest("r3", "pending", std::nullopt, "e404") }) },
            { "total", 3 } }));
    server.route("GET", hubPath("/hr/holidays"),
        jsonReply(Json { { "items",
            Json::array({ Json {
                { "name", pick("العيد الوطني", "National Day") }, { "holiday_date", "2025-11-18" } } }) } }));
}

class AdministrationTest : public EmployeeFileTest {
protected:
    // The routes go in after the base's set-up. A test may route a path again later, and the new
    // answer then takes the old one's place.
    void SetUp() override
    {
        EmployeeFileTest::SetUp();
        serveAchievements(Json::array());
        serveHub(*server_);
    }

    // The total is any JSON value and need not match the number of items.
    void serveEmployees(Json items, Json total)
    {
        server_->route("GET", hubPath("/hr/employees"),
            jsonReply(Json { { "items", std::move(items) }, { "total", std::move(total) } }));
    }

    // The permission is the same for each role, so differences between the tests' users come from
    // the role alone.
    void signInAs(const char *role) { signIn(officeUser(Json::array({ "administration.self" }), role)); }

    // The hub opened and its first load over.
    AdministrationPage &hub()
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT; after
        // a timeout the test goes on with the page as it is.
        auto &page = open<AdministrationPage>();
        EXPECT_TRUE(settled(page));
        return page;
    }
    static bool settled(AdministrationPage &page)
    {
        // Covers the controller's load only. A reload that does not raise loading, or a panel's
        // own read, needs a wait of its own.
        const bool done = processUntil([&] { return !page.controller().loading(); });
        // The pieces of the last redraw show on the loop's next turns.
        settleWidgets();
        return done;
    }

    // The hub's reads as the server saw them, in order ("/administration/me", ...).
    QStringList hubReads() const
    {
        QStringList paths;
        for (const FakeRequest &request : server_->requests()) {
            const QString path = QString::fromLatin1(request.path);
            // The prefix alone is not enough: "/api/v1/administration/attendance/salary" starts
            // like a hub read but belongs to a panel, and the next test drops it.
            const bool hub = path.startsWith(u"/api/v1/hr/") || path.startsWith(u"/api/v1/administration/");
            // The panels' own reads are not the hub's.
            const bool panel = path.contains(u"achievements") || path.contains(u"/attendance/");
            if (request.method == "GET" && hub && !panel) {
                paths << path.mid(7);
            }
        }
        return paths;
    }

    // The visible labels' texts under widget, in order.
    static QStringList texts(const QWidget *widget)
    {
        QStringList shown;
        for (const QLabel *label : widget->findChildren<QLabel *>()) {
            // Visibility is judged up to the window, so a label inside a hidden section is skipped
            // even if it is not hidden itself.
            if (label->isVisibleTo(widget->window()) && !label->text().isEmpty()) {
                shown << label->text();
            }
        }
        return shown;
    }
    // The shown widget of this name. A redraw's new pieces show on the loop's next turns, which a
    // loaded machine may not have reached yet.
    template<class W = QWidget> static W *named(const QWidget *root, const char *name)
    {
        settleWidgets();
        // Passes over hidden widgets of the same name and gives null when none is visible, which
        // tests also use to check that a piece is absent.
        for (W *widget : root->findChildren<W *>(QString::fromLatin1(name))) {
            if (widget->isVisibleTo(root->window())) {
                return widget;
            }
        }
        return nullptr;
    }
    // Qt ignores click() on a disabled button, so that is made a failure here and not a click
    // without effect.
    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
};

} // namespace rarade::test
