/*
 * Tests multicast DNS at three levels: the bytes written for a question, the parsing of whole
 * messages, and a querier that sends and receives over fake sockets. Names are handled as lists of
 * labels throughout. A querier test starts the querier, opens a stream with a question, delivers
 * datagrams to an interface and advances the manual clock until the stream ends. The querier can
 * be asked only between start() and stop(), and a stream gives its records in the order they came,
 * followed by an empty value.
 */
#include "app/net/office/mdns_querier.h"

#include "tests/support/netns_mdns.h"

#include <gtest/gtest.h>

#include <QHostAddress>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeMdnsNetwork;
using test::Pending;
using test::settle;
namespace wire = test::wire;

// fromHex() skips characters that are not hex digits, so the spaces in the strings below only
// group the fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// ---- writing queries

struct QueryCase {
    const char *name;
    quint16 type;
    const char *expectedHex; // nullptr: the name cannot be written
};

// GoogleTest finds this function through the namespace of its argument and uses it to describe the
// parameter of a failing case, so it has to stay in the namespace of QueryCase.
void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << '"' << c.name << "\" type " << c.type;
}

class MdnsQueryWriting : public ::testing::TestWithParam<QueryCase> { };

TEST_P(MdnsQueryWriting, WritesOneQuestionWithIdZeroAndTheUnicastBitClear)
{
    const auto &c = GetParam();
    const auto name = mdnsNameFromText(QString::fromUtf8(c.name));
    // A name can be refused when the text is split into labels or when the query is built. Both
    // end as nullopt here, so a table row doesn't say which of the two steps refuses.
    const auto query = name ? buildMdnsQuery(*name, c.type) : std::nullopt;
    if (!c.expectedHex) {
        EXPECT_FALSE(query.has_value());
        return;
    }
    ASSERT_TRUE(query.has_value());
    EXPECT_EQ(query->toHex(), QByteArray(c.expectedHex));
}

// A label may have at most 63 bytes, so this one is too long by one. The table keeps only pointers
// from c_str(), so both strings must live as long as the tests run. The second is valid label by
// label and breaks only the limit of 255 bytes for a whole name.
const std::string longLabel(64, 'a');
// Four labels of 63 and the root: 257 bytes in wire form.
const std::string longName = std::string(63, 'a') + '.' + std::string(63, 'b') + '.' + std::string(63, 'c')
    + '.' + std::string(63, 'd');

// A trailing dot names the root and adds no label, and the case of "Box" is kept in the query. A
// lone dot, an empty text and an empty label in the middle are refused.
INSTANTIATE_TEST_SUITE_P(Mdns, MdnsQueryWriting,
    ::testing::Values(QueryCase { "_zirorevavoz._tcp.local", mdns::typePtr,
                          "000000000001000000000000"
                          "0c5f7a69726f72657661766f7a045f746370056c6f63616c00000c0001" },
        QueryCase { "Box._zirorevavoz._tcp.local.", mdns::typeSrv,
            "000000000001000000000000"
            "03426f780c5f7a69726f72657661766f7a045f746370056c6f63616c0000210001" },
        QueryCase { "rarade-ab.local", mdns::typeA,
            "000000000001000000000000"
            "097261726164652d6162056c6f63616c0000010001" },
        QueryCase { "", mdns::typeA, nullptr }, QueryCase { ".", mdns::typeA, nullptr },
        QueryCase { "a..local", mdns::typeA, nullptr }, QueryCase { longLabel.c_str(), mdns::typeA, nullptr },
        QueryCase { longName.c_str(), mdns::typeA, nullptr }));

TEST(MdnsQueryWriting, RefusesAnEmptyLabelList)
{
    // The empty list goes in directly, so the refusal has to come from buildMdnsQuery() and not
    // from the conversion of text.
    EXPECT_FALSE(buildMdnsQuery({}, mdns::typeA).has_value());
}

// ---- reading messages

// A response with compression throughout: the PTR answer's name points at the question, its target
// extends that name, the SRV record's name points at the PTR target and its target (in the SRV
// data) at a name written in the A record, which comes first in the additional section.
QByteArray compressedResponse()
{
    // Pointers count from the start of the message. The header has 12 bytes and the labels of the
    // question take 13, 5 and 6, so "local" starts at 12 + 13 + 5 = 30, the target of c01e.
    // Changing the length of any field moves everything after it, and the pointers to 30, 53 and
    // 59 must then be adjusted.
    QByteArray m = hex("0000 8400 0001 0001 0000 0002");
    m += hex("0c5f7a69726f72657661766f7a 045f746370 056c6f63616c 00") + hex("000c 0001"); // question at 12
    // answer: name -> 12, PTR, IN, ttl 120, data: "Box" + pointer 12
    m += hex("c00c 000c 0001 00000078 0006") + hex("03426f78 c00c"); // "Box" label at 53
    // additional 1: A of "rarade-ab.local" (label at 59, ".local" -> 30)
    m += hex("09726172616465 2d6162 c01e 0001 8001 00000078 0004 0a000002");
    // additional 2: SRV, name -> 53 (Box...), target -> 59
    m += hex("c035 0021 8001 00000078 0008 0000 0000 20fb c03b");
    return m;
}

