#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;

// The platform's announcements over the page area of every signed-in shell: the feed read at the
// first show and every 30 s, a side card and a modal card with its barrier drawn over the page, and
// each revision dismissed for good in the vault.
namespace rarade {

// The feed and the dismissals behind the overlay; the overlay redraws on changed().
class PlatformBulletinFeed : public PageController {
    Q_OBJECT
public:
    explicit PlatformBulletinFeed(PageContext context, QObject *parent = nullptr);

    // Taken once: a preview's placeholder server, or a client without a token, reads nothing.
    void start();
    // One refresh; a tick during one is lost. Failures keep what is shown.
    Task<> load();
    // Hides bulletin at once, then keeps its dismissal in the vault.
    Task<> dismiss(Json bulletin);

    bool reads() const { return reads_; }
    bool busy() const { return busy_; }
    // The bulletin of placement ("modal", "side") drawn now.
    std::optional<Json> shown(const char *placement) const;

private:
    void tick();

    std::vector<Json> bulletins_;
    QSet<QString> dismissed_;
    bool busy_ = false;
    bool started_ = false;
    bool reads_ = false;
    TimerHandle timer_;
};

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
    QWidget *makeSideCard(const Json &bulletin);
    QWidget *makeBarrier(const Json &bulletin);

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
