#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The personal dashboard's layout apart from its widgets: the panels it knows, the saved layout an
// answer holds, and how the shown panels stand in columns.
namespace rarade {

namespace personal_panels {

inline constexpr char path[] = "/office/personal/dashboard";
inline constexpr int gap = 8;

// One panel of a layout: its id, and whether the user shows it.
struct SavedPanel {
    QString id;
    bool visible = false;
};

// The eight panel ids in their default order.
const QStringList &knownIds();
// Each of the eight, visible.
std::vector<SavedPanel> defaultLayout();
// The saved layout's panels: exactly the eight ids once each, and an integer "version"; none for
// anything else.
std::optional<std::vector<Json>> accepted(const Json &answer);
// The accepted panels as the layout places them: "visible" counts only when it is true.
std::vector<SavedPanel> savedPanels(const std::vector<Json> &panels);
QString fallbackText(bool arabic);

int columnCount(int width);
int panelHeight(const QString &id);
struct Placed {
    QString id;
    int height;
};
// The shown panels by column, the first column at the reading start: each panel goes under the
// shortest column so far, then the last panel of each column that is not the intercom grows so
// that every column ends at the tallest one's height.
std::vector<std::vector<Placed>> arrange(const std::vector<SavedPanel> &panels, int width);

} // namespace personal_panels

} // namespace rarade
