/*
 * Loads small sets of JSON rows into a RecordListModel and compares its cells, signals, headings
 * and per-row values with what was loaded. Tables of steps drive one model through reset, which
 * starts over, and update, which loads over the rows already shown; the model's state carries from
 * step to step, so the order of the steps matters. A counting formatter shows when values are
 * converted, and a message handler gathers the contract warnings that QAbstractItemModelTester
 * prints while the model changes.
 */
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace rarade {
namespace {

// Collects what QAbstractItemModelTester reports, so a broken model contract fails the test.
class TesterReports {
public:
    TesterReports()
    {
        // Qt takes a plain function pointer as the handler, which can capture nothing, so it finds
        // its list through this static pointer. Just one TesterReports may live at a time: a
        // second would redirect the reports of the first.
        reports_ = &messages_;
        previous_ = qInstallMessageHandler(&TesterReports::handle);
    }
    ~TesterReports()
    {
        // The old handler returns before the pointer is cleared, so messages printed after this go
        // where they went before.
        qInstallMessageHandler(previous_);
        reports_ = nullptr;
    }
    const QStringList &messages() const { return messages_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // The tester's Warning mode reports through Qt warnings. Other warnings printed meanwhile
        // land in the list too, and nothing is passed on to the previous handler.
        if (reports_ != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
            reports_->push_back(message);
        }
    }
    static inline QStringList *reports_ = nullptr;
    QtMessageHandler previous_;
    QStringList messages_;
};

Json record(const char *name, qint64 amount)
{
    Json r = Json::object();
    r["name"] = name;
    r["amount"] = amount;
    return r;
}

std::vector<Json> records(std::initializer_list<std::pair<const char *, qint64>> rows)
{
    std::vector<Json> out;
    for (const auto &[name, amount] : rows) {
        out.push_back(record(name, amount));
    }
    return out;
}

// Formatter calls are counted: the conversion happens when records load, never in data().
struct Counted {
    int calls = 0;
};

// The formatter keeps a reference to the counter, so a Counted must outlive the model built from
// these columns; the tests declare it first. Doubling the amount lets a formatted cell be told
// from the raw member: 4 shows as 8. The first column has no formatter and the second no
// alignment-free default, so both ways of filling a column are covered.
std::vector<ColumnSpec> columns(Counted &counted)
{
    return {
        ColumnSpec { .key = "name", .header = QStringLiteral("close") },
        ColumnSpec { .key = "amount",
            .header = QString(),
            .format =
                [&counted](const Json &r) {
                    ++counted.calls;
                    return QVariant(json::integer(r, "amount").value_or(0) * 2);
                },
            .alignment = Qt::AlignTrailing | Qt::AlignVCenter },
    };
}

QStringList names(const RecordListModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out.push_back(model.data(model.index(row, 0)).toString());
    }
    return out;
}

TEST(RecordListModel, KeepsTheModelContractThroughLoadReloadPagingAndReset)
{
    Counted counted;
    RecordListModel model(columns(counted), Strings(QStringLiteral("en")));
    TesterReports reports;
    // The tester runs its checks as soon as it is built and again on the model's signals, so the
    // handler must already be installed here.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    struct Step {
        const char *name;
        bool reset; // a new page or search; else the same page loaded again
        std::vector<Json> rows;
        const char *shown; // the first column, comma-separated
    };
    const std::vector<Step> steps {
        { "first load", true, records({ { "a", 1 }, { "b", 2 }, { "c", 3 } }), "a,b,c" },
        { "reload, a row changed", false, records({ { "a", 1 }, { "B", 2 }, { "c", 3 } }), "a,B,c" },
        { "reload, rows gone", false, records({ { "a", 1 } }), "a" },
        { "reload, rows added", false, records({ { "a", 1 }, { "d", 4 }, { "e", 5 } }), "a,d,e" },
        { "next page", true, records({ { "f", 6 } }), "f" },
        { "reload to nothing", false, {}, "" },
        { "reload from nothing", false, records({ { "g", 7 } }), "g" },
        { "reset to nothing", true, {}, "" },
    };
    for (const Step &step : steps) {
        // The counter grows over all steps, so each step measures from its own start. The first
        // load takes it from 0 to 3 and the reload from 3 to 6: three calls each, though one row
        // alone changed.
        const int calls = counted.calls;
        if (step.reset) {
            model.reset(step.rows);
        } else {
            model.update(step.rows);
        }
        EXPECT_EQ(names(model).join(QLatin1Char(',')), QString::fromLatin1(step.shown)) << step.name;
        EXPECT_EQ(counted.calls - calls, int(step.rows.size())) << step.name;
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.record(row), step.rows[size_t(row)]) << step.name;
            EXPECT_EQ(model.data(model.index(row, 1)).toLongLong(),
                2 * json::integer(step.rows[size_t(row)], "amount").value_or(0))
                << step.name;
        }
        // Reading cells converts nothing again.
        EXPECT_EQ(counted.calls - calls, int(step.rows.size())) << step.name;
    }
    EXPECT_TRUE(reports.messages().isEmpty()) << reports.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(RecordListModel, AReloadChangesRowsInPlaceAndAResetStartsOver)
{
    Counted counted;
    RecordListModel model(columns(counted), Strings(QStringLiteral("en")));
    model.reset(records({ { "a", 1 }, { "b", 2 } }));
    // The spies attach after the first load, so the counts below leave it out.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy loads(&model, &RecordListModel::rowsChanged);

    // Row a is the same, b goes from 2 to 3 and c is new. The change is announced as one range
    // over both old rows, from cell (0, 0) to (1, 1), and the new row as an insertion from 2 to 2.
    model.update(records({ { "a", 1 }, { "b", 3 }, { "c", 4 } }));
    EXPECT_EQ(loads.count(), 1) << "once for a change and an insertion";
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changes[0][1].toModelIndex(), model.index(1, 1));
    ASSERT_EQ(inserts.count(), 1);
    EXPECT_EQ(inserts[0][1].toInt(), 2);
    EXPECT_EQ(inserts[0][2].toInt(), 2);

    // Three rows shrink to one: rows 1 to 2 are removed, and row 0 stays in place with new
    // contents.
    model.update(records({ { "z", 9 } }));
    ASSERT_EQ(removals.count(), 1);
    EXPECT_EQ(removals[0][1].toInt(), 1);
    EXPECT_EQ(removals[0][2].toInt(), 2);

    // A reset announces itself by modelReset and not by insertions, so that count stays at 1 from
    // the first update. The third rowsChanged is this load's.
    model.reset(records({ { "y", 8 } }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(loads.count(), 3);
}

TEST(RecordListModel, HeadingsComeFromTheCatalogAndCellsKeepTheirAlignment)
{
    Counted counted;
    struct Case {
        const char *language;
        const char *heading;
    };
    for (const Case c : { Case { "en", "Close" }, Case { "ar", "إغلاق" } }) {
        // The heading "close" is a key looked up in the given language, while an empty heading
        // stays empty.
        RecordListModel model(columns(counted), Strings(QString::fromLatin1(c.language)));
        model.reset(records({ { "a", 1 } }));
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.heading));
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignTrailing | Qt::AlignVCenter);
        // A column that names no alignment gets this default.
        EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignLeading | Qt::AlignVCenter);
    }
    // A missing member shows as an empty text.
    RecordListModel model(columns(counted), Strings(QStringLiteral("en")));
    model.reset({ Json::object() });
    EXPECT_EQ(model.data(model.index(0, 0)), QVariant(QString()));
    EXPECT_EQ(model.columnOf("amount"), 1);
    EXPECT_EQ(model.columnOf("missing"), -1);
}

