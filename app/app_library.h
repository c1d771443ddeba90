#pragma once

// Entry points of the application library that the launcher resolves.
namespace rarade {

// The version the library was built as; the launcher compares it with its own.
const char *appLibraryVersion() noexcept;

} // namespace rarade
