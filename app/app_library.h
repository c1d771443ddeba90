#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Entry points of the application library that the launcher resolves.
namespace rarade {

// The version the library was built as; the launcher compares it with its own.
const char *appLibraryVersion() noexcept;

// What the launcher hands the application: its hidden main window, the arguments after the
// program path, and the launcher's ways back.
struct AppHost {
    QWidget *window = nullptr;
    QStringList arguments;
    // The first page is in the window: the launcher shows it.
    std::function<void()> firstPageShown;
    // Start-up failed: the launcher shows the text, writes it to standard error and ends with 1.
    std::function<void(const QString &text)> startupFailed;
};

using AppStartEntry = void (*)(AppHost *host);
inline constexpr char appStartSymbol[] = "zirore_vavoz_app_start";

} // namespace rarade

// Starts the application in the host's window; returns at once, the work runs in the event loop.
// The host outlives the event loop.
extern "C" __attribute__((visibility("default"))) void zirore_vavoz_app_start(rarade::AppHost *host);
