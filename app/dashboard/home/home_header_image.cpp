/*
 * Keeps the banner's picture current and paints it. Showing the banner starts its controller,
 * which loads at once and again on a minute timer, a raised revision or a return from the
 * background. A load asks the office first, then the platform if the office has nothing to show,
 * and decodes a picture on a worker. Each load takes a new generation number, and one that finds a
 * newer number after a wait drops its result. A stored result emits changed, on which the banner
 * switches between the built-in artwork and the picture.
 */
#include "app/dashboard/home/home_header_image.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

namespace rarade {

void HomeHeaderRevision::raise()
{
    ++value_;
    emit changed(value_);
}

HomeHeaderRevision &homeHeaderRevision()
{
    static HomeHeaderRevision revision;
    return revision;
}

namespace home_header_image {

std::optional<url::QueryItems> versionQuery(qint64 version)
{
    // -1 stands for nothing received yet and sends no query; 0 is a received version and is sent
    // as "0".
    if (version < 0) {
        return std::nullopt;
    }
    return url::QueryItems { { QStringLiteral("version"), QString::number(version) } };
}

QRectF fitted(const QSizeF &image, const QRectF &area, const QString &fit)
{
    // A null image has an empty size, which gives no ratio to scale by, so the result is an empty
    // rectangle.
    if (image.isEmpty()) {
        return QRectF();
    }
    // A 400x200 image in an 800x100 area becomes 200x100 at x 300 for "contain", and 800x400 at y
    // -150 for "cover". The part outside the area is left for the caller to clip.
    const QSizeF size = image.scaled(
        area.size(), fit == QLatin1String("cover") ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

HeaderImageController::HeaderImageController(PageContext context, AppSession &session, QObject *parent)
    : PageController(std::move(context), parent)
    , session_(&session)
{
}

void HeaderImageController::start()
{
    // The banner calls this on every show; a second pass would connect the signals again, and one
    // saved picture would then start two loads.
    if (started_) {
        return;
    }
    started_ = true;
    connect(&homeHeaderRevision(), &HomeHeaderRevision::changed, this, &HeaderImageController::load);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(
            app, &QGuiApplication::applicationStateChanged, this, &HeaderImageController::applicationState);
    }
    armReload();
    load();
}

void HeaderImageController::armReload()
{
    // Each tick arms the next one, and the new handle replaces the one that has just fired.
    reload_ = context().timers().start(Milliseconds(60'000), [this] {
        armReload();
        load();
    });
}

void HeaderImageController::applicationState(Qt::ApplicationState state)
{
    // Only hidden or suspended counts as background. Losing the focus to another window gives the
    // inactive state, which leaves background_ alone, so coming back from that starts no load.
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        background_ = true;
    } else if (state == Qt::ApplicationActive && background_) {
        background_ = false;
        load();
    }
}

void HeaderImageController::setSession(AppSession &session)
{
    if (&session == session_) {
        return;
    }
    session_ = &session;
    // The answers of the other account's reads are dropped.
    ++generation_;
    bytes_.reset();
    image_ = QImage();
    fit_ = QStringLiteral("contain");
    // Back to -1, so that the next reads send no version: a number from the old account could
    // otherwise be answered with "unchanged" when no picture is held any more.
    officeVersion_ = -1;
    platformVersion_ = -1;
    emit changed();
    if (started_) {
        load();
    }
}

void HeaderImageController::load()
{
    // If load 5 is still waiting when this makes the number 6, load 5 sees the difference after
    // its wait and stores nothing. Failures end in the empty handler, and the banner stays as it
    // was.
    ++generation_;
    run(fetch(generation_), [](const ApiFailure &) {});
}

Task<Picture> HeaderImageController::decode(Json answer)
{
    // Counted here, before the worker starts, so the counter is not touched from the worker's
    // thread.
    ++decodes_;
    // Named, not a temporary inside the await: GCC 12 destroys such a temporary twice.
    Task<Picture> reading = runOnWorker([answer = std::move(answer)] {
        Picture picture { .bytes = answerBytes(answer) };
        QBuffer buffer;
        // Without bytes the buffer is empty and the reader returns a null image, while
        // picture.bytes stays unset.
        buffer.setData(picture.bytes.value_or(QByteArray()));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        picture.image = reader.read();
        return picture;
    });
    Picture picture = co_await untilClosed(std::move(reading));
    co_return picture;
}

Task<std::optional<Json>> HeaderImageController::read(QString path, qint64 version)
{
    // The options as a named local: GCC 12 destroys a temporary inside a co_await twice.
    ApiClient::GetOptions options;
    options.query = versionQuery(version);
    // The signal is copied into the coroutine before the wait, because after an abort the
    // controller's members may no longer be used.
    const AbortSignal abort = abortSignal();
    options.abort = abort;
    try {
        Json answer = co_await session_->api().get(std::move(path), std::move(options));
        co_return std::optional<Json>(std::move(answer));
    } catch (const ApiFailure &) {
        // A state going away ends its reads: the load stops here instead of going on with it.
        if (abort.aborted()) {
            throw;
        }
        // A failed read changes nothing on screen; the caller decides from the version shown.
    }
    co_return std::nullopt;
}

Task<> HeaderImageController::fetch(int generation)
{
    const AbortSignal abort = abortSignal();
    std::exception_ptr failure;
    try {
        co_await fetchOnce(generation);
    } catch (...) {
        // The exception is held back so that success and failure both pass the abort check before
        // loadsEnded_ is touched. It is then thrown on unaltered.
        failure = std::current_exception();
    }
    // Aborted, the state is being destroyed: nothing of it may be touched any more.
    if (abort.aborted()) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    ++loadsEnded_;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> HeaderImageController::fetchOnce(int generation)
{
    // The platform owner skips the office read and gets the platform header directly.
    if (session_->role() != QLatin1String("PLATFORM_OWNER")) {
        std::optional<Json> office = co_await read(QStringLiteral("/office/home-header"), officeVersion_);
        if (generation != generation_) {
            co_return;
        }
        const OfficeStep step = officeStep(office ? &*office : nullptr, officeVersion_);
        if (step == OfficeStep::keep) {
            co_return;
        }
        if (step == OfficeStep::show) {
            // Read before the answer is moved into decode, which leaves nothing to read here.
            const qint64 version = answerVersion(*office);
            Picture picture = co_await decode(std::move(*office));
            if (generation != generation_) {
                co_return;
            }
            // The four values change without a wait between them, so a listener to changed sees
            // the picture, its fit and its version together.
            bytes_ = std::move(picture.bytes);
            image_ = std::move(picture.image);
            fit_ = QStringLiteral("cover");
            officeVersion_ = version;
            emit changed();
            co_return;
        }
    }
    std::optional<Json> answer = co_await read(QStringLiteral("/platform/home-header"), platformVersion_);
    if (!answer) {
        co_return;
    }
    // Both cases leave the stored picture, fit and version untouched and emit nothing.
    if (unchanged(*answer) || generation != generation_) {
        co_return;
    }
    const qint64 version = answerVersion(*answer);
    QString fit = platformFit(*answer);
    // An answer without a picture leaves this empty. Storing it clears the image, which brings the
    // artwork back, and its version is still kept for the next read.
    Picture picture;
    if (carriesPicture(*answer)) {
        Picture decoded = co_await decode(std::move(*answer));
        picture = std::move(decoded);
        if (generation != generation_) {
            co_return;
        }
    }
    bytes_ = std::move(picture.bytes);
    image_ = std::move(picture.image);
    platformVersion_ = version;
    fit_ = std::move(fit);
    emit changed();
}

} // namespace home_header_image

HomeHeaderShade::HomeHeaderShade(QWidget *parent, Qt::Edge darkEdge, QColor dark, qreal reach)
    : QWidget(parent)
    , darkEdge_(darkEdge)
    , dark_(std::move(dark))
    , reach_(reach)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HomeHeaderShade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool fromLeft = darkEdge_ == Qt::LeftEdge;
    // The gradient starts at the dark edge. At width 800 and reach 0.6 a left shade is clear from
    // x 480 rightwards, a right one from x 320 leftwards. Any edge but the left is treated as the
    // right.
    QLinearGradient shade(fromLeft ? 0 : width(), 0, fromLeft ? width() : 0, 0);
    shade.setColorAt(0, dark_);
    shade.setColorAt(reach_, Qt::transparent);
    painter.fillRect(rect(), shade);
}

namespace {

// The built-in artwork covering its area, anchored at the right edge.
class HeaderArtwork : public QWidget {
public:
    explicit HeaderArtwork(QWidget *parent)
        : QWidget(parent)
        , image_(QStringLiteral(":/assets/zirore_vavoz_oman_header.jpg"))
    {
        setObjectName(QStringLiteral("dashboard-oman-hero"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image_.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaled until both sides are covered. A 1600x400 image in a 400x200 widget becomes
        // 800x200 at x -400, so the left half is cut; surplus height is cut equally at top and
        // bottom.
        const QSize covered = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRect(QPoint(width() - covered.width(), (height() - covered.height()) / 2), covered), image_);
    }

private:
    QImage image_;
};

// The picture by its fit on the near-black ground.
class HeaderPicture : public QWidget {
public:
    HeaderPicture(const home_header_image::HeaderImageController &state, QWidget *parent)
        : QWidget(parent)
        , state_(state)
    {
        setObjectName(QStringLiteral("shared-home-header-image"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), QColor::fromRgba(home_header_image::kNearBlack));
        const QImage &image = state_.image();
        painter.setClipRect(rect());
        painter.drawImage(home_header_image::fitted(image.size(), QRectF(rect()), state_.fit()), image);
    }

private:
    // A reference, not a copy: each paint takes the current image and fit, so the controller must
    // exist whenever this widget paints.
    const home_header_image::HeaderImageController &state_;
};

} // namespace

SharedHomeHeaderImage::SharedHomeHeaderImage(const PageContext &context, AppSession &session, QWidget *parent)
    : QWidget(parent)
    , state_(new home_header_image::HeaderImageController(context, session, this))
    , artwork_(new HeaderArtwork(this))
    , picture_(new HeaderPicture(*state_, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(state_, &PageController::changed, this, &SharedHomeHeaderImage::redraw);
    // Sets the artwork visible and the picture hidden before the first show; no load runs until
    // showEvent.
    redraw();
}

void SharedHomeHeaderImage::setSession(AppSession &session)
{
    state_->setSession(session);
}

void SharedHomeHeaderImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    state_->start();
}

void SharedHomeHeaderImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the two children. Both are sized even while one is hidden, so switching them
    // needs no resize.
    artwork_->setGeometry(rect());
    picture_->setGeometry(rect());
}

void SharedHomeHeaderImage::redraw()
{
    const bool picture = !state_->image().isNull();
    artwork_->setVisible(!picture);
    picture_->setVisible(picture);
    // When one picture replaces another the visibility does not change, so the repaint has to be
    // asked for.
    picture_->update();
}

} // namespace rarade

#include "moc_home_header_image.cpp"
