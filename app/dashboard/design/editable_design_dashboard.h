#pragma once

#include "app/dashboard/design/published_design_dashboard.h"

#include <QString>

#include <map>

// The dashboard while its design is being edited: each visible panel in a frame with a header row
// to drag it onto another, retitle it, narrow or widen it, hide it, and a handle that resizes it.
// Every change goes to the design, which marks itself dirty; the workbench saves it.
namespace rarade {

namespace design_editing {

inline constexpr int lowest = 130;
inline constexpr int highest = 500;
inline constexpr int headerHeight = 34;
// The panel widths the width menu offers, in tenths.
inline constexpr int widths[] = { 2, 3, 4, 5, 6, 7, 10 };
// The MIME type of a dragged panel's id.
inline constexpr char panelMimeType[] = "application/x-rarade-design-panel";

// The height after one step of a resize: the current one plus the pointer's vertical move, to the
// nearest whole pixel, within 130 … 500.
int resized(double height, double delta);

} // namespace design_editing

class EditableDesignDashboard : public DesignPanelFlow {
    Q_OBJECT
public:
    EditableDesignDashboard(DeveloperDesign *design, std::map<QString, QWidget *> builtInViews, bool arabic,
        QWidget *parent = nullptr);

    bool arabic() const { return arabic_; }
    // The panel's frame is marked as the place a dragged panel would go.
    bool dropMarked(const QString &id) const;
    // A resize step on the panel's handle, as a pointer move by delta pixels down.
    void resizeBy(const QString &id, double delta);
    // The "Trial panel" dialog for the panel; completes once it has closed.
    void editPanel(const QString &id);

protected:
    QWidget *makeBox(const QString &id) override;
    void fill(QWidget *box, const Json &panel) override;

private:
    class Editing;
    bool arabic_;
    Editing *editing_;
};

} // namespace rarade
