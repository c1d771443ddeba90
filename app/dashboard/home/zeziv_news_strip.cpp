/*
 * Draws a band of news titles that run sideways, and rebuilds its widgets from the ticker's rows
 * whenever these change. The ticker emits changed, redraw() measures the titles and makes the
 * outer widgets, and place() fills the area between the icon and the pause button with either a
 * moving pair of copies or one scrollable row. Pause and hover also go through redraw(), while a
 * resize of the area needs only place(). copy() reads the widths_ and total_ that redraw()
 * measured, so redraw() has to run first for a new set of rows.
 */
#include "app/dashboard/home/zeziv_news_strip.h"

#include "app/core/task.h"
#include "app/native/public_link.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace rarade {

namespace {

TextStyle bandStyle()
{
    return TextStyle { .size = 14, .weight = 600, .color = DesktopPalette {}.onBrand() };
}

// A button drawn flat on the band, its text in the band's ink.
QString bandButtonStyle()
{
    return QStringLiteral("QToolButton { color: %1; border: none; }")
        .arg(cssColor(DesktopPalette {}.onBrand()));
}

} // namespace

ZezivNewsStrip::ZezivNewsStrip(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , ticker_(new ZezivNewsTicker(context, this))
{
    setObjectName(QStringLiteral("zeziv-news-strip"));
    setFixedHeight(52);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#zeziv-news-strip { background: %1; border-radius: 12px; }")
                      .arg(cssColor(DesktopPalette {}.newsBand())));
    setLayoutDirection(context.direction());
    // redraw() casts the widget's layout to QHBoxLayout, so this one must exist before the first
    // call. The first redraw shows the empty text, and connecting before load() means no answer is
    // missed.
    new QHBoxLayout(this);
    connect(ticker_, &PageController::changed, this, &ZezivNewsStrip::redraw);
    redraw();
    ticker_->load();
}

// Decides between the two forms that place() builds. Any one of pause, hover, reduced motion or an
// empty list is enough to hold the titles still.
bool ZezivNewsStrip::moving() const
{
    return !paused_ && !hovered_ && !Theme::of(this).reducedMotion && ticker_->rows().rowCount() > 0;
}

void ZezivNewsStrip::setPaused(bool paused)
{
    paused_ = paused;
    redraw();
}

void ZezivNewsStrip::setHovered(bool hovered)
{
    // Unlike setPaused(), this ignores a repeated value. A redraw makes a new area under the
    // mouse, and if that area reports its own Enter, the check keeps it from causing another
    // redraw.
    if (hovered_ != hovered) {
        hovered_ = hovered;
        redraw();
    }
}

