/*
 * Decides which dashboard panels are shown, and where, without touching a widget. A server answer
 * goes through accepted(), which takes it whole or not at all, then savedPanels() reduces it to
 * ids and visibility; defaultLayout() supplies the same shape without an answer. arrange() turns
 * either list and a width into columns of panels with heights.
 */
#include "app/dashboard/personal/personal_panel_layout.h"

#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>

namespace rarade {

namespace personal_panels {

const QStringList &knownIds()
{
    static const QStringList ids = { QStringLiteral("attention"), QStringLiteral("todaySessions"),
        QStringLiteral("appointments"), QStringLiteral("resume"), QStringLiteral("calendar"),
        QStringLiteral("recentDocuments"), QStringLiteral("priorityCases"), QStringLiteral("intercom") };
    return ids;
}

std::vector<SavedPanel> defaultLayout()
{
    std::vector<SavedPanel> panels;
    for (const QString &id : knownIds()) {
        panels.push_back({ id, true });
    }
    return panels;
}

std::optional<std::vector<Json>> accepted(const Json &answer)
{
    const Json *list = json::find(answer, "panels");
    // With the count fixed here and unknown or repeated ids refused below, no id can be missing:
    // eight entries that name "resume" twice are rejected.
    if (!list || !list->is_array() || list->size() != size_t(knownIds().size())
        || !json::integer(answer, "version")) {
        return std::nullopt;
    }
    std::vector<Json> panels;
    QSet<QString> seen;
    for (const Json &panel : *list) {
        const std::optional<QString> id = panel.is_object() ? json::text(panel, "id") : std::nullopt;
        if (!id || !knownIds().contains(*id) || seen.contains(*id)) {
            return std::nullopt;
        }
        seen.insert(*id);
        // Keeps the whole JSON object, so fields not read here survive.
        panels.push_back(panel);
    }
    return panels;
}

std::vector<SavedPanel> savedPanels(const std::vector<Json> &panels)
{
    std::vector<SavedPanel> out;
    for (const Json &panel : panels) {
        out.push_back(
            { json::text(panel, "id").value_or(QString()), json::boolean(panel, "visible") == true });
    }
    return out;
}

QString fallbackText(bool arabic)
{
    return inlineText(arabic, "تعذر تحميل ترتيبك المحفوظ؛ تُعرض اللوحات الأساسية.",
        "Saved layout unavailable; showing default panels.");
}

int columnCount(int width)
{
    // Widths of 720 to 1179 give two columns; 719 gives one and 1180 gives three.
    return width >= 1180 ? 3 : width >= 720 ? 2 : 1;
}

int panelHeight(const QString &id)
{
    if (id == QLatin1String("calendar")) {
        return 270;
    }
    if (id == QLatin1String("attention")) {
        return 210;
    }
    return id == QLatin1String("intercom") ? 144 : 170;
}

std::vector<std::vector<Placed>> arrange(const std::vector<SavedPanel> &panels, int width)
{
    static const QStringList alwaysShown = { QStringLiteral("attention"), QStringLiteral("todaySessions"),
        QStringLiteral("appointments"), QStringLiteral("calendar") };
    const int count = columnCount(width);
    auto columns = std::vector<std::vector<Placed>>(static_cast<size_t>(count));
    std::vector<int> running(size_t(count), 0);
    for (const SavedPanel &panel : panels) {
        const QString &id = panel.id;
        // The four panels listed above are placed even when saved as hidden.
        if (!panel.visible && !alwaysShown.contains(id)) {
            continue;
        }
        // On a tie min_element returns the first, so the earlier column wins.
        const auto shortest = size_t(std::min_element(running.begin(), running.end()) - running.begin());
        columns[shortest].push_back({ id, panelHeight(id) });
        running[shortest] += panelHeight(id) + gap;
    }
    // With the default layout in three columns the totals are 548, 534 and 456, gaps included. The
    // second column's priorityCases then grows by 14 to 184, and the third's calendar by 92 to
    // 362.
    const int tallest = *std::max_element(running.begin(), running.end());
    for (size_t c = 0; c < columns.size(); ++c) {
        // Searches from the bottom up; a column holding no panel but the intercom is left as it
        // is.
        for (auto placed = columns[c].rbegin(); placed != columns[c].rend(); ++placed) {
            if (placed->id != QLatin1String("intercom")) {
                placed->height += tallest - running[c];
                break;
            }
        }
    }
    return columns;
}

} // namespace personal_panels

} // namespace rarade
