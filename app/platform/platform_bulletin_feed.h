#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace rarade {

// A bulletin as the overlay draws it: the revision it is, and its title and body (empty when
// missing or not a text).
struct ShownBulletin {
    QString identity;
    QString title;
    QString body;
};

// The feed and the dismissals behind the overlay; the overlay redraws on changed().
class PlatformBulletinFeed : public PageController {
    Q_OBJECT
public:
    explicit PlatformBulletinFeed(PageContext context, QObject *parent = nullptr);

    // Taken once: a preview's placeholder server, or a client without a token, reads nothing.
    void start();
    // One refresh; a tick during one is lost. Failures keep what is shown.
    Task<> load();
    // Hides the bulletin of this identity at once, then keeps its dismissal in the vault.
    Task<> dismiss(QString identity);

    bool reads() const { return reads_; }
    bool busy() const { return busy_; }
    // The bulletin of placement ("modal", "side") drawn now.
    std::optional<ShownBulletin> shown(const char *placement) const;

private:
    void tick();

    std::vector<Json> bulletins_;
    QSet<QString> dismissed_;
    bool busy_ = false;
    bool started_ = false;
    bool reads_ = false;
    TimerHandle timer_;
};

} // namespace rarade