bool ZezivNewsStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Deferred: the area is drawn again inside.
        const bool entering = event->type() == QEvent::Enter;
        QMetaObject::invokeMethod(
            this, [this, entering] { setHovered(entering); }, Qt::QueuedConnection);
    }
    if (watched == area_ && event->type() == QEvent::Resize) {
        // The title widths don't depend on the area's width, so only the contents are laid again
        // and nothing is measured.
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void ZezivNewsStrip::open(const QString &link)
{
    // The request can outlast the strip. The raw context pointer leads into this object, so the
    // failure handler may use it only after self has proved to be alive.
    QPointer<ZezivNewsStrip> self(this);
    const PageContext *context = &context_;
    const QString failed = context_.strings()(QStringLiteral("openSourceFailed"));
    ticker_->run(openPublicLink(link), [self, context, failed](const Error &) {
        if (self) {
            context->notice(self, failed);
        }
    });
}

// Builds one row of title buttons, total_ pixels wide, with button widths taken from widths_ by
// row index. The two lists must therefore match, which holds because redraw() measures again on
// each change of the rows.
QWidget *ZezivNewsStrip::copy(QWidget *parent, bool second)
{
    auto *row = new QWidget(parent);
    // The row runs left to right in both languages, since place() positions the copies by x from
    // the left edge. Each button still takes the page's direction for its own text.
    row->setLayoutDirection(Qt::LeftToRight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QFont font = Theme::of(this).font(bandStyle());
    const RecordListModel &items = ticker_->rows();
    for (int i = 0; i < items.rowCount(); ++i) {
        const QString link = items.value(i, "source_url").toString();
        auto *button = new QToolButton(row);
        button->setObjectName(QStringLiteral("zeziv-news-item"));
        button->setText(QStringLiteral("◆  ") + items.value(i, "title").toString());
        button->setLayoutDirection(context_.direction());
        button->setFont(font);
        button->setAutoRaise(true);
        button->setStyleSheet(bandButtonStyle());
        button->setFixedWidth(widths_[size_t(i)]);
        // The second copy repeats the same links, so it stays out of the focus order and the
        // keyboard meets each title once.
        if (second) {
            button->setAccessibleName(QString());
            button->setFocusPolicy(Qt::NoFocus);
        }
        connect(button, &QToolButton::clicked, this, [this, link] { open(link); });
        layout->addWidget(button);
    }
    // Takes up the rest when the titles are narrower than the row: titles of 500 pixels in a row
    // of 900 leave 400 blank at the end.
    layout->addStretch(1);
    row->setFixedWidth(total_);
    return row;
}

void ZezivNewsStrip::redraw()
{
    const bool arabic = context_.isArabic();
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    // Taking the area away from under the mouse sends it a leave that the mouse never made.
    if (area_) {
        area_->removeEventFilter(this);
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Both widgets were deleted with the layout's items, box_ as a child of area_. Without the
    // reset, place() would delete box_ a second time.
    area_ = nullptr;
    box_ = nullptr;
    layout->setContentsMargins(12, 0, 12, 0);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("zeziv-news-icon"));
    icon->setPixmap(glyphIcon(filledIcon("campaign"), 22, DesktopPalette {}.onBrand()).pixmap(22, 22));
    icon->setToolTip(ticker_->status().value_or(
        inlineText(arabic, "التحديث التلقائي للتشريعات", "Automatic legislation updates")));
    layout->addWidget(icon);
    const RecordListModel &items = ticker_->rows();
    if (items.rowCount() == 0) {
        // Stopped rather than paused, so that the next titles to arrive start their run from the
        // beginning.
        if (motion_) {
            motion_->stop();
        }
        auto *empty = new UserText(ticker_->attention()
                ? inlineText(arabic, "تعذر تحديث الأخبار التشريعية", "Legislative news unavailable")
                : inlineText(arabic, "أحدث التشريعات • لا توجد أخبار جديدة خلال آخر 30 يوماً",
                    "Latest legislation • No new items in the last 30 days"),
            bandStyle(), this);
        empty->setObjectName(QStringLiteral("zeziv-news-empty"));
        // One line, cut by the band's width rather than widening it.
        empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(empty, 1);
    } else {
        const QFontMetricsF metrics(Theme::of(this).font(bandStyle()));
        widths_.clear();
        int sum = 0;
        for (int i = 0; i < items.rowCount(); ++i) {
            // The text is rounded up so that no title loses a fraction of a pixel, and the mark
            // that copy() puts before it has to fit in the added 56. A title measuring 200.3 gets
            // 201 + 56 = 257.
            widths_.push_back(
                int(std::ceil(metrics.horizontalAdvance(items.value(i, "title").toString()))) + 56);
            sum += widths_.back();
            ++layouts_;
        }
        total_ = sum;
        area_ = new QWidget(this);
        area_->setObjectName(QStringLiteral("zeziv-news-area"));
        area_->installEventFilter(this);
        layout->addWidget(area_, 1);
        auto *pause = new QToolButton(this);
        pause->setObjectName(QStringLiteral("zeziv-news-pause"));
        pause->setAutoRaise(true);
        // Drawn as text: the office's icon set carries no pause or play mark.
        pause->setText(paused_ ? QStringLiteral("▶") : QStringLiteral("❚❚"));
        pause->setFont(Theme::of(this).font(bandStyle()));
        pause->setStyleSheet(bandButtonStyle());
        pause->setToolTip(paused_ ? inlineText(arabic, "متابعة الحركة", "Resume")
                                  : inlineText(arabic, "إيقاف الحركة مؤقتًا", "Pause"));
        // Queued because setPaused() redraws and so deletes this very button, which must not
        // happen while its click is still being delivered.
        connect(pause, &QToolButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { setPaused(!paused_); }, Qt::QueuedConnection);
        });
        layout->addWidget(pause);
    }
    // Independent of the rows: the button appears beside the empty text as well as beside running
    // titles.
    if (ticker_->attention()) {
        auto *refresh = new QToolButton(this);
        refresh->setObjectName(QStringLiteral("zeziv-news-refresh"));
        refresh->setAutoRaise(true);
        refresh->setIcon(glyphIcon(filledIcon("refresh"), 20, DesktopPalette {}.onBrand()));
        refresh->setToolTip(ticker_->status().value_or(context_.strings()(QStringLiteral("retry"))));
        connect(refresh, &QToolButton::clicked, ticker_, &ZezivNewsTicker::load);
        layout->addWidget(refresh);
    }
    // Gives the area its width at once, as place() reads it on the next line.
    layout->activate();
    place();
}

