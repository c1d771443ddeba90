#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/url.h"
#include "app/dashboard/home/home_header_answer.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

// The picture on the home's banner: the office's own header when it has one, else the platform's,
// else the built-in artwork; read again every minute, on every return to the foreground and as soon
// as this client saved a new one.
namespace rarade {

class AppSession;

// The count of header pictures this client saved: every shown header reloads when it rises. One
// for the process, since any page may save and every banner must follow.
class HomeHeaderRevision : public QObject {
    Q_OBJECT
public:
    int value() const { return value_; }
    void raise();

signals:
    void changed(int value);

private:
    int value_ = 0;
};

HomeHeaderRevision &homeHeaderRevision();

namespace home_header_image {

inline constexpr qint64 kMaxImageBytes = 4'000'000;
// The ground behind a picture that does not fill the banner.
inline constexpr QRgb kNearBlack = 0xFF101214;

// The "version" query of a header read: only once a version has been received.
std::optional<url::QueryItems> versionQuery(qint64 version);

// An answer's picture: its bytes, and the image they decode to (null when they do not).
struct Picture {
    std::optional<QByteArray> bytes;
    QImage image;
};

// Where a picture of this size is drawn in area: filling and cropped ("cover") or whole, centred.
QRectF fitted(const QSizeF &image, const QRectF &area, const QString &fit);

// The header state of one banner: the picture shown, its fit, and the versions the next read sends.
class HeaderImageController : public PageController {
    Q_OBJECT
public:
    HeaderImageController(PageContext context, AppSession &session, QObject *parent = nullptr);

    // At the first show: the minute's reload, the revision, the foreground, and a first load.
    void start();
    // One reload, dropped when a newer one starts; it never fails.
    void load();
    // Another account's picture: the one shown is forgotten and both versions are read afresh.
    void setSession(AppSession &session);
    AppSession &session() const { return *session_; }

    const std::optional<QByteArray> &bytes() const { return bytes_; }
    // Null when there are no bytes or they do not decode: the artwork shows.
    const QImage &image() const { return image_; }
    const QString &fit() const { return fit_; }
    qint64 officeVersion() const { return officeVersion_; }
    qint64 platformVersion() const { return platformVersion_; }
    int generation() const { return generation_; }
    // Pictures decoded so far.
    int decodes() const { return decodes_; }
    // Loads ended, whatever their outcome.
    int loadsEnded() const { return loadsEnded_; }
    bool started() const { return started_; }

private:
    // The answer of GET path with the version shown; none when the read failed.
    Task<std::optional<Json>> read(QString path, qint64 version);
    Task<> fetch(int generation);
    Task<> fetchOnce(int generation);
    // The answer's text of a picture is megabytes: it is turned into bytes and the image on a
    // worker, and the answer is freed there.
    Task<Picture> decode(Json answer);
    void armReload();
    void applicationState(Qt::ApplicationState state);

    AppSession *session_;
    std::optional<QByteArray> bytes_;
    QImage image_;
    QString fit_ = QStringLiteral("contain");
    int loadsEnded_ = 0;
    int generation_ = 0;
    qint64 platformVersion_ = -1;
    qint64 officeVersion_ = -1;
    int decodes_ = 0;
    bool started_ = false;
    bool background_ = false;
    TimerHandle reload_;
};

} // namespace home_header_image

// The shade over a banner's picture, darkest at one edge (where its text stands) and clear from
// `reach` (a fraction of the width) on; the mouse goes through it.
class HomeHeaderShade : public QWidget {
public:
    HomeHeaderShade(QWidget *parent, Qt::Edge darkEdge, QColor dark, qreal reach);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Edge darkEdge_;
    QColor dark_;
    qreal reach_;
};

// The banner's picture for a session: the artwork covering the area ("dashboard-oman-hero") until
// a picture arrives, then the picture by its fit on a near-black ground ("shared-home-header-image").
class SharedHomeHeaderImage : public QWidget {
    Q_OBJECT
public:
    SharedHomeHeaderImage(const PageContext &context, AppSession &session, QWidget *parent = nullptr);

    home_header_image::HeaderImageController &state() const { return *state_; }
    void setSession(AppSession &session);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    home_header_image::HeaderImageController *state_;
    QWidget *artwork_;
    QWidget *picture_;
};

} // namespace rarade
