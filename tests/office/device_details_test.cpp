// The device tile: its head, its facts, the way into the approval dialog, and the pages of recorded
// sign-ins it reads in history mode.
#include "app/office/device_details.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "tests/office/muscat_time.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Tests the device tile from its list of facts up to its clicks and its reading of recorded
// sign-ins. deviceFacts() is checked as a plain function; the other tests open a DeviceDetails on
// a page, with a route that builds pages of sign-ins from a total the test can change. Reads are
// deferred and asynchronous, so tests wait with settled(), which looks at both the server's
// request count and the list's state. That count runs through a whole test, across tiles, so the
// number to wait for grows with each read.
constexpr const char *sessionsPath = "/api/v1/auth-sessions";

// Lays the given fields over an ordinary approved computer. A field cannot be removed this way: a
// test that wants a fact gone passes "" or null, and the key stays in the record with that value.
Json device(Json fields = Json::object())
{
    Json out { { "id", "d-1" }, { "user_id", 7 }, { "user_name", "Salim" }, { "device_type", "computer" },
        { "os", "Windows 11" }, { "status", "approved" }, { "last_activity", "2026-03-05T06:07:00" } };
    for (const auto &[key, value] : fields.items()) {
        out[key] = value;
    }
    return out;
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out << QString::fromUtf8(text);
    }
    return out;
}

QStringList keys(const std::vector<DeviceFact> &facts)
{
    QStringList out;
    for (const DeviceFact &fact : facts) {
        out << fact.key;
    }
    return out;
}

