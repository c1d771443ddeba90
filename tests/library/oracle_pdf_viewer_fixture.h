#pragma once

#include "app/library/oracle_pdf_viewer.h"
#include "tests/support/library_test_node.h"
#include "tests/support/page_test.h"

#include <QBuffer>
#include <QImage>
#include <QUrlQuery>

#include <mutex>
#include <set>

// The reader over an office node on loopback: the node renders page pictures (each page filled with
// a colour of its own, so that a test tells the pages apart) and serves the file's byte ranges, as
// the test scripts it; a range can be held until the test lets it go, or refused.
namespace rarade::test {

inline const QString readerFile = QStringLiteral("/zeziv/collected-library/civil-code/file");
inline const QByteArray readerNodePath = "/api/v1/zeziv/office-library/civil-code/file";
inline const QByteArray readerIdentity = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// What the node answers; read on the server's thread.
struct ReaderNode {
    std::mutex mutex;
    // Pages rendered: the document's page count; 0: the node renders none (the reader then reads
    // ranges).
    int pages = 0;
    QByteArray identity = readerIdentity;
    // Pages the node answers 404.
    std::set<int> unrendered;
    // Pages held until released.
    std::set<int> heldPages;
    // The rendered answer's body in place of a picture.
    std::optional<QByteArray> pictureBody;
    // The file of the ranges; empty: none served.
    QByteArray file;
    // Ranges whose start is neither 0 nor the last chunk's are held, or refused with 403.
    bool holdMiddle = false;
    // The last chunk is held too, and with it the document's opening.
    bool holdLast = false;
    bool refuseMiddle = false;

    // As at the start; the file stays.
    void reset()
    {
        pages = 0;
        identity = readerIdentity;
        unrendered.clear();
        heldPages.clear();
        pictureBody.reset();
        holdMiddle = holdLast = refuseMiddle = false;
    }
};

// A colour per page that a PNG keeps exactly.
inline QRgb pageColour(int page)
{
    return qRgb(page % 256, (page * 7) % 256, 200);
}

inline QByteArray pagePng(int page)
{
    QImage image(160, 226, QImage::Format_RGB32);
    image.fill(pageColour(page));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The node itself, its router and its script.
class ReaderOfficeNode {
public:
    ReaderOfficeNode()
    {
        auto state = state_;
        node.route(
            "GET", readerNodePath, [state](const FakeRequest &request) { return answer(*state, request); });
    }

    // A client whose library reads go to the node.
    ApiClient::Options clientOptions()
    {
        ApiClient::Options options;
        options.makeRouter = [this](ManagedHttpClient &) {
            auto made = std::make_unique<LibraryNodeRouter>(node);
            router = made.get();
            return made;
        };
        return options;
    }

    template<class Fn> void script(Fn change)
    {
        std::lock_guard lock(state_->mutex);
        change(*state_);
    }

    // The starts of the ranges the node was asked, in order.
    std::vector<qint64> rangeStarts() const
    {
        std::vector<qint64> starts;
        for (const FakeRequest &request : node.requests()) {
            if (request.path == readerNodePath && !request.query.contains("render")) {
                const QByteArray range = request.header("Range").value_or(QByteArray()).mid(6);
                starts.push_back(range.left(range.indexOf('-')).toLongLong());
            }
        }
        return starts;
    }

    FakeOfficeServer node;
    LibraryNodeRouter *router = nullptr;

private:
    static FakeReply answer(ReaderNode &node, const FakeRequest &request)
    {
        std::lock_guard lock(node.mutex);
        const QUrlQuery query(QString::fromLatin1(request.query));
        if (query.hasQueryItem(QStringLiteral("render"))) {
            const int page = query.queryItemValue(QStringLiteral("page")).toInt();
            if (node.pages == 0 || node.unrendered.count(page)) {
                return FakeReply { .status = 404 };
            }
            return FakeReply { .status = 200,
                .headers = { { "Content-Type", "image/png" }, { "X-Rarade-Source", node.identity },
                    { "X-Rarade-Pages", QByteArray::number(node.pages) },
                    { "X-Rarade-Page", QByteArray::number(page) } },
                .body = node.pictureBody.value_or(pagePng(page)),
                .holdUntilReleased = node.heldPages.count(page) > 0 };
        }
        if (node.file.isEmpty()) {
            return FakeReply { .status = 404 };
        }
        const QByteArray range = request.header("Range").value_or(QByteArray()).mid(6);
        const qint64 first = range.left(range.indexOf('-')).toLongLong();
        const qint64 chunk = OraclePdfRangeReader::chunkBytes;
        const bool middle = first != 0 && first != (node.file.size() - 1) / chunk * chunk;
        if (middle && node.refuseMiddle) {
            return FakeReply { .status = 403 };
        }
        FakeReply reply = servesRanges(node.file, readerIdentity)(request);
        const bool last = first != 0 && !middle;
        reply.holdUntilReleased = (middle && node.holdMiddle) || (last && node.holdLast);
        return reply;
    }

    std::shared_ptr<ReaderNode> state_ = std::make_shared<ReaderNode>();
};

inline OraclePdfViewerArgs readerArgs(
    qint64 start, std::optional<qint64> end = std::nullopt, std::optional<int> readAheadChunks = std::nullopt)
{
    OraclePdfViewerArgs args;
    args.path = readerFile;
    args.title = QStringLiteral("قانون المعاملات المدنية الصادر بالمرسوم السلطاني رقم 29/2013");
    args.details = QStringLiteral("قانون المعاملات المدنية\nالجهة: وزارة العدل والشؤون القانونية\n"
                                  "مرسوم سلطاني رقم 29/2013\nالمصدر: الجريدة الرسمية، العدد 1012");
    args.startPage = start;
    args.endPage = end;
    args.readAheadChunks = readAheadChunks;
    return args;
}

class OraclePdfViewerTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signInOverNode();
    }

    void TearDown() override
    {
        node_.releaseAll();
        PageTest::TearDown();
    }

    // A session with the library permission whose library reads go to the node.
    void signInOverNode()
    {
        session_ = signedInSession(*server_, startedVault(*server_),
            officeUser(Json::array({ "zeziv.read" })), sessionTime_, office_.clientOptions());
    }

    OraclePdfViewer &openReader(qint64 start = 1, std::optional<qint64> end = std::nullopt,
        std::optional<int> readAheadChunks = std::nullopt)
    {
        return open<OraclePdfViewer>(readerArgs(start, end, readAheadChunks));
    }

    template<class Fn> void script(Fn change) { office_.script(std::move(change)); }
    std::vector<qint64> rangeStarts() const { return office_.rangeStarts(); }

    ReaderOfficeNode office_;
    FakeOfficeServer &node_ = office_.node;
    ManualTime sessionTime_;
};

} // namespace rarade::test
