/*
 * Builds a RecordTable over JSON records in a window of a chosen width, then checks which widgets
 * it draws, what their texts say and which way they read. show() replaces the window, the model
 * and the table at every call, so table_ and found() speak of the latest one, while opened_ keeps
 * gathering through a whole test. Dates get special care, both as office time and as digits inside
 * Arabic text.
 */
#include "app/modules/record_details_dialog.h"
#include "app/modules/record_table.h"
#include "app/modules/record_values.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/module_test_support.h"
#include "tests/ui/kit/drawn_text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade {
namespace {

// Turns the shared helper's JSON array into the vector that show() takes.
std::vector<Json> numbered(int n)
{
    const Json items = test::numbered(n);
    return { items.begin(), items.end() };
}

class RecordTableTest : public ::testing::Test {
protected:
    // pageModule is the page the table sits on and falls back to key when null; the two differ
    // when one module's list is shown on another's page. The returned reference dies at the next
    // show().
    RecordTable &show(const char *key, std::vector<Json> records, int width = 800,
        const char *language = "en", const char *pageModule = nullptr)
    {
        // The table draws a model its page holds: the old table goes before its model does.
        window_.reset();
        window_ = std::make_unique<QWidget>();
        window_->setLayoutDirection(
            QString::fromLatin1(language) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        RecordTableOptions options;
        options.pageModule = QString::fromLatin1(pageModule ? pageModule : key);
        options.onOpen
            = [this](const Json &record, const QString &key) { opened_.emplace_back(record, key); };
        const Strings strings(QString::fromLatin1(language));
        rows_ = pages::recordTableModel(strings, QString::fromLatin1(key), options.pageModule, time_);
        rows_->reset(std::move(records));
        table_
            = new RecordTable(strings, QString::fromLatin1(key), *rows_, std::move(options), window_.get());
        layout->addWidget(table_);
        window_->resize(width, 700);
        window_->show();
        // The condition is never met, so this processes events for the whole millisecond and lets
        // the new window lay itself out.
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
        return *table_;
    }
    template<class W> QList<W *> found() const { return table_->findChildren<W *>(); }

    ManualTime time_;
    // Declared before window_ and so destroyed after it, which keeps the order show() follows when
    // the fixture ends. The time source above outlives both.
    std::unique_ptr<RecordListModel> rows_;
    std::unique_ptr<QWidget> window_;
    // Owned by window_ through Qt's parent link, so it must not be deleted here.
    RecordTable *table_ = nullptr;
    std::vector<std::pair<Json, QString>> opened_;
};

TEST_F(RecordTableTest, PresentationFollowsTheKeyAndTheWidth)
{
    struct Case {
        const char *key;
        int width;
        bool table, strips, cards;
    };
    // The switch for users lies between 719 and 720: at 720 it is a table, one pixel less gives
    // strips. Notifications at 1000 and documents at 400 are cards on either side of that width,
    // one for each of the three records.
    for (const Case c : { Case { "users", 720, true, false, false },
             Case { "users", 719, false, true, false }, Case { "notifications", 1000, false, false, true },
             Case { "documents", 400, false, false, true } }) {
        show(c.key, numbered(3), c.width);
        EXPECT_EQ(found<ReferenceTable>().size(), c.table ? 1 : 0) << c.key << " " << c.width;
        // Strips count only where there is no table, so the condition is false for a row that
        // expects a table.
        EXPECT_EQ(found<RegisterStrip>().size() > 0 && found<ReferenceTable>().isEmpty(), c.strips)
            << c.key << " " << c.width;
        EXPECT_EQ(found<RaradeNoticeCard>().size(), c.cards ? 3 : 0) << c.key << " " << c.width;
    }
    // An empty list shows its placeholder, even at a width that would otherwise give a table.
    show("users", {}, 900);
    EXPECT_NE(table_->findChild<EmptyState *>(QStringLiteral("emptyRecords")), nullptr);
    EXPECT_TRUE(found<ReferenceTable>().isEmpty());
}

TEST_F(RecordTableTest, ColumnsAndCells)
{
    // A key without columns of its own falls back to name and status.
    show("unknown", numbered(1));
    ASSERT_EQ(table_->model().columnCount(), 2);
    EXPECT_EQ(table_->model().columns()[0].key, "name");
    EXPECT_EQ(table_->model().columns()[1].key, "status");

    // Only the boolean true marks a delegate: the text "true" leaves Badr's name bare.
    show("users",
        { Json { { "id", 1 }, { "name", "Amal" }, { "delegated", true } },
            Json { { "id", 2 }, { "name", "Badr" }, { "delegated", "true" } } });
    EXPECT_EQ(table_->model().cell(0, 0).toString(), QStringLiteral("Amal · Delegated"));
    EXPECT_EQ(table_->model().cell(1, 0).toString(), QStringLiteral("Badr"));

    // 21:07 UTC on 4 March is 01:07 on 5 March in the office, four hours ahead, so the day moves
    // as well as the hour. The media type of two spaces counts as blank and takes its label with
    // it.
    show("documents",
        { Json { { "id", "d1" }, { "name", "Lease" }, { "media_type", "  " }, { "version", 2 },
            { "created_at", "2026-03-04T21:07:00Z" } } });
    EXPECT_EQ(table_->cardText(0), QStringLiteral("Version  2   ·   Time  05/03/2026 · 01:07"))
        << "a blank column is left out";
    // The card's object name is made of the list's key and the record's id.
    auto *card = table_->findChild<RaradeNoticeCard *>(QStringLiteral("record-documents-d1"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_.front().second, QStringLiteral("documents"));
}

TEST_F(RecordTableTest, ImportantNotificationsPulse)
{
    // The two records differ in kind not at all, so the read flag alone decides.
    show("notifications",
        { Json { { "id", "n1" }, { "kind", "task_due" }, { "read", false } },
            Json { { "id", "n2" }, { "kind", "task_due" }, { "read", true } } });
    EXPECT_TRUE(table_->important(0));
    EXPECT_FALSE(table_->important(1));
    // The notifications list on the dashboard page. The record has no read field and one pulse is
    // still expected.
    show("notifications", { Json { { "id", "n1" }, { "kind", "task_due" } } }, 600, "en", "dashboard");
    EXPECT_EQ(found<PriorityPulse>().size(), 1);
}

TEST_F(RecordTableTest, PagesLocallyFromTheFirstPageForEveryNewList)
{
    auto &table = show("users", numbered(45));
    ASSERT_TRUE(table.pages()->pagerShown());
    // Indexes count from 0, so this is the third page.
    table.pages()->setPageIndex(2);
    EXPECT_EQ(table.pages()->pageIndex(), 2);
    // From here on table refers to a destroyed widget, so the checks go through table_. The new
    // table starts at index 0 and does not carry over the 2.
    show("users", numbered(45));
    EXPECT_EQ(table_->pages()->pageIndex(), 0);
    show("users", numbered(20));
    EXPECT_FALSE(table_->pages()->pagerShown());
}

TEST_F(RecordTableTest, ArabicTablesAndStripsReadRightToLeft)
{
    // 900 gives the table and 500 the strips, so both forms are checked.
    for (const int width : { 900, 500 }) {
        show("users", numbered(2), width, "ar");
        EXPECT_TRUE(test::laidOutRightToLeft(table_)) << width;
    }
    show("users", numbered(2), 900, "ar");
    const auto rows = found<ReferenceTable>().front()->shownRows();
    ASSERT_FALSE(rows.isEmpty());
}

// The labels under root that show text, the marks round its numbers aside.
QList<QLabel *> labelsShowing(const QWidget *root, const QString &text)
{
    QList<QLabel *> out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // U+2066 and U+2069 open and close a left-to-right isolate and have no width. They are
        // taken from a copy, and the rest must equal the whole text, not just contain it.
        if (QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069)) == text) {
            out << label;
        }
    }
    return out;
}

