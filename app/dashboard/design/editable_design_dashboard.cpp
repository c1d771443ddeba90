/*
 * Shows the panels of a design in editing frames, whose header drags, retitles, widens, hides or
 * resizes the panel. The controls write to the DeveloperDesign rather than to the widgets, and
 * fill() puts a panel's title and content into its frame. A drag carries only the panel's id:
 * DragHandle packs it as mime data, and the frame it is dropped on asks the design to move that
 * panel. ResizeHandle goes through the board's resizeBy(), and the edit button through editPanel()
 * to a dialog run by Editing.
 */
#include "app/dashboard/design/editable_design_dashboard.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace design_editing {

// The finite check must come first: clamp would let NaN through, and converting that to int is
// undefined. Any infinite sum, even a positive one, ends at the lowest height. Otherwise 190 moved
// by 12.4 becomes 202, if the limits allow it.
int resized(double height, double delta)
{
    const double next = std::round(height + delta);
    if (!std::isfinite(next)) {
        return lowest;
    }
    return int(std::clamp(next, double(lowest), double(highest)));
}

} // namespace design_editing

namespace {

using namespace design_editing;

// An empty result stands for a drag that carries no panel, such as text or a file from elsewhere;
// the drag and drop handlers turn it away.
QString draggedId(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(panelMimeType))
        ? QString::fromUtf8(data->data(QLatin1String(panelMimeType)))
        : QString();
}

std::optional<Json> panelOf(const DeveloperDesign *design, const QString &id)
{
    if (!design) {
        return std::nullopt;
    }
    // panels() returns a copy, so moving the match out of it leaves the design untouched. With a
    // repeated id the first panel wins.
    for (Json &panel : design->panels()) {
        if (panelId(panel) == id) {
            return std::move(panel);
        }
    }
    return std::nullopt;
}

// A handle of the header row: its glyph, its cursor, the row's height.
class HeaderHandle : public QWidget {
public:
    HeaderHandle(const QString &name, const char *glyph, Qt::CursorShape cursor, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(name);
        setFixedSize(24, design_editing::headerHeight);
        setCursor(cursor);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new GlyphIcon(filledIcon(glyph), 18, Theme::of(parent).scheme.onSurfaceVariant, this));
    }
};

// The handle a panel is picked up by: it carries the panel's id, with the title as the picture
// under the pointer where the handle was taken.
class DragHandle : public HeaderHandle {
public:
    // The title is not owned here; it sits in the same header and has to exist while the handle
    // can be dragged.
    DragHandle(const QString &id, QWidget *title, QWidget *parent)
        : HeaderHandle(QStringLiteral("drag-") + id, "menu", Qt::OpenHandCursor, parent)
        , id_(id)
        , title_(title)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            pressed_ = event->position().toPoint();
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A drag starts only after a left press on this handle and enough travel, so a shaky click
        // starts none. With a start distance of 10, going 6 across and 3 down (9) is too little, 6
        // and 4 is enough.
        if (!(event->buttons() & Qt::LeftButton) || !pressed_
            || (event->position().toPoint() - *pressed_).manhattanLength()
                < QApplication::startDragDistance()) {
            return;
        }
        const QPoint picked = *pressed_;
        // Cleared before the drag runs, because the release that ends a drag goes to the drag and
        // not to this widget. A press left standing could start a second drag on a later move.
        pressed_.reset();
        auto *data = new QMimeData;
        data->setData(QLatin1String(panelMimeType), id_.toUtf8());
        // The drag takes over the mime data, and Qt disposes of the drag object once it is
        // finished, so neither is deleted here.
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(title_->grab());
        // The picture hangs from the pointer as the title hung from the handle when it was taken.
        drag->setHotSpot(title_->mapFrom(this, picked));
        // Returns only when the drag is over. The result is not needed, since the receiving frame
        // changes the order itself in dropEvent().
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent *) override { pressed_.reset(); }

private:
    QString id_;
    QWidget *title_;
    std::optional<QPoint> pressed_;
};

