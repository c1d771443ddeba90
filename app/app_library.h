#pragma once

#include "app/core/app_host.h"

// Entry points of the application library that the launcher resolves.
namespace rarade {

// The version the library was built as; the launcher compares it with its own.
const char *appLibraryVersion() noexcept;

} // namespace rarade

// Starts the application in the host's window; returns at once, the work runs in the event loop.
// The host outlives the event loop.
extern "C" __attribute__((visibility("default"))) void zirore_vavoz_app_start(rarade::AppHost *host);
