#pragma once

#include "app/core/task.h"
#include "app/platform/platform_records.h"
#include "app/ui/page/page_controller.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

// The health of the platform's servers behind the owner's "platformServers": a card per server
// with its disk, memory, load, uptime and services, then the cloud storage panel, read again every
// minute while the page is open.
namespace rarade {

struct PlatformColours;

namespace service_status {
// The words of a server's or service's state, and its colour among the console's.
QString text(const QString &status, bool arabic);
QColor colour(const QString &status, const PlatformColours &colours);
// Server cards side by side: two from 1,100 wide, else one.
int columns(int width);
} // namespace service_status

class PlatformServersController : public PageController {
    Q_OBJECT
public:
    explicit PlatformServersController(PageContext context, QObject *parent = nullptr);
    // The first refresh and the minute's timer, once.
    void start();
    // One refresh, unless one is under way.
    void refresh();
    const std::optional<PlatformMetrics> &record() const { return record_; }
    const QString &error() const { return error_; }
    bool loading() const { return loading_; }

private:
    // Who asked: an answer for another user, server, office or token is dropped.
    struct Asker {
        QString user;
        QString server;
        QString office;
        std::optional<QString> token;
        bool operator==(const Asker &) const = default;
    };
    Asker asker() const;
    Task<> load(Asker asked);
    Task<> tick();

    std::optional<PlatformMetrics> record_;
    QString error_;
    bool loading_ = false;
    bool started_ = false;
};

class PlatformServersPage : public QWidget {
    Q_OBJECT
public:
    // alertsExpanded: the storage panel's sample upload alerts start open.
    PlatformServersPage(const PageContext &context, bool alertsExpanded, QWidget *parent = nullptr);
    PlatformServersController &controller() const { return *controller_; }
    QPushButton *refreshButton() const { return refresh_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *host(const ServerState &server, QWidget *parent) const;
    QWidget *datum(const QString &value, const QString &label, QWidget *parent) const;

    PageContext context_;
    bool alertsExpanded_;
    PlatformServersController *controller_;
    QPushButton *refresh_;
    QProgressBar *busy_;
    QLabel *error_;
    QScrollArea *body_ = nullptr;
};

} // namespace rarade
