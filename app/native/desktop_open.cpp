/*
 * Asks the desktop's MIME database for a default program and, when it names one, hands the file's
 * URL to the desktop. The query blocks, so open() runs it on a worker and picks its result once
 * the answer is back.
 */
#include "app/native/desktop_open.h"

#include <QDesktopServices>
#include <QProcess>

namespace rarade::native {

namespace {

// A desktop database that does not answer in this time has no usable default.
constexpr int queryLimitMs = 10000;

} // namespace

XdgDesktopOpener::XdgDesktopOpener()
    : XdgDesktopOpener(Options {})
{
}

XdgDesktopOpener::XdgDesktopOpener(Options options)
    : options_(std::move(options))
{
    // Calling an empty std::function throws, so the default goes in here and open() can call it
    // unchecked.
    if (!options_.openUrl) {
        options_.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    }
}

std::optional<QString> queryDefaultProgram(const QString &xdgMime, const QString &type)
{
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(xdgMime, { QStringLiteral("query"), QStringLiteral("default"), type });
    if (!query.waitForStarted(queryLimitMs)) {
        return std::nullopt;
    }
    if (!query.waitForFinished(queryLimitMs)) {
        // A killed process still has to be reaped, hence the short second wait. The empty string
        // tells a query that started but gave no answer from one that never started.
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

QString XdgDesktopOpener::defaultProgram(const QString &mimeType) const
{
    return queryDefaultProgram(options_.xdgMime, mimeType).value_or(QString());
}

Task<DesktopOpenResult> XdgDesktopOpener::open(QString path, QString mimeType)
{
    // The worker and the code after the wait both use this object's options, so the opener must
    // outlive the returned task.
    const XdgDesktopOpener *self = this;
    auto job = [self, mimeType] { return self->defaultProgram(mimeType); };
    const QString program = co_await runOnWorker(std::move(job));
    if (program.isEmpty()) {
        co_return DesktopOpenResult::NoProgram;
    }
    co_return options_.openUrl(QUrl::fromLocalFile(path)) ? DesktopOpenResult::Opened
                                                          : DesktopOpenResult::Failed;
}

} // namespace rarade::native