// The handle at the panel's end that makes it taller or shorter as the pointer goes.
class ResizeHandle : public HeaderHandle {
public:
    ResizeHandle(const QString &id, EditableDesignDashboard *board, QWidget *parent)
        : HeaderHandle(QStringLiteral("resize-") + id, "expand_more", Qt::SizeVerCursor, parent)
        , id_(id)
        , board_(board)
    {
        setToolTip(inlineText(board->arabic(), u"تغيير الارتفاع", u"Resize"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            // Global coordinates keep the steps right even if the layout shifts the handle under
            // the pointer while the panel changes size.
            last_ = event->globalPosition();
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!last_ || !(event->buttons() & Qt::LeftButton)) {
            return;
        }
        const double delta = event->globalPosition().y() - last_->y();
        // Each move reports only the step since the last one: from 500 to 512 to 509 the deltas
        // are 12 and -3, 9 in all. The position is stored before the call because resizeBy()
        // notifies the design's listeners before it returns.
        last_ = event->globalPosition();
        board_->resizeBy(id_, delta);
    }
    void mouseReleaseEvent(QMouseEvent *) override { last_.reset(); }

private:
    QString id_;
    EditableDesignDashboard *board_;
    std::optional<QPointF> last_;
};

// One panel in its editing frame: the header row over the built-in view or the content.
class EditablePanel : public QWidget {
public:
    // The board is the parent widget, and dropEvent() relies on that to find the design. A null
    // view means the panel has no built-in one and shows its own content instead.
    EditablePanel(const QString &id, QWidget *view, EditableDesignDashboard *board)
        : QWidget(board)
        , id_(id)
    {
        setObjectName(QStringLiteral("editable-") + id);
        setAcceptDrops(true);
        const bool arabic = board->arabic();
        auto *layout = new QVBoxLayout(this);
        // Inside the 2 px frame.
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        auto *header = new QWidget(this);
        header->setObjectName(QStringLiteral("editable-header"));
        header->setFixedHeight(design_editing::headerHeight);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(2);
        title_ = new UserText(QString(), TextStyle { .size = 12, .weight = 600 }, header);
        title_->setObjectName(QStringLiteral("editable-title"));
        // Titles are typed by people, so any markup in them is shown as written.
        title_->setTextFormat(Qt::PlainText);
        // With its width hint ignored, a long title cannot push the buttons out of the header, and
        // the cut text set by elide() does not alter the width it was cut for.
        title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        alignAtReadingStart(title_);
        // Lets eventFilter() below cut the title again whenever its width changes.
        title_->installEventFilter(this);
        row->addWidget(new DragHandle(id, title_, header));
        row->addWidget(title_, 1);
        QToolButton *edit
            = designToolButton("edit", inlineText(arabic, u"تعديل عنوان اللوحة", u"Edit panel title"),
                QStringLiteral("edit-") + id, header);
        connect(edit, &QToolButton::clicked, board, [board, id] { board->editPanel(id); });
        row->addWidget(edit);
        QToolButton *width = designToolButton("swap_horiz", inlineText(arabic, u"عرض اللوحة", u"Panel width"),
            QStringLiteral("width-") + id, header);
        width->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(width);
        menu->setObjectName(QStringLiteral("width-menu"));
        for (const int tenths : design_editing::widths) {
            QAction *choice = menu->addAction(QStringLiteral("%1 / 10").arg(tenths));
            // Stores the bare number of tenths, which panelWidthTenths() reads back: the entry "4
            // / 10" writes 4.
            connect(choice, &QAction::triggered, board,
                [board, id, tenths] { board->design()->panel(id, "width", tenths); });
        }
        width->setMenu(menu);
        row->addWidget(width);
        QToolButton *hide = designToolButton("visibility_off",
            inlineText(arabic, u"إخفاء اللوحة", u"Hide panel"), QStringLiteral("hide-") + id, header);
        // Hiding only sets "visible", so the panel keeps its place, size and title in the list.
        connect(hide, &QToolButton::clicked, board,
            [board, id] { board->design()->panel(id, "visible", false); });
        row->addWidget(hide);
        row->addWidget(new ResizeHandle(id, board, header));
        layout->addWidget(header);
        if (view) {
            view->setParent(this);
            // Changing a widget's parent hides it, so the view has to be shown again.
            view->show();
            layout->addWidget(view, 1);
        } else {
            // The body of an owner's panel stands on white.
            auto *sheet = new QWidget(this);
            sheet->setObjectName(QStringLiteral("editable-sheet"));
            QPalette white = sheet->palette();
            white.setColor(QPalette::Window, DesktopPalette::of(this).sheet());
            sheet->setPalette(white);
            // Without this a plain child widget would not paint its own window colour, and the
            // frame's surface would show through.
            sheet->setAutoFillBackground(true);
            auto *sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            content_ = designContentCard(QStringLiteral("editable-content"), sheet);
            sheetLayout->addWidget(content_);
            layout->addWidget(sheet, 1);
        }
    }
    void fill(const Json &panel)
    {
        const QString title = panelTitle(panel);
        // The known title starts out empty, as does the label, so an empty title needs no work.
        // Comparing first also spares the label when only other values of the panel changed.
        if (title != fullTitle_) {
            fullTitle_ = title;
            title_->setToolTip(title);
            elide();
        }
        // Null for a built-in view, which gets nothing but its title from here.
        if (content_) {
            setDesignContent(content_, panelContent(panel));
        }
    }
    bool marked() const { return marked_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme &theme = Theme::of(this);
        QPainterPath path;
        // A 2 px pen is centred on its path, so an inset of 1 makes the frame cover exactly the 2
        // px that the layout margins leave free.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        painter.fillPath(path, theme.scheme.surface);
        painter.setPen(QPen(marked_ ? theme.scheme.error : theme.actions.deadlines.first, 2));
        painter.drawPath(path);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // One line, cut to the room the header leaves it.
        if (watched == title_ && event->type() == QEvent::Resize) {
            elide();
        }
        // The event is passed on, so the title still handles its own resize.
        return QWidget::eventFilter(watched, event);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        const QString dragged = draggedId(event->mimeData());
        // A panel is no place for itself.
        if (dragged.isEmpty() || dragged == id_) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        mark(true);
    }
    void dragLeaveEvent(QDragLeaveEvent *) override { mark(false); }
    void dropEvent(QDropEvent *event) override
    {
        // A drop is not followed by a leave event, so the mark has to be taken off here too,
        // including when the drop is refused.
        mark(false);
        const QString dragged = draggedId(event->mimeData());
        if (dragged.isEmpty() || dragged == id_) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        if (auto *board = qobject_cast<EditableDesignDashboard *>(parentWidget()); board && board->design()) {
            // The dragged panel takes this panel's index. In the default order, dropping
            // "calendar" (4) on "resume" (3) puts it at 3 and "resume" at 4.
            board->design()->move(dragged, id_);
        }
    }

private:
    void mark(bool marked)
    {
        if (marked_ != marked) {
            marked_ = marked;
            update();
        }
    }
    void elide()
    {
        const int room = std::max(0, title_->width());
        // Cut from the full title and not from the label's present text, which may already be
        // shortened and could not grow back when the header widens.
        title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, room));
    }

    QString id_;
    UserText *title_;
    QScrollArea *content_ = nullptr;
    QString fullTitle_;
    bool marked_ = false;
};

} // namespace

