/*
 * The arithmetic and choices behind two dashboards are checked as plain functions, with no window
 * or page built. The first group covers the approved dashboard: row and cell sizes, which layout
 * applies, what an entry line or card shows, and the sample data used while previewing. The second
 * covers the personal panels: a server answer is first accepted or refused, then read into saved
 * panels, then arranged into columns for a width. The expected sizes are exact pixels, so a change
 * of a gap, bound or rounding shows up here.
 */
#include "app/dashboard/design/approved_dashboard_rules.h"
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using namespace approved_dashboard;

// A row is (window height − 365) / 3, held between 155 and 245. For 900 that is 535 / 3 = 178; at
// 365 nothing is left to share and the floor of 155 applies.
TEST(ApprovedDashboardRules, RowsTakeAThirdOfWhatTheWindowLeavesWithinTheirBounds)
{
    struct Case {
        int windowHeight;
        int row;
        int third;
    };
    const Case cases[] = {
        { 800, 155, 121 }, // (800 − 365) / 3 = 145, raised to the floor
        { 1200, 245, 191 }, // 278, cut to the ceiling
        { 900, 178, 139 },
        { 365, 155, 121 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowHeight);
        EXPECT_EQ(rowHeight(c.windowHeight), c.row);
        // The third row is derived from the row height after its bounds are applied, not from the
        // window. The pairs fit 0.78 of the row, rounded: 178 × 0.78 = 138.84 gives 139.
        EXPECT_EQ(thirdRowHeight(rowHeight(c.windowHeight)), c.third);
    }
}

