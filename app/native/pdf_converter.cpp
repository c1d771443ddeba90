/*
 * Runs the office program once per conversion and moves the PDF it made to the place the caller
 * named. One Completion joins the three ways a run can end: the process finished, it never
 * started, or the time limit passed. Whichever comes first resumes convert, which stops a process
 * still running before it looks for the result.
 */
#include "app/native/pdf_converter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace rarade::native {

LibreOfficeConverter::LibreOfficeConverter()
    : LibreOfficeConverter(Options {})
{
}

LibreOfficeConverter::LibreOfficeConverter(Options options)
    : program_(std::move(options.program))
    , timers_(options.timers ? *options.timers : TimerSource::system())
{
}

Task<bool> LibreOfficeConverter::convert(QString source, QString output, QString scratch)
{
    const QString profile = scratch + QStringLiteral("/profile");
    const QString outFolder = scratch + QStringLiteral("/out");
    if (!QDir().mkpath(profile) || !QDir().mkpath(outFolder)) {
        co_return false;
    }
    const QStringList arguments {
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--convert-to"),
        QStringLiteral("pdf"),
        QStringLiteral("--outdir"),
        outFolder,
        source,
    };

    // deleteLater, because the last reference may be dropped while one of the process's own
    // signals is still being delivered.
    auto process = std::shared_ptr<QProcess>(new QProcess, [](QProcess *p) { p->deleteLater(); });
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    Completion<bool> ended;
    QObject::connect(
        process.get(), &QProcess::finished, process.get(), [ended](int code, QProcess::ExitStatus status) {
            ended.complete(status == QProcess::NormalExit && code == 0);
        });
    QObject::connect(
        process.get(), &QProcess::errorOccurred, process.get(), [ended](QProcess::ProcessError error) {
            // A process that fails to start never emits finished, so without this the wait would
            // last until the time limit. Errors after a start are left to finished.
            if (error == QProcess::FailedToStart) {
                ended.complete(false);
            }
        });
    TimerHandle limit = timers_.start(timeLimit, [ended, process] {
        if (!ended.isDone()) {
            process->kill();
            ended.complete(false);
        }
    });
    process->start(program_, arguments);
    const bool succeeded = co_await ended;
    limit.cancel();
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    if (!succeeded) {
        co_return false;
    }
    // The program names its result after the source without the last suffix: "contract.v2.docx"
    // gives "contract.v2.pdf".
    const QString made = outFolder + u'/' + QFileInfo(source).completeBaseName() + QStringLiteral(".pdf");
    if (!QFileInfo::exists(made)) {
        co_return false;
    }
    // QFile::rename does not replace an existing file, so an old output has to go first.
    QFile::remove(output);
    co_return QFile::rename(made, output);
}

} // namespace rarade::native