TEST(MdnsParsing, FollowsCompressionPointersIntoEarlierNamesAndData)
{
    const QByteArray bytes = compressedResponse();
    const auto message = parseMdnsMessage(bytes);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->isResponse());
    ASSERT_EQ(message->questions.size(), 1);
    EXPECT_EQ(mdnsNameText(message->questions[0].name), QStringLiteral("_zirorevavoz._tcp.local"));
    EXPECT_EQ(message->questions[0].type, mdns::typePtr);
    ASSERT_EQ(message->answers.size(), 1);
    const auto &ptr = message->answers[0];
    EXPECT_EQ(mdnsNameText(ptr.name), QStringLiteral("_zirorevavoz._tcp.local"));
    // The target is put together from two places: the label "Box" in the record's own data, then
    // the question's name through the pointer to 12.
    EXPECT_EQ(mdnsNameText(ptr.target), QStringLiteral("Box._zirorevavoz._tcp.local"));
    EXPECT_EQ(ptr.ttl, 120u);
    EXPECT_FALSE(ptr.cacheFlush);
    ASSERT_EQ(message->additionals.size(), 2);
    const auto &a = message->additionals[0];
    EXPECT_EQ(mdnsNameText(a.name), QStringLiteral("rarade-ab.local"));
    EXPECT_EQ(a.address, QHostAddress(QStringLiteral("10.0.0.2")));
    // The class field of this record is 8001. Its top bit becomes cacheFlush and must not remain
    // in recordClass, which would otherwise differ from classIn.
    EXPECT_TRUE(a.cacheFlush);
    EXPECT_EQ(a.recordClass, mdns::classIn);
    const auto &srv = message->additionals[1];
    EXPECT_EQ(srv.type, mdns::typeSrv);
    EXPECT_EQ(mdnsNameText(srv.name), QStringLiteral("Box._zirorevavoz._tcp.local"));
    EXPECT_EQ(srv.port, 8443);
    EXPECT_EQ(mdnsNameText(srv.target), QStringLiteral("rarade-ab.local"));
}

// A cut between two records must be refused as well. The first 85 bytes end neatly after the A
// record, but the header still promises a second additional record.
TEST(MdnsParsing, RefusesEveryTruncationOfAValidMessage)
{
    const QByteArray bytes = compressedResponse();
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that a read past the end is caught by the sanitizer build.
        const QByteArray prefix(bytes.constData(), n);
        EXPECT_FALSE(parseMdnsMessage(prefix).has_value()) << "prefix of " << n << " bytes";
    }
}

TEST(MdnsParsing, SurvivesEveryByteOfAValidMessageReplaced)
{
    // Not a check of results: each variant must parse or be refused without reading out of bounds.
    const QByteArray bytes = compressedResponse();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // The values sit at the borders of a label's length byte: 3f is the longest plain label,
        // 40 starts the range that is neither length nor pointer, and c0 and ff start a pointer.
        // Some variants stay valid, for example with another TTL, so the result is ignored.
        for (const char value : { '\x00', '\x01', '\x3f', '\x40', '\xc0', '\xff' }) {
            QByteArray variant = bytes;
            variant[at] = value;
            (void)parseMdnsMessage(variant);
        }
    }
    SUCCEED();
}

struct MalformedCase {
    const char *what;
    QByteArray bytes;
};

void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.what;
}

class MdnsMalformed : public ::testing::TestWithParam<MalformedCase> { };

// One bad record makes the parser give nothing at all, not the records it read before it.
TEST_P(MdnsMalformed, IsRefusedWhole)
{
    EXPECT_FALSE(parseMdnsMessage(GetParam().bytes).has_value());
}

// A header of a response with one answer, and a record head for name, type, class, TTL and length.
const QByteArray oneAnswer = hex("0000 8400 0000 0001 0000 0000");
// Added to oneAnswer, the record starts at byte 12, right after the header. The length is given
// apart from the data that follows, so a row can let the two disagree.
QByteArray head(const char *nameHex, const char *type, const char *length)
{
    return hex(nameHex) + hex(type) + hex("0001 00000078") + hex(length);
}

