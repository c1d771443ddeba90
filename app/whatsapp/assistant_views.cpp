/*
 * Paints the message log and the conversation list straight from two record models, with one
 * delegate per view instead of widgets per row. The delegates look past the index they are given
 * and read the record model by row number, which works because the log's heading proxy leaves rows
 * where they are. The conversation list and its delegate share replyRect, so the Reply button
 * answers where it is drawn. Each view proposes a height from its row count, and the model's
 * rowsChanged makes the layout ask again. The models are held by reference and must outlive the
 * views.
 */
#include "app/whatsapp/assistant_views.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_card.h"

#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace rarade {

namespace {

// The row heights are shared by the code that lays rows out and by each sizeHint, so the proposed
// height and the drawn rows stay in step.
constexpr int logRowHeight = 46;
constexpr int conversationRowHeight = 58;
constexpr int mostShownRows = 12;

// The log's headings, which the record model does not carry.
class LogHeadings : public QIdentityProxyModel {
public:
    LogHeadings(bool arabic, QObject *parent)
        : QIdentityProxyModel(parent)
        , headings_ { inlineText(arabic, u"القالب / المرسل", u"Template / sender"),
            inlineText(arabic, u"اللغة", u"Language"), inlineText(arabic, u"الحالة", u"Status"),
            inlineText(arabic, u"الموعد", u"Time") }
    {
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section test guards the array index. Other sections, other roles and the vertical
        // header fall through to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4) {
            return headings_[section];
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QString headings_[4];
};

QString elided(const QFont &font, const QString &text, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

// A line at the row's reading start, in the direction of its own script: an Arabic text keeps its
// full stop at its end, a number or an English text its order.
void drawLine(QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    // The painter keeps this direction after the call, so callers wrap their drawing in save and
    // restore.
    painter->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(rect, int(alignment), text);
}

// Column 0 stacks two lines, cell 0 in bold above the muted "sender" value; the other columns hold
// one line, with column 2 bold and coloured.
class LogDelegate : public QStyledItemDelegate {
public:
    LogDelegate(const RecordListModel &outbox, QObject *parent)
        : QStyledItemDelegate(parent)
        , outbox_(outbox)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const WhatsAppAssistantColours c = assistant::colours(option.widget);
        const int row = index.row();
        const QRect box = option.rect.adjusted(8, 4, -8, -4);
        // visualAlignment settles the side from the row's direction and marks it absolute. Without
        // that mark, the direction drawLine sets on the painter would flip the side again for
        // right-to-left text.
        const Qt::Alignment start
            = QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
        painter->save();
        QFont font = option.font;
        if (index.column() == 0) {
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(option.palette.color(QPalette::Text));
            // A row of 46 leaves a box 38 high after the margins, so each of the two lines gets
            // 19.
            const QRect top(box.left(), box.top(), box.width(), box.height() / 2);
            drawLine(painter, top, start, elided(font, outbox_.cell(row, 0).toString(), box.width()));
            font.setBold(false);
            painter->setFont(font);
            painter->setPen(c.muted);
            const QRect bottom(box.left(), box.top() + box.height() / 2, box.width(), box.height() / 2);
            drawLine(
                painter, bottom, start, elided(font, outbox_.value(row, "sender").toString(), box.width()));
        } else {
            if (index.column() == 2) {
                font.setBold(true);
                // The colour follows the record's "good" value, not the wording of the status.
                painter->setPen(outbox_.value(row, "good").toBool() ? c.good : c.amber);
            } else {
                painter->setPen(option.palette.color(QPalette::Text));
            }
            painter->setFont(font);
            drawLine(
                painter, box, start, elided(font, outbox_.cell(row, index.column()).toString(), box.width()));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The log fixes its row heights and column widths itself, so this hint does not decide its
        // layout.
        return { 80, logRowHeight };
    }

private:
    const RecordListModel &outbox_;
};

// Draws a badge, two lines of text and, where the list offers one, a Reply button. It refers back
// to the list, which is also its parent, and asks it for the button's place, text and state at
// each paint.
class ConversationDelegate : public QStyledItemDelegate {
public:
    ConversationDelegate(const RecordListModel &inbox, const AssistantConversationList &list, QObject *parent)
        : QStyledItemDelegate(parent)
        , inbox_(inbox)
        , list_(list)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const WhatsAppAssistantColours c = assistant::colours(option.widget);
        const int row = index.row();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A row of 58 gives an inner box 46 high, and the badge of 34 set 6 down leaves 6 below
        // it. Places are worked out left to right, then mirrored within the row by visualRect.
        const QRect inner = option.rect.adjusted(8, 6, -8, -6);
        // The badge at the reading start.
        const QRect badge
            = QStyle::visualRect(option.direction, option.rect, QRect(inner.left(), inner.top() + 6, 34, 34));
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.plainBottom);
        painter->drawRoundedRect(badge, 11, 11);
        paintGlyph(*painter, badge, filledIcon("chat"), 18, c.plainIcon);

        const QRect reply = list_.replyRect(row);
        // 46 is the badge's 34 and a gap of 12. In a row 400 wide the inner box is 384 and the
        // text 338; a button 60 wide takes 68 with its gap and leaves 270.
        int textWidth = inner.width() - 46;
        if (!reply.isEmpty()) {
            textWidth -= reply.width() + 8;
        }
        const QRect texts = QStyle::visualRect(
            option.direction, option.rect, QRect(inner.left() + 46, inner.top(), textWidth, inner.height()));
        const Qt::Alignment start
            = QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        drawLine(painter, QRect(texts.left(), texts.top(), texts.width(), texts.height() / 2), start,
            elided(font, inbox_.cell(row, 0).toString(), texts.width()));
        font.setBold(false);
        painter->setFont(font);
        painter->setPen(c.muted);
        // simplified turns line breaks and runs of spaces into single blanks, which keeps the text
        // on the one line it has.
        drawLine(painter,
            QRect(texts.left(), texts.top() + texts.height() / 2, texts.width(), texts.height() / 2), start,
            elided(font, inbox_.cell(row, 1).toString().simplified(), texts.width()));

        if (!reply.isEmpty()) {
            // The button exists only as paint, so everything a widget would tell the style is
            // filled in by hand. Its press comes from the list's mouseReleaseEvent.
            QStyleOptionButton button;
            button.rect = reply;
            button.text = list_.replyText();
            button.direction = option.direction;
            button.state
                = QStyle::State_Raised | (list_.replyEnabled() ? QStyle::State_Enabled : QStyle::State_None);
            button.palette = option.palette;
            if (!list_.replyEnabled()) {
                // The enabled state does not change the palette's current group, so the disabled
                // colours are picked separately.
                button.palette.setCurrentColorGroup(QPalette::Disabled);
            }
            const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return { 120, conversationRowHeight };
    }

private:
    const RecordListModel &inbox_;
    const AssistantConversationList &list_;
};

// Switches off selection, editing and focus, for which the delegates draw no state. The unfilled
// viewport lets the background behind the view show between the drawn parts.
void setUpView(QAbstractItemView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
}

} // namespace

AssistantMessageLog::AssistantMessageLog(RecordListModel &outbox, bool arabic, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("wa-message-log"));
    // The headings proxy goes between the view and outbox, while the delegate below gets outbox
    // itself because it needs values that are not columns.
    setModel(new LogHeadings(arabic, this));
    qobject_cast<QIdentityProxyModel *>(model())->setSourceModel(&outbox);
    setItemDelegate(new LogDelegate(outbox, this));
    setUpView(this);
    setShowGrid(false);
    verticalHeader()->hide();
    // Fixed sections of logRowHeight let sizeHint multiply by the row count instead of measuring
    // rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(logRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // A layout keeps the old size hint until updateGeometry tells it to ask again.
    connect(&outbox, &RecordListModel::rowsChanged, this, [this] { updateGeometry(); });
}

