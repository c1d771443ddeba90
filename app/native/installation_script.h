#pragma once

#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// The scripts an installation lays beside the program (the office registration broker, the local
// maintenance script) and how they are run: only from an installed release, each in its own
// environment without the installation's own variables, its secrets on standard input only, its
// answer bounded, its time limited, and killed on every failure.
namespace rarade::native {

// A release folder's name: "^[1-9][0-9]*-[a-f0-9]{16}$".
bool isReleaseFolderName(const QString &name);

// The install root of the program at executable: the parent of "releases" when the program lies
// directly in a release folder under "releases"; nothing for any other place (a development build).
std::optional<QString> installRootOf(const QString &executable);

// The running program's own path, as the kernel names it ("/proc/self/exe").
QString runningExecutable();

// from without every "RARADE_" variable, "PYTHONPATH", "PYTHONHOME" and the installation identifier
// "ROZEDU_RARURO_VAZORIRUZORU_RI".
QProcessEnvironment installationScriptEnvironment(
    const QProcessEnvironment &from = QProcessEnvironment::systemEnvironment());

// The program could not be started at all.
class ScriptStartError : public Error {
public:
    using Error::Error;
};

// The script wrote more than its answer may hold; the rest was not read.
class ScriptOutputTooLong : public Error {
public:
    using Error::Error;
};

struct InstallationScript {
    QString program;
    QStringList arguments;
    QString workingFolder;
    // Written whole to standard input, which is then closed.
    QByteArray input;
    qint64 maxOutput = 32768;
    Milliseconds limit = std::chrono::seconds(120);
    // Null: the system's.
    TimerSource *timers = nullptr;
    // Null: installationScriptEnvironment() of the application's.
    std::optional<QProcessEnvironment> environment;
};

struct ScriptResult {
    // -1 when the script crashed.
    int exitCode = 0;
    QByteArray output;
};

// Runs the script to its exit; standard error is discarded as it comes. Fails ScriptStartError,
// ScriptOutputTooLong, TimeoutError past the limit, or StateError when its output could not be
// read; after any failure the process has been killed and has ended.
Task<ScriptResult> runInstallationScript(InstallationScript script);

} // namespace rarade::native
