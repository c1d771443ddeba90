// Runs before the shared test main makes the application object: the web engine's settings, then
// the process's own network namespace. WebRTC leaves loopback addresses out and this kernel has no
// dummy link, hence the veth pair.
#include "app/registry/web_chrome/web_engine_process.h"
#include "tests/registry/webrtc_intercom/office_network.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sched.h>
#include <unistd.h>

namespace rarade::test {
namespace {

// Asked of the kernel, not of /sys: sysfs shows the links of the namespace it was mounted in.
bool linkUp(const char *link)
{
    const std::string command = std::string("ip -o link show dev ") + link + " | grep -q 'state UP'";
    return std::system(command.c_str()) == 0;
}

std::string enterOfficeNetwork()
{
    if (std::system("command -v ip >/dev/null 2>&1") != 0) {
        return "the ip command is missing";
    }
    if (::unshare(CLONE_NEWNET) != 0) {
        return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    }
    const int made = std::system("ip link set lo up && ip link add wi0 type veth peer name wi1"
                                 " && ip addr add 10.77.0.1/24 dev wi0 && ip addr add 10.77.0.2/24 dev wi1"
                                 " && ip link set wi0 up && ip link set wi1 up");
    if (made != 0) {
        return "the veth pair could not be made";
    }
    // A new veth link carries packets only once it is operationally up; a hang guard, not a time.
    for (int i = 0; i < 1000 && !(linkUp("wi0") && linkUp("wi1")); ++i) {
        ::usleep(10000);
    }
    return linkUp("wi0") && linkUp("wi1") ? std::string() : "the veth pair never came up";
}

const std::string missing = [] {
    prepareWebEngineProcess();
    // The engine's stand-in microphone and camera: a tone, and frames no one sees.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --use-fake-device-for-media-stream";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    return enterOfficeNetwork();
}();

} // namespace

const std::string &officeNetworkMissing()
{
    return missing;
}

} // namespace rarade::test
