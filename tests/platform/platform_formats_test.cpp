// The console's formatters and the pure rules its pages lay out by.
#include "app/net/api/api_failure.h"
#include "app/platform/object_storage_panel.h"
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_records.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace rarade {
namespace {

using namespace platform_formats;

// One row of a formatter table. The format member is a plain function pointer, so readableBytes,
// cloudStorageBytes and amount can share one table as long as each takes a single Json and returns
// a QString. The name serves only to label a failed row.
struct FormatCase {
    const char *name;
    QString (*format)(const Json &);
    Json value;
    const char *shown;
};

TEST(PlatformFormats, SizesScaleByTheirUnitsAndAnythingButANumberIsMissing)
{
    // The binary rows divide by 1024 and the decimal ones by 1000: 1536 / 1024 gives 1.5 KiB,
    // while 1500 / 1000 gives 1.5 KB. Both stop at tera, so 1024^5 stays 1024.0 TiB and 5e15 stays
    // 5000.0 TB. The amount formatter drops the fraction of a whole figure (3 TB) and otherwise
    // shows two places (2.50 GB). Digits held as text, such as "12", are not parsed and show the
    // dash.
    const FormatCase cases[] = {
        { "binary below a KiB", readableBytes, 1023, "1023.0 B" },
        { "binary and a half", readableBytes, 1536, "1.5 KiB" },
        { "binary one KiB", readableBytes, 1024, "1.0 KiB" },
        { "binary zero", readableBytes, 0, "0.0 B" },
        { "binary past the largest unit", readableBytes, std::pow(1024.0, 5), "1024.0 TiB" },
        { "binary of text", readableBytes, "x", "—" },
        { "binary of null", readableBytes, nullptr, "—" },
        { "binary of a list", readableBytes, Json::array(), "—" },
        { "binary of a truth", readableBytes, true, "—" },
        { "decimal below a KB", cloudStorageBytes, 999, "999.0 B" },
        { "decimal megabytes", cloudStorageBytes, 1234567, "1.2 MB" },
        { "decimal one and a half", cloudStorageBytes, 1500, "1.5 KB" },
        { "decimal past the largest unit", cloudStorageBytes, 5e15, "5000.0 TB" },
        { "decimal of text", cloudStorageBytes, "12", "—" },
        { "amount whole", amount, 3e12, "3 TB" },
        { "amount with a fraction", amount, 2.5e9, "2.50 GB" },
        { "amount of kilobytes", amount, 1500, "1.50 KB" },
        { "amount of a list", amount, Json::array({ 1 }), "—" },
    };
    for (const FormatCase &row : cases) {
        // The expected text goes through fromUtf8 because the dash is not ASCII. EXPECT rather
        // than ASSERT lets the remaining rows run after one fails.
        EXPECT_EQ(row.format(row.value), QString::fromUtf8(row.shown)) << row.name;
    }
}

TEST(PlatformFormats, TimesAreTheDevicesOwnWithTwoBlanksAndTheirMark)
{
    // The zone must be in the environment before tzset, which reads it from there. Muscat is four
    // hours ahead of UTC with no summer time, so the expected texts hold on a machine in any zone.
    qputenv("TZ", "Asia/Muscat");
    tzset();
    // 21:07 UTC plus four hours crosses midnight, which is why the date moves to the 6th. The row
    // with +02:00 shows that the offset in the text is honoured: 10:00 there is 08:00 UTC and so
    // 12:00 in Muscat. Text that is no time, a null and a number all end in the dash.
    const struct {
        Json value;
        bool arabic;
        const char *shown;
    } cases[] = {
        { "2024-03-05T21:07:00Z", false, "2024-03-06  01:07 local time" },
        { "2024-03-05T21:07:00Z", true, "2024-03-06  01:07 بتوقيت الجهاز" },
        { "2024-03-05T10:00:00+02:00", false, "2024-03-05  12:00 local time" },
        { "yesterday", false, "—" },
        { nullptr, false, "—" },
        { 17, false, "—" },
    };
    for (const auto &row : cases) {
        EXPECT_EQ(localTime(&row.value, row.arabic), QString::fromUtf8(row.shown)) << row.value.dump();
    }
    // The cast gives the null the same pointer type as &row.value above, so this is the
    // no-value-at-all case of the same call.
    EXPECT_EQ(localTime(static_cast<const Json *>(nullptr), false), u"—");
}

TEST(PlatformFormats, PlainValuesShowAsTheyCome)
{
    // A null and an absent key both show the dash, but false is a value and shows as its word.
    // Numbers keep the digits they came with, without units or padding.
    const Json values = Json::parse(R"({"n": 96, "f": 0.42, "t": "high", "z": null, "b": false})");
    EXPECT_EQ(plain(json::find(values, "n")), u"96");
    EXPECT_EQ(plain(json::find(values, "f")), u"0.42");
    EXPECT_EQ(plain(json::find(values, "t")), u"high");
    EXPECT_EQ(plain(json::find(values, "z")), u"—");
    EXPECT_EQ(plain(json::find(values, "b")), u"false");
    EXPECT_EQ(plain(json::find(values, "absent")), u"—");
}

TEST(PlatformFormats, ServiceStatesHaveTheirWordsAndColours)
{
    // Default colours are enough here, since the rows compare against the members of this same
    // object rather than against fixed colour values.
    const PlatformColours colours;
    // Matching is by exact case: "HEALTHY" is not "healthy" and falls through to Unavailable. Teal
    // is kept for a passed check and blue-grey for a service that runs without one; the other
    // states listed here are orange.
    const struct {
        const char *status;
        const char *english;
        const char *arabic;
        QColor colour;
    } cases[] = {
        { "healthy", "Health check passed", "يستجيب للفحص", colours.teal },
        { "running", "Running — no dedicated health check", "قيد التشغيل — لا يوجد فحص صحة مخصص",
            colours.blueGrey },
        { "stale", "Stale measurement — current status unknown", "قياس قديم — الحالة الحالية غير مؤكدة",
            colours.orange },
        { "stopped", "Stopped", "متوقف", colours.orange },
        { "unhealthy", "Health check failed", "فشل فحص الصحة", colours.orange },
        { "starting", "Starting", "جارٍ بدء التشغيل", colours.orange },
        { "HEALTHY", "Unavailable", "غير متاح", colours.orange },
        { "", "Unavailable", "غير متاح", colours.orange },
    };
    for (const auto &row : cases) {
        const QString status = QString::fromUtf8(row.status);
        EXPECT_EQ(service_status::text(status, false), QString::fromUtf8(row.english)) << row.status;
        EXPECT_EQ(service_status::text(status, true), QString::fromUtf8(row.arabic)) << row.status;
        EXPECT_EQ(service_status::colour(status, colours), row.colour) << row.status;
    }
}

TEST(PlatformFormats, ServerCardsStandTwoARowFromElevenHundredWide)
{
    // The pairs are a width and its column count. 1099 and 1100 pin the step itself, and 2400
    // shows that more room does not bring a third column.
    const std::pair<int, int> cases[] = { { 0, 1 }, { 1099, 1 }, { 1100, 2 }, { 2400, 2 } };
    for (const auto &[width, columns] : cases) {
        EXPECT_EQ(service_status::columns(width), columns) << width;
    }
}

TEST(PlatformFormats, TheStackedBarDrawsEveryPartAboveZeroWithAtLeastTheSmallestShare)
{
    // Shares are in ten-thousandths of the used total: 100 of 400 bytes gives 2500. One byte of
    // 1e12 would round to 0 and is raised to 1, while the temporary part rounds up to 10000, so
    // the shares may add up to slightly more than 10000. A part of zero bytes or without a field
    // gets no share, and 50 bytes of a total of 10 is held at 10000. No bar is drawn when the
    // status is stale, the total is zero or the total is text.
    const struct {
        const char *name;
        Json record;
        std::vector<std::pair<ObjectStorage::Part, int>> shares;
    } cases[] = {
        { "one byte of a terabyte",
            { { "status", "healthy" }, { "used_bytes", 1e12 }, { "document_bytes", 1 }, { "backup_bytes", 0 },
                { "temporary_bytes", 999999999999.0 } },
            { { ObjectStorage::documents, 1 }, { ObjectStorage::temporary, 10000 } } },
        { "quarters",
            { { "status", "healthy" }, { "used_bytes", 400 }, { "document_bytes", 100 },
                { "backup_bytes", 300 } },
            { { ObjectStorage::documents, 2500 }, { ObjectStorage::backups, 7500 } } },
        { "a part over the total is held to the whole",
            { { "status", "healthy" }, { "used_bytes", 10 }, { "backup_bytes", 50 } },
            { { ObjectStorage::backups, 10000 } } },
        { "stale", { { "status", "stale" }, { "used_bytes", 400 }, { "document_bytes", 100 } }, {} },
        { "nothing used", { { "status", "healthy" }, { "used_bytes", 0 }, { "document_bytes", 100 } }, {} },
        { "used of another kind",
            { { "status", "healthy" }, { "used_bytes", "400" }, { "document_bytes", 100 } }, {} },
    };
    for (const auto &row : cases) {
        std::vector<std::pair<ObjectStorage::Part, int>> shares;
        // The shares are flattened to pairs so that one vector comparison checks the parts, their
        // sizes and their order together.
        for (const StackedShare &share : stackedShares(ObjectStorage::read(row.record))) {
            shares.emplace_back(share.part, share.share);
        }
        EXPECT_EQ(shares, row.shares) << row.name;
    }
}

TEST(PlatformFormats, AnUploadCheckIsCalmOnlyWhenMeasuredAndVerified)
{
    // A missing measurement outranks the health word: with ready false even "verified" is not
    // calm. The count appears only in the text for missing files; the other rows are handed "3" as
    // well and do not show it.
    const struct {
        bool ready;
        const char *health;
        const char *text;
        bool calm;
    } cases[] = {
        { true, "verified", "All current registered documents matched", true },
        { false, "verified", "Measurement unavailable", false },
        { true, "missing", "Review missing or size-mismatched files: 3", false },
        { true, "empty", "No current documents registered", false },
        { true, "disabled", "Direct upload disabled", false },
        { true, "unknown", "Office database not verified", false },
        { true, "", "Office database not verified", false },
    };
    for (const auto &row : cases) {
        const UploadStatusLine line
            = uploadStatusLine(row.ready, QString::fromUtf8(row.health), QStringLiteral("3"), false);
        EXPECT_EQ(line.text, QString::fromUtf8(row.text)) << row.health;
        EXPECT_EQ(line.calm, row.calm) << row.health;
    }
}

TEST(PlatformRecords, AnAnswerThatIsNoObjectIsAFailedRead)
{
    // Json() is null, so this covers a list, a number, a text and a null. The readers throw here
    // instead of returning a blank record, so a caller can tell a failed read from an object that
    // merely lacks fields.
    for (const Json &answer : { Json::array(), Json(3), Json("metrics"), Json() }) {
        EXPECT_THROW(PlatformMetrics::read(answer), ApiFailure) << answer.dump();
        EXPECT_THROW(PlatformOverview::read(answer), ApiFailure) << answer.dump();
    }
}

TEST(PlatformRecords, FieldsOfTheWrongKindShowAsMissingAndLeaveTheRest)
{
    // Each section mixes usable entries with ones of the wrong kind. The reader has to drop or
    // blank just the bad piece, so the checks below look at the neighbours of each bad value as
    // well.
    const PlatformMetrics metrics = PlatformMetrics::read(Json::parse(R"({
      "storage": { "host_total_bytes": [1], "host_used_bytes": 1, "host_free_bytes": 1,
        "estimated_days_until_full": null,
        "object_storage": { "status": "healthy", "used_bytes": [5], "office_limits": "none",
          "usage_warnings": [ 7, { "title": "Full" } ] } },
      "monthly_activity": [ { "month": "2024-01", "events": "many" }, 4, { "month": "2024-02", "events": 0 } ],
      "current_month_users": [ { "name": 12, "office": ["a"] } ],
      "infrastructure": { "servers": [ "down", { "status": "healthy", "services": [ 1, {} ] } ] }
    })"));
    // Used and free are proper numbers here, yet the list in place of the total is enough to leave
    // the whole disk record out.
    EXPECT_FALSE(metrics.disk);
    EXPECT_FALSE(metrics.forecast);
    // ASSERT is used wherever a later line dereferences the optional or indexes the list, because
    // going on without it would be undefined behaviour.
    ASSERT_TRUE(metrics.objectStorage);
    EXPECT_FALSE(metrics.objectStorage->used);
    EXPECT_EQ(metrics.objectStorage->total, u"—");
    // The optional tells whether an audit was sent at all, and the list inside tells whether it
    // named offices. The text "none" counts as sent, so the two have to be tested separately.
    ASSERT_TRUE(metrics.objectStorage->offices) << "an audit of another kind has arrived, without offices";
    EXPECT_TRUE(metrics.objectStorage->offices->empty());
    ASSERT_EQ(metrics.objectStorage->warnings.size(), 1u);
    EXPECT_EQ(metrics.objectStorage->warnings[0].message, u"—");
    ASSERT_EQ(metrics.months.size(), 2u);
    // The text is shown as it came, but the bar needs a number, so its fill is 0.
    EXPECT_EQ(metrics.months[0].events, u"many");
    EXPECT_EQ(metrics.months[0].fill, 0);
    ASSERT_EQ(metrics.users.size(), 1u);
    EXPECT_EQ(metrics.users[0].name, u"12");
    // A value that is neither text nor number is shown as its JSON, quotes and brackets included.
    EXPECT_EQ(metrics.users[0].office, u"[\"a\"]");
    ASSERT_EQ(metrics.servers.size(), 1u) << "a server that is no object is skipped";
    ASSERT_EQ(metrics.servers[0].services.size(), 1u);
    // An empty service object still counts as a service; its missing name is an empty string, not
    // the dash used for missing figures.
    EXPECT_EQ(metrics.servers[0].services[0].name, QString());
    EXPECT_EQ(metrics.servers[0].load, u"— / —");
    EXPECT_FALSE(metrics.servers[0].uptimeDays);
}

TEST(PlatformRecords, TheOverviewReadsItsGrowthOnlyFromAnObject)
{
    // The total arrives as a number and the change as text, and both are kept as display text, so
    // the plus sign of "+2" survives. The stray "x" among the offices is skipped.
    const PlatformOverview with = PlatformOverview::read(Json::parse(R"({"offices_total": 42,
      "growth_30_days": {"new_offices": 5, "previous_period_new_offices": 3, "change_vs_previous_period": "+2"},
      "recent_offices": [{"name": "Al Noor", "status": "ACTIVE"}, "x"]})"));
    EXPECT_EQ(with.officesTotal, u"42");
    ASSERT_TRUE(with.growth);
    EXPECT_EQ(with.growth->newOffices, u"5");
    EXPECT_EQ(with.growth->change, u"+2");
    ASSERT_EQ(with.recentOffices.size(), 1u);
    EXPECT_EQ(with.recentOffices[0].status, u"ACTIVE");
    // An empty object is a valid answer, unlike the lists and scalars above: it gives dashes, no
    // growth and no offices instead of a throw.
    const PlatformOverview without = PlatformOverview::read(Json::object());
    EXPECT_EQ(without.officesTotal, u"—");
    EXPECT_FALSE(without.growth);
    EXPECT_TRUE(without.recentOffices.empty());
}

} // namespace
} // namespace rarade
