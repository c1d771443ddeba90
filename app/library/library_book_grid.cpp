/*
 * Lays books out in a grid and creates a card only when its cell is painted. A paint that meets a
 * cell without a card queues build() for the painted area, and a change of rows drops all cards
 * and repaints, which starts the same path again. The cards are kept by row number, so they are
 * valid only until the rows change.
 */
#include "app/library/library_book_grid.h"

#include "app/ui/page/record_list_model.h"

#include <QPaintEvent>

#include <algorithm>

namespace rarade::library {

LibraryBookGrid::LibraryBookGrid(
    const PageContext &context, RecordListModel &books, ZezivBookCard::ReadAction onRead, QWidget *parent)
    : LayoutWidget(parent)
    , context_(context)
    , books_(books)
    , onRead_(std::move(onRead))
{
    setObjectName(QStringLiteral("library-book-grid"));
    connect(&books_, &RecordListModel::rowsChanged, this, [this] {
        clear();
        relayout();
        update();
    });
}

// Rounds up, so cells shrink below cellWidth rather than leave a wide empty strip. A width of 924
// holds exactly three cells of 300 with two gaps; 1000 gives four columns, and cell() then makes
// each (1000 - 36) / 4 = 241 wide.
int LibraryBookGrid::columnsFor(int width) const
{
    return std::max(1, (width + gap + cellWidth + gap - 1) / (cellWidth + gap));
}

QRect LibraryBookGrid::cell(int row) const
{
    const int columns = columnsFor(width());
    const int cellW = std::min(cellWidth, (width() - gap * (columns - 1)) / columns);
    const int column = row % columns;
    const int x = column * (cellW + gap);
    const QRect place(x, (row / columns) * (cellHeight + gap), cellW, cellHeight);
    // The mirrored cell keeps its distance from the opposite edge. QRect::right() is the last
    // pixel inside, hence the extra 1: at width 1000 a first cell of 241 ends at 240 and moves to
    // x = 759.
    return layoutDirection() == Qt::RightToLeft
        ? QRect(width() - place.right() - 1, place.top(), cellW, cellHeight)
        : place;
}

int LibraryBookGrid::arrange(int width, bool apply) const
{
    const int rows = books_.rowCount();
    if (apply) {
        for (auto it = cards_.begin(); it != cards_.end(); ++it) {
            it.value()->setGeometry(cell(it.key()));
        }
    }
    // A partly filled last line counts as a full one: seven books in three columns take three
    // lines, 3 * 390 + 2 * 12 = 1194 high.
    const int lines = (rows + columnsFor(width) - 1) / columnsFor(width);
    return lines > 0 ? lines * cellHeight + (lines - 1) * gap : 0;
}

void LibraryBookGrid::paintEvent(QPaintEvent *event)
{
    // Painting is where a scroll shows which cells are in view; their cards come right after.
    const QRect area = event->rect();
    for (int row = 0; row < books_.rowCount(); ++row) {
        if (!cards_.contains(row) && cell(row).intersects(area)) {
            // The cards are made after the paint has finished, since adding child widgets during
            // painting would disturb it. One queued call covers the whole area, so the loop stops
            // at the first missing card.
            QMetaObject::invokeMethod(
                this, [this, area] { build(area); }, Qt::QueuedConnection);
            break;
        }
    }
}

void LibraryBookGrid::build(const QRect &area)
{
    for (int row = 0; row < books_.rowCount(); ++row) {
        // Several paints may queue a build before the first one runs, so rows that already have a
        // card are skipped here again.
        if (cards_.contains(row) || !cell(row).intersects(area)) {
            continue;
        }
        auto *card = new ZezivBookCard(context_, books_.record(row), onRead_, this);
        card->setGeometry(cell(row));
        // A child added to a parent already on screen stays hidden until it is shown explicitly.
        card->show();
        cards_.insert(row, card);
    }
}

void LibraryBookGrid::clear()
{
    for (ZezivBookCard *card : std::as_const(cards_)) {
        // Hidden at once but deleted later, because the rows may change while one of the card's
        // own handlers is still running.
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
}

} // namespace rarade::library

#include "moc_library_book_grid.cpp"