TEST_F(RecordTableTest, ArabicCellsAndDetailsShowTheirDatesAsWritten)
{
    const QString day = QStringLiteral("2026-12-27");
    // After Arabic letters, the bidirectional algorithm orders number groups joined by hyphens
    // from right to left, so a bare 2026-12-27 would be drawn as 27-12-2026. Comparing strings
    // would miss that, hence the check on what is drawn.
    const QString name = QString::fromUtf8("مذكرة الاستئناف ") + day;
    // The table's cell, and the strip's heading below the table's width.
    for (const int width : { 900, 500 }) {
        show("unknown", { Json { { "id", 1 }, { "name", json::toStd(name) }, { "status", "open" } } }, width,
            "ar");
        const auto labels = labelsShowing(table_, name);
        EXPECT_FALSE(labels.isEmpty()) << width;
        for (QLabel *label : labels) {
            EXPECT_TRUE(test::drawsAsWritten(label, name, day)) << width;
        }
    }

    RecordDetailsDialog details(Strings(QStringLiteral("ar")), QStringLiteral("tasks"),
        Json { { "id", 1 }, { "due_at", json::toStd(day) } });
    details.show();
    // due_at makes the single block; the id gets none.
    ASSERT_EQ(details.blocks().size(), 1u);
    // The dialog draws a block as one label, its heading and its value on two lines, so the search
    // text is joined in the same way.
    const QString block = details.blocks()[0].first + QLatin1Char('\n') + details.blocks()[0].second;
    const auto labels = labelsShowing(&details, block);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(test::drawsAsWritten(labels.front(), block, day));
}

} // namespace
} // namespace rarade
