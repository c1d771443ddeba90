/*
 * Two child-flow layouts share one scheme: arrange() walks the pieces in the order they were
 * added, returns the height they need at the given width, and moves them only when apply is true.
 * Measuring and placing therefore run the same arithmetic and agree on the height. add() takes in
 * a piece and then calls relayout().
 */
#include "app/ui/kit/wrapping_row.h"

#include <algorithm>

namespace rarade {

WrappingRow::WrappingRow(int spacing, QWidget *parent)
    : LayoutWidget(parent)
    , spacing_(spacing)
{
}

void WrappingRow::add(QWidget *piece)
{
    piece->setParent(this);
    piece->show();
    pieces_.push_back(piece);
    relayout();
}

int WrappingRow::arrange(int width, bool apply) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, lineHeight = 0;
    for (QWidget *piece : pieces_) {
        if (piece->isHidden()) {
            continue;
        }
        const QSize hint = piece->sizeHint().expandedTo(piece->minimumSizeHint());
        const int w = std::min(hint.width(), std::max(1, width));
        // The x > 0 test keeps the first piece of a line from wrapping. At width 100 and spacing
        // 8, three pieces of 40 start at 0, 48 and, as 96 + 40 passes 100, at 0 on the next line.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        const int h = piece->hasHeightForWidth() ? piece->heightForWidth(w) : hint.height();
        if (apply) {
            piece->setGeometry(rtl ? width - x - w : x, y, w, h);
        }
        x += w + spacing_;
        lineHeight = std::max(lineHeight, h);
    }
    return pieces_.empty() ? 0 : y + lineHeight;
}

ColumnGrid::ColumnGrid(int wideFrom, int wide, int narrow, int gap, QWidget *parent)
    : LayoutWidget(parent)
    , wideFrom_(wideFrom)
    , wide_(wide)
    , narrow_(narrow)
    , gap_(gap)
{
}

void ColumnGrid::add(QWidget *piece)
{
    piece->setParent(this);
    piece->show();
    pieces_.push_back(piece);
    relayout();
}

int ColumnGrid::arrange(int width, bool apply) const
{
    const int perLine = std::max(1, columnsFor(width));
    // The gaps come off before dividing: 300 pixels, 2 columns and a gap of 12 give 144 each, at x
    // 0 and 156.
    const int w = std::max(1, (width - gap_ * (perLine - 1)) / perLine);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0, lineHeight = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const int column = int(i) % perLine;
        if (column == 0 && i > 0) {
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        QWidget *piece = pieces_[i];
        const int h = piece->hasHeightForWidth() ? piece->heightForWidth(w) : piece->sizeHint().height();
        if (apply) {
            const int x = column * (w + gap_);
            piece->setGeometry(rtl ? width - x - w : x, y, w, h);
        }
        lineHeight = std::max(lineHeight, h);
    }
    return pieces_.empty() ? 0 : y + lineHeight;
}

} // namespace rarade

#include "moc_wrapping_row.cpp"
