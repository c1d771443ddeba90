/*
 * Turns the persons of a division into ready strings and shows them as cards without building
 * widgets per row. RowDelegate hands painting, sizing and clicks back to the view, which lays one
 * shared card out for the asked row and then measures it, pictures it or finds its title. Whether
 * a row is open is held in the model alone: a click or key goes through setOpen to setData, whose
 * dataChanged makes the view drop that row's height and fit itself again. What is read from the
 * shared card holds only until the next layOut.
 */
#include "app/calculators/pages/inheritance_rows.h"

#include "app/calculators/pages/calculator_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace rarade {

namespace {

using namespace calculator_widgets;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The space between two cards, as the column around them has between its parts.
constexpr int gap = 10;

// Paints each row as the view's card and opens a card's details from its title.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(InheritanceRowsView *view)
        : QStyledItemDelegate(view)
        , view_(view)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        view_->paintRow(painter, option.rect, index.row());
    }

    // Built from the same rowHeight that fitHeight adds up, so the rows fill the view's fixed
    // height exactly, gaps included.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return { view_->viewport()->width(), view_->rowHeight(index.row()) };
    }

    // The release point is made relative to the card, because headerRect answers for a card at the
    // origin: with a row at (0, 70), a release at (20, 105) is tested as (20, 35). Returning true
    // marks the event as handled; other events and clicks beside the title return false.
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint() - option.rect.topLeft();
        if (mouse->button() != Qt::LeftButton
            || !view_->headerRect(index.row(), option.rect.width()).contains(at)) {
            return false;
        }
        view_->setOpen(index.row(), !view_->isOpen(index.row()));
        return true;
    }

private:
    InheritanceRowsView *view_;
};

} // namespace

// The strings are composed once here, so painting a row only copies them into labels. The first
// details entry is the reason with the article on a second line, and each component adds one
// entry: a person with two components gets three.
InheritanceRowsModel::InheritanceRowsModel(std::vector<InheritanceDivisionRow> rows, QObject *parent)
    : QAbstractListModel(parent)
{
    rows_.reserve(rows.size());
    for (const InheritanceDivisionRow &row : rows) {
        Shown shown;
        shown.title = row.name + QStringLiteral(" · ") + row.kind;
        shown.amount = inheritanceMoney(row.baisa) + s(" ر.ع.");
        // The conditional takes in the whole sum after the colon, so a blocked person gets only
        // the title for the blocking reason, with no share.
        shown.header = row.blocked() ? s("سبب الحجب") : s("النصيب ") + row.share + s(" · التفاصيل");
        shown.details << row.reason + QLatin1Char('\n') + s("المادة ") + row.ref;
        for (const InheritanceDivisionRow::Component &component : row.components) {
            shown.details << component.label + QStringLiteral(": ") + component.share + QStringLiteral(" · ")
                    + component.reason;
        }
        rows_.push_back(std::move(shown));
    }
}

int InheritanceRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant InheritanceRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Shown &row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::AccessibleTextRole:
        return QStringList { row.title, row.amount, row.header }.join(QLatin1Char('\n'));
    // The description depends on the open state, which is why setData names this role beside
    // OpenRole when it reports a change.
    case Qt::AccessibleDescriptionRole:
        return row.open ? row.details.join(QLatin1Char('\n')) : QString();
    case AmountRole:
        return row.amount;
    case HeaderRole:
        return row.header;
    case DetailsRole:
        return row.details;
    case OpenRole:
        return row.open;
    default:
        return {};
    }
}

// Setting the value a row already has succeeds without a signal, so nothing is measured again. A
// real change is stored before dataChanged goes out, since the view's handler reads the new state
// back while the signal runs.
bool InheritanceRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != OpenRole) {
        return false;
    }
    bool &open = rows_[static_cast<std::size_t>(index.row())].open;
    if (open != value.toBool()) {
        open = value.toBool();
        Q_EMIT dataChanged(index, index, { OpenRole, Qt::AccessibleDescriptionRole });
    }
    return true;
}

