#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

RecordListModel::RecordListModel(std::vector<ColumnSpec> columns, Strings strings, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , columnCount_(int(columns_.size()))
    , strings_(std::move(strings))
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
                cells.emplace_back(json::text(record, column.key).value_or(QString()));
            }
        }
    }
    return cells;
}

void RecordListModel::reset(std::vector<Json> records)
{
    std::vector<QVariant> cells = convert(records);
    beginResetModel();
    records_ = std::move(records);
    cells_ = std::move(cells);
    endResetModel();
}

void RecordListModel::update(std::vector<Json> records)
{
    std::vector<QVariant> cells = convert(records);
    const int before = rowCount();
    const int after = int(records.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        records_.resize(size_t(after));
        cells_.resize(size_t(after * columnCount_));
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    for (int row = 0; row < kept; ++row) {
        records_[size_t(row)] = std::move(records[size_t(row)]);
    }
    std::move(cells.begin(), cells.begin() + kept * columnCount_, cells_.begin());
    if (kept > 0 && columnCount_ > 0) {
        emit dataChanged(index(0, 0), index(kept - 1, columnCount_ - 1));
    }
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        records_.insert(records_.end(), std::make_move_iterator(records.begin() + before),
            std::make_move_iterator(records.end()));
        cells_.insert(cells_.end(), std::make_move_iterator(cells.begin() + before * columnCount_),
            std::make_move_iterator(cells.end()));
        endInsertRows();
    }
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

int RecordListModel::rowCount(const QModelIndex &parent) const
{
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
