#pragma once

#include "app/ui/kit/layout_widget.h"

#include <functional>
#include <vector>

// Pieces in rows from the reading start, as many to a row as the width allows by the given rule,
// all of one width in a row (or of the given weights when the row is full), the row as tall as its
// tallest piece. With equalHeights every piece of a row takes that height.
namespace rarade {

class FlowGrid : public LayoutWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<int(int width)> columns;
        int gap = 12;
        // Pieces of this height, or 0 for their own.
        int fixedHeight = 0;
        bool equalHeights = false;
        // Shares of a full row, one per column; empty: equal.
        std::vector<int> weights;
    };
    explicit FlowGrid(Options options, QWidget *parent = nullptr);

    void add(QWidget *piece);
    const std::vector<QWidget *> &pieces() const { return pieces_; }
    int columnsFor(int width) const;

protected:
    int arrange(int width, bool apply) const override;

private:
    Options options_;
    std::vector<QWidget *> pieces_;
};

} // namespace rarade