// Runs the panel dialogs of the dashboard, which end with it.
class EditableDesignDashboard::Editing : public QObject {
public:
    explicit Editing(EditableDesignDashboard *board)
        : QObject(board)
        , board_(board)
    {
    }
    // A panel is always handed over, so from here the dialog changes an existing panel and never
    // adds one.
    void edit(Json panel)
    {
        // A failure passed to the empty handler is dropped without a message.
        launch(this, editDesignPanel(board_, board_->design(), board_->arabic(), std::move(panel)),
            [](const ApiFailure &) {});
    }

private:
    EditableDesignDashboard *board_;
};

EditableDesignDashboard::EditableDesignDashboard(
    DeveloperDesign *design, std::map<QString, QWidget *> builtInViews, bool arabic, QWidget *parent)
    : DesignPanelFlow(design, std::move(builtInViews), design_flow::editableFullWidthBelow, parent)
    , arabic_(arabic)
    , editing_(new Editing(this))
{
    setObjectName(QStringLiteral("editable-design-dashboard"));
    setLayoutDirection(readingDirection(arabic));
    // Comes last because a frame reads arabic() while it is built, and because virtual calls reach
    // this class's makeBox() and fill() only after the base constructor has finished.
    sync();
}

bool EditableDesignDashboard::dropMarked(const QString &id) const
{
    // The cast holds because makeBox() creates nothing but EditablePanel; keep it so, as fill()
    // relies on it too. An id without a box counts as unmarked.
    const auto *panel = static_cast<const EditablePanel *>(box(id));
    return panel && panel->marked();
}

void EditableDesignDashboard::resizeBy(const QString &id, double delta)
{
    const std::optional<Json> panel = panelOf(design(), id);
    if (!panel) {
        return;
    }
    // Steps from the stored height, or from 190 when there is no number, and stores a whole number
    // within the limits. panel() notifies on each step, even when a limit keeps the height the
    // same.
    design()->panel(id, "height", design_editing::resized(panelHeightAsSet(*panel), delta));
}

void EditableDesignDashboard::editPanel(const QString &id)
{
    // The dialog gets a copy, so the design's list may change while it is open without pulling the
    // panel from under it.
    std::optional<Json> panel = panelOf(design(), id);
    if (!panel) {
        return;
    }
    editing_->edit(std::move(*panel));
}

QWidget *EditableDesignDashboard::makeBox(const QString &id)
{
    return new EditablePanel(id, builtInView(id), this);
}

void EditableDesignDashboard::fill(QWidget *box, const Json &panel)
{
    static_cast<EditablePanel *>(box)->fill(panel);
}

} // namespace rarade

#include "moc_editable_design_dashboard.cpp"