// A parameter missing from the query comes back as an empty string, which toInt() in the route
// below would turn into page 0.
QString textOf(const FakeRequest &request, const char *name)
{
    return QUrlQuery(QString::fromLatin1(request.query))
        .queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

TEST(DeviceFacts, EachPresentFactInTheTilesOrder)
{
    // Two of these fields must leave no line: the empty approved_at, and installation_id, whose
    // place the hardware serial takes. The user's name and the status are not among the facts
    // either.
    const Json full
        = device({ { "app_version", "3.2.1" }, { "serial_source", "hardware" }, { "device_serial", "SN-42" },
            { "installation_id", "inst-1" }, { "registered_at", "2026-01-02T03:04:00Z" },
            { "approved_at", "" }, { "last_ip", "10.0.0.5" }, { "revoked_at", "x" } });
    const std::vector<DeviceFact> facts = deviceFacts(full, false);
    EXPECT_EQ(keys(facts),
        list({ "device_type", "os", "app_version", "device_serial", "registered_at", "last_activity",
            "last_ip", "revoked_at" }));
    EXPECT_EQ(facts[0].label, QStringLiteral("Type"));
    EXPECT_EQ(facts[0].value, QStringLiteral("Computer"));
    EXPECT_EQ(facts[3].label, QStringLiteral("Hardware serial number"));
    EXPECT_EQ(facts[3].value, QStringLiteral("SN-42"));
    // Times are shown in Muscat, four hours ahead of UTC: 03:04Z becomes 07:04.
    EXPECT_EQ(facts[4].value, QStringLiteral("02/January/2026  07:04"));
    EXPECT_EQ(facts[5].label, QStringLiteral("Last activity"));
    // The server's last_activity has no zone and is read as UTC, so 06:07 becomes 10:07.
    EXPECT_EQ(facts[5].value, QStringLiteral("05/March/2026  10:07"));
    EXPECT_EQ(facts[7].value, QStringLiteral("—")) << "an unreadable time still has its line";

    struct Row {
        const char *what;
        Json fields;
        const char *key;
        const char *value;
    };
    // The order of choice is a hardware serial, then an app serial, then the installation's id,
    // where a number such as 99 is taken as text. A hardware source with no serial stops there: it
    // does not fall back to inst-1.
    const std::vector<Row> rows = {
        { "no hardware serial: the installation's id",
            { { "serial_source", "app" }, { "installation_id", "inst-1" } }, "installation_id", "inst-1" },
        { "no source at all", { { "device_serial", "" }, { "installation_id", 99 } }, "installation_id",
            "99" },
        { "an app serial before the installation's id",
            { { "serial_source", "installation" }, { "device_serial", "app-7" },
                { "installation_id", "inst-1" } },
            "device_serial", "app-7" },
        { "a hardware source without a serial names nothing",
            { { "serial_source", "hardware" }, { "installation_id", "inst-1" } }, nullptr, nullptr },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<DeviceFact> shown = deviceFacts(device(row.fields), false);
        // The line is found by its label because its key varies: an app serial keeps the key
        // device_serial but is labelled as an installation ID.
        const auto it = std::find_if(shown.begin(), shown.end(), [](const DeviceFact &fact) {
            return fact.label == QLatin1String("App installation ID")
                || fact.label == QLatin1String("Hardware serial number");
        });
        // A null key means no such line may exist. The row ends here, before the iterator is used.
        if (!row.key) {
            EXPECT_EQ(it, shown.end());
            continue;
        }
        // Fatal on purpose, since the checks below dereference the iterator.
        ASSERT_NE(it, shown.end());
        EXPECT_EQ(it->key, QLatin1String(row.key));
        EXPECT_EQ(it->label, QStringLiteral("App installation ID"));
        EXPECT_EQ(it->value, QLatin1String(row.value));
    }
    // A row of nothing but blanks has no lines.
    EXPECT_TRUE(
        deviceFacts(Json { { "os", " " }, { "device_type", nullptr }, { "last_ip", "" } }, false).empty());
}

// Signs in a user who may read and manage devices and serves the sign-in list. The tile's two
// callbacks only collect the records they are given, so a test can see which record a click passed
// on.
class DeviceDetailsTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(Json::array({ "devices.read", "devices.manage" })));
        // Each page of 20 sign-ins of 45 in all; page 1 is held while holdFirst is set.
        server_->route("GET", sessionsPath, [hold = holdFirst_, total = total_](const FakeRequest &request) {
            const int page = textOf(request, "page").toInt();
            Json items = Json::array();
            // With 45 in all, pages 1 and 2 have 20 rows and page 3 has min(20, 45 - 40) = 5; a
            // page past the end is cut to 0 instead of going negative. A negative total means 20
            // rows and no "total" in the answer.
            const int count
                = total->load() < 0 ? 20 : std::max(0, std::min(20, total->load() - (page - 1) * 20));
            for (int i = 1; i <= count; ++i) {
                // The id carries page and row, so "s2-1" proves that the first row shown belongs
                // to page 2.
                const std::string id = "s" + std::to_string(page) + "-" + std::to_string(i);
                Json row { { "session_id", id },
                    { "created_at", "2026-03-0" + std::to_string(page) + "T08:00:00Z" },
                    { "expires_at", "2026-04-01T08:00:00Z" } };
                // The second row of a page is the revoked one; the Arabic test relies on this when
                // it looks at row index 1.
                if (i == 2) {
                    row["revoked_at"] = "2026-03-02T09:00:00Z";
                }
                items.push_back(std::move(row));
            }
            Json body { { "items", std::move(items) } };
            if (total->load() >= 0) {
                body["total"] = total->load();
            }
            FakeReply reply = jsonReply(body);
            // The flag is looked at when the request comes in, so setting it later does not touch
            // a page already answered.
            reply.holdUntilReleased = page == 1 && hold->load();
            return reply;
        });
    }

    DeviceDetails &tile(Json row, bool history, DeviceDetailsOptions options = {})
    {
        return open<DeviceDetails>(
            std::move(row), history, [this](const Json &record) { managed_.push_back(record); },
            [this](const Json &record) { sessions_.push_back(record); }, std::move(options));
    }
    // Counts the reads since the test began, whichever tile asked. A second tile's first read is
    // therefore not number 1.
    int reads() const { return int(requestsTo(sessionsPath).size()); }
    // The sign-ins read and shown, nothing running.
    bool settled(DeviceDetails &tile, int wanted)
    {
        // Both conditions are needed. Before a deferred read has started the list is not loading
        // yet, so its state alone would pass too early; the count alone would pass while the
        // answer is still on its way. A failed read also counts as settled.
        return processUntil([&] {
            return reads() >= wanted
                && tile.controller().sessionsList().state().status != PageController::Status::loading;
        });
    }
    static void click(QWidget *widget)
    {
        // A fatal assertion leaves only this function. The test that called click() goes on and
        // fails at its next check.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // The route keeps its own copies of these pointers, so the values stay valid for as long as
    // the route exists. They are atomic so that a test can store while the handler reads.
    std::shared_ptr<std::atomic<bool>> holdFirst_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> total_ = std::make_shared<std::atomic<int>>(45);
    std::vector<Json> managed_;
    std::vector<Json> sessions_;
};

