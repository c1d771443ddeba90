/*
 * Tests the search for office servers on the local network: the order in which interfaces are
 * tried, discovery over mDNS, and the resolving of .local names to private addresses.
 * LanDiscoveryTest runs LanDiscovery on a fake network and a hand-driven clock; its tests start an
 * operation in a Pending, move the time, call settle and then look at the result.
 * LanDiscoveryNamespace repeats the main path with real multicast sockets between two network
 * namespaces joined by a veth pair, and skips itself where these can't be set up.
 */
#include "app/net/office/lan_discovery.h"

#include "tests/support/netns_mdns.h"
#include "tests/support/netns_thread.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QHostAddress>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeMdnsNetwork;
using test::Pending;
using test::settle;
namespace wire = test::wire;

QHostAddress ip(const char *text)
{
    return QHostAddress(QString::fromLatin1(text));
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// ---- interface order

struct OrderCase {
    const char *mode;
    QStringList names;
    QStringList expected;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show the
// case when a check fails.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.mode << ": " << c.names.join(u',').toStdString();
}

class LanInterfaceOrder : public ::testing::TestWithParam<OrderCase> { };

TEST_P(LanInterfaceOrder, PutsTheModesInterfacesFirstAndKeepsTheRestInOrder)
{
    const auto &c = GetParam();
    // The second argument tells the function how to get a name from an item. The items here are
    // the names themselves, so it hands them back.
    EXPECT_EQ(orderOfficeInterfaces(
                  c.names, [](const QString &n) { return n; }, text(c.mode)),
        c.expected);
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list) {
        out.append(text(n));
    }
    return out;
}

// Case doesn't matter, and matching names keep their order among themselves, as do the rest. In
// wired mode "veth0" doesn't count because "eth" isn't at its start, nor "ethx", which has no
// digit after it. The modes "auto" and "cloud" leave the list as it is.
INSTANTIATE_TEST_SUITE_P(Lan, LanInterfaceOrder,
    ::testing::Values(OrderCase { "wifi", names({ "eth0", "wlan0" }), names({ "wlan0", "eth0" }) },
        OrderCase { "wifi", names({ "Ethernet", "WLAN 2", "wlp2s0", "Wi-Fi", "eno1", "Wireless LAN" }),
            names({ "WLAN 2", "wlp2s0", "Wi-Fi", "Wireless LAN", "Ethernet", "eno1" }) },
        OrderCase {
            "wifi", names({ "owl0", "wifi1" }), names({ "wifi1", "owl0" }) }, // "wl" only at the start
        OrderCase { "ethernet", names({ "Wi-Fi", "enp3s0", "eth0" }), names({ "enp3s0", "eth0", "Wi-Fi" }) },
        OrderCase { "ethernet", names({ "veth0", "ethx", "Ethernet 2", "eno1", "ETH1" }),
            names({ "Ethernet 2", "eno1", "ETH1", "veth0", "ethx" }) },
        OrderCase { "auto", names({ "wlan0", "eth0", "Wi-Fi" }), names({ "wlan0", "eth0", "Wi-Fi" }) },
        OrderCase { "cloud", names({ "eth0", "wlan0" }), names({ "eth0", "wlan0" }) }));

// ---- discovery over injected sockets

const char *service = "_zirorevavoz._tcp.local";

// Holds everything the injected functions answer with. A test sets these fields, and the
// LanDiscovery from make() reads them each time it calls out.
class LanDiscoveryTest : public ::testing::Test {
protected:
    QList<OfficeInterface> interfaces { { text("eth0"), ip("10.1.0.20") },
        { text("wlan0"), ip("192.168.1.20") } };
    bool interfacesFail = false;
    QList<QHostAddress> systemAnswer;
    int systemLookups = 0;
    // While this is set, a system lookup waits on it and systemAnswer isn't used.
    std::optional<Completion<QList<QHostAddress>>> systemHangs;
    ManualTime time;
    FakeMdnsNetwork network;

    // A lookup left hanging by a test ends here, so nothing of it outlives the test.
    void TearDown() override
    {
        if (systemHangs) {
            systemHangs->complete({});
            settle();
        }
    }

    // This and later() take their arguments by value, so the coroutine owns them. The lambdas in
    // make() call them and are no coroutines themselves, as the captures of a lambda coroutine are
    // gone once the lambda object is.
    static Task<QList<QHostAddress>> answer(QList<QHostAddress> addresses) { co_return addresses; }
    static Task<QList<QHostAddress>> later(Completion<QList<QHostAddress>> done) { co_return co_await done; }

