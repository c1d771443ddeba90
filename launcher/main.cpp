#include "launcher/launcher_run.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    using namespace rarade::launcher;
    LauncherSeams seams;
    seams.folders = systemIdentityFolders();
    seams.report = std::getenv(reportVariable) != nullptr;
    return runLauncher(argc, argv, std::move(seams));
}