TEST(ApprovedDashboardRules, RowCellsShareTheWidthByFlexAndEndAtTheEdge)
{
    struct Case {
        int width;
        std::vector<int> flex;
        std::vector<std::pair<int, int>> cells;
    };
    // The gaps of 9 come off before the width is shared. For 1001 and flex 3, 4, 3 that leaves
    // 983; the running edges 294.9, 688.1 and 983 cut down to 294, 688 and 983, so the widths are
    // 294, 394 and 295. Cutting each width by itself would lose pixels at the right edge.
    const Case cases[] = {
        { 1009, { 7, 3 }, { { 0, 700 }, { 709, 300 } } },
        { 1018, { 4, 3, 3 }, { { 0, 400 }, { 409, 300 }, { 718, 300 } } },
        // The leftover pixel of an uneven share goes to a cell, never past the edge.
        { 1001, { 3, 4, 3 }, { { 0, 294 }, { 303, 394 }, { 706, 295 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<std::pair<int, int>> cells;
        for (const Cell &cell : rowCells(c.width, c.flex, 9)) {
            cells.emplace_back(cell.x, cell.width);
        }
        EXPECT_EQ(cells, c.cells);
        // Checked apart from the table, so that a row with mistyped expected cells cannot hide a
        // gap or an overrun at the edge.
        EXPECT_EQ(cells.back().first + cells.back().second, c.width);
    }
}

TEST(ApprovedDashboardRules, TheLayoutFollowsEditingRolePreviewAndPublishing)
{
    struct Case {
        bool editing;
        bool published;
        bool preview;
        const char *role;
        Layout layout;
    };
    // Editing wins over a published layout. Without it, the owner and the lawyer get their
    // personal layout even when one is published, unless they are previewing; the two LAWYER rows
    // differ only in that flag. The secretary gets the published layout if there is one and the
    // reference otherwise, as does a preview.
    const Case cases[] = {
        { false, false, false, "SECRETARY", Layout::reference },
        { false, false, false, "OFFICE_OWNER", Layout::personal },
        { false, true, false, "LAWYER", Layout::personal },
        { false, true, true, "LAWYER", Layout::published },
        { false, false, true, "OFFICE_OWNER", Layout::reference },
        { false, true, false, "SECRETARY", Layout::published },
        { true, true, false, "OFFICE_OWNER", Layout::editing },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(layoutFor(c.editing, c.published, c.preview, QString::fromLatin1(c.role)), c.layout)
            << c.role;
    }
}

TEST(ApprovedDashboardRules, AnEntryShowsItsFirstDateCutToTheDay)
{
    struct Case {
        const char *record;
        const char *date;
    };
    // scheduled_at is preferred to due_at, and due_at to created_at. The value is cut to ten
    // characters, so "2026-10-20T09:00:00" loses its time, while the shorter "2026-10" stays
    // whole. A number is shown as its digits, and a record with none of these dates gives an empty
    // text.
    const Case cases[] = {
        { R"({"scheduled_at": "2026-10-20T09:00:00", "due_at": "2026-11-01"})", "2026-10-20" },
        { R"({"due_at": "2026-10"})", "2026-10" },
        { R"({"created_at": "2026-10-17"})", "2026-10-17" },
        { R"({"created_at": 20261017})", "20261017" },
        { R"({"due_at": "2026-10-20T09:00:00", "created_at": "2026-01-01"})", "2026-10-20" },
        { R"({"title": "none"})", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(entryDate(Json::parse(c.record)), QString::fromLatin1(c.date)) << c.record;
    }
}

TEST(ApprovedDashboardRules, EntryLinesCarryEachRecordsTitleDateAndRecord)
{
    // A previewed sample shows its own title; a record of the office its display title, where the
    // case number comes before the title.
    struct Case {
        const char *name;
        bool preview;
        const char *record;
        const char *title;
        const char *date;
    };
    const Case cases[] = {
        { "office case", false,
            R"({"number": "2026/7", "title": "Claim", "created_at": "2026-10-20T08:00:00"})", "2026/7",
            "2026-10-20" },
        { "sample case", true, R"({"number": "2026/7", "title": "Claim", "created_at": "2026-10-20"})",
            "Claim", "2026-10-20" },
        { "sample without a title", true, R"({"number": "2026/7", "due_at": "2026-11"})", "2026/7",
            "2026-11" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json record = Json::parse(c.record);
        const auto lines = entryLines({ record }, c.preview, Strings::forLanguage(false));
        // The reads below are of row 0, so the test has to stop here if the row is missing.
        ASSERT_EQ(lines->rowCount(), 1);
        EXPECT_EQ(lines->value(0, "title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(lines->value(0, "date").toString(), QString::fromLatin1(c.date));
        // The line keeps the whole record beside its texts, so the source of a row can be had back
        // from the model.
        EXPECT_EQ(lines->record(0), record);
    }
    // An empty list still gives a model, one with no rows.
    EXPECT_EQ(entryLines({}, false, Strings::forLanguage(true))->rowCount(), 0);
}

TEST(ApprovedDashboardRules, TheStripHasAtLeastFourCardsAndTheDevicesCardNeedsAFreePlace)
{
    using K = CardKind;
    struct Case {
        int items;
        bool devices;
        std::vector<CardKind> cards;
    };
    // Items come first, then the devices card if it is wanted and fewer than four items are there,
    // then blanks up to four. With 3 items the devices card takes the last place; with 4 it is
    // left out rather than added as a fifth. Items themselves are not cut: 6 items give 6 cards.
    const Case cases[] = {
        { 0, false, { K::nothing, K::nothing, K::nothing, K::nothing } },
        { 1, false, { K::item, K::nothing, K::nothing, K::nothing } },
        { 1, true, { K::item, K::devices, K::nothing, K::nothing } },
        { 3, true, { K::item, K::item, K::item, K::devices } },
        { 4, true, { K::item, K::item, K::item, K::item } },
        { 6, true, std::vector<CardKind>(6, K::item) },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(attentionCards(c.items, c.devices), c.cards) << c.items << c.devices;
    }
}

TEST(ApprovedDashboardRules, ReviewingDevicesNeedsThePermissionARoleHolds)
{
    struct Case {
        QStringList held;
        bool review;
    };
    const Case cases[] = {
        { { QStringLiteral("devices.manage") }, true },
        { { QStringLiteral("devices.approve") }, true },
        { { QStringLiteral("devices.read") }, false },
        { {}, false },
    };
    for (const Case &c : cases) {
        // The function asks about permissions through a callback and knows nothing of the session.
        // Either devices.manage or devices.approve is enough; devices.read is not.
        EXPECT_EQ(mayReviewDevices([&](const QString &p) { return c.held.contains(p); }), c.review)
            << c.held.join(QLatin1Char(',')).toStdString();
    }
}

TEST(ApprovedDashboardRules, TheSampleReplacesTheReadWhilePreviewing)
{
    // The read holds its sessions as a bare list, while the sample puts them under "items", so the
    // two results cannot be taken for each other.
    const Json read { { "today_sessions", Json::array({ Json { { "id", "live" } } }) } };
    EXPECT_EQ(displayDashboard(read, false, false), read);
    const Json sample = displayDashboard(read, true, false);
    const Json &sessions = sample.at("today_sessions").at("items");
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions.at(3),
        (Json { { "id", "preview-session-3" }, { "title", "Document review" },
            { "scheduled_at", "2026-10-20T15:30:00" } }));
    EXPECT_EQ(sample.at("today_tasks").at("items").at(0).at("title"), "Prepare hearing file");
    EXPECT_EQ(
        displayDashboard(read, true, true).at("today_tasks").at("items").at(3).at("title"), "مستند من الخصم");
    // Parts without sample entries are present but empty, so at() finds them instead of throwing.
    EXPECT_TRUE(sample.at("needs_attention").at("items").empty());
    EXPECT_EQ(sample.at("security_attention"), Json::object());
    const std::vector<Json> cases = previewCases(false);
    // Ids count from zero, so the fifth case is "preview-case-4". The size is asserted first
    // because operator[] on the vector does not check its index.
    ASSERT_EQ(cases.size(), 5u);
    EXPECT_EQ(cases[4],
        (Json { { "id", "preview-case-4" }, { "title", "Enforcement follow-up" }, { "number", "2026/129" },
            { "priority", "high" }, { "created_at", "2026-10-20" } }));
    EXPECT_EQ(cases[1].at("priority"), "urgent");
    const std::vector<Json> documents = previewDocuments(true);
    ASSERT_EQ(documents.size(), 4u);
    EXPECT_EQ(documents[3],
        (Json { { "id", "preview-document-3" }, { "title", "قرار جلسة تجريبي.pdf" },
            { "created_at", "2026-10-17" } }));
}

// Builds saved panels in the order given, which lets a test write out a layout as id and
// visibility.
std::vector<personal_panels::SavedPanel> panels(std::initializer_list<std::pair<const char *, bool>> shown)
{
    std::vector<personal_panels::SavedPanel> out;
    for (const auto &[id, visible] : shown) {
        out.push_back({ QString::fromLatin1(id), visible });
    }
    return out;
}

// Reduces each placed panel to its id and height, a form that compares directly with the expected
// pairs. A column is added before its panels are read, so an empty column still counts.
std::vector<std::vector<std::pair<QString, int>>> flattened(
    const std::vector<std::vector<personal_panels::Placed>> &columns)
{
    std::vector<std::vector<std::pair<QString, int>>> out;
    for (const auto &column : columns) {
        out.emplace_back();
        for (const auto &placed : column) {
            out.back().emplace_back(placed.id, placed.height);
        }
    }
    return out;
}

TEST(PersonalPanelsArrangement, PanelsGoUnderTheShortestColumnAndTheColumnsEndLevel)
{
    using Column = std::vector<std::pair<QString, int>>;
    const auto p
        = [](const char *id, int height) { return std::pair<QString, int>(QString::fromLatin1(id), height); };
    struct Case {
        int width;
        std::vector<Column> columns;
    };
    // Each panel goes to the column that is shortest so far, the leftmost on a tie, with 8 between
    // panels. At 1200 the columns reach 540, 526 and 448. The shorter ones then grow at their last
    // panel: priorityCases from 170 to 184, and calendar from 270 to 362. At 1000 the two columns
    // reach 744 and 778, so priorityCases grows by 34 to 204. At 700 there is one column and
    // nothing to level.
    const Case cases[] = {
        { 1200,
            { { p("attention", 210), p("recentDocuments", 170), p("intercom", 144) },
                { p("todaySessions", 170), p("resume", 170), p("priorityCases", 184) },
                { p("appointments", 170), p("calendar", 362) } } },
        { 1000,
            { { p("attention", 210), p("resume", 170), p("recentDocuments", 170), p("priorityCases", 204) },
                { p("todaySessions", 170), p("appointments", 170), p("calendar", 270),
                    p("intercom", 144) } } },
        { 700,
            { { p("attention", 210), p("todaySessions", 170), p("appointments", 170), p("resume", 170),
                p("calendar", 270), p("recentDocuments", 170), p("priorityCases", 170),
                p("intercom", 144) } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(flattened(personal_panels::arrange(personal_panels::defaultLayout(), c.width)), c.columns);
    }
}

TEST(PersonalPanelsArrangement, FourPanelsShowWhateverTheySayAndTheRestOnlyWhenVisible)
{
    // A width of 700 gives a single column, so column 0 holds every panel shown, in order.
    // Attention, todaySessions, appointments and calendar appear although saved as hidden; resume,
    // priorityCases and intercom obey their false.
    const auto columns = personal_panels::arrange(
        panels({ { "attention", false }, { "todaySessions", false }, { "appointments", false },
            { "resume", false }, { "calendar", false }, { "recentDocuments", true },
            { "priorityCases", false }, { "intercom", false } }),
        700);
    QStringList ids;
    for (const auto &placed : columns.at(0)) {
        ids << placed.id;
    }
    EXPECT_EQ(ids,
        (QStringList { QStringLiteral("attention"), QStringLiteral("todaySessions"),
            QStringLiteral("appointments"), QStringLiteral("calendar"), QStringLiteral("recentDocuments") }));
}

TEST(PersonalPanelsArrangement, AColumnOfTheIntercomAloneDoesNotGrow)
{
    // Three columns, the third taking only the intercom.
    const auto columns = flattened(personal_panels::arrange(
        panels({ { "calendar", true }, { "attention", true }, { "intercom", true } }), 1200));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2], (std::vector<std::pair<QString, int>> { { QStringLiteral("intercom"), 144 } }));
    // The second column ends at 270, the calendar's height, while the intercom keeps its 144:
    // levelling still works beside a column that may not grow.
    EXPECT_EQ(columns[1].at(0).second, 270);
}

TEST(PersonalPanelsLayout, OnlyExactlyTheEightKnownPanelsWithAnIntegerVersionAreAccepted)
{
    const Json eight = Json::parse(R"([{"id":"intercom","visible":true},{"id":"attention","visible":false},
        {"id":"todaySessions","visible":true},{"id":"appointments","visible":true},{"id":"resume","visible":false},
        {"id":"calendar","visible":true},{"id":"recentDocuments","visible":true},{"id":"priorityCases","visible":true}])");
    // A discarded Json stands for "no version": the key is then left out altogether, which is a
    // different case from a version of the wrong type.
    const auto with = [&](Json panels, Json version) {
        Json answer { { "panels", std::move(panels) } };
        if (!version.is_discarded()) {
            answer["version"] = std::move(version);
        }
        return answer;
    };
    Json seven = eight;
    seven.erase(seven.begin());
    Json nine = eight;
    nine.push_back(Json { { "id", "news" }, { "visible", true } });
    // The list still has eight entries, all with known ids, so counting or looking up ids is not
    // enough; a repeated id has to be noticed as well. The next variant keeps the count too, but
    // swaps resume for an unknown id.
    Json twice = eight;
    twice[0]["id"] = "calendar";
    Json stranger = eight;
    stranger[4]["id"] = "news";
    Json notAnObject = eight;
    notAnObject[2] = "todaySessions";
    struct Case {
        const char *name;
        Json answer;
        bool accepted;
    };
    const Case cases[] = {
        { "the eight in any order", with(eight, 3), true },
        { "seven", with(seven, 3), false },
        { "nine", with(nine, 3), false },
        { "calendar twice, intercom missing", with(twice, 3), false },
        { "news in place of resume", with(stranger, 3), false },
        { "a panel that is no object", with(notAnObject, 3), false },
        { "version missing", with(eight, Json(Json::value_t::discarded)), false },
        { "version as text", with(eight, "3"), false },
        { "version 3.0", with(eight, 3.0), false },
        { "panels no list", with(Json::object(), 3), false },
        { "an empty list page", Json::parse(R"({"items": [], "total": 0, "page": 1, "page_size": 25})"),
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto panels = personal_panels::accepted(c.answer);
        // A refused answer gives an empty optional. An accepted one gives back the panels exactly
        // as sent, in the same order, which the comparison below relies on.
        ASSERT_EQ(panels.has_value(), c.accepted);
        if (panels) {
            EXPECT_EQ(Json(*panels), c.answer.at("panels"));
        }
    }
}

TEST(PersonalPanelsLayout, APanelIsShownOnlyWhenItsVisibleIsTrue)
{
    struct Case {
        const char *name;
        Json panel;
        bool visible;
    };
    // Only the JSON boolean true shows a panel; the text "true" and the number 1 do not count. A
    // panel with a missing or odd value is still kept in the list, as hidden, so the size is 1 in
    // every row.
    const Case cases[] = {
        { "true", Json { { "id", "resume" }, { "visible", true } }, true },
        { "false", Json { { "id", "resume" }, { "visible", false } }, false },
        { "true as text", Json { { "id", "resume" }, { "visible", "true" } }, false },
        { "one", Json { { "id", "resume" }, { "visible", 1 } }, false },
        { "missing", Json { { "id", "resume" } }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto saved = personal_panels::savedPanels({ c.panel });
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].id, QStringLiteral("resume"));
        EXPECT_EQ(saved[0].visible, c.visible);
    }
}

} // namespace
} // namespace rarade