// Each label takes 16 bytes, the length byte and 15 letters. Sixteen of them make 256 bytes even
// before the root, over the limit of 255, although every label is valid by itself.
QByteArray labelChain(int labels)
{
    QByteArray out;
    for (int i = 0; i < labels; ++i) {
        out += hex("0f") + QByteArray(15, 'x');
    }
    return out;
}

// With the record's name at byte 12, c00c points at itself, c00e at the type field behind the
// name, and c3ff at 1023, far past the end. The two PTR rows check the name against the declared
// length from both sides: 01 61 00 takes 3 bytes, so a length of 4 leaves one over and a length of
// 2 stops before the root.
INSTANTIATE_TEST_SUITE_P(Mdns, MdnsMalformed,
    ::testing::Values(MalformedCase { "a header of 11 bytes", hex("0000 8400 0000 0000 0000 00") },
        MalformedCase { "a question counted but missing", hex("0000 0000 0001 0000 0000 0000") },
        MalformedCase { "an answer counted but missing", oneAnswer },
        MalformedCase { "a pointer to itself", oneAnswer + head("c00c", "0001", "0004") + hex("0a000001") },
        MalformedCase {
            "a pointer forward", oneAnswer + head("c00e", "0001", "0004") + hex("0a000001") + hex("00") },
        // The first answer's data (of a type read as bytes) holds "a" -> 27; the second answer's name
        // at 27 is "b" -> 23: a loop 27, 23, 27 of pointers each valid alone.
        MalformedCase { "two pointers in a loop",
            hex("0000 8400 0000 0002 0000 0000") + head("00", "0010", "0004") + hex("0161 c01b")
                + hex("0162 c017") + hex("0001 0001 00000078 0004 0a000001") },
        MalformedCase {
            "a pointer past the end", oneAnswer + head("c3ff", "0001", "0004") + hex("0a000001") },
        MalformedCase { "a pointer cut after its first byte", oneAnswer + hex("c0") },
        MalformedCase { "a label running past the end", oneAnswer + hex("05 6162") },
        MalformedCase { "a name without its root", oneAnswer + hex("03 616263") },
        MalformedCase {
            "an extended label type", oneAnswer + head("41 61 00", "0001", "0004") + hex("0a000001") },
        MalformedCase { "a name of 256 bytes",
            oneAnswer + labelChain(16) + hex("00") + hex("0001 0001 00000078 0004 0a000001") },
        MalformedCase {
            "an A record of 5 bytes", oneAnswer + head("00", "0001", "0005") + hex("0a00000100") },
        MalformedCase { "an A record of 3 bytes", oneAnswer + head("00", "0001", "0003") + hex("0a0000") },
        MalformedCase { "data running past the end", oneAnswer + head("00", "0010", "0010") + hex("0102") },
        MalformedCase {
            "PTR data longer than its name", oneAnswer + head("00", "000c", "0004") + hex("01 61 00 00") },
        MalformedCase { "PTR data ending inside its name",
            oneAnswer + head("00", "000c", "0002") + hex("0161") + hex("00") },
        MalformedCase { "SRV data of 6 bytes", oneAnswer + head("00", "0021", "0006") + hex("000000000001") },
        MalformedCase {
            "bytes after the last record", oneAnswer + head("00", "0001", "0004") + hex("0a000001 00") }));

TEST(MdnsParsing, KeepsRecordsOfOtherTypesAsTheirBytes)
{
    const auto message = parseMdnsMessage(oneAnswer + head("00", "0010", "0003") + hex("026869"));
    ASSERT_TRUE(message.has_value());
    ASSERT_EQ(message->answers.size(), 1);
    EXPECT_EQ(message->answers[0].type, 16);
    // The data is kept as it came, including the length byte 02 in front of the two letters.
    EXPECT_EQ(message->answers[0].rdata, hex("026869"));
}

TEST(MdnsParsing, ComparesNamesWithoutCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(mdnsSameName(wire::labels("Rarade-AB.Local"), wire::labels("rarade-ab.local")));
    // All labels of the first name match, so the number of labels has to be compared too.
    EXPECT_FALSE(mdnsSameName(wire::labels("rarade-ab.local"), wire::labels("rarade-ab.local.x")));
    // The second bytes, 89 and a9, differ by 0x20 just as "A" and "a" do. Folding case by that bit
    // without checking for a letter would make these two names equal.
    EXPECT_FALSE(mdnsSameName({ QByteArray("\xc3\x89") }, { QByteArray("\xc3\xa9") }));
    // Label boundaries count: "a.b" as one label is another name than "a" then "b".
    EXPECT_FALSE(mdnsSameName({ QByteArray("a.b") }, wire::labels("a.b")));
}

