/*
 * Lays a picture of a window over it as a child widget and fades the picture out by the clock. A
 * fade begins either when it is made or, for a held picture, at release(); from then on advance()
 * sets the opacity from the time gone and arms the next step, until the time is up and the widget
 * deletes itself. The event filter on the window keeps the picture in front and fitted to it.
 */
#include "app/shell/theme_fade.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace rarade {

ThemeFade *ThemeFade::over(QWidget *window, const Clock &clock, TimerSource &timers, Start start)
{
    ThemeFade *previous = running(window);
    // The window as the user sees it at this moment, half-faded picture and all.
    QPixmap picture = window->grab();
    if (previous) {
        // Deletion waits for the event loop, so the old fade is still a child of the window for a
        // while; the mark makes running() pass over it.
        previous->finished_ = true;
        previous->hide();
        previous->deleteLater();
    }
    return new ThemeFade(window, std::move(picture), clock, timers, start);
}

ThemeFade *ThemeFade::running(const QWidget *window)
{
    for (ThemeFade *fade : window->findChildren<ThemeFade *>(Qt::FindDirectChildrenOnly)) {
        if (!fade->finished_) {
            return fade;
        }
    }
    return nullptr;
}

ThemeFade::ThemeFade(QWidget *window, QPixmap picture, const Clock &clock, TimerSource &timers, Start start)
    : QWidget(window)
    , picture_(std::move(picture))
    , clock_(clock)
    , timers_(timers)
    , start_(clock.elapsed())
{
    setObjectName(QStringLiteral("themeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    held_ = start == Start::held;
    // Whole, the picture hides every widget beneath it: they are not painted until it fades.
    setAttribute(Qt::WA_OpaquePaintEvent, held_);
    raise();
    show();
    if (!held_) {
        tick_ = timers_.start(step, [this] { advance(); });
    }
}

void ThemeFade::release()
{
    if (!held_ || finished_) {
        return;
    }
    held_ = false;
    // The picture is about to become translucent, so Qt must paint the widgets beneath it again.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    start_ = clock_.elapsed();
    update();
    tick_ = timers_.start(step, [this] { advance(); });
}

void ThemeFade::advance()
{
    const Milliseconds gone = clock_.elapsed() - start_;
    // After 60 of the 240 ms this gives 1 - 60/240 = 0.75; a step arriving late, at 300 ms, gives
    // -0.25, clamped to 0.
    opacity_ = std::clamp(1.0 - double(gone.count()) / double(duration.count()), 0.0, 1.0);
    if (gone >= duration) {
        finished_ = true;
        hide();
        deleteLater();
        return;
    }
    update();
    tick_ = timers_.start(step, [this] { advance(); });
}

void ThemeFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(0, 0, picture_);
}

bool ThemeFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            // The picture no longer covers the whole window.
            release();
        } else if (event->type() == QEvent::ChildAdded) {
            // A page added to the window stays beneath the picture.
            raise();
        }
    }
    return false;
}

} // namespace rarade

#include "moc_theme_fade.cpp"
