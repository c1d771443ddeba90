/*
 * Checks two address predicates against tables of edge cases. Each table row runs as its own test
 * through googletest's value parameters, and a printer beside the row type makes it readable in
 * the output. Many refused rows differ from an accepted one in a single detail, so a failure
 * points at the part of the rule that moved.
 */
#include "app/net/office/office_hosts.h"

#include <gtest/gtest.h>

#include <QString>

namespace rarade {
namespace {

struct HostCase {
    const char *host;
    bool managed;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostCase; without it a failing row is shown as raw bytes.
void PrintTo(const HostCase &c, std::ostream *os)
{
    *os << '"' << c.host << "\" -> " << c.managed;
}

class OfficeHostManaged : public ::testing::TestWithParam<HostCase> { };

TEST_P(OfficeHostManaged, MatchesTheWholeLowerCaseName)
{
    EXPECT_EQ(managedOfficeHost(QString::fromLatin1(GetParam().host)), GetParam().managed);
}

// The name must match as a whole, with exactly 32 digits. The hyphenated row has 28 digits and 4
// hyphens, so its middle part is 32 characters long and a length test alone would let it through.
INSTANTIATE_TEST_SUITE_P(OfficeHosts, OfficeHostManaged,
    ::testing::Values(HostCase { "rarade-0123456789abcdef0123456789abcdef.local", true },
        HostCase { "rarade-ffffffffffffffffffffffffffffffff.local", true },
        HostCase { "rarade-0123456789ABCDEF0123456789abcdef.local", false }, // upper-case digits
        HostCase { "Rarade-0123456789abcdef0123456789abcdef.local", false },
        HostCase { "rarade-0123456789abcdef0123456789abcdef.LOCAL", false },
        HostCase { "rarade-0123456789abcdef0123456789abcde.local", false }, // 31 digits
        HostCase { "rarade-0123456789abcdef0123456789abcdef0.local", false }, // 33 digits
        HostCase { "rarade-0123456789abcdef0123456789abcdeg.local", false }, // not hex
        HostCase { "rarade-0123456789abcdef0123456789abcdef.local.", false },
        HostCase { "xrarade-0123456789abcdef0123456789abcdef.local", false },
        HostCase { "rarade-0123456789abcdef0123456789abcdef.localx", false },
        HostCase { "rarade-0123456789abcdef0123456789abcdef.lan", false },
        HostCase { "rarade-3f2504e0-4f89-11d3-9a0c-0305e82c.local", false }, // hyphens kept
        HostCase { "", false }));

struct PeerCase {
    const char *address;
    bool privatePeer;
};

void PrintTo(const PeerCase &c, std::ostream *os)
{
    *os << c.address << " -> " << c.privatePeer;
}

class OfficeHostPrivatePeer : public ::testing::TestWithParam<PeerCase> { };

TEST_P(OfficeHostPrivatePeer, AcceptsOnlyTheThreePrivateIpv4Ranges)
{
    const QHostAddress address(QString::fromLatin1(GetParam().address));
    // Text that does not parse gives a null address, so a typing error in a row stops here instead
    // of passing as a refusal.
    ASSERT_FALSE(address.isNull()) << GetParam().address;
    EXPECT_EQ(privateOfficePeer(address), GetParam().privatePeer);
}

// The second octet of the 172 range runs from 16 to 31, so 15 and 32 are the neighbours that must
// fail. An IPv4 address mapped into IPv6 is refused even when its IPv4 part is private.
INSTANTIATE_TEST_SUITE_P(OfficeHosts, OfficeHostPrivatePeer,
    ::testing::Values(PeerCase { "10.0.0.0", true }, PeerCase { "10.255.255.255", true },
        PeerCase { "9.255.255.255", false }, PeerCase { "11.0.0.0", false }, PeerCase { "172.16.0.0", true },
        PeerCase { "172.31.0.1", true }, PeerCase { "172.15.255.255", false },
        PeerCase { "172.32.0.1", false }, PeerCase { "192.168.0.1", true },
        PeerCase { "192.168.255.255", true }, PeerCase { "192.167.0.1", false },
        PeerCase { "192.169.0.1", false }, PeerCase { "168.192.0.1", false },
        PeerCase { "100.64.0.1", false }, PeerCase { "127.0.0.1", false }, PeerCase { "169.254.1.1", false },
        PeerCase { "8.8.8.8", false }, PeerCase { "0.0.0.0", false }, PeerCase { "224.0.0.251", false },
        PeerCase { "::ffff:10.0.0.1", false }, PeerCase { "::ffff:192.168.1.1", false },
        PeerCase { "fd00::1", false }, PeerCase { "fe80::1", false }, PeerCase { "::1", false }));

// The table cannot hold this case, because its test asserts a non-null address first.
TEST(OfficeHostPrivatePeer, RefusesTheNullAddress)
{
    EXPECT_FALSE(privateOfficePeer(QHostAddress()));
}

} // namespace
} // namespace rarade