// ---- the querier over injected sockets

const QHostAddress wlan(QStringLiteral("192.168.1.20"));
const QHostAddress eth(QStringLiteral("10.1.0.20"));
const MdnsName hostName = wire::labels("rarade-ab.local");

// The clock and the network belong to the fixture and so outlive the querier, which is a local
// variable in each test.
class MdnsQuerierTest : public ::testing::Test {
protected:
    ManualTime time;
    FakeMdnsNetwork network;
};

TEST_F(MdnsQuerierTest, BindsOneReusableSocketPerInterfaceJoinsTheGroupAndAsksOnEach)
{
    MdnsQuerier querier(network.factory(), { wlan, eth }, time);
    // The querier comes in as a parameter and not as a capture. Parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, a temporary that is gone after
    // this statement.
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    ASSERT_TRUE(started.done());
    (void)started.take();
    ASSERT_EQ(network.binds.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &bind = network.binds[i];
        // Both sockets bind the same address and port, which works only with address reuse. What
        // tells them apart is interfaceAddress.
        EXPECT_EQ(bind.host, QHostAddress(QHostAddress::AnyIPv4));
        EXPECT_EQ(bind.port, 5353);
        EXPECT_TRUE(bind.reuseAddress);
        // A multicast TTL of 1 keeps the queries on the local link, since no router passes them
        // on.
        EXPECT_EQ(bind.multicastTtl, 1);
    }
    EXPECT_EQ(network.binds[0].interfaceAddress, wlan);
    EXPECT_EQ(network.binds[1].interfaceAddress, eth);
    EXPECT_EQ(network.joins, (QList<QHostAddress> { wlan, eth }));

    auto stream = querier.query(hostName, mdns::typeA, 1200ms);
    // The question has gone out on both interfaces before anyone reads from the stream.
    ASSERT_EQ(network.sent.size(), 2);
    EXPECT_EQ(network.sent[0].interfaceAddress, wlan);
    EXPECT_EQ(network.sent[1].interfaceAddress, eth);
    EXPECT_EQ(network.sent[0].datagram, *buildMdnsQuery(hostName, mdns::typeA));
    querier.stop();
    EXPECT_EQ(network.openSockets(), 0);
    // After stop() the call itself throws; there is no stream that could report the error later.
    EXPECT_THROW((void)querier.query(hostName, mdns::typeA, 1s), StateError);
}

TEST_F(MdnsQuerierTest, FailsToStartWhenASocketCannotBeBound)
{
    // The first interface binds without trouble, yet one failed bind makes the whole start fail.
    // The error appears when take() is called.
    network.failingBinds = { eth };
    MdnsQuerier querier(network.factory(), { wlan, eth }, time);
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    ASSERT_TRUE(started.done());
    EXPECT_THROW((void)started.take(), SocketError);
}

// Reads until next() gives an empty value. A record without an address is shown as target and
// port, so one of the wrong type that gets through is visible in the failure text. The stream is
// used through a pointer and must outlive the task.
Task<QStringList> collect(MdnsAnswerStream *stream)
{
    QStringList seen;
    for (;;) {
        auto record = co_await stream->next();
        if (!record) {
            break;
        }
        seen.append(record->address.isNull()
                ? QStringLiteral("%1:%2").arg(mdnsNameText(record->target)).arg(record->port)
                : record->address.toString());
    }
    co_return seen;
}

struct DeliveryCase {
    const char *what;
    QByteArray datagram;
    quint16 fromPort;
    QStringList delivered;
};

void PrintTo(const DeliveryCase &c, std::ostream *os)
{
    *os << c.what;
}

// The fixture already derives from Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in Test a second time.
class MdnsDelivery : public MdnsQuerierTest, public ::testing::WithParamInterface<DeliveryCase> { };

TEST_P(MdnsDelivery, HandsOnOnlyMatchingAnswersOfResponses)
{
    MdnsQuerier querier(network.factory(), { wlan }, time);
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    (void)started.take();
    auto stream = querier.query(hostName, mdns::typeA, 1200ms);
    // Reading starts before the datagram is delivered, so this covers a reader that is already
    // waiting.
    Pending<QStringList> answers(collect(&stream));
    network.deliver(wlan, GetParam().datagram, GetParam().fromPort);
    settle();
    EXPECT_FALSE(answers.done()) << "the stream ends only when its time is over";
    time.advance(1200ms);
    settle();
    ASSERT_TRUE(answers.done());
    EXPECT_EQ(answers.take(), GetParam().delivered);
}

