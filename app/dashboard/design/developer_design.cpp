/*
 * Holds the dashboard design as one JSON map and reads single panels out of it. panel(), move()
 * and reset() write straight into the map of the shared preview record and finish in changed(),
 * which marks the design dirty and emits notified(). setEditing() emits the same signal but leaves
 * the dirty mark alone. The free functions below read one panel at a time and fall back when a
 * value is missing, since a design passed in is stored unchecked.
 */
#include "app/dashboard/design/developer_design.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

constexpr int defaultTenths = 3;
constexpr int defaultHeight = 190;

Json defaultDesign()
{
    Json design = Json::object();
    design["panels"] = DeveloperDesign::defaultPanels();
    design["document_types"] = Json::array();
    design["zeziv_sources"] = Json::array();
    return design;
}

// A number written as text, such as "7", counts as missing and gives the fallback, as does an
// infinite or NaN value.
double numberOr(const Json &panel, std::string_view key, double fallback)
{
    const Json *value = json::find(panel, key);
    if (!value || !value->is_number()) {
        return fallback;
    }
    const double number = value->get<double>();
    return std::isfinite(number) ? number : fallback;
}

} // namespace

DeveloperDesign::DeveloperDesign(QObject *parent)
    : DeveloperDesign(defaultDesign(), parent)
{
}

DeveloperDesign::DeveloperDesign(const Json &design, QObject *parent)
    : QObject(parent)
{
    // Only the map inside the record is replaced; the record itself stays the one that preview()
    // hands out.
    preview_->map = design;
}

Json DeveloperDesign::defaultPanels()
{
    struct Default {
        const char *id;
        const char *title;
        int width;
    };
    static constexpr Default defaults[] = {
        { "attention", "يحتاج انتباهك الآن", 7 },
        { "todaySessions", "جلسات اليوم", 3 },
        { "appointments", "مواعيدي اليوم", 4 },
        { "resume", "تابع من حيث توقفت", 3 },
        { "calendar", "التقويم", 3 },
        { "recentDocuments", "المستندات الحديثة", 3 },
        { "priorityCases", "القضايا ذات الأولوية", 4 },
        { "intercom", "الإنتركوم الداخلي", 3 },
    };
    Json panels = Json::array();
    for (const Default &entry : defaults) {
        Json panel = Json::object();
        panel["id"] = entry.id;
        panel["title"] = entry.title;
        panel["width"] = entry.width;
        panel["height"] = defaultHeight;
        panel["visible"] = true;
        panels.push_back(std::move(panel));
    }
    return panels;
}

// The pointer leads into the live map, so fetch it again for each edit: replacing "panels", as
// reset() does, leaves an older one dangling.
Json *DeveloperDesign::panelList()
{
    Json *list = json::findMutable(preview_->map, "panels");
    return list && list->is_array() ? list : nullptr;
}

Json DeveloperDesign::panels() const
{
    const Json *list = json::find(preview_->map, "panels");
    return list && list->is_array() ? *list : Json::array();
}

void DeveloperDesign::panel(const QString &id, std::string_view key, const Json &value)
{
    if (Json *list = panelList()) {
        for (Json &entry : *list) {
            // Entries that are no objects are passed over, because setting a key on a number or a
            // list would throw. The loop runs on after a match, so panels sharing an id all get
            // the value.
            if (entry.is_object() && panelId(entry) == id) {
                entry[std::string(key)] = value;
            }
        }
    }
    changed();
}

void DeveloperDesign::move(const QString &dragged, const QString &target)
{
    Json *list = panelList();
    if (!list) {
        return;
    }
    const auto indexOf = [list](const QString &id) -> qsizetype {
        for (qsizetype at = 0; at < qsizetype(list->size()); ++at) {
            if (panelId((*list)[size_t(at)]) == id) {
                return at;
            }
        }
        return -1;
    };
    const qsizetype from = indexOf(dragged);
    const qsizetype to = indexOf(target);
    if (from < 0 || to < 0 || from == to) {
        return;
    }
    Json moved = std::move((*list)[size_t(from)]);
    list->erase(list->begin() + from);
    // The target's index was taken before the erase. In a, b, c, d, dropping a on c gives b, c, a,
    // d (after the target), while dropping d on b gives a, d, b, c (before it). For the last index
    // this inserts at the end.
    list->insert(list->begin() + to, std::move(moved));
    changed();
}

void DeveloperDesign::reset()
{
    // Setting a key on a list or a number would throw, so a map of another type is first replaced
    // by an empty object.
    if (!preview_->map.is_object()) {
        preview_->map = Json::object();
    }
    preview_->map["panels"] = defaultPanels();
    changed();
}

void DeveloperDesign::setEditing(bool editing)
{
    editing_ = editing;
    emit notified();
}

void DeveloperDesign::changed()
{
    // Set before the signal, so that a listener asking dirty() already gets true.
    dirty_ = true;
    emit notified();
}

double panelWidthTenths(const Json &panel)
{
    return numberOr(panel, "width", defaultTenths);
}

int panelHeight(const Json &panel)
{
    // A height out of reason would ask the layout for an endless panel.
    return int(std::lround(std::clamp(numberOr(panel, "height", defaultHeight), 0.0, 100000.0)));
}

bool panelVisible(const Json &panel)
{
    return json::boolean(panel, "visible").value_or(false);
}

QString panelId(const Json &panel)
{
    return json::text(panel, "id").value_or(QString());
}

QString panelTitle(const Json &panel)
{
    return json::textOr(panel, "title");
}

QString panelContent(const Json &panel)
{
    return json::textOr(panel, "content");
}

// Skips the clamp and the finite check of panelHeight(), so the caller has to limit what it makes
// of the result.
double panelHeightAsSet(const Json &panel)
{
    const Json *height = json::find(panel, "height");
    return height && height->is_number() ? height->get<double>() : panelHeight(panel);
}

bool isCustomPanelId(const QString &id)
{
    return id.startsWith(QLatin1String("custom-"));
}

} // namespace rarade

#include "moc_developer_design.cpp"
