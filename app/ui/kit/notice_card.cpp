/*
 * Draws a notice card: journey icon, title, optional text, then a read tick, a pulsing mark of
 * importance and a chevron as they apply. The constructor turns its arguments into child widgets
 * once, so a new read state needs a new card; paintEvent() draws the sheet, shadow and start bar
 * behind them. PriorityPulse runs by itself: a timer starts its animation again and again while
 * the mark is visible and motion is allowed, and each frame repaints it.
 */
#include "app/ui/kit/notice_card.h"

#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace rarade {

EndChevron::EndChevron(double size, QColor colour, QWidget *parent)
    : QWidget(parent)
    , size_(size)
    , colour_(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize EndChevron::sizeHint() const
{
    const int s = int(std::ceil(size_));
    return { s, s };
}

// Read at each paint rather than stored, and points to the end side: left in a right-to-left
// layout.
QString EndChevron::glyphName() const
{
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                : QStringLiteral("chevron_right");
}

void EndChevron::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintGlyph(painter, rect(), IconGlyph { glyphName(), IconStyle::filled }, size_, colour_);
}

// Without a given timer source the system's is used; a given one is kept as a pointer and must
// outlive the mark.
PriorityPulse::PriorityPulse(QWidget *parent, TimerSource *timers)
    : QWidget(parent)
    , timers_(timers ? timers : &TimerSource::system())
    , animation_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(runMs);
    // Only the mark is redrawn on each frame.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAccessibleName(Strings(locale())(QStringLiteral("importantMark")));
}

// The pending timer's callback holds a bare this, so it must not outlive the object.
PriorityPulse::~PriorityPulse()
{
    timer_.cancel();
}

// One run rises and falls: 0.18 at t = 0, 0.68 at 0.5 and 0.18 again at 1, so a run ends where
// rest begins and there is no jump.
double PriorityPulse::glowOpacity(double t)
{
    return 0.5 * std::sin(std::numbers::pi * t) + 0.18;
}

// The same half sine: 2 at both ends and 8 in the middle, which makes the reach in paintEvent() go
// from 11 to 17 and back.
double PriorityPulse::glowBlur(double t)
{
    return 6 * std::sin(std::numbers::pi * t) + 2;
}

// Between runs 0 is returned instead of the animation's last value, so rest is painted as the
// start of a run.
double PriorityPulse::value() const
{
    if (animation_->state() != QAbstractAnimation::Running) {
        return 0;
    }
    return animation_->currentValue().toDouble();
}

bool PriorityPulse::animating() const
{
    return animation_->state() == QAbstractAnimation::Running;
}

bool PriorityPulse::motionAllowed() const
{
    const Theme &theme = Theme::of(this);
    return !theme.reducedMotion && !theme.accessibleNavigation;
}

void PriorityPulse::stop()
{
    timer_.cancel();
    animation_->stop();
    update();
}

void PriorityPulse::run()
{
    // start() does nothing on an animation still running, so it is stopped first.
    animation_->stop();
    animation_->start();
    // Each run books the next one, counted from its own start; stop() breaks the chain by
    // cancelling the timer.
    timer_ = timers_->start(Milliseconds(periodMs), [this] { run(); });
}

// Goes through stop() first, so two chains of timers can't run side by side, and a hidden mark or
// motion switched off leaves the glow at rest.
void PriorityPulse::restart()
{
    stop();
    if (isVisible() && motionAllowed()) {
        run();
    }
}

void PriorityPulse::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restart();
}

// Nothing ticks while hidden; showEvent() begins a new run at once.
void PriorityPulse::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stop();
}

void PriorityPulse::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        restart();
    }
    if (event->type() == QEvent::LocaleChange) {
        setAccessibleName(Strings(locale())(QStringLiteral("importantMark")));
    }
}

void PriorityPulse::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::of(this).dark;
    const QColor red = QColor::fromRgba(dark ? 0xFFFF767C : 0xFFB31325);
    const double t = value();
    const QPointF centre = QRectF(rect()).center();
    const double reach = 9 + glowBlur(t);
    QRadialGradient glow(centre, reach);
    QColor inner = red;
    inner.setAlphaF(float(glowOpacity(t)));
    QColor outer = red;
    outer.setAlpha(0);
    glow.setColorAt(0.45, inner);
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, reach, reach);
    paintGlyph(painter, rect(), roundedIcon("priority_high"), 20, red);
}

namespace {

// For the notifications journey only; other journeys' icons take the theme's primary colour.
const QRgb readTint = 0xFFAB5865;
const QRgb unreadTint = 0xFFFF4050;

} // namespace

