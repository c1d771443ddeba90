#pragma once

#include "app/dashboard/home/zeziv_news_ticker.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace rarade {

// The band under the home's header: the titles running across, a pause, and a retry when the sync
// needs attention.
class ZezivNewsStrip : public QWidget {
    Q_OBJECT
public:
    ZezivNewsStrip(const PageContext &context, QWidget *parent = nullptr);

    ZezivNewsTicker &ticker() const { return *ticker_; }
    QVariantAnimation *motion() const { return motion_; }
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    void setHovered(bool hovered);
    // Title layouts made so far: only a redraw makes them, never a frame.
    int layouts() const { return layouts_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    bool moving() const;
    void place();
    QWidget *copy(QWidget *parent, bool second);
    void open(const QString &link);

    PageContext context_;
    ZezivNewsTicker *ticker_;
    QVariantAnimation *motion_ = nullptr;
    QWidget *area_ = nullptr;
    QWidget *box_ = nullptr;
    bool paused_ = false;
    bool hovered_ = false;
    int total_ = 0;
    int layouts_ = 0;
    std::vector<int> widths_;
};

} // namespace rarade