QSize AssistantMessageLog::sizeHint() const
{
    // Three rows ask for 138 plus the header and 4; twenty rows are capped at twelve, 552 plus the
    // same, and the rest scroll.
    const int rows = std::min(model()->rowCount(), mostShownRows);
    return { 400, horizontalHeader()->sizeHint().height() + rows * logRowHeight + 4 };
}

void AssistantMessageLog::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The first column takes what the division leaves over, so the four fill the viewport exactly:
    // at 503 wide the unit is 100 and the columns are 203, 100, 100 and 100.
    const int unit = viewport()->width() / 5;
    setColumnWidth(0, viewport()->width() - 3 * unit);
    for (int column = 1; column < 4; ++column) {
        setColumnWidth(column, unit);
    }
}

AssistantConversationList::AssistantConversationList(RecordListModel &inbox, bool arabic, QWidget *parent)
    : QListView(parent)
    , replyText_(inlineText(arabic, u"رد", u"Reply"))
{
    setObjectName(QStringLiteral("wa-conversations"));
    setModel(&inbox);
    setItemDelegate(new ConversationDelegate(inbox, *this, this));
    setUpView(this);
    // Holds because the delegate's sizeHint is the same for every row; a delegate with varying
    // heights would break it.
    setUniformItemSizes(true);
    connect(&inbox, &RecordListModel::rowsChanged, this, [this] { updateGeometry(); });
}

void AssistantConversationList::setReply(bool shown, bool enabled)
{
    // Repaints only on a real change, so callers may repeat the same state freely.
    if (shown != replyShown_ || enabled != replyEnabled_) {
        replyShown_ = shown;
        replyEnabled_ = enabled;
        viewport()->update();
    }
}

QRect AssistantConversationList::replyRect(int row) const
{
    if (!replyShown_) {
        return {};
    }
    // An index with no place in the view has an empty rectangle, and so gets no button.
    const QRect item = visualRect(model()->index(row, 0));
    if (item.isEmpty()) {
        return {};
    }
    const int width = fontMetrics().horizontalAdvance(replyText_) + 32;
    // In an item 400 by 58 at the origin, a text 28 wide gives a button 60 wide at x 331, y 13;
    // right to left it is mirrored to x 9.
    const QRect atEnd(item.right() - 8 - width, item.center().y() - 15, width, 30);
    return QStyle::visualRect(layoutDirection(), item, atEnd);
}

QSize AssistantConversationList::sizeHint() const
{
    const int rows = std::min(model()->rowCount(), mostShownRows);
    return { 400, rows * conversationRowHeight + 4 };
}

void AssistantConversationList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // An empty replyRect contains no point, so nothing is emitted while the buttons are hidden,
    // even if they are enabled. The base class gets the release in either case.
    if (replyEnabled_ && index.isValid() && replyRect(index.row()).contains(event->position().toPoint())) {
        Q_EMIT replyPressed(index.row());
    }
    QListView::mouseReleaseEvent(event);
}

} // namespace rarade

#include "moc_assistant_views.cpp"
