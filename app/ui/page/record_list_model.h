#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace rarade {

// One column of a record list: which member it shows, its heading (a catalog key), how a record
// becomes the cell's value, and how the cell is aligned.
struct ColumnSpec {
    // The record member the column shows; the default formatter reads it as text.
    std::string key;
    // The catalog key of the heading; empty for a column without one.
    QString header;
    // The cell's value for a record; empty: the member's text, or an empty text when it is missing.
    std::function<QVariant(const Json &record)> format;
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
};

// A value of each record that no column shows but its widget decides by: the key a row is named
// by, a raw state, a flag. Read once, when the records load, like the cells.
struct RowValueSpec {
    std::string name;
    std::function<QVariant(const Json &record)> read;
};

// The records of a list as a table. Records are converted to cell values once, when they load, so
// data() only hands out what is ready; the record itself stays for the actions that send it back.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    RecordListModel(std::vector<ColumnSpec> columns, Strings strings, QObject *parent = nullptr);
    RecordListModel(std::vector<ColumnSpec> columns, std::vector<RowValueSpec> values, Strings strings,
        QObject *parent = nullptr);

    // Another set of records in place of the shown ones: a full reset, for another page or search.
    void reset(std::vector<Json> records);
    // The same list loaded again: rows that stay are changed in place (a view keeps its selection
    // and scroll position), rows beyond the new count are removed, new rows appended.
    void update(std::vector<Json> records);
    void clear() { reset({}); }

    const std::vector<ColumnSpec> &columns() const { return columns_; }
    const Json &record(int row) const { return records_[size_t(row)]; }
    // The converted value of a cell, as data() gives it.
    const QVariant &cell(int row, int column) const { return cells_[size_t(row * columnCount_ + column)]; }
    // The column of a record member, or -1.
    int columnOf(std::string_view key) const;
    // A row's value by name: a row value, else the cell of the column of that key; invalid for
    // neither.
    QVariant value(int row, std::string_view name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Once after each reset or update, after the model's own signals: for a view that draws all
    // its rows anew rather than row by row.
    void rowsChanged();

private:
    std::vector<QVariant> convert(const std::vector<Json> &records) const;
    std::vector<QVariant> read(const std::vector<Json> &records) const;

    std::vector<ColumnSpec> columns_;
    int columnCount_;
    Strings strings_;
    std::vector<Json> records_;
    // Row-major, rows × columns.
    std::vector<QVariant> cells_;
    std::vector<RowValueSpec> valueSpecs_;
    // Row-major, rows × row values.
    std::vector<QVariant> values_;
};

} // namespace rarade
