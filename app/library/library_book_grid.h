#pragma once

#include "app/library/zeziv_book_card.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/page/page_context.h"

#include <QHash>

// The library's books as a grid of cards over the page's hits: cells at most 300 by 390, 12 apart,
// whose cards are made only once their cell scrolls into view.
namespace rarade {

class RecordListModel;

namespace library {

class LibraryBookGrid : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int cellWidth = 300;
    static constexpr int cellHeight = 390;
    static constexpr int gap = 12;

    LibraryBookGrid(const PageContext &context, RecordListModel &books, ZezivBookCard::ReadAction onRead,
        QWidget *parent = nullptr);

    // The cards made so far, by row of the model.
    const QHash<int, ZezivBookCard *> &cards() const { return cards_; }
    int columnsFor(int width) const;
    // The cell of a row at the present width.
    QRect cell(int row) const;

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return cellWidth * 3 + gap * 2; }
    void paintEvent(QPaintEvent *event) override;

private:
    // Makes the cards of the cells that meet area.
    void build(const QRect &area);
    void clear();

    PageContext context_;
    RecordListModel &books_;
    ZezivBookCard::ReadAction onRead_;
    QHash<int, ZezivBookCard *> cards_;
    bool building_ = false;
};

} // namespace library
} // namespace rarade
