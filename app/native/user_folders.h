#pragma once

#include <QString>

// Where the application keeps per-user files on this system: the XDG data folder
// ($XDG_DATA_HOME when it is an absolute path, else ~/.local/share) and the application's
// subfolder in it. Read from the environment at each call, so tests that move HOME and the XDG
// folders are obeyed.
namespace rarade::native {

inline constexpr char applicationFolderName[] = "rarade";

QString userDataFolder();
// userDataFolder() + "/rarade": the application-support folder of the vault and the user key.
QString applicationDataFolder();

} // namespace rarade::native
