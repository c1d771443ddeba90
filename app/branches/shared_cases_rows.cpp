/*
 * Paints a list of cases as rounded cards straight from the model's named values, with no widget
 * for a row. The view holds the sizes and settings, and its delegate asks it back for the row
 * height, the font and the wide or narrow layout, so both work from one geometry. A row's height
 * already includes the gap between cards, and the view's fixed height is that row height times the
 * row count at construction.
 */
#include "app/branches/shared_cases_rows.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace rarade {

namespace {

class RowDelegate : public QStyledItemDelegate {
public:
    // The view is the delegate's QObject parent and so deletes it, as setItemDelegate takes no
    // ownership. The cast is needed because a parent must be non-const.
    RowDelegate(const RecordListModel &rows, const SharedCaseRowsView &view)
        : QStyledItemDelegate(const_cast<SharedCaseRowsView *>(&view))
        , rows_(rows)
        , view_(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return { 0, view_.rowHeight() };
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const bool selected = rows_.value(row, "selected").toBool();
        const Theme &theme = Theme::of(&view_);
        // The view paints its rows with one painter, so the pen, brush and font set here must be
        // undone by the restore at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The gap is split around the card, 2 above and 6 below: a row 52 high holds a card of 44,
        // and 8 lie between neighbours.
        const QRectF card = QRectF(option.rect).adjusted(1, 2, -1, -SharedCaseRowsView::gap + 2);
        painter->setPen(QPen(theme.scheme.outlineVariant, 1));
        painter->setBrush(selected ? theme.scheme.primary : theme.scheme.surface);
        painter->drawRoundedRect(card, 14, 14);
        const QColor ink = selected ? theme.scheme.onPrimary : theme.scheme.onSurface;
        const QColor muted = selected ? theme.scheme.onPrimary : tintColour(&view_, Tint::muted);
        const QRect inner = card.toRect().adjusted(16, 0, -16, 0);
        const bool rtl = option.direction == Qt::RightToLeft;
        const Qt::Alignment start = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const QString title = rows_.value(row, "title").toString();
        const QString number = rows_.value(row, "number").toString();
        const QString court = rows_.value(row, "court").toString();
        QFont font = view_.font();
        if (view_.wide()) {
            // With 816 inside, a share is (816 - 16) / 8 = 100: cells of 300, 200 and 300 at
            // offsets 0, 308 and 516. The division rounds down, so up to 7 pixels stay unused at
            // the end.
            const int share = (inner.width() - 2 * SharedCaseRowsView::gap) / 8;
            const int widths[] = { 3 * share, 2 * share, 3 * share };
            const QString texts[] = { title, number, court };
            int offset = 0;
            painter->setPen(ink);
            for (int i = 0; i < 3; ++i) {
                QRect cell(inner.x() + offset, inner.y(), widths[i], inner.height());
                if (rtl) {
                    // The same offset is counted from the right edge, which puts the title
                    // rightmost.
                    cell.moveRight(inner.right() - offset);
                }
                painter->drawText(cell, int(start),
                    painter->fontMetrics().elidedText(texts[i], Qt::ElideRight, cell.width()));
                offset += widths[i] + SharedCaseRowsView::gap;
            }
        } else {
            const int half = inner.height() / 2;
            QFont bold = font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(ink);
            const QRect top(inner.x(), inner.y() + 4, inner.width(), half - 4);
            painter->drawText(
                top, int(start), painter->fontMetrics().elidedText(title, Qt::ElideRight, top.width()));
            painter->setFont(font);
            painter->setPen(muted);
            const QRect bottom(inner.x(), inner.y() + half, inner.width(), half - 4);
            const QString line = number + QStringLiteral(" • ") + court;
            painter->drawText(
                bottom, int(start), painter->fontMetrics().elidedText(line, Qt::ElideRight, bottom.width()));
        }
        painter->restore();
    }

private:
    const RecordListModel &rows_;
    const SharedCaseRowsView &view_;
};

} // namespace

SharedCaseRowsView::SharedCaseRowsView(RecordListModel &rows, bool wide, QWidget *parent)
    : QListView(parent)
    , rows_(rows)
    , wide_(wide)
{
    setObjectName(QStringLiteral("caseRowsView"));
    setModel(&rows_);
    setModelColumn(0);
    setItemDelegate(new RowDelegate(rows_, *this));
    // Holds because rowHeight() does not depend on the row; the view can then size thousands of
    // rows from one hint.
    setUniformItemSizes(true);
    // The highlight comes from the model's "selected" value, not from the view's own selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

int SharedCaseRowsView::rowHeight() const
{
    // With a line of 20, a wide row is 20 + 24 + 8 = 52 and a narrow one 40 + 28 + 8 = 76.
    const int line = fontMetrics().height();
    return (wide_ ? line + 24 : 2 * line + 28) + gap;
}

QRect SharedCaseRowsView::rowRect(int row) const
{
    return visualRect(rows_.index(row, 0));
}

QSize SharedCaseRowsView::sizeHint() const
{
    return { 480, rows_.rowCount() * rowHeight() };
}

} // namespace rarade

#include "moc_shared_cases_rows.cpp"
