#include "app/native/installation_script.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace rarade::native {

namespace {

// The original's installer identifies the installation to its scripts through this variable too;
// a script must not see it.
constexpr char installationIdentifier[] = "ROZEDU_RARURO_VAZORIRUZORU_RI";

struct Run {
    std::unique_ptr<QProcess, void (*)(QProcess *)> process { new QProcess,
        [](QProcess *process) { process->deleteLater(); } };
    Completion<ScriptResult> outcome;
    // Completes once the process has ended or never started.
    Completion<> ended;
    QByteArray output;
    qint64 maxOutput = 0;
};

// Stops the run with error; the process is killed and the awaiting step waits for its end.
void fail(Run &run, std::exception_ptr error)
{
    if (run.outcome.fail(std::move(error)) && run.process->state() != QProcess::NotRunning) {
        run.process->kill();
    }
}

} // namespace

bool isReleaseFolderName(const QString &name)
{
    static const QRegularExpression release(
        QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]*-[a-f0-9]{16}")));
    return release.match(name).hasMatch();
}

std::optional<QString> installRootOf(const QString &executable)
{
    // cleanPath drops empty segments and a trailing slash: only the last non-empty ones count. The
    // folders are named, not visited: nothing is read from the disk here.
    const QFileInfo program(QDir::cleanPath(executable));
    const QFileInfo release(program.path());
    const QFileInfo releases(release.path());
    if (!program.isAbsolute() || !isReleaseFolderName(release.fileName())
        || releases.fileName() != QLatin1String("releases")) {
        return std::nullopt;
    }
    return releases.path();
}

QString runningExecutable()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QProcessEnvironment installationScriptEnvironment(const QProcessEnvironment &from)
{
    QProcessEnvironment kept;
    for (const QString &name : from.keys()) {
        if (name.startsWith(u"RARADE_"_qs) || name == u"PYTHONPATH"_qs || name == u"PYTHONHOME"_qs
            || name == QLatin1String(installationIdentifier)) {
            continue;
        }
        kept.insert(name, from.value(name));
    }
    return kept;
}

Task<ScriptResult> runInstallationScript(InstallationScript script)
{
    auto run = std::make_shared<Run>();
    run->maxOutput = script.maxOutput;
    QProcess *process = run->process.get();
    process->setProcessEnvironment(script.environment.value_or(installationScriptEnvironment()));
    process->setWorkingDirectory(script.workingFolder);
    process->setProgram(script.program);
    process->setArguments(script.arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Read and dropped as it comes: a pipe nobody reads could fill and block the script.
    process->setStandardErrorFile(QProcess::nullDevice());

    Run *state = run.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [state] {
        const QByteArray chunk = state->process->readAllStandardOutput();
        if (state->outcome.isDone()) {
            return;
        }
        if (state->output.size() + chunk.size() > state->maxOutput) {
            fail(*state,
                std::make_exception_ptr(ScriptOutputTooLong("Installation script answered too much")));
            return;
        }
        state->output += chunk;
    });
    QObject::connect(process, &QProcess::finished, process, [state](int code, QProcess::ExitStatus status) {
        state->output += state->process->readAllStandardOutput();
        if (state->output.size() > state->maxOutput) {
            fail(*state,
                std::make_exception_ptr(ScriptOutputTooLong("Installation script answered too much")));
        } else {
            state->outcome.complete(
                ScriptResult { status == QProcess::NormalExit ? code : -1, std::move(state->output) });
        }
        state->ended.complete();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [state](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail(*state,
                std::make_exception_ptr(ScriptStartError("Installation script could not be started")));
            state->ended.complete();
        } else if (error == QProcess::ReadError) {
            fail(*state, std::make_exception_ptr(StateError("Installation script output could not be read")));
        }
        // A write error only means that the script did not read its input: its answer decides.
    });
    TimerSource &timers = script.timers ? *script.timers : TimerSource::system();
    TimerHandle limit = timers.start(script.limit,
        [state] { fail(*state, std::make_exception_ptr(TimeoutError("Installation script timed out"))); });

    process->start();
    if (process->state() != QProcess::NotRunning) {
        process->write(script.input);
        process->closeWriteChannel();
    }

    std::exception_ptr error;
    std::optional<ScriptResult> result;
    try {
        auto finished = co_await run->outcome;
        result = std::move(finished);
    } catch (...) {
        error = std::current_exception();
    }
    limit.cancel();
    if (run->process->state() != QProcess::NotRunning) {
        run->process->kill();
    }
    co_await run->ended;
    if (error) {
        std::rethrow_exception(error);
    }
    co_return std::move(*result);
}

} // namespace rarade::native