// Lays the copies into the area: two side by side while moving, else one scrollable row.
void ZezivNewsStrip::place()
{
    if (!area_) {
        return;
    }
    const int available = std::max(1, area_->width());
    // A copy is never narrower than the area. Otherwise two short copies could not cover it
    // through a whole run, and a gap would pass by.
    const int total = std::max(total_, available);
    delete box_;
    box_ = nullptr;
    const bool move = moving();
    if (move) {
        auto *clip = new QWidget(area_);
        clip->setGeometry(area_->rect());
        box_ = clip;
        auto *inner = new QWidget(clip);
        inner->setObjectName(QStringLiteral("zeziv-news-motion"));
        // copy() takes its row width from total_, so the widened value is lent to it and the
        // measured sum put back. Keeping the wider value would stop the row from shrinking when
        // the area does.
        const int saved = total_;
        total_ = total;
        QWidget *first = copy(inner, false);
        QWidget *second = copy(inner, true);
        total_ = saved;
        first->setGeometry(0, 0, total, area_->height());
        second->setGeometry(total, 0, total, area_->height());
        inner->resize(2 * total, area_->height());
        if (!motion_) {
            motion_ = new QVariantAnimation(this);
            motion_->setStartValue(0.0);
            motion_->setEndValue(1.0);
            motion_->setDuration(40'000);
            motion_->setLoopCount(-1);
        }
        disconnect(motion_, &QVariantAnimation::valueChanged, nullptr, nullptr);
        // The pair slides right from -total to 0. With a total of 1800, a value of 0.25 puts it at
        // -1350. At 0 the second copy fills the view and at 1 the first does, and as they look
        // alike the loop has no visible jump. With inner as the context, the connection ends when
        // the box is deleted.
        connect(motion_, &QVariantAnimation::valueChanged, inner, [inner, total](const QVariant &value) {
            inner->move(int(std::lround((value.toDouble() - 1) * total)), 0);
        });
        // Puts the new pair where the animation already stands, so a rebuild doesn't show it at
        // the wrong place until the next tick.
        inner->move(int(std::lround((motion_->currentValue().toDouble() - 1) * total)), 0);
        clip->show();
        // The property remembers the total that a new timing was last queued for, so a rebuild at
        // the same width doesn't restart the run.
        if (motion_->property("total").toInt() != total) {
            motion_->setProperty("total", total);
            // After this frame, so a frame never re-times the run it is part of.
            QPointer<QVariantAnimation> motion(motion_);
            QMetaObject::invokeMethod(
                this,
                [this, motion, total] {
                    if (!motion || !isVisible()) {
                        return;
                    }
                    motion->stop();
                    motion->setDuration(zeziv_ticker::motionMs(total));
                    // Asked again because a pause or a hover may have come in since the call was
                    // queued.
                    if (moving()) {
                        motion->start();
                    }
                },
                Qt::QueuedConnection);
        }
        if (motion_->state() != QAbstractAnimation::Running) {
            motion_->start();
        }
    } else {
        if (motion_) {
            // Paused rather than stopped, so the titles go on from the same place when they move
            // again.
            motion_->pause();
        }
        auto *scroll = new QScrollArea(area_);
        scroll->setObjectName(QStringLiteral("zeziv-news-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setStyleSheet(QStringLiteral("background: transparent;"));
        // In the middle of the band's height, as the moving copies are.
        scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int saved = total_;
        total_ = total;
        scroll->setWidget(copy(scroll, false));
        total_ = saved;
        scroll->setGeometry(area_->rect());
        box_ = scroll;
        scroll->show();
    }
}

} // namespace rarade
