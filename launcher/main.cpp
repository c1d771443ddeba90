/*
 * Prepares the web engine process before anything else, then fills the launcher's seams from the
 * system and hands over to runLauncher.
 */
#include "app/registry/web_chrome/web_engine_process.h"
#include "launcher/launcher_run.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    using namespace rarade::launcher;
    rarade::prepareWebEngineProcess();
    LauncherSeams seams;
    seams.folders = systemIdentityFolders();
    seams.report = std::getenv(reportVariable) != nullptr;
    return runLauncher(argc, argv, std::move(seams));
}
