// Pictures of the private calendar for a person to look at: the day (empty and with entries), the
// editor of an appointment and of a note, and today's agenda, in Arabic and in English. Without
// RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/home/today_agenda.h"
#include "app/dashboard/personal/personal_calendar.h"
#include "app/dashboard/personal/personal_event_editor.h"
#include "app/ui/theme.h"
#include "tests/support/device_zone.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The instants are in UTC and Muscat is four hours ahead: the meeting at 06:00Z shows as 10:00 to
// 11:00, and the note runs from 00:00 to 23:59:59 on 5 January, a whole local day.
const Json kEntries = Json::array({
    Json { { "id", "1" }, { "version", 1 }, { "title", "Client meeting: Al Harthy" },
        { "kind", "appointment" }, { "notes", "Bring the lease contract\nAsk about the appeal deadline" },
        { "starts_at", "2026-01-05T06:00:00.000Z" }, { "ends_at", "2026-01-05T07:00:00.000Z" },
        { "reminders", Json::array({ 15, 60 }) } },
    Json { { "id", "2" }, { "version", 1 }, { "title", "Pay the court fees" }, { "kind", "note" },
        { "starts_at", "2026-01-04T20:00:00.000Z" }, { "ends_at", "2026-01-05T19:59:59.000Z" },
        { "reminders", Json::array({ 1440 }) } },
});

// Fixes the device's zone for the whole test, so the pictures show the same hours on any machine.
class CalendarScreenshots : public test::ScreenshotTest {
protected:
    test::DeviceZone zone_ { "Asia/Muscat" };
};

// Takes five pictures for each language: the empty day, the filled day, one editor for each of the
// two entries, and the agenda. The language is part of the file name, so the second round does not
// overwrite the first.
TEST_F(CalendarScreenshots, DayEditorAndAgendaInBothLanguages)
{
    const QDateTime day(QDate(2026, 1, 5), QTime(12, 0));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QString::fromLatin1(language);
        for (const bool filled : { false, true }) {
            // Routed before the page opens, since the day loads its entries on opening.
            server_->route("GET", "/api/v1/office/personal/calendar",
                jsonReply(Json { { "items", filled ? kEntries : Json::array() } }));
            auto &page = open<PersonalCalendarDay>(day);
            Theme::set(&page, Theme::application());
            // Without this wait the picture could catch the page while still loading.
            ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
            save(page,
                (filled ? QStringLiteral("calendar_day_entries_") : QStringLiteral("calendar_day_empty_"))
                    + suffix);
            closePage();
        }
        // The editor is filled from the entry passed in, so there is no load to wait for. The two
        // entries differ in kind, which keeps their file names apart.
        for (const Json &entry : kEntries) {
            auto &editor = open<PersonalEventEditor>(day, entry);
            Theme::set(&editor, Theme::application());
            save(editor,
                QStringLiteral("calendar_editor_") + json::text(entry, "kind").value_or(QString())
                    + QLatin1Char('_') + suffix);
            closePage();
        }
        // The agenda draws on two sources, so both are routed: the private calendar and the
        // office's open work. The task was due on 1 January, before the day of the calendar
        // entries.
        server_->route("GET", "/api/v1/office/personal/calendar", jsonReply(Json { { "items", kEntries } }));
        server_->route("GET", "/api/v1/office/agenda",
            jsonReply(Json { { "items",
                Json::array({ Json { { "record_type", "tasks" }, { "title", "Draft the appeal memo" },
                    { "due_at", "2026-01-01T10:00:00Z" } } }) } }));
        auto &agenda = open<PersonalTodayAgenda>(
            QString::fromLatin1(language) == u"ar"_qs, PersonalTodayAgenda::OpenWork());
        // The agenda is pictured through its window, so theme and size are set there rather than
        // on the agenda itself.
        Theme::set(agenda.window(), Theme::application());
        agenda.window()->resize(420, 320);
        ASSERT_TRUE(processUntil([&] { return !agenda.controller().loading(); }));
        save(*agenda.window(), QStringLiteral("calendar_agenda_") + suffix);
        closePage();
    }
}

} // namespace
} // namespace rarade