// Takes the record by value and changes the copy, so the shared answerA stays as it is for the
// other rows.
wire::Rr withTtl(wire::Rr r, quint32 ttl)
{
    r.ttl = ttl;
    return r;
}
wire::Rr withClass(wire::Rr r, quint16 rrclass)
{
    r.rrclass = rrclass;
    return r;
}

const auto answerA = wire::a("rarade-ab.local", "10.0.0.2");

INSTANTIATE_TEST_SUITE_P(Mdns, MdnsDelivery,
    ::testing::Values(
        DeliveryCase { "an answer", wire::response({ answerA }), 5353, { QStringLiteral("10.0.0.2") } },
        DeliveryCase { "an answer in the additional section", wire::response({}, { answerA }), 5353,
            { QStringLiteral("10.0.0.2") } },
        DeliveryCase { "a name in other case", wire::response({ wire::a("RARADE-AB.Local", "10.0.0.3") }),
            5353, { QStringLiteral("10.0.0.3") } },
        DeliveryCase { "the same record twice, once",
            wire::response({ answerA, answerA }, { answerA, wire::a("rarade-ab.local", "10.0.0.4") }), 5353,
            { QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.4") } },
        DeliveryCase { "a response from another port", wire::response({ answerA }), 5354, {} },
        DeliveryCase { "a query", wire::message(0x0000, { answerA }), 5353, {} },
        DeliveryCase { "a response with an error code", wire::message(0x8403, { answerA }), 5353, {} },
        DeliveryCase { "a response of another opcode", wire::message(0x8c00, { answerA }), 5353, {} },
        DeliveryCase { "another name", wire::response({ wire::a("rarade-ac.local", "10.0.0.2") }), 5353, {} },
        DeliveryCase { "another type",
            wire::response({ wire::ptr("rarade-ab.local", wire::labels("x.local")) }), 5353, {} },
        DeliveryCase { "another class", wire::response({ withClass(answerA, 3) }), 5353, {} },
        DeliveryCase { "a goodbye (TTL 0)", wire::response({ withTtl(answerA, 0) }), 5353, {} },
        DeliveryCase { "a malformed message", wire::response({ answerA }).chopped(1), 5353, {} }));

TEST_F(MdnsQuerierTest, GivesAnswersReceivedBeforeTheEndAndNoneAfter)
{
    MdnsQuerier querier(network.factory(), { wlan }, time);
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    (void)started.take();
    auto stream = querier.query(hostName, mdns::typeA, 1200ms);
    // The first record arrives 1 ms before the end and the second just after it. Reading starts
    // only later, so the stream has to keep what came in time and still give it out once it is
    // over.
    time.advance(1199ms);
    network.deliver(wlan, wire::response({ answerA }));
    time.advance(1ms);
    network.deliver(wlan, wire::response({ wire::a("rarade-ab.local", "10.0.0.5") }));
    Pending<QStringList> answers(collect(&stream));
    ASSERT_TRUE(answers.done());
    EXPECT_EQ(answers.take(), QStringList { QStringLiteral("10.0.0.2") });
}

TEST_F(MdnsQuerierTest, StopEndsAWaitingStreamAtOnce)
{
    MdnsQuerier querier(network.factory(), { wlan }, time);
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    (void)started.take();
    auto stream = querier.query(hostName, mdns::typeA, 1200ms);
    Pending<QStringList> answers(collect(&stream));
    ASSERT_FALSE(answers.done());
    querier.stop();
    settle();
    ASSERT_TRUE(answers.done());
    // Stopping ends the stream normally with no records; an error would come out of take(). The
    // timer for the 1200 ms must be gone as well.
    EXPECT_TRUE(answers.take().isEmpty());
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(MdnsQuerierTest, KeepsAtMost256DistinctRecordsForOneQuestion)
{
    MdnsQuerier querier(network.factory(), { wlan }, time);
    Pending<bool> started([](MdnsQuerier *q) -> Task<bool> {
        co_await q->start();
        co_return true;
    }(&querier));
    (void)started.take();
    auto stream = querier.query(hostName, mdns::typeA, 1200ms);
    for (int i = 0; i < 300; ++i) {
        const QByteArray address = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1).toLatin1();
        network.deliver(wlan, wire::response({ wire::a("rarade-ab.local", address.constData()) }));
    }
    time.advance(1200ms);
    Pending<QStringList> answers(collect(&stream));
    ASSERT_TRUE(answers.done());
    // Nothing was read while the records came in, so 256 were kept waiting and the other 44 were
    // dropped without an error.
    EXPECT_EQ(answers.take().size(), 256);
}

} // namespace
} // namespace rarade
