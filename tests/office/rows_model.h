#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <memory>
#include <vector>

namespace rarade::test {

// Rows in a model as the devices module hands its list over; it lives to the end of the statement.
inline std::unique_ptr<RecordListModel> rowsModel(std::vector<Json> rows)
{
    auto model = std::make_unique<RecordListModel>(std::vector<ColumnSpec> {}, Strings::forLanguage(false));
    model->reset(std::move(rows));
    return model;
}

} // namespace rarade::test