TEST_F(DeviceDetailsTest, TheHeadGivesKindApprovalAndLastActivityAndOpensTheFacts)
{
    std::vector<bool> told;
    // told is captured by reference and has to outlive the tile's last report of opening or
    // closing.
    DeviceDetails &shown = tile(device({ { "serial_source", "app" }, { "installation_id", "inst-1" } }),
        false, { .opened = false, .onOpenedChanged = [&told](bool opened) { told.push_back(opened); } });
    EXPECT_EQ(shown.title()->text(), QStringLiteral("Computer"));
    EXPECT_EQ(
        shown.summary()->text(), QStringLiteral("Computer · Approved\nLast activity: 05/March/2026  10:07"));
    // A closed tile has no fact lines at all; they are built on opening and go again on closing.
    EXPECT_TRUE(shown.factLines().isEmpty());

    click(shown.head());
    QStringList lines;
    for (QLabel *line : shown.factLines()) {
        lines << line->text();
    }
    EXPECT_EQ(lines,
        list({ "Type · Computer", "Operating system · Windows 11", "App installation ID · inst-1",
            "Last activity · 05/March/2026  10:07" }));
    click(shown.head());
    EXPECT_TRUE(shown.factLines().isEmpty());
    // One report for each click, and none for the state the tile started in.
    EXPECT_EQ(told, std::vector<bool>({ true, false }));

    // The directory's kept state opens it from the start.
    DeviceDetails &kept = tile(device(), false, { .opened = true });
    EXPECT_FALSE(kept.factLines().isEmpty());
}

TEST_F(DeviceDetailsTest, ManageApprovalOnlyOutsideHistoryForAManagerOfAPendingOrApprovedDevice)
{
    struct Row {
        bool history;
        bool manager;
        Json status;
        bool offered;
    };
    // The button needs three things together: no history mode, the devices.manage permission, and
    // a status of pending or approved. A null or unknown status is refused like a revoked one.
    const std::vector<Row> rows = {
        { false, true, "pending", true },
        { false, true, "approved", true },
        { false, true, "revoked", false },
        { false, true, "unknown", false },
        { false, true, nullptr, false },
        { true, true, "pending", false },
        { true, true, "approved", false },
        { false, false, "pending", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message()
            << "history " << row.history << " manager " << row.manager << " " << row.status.dump());
        // The page built for the previous row's user is closed before another user signs in, so no
        // tile is left over with the earlier permissions.
        closePage();
        signIn(officeUser(row.manager ? Json::array({ "devices.manage" }) : Json::array({ "devices.read" })));
        managed_.clear();
        const Json shownRow = device({ { "status", row.status } });
        DeviceDetails &shown = tile(shownRow, row.history, { .opened = true });
        EXPECT_EQ(shown.manageButton() != nullptr, row.offered);
        if (row.offered) {
            EXPECT_EQ(shown.manageButton()->text(), QStringLiteral("Manage approval"));
            click(shown.manageButton());
            ASSERT_EQ(managed_.size(), 1u);
            // The callback gets the whole record unchanged, not just the id.
            EXPECT_EQ(managed_[0], shownRow);
        }
    }
}