    std::shared_ptr<LanDiscovery> make()
    {
        // The lambdas capture the fixture, not copies of its fields, so a change to systemAnswer
        // or interfacesFail after make() still takes effect. The discovery and its running work
        // must therefore end before the fixture does.
        return std::make_shared<LanDiscovery>(LanDiscovery::Options {
            .interfaces =
                [this] {
                    if (interfacesFail) {
                        throw SocketError("getifaddrs failed", 12);
                    }
                    return interfaces;
                },
            .bindSocket = network.factory(),
            .systemLookup =
                [this](QString) {
                    // Counted before the choice below, so a lookup that hangs counts as well.
                    ++systemLookups;
                    if (systemHangs) {
                        return later(*systemHangs);
                    }
                    return answer(systemAnswer);
                },
            .timers = &time,
        });
    }

    // Answers the service question on each interface with instance "<name>" per entry, and each
    // instance question with the SRV record given for it.
    void announce(QHash<QString, QList<std::pair<QByteArray, wire::Rr>>> perInterface)
    {
        // The responder holds its own copy of the table, so the caller may pass a temporary. An
        // interface that isn't in the table gets an empty list and stays silent.
        network.responder = [perInterface](const QHostAddress &on, const MdnsMessage &query) {
            QList<QByteArray> out;
            const auto &question = query.questions.at(0);
            for (const auto &[instance, srv] : perInterface.value(on.toString())) {
                const auto instanceName = wire::labels((instance + '.' + service).constData());
                if (question.type == mdns::typePtr) {
                    out.append(wire::response({ wire::ptr(service, instanceName) }));
                } else if (question.type == mdns::typeSrv && mdnsSameName(question.name, instanceName)) {
                    // The records from srvTo have no name yet. The copy gets the full instance
                    // name, such as Box._zirorevavoz._tcp.local, so that the answer belongs to the
                    // question.
                    auto named = srv;
                    named.name = instanceName;
                    out.append(wire::response({ named }));
                }
            }
            return out;
        };
    }

    // The service question stays open for 3000 ms, and instance questions of 700 ms run within
    // that time. Up to four of them, 2800 ms, fit into the default; a longer search needs a larger
    // value for after.
    QStringList discover(
        std::shared_ptr<LanDiscovery> discovery, const char *mode, Milliseconds after = 3000ms)
    {
        Pending<QStringList> found(discovery->discoverOfficeServers(text(mode)));
        time.advance(after);
        settle();
        EXPECT_TRUE(found.done());
        // EXPECT_TRUE carries on after a failure, so a search that isn't done gives an empty list
        // here and no result is taken from it.
        return found.done() ? found.take() : QStringList {};
    }

    QList<QHostAddress> boundInterfaces() const
    {
        QList<QHostAddress> out;
        for (const auto &bind : network.binds) {
            out.append(bind.interfaceAddress);
        }
        return out;
    }
};

// Leaves the owner name empty. The responders fill it in when they answer.
wire::Rr srvTo(quint16 port, const char *target)
{
    return wire::srv({}, port, target);
}

// Both the sockets and the resulting list follow the interface order: wlan0 comes first in "wifi"
// mode although it is listed second, while "auto" keeps the order given.
TEST_F(LanDiscoveryTest, InWifiModeSearchesWlanBeforeEthernetAndListsItsServersFirst)
{
    announce({ { text("10.1.0.20"), { { "Wired", srvTo(8443, "rarade-aa.local") } } },
        { text("192.168.1.20"), { { "Air", srvTo(8443, "rarade-bb.local") } } } });
    auto discovery = make();
    EXPECT_EQ(discover(discovery, "wifi"),
        QStringList({ text("https://rarade-bb.local:8443"), text("https://rarade-aa.local:8443") }));
    EXPECT_EQ(boundInterfaces(), (QList<QHostAddress> { ip("192.168.1.20"), ip("10.1.0.20") }));
    // The fake network gathers binds over several searches, so the first two have to go before the
    // second search is checked.
    network.binds.clear();
    EXPECT_EQ(discover(discovery, "auto"),
        QStringList({ text("https://rarade-aa.local:8443"), text("https://rarade-bb.local:8443") }));
    EXPECT_EQ(boundInterfaces(), (QList<QHostAddress> { ip("10.1.0.20"), ip("192.168.1.20") }));
    EXPECT_EQ(network.openSockets(), 0);
}

