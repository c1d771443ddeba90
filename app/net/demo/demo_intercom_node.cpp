/*
 * Answers intercom calls locally: a GET of the state returns a fixed contact list, and any other
 * intercom request gets a 403 with a JSON error body. get and mutate ignore their arguments and
 * finish with no response at all.
 */
#include "app/net/demo/demo_intercom_node.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

Json colleague(const char *id, const char *name, bool online)
{
    Json entry = Json::object();
    entry["id"] = id;
    entry["name"] = name;
    entry["online"] = online;
    return entry;
}

} // namespace

Task<std::optional<NodeResponse>> DemoIntercomNode::get(QString, QString, QString, HttpHeaders, GetOptions)
{
    co_return std::nullopt;
}

Task<std::optional<NodeResponse>> DemoIntercomNode::mutate(
    QString, QString, QString, QString, HttpHeaders, QByteArray)
{
    co_return std::nullopt;
}

Task<NodeResponse> DemoIntercomNode::intercom(
    QString, QString, QString method, QString path, HttpHeaders, QByteArray, std::optional<url::QueryItems>)
{
    // Method and path must both match, so a POST to the same path is refused as well.
    if (method == u"GET" && path == u"/intercom/state") {
        Json state = Json::object();
        state["contacts"] = Json::array({ colleague("demo-partner", "سالم الحارثي — الشريك", true),
            colleague("demo-lawyer", "هدى البلوشية — المحامية", true),
            colleague("demo-secretary", "مريم الرواحية — السكرتارية", false) });
        // Left as an empty array so that the key is present and holds a list even with no calls.
        state["calls"] = Json::array();
        co_return NodeResponse { .status = 200, .headers = {}, .body = json::compact(state) };
    }
    co_return NodeResponse { .status = 403, .headers = {}, .body = R"({"error":{"code":"forbidden"}})" };
}

} // namespace rarade
