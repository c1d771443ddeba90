#pragma once

#include "app/core/clock.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The card of one notification or notice, and the pulsing mark of an important item.
namespace rarade {

class JourneyIcon;

// A chevron that points towards the end edge: left in right-to-left layouts, right otherwise.
class EndChevron : public QWidget {
    Q_OBJECT
public:
    EndChevron(double size, QColor colour, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The glyph drawn for the direction in force.
    QString glyphName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double size_;
    QColor colour_;
};

// The mark of an important item: an exclamation icon whose glow swells and fades once every 4
// seconds, still under reduced motion or accessible navigation.
class PriorityPulse : public QWidget {
    Q_OBJECT
public:
    static constexpr int runMs = 1400;
    static constexpr int periodMs = 4000;

    explicit PriorityPulse(QWidget *parent = nullptr, TimerSource *timers = nullptr);
    ~PriorityPulse() override;

    static double glowOpacity(double t);
    static double glowBlur(double t);
    // The animation value drawn now.
    double value() const;
    bool animating() const;
    bool timerArmed() const { return timer_.isActive(); }
    QSize sizeHint() const override { return { 36, 36 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

public slots:
    // The display settings changed (reduced motion, accessible navigation): start again or stand still.
    void restart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool motionAllowed() const;
    void stop();
    void run();

    TimerSource *timers_;
    QVariantAnimation *animation_;
    TimerHandle timer_;
};

// One notification or notice: its artwork, title and text, the read and important marks, and a
// chevron when it opens something.
class RaradeNoticeCard : public QWidget {
    Q_OBJECT
public:
    RaradeNoticeCard(const QString &title, const QString &text, const QString &journey, bool important,
        std::optional<bool> read, std::function<void()> onTap, QWidget *parent = nullptr);

    JourneyIcon *icon() const { return icon_; }
    // The pieces of the row from the start edge to the end edge, as laid out.
    QList<QWidget *> pieces() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<bool> read_;
    std::function<void()> onTap_;
    JourneyIcon *icon_;
    QList<QWidget *> pieces_;
};

} // namespace rarade
