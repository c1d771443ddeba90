#pragma once

#include "app/core/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>

class QLabel;
class QWidget;

// The transient notice at the foot of a window: each text stays five seconds unless told otherwise,
// and texts shown in quick succession wait their turn.
namespace rarade {

class NoticeBoard : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kShownFor { 5 };

    // The board of `window`, made on first use (a child of the window, so it goes with it). The
    // timer source is taken only when the board is made.
    static NoticeBoard *of(QWidget *window, TimerSource &timers = TimerSource::system());

    void show(const QString &text, std::chrono::milliseconds duration = kShownFor);
    // The text on screen (empty when none) and the texts waiting after it.
    QString current() const;
    QStringList waiting() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoticeBoard(QWidget *window, TimerSource &timers);
    void showNext();
    void place();

    QPointer<QWidget> window_;
    TimerSource &timers_;
    QLabel *label_;
    struct Waiting {
        QString text;
        std::chrono::milliseconds duration;
    };
    QList<Waiting> queue_;
    TimerHandle timer_;
};

namespace forms {
// Shows `text` as the notice of the window that holds `context`.
void notice(QWidget *context, const QString &text);
} // namespace forms

} // namespace rarade
