#pragma once

#include "app/core/clock.h"

#include <QPixmap>
#include <QWidget>

// The picture of a window as it stood before a change of theme, laid over the window and fading out,
// so that the new colours blend in instead of jumping. It lets every click through to the page below
// and removes itself once it has faded. A held picture stays whole until it is released: the new
// colours are put in beneath it over several turns, and nothing beneath it is painted meanwhile.
namespace rarade {

class ThemeFade : public QWidget {
    Q_OBJECT

public:
    static constexpr Milliseconds duration { 240 };
    // Between two steps of the fade: about sixty a second, and a whole number of them in the fade.
    static constexpr Milliseconds step { 15 };

    enum class Start { now, held };

    // Grabs window as it is shown now (a fade still running over it included, which then goes) and
    // lays the picture over it. The clock and timers drive the fade; both outlive the window.
    static ThemeFade *over(
        QWidget *window, const Clock &clock, TimerSource &timers, Start start = Start::now);
    // The fade running over window, or null.
    static ThemeFade *running(const QWidget *window);

    // A held picture begins to fade from here; a fading one goes on as it was.
    void release();
    bool held() const { return held_; }
    qreal opacity() const { return opacity_; }
    const QPixmap &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeFade(QWidget *window, QPixmap picture, const Clock &clock, TimerSource &timers, Start start);
    void advance();

    QPixmap picture_;
    const Clock &clock_;
    TimerSource &timers_;
    Milliseconds start_;
    qreal opacity_ = 1;
    bool finished_ = false;
    bool held_ = false;
    TimerHandle tick_;
};

} // namespace rarade