TEST_F(DeviceDetailsTest, OpeningInHistoryModeReadsTheFirstPageRightAfterTheFrameOnce)
{
    // The same click that reads in history mode is tried without it first, so the zero below is
    // due to the mode.
    DeviceDetails &outside = tile(device(), false);
    click(outside.head());
    test::settleWidgets();
    EXPECT_EQ(reads(), 0) << "outside history mode nothing is read";

    DeviceDetails &shown = tile(device({ { "id", 42 } }), true);
    test::settleWidgets();
    EXPECT_EQ(reads(), 0) << "a closed tile reads nothing";
    click(shown.head());
    // Checked straight after the click, before events are processed: opening only schedules the
    // read, so the opened tile can be drawn first.
    EXPECT_FALSE(shown.controller().sessionsAsked()) << "the read waits for the frame";
    ASSERT_TRUE(settled(shown, 1));
    const FakeRequest request = requestsTo(sessionsPath).at(0);
    const QUrlQuery query(QString::fromLatin1(request.query));
    QStringList sent;
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        sent << name + QLatin1Char('=') + value;
    }
    // The full list is compared, so an added, missing or reordered parameter fails. The device's
    // id was the number 42 and arrives as plain text.
    EXPECT_EQ(sent, list({ "device_id=42", "include_inactive=true", "page=1", "page_size=20" }));
    EXPECT_EQ(shown.sessionRows().size(), 20);

    // Closed and opened again, the tile keeps what it read.
    click(shown.head());
    // The second click opens the tile again. Rows already read are shown as they were, and the
    // count stays at 1.
    click(shown.head());
    test::settleWidgets();
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(shown.sessionRows().size(), 20);

    // A tile that goes in the frame it opened in asks nothing.
    DeviceDetails &gone = tile(device(), true);
    click(gone.head());
    // The page goes before the scheduled read has had its turn. The read must go with the tile, or
    // it would run for a widget that no longer exists.
    closePage();
    test::settleWidgets();
    EXPECT_EQ(reads(), 1);
}

TEST_F(DeviceDetailsTest, ThePagerFollowsTheTotalOrTheRowsCount)
{
    DeviceDetails &shown = tile(device(), true, { .opened = true });
    ASSERT_TRUE(settled(shown, 1));
    // Walks 45 sign-ins in pages of 20, 20 and 5. Previous is off on page 1 and next is off on
    // page 3; the click at the end of a turn makes read number page + 1.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        Pager *pager = shown.pager();
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->previousButton()->isEnabled(), page > 1);
        EXPECT_EQ(pager->nextButton()->isEnabled(), page < 3);
        EXPECT_EQ(shown.sessionRows().size(), page < 3 ? 20 : 5);
        if (page < 3) {
            click(pager->nextButton());
            ASSERT_TRUE(settled(shown, page + 1));
            EXPECT_EQ(textOf(requestsTo(sessionsPath).back(), "page"), QString::number(page + 1));
        }
    }
    // Going back reads page 2 afresh, as the fourth request, rather than showing a kept copy.
    click(shown.pager()->previousButton());
    ASSERT_TRUE(settled(shown, 4));
    EXPECT_EQ(textOf(requestsTo(sessionsPath).back(), "page"), QStringLiteral("2"));

    // Without "total" the rows count: 20 of them make one page, and no pager.
    total_->store(-1);
    DeviceDetails &counted = tile(device(), true, { .opened = true });
    // Fifth read of the test, though it is this tile's first. Its answer has no total, so the list
    // takes the 20 rows it got as the total.
    ASSERT_TRUE(settled(counted, 5));
    EXPECT_EQ(counted.controller().sessionsList().total(), 20);
    EXPECT_EQ(counted.sessionRows().size(), 20);
    EXPECT_EQ(counted.pager(), nullptr);

    total_->store(0);
    DeviceDetails &empty = tile(device(), true, { .opened = true });
    // A total of 0 gives an empty page, and a line of text says so in place of the rows.
    ASSERT_TRUE(settled(empty, 6));
    EXPECT_TRUE(empty.sessionRows().isEmpty());
    ASSERT_NE(empty.findChild<QLabel *>(QStringLiteral("noSessions")), nullptr);
    EXPECT_EQ(empty.findChild<QLabel *>(QStringLiteral("noSessions"))->text(),
        QStringLiteral("No recorded sessions."));
}

