#include "app/net/api/api_client.h"

#include <QLoggingCategory>
#include <QRegularExpression>

// The client's side of the replay of pending direct uploads: the binding to the signed-in user and
// office, the 10 s timer while direct object storage is on, and one pass at a time. The pass itself
// is the offline subsystem's, reached through the PendingUploadReplay seam.
namespace rarade {

Q_LOGGING_CATEGORY(lcPendingUploads, "rarade.net.pendinguploads", QtWarningMsg)

namespace {

constexpr Milliseconds pendingUploadInterval = std::chrono::seconds(10);

} // namespace

void ApiClient::bindDirectIdentity(QString userId, QString officeId)
{
    static const QRegularExpression officePattern(QStringLiteral("^[a-fA-F0-9-]{36}$"));
    if (userId.isEmpty() || !officePattern.match(officeId).hasMatch()) {
        stopPendingUploads();
        return;
    }
    QString office = officeId.toLower();
    // A principal fetched again for the same user must not restart the timer.
    if (directUserId_ == userId && directOfficeId_ == office) {
        return;
    }
    pendingUploadTimer_.cancel();
    directUserId_ = std::move(userId);
    directOfficeId_ = std::move(office);
    if (directObjectStorage_) {
        armPendingUploadTimer();
        startPendingUploadPass();
    }
}

void ApiClient::stopPendingUploads()
{
    pendingUploadTimer_.cancel();
    directUserId_.clear();
    directOfficeId_.clear();
}

Task<> ApiClient::resumePendingUploads()
{
    if (replayingUploads_ || directUserId_.isEmpty() || !token_ || !pendingUploads_) {
        co_return;
    }
    replayingUploads_ = true;
    try {
        co_await pendingUploads_->resumePendingUploads(*this);
    } catch (const std::exception &error) {
        // Nobody waits for a pass: what it did not send stays stored for the next one.
        qCInfo(lcPendingUploads) << "A replay pass of pending direct uploads ended:" << error.what();
    } catch (...) {
        qCInfo(lcPendingUploads) << "A replay pass of pending direct uploads ended.";
    }
    replayingUploads_ = false;
}

void ApiClient::armPendingUploadTimer()
{
    pendingUploadTimer_ = timers_.start(pendingUploadInterval, [this] {
        armPendingUploadTimer();
        startPendingUploadPass();
    });
}

void ApiClient::startPendingUploadPass()
{
    launch(nullptr, resumePendingUploads(), [](const Error &) {});
}

} // namespace rarade
