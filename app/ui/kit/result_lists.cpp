/*
 * Lists are shown here one page at a time, as raised rows that can be tapped, with placeholder
 * cards for the time of loading. LocalResultsPage holds the count and the page index, and every
 * change of either ends in rebuild, which corrects the index, replaces the body through the
 * builder and updates the pager. PagedResultRows supplies a builder that wraps each item in a
 * RaisedResultRow. The row keeps its own hover and press state, which decides its shadow and
 * whether a release counts as a tap.
 */
#include "app/ui/kit/result_lists.h"

#include "app/ui/kit/office_box.h"
#include "app/ui/kit/pager.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade {

LocalResultsPage::LocalResultsPage(bool keepPage, PageBuilder builder, QWidget *parent)
    : QWidget(parent)
    , keepPage_(keepPage)
    , builder_(std::move(builder))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The pager takes no language: its words are the Arabic ones in both languages.
    const Strings arabic(QStringLiteral("ar"));
    pager_ = new Pager(arabic(QStringLiteral("pagerPrevious")), arabic(QStringLiteral("pagerNext")), this);
    layout_->addWidget(pager_);
    // Both buttons change the page through setPageIndex, so the limits applied in rebuild hold for
    // them too.
    connect(pager_, &Pager::previousClicked, this, [this] { setPageIndex(index_ - 1); });
    connect(pager_, &Pager::nextClicked, this, [this] { setPageIndex(index_ + 1); });
    // The builder already runs during construction, so it must not depend on the owner having
    // stored a pointer to this page.
    rebuild();
}

void LocalResultsPage::setItems(int count, quintptr listId)
{
    // The id tells one list from another. A new id goes back to the first page unless keepPage_ is
    // set; the same id with another count stays on its page.
    if (!keepPage_ && listId != listId_) {
        index_ = 0;
    }
    count_ = std::max(0, count);
    listId_ = listId;
    rebuild();
}

void LocalResultsPage::setPageIndex(int index)
{
    // Any number may be passed, since rebuild brings it into range.
    index_ = index;
    rebuild();
}

bool LocalResultsPage::pagerShown() const
{
    // A list that exactly fills one page has no pager: with a page size of 20, it appears from 21
    // items.
    return count_ > pageSize;
}

QString LocalResultsPage::pagerText() const
{
    if (!pagerShown()) {
        return {};
    }
    return pager_->text();
}

QPushButton *LocalResultsPage::previousButton() const
{
    return pager_->previousButton();
}

QPushButton *LocalResultsPage::nextButton() const
{
    return pager_->nextButton();
}

void LocalResultsPage::rebuild()
{
    const int pages = pageCount();
    // The list may have shrunk below the open page. With 45 items, 20 to a page and three pages,
    // index 5 becomes 2, so first is 40 and the builder is asked for 5 items.
    if (index_ >= pages) {
        index_ = std::max(0, pages - 1);
    }
    // This catches a negative index from the caller.
    index_ = std::max(0, index_);
    if (body_) {
        // A tap inside the old body may be what led here, so it is deleted later, once its event
        // handler has returned. Hiding it and taking it out of the layout keeps it from showing
        // beside the new one until then.
        body_->deleteLater();
        body_->hide();
        layout_->removeWidget(body_);
    }
    const int first = index_ * pageSize;
    body_ = builder_ ? builder_(first, std::clamp(count_ - first, 0, pageSize), this) : nullptr;
    if (body_) {
        // Position 0 keeps the body above the pager, which was added first.
        layout_->insertWidget(0, body_);
    }
    pager_->setVisible(pagerShown());
    // The index counts from zero, the pager from one.
    pager_->setPage(index_ + 1, pages);
    pager_->setCount(QStringLiteral("· %1 %2").arg(count_).arg(
        Strings(QStringLiteral("ar"))(QStringLiteral("pagerResults"))));
    pager_->setAllowed(index_ >= 1, index_ + 1 < pages);
}

RaisedResultRow::RaisedResultRow(QWidget *child, std::function<void()> onTap, bool selected, bool emphasised,
    std::optional<QColor> accent, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , onTap_(std::move(onTap))
    , selected_(selected)
    , emphasised_(emphasised)
    , accent_(accent)
{
    auto *layout = new QVBoxLayout(this);
    // Rows keep 5 above and below; the start bar takes 3 of the start side.
    layout->setContentsMargins(padding + QMargins(3, 5, 0, 5));
    // The layout makes this row the child's parent, so callers may build the child without one.
    if (child) {
        layout->addWidget(child);
    }
    setAttribute(Qt::WA_Hover);
    // An empty callback makes a plain row, with no hand cursor and no reaction to clicks.
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("button"));
    }
}

// At least 56 high (with the 5 kept above and below) and never less than the content needs: an
// explicit minimum height would let a scrolled column squeeze the row down to it.
QSize RaisedResultRow::sizeHint() const
{
    // A width of 0 here leaves the width hint as it is. A hint 40 high becomes 66, one of 90 stays
    // 90.
    return QWidget::sizeHint().expandedTo(QSize(0, 56 + 10));
}

QSize RaisedResultRow::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(0, 56 + 10));
}

double RaisedResultRow::elevation() const
{
    // Pressed is tested before hovered, so a row held down sinks although the pointer is over it.
    return pressed_ ? 1 : hovered_ ? 5 : 3;
}

void RaisedResultRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    const QColor accent = accent_.value_or(theme.scheme.primary);
    // The insets leave room for the shadow inside the widget; the 5 above and below match the
    // margins set in the constructor.
    const QRectF r = QRectF(rect()).adjusted(2, 5, -2, -5);
    OfficeBox box;
    box.corners = Corners::all(18);
    const QColor surface = theme.scheme.surface;
    // Selected is tested first here and for the border, so a row that is both selected and
    // emphasised looks selected.
    const QColor tint = selected_ ? over(withAlpha(accent, 26), surface)
        : emphasised_             ? over(withAlpha(accent, 14), surface)
                                  : over(withAlpha(theme.scheme.onSurface, 4), surface);
    box.gradient
        = BoxGradient { { selected_ || emphasised_ ? over(withAlpha(accent, 10), surface) : surface, tint },
              BoxGradient::Direction::vertical };
    box.border = Side { selected_ ? accent
            : emphasised_         ? withAlpha(accent, 120)
                                  : theme.scheme.outlineVariant,
        1 };
    const double e = elevation();
    // The shadow grows with the elevation. At rest, with e at 3, the alpha is 17, the offset 2 and
    // the last value 4; hovered at 5 they are 23, 3 and 6; pressed at 1 they are 11, 1 and 2.
    box.shadows = { { withAlpha(theme.scheme.onSurface, int(8 + 3 * e)), QPointF(0, e / 2 + 0.5), e + 1 } };
    box.rim = false;
    box.paint(painter, r, layoutDirection());
    // The start bar, clipped to the row's corners.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(roundedPath(r, resolveCorners(box.corners, layoutDirection())));
    // The bar is placed at the left and mirrored, so it lies at the right in a right to left
    // layout.
    const QRectF bar = QStyle::visualRect(
        layoutDirection(), rect(), QRect(int(r.left()), int(r.top()), 3, int(r.height())));
    painter.fillRect(bar, selected_ || emphasised_ ? accent : withAlpha(accent, 110));
    painter.restore();
}

void RaisedResultRow::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void RaisedResultRow::leaveEvent(QEvent *event)
{
    hovered_ = false;
    // Clearing the press as well means a release that follows a leave does not count as a tap.
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void RaisedResultRow::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, so the event stays accepted: this row receives the release
    // and the press does not travel on to its parent.
    if (onTap_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void RaisedResultRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The state is reset and the repaint requested before the callback, which may replace the page
    // this row belongs to. Nothing of the row is touched after onTap_, and that order should be
    // kept.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    // Releasing outside the row cancels the tap.
    if (onTap_ && wasPressed && rect().contains(event->position().toPoint())) {
        onTap_();
    }
}

PagedResultRows::PagedResultRows(int count, quintptr listId, RowBuilder rowBuilder, QWidget *parent)
    : LocalResultsPage(
        true,
        [rowBuilder = std::move(rowBuilder)](int first, int n, QWidget *parent) -> QWidget * {
            auto *column = new QWidget(parent);
            auto *layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            for (int i = first; i < first + n; ++i) {
                // The index counts through the whole list, not the page: with 20 to a page, the
                // second page starts at item 20. The child is built without a parent and adopted
                // by its row.
                layout->addWidget(new RaisedResultRow(rowBuilder(i, nullptr), {}, false, false, std::nullopt,
                    QMargins(16, 12, 16, 12), column));
            }
            return column;
        },
        parent)
{
    // The page is kept when the items change, so listId does not send the user back to the first
    // page here.
    setItems(count, listId);
}

namespace {

class SkeletonCard : public QWidget {
public:
    SkeletonCard(bool arabic, QWidget *parent)
        : QWidget(parent)
        , arabic_(arabic)
    {
        // The height fits the painted bars: they start at 20, 40 and 60 and are 12 high, so the
        // last ends at 72 and leaves 16 to the card's edge at 88. Another bar or step needs
        // another height.
        setFixedHeight(92);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme &theme = Theme::of(this);
        const QRectF r = QRectF(rect()).adjusted(1, 4, -1, -4);
        painter.setPen(QPen(theme.scheme.outlineVariant, 1));
        painter.setBrush(theme.scheme.surface);
        painter.drawRoundedRect(r, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(theme.scheme.onSurface, 22));
        const double inner = r.width() - 32;
        double y = r.top() + 16;
        for (const double fraction : { 0.65, 1.0, 0.85 }) {
            const double w = inner * fraction;
            // The side follows the language flag and not the widget's layout direction. In a card
            // 334 wide, inner is 300 and the first bar 195, so it starts at 17, or at 122 in
            // Arabic.
            const double x = arabic_ ? r.right() - 16 - w : r.left() + 16;
            painter.drawRoundedRect(QRectF(x, y, w, 12), 6, 6);
            y += 20;
        }
    }

private:
    bool arabic_;
};

} // namespace

ResultsSkeleton::ResultsSkeleton(int rows, bool arabic, QWidget *parent)
    : QWidget(parent)
    , rows_(rows)
{
    setAccessibleName(Strings::forLanguage(arabic)(QStringLiteral("resultsLoading")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *progress = new QProgressBar(this);
    // Equal limits of 0 put the progress bar into its busy state, with no percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(progress);
    // A count of zero or less leaves just the progress bar.
    for (int i = 0; i < rows; ++i) {
        layout->addWidget(new SkeletonCard(arabic, this));
    }
}

} // namespace rarade

#include "moc_result_lists.cpp"
