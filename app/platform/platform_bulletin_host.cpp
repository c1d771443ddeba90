/*
 * Lays announcements over a hosted page: a side card near the top, and a centred modal card on a
 * barrier that covers the whole widget. The feed's changed() drives redraw(), which asks for the
 * bulletin of each placement, rebuilds a card when its identity differs from the one on screen,
 * and ends in place() for the geometry. A card's button runs dismiss(), whose changed() comes back
 * to redraw() and removes the card. Page, side card and barrier are siblings, so the order in
 * which they are raised decides what covers what.
 */
#include "app/platform/platform_bulletin_host.h"

#include "app/platform/platform_bulletins.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/palette.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr int sideTop = 20;
constexpr int sideEdge = 12;
constexpr int sideBodyHeight = 260;
// Upper limits: place() makes the modal card smaller when the host has less room.
constexpr int modalWidth = 650;
constexpr int modalHeight = 550;

// Black at 54 %: the page below an announcement that must be acknowledged.
constexpr int barrierAlpha = 138;

QLabel *bulletinTitle(const QString &title, QWidget *parent, TextRole role, const char *name)
{
    PlainLabelOptions options;
    options.name = name;
    options.role = role;
    options.readingStart = false;
    QLabel *label = plainLabel(title, parent, options);
    bulletins::ownDirection(label, title);
    // AlignLeading is mirrored by the label's own direction, set just above, so an Arabic title
    // stands on the right even in an English layout.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// The body as plain text, read-only, as high as its lines up to limit and scrolling past it.
QPlainTextEdit *bulletinBody(const QString &body, int width, int limit, QWidget *parent, const char *name)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setPlainText(body);
    bulletins::ownDirection(edit, body);
    // A separate document does the measuring because the layout of a QPlainTextEdit reports its
    // height in lines, not in pixels.
    QTextDocument measure;
    measure.setDefaultFont(edit->font());
    measure.setPlainText(body);
    // The floor of 40 keeps the wrap width positive however small width is; a negative text width
    // would turn wrapping off.
    measure.setTextWidth(std::max(width - 12, 40));
    const int height = int(measure.size().height()) + 2 * edit->frameWidth() + 8;
    // Without a frame, frameWidth() is 0, so text measured at 100 px gives a height of 108. Text
    // higher than limit is cut to limit and scrolls.
    edit->setFixedHeight(std::min(height, limit));
    return edit;
}

// The card the announcement stands on, in the theme's surface colour and outline.
class BulletinCard : public QWidget {
public:
    explicit BulletinCard(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = Theme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.scheme.outlineVariant, 1));
        painter.setBrush(theme.scheme.surface);
        // A 1 px pen is centred on its path. The half-pixel inset keeps the whole outline inside
        // the widget, where otherwise its outer half would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Shades the whole host and takes every press and key meant for what lies below.
class BulletinBarrier : public QWidget {
public:
    explicit BulletinBarrier(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("bulletin-barrier"));
        // Needed for the setFocus() in redraw() and for clicks to bring the focus here, so that
        // keys arrive at the barrier.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesktopPalette::of(this).shade(barrierAlpha));
    }
    // Accepting an event ends its way up the parents. That covers presses on the barrier itself
    // and those the modal card leaves unhandled, which would otherwise travel on to the host.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    // QWidget::event() uses Tab for moving the focus before this handler sees it. It is the
    // disabling of the page and the side card in redraw() that keeps the focus from landing there.
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }
};

// A card goes once the loop turns: its own button's click may be what dismissed it.
void letGo(QWidget *card)
{
    if (card) {
        card->hide();
        card->deleteLater();
    }
}

} // namespace

PlatformBulletinHost::PlatformBulletinHost(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , feed_(new PlatformBulletinFeed(context, this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("platform-bulletin-host"));
    // Only the page goes into this layout. The cards float outside it, which is why place() has to
    // run after every resize and redraw.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(feed_, &PageController::changed, this, &PlatformBulletinHost::redraw);
}

void PlatformBulletinHost::setChild(QWidget *child)
{
    // Without this check, setting the same page again would schedule it for deletion while it is
    // still in use.
    if (child == child_) {
        return;
    }
    if (child_) {
        child_->hide();
        child_->deleteLater();
    }
    child_ = child;
    if (child) {
        layout()->addWidget(child);
        // A page that comes in under an open announcement starts disabled; the redraw() that
        // removes the barrier enables it again.
        child->setEnabled(!barrier_);
        child->show();
    }
    // The cards stay above whatever page came in.
    if (side_) {
        side_->raise();
    }
    if (barrier_) {
        barrier_->raise();
    }
}

// Clearing the two identities is what forces the rebuild. An identity built from a bulletin holds
// at least its colon, so it differs from the empty string and redraw() makes the card again.
void PlatformBulletinHost::setArabic(bool arabic)
{
    if (arabic == arabic_) {
        return;
    }
    arabic_ = arabic;
    // The cards are made again in the new face.
    sideShown_.clear();
    modalShown_.clear();
    redraw();
}

void PlatformBulletinHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        feed_->start();
    }
}

void PlatformBulletinHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void PlatformBulletinHost::redraw()
{
    const std::optional<ShownBulletin> side = feed_->shown("side");
    const QString sideIdentity = side ? side->identity : QString();
    // While the identity stays the same the card is kept, so a refresh does not throw away its
    // scroll position. Text changed on the server under the same id and revision is therefore not
    // redrawn.
    if (!side || sideIdentity != sideShown_) {
        letGo(side_);
        side_ = side ? makeSideCard(*side) : nullptr;
        sideShown_ = sideIdentity;
    }
    const std::optional<ShownBulletin> modal = feed_->shown("modal");
    const QString modalIdentity = modal ? modal->identity : QString();
    if (!modal || modalIdentity != modalShown_) {
        letGo(barrier_);
        barrier_ = modal ? makeBarrier(*modal) : nullptr;
        // Found by the name makeBarrier() gives the card. place() uses modalCard_ whenever there
        // is a barrier, so the two names must agree.
        modalCard_ = barrier_ ? barrier_->findChild<QWidget *>(QStringLiteral("bulletin-modal")) : nullptr;
        modalShown_ = modalIdentity;
    }
    // Nothing below the barrier takes a press or a key until the announcement is acknowledged.
    if (child_) {
        // Must follow the barrier's update above, since both the page and the side card take their
        // enabled state from it.
        child_->setEnabled(!barrier_);
    }
    if (side_) {
        side_->setEnabled(!barrier_);
        side_->show();
        side_->raise();
    }
    if (barrier_) {
        barrier_->show();
        // Raised after the side card so that the barrier covers that too.
        barrier_->raise();
        barrier_->setFocus();
    }
    place();
}

void PlatformBulletinHost::place()
{
    if (side_) {
        // The window's width counts here, not the host's. makeSideCard() applies the same rule
        // when it measures the body, so a change to one belongs in the other.
        const int width = window()->width() >= 500 ? 320 : 260;
        side_->setFixedWidth(width);
        side_->adjustSize();
        // In a host 1000 px wide, a 320 px card stands at x = 12 in Arabic and at x = 668
        // otherwise.
        const int x = arabic_ ? sideEdge : this->width() - sideEdge - width;
        side_->move(x, sideTop);
    }
    if (barrier_) {
        barrier_->setGeometry(rect());
        // A host 1000 px wide gives the full 650, one of 500 gives 468 with 16 px free on each
        // side, and one of 100 gives 200, as the floor wins over the margin.
        const int width = std::min(modalWidth, std::max(this->width() - 32, 200));
        modalCard_->setFixedWidth(width);
        const int height
            = std::min({ modalHeight, modalCard_->sizeHint().height(), std::max(this->height() - 32, 120) });
        modalCard_->setFixedHeight(height);
        modalCard_->move((this->width() - width) / 2, (this->height() - height) / 2);
    }
}

QWidget *PlatformBulletinHost::makeSideCard(const ShownBulletin &bulletin)
{
    auto *card = new BulletinCard(this);
    card->setObjectName(QStringLiteral("bulletin-side"));
    card->setLayoutDirection(readingDirection(arabic_));
    const int width = window()->width() >= 500 ? 320 : 260;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 10, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    QLabel *title = bulletinTitle(bulletin.title, card, TextRole::titleSmall, "bulletin-side-title");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    auto *close = new QToolButton(card);
    close->setObjectName(QStringLiteral("bulletin-side-close"));
    close->setIconSize(QSize(18, 18));
    close->setIcon(glyphIcon(filledIcon("close"), 18, Theme::of(this).scheme.onSurfaceVariant));
    close->setToolTip(inlineText(arabic_, u"إغلاق الإعلان", u"Dismiss announcement"));
    close->setAccessibleName(close->toolTip());
    top->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(top);
    // The 24 taken off are the column's side margins, 14 and 10, so a 320 px card measures its
    // body for 296.
    column->addWidget(bulletinBody(bulletin.body, width - 24, sideBodyHeight, card, "bulletin-side-body"));
    // The identity is captured by value because bulletin refers to a local of redraw() that is
    // gone by the time of a click.
    connect(close, &QToolButton::clicked, this, [this, identity = bulletin.identity] {
        feed_->run(feed_->dismiss(identity), [](const ApiFailure &) {});
    });
    return card;
}

QWidget *PlatformBulletinHost::makeBarrier(const ShownBulletin &bulletin)
{
    auto *barrier = new BulletinBarrier(this);
    barrier->setLayoutDirection(readingDirection(arabic_));
    // As a child of the barrier, the card is hidden and deleted along with it.
    auto *card = new BulletinCard(barrier);
    card->setObjectName(QStringLiteral("bulletin-modal"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("bulletin-modal-icon"));
    icon->setPixmap(glyphIcon(filledIcon("campaign"), 30, Theme::of(this).platform.red).pixmap(30, 30));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(bulletinTitle(bulletin.title, card, TextRole::titleLarge, "bulletin-modal-title"), 1);
    column->addLayout(top);
    // Measured for the full 650 px card less its two margins of 24. When place() makes the card
    // narrower, the text wraps into more lines than were measured and the body scrolls.
    QPlainTextEdit *body = bulletinBody(bulletin.body, modalWidth - 48, 400, card, "bulletin-modal-body");
    column->addWidget(body, 1);
    auto *read = new QPushButton(inlineText(arabic_, u"اطلعت — إغلاق", u"Read — close"), card);
    read->setObjectName(QStringLiteral("bulletin-modal-read"));
    setButtonVariant(read, "filled");
    column->addWidget(read, 0, Qt::AlignTrailing);
    // Besides this button, a refresh takes the barrier away once the bulletin has expired or left
    // the feed.
    connect(read, &QPushButton::clicked, this, [this, identity = bulletin.identity] {
        feed_->run(feed_->dismiss(identity), [](const ApiFailure &) {});
    });
    return barrier;
}

} // namespace rarade

#include "moc_platform_bulletin_host.cpp"
