// The private calendar's day as the program registers it: opened by name at the "at" that the
// office home's calendar (local midnight with its offset) and a calendar notification (local time,
// no offset) hand over.
#include "app/dashboard/personal/personal_calendar.h"
#include "app/registry/application_pages.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"
#include "tests/support/device_zone.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPointer>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredPersonalCalendar : public test::ShellTest {
protected:
    // The device sits in Oman, as the office's devices do.
    test::DeviceZone zone_ { "Asia/Muscat" };
};

TEST_F(RegisteredPersonalCalendar, TheDayOpensByNameAtTheDayOfItsAt)
{
    registerApplicationPages(pages_);
    server_->route("GET", "/api/v1/office/personal/calendar", jsonReply(R"({"items": []})"));
    MainShell &shell = openShell();
    for (const char *at : { "2026-01-05T00:00:00+04:00", "2026-01-05T23:30:00" }) {
        SCOPED_TRACE(at);
        const size_t before = requestsTo("/api/v1/office/personal/calendar", "GET").size();
        launch(&shell,
            untilPopped(shell.pushNamed(QStringLiteral("PersonalCalendar"), Json { { "at", at } })),
            [](const ApiFailure &) {});
        PersonalCalendarDay *day = nullptr;
        ASSERT_TRUE(processUntil([&] {
            day = test::shownWindow<PersonalCalendarDay>();
            return day && !day->controller().loading();
        }));
        EXPECT_EQ(day->windowTitle(), u"My appointments and notes — 2026/1/5"_qs);
        const auto gets = requestsTo("/api/v1/office/personal/calendar", "GET");
        ASSERT_EQ(gets.size(), before + 1);
        EXPECT_EQ(
            QUrlQuery(QString::fromUtf8(gets.back().query)).queryItemValue(u"start"_qs, QUrl::FullyDecoded),
            u"2026-01-04T20:00:00.000Z"_qs);
        const QPointer<PersonalCalendarDay> closing(day);
        day->reject();
        ASSERT_TRUE(processUntil([&] { return closing.isNull(); })) << "the dialog goes when closed";
    }
}

} // namespace
} // namespace rarade
