// Runs before the shared test main makes the application object, as the web engine asks.
#include "app/registry/web_chrome/web_engine_process.h"

namespace {

const bool webEnginePrepared = [] {
    rarade::prepareWebEngineProcess();
    return true;
}();

} // namespace