// Ordering gives enp3s0, eth0, Wi-Fi, br0, tun0, docker0 and virbr0. The first six get a socket,
// and virbr0, as the seventh, gets none.
TEST_F(LanDiscoveryTest, InEthernetModeSearchesWiredInterfacesFirstAndNeverASeventh)
{
    interfaces = { { text("Wi-Fi"), ip("192.168.1.1") }, { text("enp3s0"), ip("10.0.0.2") },
        { text("eth0"), ip("10.0.0.3") }, { text("br0"), ip("10.0.0.4") }, { text("tun0"), ip("10.0.0.5") },
        { text("docker0"), ip("172.17.0.1") }, { text("virbr0"), ip("192.168.122.1") } };
    (void)discover(make(), "ethernet");
    EXPECT_EQ(boundInterfaces(),
        (QList<QHostAddress> { ip("10.0.0.2"), ip("10.0.0.3"), ip("192.168.1.1"), ip("10.0.0.4"),
            ip("10.0.0.5"), ip("172.17.0.1") }));
}

TEST_F(LanDiscoveryTest, AsksForTheServiceAndEachInstanceWithTheirRecordTypes)
{
    interfaces.resize(1);
    announce({ { text("10.1.0.20"), { { "Box", srvTo(8443, "rarade-aa.local") } } } });
    (void)discover(make(), "auto");
    ASSERT_EQ(network.sent.size(), 2);
    // Whole datagrams are compared, so a change in any byte of the query shows up, not just one in
    // the name or type.
    EXPECT_EQ(network.sent[0].datagram, *buildMdnsQuery(wire::labels(service), mdns::typePtr));
    EXPECT_EQ(network.sent[1].datagram,
        *buildMdnsQuery(wire::labels("Box._zirorevavoz._tcp.local"), mdns::typeSrv));
}

struct TargetCase {
    const char *what;
    wire::Rr srv;
    QStringList origins;
};

void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.what;
}

// LanDiscoveryTest already derives from Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in Test a second time.
class LanServiceTargets : public LanDiscoveryTest, public ::testing::WithParamInterface<TargetCase> { };

TEST_P(LanServiceTargets, BecomeLowerCaseHttpsOriginsOrAreSkipped)
{
    interfaces.resize(1);
    announce({ { text("10.1.0.20"), { { "Box", GetParam().srv } } } });
    EXPECT_EQ(discover(make(), "auto"), GetParam().origins);
}

// An origin needs a port above 0 and a plain ASCII name ending in ".local"; capitals are lowered
// and one final dot is dropped. For the ".." case the record data is put together by hand: three
// 16-bit numbers, the last being the port, then a name whose first label holds a dot itself, so
// that joining the labels gives "rarade..local".
INSTANTIATE_TEST_SUITE_P(Lan, LanServiceTargets,
    ::testing::Values(TargetCase { "capitals and a trailing dot", srvTo(8443, "Rarade-ABC.Local."),
                          { text("https://rarade-abc.local:8443") } },
        TargetCase {
            "the highest port", srvTo(65535, "office-1.local"), { text("https://office-1.local:65535") } },
        TargetCase { "port 0", srvTo(0, "rarade-abc.local"), {} },
        TargetCase { "a target with \"..\"",
            { {}, mdns::typeSrv,
                wire::u16(0) + wire::u16(0) + wire::u16(8443)
                    + wire::name({ QByteArray("rarade."), QByteArray("local") }) },
            {} },
        TargetCase { "a target outside .local", srvTo(8443, "rarade-abc.example.com"), {} },
        TargetCase { "a target that only ends in local", srvTo(8443, "rarade-abclocal"), {} },
        TargetCase { "a character outside the host alphabet", srvTo(8443, "rarade_abc.local"), {} },
        TargetCase { "a non-ASCII target", srvTo(8443, "r\xc3\xa4rade.local"), {} }));

// Duplicates are judged by the finished origin. The two spellings of the host become one entry,
// whereas port 9443 makes a separate one.
TEST_F(LanDiscoveryTest, ListsAServerAnnouncedOnTwoInterfacesOnce)
{
    announce({ { text("10.1.0.20"), { { "Box", srvTo(8443, "rarade-aa.local") } } },
        { text("192.168.1.20"),
            { { "Box", srvTo(8443, "Rarade-AA.local") }, { "Other", srvTo(9443, "rarade-aa.local") } } } });
    EXPECT_EQ(discover(make(), "auto"),
        QStringList({ text("https://rarade-aa.local:8443"), text("https://rarade-aa.local:9443") }));
}

