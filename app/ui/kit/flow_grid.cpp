/*
 * Sets its pieces out row by row, using the same arithmetic to measure the height and to place
 * them. Adding a piece lays everything out again, and the column count is worked out afresh from
 * the width on each pass.
 */
#include "app/ui/kit/flow_grid.h"

#include <algorithm>
#include <numeric>

namespace rarade {

FlowGrid::FlowGrid(Options options, QWidget *parent)
    : LayoutWidget(parent)
    , options_(std::move(options))
{
}

void FlowGrid::add(QWidget *piece)
{
    piece->setParent(this);
    pieces_.push_back(piece);
    // setParent leaves a widget hidden, so a piece added to a visible grid needs this.
    piece->show();
    relayout();
}

int FlowGrid::columnsFor(int width) const
{
    // At least 1, because arrange divides by the count and steps through the pieces by it.
    return std::max(1, options_.columns ? options_.columns(width) : 1);
}

int FlowGrid::arrange(int width, bool apply) const
{
    const int perRow = columnsFor(width);
    const int gap = options_.gap;
    // Weights count only when there is one per column. With weights 2 and 1, width 312 and gap 12,
    // the room is 300 and the columns are 200 and 100.
    const bool weighted = int(options_.weights.size()) == perRow && perRow > 1;
    const int room = std::max(0, width - gap * (perRow - 1));
    const int weightSum = weighted ? std::accumulate(options_.weights.begin(), options_.weights.end(), 0) : 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto widthOf = [&](int column) {
        return weighted ? room * options_.weights[column] / std::max(1, weightSum) : room / perRow;
    };
    const auto heightOf = [&](QWidget *piece, int w) {
        if (options_.fixedHeight > 0) {
            return options_.fixedHeight;
        }
        return piece->hasHeightForWidth() ? piece->heightForWidth(w) : piece->sizeHint().height();
    };
    int y = 0;
    for (size_t start = 0; start < pieces_.size(); start += perRow) {
        const size_t end = std::min(pieces_.size(), start + perRow);
        int rowHeight = 0;
        for (size_t i = start; i < end; ++i) {
            rowHeight = std::max(rowHeight, heightOf(pieces_[i], widthOf(int(i - start))));
        }
        if (apply) {
            int x = 0;
            for (size_t i = start; i < end; ++i) {
                const int column = int(i - start);
                const int w = widthOf(column);
                const int h = options_.equalHeights ? rowHeight : heightOf(pieces_[i], w);
                // Right to left mirrors x: in width 312 a first piece 200 wide lands at 112.
                pieces_[i]->setGeometry(rtl ? width - x - w : x, y, w, h);
                x += w + gap;
            }
        }
        y += rowHeight + gap;
    }
    // Takes off the gap added after the last row.
    return pieces_.empty() ? 0 : y - gap;
}

} // namespace rarade

#include "moc_flow_grid.cpp"
