/*
 * Drives the case register and its detail pane without a server, from JSON records and a total
 * handed in by the test. The fixture owns one directory at a time and reads it back through labels
 * found by object name. Later pages go through the directory's own model, by reset or by in-place
 * update, with setTotal() called after the rows when the total changes. Opening a case and
 * searching come back through two callbacks, which fill opened_ and searches_.
 */
#include "app/cases/case_directory.h"
#include "app/cases/register_rows.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "tests/ui/kit/drawn_text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

std::vector<Json> casesOf(std::initializer_list<std::pair<const char *, const char *>> idsAndStatuses)
{
    std::vector<Json> out;
    for (const auto &[id, status] : idsAndStatuses) {
        out.push_back(Json {
            { "id", id }, { "title", std::string("Case ") + id }, { "number", id }, { "status", status } });
    }
    return out;
}

class CaseDirectoryTest : public ::testing::Test {
protected:
    // Each call destroys the previous directory, so a reference from an earlier call is dead
    // afterwards. The search field is created here but is later found as a child of the directory,
    // which therefore owns it. The starting width of 900 is above the 740 limit, so the detail
    // begins beside the table.
    CaseDirectory &make(std::vector<Json> cases, qint64 total, bool arabic = false)
    {
        directory_ = std::make_unique<CaseDirectory>(
            case_rows::model(std::move(cases), arabic), total, arabic, new QLineEdit, [this] { ++searches_; },
            [this](const Json &record) { opened_.push_back(record); });
        directory_->resize(900, 700);
        directory_->show();
        return *directory_;
    }
    // The owner loads another page of cases.
    void reload(std::vector<Json> cases, qint64 total)
    {
        directory_->cases().reset(std::move(cases));
        directory_->setTotal(total);
    }
    // Reads the id through the selected row's index in the model. An empty string means nothing is
    // selected.
    QString selectedId() const
    {
        const auto row = directory_->selectedRow();
        return row ? directory_->cases().value(*row, "id").toString() : QString();
    }
    QString text(const char *name) const
    {
        return directory_->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    std::unique_ptr<CaseDirectory> directory_;
    int searches_ = 0;
    std::vector<Json> opened_;
};

TEST_F(CaseDirectoryTest, CountsDescribeThePageShown)
{
    std::vector<Json> cases;
    // Rows 0 to 2 are open, 3 and 4 archived, and 5 to 19 closed: 3 + 2 + 15 = 20. The two
    // archived rows are why open and closed together fall short of All.
    for (int i = 0; i < 20; ++i) {
        cases.push_back(Json { { "id", std::to_string(i) },
            { "status",
                i < 3       ? "open"
                    : i < 5 ? "archived"
                            : "closed" } });
    }
    // 20 rows out of 57 means the counts cover one page only, and the title has to say so.
    auto &directory = make(cases, 57);
    EXPECT_EQ(text("caseRegisterTitle"), QStringLiteral("Case register · Current page metrics"));
    EXPECT_EQ(text("caseFoot"), QStringLiteral("Showing 20 / 57"));
    EXPECT_EQ(text("count-all"), QStringLiteral("20"));
    EXPECT_EQ(text("count-open"), QStringLiteral("3"));
    EXPECT_EQ(text("count-closed"), QStringLiteral("15")) << "archived counts only under All";
    directory.setStatusFilter(QStringLiteral("open"));
    // The filter changes the first number alone; the total stays the one the owner gave.
    EXPECT_EQ(text("caseFoot"), QStringLiteral("Showing 3 / 57"));

    // One row of a total of one is the whole register, so the title loses its remark about the
    // page. The open filter is still set across this reload.
    reload(casesOf({ { "a", "open" } }), 1);
    EXPECT_EQ(text("caseRegisterTitle"), QStringLiteral("Case register"));
    // The same page loaded again changes its rows in place; the counts follow.
    directory.setStatusFilter(std::nullopt);
    directory.cases().update(casesOf({ { "a", "closed" }, { "b", "open" }, { "c", "open" } }));
    directory.setTotal(3);
    EXPECT_EQ(text("count-open"), QStringLiteral("2"));
    EXPECT_EQ(text("count-closed"), QStringLiteral("1"));
    EXPECT_EQ(text("caseFoot"), QStringLiteral("Showing 3 / 3"));
    // No setTotal() follows this time: the counts must come from the model's change alone.
    directory.cases().update(casesOf({ { "a", "closed" } }));
    EXPECT_EQ(text("count-all"), QStringLiteral("1"));
    reload({}, 0);
    EXPECT_EQ(text("noCases"), QStringLiteral("No cases in this view"));
    EXPECT_EQ(directory.detail(), nullptr);
}

TEST_F(CaseDirectoryTest, FieldTexts)
{
    struct Case {
        Json record;
        const char *key;
        const char *text;
    };
    // A client object gives its name, else its title, else a dash. A flat client_name is trimmed
    // and used when there is no client object, and an empty text counts as missing.
    const Case cases[] = {
        { Json { { "client", Json { { "name", "Salim" } } } }, "client", "Salim" },
        { Json { { "client", Json { { "title", "Firm" } } } }, "client", "Firm" },
        { Json { { "client", Json::object() } }, "client", "—" },
        { Json { { "client_name", " Amal " } }, "client", "Amal" },
        { Json::object(), "client", "—" },
        { Json { { "court", "" } }, "court", "—" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(case_rows::value(c.record, QString::fromLatin1(c.key)), QString::fromUtf8(c.text))
            << c.record.dump();
    }
    // A status without a label of its own comes back unchanged, even in Arabic. No status at all
    // stands for the filter's All.
    EXPECT_EQ(case_rows::statusLabel(QStringLiteral("archived"), true), QStringLiteral("archived"));
    EXPECT_EQ(case_rows::statusLabel(std::nullopt, true), QStringLiteral("الكل"));
}

TEST_F(CaseDirectoryTest, TheSelectionOutlivesFiltersAndReloads)
{
    auto &directory = make(casesOf({ { "a", "open" }, { "b", "closed" }, { "c", "closed" } }), 3);
    directory.select(QStringLiteral("b"));
    EXPECT_EQ(selectedId(), QStringLiteral("b"));
    directory.setStatusFilter(QStringLiteral("open"));
    EXPECT_EQ(selectedId(), QStringLiteral("a")) << "the first visible stands in";
    directory.setStatusFilter(std::nullopt);
    EXPECT_EQ(selectedId(), QStringLiteral("b")) << "All brings it back";
    reload(casesOf({ { "c", "closed" }, { "b", "closed" } }), 2);
    EXPECT_EQ(selectedId(), QStringLiteral("b")) << "a reload keeps it";

    QTest::mouseClick(directory.findChild<QPushButton *>(QStringLiteral("openCase")), Qt::LeftButton);
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(*json::text(opened_.front(), "id"), QStringLiteral("b"));
    QTest::keyClick(directory.findChild<QLineEdit *>(), Qt::Key_Return);
    EXPECT_EQ(searches_, 1);
}

TEST_F(CaseDirectoryTest, DeadlinesWithinFiveDaysShowInTheErrorColour)
{
    const Theme &theme = Theme::application();
    // The limit includes the fifth day: 5 is shown as an error and 6 is not.
    for (const auto &[days, error] : { std::pair { 5, true }, std::pair { 6, false } }) {
        make({ Json { { "id", "a" },
                 { "next_zeziv_deadline", Json { { "title", "Appeal" }, { "days_remaining", days } } } } },
            1);
        auto *line = directory_->findChild<QLabel *>(QStringLiteral("deadline"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Appeal · %1 days").arg(days));
        EXPECT_EQ(
            line->palette().color(QPalette::WindowText), error ? theme.scheme.error : theme.scheme.primary)
            << days;
    }
}

TEST_F(CaseDirectoryTest, ArabicCellsShowTheirNumbersAsWritten)
{
    // The hyphen is the point. After Arabic letters the bidirectional algorithm may order the two
    // digit groups from right to left, so that 2026-114 is drawn as 114-2026.
    const QString number = QStringLiteral("2026-114");
    const QString title = QString::fromUtf8("استئناف ") + number;
    const QString line = QString::fromUtf8("الموكل: سالم   المحكمة: مسقط   مفتوحة   رقم الملف: ") + number;
    struct Case {
        const char *name;
        int width;
        QString shown;
        int labels;
    };
    // The title stands in the row and in the detail; narrow rows wrap their fields into one line.
    for (const Case &c : { Case { "title", 1100, title, 2 }, Case { "narrow row", 600, line, 1 } }) {
        make({ Json { { "id", "a" }, { "title", json::toStd(title) }, { "client", "سالم" },
                 { "court", "مسقط" }, { "status", "open" }, { "file_number", json::toStd(number) } } },
            1, true);
        directory_->setLayoutDirection(Qt::RightToLeft);
        directory_->resize(c.width, 700);
        int seen = 0;
        for (QLabel *label : directory_->findChildren<QLabel *>()) {
            // Strips the isolate marks U+2066 and U+2069 before comparing, so labels match by
            // their readable text whether or not they wrap the number. remove() edits in place,
            // hence the copy.
            if (QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069)) == c.shown) {
                ++seen;
                EXPECT_TRUE(test::drawsAsWritten(label, c.shown, number)) << c.name;
            }
        }
        // Without this count the test would pass when no label matched and nothing was checked.
        EXPECT_EQ(seen, c.labels) << c.name;
    }
}

TEST_F(CaseDirectoryTest, TheDetailStandsBesideTheTableFrom740)
{
    auto &directory = make(casesOf({ { "a", "open" } }), 1);
    struct Case {
        int width;
        bool beside;
        int tableWidth;
    };
    // Each width changes the shape, so each draws anew: stacked with cells, beside with wrapped
    // rows, beside with cells.
    for (const Case c : { Case { 739, false, 739 }, Case { 740, true, 476 }, Case { 1100, true, 711 } }) {
        // The directory is already visible, so Qt delivers the resize at once. The shape is read
        // with no event loop turn in between and has to be settled within the resize itself. At
        // 739 the stacked table takes the full width.
        directory.resize(c.width, 700);
        EXPECT_EQ(directory.sideBySide(), c.beside) << c.width;
        EXPECT_EQ(directory.tableWidth(), c.tableWidth) << c.width;
    }
}

} // namespace
} // namespace rarade