TEST_F(LanDiscoveryTest, StopsAtTwelveOrigins)
{
    interfaces.resize(1);
    // Four instances, each answering its question with four records of its own.
    QList<std::pair<QByteArray, wire::Rr>> instances;
    // The port 0 records just get the four instance names announced. The responder set below
    // answers the SRV questions in their place.
    for (int i = 0; i < 4; ++i) {
        instances.append({ "Box" + QByteArray::number(i), srvTo(0, "unused.local") });
    }
    announce({ { text("10.1.0.20"), instances } });
    // Copied before the member is replaced, so the new responder can pass the service question on
    // to the old one instead of calling itself.
    const auto serviceResponder = network.responder;
    network.responder = [serviceResponder](const QHostAddress &on, const MdnsMessage &query) {
        if (query.questions.at(0).type != mdns::typeSrv) {
            return serviceResponder(on, query);
        }
        // Takes the number from the last character of the first label, "Box2" giving 2, which
        // works for single digits only.
        const int box = query.questions.at(0).name.at(0).back() - '0';
        QList<wire::Rr> records;
        for (int j = 0; j < 4; ++j) {
            // Box 0 gives ports 8000 to 8003, box 1 gives 8004 to 8007 and box 2 gives 8008 to
            // 8011. That makes twelve origins after three questions, so box 3 is never asked.
            auto srv = srvTo(quint16(8000 + box * 4 + j), "rarade-aa.local");
            srv.name = query.questions.at(0).name;
            records.append(srv);
        }
        return QList<QByteArray> { wire::response(records) };
    };
    const auto origins = discover(make(), "auto", 4000ms);
    ASSERT_EQ(origins.size(), 12);
    EXPECT_EQ(origins.first(), text("https://rarade-aa.local:8000"));
    EXPECT_EQ(origins.last(), text("https://rarade-aa.local:8011"));
    EXPECT_EQ(network.sent.size(), 1 + 3) << "no instance question once twelve origins are found";
}

TEST_F(LanDiscoveryTest, AsksAboutServiceAnswersOnlyWithinTheirWindow)
{
    interfaces.resize(1);
    QList<std::pair<QByteArray, wire::Rr>> many;
    for (int i = 0; i < 14; ++i) {
        // Port 0 makes the records unusable. No origin is found, so the limit of twelve can't end
        // the search and time alone has to.
        many.append({ "Box" + QByteArray::number(i), srvTo(0, "rarade-aa.local") });
    }
    announce({ { text("10.1.0.20"), many } });
    // The pointer from make() is dropped at the end of this statement, so the running search has
    // to keep what it needs alive by itself.
    Pending<QStringList> found(make()->discoverOfficeServers());
    // Instance questions of 700 ms each, one after another: at 0, 0.7, 1.4, 2.1 and 2.8 s.
    time.advance(3499ms);
    settle();
    EXPECT_FALSE(found.done());
    time.advance(1ms);
    settle();
    ASSERT_TRUE(found.done());
    EXPECT_TRUE(found.take().isEmpty());
    EXPECT_EQ(network.sent.size(), 1 + 5);
}