// The reads run in this order: page 1, page 2, page 1 again but held, page 2 again. The held
// answer arrives last and belongs to a page the reader has left, so it must not replace what is
// shown.
TEST_F(DeviceDetailsTest, AnOlderPagesAnswerThatComesLateChangesNothing)
{
    DeviceDetails &shown = tile(device(), true, { .opened = true });
    ASSERT_TRUE(settled(shown, 1));
    click(shown.pager()->nextButton());
    ASSERT_TRUE(settled(shown, 2));
    // Set only now, so the tile's first read of page 1 was answered normally.
    holdFirst_->store(true);
    click(shown.pager()->previousButton());
    // settled() would time out here, because the list stays in loading while the answer is held.
    // Waiting for the third request makes sure that the read is really under way before the reader
    // moves on.
    ASSERT_TRUE(server_->waitForRequests(3));
    // While page 1 is held the reader goes on to page 2 again.
    ASSERT_NE(shown.pager(), nullptr);
    click(shown.pager()->nextButton());
    ASSERT_TRUE(settled(shown, 4));
    EXPECT_EQ(shown.controller().sessionsList().page(), 2);
    // The list hears of every read's end, also of one it drops.
    int ended = 0;
    // Connected after the fourth read has ended, so what it counts is the end of the held read.
    QObject::connect(
        &shown.controller().sessionsList(), &PageController::changed, &shown, [&ended] { ++ended; });
    server_->release(sessionsPath);
    // Without this wait the checks below could run before the late answer arrives and would pass
    // without testing anything.
    ASSERT_TRUE(processUntil([&] { return ended > 0; }));
    test::settleWidgets();
    EXPECT_EQ(shown.controller().sessionsList().page(), 2);
    EXPECT_EQ(shown.controller().sessions().record(0).value("session_id", ""), "s2-1");
    EXPECT_EQ(shown.sessionRows().size(), 20);
}

TEST_F(DeviceDetailsTest, AFailedReadOffersToRetryTheSamePageAndARowOpensItsSession)
{
    DeviceDetails &shown = tile(device(), true, { .opened = true });
    ASSERT_TRUE(settled(shown, 1));
    // Replaces the fixture's route after page 1 has been read, so the failure hits page 2.
    server_->route("GET", sessionsPath, jsonReply(R"({"detail": "down"})", 500));
    click(shown.pager()->nextButton());
    ASSERT_TRUE(settled(shown, 2));
    QPushButton *retry = shown.retryButton();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Could not load history · retry"));
    // The rows of page 1 are not left standing under a failed read of page 2.
    EXPECT_TRUE(shown.sessionRows().isEmpty());
    EXPECT_FALSE(shown.factLines().isEmpty()) << "the rest of the tile stays";

    // A total of 21 makes page 2 a page of one row. The null expires_at and the set revoked_at
    // decide the texts checked below.
    server_->route("GET", sessionsPath,
        jsonReply(Json { { "items",
                             Json::array({ { { "session_id", "s9" }, { "created_at", "2026-03-09T08:00:00Z" },
                                 { "expires_at", nullptr }, { "revoked_at", "2026-03-09T10:00:00Z" } } }) },
            { "total", 21 } }));
    click(retry);
    ASSERT_TRUE(settled(shown, 3));
    // The retry asks for page 2, the page that failed, and does not start again from page 1.
    EXPECT_EQ(textOf(requestsTo(sessionsPath).back(), "page"), QStringLiteral("2"));
    ASSERT_EQ(shown.sessionRows().size(), 1);
    QWidget *row = shown.sessionRows().at(0);
    QStringList texts;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        texts << label->text();
    }
    // Exactly two labels: the start, and the revocation with its time. Both times stand as the
    // server wrote them, not converted to Muscat like those in the facts.
    EXPECT_EQ(texts, list({ "2026-03-09T08:00:00Z", "Revoked · 2026-03-09T10:00:00Z" }));
    // Clicking anywhere in the row is enough; the callback receives the sign-in's record, not the
    // device's.
    click(row);
    ASSERT_EQ(sessions_.size(), 1u);
    EXPECT_EQ(sessions_[0].value("session_id", ""), "s9");
}

