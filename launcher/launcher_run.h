#pragma once

#include "launcher/installation_identity.h"

#include <QString>
#include <QStringList>

#include <functional>

// The launcher's steps in order: the arguments, the installation identity, the application
// library, the hidden main window, the hand-over to the application and the event loop.
namespace rarade::launcher {

inline constexpr char launcherTitle[] = "ZIRORE VAVOZ";
inline constexpr char identityFailureText[]
    = "Could not initialize this installation's secure identity. No account or device data has been changed.";
// Set (to any value): message boxes are only written to standard error, and at its first painted
// frame the program prints one JSON line (the frame's monotonic time, the window, the arguments
// handed on, the identifier) and closes its window. For tests and the start-up benchmark.
inline constexpr char reportVariable[] = "ZIRORE_VAVOZ_FIRST_FRAME_REPORT";

// Shows an error box titled launcherTitle and calls done once it is closed. Needs the application
// object.
using ErrorBox = std::function<void(const QString &text, std::function<void()> done)>;

struct LauncherSeams {
    IdentityFolders folders;
    // Null: the system's message box.
    ErrorBox errorBox;
    bool report = false;
};

// The arguments after the program path; one that is not valid UTF-8 becomes an empty text.
QStringList launcherArguments(int argc, char **argv);

// The whole launch; the exit code.
int runLauncher(int argc, char **argv, LauncherSeams seams);

} // namespace rarade::launcher