TEST_F(LanDiscoveryTest, TakesServiceAnswersForThreeSecondsAndInstanceAnswersFor700Ms)
{
    interfaces.resize(1);
    const auto on = interfaces[0].address;
    const auto instance = wire::labels("Late._zirorevavoz._tcp.local");
    Pending<QStringList> found(make()->discoverOfficeServers());
    // With 100 ms of the service window left, the instance question opens at 2900 ms and stays
    // open until 3600 ms, past the end of that window.
    time.advance(2900ms);
    network.deliver(on, wire::response({ wire::ptr(service, instance) }));
    settle();
    time.advance(699ms); // 3599 ms: the instance question is still open
    auto srv = srvTo(8443, "rarade-late.local");
    srv.name = instance;
    network.deliver(on, wire::response({ srv }));
    settle();
    // The answer has arrived, but the question runs its full time, as further records may still
    // come.
    EXPECT_FALSE(found.done());
    time.advance(1ms);
    settle();
    ASSERT_TRUE(found.done());
    EXPECT_EQ(found.take(), QStringList { text("https://rarade-late.local:8443") });

    // With no answers at all, the search ends exactly when the service window does.
    Pending<QStringList> quiet(make()->discoverOfficeServers());
    time.advance(2999ms);
    settle();
    EXPECT_FALSE(quiet.done());
    time.advance(1ms);
    settle();
    ASSERT_TRUE(quiet.done());
    EXPECT_TRUE(quiet.take().isEmpty());
    // Both searches are over, so a timer still pending here would have been left behind by one of
    // them.
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(LanDiscoveryTest, NeverFails)
{
    announce({ { text("192.168.1.20"), { { "Box", srvTo(8443, "rarade-aa.local") } } } });
    // A socket that can't be opened on eth0 costs that interface alone; the server on wlan0 is
    // still found. Without a list of interfaces the result is empty, not an error.
    network.failingBinds = { ip("10.1.0.20") };
    EXPECT_EQ(discover(make(), "auto"), QStringList { text("https://rarade-aa.local:8443") });
    interfacesFail = true;
    EXPECT_TRUE(discover(make(), "auto").isEmpty());
}

// ---- local name resolution

void answerAddresses(FakeMdnsNetwork &network, QHash<QString, QList<const char *>> perInterface)
{
    // Sends one response per address and keeps silent on questions of other types. Addresses go
    // out as listed, public ones included, so the choice is left to the code under test.
    network.responder = [perInterface](const QHostAddress &on, const MdnsMessage &query) {
        QList<QByteArray> out;
        if (query.questions.at(0).type == mdns::typeA) {
            for (const char *address : perInterface.value(on.toString())) {
                out.append(
                    wire::response({ { query.questions.at(0).name, mdns::typeA, wire::aData(address) } }));
            }
        }
        return out;
    };
}

// The system's answer comes at once but is public, so it is passed over and mDNS is asked for 1200
// ms. With no answer there either, the public address must not be used as a last resort.
TEST_F(LanDiscoveryTest, ALocalNameTheSystemResolvesToAPublicAddressWithoutAnMdnsAnswerFails)
{
    systemAnswer = { ip("8.8.8.8") };
    Pending<QHostAddress> resolved(make()->resolveLocalName(text("rarade-aa.local")));
    time.advance(1199ms);
    settle();
    EXPECT_FALSE(resolved.done());
    time.advance(1ms);
    settle();
    ASSERT_TRUE(resolved.done());
    try {
        (void)resolved.take();
        FAIL() << "resolved";
    } catch (const SocketError &error) {
        EXPECT_STREQ(error.what(), "Office local name could not be resolved");
    }
    EXPECT_EQ(network.sent.size(), 2) << "mDNS was asked on both interfaces";
}

TEST_F(LanDiscoveryTest, ALocalNameTheSystemResolvesToAPrivateAddressNeedsNoMdns)
{
    systemAnswer = { ip("100.64.0.1"), ip("172.31.0.9") };
    Pending<QHostAddress> resolved(make()->resolveLocalName(text("rarade-aa.local")));
    // Neither advance nor settle was called, so the result has to be there at once.
    ASSERT_TRUE(resolved.done());
    EXPECT_EQ(resolved.take(), ip("172.31.0.9"));
    EXPECT_TRUE(network.binds.isEmpty());
}

TEST_F(LanDiscoveryTest, MdnsAnswersWhenTheSystemLookupGivesNothingInOneSecond)
{
    // A system lookup that never answers. TearDown completes it at the end of the test.
    systemHangs = Completion<QList<QHostAddress>>();
    answerAddresses(network,
        { { text("10.1.0.20"), { "8.8.4.4", "172.32.0.1" } }, { text("192.168.1.20"), { "192.168.1.7" } } });
    Pending<QHostAddress> resolved(make()->resolveLocalName(text("rarade-aa.local")));
    // The system lookup has 1000 ms to itself. No socket is opened before that, and then both
    // interfaces are asked for another 1200 ms, which makes 2200 ms in all.
    time.advance(999ms);
    settle();
    EXPECT_TRUE(network.binds.isEmpty());
    time.advance(1ms);
    settle();
    EXPECT_EQ(network.binds.size(), 2);
    time.advance(1200ms);
    settle();
    ASSERT_TRUE(resolved.done());
    EXPECT_EQ(resolved.take(), ip("192.168.1.7"));
}

TEST_F(LanDiscoveryTest, TheMdnsLookupKeepsSixDistinctPrivateAddressesInInterfaceOrder)
{
    answerAddresses(network,
        { { text("10.1.0.20"), { "10.0.0.1", "10.0.0.2", "8.8.8.8", "10.0.0.1" } },
            { text("192.168.1.20"),
                { "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7" } } });
    Pending<QList<QHostAddress>> found(make()->lookupOfficeMdnsAddress(text("rarade-aa.local")));
    time.advance(1200ms);
    settle();
    ASSERT_TRUE(found.done());
    EXPECT_EQ(found.take(),
        (QList<QHostAddress> { ip("10.0.0.1"), ip("10.0.0.2"), ip("10.0.0.3"), ip("10.0.0.4"), ip("10.0.0.5"),
            ip("10.0.0.6") }));
}

class LanMdnsNames : public LanDiscoveryTest, public ::testing::WithParamInterface<std::string> { };

// Done without any time passing and without a socket: the name is checked before anything goes out
// on the network.
TEST_P(LanMdnsNames, OutsideTheLocalNameFormGetNoLookup)
{
    Pending<QList<QHostAddress>> found(make()->lookupOfficeMdnsAddress(QString::fromStdString(GetParam())));
    ASSERT_TRUE(found.done());
    EXPECT_TRUE(found.take().isEmpty());
    EXPECT_TRUE(network.binds.isEmpty());
}

// 255 characters: one more than the longest name the lookup asks about.
const std::string tooLong = std::string(249, 'a') + ".local";

// Capitals are refused here in either part of the name, and so is a final dot. Discovery lowers
// and trims its targets first, so the origins it lists don't run into this.
INSTANTIATE_TEST_SUITE_P(Lan, LanMdnsNames,
    ::testing::Values(std::string("Rarade-aa.local"), std::string("rarade-aa.LOCAL"),
        std::string("rarade..local"), std::string("-rarade.local"), std::string(".local"),
        std::string("rarade.lan"), std::string("rarade-aa.local."), tooLong));

// Differs from discoverOfficeServers, which gives an empty list in the same case. Here the caller
// gets the error itself.
TEST_F(LanDiscoveryTest, TheMdnsLookupPassesOnAFailureToListInterfaces)
{
    interfacesFail = true;
    Pending<QList<QHostAddress>> found(make()->lookupOfficeMdnsAddress(text("rarade-aa.local")));
    ASSERT_TRUE(found.done());
    EXPECT_THROW((void)found.take(), SocketError);
}

TEST_F(LanDiscoveryTest, ACancelledResolutionFailsAsCancelled)
{
    AbortSignal abort;
    Pending<QHostAddress> resolved(make()->resolveLocalName(text("rarade-aa.local"), abort));
    // The system lookup has already come back empty, so the abort arrives while mDNS is being
    // asked. The error has to name the cancellation and not the missing address.
    abort.abort();
    time.advance(1200ms);
    settle();
    ASSERT_TRUE(resolved.done());
    try {
        (void)resolved.take();
        FAIL() << "resolved";
    } catch (const SocketError &error) {
        EXPECT_STREQ(error.what(), "Office connection cancelled");
    }
}

TEST_F(LanDiscoveryTest, TheTransportHookAnswersLocalNamesAndLeavesOthersToTheSystem)
{
    CurlTransport::Options options;
    configureOfficeLocalResolution(options, make());
    ASSERT_TRUE(bool(options.resolve));
    Pending<std::optional<QHostAddress>> other(
        options.resolve(text("office.example.com"), 443, AbortSignal()));
    ASSERT_TRUE(other.done());
    // An empty optional means that the hook has no answer of its own. The count below shows that
    // the hook didn't ask the system lookup either.
    EXPECT_EQ(other.take(), std::nullopt);
    EXPECT_EQ(systemLookups, 0);

    systemAnswer = { ip("192.168.1.9") };
    Pending<std::optional<QHostAddress>> local(options.resolve(text("rarade-aa.local"), 8443, AbortSignal()));
    ASSERT_TRUE(local.done());
    EXPECT_EQ(local.take(), ip("192.168.1.9"));

    systemAnswer = { ip("8.8.8.8") };
    Pending<std::optional<QHostAddress>> unresolved(
        options.resolve(text("rarade-aa.local"), 8443, AbortSignal()));
    time.advance(1200ms);
    settle();
    ASSERT_TRUE(unresolved.done());
    // A local name that fails gives an error, not an empty optional, so it isn't left to the
    // system as the other name was.
    EXPECT_THROW((void)unresolved.take(), SocketError);
}

// ---- real multicast, inside network namespaces of the test's own

// What the responder saw of one question.
struct SeenQuestion {
    quint16 type = 0;
    bool unicastResponse = false;
    quint16 fromPort = 0;
    // Stays -1 if the datagram came without a TTL control message, which then fails the check for
    // 1.
    int ttl = -1;
};

// A responder on the far end of a veth pair: answers the office service, one instance and its host.
class LanDiscoveryNamespace : public ::testing::Test {
protected:
    static constexpr const char *host = "rarade-0123456789abcdef0123456789abcdef.local";

    std::unique_ptr<test::NetnsThread> querierSide;
    std::unique_ptr<test::NetnsThread> responderSide;
    std::atomic<bool> stopResponder { false };
    // Guards seen, which the responder's thread fills and the test's thread reads.
    std::mutex seenMutex;
    QList<SeenQuestion> seen;

    void SetUp() override
    {
        std::string why;
        querierSide = test::NetnsThread::create(&why);
        if (querierSide) {
            responderSide = test::NetnsThread::create(&why);
        }
        // Covers both failures, as the second thread is tried only once the first exists.
        if (!responderSide) {
            GTEST_SKIP() << "No network namespace for the test: " << why;
        }
        const std::string peer = std::to_string(responderSide->tid());
        // The pair is made on the querier's side and its far end, rr0, is moved straight into the
        // namespace of the responder's thread, named by its thread id. That id has to exist first,
        // which is why both threads are created before any command.
        if (!querierSide->command("ip link add rq0 type veth peer name rr0 netns " + peer)
            || !querierSide->command("ip addr add 10.77.0.1/24 dev rq0")
            || !querierSide->command("ip link set rq0 up")
            || !responderSide->command("ip addr add 10.77.0.2/24 dev rr0")
            || !responderSide->command("ip link set rr0 up")) {
            GTEST_SKIP() << "No veth pair could be made (iproute2's ip missing or not allowed)";
        }
        // The interfaces need a moment after "up" before they carry traffic, and a query sent too
        // early would be lost.
        ASSERT_TRUE(querierSide->waitUntilLinkUp("rq0"));
        ASSERT_TRUE(responderSide->waitUntilLinkUp("rr0"));
        int fd = -1;
        // run() has to finish before the next statement, as it fills fd through a reference.
        // post() doesn't wait, so the responder loop goes on while the test runs.
        responderSide->run([&fd] { fd = respondingSocket(); });
        responderSide->post([this, fd] { respond(fd); });
    }

    void TearDown() override
    {
        // Set first, because the reset below waits for a loop that ends on this flag alone.
        // GoogleTest calls TearDown after a skipped SetUp too, when either pointer may be null,
        // and reset allows for that.
        stopResponder = true;
        responderSide.reset(); // waits for the responder to end; the namespaces go with the threads
        querierSide.reset();
    }

    static int respondingSocket()
    {
        const QHostAddress self = ip("10.77.0.2");
        const int fd
            = PosixMdnsSocket::openBound({ QHostAddress(QHostAddress::AnyIPv4), mdns::port, self, true, 1 });
        ip_mreq request {};
        request.imr_multiaddr.s_addr = htonl(mdns::group().toIPv4Address());
        request.imr_interface.s_addr = htonl(self.toIPv4Address());
        const int on = 1;
        if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof(request)) != 0
            || ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof(on)) != 0) {
            ::close(fd);
            throw SocketError("responder socket", errno);
        }
        return fd;
    }

    void respond(int fd)
    {
        const auto instance = wire::labels("Office._zirorevavoz._tcp.local");
        while (!stopResponder) {
            pollfd p { fd, POLLIN, 0 };
            // Wakes up after 50 ms without traffic, so that stopResponder is noticed soon. Errors
            // are treated like a timeout.
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            char buffer[9000];
            char control[64];
            sockaddr_in from {};
            iovec io { buffer, sizeof(buffer) };
            msghdr header {};
            header.msg_name = &from;
            header.msg_namelen = sizeof(from);
            header.msg_iov = &io;
            header.msg_iovlen = 1;
            header.msg_control = control;
            // recvmsg changes this length to what it filled in, so the header is set up afresh on
            // each pass.
            header.msg_controllen = sizeof(control);
            const ssize_t n = ::recvmsg(fd, &header, 0);
            if (n <= 0) {
                continue;
            }
            const auto query = parseMdnsMessage(QByteArrayView(buffer, n));
            // Responses are ignored as well, since the group carries the answers along with the
            // questions.
            if (!query || query->isResponse() || query->questions.size() != 1) {
                continue;
            }
            SeenQuestion question { query->questions[0].type, query->questions[0].unicastResponse,
                ntohs(from.sin_port) };
            for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) {
                    // Copied bytewise, as the control data isn't sure to be aligned for an int.
                    std::memcpy(&question.ttl, CMSG_DATA(c), sizeof(int));
                }
            }
            {
                // Noted before the answer goes out, so a question is already in the list when the
                // querier acts on its answer. The braces release the lock before the slower work
                // below.
                std::lock_guard lock(seenMutex);
                seen.append(question);
            }
            const auto &name = query->questions[0].name;
            QByteArray answer;
            if (question.type == mdns::typePtr && mdnsSameName(name, wire::labels(service))) {
                answer = wire::response({ wire::ptr(service, instance) });
            } else if (question.type == mdns::typeSrv && mdnsSameName(name, instance)) {
                // The target comes with capitals and a final dot, so the expected lower-case
                // origin also shows the clean-up working on real traffic.
                answer = wire::response(
                    { wire::srv(instance, 8443, "Rarade-0123456789ABCDEF0123456789ABCDEF.Local.") },
                    { wire::a(host, "10.77.0.2") });
            } else if (question.type == mdns::typeA && mdnsSameName(name, wire::labels(host))) {
                answer = wire::response({ wire::a(host, "10.77.0.2"), wire::a(host, "203.0.113.7") });
            }
            if (!answer.isEmpty()) {
                sockaddr_in to {};
                to.sin_family = AF_INET;
                to.sin_port = htons(mdns::port);
                // Answers go to the multicast group, not back to the sender, so the querier's
                // socket must have joined the group to hear them.
                to.sin_addr.s_addr = htonl(mdns::group().toIPv4Address());
                (void)::sendto(fd, answer.constData(), size_t(answer.size()), 0,
                    reinterpret_cast<sockaddr *>(&to), sizeof(to));
            }
        }
        ::close(fd);
    }

    static Task<std::unique_ptr<MdnsSocket>> adopt(int fd)
    {
        co_return std::make_unique<PosixMdnsSocket>(fd);
    }
    // An empty system answer, which sends every name resolution here to mDNS.
    static Task<QList<QHostAddress>> nothing(QString) { co_return QList<QHostAddress> {}; }

    std::shared_ptr<LanDiscovery> make()
    {
        // A plain pointer is enough: the discovery lives in the test body and is gone before
        // TearDown resets the thread.
        auto *side = querierSide.get();
        return std::make_shared<LanDiscovery>(LanDiscovery::Options {
            .interfaces =
                [] {
                    return QList<OfficeInterface> { { text("rq0"), ip("10.77.0.1") } };
                },
            .bindSocket =
                [side](MdnsBind bind) {
                    // Made on the thread inside the querier's namespace; read here on the event thread.
                    int fd = -1;
                    // A socket belongs to the namespace of the thread that creates it and stays
                    // there, whichever thread uses it later. Opened on the test's own thread, it
                    // would not reach the veth pair.
                    side->run([&] { fd = PosixMdnsSocket::openBound(bind); });
                    return adopt(fd);
                },
            .systemLookup = nothing,
        });
    }
};

