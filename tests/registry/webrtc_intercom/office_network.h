#pragma once

#include <string>

// The network this program's process lives in: a namespace of its own holding a veth pair, one end
// 10.77.0.1/24 ("wi0"), the other 10.77.0.2/24 ("wi1"), and lo, all up. Made before the application
// object, while the process has one thread.
namespace rarade::test {

// Why the namespace could not be made; empty when it was.
const std::string &officeNetworkMissing();

} // namespace rarade::test
