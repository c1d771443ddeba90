#include "app/app_library.h"

namespace rarade {

const char *appLibraryVersion() noexcept
{
    return RARADE_VERSION;
}

} // namespace rarade
