#include "app/net/demo/preview_design.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

Json listOf(const Json &map, std::string_view key)
{
    const Json *list = json::find(map, key);
    return list && list->is_array() ? *list : Json::array();
}

} // namespace

Json PreviewDesign::documentTypes() const
{
    return listOf(map, "document_types");
}

Json PreviewDesign::zezivSources() const
{
    return listOf(map, "zeziv_sources");
}

} // namespace rarade
