#pragma once

#include "app/case_page/case_page_seams.h"
#include "app/ui/kit/layout_widget.h"

#include <QString>
#include <QWidget>

#include <vector>

// The case page's own layout pieces: the grid of tiles and cards, the main column beside or above
// the aside, and the quick-access tile.
namespace rarade {

// How many tiles stand in a line and how wide each is, for the width available, at most
// maxColumns and each at least minWidth, 10 apart.
struct TileGrid {
    int columns = 1;
    double tileWidth = 0;

    static constexpr int gap = 10;
    static TileGrid of(double width, int maxColumns, double minWidth);
};

class CaseTiles : public LayoutWidget {
    Q_OBJECT
public:
    CaseTiles(int maxColumns, int minWidth, QWidget *parent = nullptr);

    void add(QWidget *tile);
    const std::vector<QWidget *> &tiles() const { return tiles_; }
    TileGrid grid() const { return TileGrid::of(width(), maxColumns_, minWidth_); }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 700; }

private:
    int maxColumns_;
    int minWidth_;
    std::vector<QWidget *> tiles_;
};

// The main column and the aside: side by side (the aside 300 wide, 16 apart, both at the top) when
// wide, else the aside under the main column.
class CaseColumns : public LayoutWidget {
    Q_OBJECT
public:
    CaseColumns(bool wide, QWidget *main, QWidget *aside, QWidget *parent = nullptr);

    bool wide() const { return wide_; }
    QWidget *mainColumn() const { return main_; }
    QWidget *asideColumn() const { return aside_; }
    static constexpr int gap = 16;

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 1200; }

private:
    bool wide_;
    QWidget *main_;
    QWidget *aside_;
};

// A raised card with the icon, the title and the subtitle, tapped as a whole.
QWidget *actionTile(const CaseTile &tile, QWidget *parent);

} // namespace rarade