TEST_F(DeviceDetailsTest, TheHeadOfAHardwareRowNamesItsSerialHeldLeftToRightInArabic)
{
    struct Row {
        const char *what;
        const char *language;
        Json fields;
        // Empty: no serial line.
        QString line;
    };
    // The head names a serial only when the source is hardware and a serial is there. An app
    // serial is left to the opened facts. In Arabic the expected text wraps the serial in
    // left-to-right isolation while the label stays outside it.
    const std::vector<Row> rows = {
        { "a hardware serial", "en", { { "serial_source", "hardware" }, { "device_serial", "PF3X9K2A" } },
            QStringLiteral("Hardware serial number: PF3X9K2A") },
        { "the same in Arabic", "ar", { { "serial_source", "hardware" }, { "device_serial", "PF3X9K2A" } },
            QStringLiteral("الرقم التسلسلي للجهاز: ") + isolatedLeftToRight(QStringLiteral("PF3X9K2A")) },
        { "an app serial names the installation only once opened", "en",
            { { "serial_source", "installation" }, { "device_serial", "app-7" } }, QString() },
        { "a hardware source without a serial", "en", { { "serial_source", "hardware" } }, QString() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Language and user are set before the tile is built, because its texts are chosen as it
        // is made.
        language_ = row.language;
        signIn(officeUser(Json::array({ "devices.read" })));
        DeviceDetails &shown = tile(device(row.fields), false);
        auto *serial = shown.head()->findChild<QLabel *>(QStringLiteral("deviceSerial"));
        // A missing label is turned into an empty text, so rows with and without a serial line
        // share one comparison.
        EXPECT_EQ(serial ? serial->text() : QString(), row.line);
        if (serial && language_ == std::string_view("ar")) {
            // Held left to right, yet at the reading edge of the Arabic head.
            EXPECT_TRUE(serial->alignment() & Qt::AlignRight);
        }
        // Closes this row's tile before the next row changes the language and signs in again.
        closePage();
    }
}

TEST_F(DeviceDetailsTest, InArabicTheTileReadsRightToLeftWithItsTimesLeftToRight)
{
    language_ = "ar";
    DeviceDetails &shown = tile(device({ { "last_ip", "10.0.0.5" } }), true, { .opened = true });
    ASSERT_TRUE(settled(shown, 1));
    test::settleWidgets();
    EXPECT_TRUE(test::laidOutRightToLeft(&shown));
    // The icon is the first column, so it stands to the right of the title. Its object name
    // includes the device's kind.
    EXPECT_TRUE(test::firstColumnOnTheRight(
        shown.head()->findChild<QWidget *>(QStringLiteral("deviceIcon-computer")), shown.title()));
    EXPECT_EQ(shown.title()->text(), QStringLiteral("كمبيوتر"));
    // A time with an Arabic month reads from the right, day first; what the server wrote keeps its
    // own order.
    EXPECT_TRUE(shown.summary()->text().endsWith(QStringLiteral("آخر نشاط: 05/مارس/2026  10:07")));
    QStringList lines;
    for (QLabel *line : shown.factLines()) {
        lines << line->text();
    }
    // The address is isolated because the Arabic label before it would otherwise influence the
    // order in which its parts are shown.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("آخر عنوان اتصال · ") + isolatedLeftToRight(QStringLiteral("10.0.0.5"))));
    EXPECT_TRUE(shown.pager()->nextButton()->text() == QStringLiteral("التالي"));
    QStringList sessionTexts;
    // Index 1 is the row the route marks as revoked, so both kinds of time can be checked in one
    // row.
    for (QLabel *label : shown.sessionRows().at(1)->findChildren<QLabel *>()) {
        sessionTexts << label->text();
    }
    // Each time is isolated on its own, and the Arabic word before the second stays outside the
    // isolation so that the line still reads from the right.
    EXPECT_EQ(sessionTexts,
        QStringList({ isolatedLeftToRight(QStringLiteral("2026-03-01T08:00:00Z")),
            QStringLiteral("أُنهيت · ") + isolatedLeftToRight(QStringLiteral("2026-03-02T09:00:00Z")) }));
}

} // namespace
} // namespace rarade
