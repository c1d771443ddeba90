/*
 * Builds column and row-value specs whose lambdas keep the bare key pointer, not a copy of its
 * characters, so a key must outlive the specs, as string literals do.
 */
#include "app/clients/pages/client_rows.h"

namespace rarade::client_rows {

std::vector<ColumnSpec> textColumns(std::initializer_list<const char *> keys)
{
    std::vector<ColumnSpec> columns;
    for (const char *key : keys) {
        columns.push_back(ColumnSpec { .key = key,
            .format = [key](const Json &record) { return QVariant(json::fieldText(record, key)); } });
    }
    return columns;
}

RowValueSpec textValue(const char *key)
{
    return RowValueSpec { key, [key](const Json &record) { return QVariant(json::fieldText(record, key)); } };
}

} // namespace rarade::client_rows
