#pragma once

#include "app/ui/kit/layout_widget.h"

#include <vector>

// Pieces side by side from the reading start, going on to a new line where the width ends: filter
// chips, action buttons.
namespace rarade {

class WrappingRow : public LayoutWidget {
    Q_OBJECT
public:
    explicit WrappingRow(int spacing = 8, QWidget *parent = nullptr);

    // Takes the piece as a child, after the ones already added.
    void add(QWidget *piece);
    const std::vector<QWidget *> &pieces() const { return pieces_; }

protected:
    int arrange(int width, bool apply) const override;

private:
    int spacing_;
    std::vector<QWidget *> pieces_;
};

// Pieces in equal columns, from the reading start: `wide` to a line from `wideFrom` pixels, else
// `narrow` (counters, metric cards).
class ColumnGrid : public LayoutWidget {
    Q_OBJECT
public:
    ColumnGrid(int wideFrom, int wide, int narrow, int gap = 12, QWidget *parent = nullptr);

    void add(QWidget *piece);
    int columnsFor(int width) const { return width >= wideFrom_ ? wide_ : narrow_; }
    const std::vector<QWidget *> &pieces() const { return pieces_; }

protected:
    int arrange(int width, bool apply) const override;

private:
    int wideFrom_, wide_, narrow_, gap_;
    std::vector<QWidget *> pieces_;
};

} // namespace rarade