TEST_F(LanDiscoveryNamespace, FindsAndResolvesAnOfficeServerOnAVethPeer)
{
    auto discovery = make();
    // Runs in real time: about 3 s for the search, plus up to 0.7 s for an instance, and 1.2 s for
    // the address. The limit of 15 s leaves room for a slow machine.
    const auto origins = test::runToEnd(discovery->discoverOfficeServers(), 15s);
    EXPECT_EQ(origins, QStringList { text("https://rarade-0123456789abcdef0123456789abcdef.local:8443") });
    const auto address = test::runToEnd(discovery->resolveLocalName(text(host)), 15s);
    EXPECT_EQ(address, ip("10.77.0.2"));

    std::lock_guard lock(seenMutex);
    // Discovery asks for the service and then the instance, and resolving asks for the address. An
    // ASSERT, because the loop below reads three entries.
    ASSERT_EQ(seen.size(), 3);
    const quint16 types[] = { mdns::typePtr, mdns::typeSrv, mdns::typeA };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].type, types[i]);
        EXPECT_FALSE(seen[i].unicastResponse);
        // Sent from the mDNS port and without asking for a unicast reply, the question is one that
        // responders answer to the whole group.
        EXPECT_EQ(seen[i].fromPort, mdns::port);
        EXPECT_EQ(seen[i].ttl, 1) << "multicast time-to-live";
    }
}

} // namespace
} // namespace rarade
