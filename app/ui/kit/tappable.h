#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace rarade {

// A piece that runs its action when tapped: a press and release of the left button inside it.
// Rows, cards and lines that open something are made of it rather than each catching the release.
template<class Base> class Tappable : public Base {
public:
    Tappable(std::function<void()> onTap, QWidget *parent)
        : Base(parent)
        , onTap_(std::move(onTap))
    {
        this->setCursor(Qt::PointingHandCursor);
    }

    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

protected:
    // Runs the action as a tap does, for the keys a piece takes as a tap.
    void tap()
    {
        if (onTap_) {
            onTap_();
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint())) {
            tap();
        }
    }

private:
    std::function<void()> onTap_;
};

} // namespace rarade
