#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The contract between the launcher and the application library: what the launcher hands the
// application and the symbol it resolves to start it. Below the shell, so that the shell starts the
// program without knowing the library's entry.
namespace rarade {

// What the launcher hands the application: its hidden main window, the arguments after the
// program path, and the launcher's ways back.
struct AppHost {
    QWidget *window = nullptr;
    QStringList arguments;
    // The first page is in the window: the launcher shows it.
    std::function<void()> firstPageShown;
    // Start-up failed: the launcher shows the text, writes it to standard error and ends with 1.
    std::function<void(const QString &text)> startupFailed;
    // Start-up failed where no box may show (a preview process, whose window nobody would close):
    // the launcher writes the text as one line to standard error and ends with 1 at once. Empty:
    // startupFailed.
    std::function<void(const QString &text)> endAtOnce;
};

using AppStartEntry = void (*)(AppHost *host);
inline constexpr char appStartSymbol[] = "zirore_vavoz_app_start";

} // namespace rarade