// read has three cases: true mutes the texts and adds the tick; false and nullopt both look
// unread, but only a given value gives the icon an accessible name here, and only in the
// notifications journey.
RaradeNoticeCard::RaradeNoticeCard(const QString &title, const QString &text, const QString &journey,
    bool important, std::optional<bool> read, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , read_(read)
    , onTap_(std::move(onTap))
{
    const Theme &theme = Theme::of(parent);
    const bool notifications = journey == u"notifications";
    const bool isRead = read.value_or(false);
    if (notifications) {
        icon_ = new JourneyIcon(journey, filledIcon("notifications_active"),
            QColor::fromRgba(isRead ? readTint : unreadTint), 34, this);
        if (read) {
            icon_->setAccessibleName(
                Strings(QLocale())(*read ? QStringLiteral("noticeRead") : QStringLiteral("noticeUnread")));
        }
    } else {
        icon_ = new JourneyIcon(journey, filledIcon("description"), theme.scheme.primary, 34, this);
    }
    icon_->setObjectName(QStringLiteral("icon"));

    auto *row = new QHBoxLayout(this);
    // The start bar takes 3; the card keeps 7 below for its shadow.
    row->setContentsMargins(3 + 14, 12, 14, 12 + 7);
    row->setSpacing(12);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    pieces_.push_back(icon_);

    auto *texts = new QWidget(this);
    texts->setObjectName(QStringLiteral("texts"));
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *titleLabel = new MeasuredLabel(title, texts);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setFont(theme.font(TextStyle { .size = 18, .weight = 800, .height = 1.25 }));
    tint(titleLabel,
        isRead ? mixed(theme.scheme.onSurface, DesktopPalette {}.shade(), 0.35) : theme.scheme.onSurface);
    column->addWidget(titleLabel);
    if (!text.isEmpty()) {
        auto *line = new MeasuredLabel(text, texts);
        line->setObjectName(QStringLiteral("text"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setFont(theme.font(TextStyle { .weight = 600 }));
        QPalette p = line->palette();
        p.setColor(
            QPalette::WindowText, isRead ? QColor::fromRgba(0xFF8A8F98) : theme.scheme.onSurfaceVariant);
        line->setPalette(p);
        column->addWidget(line);
    }
    row->addWidget(texts, 1);
    pieces_.push_back(texts);

    if (isRead) {
        auto *tick = new GlyphIcon(filledIcon("done_all"), 16, theme.scheme.primary, this);
        tick->setObjectName(QStringLiteral("tick"));
        row->addWidget(tick, 0, Qt::AlignVCenter);
        pieces_.push_back(tick);
    }
    if (important) {
        auto *pulse = new PriorityPulse(this);
        pulse->setObjectName(QStringLiteral("pulse"));
        row->addWidget(pulse, 0, Qt::AlignVCenter);
        pieces_.push_back(pulse);
    }
    // Without a handler there is neither chevron nor hand cursor, and mouseReleaseEvent() does
    // nothing.
    if (onTap_) {
        auto *chevron = new EndChevron(20, theme.scheme.onSurfaceVariant, this);
        chevron->setObjectName(QStringLiteral("chevron"));
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        pieces_.push_back(chevron);
        setCursor(Qt::PointingHandCursor);
    }
}

QList<QWidget *> RaradeNoticeCard::pieces() const
{
    return pieces_;
}

void RaradeNoticeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    // A widget of 300 by 80 gives a sheet of 298 by 71: 1 off each side and 7 more below.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1 - 7);
    const QColor sheet = theme.paletteOrDefault().sheet();
    OfficeBox box;
    box.corners = Corners::all(14);
    box.border = Side { theme.scheme.outline, 1 };
    if (read_.value_or(false)) {
        box.color = sheet;
    } else {
        box.gradient = BoxGradient { { sheet, over(withAlpha(QColor::fromRgba(0xFFA81728), 14), sheet) },
            BoxGradient::Direction::vertical };
    }
    const double elevation = theme.dark ? 6 : 3;
    box.shadows = { { DesktopPalette {}.shade(40), QPointF(0, elevation / 2), elevation } };
    box.rim = false;
    box.paint(painter, r, layoutDirection());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar is a plain rectangle; the clip rounds its ends to the card's corners.
    painter.setClipPath(roundedPath(r, resolveCorners(box.corners, layoutDirection())));
    // Mirrored for right-to-left: in a width of 300 the bar moves from x = 1 to 296, along the
    // other edge.
    const QRect bar = QStyle::visualRect(
        layoutDirection(), rect(), QRect(int(r.left()), int(r.top()), 3, int(r.height())));
    painter.fillRect(bar, QColor::fromRgba(theme.dark ? 0xFFF24C59 : 0xFFA81728));
    painter.restore();
}

void RaradeNoticeCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release inside the card, so dragging off before letting go cancels the tap.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTap_();
    }
}

} // namespace rarade

#include "moc_notice_card.cpp"
