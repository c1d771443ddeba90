/*
 * Checks the client register at two levels: the figures worked out from plain inputs, then the
 * widget that shows them. The first tests call client_directory functions directly with a fixed
 * clock and compare counts, indexes and texts. The widget tests pass the same kind of inputs to
 * make, which puts a ClientDirectory in a window and records its callbacks in the fixture. Clicks,
 * resizes and setInputs then change that one widget, and its children are looked up by object
 * name. An input that is not given reads as a dash, while an empty list reads as zero, and many
 * expectations rest on that difference.
 */
#include "app/clients/directory/client_avatar.h"
#include "app/clients/directory/client_directory.h"
#include "app/core/clock.h"
#include "app/ui/kit/wrapping_row.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace rarade {
namespace {

// Local times here are Oman's, whatever the machine's zone.
const bool muscatTime = [] {
    // This runs while the program's globals are set up, before any test. The call to tzset makes
    // the C library read the changed variable.
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// 2026-03-05T10:00:00+04:00.
const QDateTime now(QDate(2026, 3, 5), QTime(6, 0), Qt::UTC);

// An empty phone or email makes the client count as one with missing details.
Json client(const char *id, const char *phone = "+968 9000 0001", const char *email = "a@example.om")
{
    return Json { { "id", id }, { "name", std::string("Client ") + id }, { "phone", phone },
        { "email", email }, { "branch", "Muscat" } };
}

Json caseOf(const char *id, const char *clientId, const char *status = "open")
{
    return Json { { "id", id }, { "client_id", clientId }, { "status", status },
        { "number", std::string("N-") + id }, { "title", std::string("Title ") + id }, { "court", "Court" } };
}

// The time is plain text with its own offset, so a test can also pass something that is no date.
Json hearing(const char *caseId, const char *at, const char *status = "scheduled")
{
    return Json { { "case_id", caseId }, { "scheduled_at", at }, { "status", status } };
}

ClientDirectoryInputs inputsOf(std::vector<Json> records, const Clock &clock)
{
    ClientDirectoryInputs inputs;
    // The count is taken before the records are moved out. A total equal to the number of records
    // means the whole list is present; a test for a longer list raises it afterwards.
    inputs.total = qint64(records.size());
    inputs.records = std::move(records);
    // Just the address is kept, so the clock has to outlive the inputs and whatever receives them.
    inputs.clock = &clock;
    return inputs;
}

// Figures: summaries first, the lists as fallback, hearings from the start of the local day.
TEST(ClientDirectoryFigures, FiguresComeFromTheSummaryThenTheLists)
{
    ManualTime time(now);
    const QDateTime day = client_directory::dayStart(time);
    // At +04:00, 5 March begins at 20:00 UTC on 4 March, so the day start has another date in UTC
    // than in local time.
    ASSERT_EQ(day.toUTC(), QDateTime(QDate(2026, 3, 4), QTime(20, 0), Qt::UTC)) << "Muscat's midnight";

    struct Case {
        const char *name;
        // For these three, nullopt stands for data that was not loaded and an empty list for data
        // that was loaded and holds nothing.
        std::optional<std::vector<Json>> cases;
        std::optional<std::vector<Json>> sessions;
        std::optional<Json> summaries;
        // Of client k1: open cases, upcoming hearings, next hearing; then the metrics.
        qint64 open, upcoming;
        const char *next;
        const char *openMetric, *upcomingMetric;
    };
    // Both cases belong to k1 and one is closed, so the lists give one open case.
    const std::vector<Json> twoCases { caseOf("c1", "k1"), caseOf("c2", "k1", "closed") };
    // Without cases a hearing cannot be tied to a client, so the first row counts none. A
    // summary's 2.7 open cases become 2. In the last row two hearings count: 08:00 on 5 March,
    // though it is already 10:00, because the limit is the start of the day, and 9 March, though
    // its case is closed. The other four drop out: one is a minute before midnight, one was held,
    // one names an unknown case and one has no readable date.
    const Case cases[] = {
        { "no case data", std::nullopt, std::vector<Json> { hearing("c1", "2026-03-06T08:00:00+04:00") },
            std::nullopt, 0, 0, "—", "—", "—" },
        { "no hearings: the next one from the summary", twoCases, std::nullopt,
            Json { { "k1", { { "next_session_at", "2026-04-07T09:00:00+04:00" } } } }, 1, 0, "7/4/2026", "1",
            "—" },
        { "the summary's open cases win", std::vector<Json> {}, std::vector<Json> {},
            Json { { "k1", { { "open_cases", 2.7 } } } }, 2, 0, "—", "2", "0" },
        { "which hearings count", twoCases,
            std::vector<Json> { hearing("c1", "2026-03-05T08:00:00+04:00"),
                hearing("c2", "2026-03-09T09:00:00+04:00"), hearing("c1", "2026-03-04T23:59:00+04:00"),
                hearing("c1", "2026-03-05T09:00:00+04:00", "held"),
                hearing("c9", "2026-03-05T09:00:00+04:00"), hearing("c1", "not a date") },
            std::nullopt, 1, 2, "5/3/2026", "1", "2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClientDirectoryInputs inputs = inputsOf({ client("k1"), client("k2") }, time);
        inputs.cases = c.cases;
        inputs.sessions = c.sessions;
        inputs.summaries = c.summaries;
        const ClientDirectoryFigures figures = client_directory::figures(inputs, ClientFilter::all, day);
        // With the filter at all, the clients keep the order of the records, so k1 comes first.
        const ClientFigures &k1 = figures.clients.at(0);
        EXPECT_EQ(k1.openCases, c.open);
        EXPECT_EQ(k1.upcomingHearings, c.upcoming);
        EXPECT_EQ(client_directory::dayText(k1.nextHearing), QString::fromUtf8(c.next));
        // Keeps an unknown metric apart from a metric of 0.
        const auto shown
            = [](std::optional<qint64> v) { return v ? QString::number(*v) : QStringLiteral("—"); };
        EXPECT_EQ(shown(figures.metrics.openCases), QString::fromUtf8(c.openMetric));
        EXPECT_EQ(shown(figures.metrics.upcomingHearings), QString::fromUtf8(c.upcomingMetric));
    }
}

TEST(ClientDirectoryFigures, FilterSelectionAndTexts)
{
    ManualTime time(now);
    // k1 is complete, k2 has no phone and k3 no email, which makes two clients with missing
    // details.
    ClientDirectoryInputs inputs
        = inputsOf({ client("k1"), client("k2", ""), client("k3", "+968 1", "") }, time);
    inputs.cases = std::vector<Json> { caseOf("c1", "k3") };
    inputs.selectedId = QStringLiteral("k1");
    const QDateTime day = client_directory::dayStart(time);

    auto figures = client_directory::figures(inputs, ClientFilter::all, day);
    EXPECT_EQ(figures.selected, 0u);
    EXPECT_EQ(figures.metrics.missingDetails, 2);
    figures = client_directory::figures(inputs, ClientFilter::missingDetails, day);
    EXPECT_EQ(figures.filtered, (std::vector<size_t> { 1, 2 }));
    // The selection is an index into the records, not into the filtered list: k2 is 1 here,
    // although it stands first among the filtered.
    EXPECT_EQ(figures.selected, 1u) << "the selected client is filtered out: the first one kept";
    EXPECT_EQ(figures.metrics.clients, 3) << "metrics cover every record, not the filtered ones";
    figures = client_directory::figures(inputs, ClientFilter::openCases, day);
    // The one case belongs to k3, the record at index 2.
    EXPECT_EQ(figures.filtered, (std::vector<size_t> { 2 }));

    // Leading spaces are dropped, and the letter keeps its combining accent: the initial is one
    // visible character made of two code units.
    EXPECT_EQ(client_directory::initial(QStringLiteral("  e\u0301lise")), QStringLiteral("e\u0301"));
    EXPECT_EQ(client_directory::initial(QStringLiteral("سالم")), QStringLiteral("س"));
    EXPECT_EQ(client_directory::initial(QStringLiteral("   ")), QString());
    // A number in the record is turned into text instead of being read as missing.
    EXPECT_EQ(client_directory::trimmedText(Json { { "id", 42 } }, "id"), QStringLiteral("42"));
}

// Holds one directory at a time and collects what its callbacks report. The lists are not cleared
// by make, so a test that builds several directories sees their reports together.
class ClientDirectoryTest : public ::testing::Test {
protected:
    // The register inside a window of its language, as the module page holds it.
    ClientDirectory &make(ClientDirectoryInputs inputs, int width = 1280)
    {
        // The clock, the search field and three callbacks are set here over whatever the caller
        // passed. onNewCase is left alone, since its presence decides whether the new case button
        // may appear.
        inputs.clock = &time_;
        inputs.search = new QLineEdit;
        inputs.onSelect = [this](const QString &id) { selected_.push_back(id); };
        inputs.onOpenClient = [this](const Json &record) { opened_.push_back(record); };
        inputs.onOpenCase = [this](const Json &record) { openedCases_.push_back(record); };
        // Replacing the window destroys the one before together with its directory, so a reference
        // from an earlier make must not be used after this.
        window_ = std::make_unique<QWidget>();
        window_->setLayoutDirection(inputs.arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window_->resize(1400, 1000);
        directory_ = new ClientDirectory(std::move(inputs), window_.get());
        // The size is set directly and no layout manages the directory, so a test can choose its
        // exact width.
        directory_->resize(width, 900);
        window_->show();
        // Lets the pending layout work run before a test reads positions or sends clicks.
        QCoreApplication::processEvents();
        return *directory_;
    }
    QString text(const char *name) const
    {
        auto *label = directory_->findChild<QLabel *>(QString::fromLatin1(name));
        // The marker tells a label that does not exist from one that is empty.
        return label ? label->text() : QStringLiteral("<none>");
    }
    QWidget *find(const QString &name) const { return directory_->findChild<QWidget *>(name); }
    std::vector<Json> clients(int n) const
    {
        std::vector<Json> out;
        for (int i = 1; i <= n; ++i) {
            out.push_back(client(("k" + std::to_string(i)).c_str()));
        }
        return out;
    }

    // Declared before the window, so it is destroyed after the directory that holds its address.
    ManualTime time_ { now };
    std::unique_ptr<QWidget> window_;
    ClientDirectory *directory_ = nullptr;
    QStringList selected_;
    std::vector<Json> opened_, openedCases_;
};

TEST_F(ClientDirectoryTest, WithoutCaseDataTheCaseFiguresReadAsUnknown)
{
    auto &directory = make(inputsOf(clients(2), time_));
    EXPECT_EQ(text("metric-openCases"), QStringLiteral("—"));
    EXPECT_EQ(text("metric-upcomingHearings"), QStringLiteral("—"));
    // Without cases the filter could not tell who has an open one, so it is disabled and not left
    // to show an empty list.
    EXPECT_FALSE(directory.findChild<QAbstractButton *>(QStringLiteral("filter-openCases"))->isEnabled());
    EXPECT_TRUE(directory.findChild<QAbstractButton *>(QStringLiteral("filter-all"))->isEnabled());
    // Cells are numbered from 0, so cell-3 is the Cases column.
    EXPECT_EQ(find(QStringLiteral("client-k1"))->findChild<QLabel *>(QStringLiteral("cell-3"))->text(),
        QStringLiteral("—"));
    EXPECT_EQ(text("noCaseData"), QStringLiteral("Case data unavailable"));
}

TEST_F(ClientDirectoryTest, APageOfALongerListSaysSo)
{
    ClientDirectoryInputs inputs = inputsOf(clients(20), time_);
    // More clients exist than the 20 given. The foot names both numbers, while the metrics count
    // just the 20 records at hand.
    inputs.total = 57;
    inputs.records[3]["phone"] = "";
    make(std::move(inputs));
    EXPECT_EQ(text("clientRegisterTitle"), QStringLiteral("Client register · Current page metrics"));
    EXPECT_EQ(text("clientFoot"), QStringLiteral("Showing: 20 / 57"));
    EXPECT_EQ(text("metric-clients"), QStringLiteral("20"));
    EXPECT_EQ(text("metric-missingDetails"), QStringLiteral("1"));

    // Here the total equals the 3 records, so the note about the current page goes away.
    directory_->setInputs(inputsOf(clients(3), time_));
    EXPECT_EQ(text("clientRegisterTitle"), QStringLiteral("Client register")) << "the whole list is shown";
}

TEST_F(ClientDirectoryTest, TheSelectionFollowsTheFilter)
{
    ClientDirectoryInputs inputs = inputsOf({ client("k1"), client("k2", ""), client("k3", "", "") }, time_);
    inputs.selectedId = QStringLiteral("k1");
    auto &directory = make(std::move(inputs));
    EXPECT_EQ(text("detailName"), QStringLiteral("Client k1"));
    QTest::mouseClick(
        directory.findChild<QAbstractButton *>(QStringLiteral("filter-missingDetails")), Qt::LeftButton);
    // k1 is complete and leaves the filtered list, so the pane moves to k2, the first one left.
    EXPECT_EQ(text("detailName"), QStringLiteral("Client k2"));
    EXPECT_TRUE(find(QStringLiteral("client-k2"))->property("selected").toBool());
    EXPECT_EQ(find(QStringLiteral("client-k1")), nullptr);
    EXPECT_EQ(text("detail-missing"), QStringLiteral("Phone"));

    QTest::mouseClick(find(QStringLiteral("client-k3")), Qt::LeftButton);
    // The list holds k3 alone: the move to k2 caused by the filter was not reported, the click
    // was.
    EXPECT_EQ(selected_, QStringList { QStringLiteral("k3") }) << "the owner keeps the selection";

    // The owner's next load: the filter holds and finds nobody.
    directory.setInputs(inputsOf(clients(2), time_));
    // Both new clients are complete, so the kept filter matches nobody. The pane goes away, and
    // the foot still counts the two records.
    EXPECT_EQ(directory.filter(), ClientFilter::missingDetails);
    EXPECT_EQ(text("noResults"), QStringLiteral("No results"));
    EXPECT_EQ(directory.detail(), nullptr);
    EXPECT_EQ(text("clientFoot"), QStringLiteral("Showing: 0 / 2"));
}

TEST_F(ClientDirectoryTest, ThePaneOfAClient)
{
    struct Case {
        const char *name;
        Json record;
        bool newCaseGiven;
        bool newCaseShown;
        const char *status;
        const char *missing;
    };
    // The flag has to be the boolean true. The same word as text leaves the client an ordinary
    // one.
    Json shared = client("k1");
    shared["shared_read_only"] = true;
    Json sharedText = client("k1");
    sharedText["shared_read_only"] = "true";
    // The button needs both a callback and a client that is not shared. An email of one space
    // counts as missing.
    const Case cases[] = {
        { "a client of the office", client("k1"), true, true, "Active", "<none>" },
        { "a shared read-only client", shared, true, false, "Read only", "<none>" },
        { "only true is shared", sharedText, true, true, "Active", "<none>" },
        { "no right to open cases", client("k1"), false, false, "Active", "<none>" },
        { "no phone nor email", client("k1", "", " "), true, true, "Active", "Phone · Email" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClientDirectoryInputs inputs = inputsOf({ c.record }, time_);
        std::vector<Json> seven;
        // Seven open cases are more than the pane lists, so c5 is the last one found.
        for (int i = 1; i <= 7; ++i) {
            seven.push_back(caseOf(("c" + std::to_string(i)).c_str(), "k1"));
        }
        inputs.cases = seven;
        std::vector<Json> created;
        if (c.newCaseGiven) {
            // The callback refers to this pass's own list, so the button may be clicked only
            // within the pass.
            inputs.onNewCase = [&created](const Json &record) { created.push_back(record); };
        }
        make(std::move(inputs));
        EXPECT_EQ(find(QStringLiteral("newCase")) != nullptr, c.newCaseShown);
        EXPECT_EQ(find(QStringLiteral("client-k1"))->findChild<QLabel *>(QStringLiteral("cell-5"))->text(),
            QLatin1String(c.status));
        EXPECT_EQ(text("detail-missing"), QString::fromUtf8(c.missing));
        EXPECT_NE(find(QStringLiteral("linkedCase-c5")), nullptr);
        EXPECT_EQ(find(QStringLiteral("linkedCase-c6")), nullptr) << "five cases at most";
        if (c.newCaseShown) {
            QTest::mouseClick(static_cast<QPushButton *>(find(QStringLiteral("newCase"))), Qt::LeftButton);
            ASSERT_EQ(created.size(), 1u);
            EXPECT_EQ(json::text(created[0], "id"), QStringLiteral("k1"));
        }
    }
    // These clicks go to the directory of the last row, since each make replaced the one before.
    QTest::mouseClick(find(QStringLiteral("linkedCase-c2")), Qt::LeftButton);
    ASSERT_EQ(openedCases_.size(), 1u);
    EXPECT_EQ(json::text(openedCases_[0], "id"), QStringLiteral("c2"));
    QTest::mouseClick(static_cast<QPushButton *>(find(QStringLiteral("openProfile"))), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(json::text(opened_[0], "id"), QStringLiteral("k1"));

    Json named = client("k9");
    named["name"] = "  e\u0301lise";
    make(inputsOf({ named }, time_));
    EXPECT_EQ(directory_->findChild<ClientAvatar *>(QStringLiteral("detailAvatar"))->initial(),
        QStringLiteral("e\u0301"));
}

TEST_F(ClientDirectoryTest, TheTableFitsTheWidth)
{
    struct Case {
        int width;
        bool side;
        int table;
        bool header;
    };
    // Side by side, the table gets 17 of 26 parts of the width less 12, rounded down: for 900 that
    // is 888 * 17 / 26 = 580. At 740 the two still stand side by side; at 739 the pane moves below
    // and the table takes the full width. The header depends on the table's width, not the
    // directory's, so it is there at 739 but not at 900, where the table has 580.
    const Case cases[] = {
        { 1280, true, (1280 - 12) * 17 / 26, true },
        { 900, true, 580, false },
        { 740, true, 476, false },
        { 739, false, 739, true },
        { 689, false, 689, false },
    };
    ClientDirectoryInputs inputs = inputsOf(clients(2), time_);
    inputs.cases = std::vector<Json> { caseOf("c1", "k1"), caseOf("c2", "k1") };
    auto &directory = make(std::move(inputs));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // The same widget is resized, so switching between the arrangements is tested as well as
        // each result.
        directory.resize(c.width, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(directory.sideBySide(), c.side);
        EXPECT_EQ(directory.tableWidth(), c.table);
        ASSERT_EQ(directory.header() != nullptr, c.header);
        if (c.side) {
            // Side by side they share a top edge; stacked, the pane starts below the table.
            EXPECT_EQ(directory.table()->geometry().top(), directory.detail()->geometry().top());
        } else {
            EXPECT_GT(directory.detail()->geometry().top(), directory.table()->geometry().bottom());
        }
        if (c.header) {
            auto *line = static_cast<QBoxLayout *>(directory.header()->layout());
            QStringList heads;
            std::vector<int> weights;
            for (int i = 0; i < line->count(); ++i) {
                heads << static_cast<QLabel *>(line->itemAt(i)->widget())->text();
                weights.push_back(line->stretch(i));
            }
            EXPECT_EQ(heads,
                QStringLiteral("Client|Phone|Email|Cases|Next hearing|Status").split(QLatin1Char('|')));
            EXPECT_EQ(weights, (std::vector<int> { 4, 3, 4, 2, 3, 2 }));
        } else {
            // Without a header the columns fold into one line. The first match is k1's, which has
            // both cases, and the dash is its next hearing, as no hearings were given.
            EXPECT_EQ(
                text("clientLine"), QStringLiteral("+968 9000 0001  ·  a@example.om  ·  Cases: 2  ·  —"));
        }
    }
    // Four metrics fit in a row from 540 up; one pixel less gives rows of two.
    EXPECT_EQ(directory.metrics()->columnsFor(540), 4);
    EXPECT_EQ(directory.metrics()->columnsFor(539), 2);
}

TEST_F(ClientDirectoryTest, ArabicReadsRightToLeftWithNumbersLeftToRight)
{
    ClientDirectoryInputs inputs = inputsOf({ client("k1") }, time_);
    inputs.arabic = true;
    inputs.cases = std::vector<Json> {};
    // At 600 the pane is stacked and the table has no header, so the folded client line exists to
    // be checked.
    make(std::move(inputs), 600);
    QWidget *holder = window_.get();
    EXPECT_EQ(text("clientFoot"), QStringLiteral("المعروض: 1 / 1"));
    // U+2066 and U+2069 isolate the number as left to right, which keeps the plus sign at its
    // start within Arabic text.
    EXPECT_EQ(text("detail-phone"), QChar(0x2066) + QStringLiteral("+968 9000 0001") + QChar(0x2069));
    EXPECT_EQ(text("clientLine").section(QStringLiteral("  ·  "), 0, 0),
        QChar(0x2066) + QStringLiteral("+968 9000 0001") + QChar(0x2069));
    // The first filter chip stands at the right.
    auto *all = directory_->findChild<QWidget *>(QStringLiteral("filter-all"));
    auto *missing = directory_->findChild<QWidget *>(QStringLiteral("filter-missingDetails"));
    // Both positions are mapped to the window, so they compare even if the chips have different
    // parents.
    EXPECT_GT(all->mapTo(holder, QPoint()).x(), missing->mapTo(holder, QPoint()).x());
}

} // namespace
} // namespace rarade
