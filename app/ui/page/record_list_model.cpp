/*
 * Keeps a page of JSON records as a flat table whose cell values are computed on load, so painting
 * a view never parses a record. Both ways in, a full reset and an in-place update, first convert
 * the new records and only then touch the model. Records, cells and row values are three parallel
 * arrays that must change together between the same begin and end calls, because lookups find a
 * value by row times stride.
 */
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

RecordListModel::RecordListModel(std::vector<ColumnSpec> columns, Strings strings, QObject *parent)
    : RecordListModel(std::move(columns), {}, std::move(strings), parent)
{
}

// columnCount_ is counted from columns_, not from the moved-from parameter, so columns_ must stay
// declared before it.
RecordListModel::RecordListModel(
    std::vector<ColumnSpec> columns, std::vector<RowValueSpec> values, Strings strings, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , columnCount_(int(columns_.size()))
    , strings_(std::move(strings))
    , valueSpecs_(std::move(values))
{
}

std::vector<QVariant> RecordListModel::convert(const std::vector<Json> &records) const
{
    std::vector<QVariant> cells;
    cells.reserve(records.size() * columns_.size());
    for (const Json &record : records) {
        for (const ColumnSpec &column : columns_) {
            if (column.format) {
                cells.push_back(column.format(record));
            } else {
                // A missing member still pushes an empty text: skipping it would shift every later
                // cell, as a cell is found only by its position.
                cells.emplace_back(json::text(record, column.key).value_or(QString()));
            }
        }
    }
    return cells;
}

std::vector<QVariant> RecordListModel::read(const std::vector<Json> &records) const
{
    std::vector<QVariant> values;
    values.reserve(records.size() * valueSpecs_.size());
    for (const Json &record : records) {
        for (const RowValueSpec &named : valueSpecs_) {
            values.push_back(named.read(record));
        }
    }
    return values;
}

void RecordListModel::reset(std::vector<Json> records)
{
    // Conversion runs while records is still whole and before the reset begins, so a formatter
    // that throws leaves the shown rows as they were.
    std::vector<QVariant> cells = convert(records);
    std::vector<QVariant> values = read(records);
    beginResetModel();
    records_ = std::move(records);
    cells_ = std::move(cells);
    values_ = std::move(values);
    endResetModel();
    emit rowsChanged();
}

// Rows are matched by position, not by identity: if the first of three records is gone, rows 0 and
// 1 take the later two and row 2 is removed.
void RecordListModel::update(std::vector<Json> records)
{
    std::vector<QVariant> cells = convert(records);
    std::vector<QVariant> values = read(records);
    const int valueCount = int(valueSpecs_.size());
    const int before = rowCount();
    const int after = int(records.size());
    // With 4 columns, going from 5 rows to 3 removes rows 3 to 4 and cuts the cells from 20 to 12.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        records_.resize(size_t(after));
        cells_.resize(size_t(after * columnCount_));
        values_.resize(size_t(after * valueCount));
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    for (int row = 0; row < kept; ++row) {
        records_[size_t(row)] = std::move(records[size_t(row)]);
    }
    std::move(cells.begin(), cells.begin() + kept * columnCount_, cells_.begin());
    std::move(values.begin(), values.begin() + kept * valueCount, values_.begin());
    // Without a row or a column, index(0, 0) would be invalid, so nothing is announced.
    if (kept > 0 && columnCount_ > 0) {
        emit dataChanged(index(0, 0), index(kept - 1, columnCount_ - 1));
    }
    // Going from 3 rows to 5 with 4 columns appends records 3 and 4 and the cells from 12 on; the
    // earlier ones were already moved into the kept rows.
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        records_.insert(records_.end(), std::make_move_iterator(records.begin() + before),
            std::make_move_iterator(records.end()));
        cells_.insert(cells_.end(), std::make_move_iterator(cells.begin() + before * columnCount_),
            std::make_move_iterator(cells.end()));
        values_.insert(values_.end(), std::make_move_iterator(values.begin() + before * valueCount),
            std::make_move_iterator(values.end()));
        endInsertRows();
    }
    emit rowsChanged();
}

int RecordListModel::columnOf(std::string_view key) const
{
    for (int i = 0; i < columnCount_; ++i) {
        if (columns_[size_t(i)].key == key) {
            return i;
        }
    }
    return -1;
}

QVariant RecordListModel::value(int row, std::string_view name) const
{
    // A row value wins over a column of the same name. The row must be below rowCount(), as it is
    // not checked here.
    for (size_t i = 0; i < valueSpecs_.size(); ++i) {
        if (valueSpecs_[i].name == name) {
            return values_[size_t(row) * valueSpecs_.size() + i];
        }
    }
    const int column = columnOf(name);
    return column < 0 ? QVariant() : cell(row, column);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(records_.size());
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[size_t(index.column())].alignment);
    default:
        return {};
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const ColumnSpec &column = columns_[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.header.isEmpty() ? QString() : strings_(column.header);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

} // namespace rarade

#include "moc_record_list_model.cpp"
