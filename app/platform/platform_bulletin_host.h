#pragma once

#include "app/platform/platform_bulletin_feed.h"

#include <QString>
#include <QWidget>

class QPushButton;

// The platform's announcements over the page area of every signed-in shell: the feed read at the
// first show and every 30 s, a side card and a modal card with its barrier drawn over the page, and
// each revision dismissed for good in the vault.
namespace rarade {

class PlatformBulletinHost : public QWidget {
    Q_OBJECT
public:
    explicit PlatformBulletinHost(const PageContext &context, QWidget *parent = nullptr);

    // Takes child (the page area) in place of the one before, which goes.
    void setChild(QWidget *child);
    QWidget *child() const { return child_; }
    // The shell keeps its hosts across a language switch: the cards follow the new face.
    void setArabic(bool arabic);
    bool arabic() const { return arabic_; }

    PlatformBulletinFeed &feed() const { return *feed_; }
    // Null while nothing of that kind is drawn.
    QWidget *sideCard() const { return side_; }
    QWidget *barrier() const { return barrier_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    void place();
    QWidget *makeSideCard(const ShownBulletin &bulletin);
    QWidget *makeBarrier(const ShownBulletin &bulletin);

    PageContext context_;
    PlatformBulletinFeed *feed_;
    QWidget *child_ = nullptr;
    QWidget *side_ = nullptr;
    QWidget *barrier_ = nullptr;
    QWidget *modalCard_ = nullptr;
    QString sideShown_;
    QString modalShown_;
    bool arabic_;
    bool shown_ = false;
};

} // namespace rarade
