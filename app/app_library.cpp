/*
 * Hands out the version string the library was built with and starts the program with the
 * application's pages.
 */
#include "app/app_library.h"

#include "app/registry/application_pages.h"
#include "app/shell/program_entry.h"

namespace rarade {

const char *appLibraryVersion() noexcept
{
    return RARADE_VERSION;
}

} // namespace rarade

void zirore_vavoz_app_start(rarade::AppHost *host)
{
    rarade::startProgram(*host, rarade::applicationPages());
}