// Enabled lets a row become the current one for the keyboard; without the selectable flag it is
// never selected.
Qt::ItemFlags InheritanceRowsModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

InheritanceRowsView::InheritanceRowsView(std::vector<InheritanceDivisionRow> rows, QWidget *parent)
    : QListView(parent)
    , model_(new InheritanceRowsModel(std::move(rows), this))
    , card_(new PlainCard(this))
{
    setObjectName(QStringLiteral("inheritance-rows"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    // This stops editors from opening, not the mouse events the view passes to the delegate's
    // editorEvent, where cards are opened.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(s("الورثة وأنصبتهم"));

    // The card as the column showed it for each person, once.
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(card_);
    layout->setContentsMargins(14, 12, 14, 12);
    // One line each: names and amounts are measured once for every card.
    name_ = text(QString(), bold(theme.text[TextRole::titleSmall]), card_);
    name_->setWordWrap(false);
    layout->addWidget(name_);
    amount_ = text(QString(), bold(theme.text[TextRole::titleLarge]), card_);
    amount_->setWordWrap(false);
    layout->addWidget(amount_);
    section_ = new Collapsible(QString(), card_);
    layout->addWidget(section_);
    // Shown, so that it draws, but outside the view: the cards on screen are its pictures, and
    // input and focus go to the view.
    for (QWidget *widget : card_->findChildren<QWidget *>()) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    card_->setAttribute(Qt::WA_TransparentForMouseEvents);
    card_->setFocusPolicy(Qt::NoFocus);
    card_->move(-30000, 0);
    section_->setOpen(false);

    auto *delegate = new RowDelegate(this);
    setItemDelegate(delegate);
    setModel(model_);
    connect(model_, &QAbstractItemModel::dataChanged, this,
        [this, delegate](const QModelIndex &from, const QModelIndex &to) {
            for (int row = from.row(); row <= to.row(); ++row) {
                // Only the changed row loses its height; the others keep theirs. It must go before
                // fitHeight runs, or a reopened card would be given a stale height.
                openHeights_.remove(row);
                Q_EMIT delegate->sizeHintChanged(model_->index(row));
            }
            fitHeight();
        });
    fitHeight();
}

InheritanceRowsView::~InheritanceRowsView() = default;

bool InheritanceRowsView::isOpen(int row) const
{
    return model_->index(row).data(InheritanceRowsModel::OpenRole).toBool();
}

void InheritanceRowsView::setOpen(int row, bool open)
{
    model_->setData(model_->index(row), open, InheritanceRowsModel::OpenRole);
}

QStringList InheritanceRowsView::details(int row) const
{
    return isOpen(row) ? model_->index(row).data(InheritanceRowsModel::DetailsRole).toStringList()
                       : QStringList();
}

// Const for the callers, yet it rewrites the shared card: texts, visible lines, open state and
// size all become those of this row. Callers that need the card's geometry or picture must call it
// first and use the result before another row is laid out.
int InheritanceRowsView::layOut(int row, int width) const
{
    const QModelIndex index = model_->index(row);
    const bool open = index.data(InheritanceRowsModel::OpenRole).toBool();
    name_->setText(index.data(Qt::DisplayRole).toString());
    amount_->setText(index.data(InheritanceRowsModel::AmountRole).toString());
    section_->header()->setText(index.data(InheritanceRowsModel::HeaderRole).toString());
    const QStringList lines
        = open ? index.data(InheritanceRowsModel::DetailsRole).toStringList() : QStringList();
    const TextStyle &body = Theme::of(this).text[TextRole::bodyMedium];
    // The labels are a pool that grows to the longest details met and is never cut back. After a
    // card with three lines, one with a single line hides the other two, and a closed card hides
    // them all.
    while (lines_.size() < static_cast<std::size_t>(lines.size())) {
        QLabel *line = text(QString(), body, section_);
        line->setFocusPolicy(Qt::NoFocus);
        section_->content()->addWidget(line);
        lines_.push_back(line);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool used = i < static_cast<std::size_t>(lines.size());
        if (used) {
            lines_[i]->setText(lines.at(static_cast<qsizetype>(i)));
        }
        lines_[i]->setVisible(used);
    }
    section_->setOpen(open);
    // Layouts keep the sizes of their widgets until the loop next turns: they measure them again now.
    const QList<QWidget *> inside = card_->findChildren<QWidget *>();
    // Taken in reverse, so that inner widgets report their new size before the ones that contain
    // them.
    std::for_each(inside.rbegin(), inside.rend(), [](QWidget *widget) { widget->updateGeometry(); });
    QLayout *layout = card_->layout();
    layout->invalidate();
    // Wrapping only inside open details.
    const int height
        = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // The size is set before the layout is activated, so the children stand in their final places
    // when headerRect or paintRow reads them.
    card_->resize(width, height);
    layout->activate();
    return height;
}

// Heights are cached for one viewport width, and another width empties both caches. A
// closedHeight_ of 0 means not measured yet. The gap is added outside the caches because it
// depends on the row's place: three closed cards of 60 give 70, 70 and 60.
int InheritanceRowsView::rowHeight(int row) const
{
    const int width = viewport()->width();
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        openHeights_.clear();
        closedHeight_ = 0;
    }
    const int below = row + 1 < model_->rowCount() ? gap : 0;
    if (!isOpen(row)) {
        // Closed, every card is as tall as any other: one line each.
        if (closedHeight_ == 0) {
            closedHeight_ = layOut(row, width);
        }
        return closedHeight_ + below;
    }
    auto found = openHeights_.find(row);
    if (found == openHeights_.end()) {
        found = openHeights_.insert(row, layOut(row, width));
    }
    return *found + below;
}

// The row's rect includes the gap, so at most the card's own height is drawn and the gap stays
// bare: 60 of 70. A rect lower than the card cuts it off instead of squeezing it.
void InheritanceRowsView::paintRow(QPainter *painter, const QRect &rect, int row) const
{
    const int height = layOut(row, rect.width());
    // Through a picture: a widget rendered straight into another one's paint draws nothing.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture(QSize(rect.width(), height) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    card_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The source rectangle counts the picture's own pixels, hence the ratio: a card of 300 by 60
    // at ratio 2 is read as 600 by 120.
    painter->drawPixmap(rect.topLeft(), picture,
        QRect(QPoint(), QSize(rect.width(), std::min(height, rect.height())) * ratio));
}

// The card may still hold another row, whose title could sit elsewhere, so it is laid out for this
// one before the header is located.
QRect InheritanceRowsView::headerRect(int row, int width) const
{
    layOut(row, width);
    QPushButton *header = section_->header();
    return QRect(header->mapTo(card_, QPoint(0, 0)), header->size());
}

// Without rows the sum is 0 and the view takes no height.
void InheritanceRowsView::fitHeight()
{
    int height = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        height += rowHeight(row);
    }
    setFixedHeight(height);
}

// Measuring the rows stores the new width, so the further resize caused by setFixedHeight finds it
// unchanged and does not measure again.
void InheritanceRowsView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Cards as wide as the view: another width lays them out again.
    if (viewport()->width() != measuredWidth_) {
        fitHeight();
        scheduleDelayedItemsLayout();
    }
}

// Without a current row, and for other keys such as the arrows, the list's own handling applies.
void InheritanceRowsView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid()
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)) {
        setOpen(current.row(), !isOpen(current.row()));
        return;
    }
    QListView::keyPressEvent(event);
}

void InheritanceRowsView::wheelEvent(QWheelEvent *event)
{
    // Nothing to scroll inside: the page around it scrolls.
    event->ignore();
}

void InheritanceRowsView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    // Another font or look measures the cards again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // No viewport has this width, so the next rowHeight throws away the closed height and the
        // open ones together.
        measuredWidth_ = -1;
        fitHeight();
    }
}

} // namespace rarade

#include "moc_inheritance_rows.cpp"