TEST(RecordListModel, RowValuesFollowTheirRowsThroughReloads)
{
    Counted counted;
    // "big" is true for amounts above 2, so 3 gives y and 1 gives n.
    RecordListModel model(columns(counted),
        { RowValueSpec { .name = "big",
            .read = [](const Json &r) { return QVariant(json::integer(r, "amount").value_or(0) > 2); } } },
        Strings(QStringLiteral("en")));
    // One call serves both kinds of name: "name" is a column and "big" a row value.
    const auto bigOnes = [&model] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out << model.value(row, "name").toString() + QLatin1Char('=')
                    + (model.value(row, "big").toBool() ? QLatin1Char('y') : QLatin1Char('n'));
        }
        return out.join(QLatin1Char(','));
    };
    struct Step {
        const char *name;
        bool reset;
        std::vector<Json> rows;
        const char *shown;
    };
    // Names stay while amounts move across the limit, so a value kept from an earlier load would
    // show: a goes from 1 to 5 and must turn from n to y.
    const std::vector<Step> steps {
        { "load", true, records({ { "a", 1 }, { "b", 3 } }), "a=n,b=y" },
        { "reload, a row changed", false, records({ { "a", 5 }, { "b", 3 } }), "a=y,b=y" },
        { "reload, rows added", false, records({ { "a", 5 }, { "b", 1 }, { "c", 9 } }), "a=y,b=n,c=y" },
        { "reload, rows gone", false, records({ { "d", 1 } }), "d=n" },
        { "reset", true, records({ { "e", 4 } }), "e=y" },
    };
    for (const Step &step : steps) {
        if (step.reset) {
            model.reset(step.rows);
        } else {
            model.update(step.rows);
        }
        EXPECT_EQ(bigOnes(), QString::fromLatin1(step.shown)) << step.name;
    }
    EXPECT_EQ(model.columnCount(), 2) << "a row value is no column";
    // The last step left one row, e with amount 4, which the formatter doubles.
    EXPECT_EQ(model.value(0, "amount").toLongLong(), 8) << "a column's cell by its key";
    EXPECT_FALSE(model.value(0, "missing").isValid());
}

} // namespace
} // namespace rarade
