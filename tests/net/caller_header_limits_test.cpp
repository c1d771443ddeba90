// Requests whose callers wait longer for the answer head than the gate would on its own: here the
// gates run on the same hand-driven time as the callers, so a gate that cut such a request at its
// default limit would fail it before the caller's own limit.
#include "tests/net/document_download_fixture.h"

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

const QString contentPath = QStringLiteral("/documents/") + documentId + QStringLiteral("/content");
const QByteArray previewPath = "/api/v1/cases/case-7/print-packages/preview";
const QByteArray pdf = "%PDF-1.7\n% packet\n";

Task<QByteArray> previewBytes(ApiClient *api)
{
    std::vector<PrintPacketFile> files;
    auto preview
        = co_await api->previewPrintPacket(QStringLiteral("case-7"), Json::object(), std::move(files));
    co_return preview.bytes;
}

class CallerHeaderLimits : public DocumentTransferTest { };

TEST_F(CallerHeaderLimits, AHeadThatComesAfterTheGatesDefaultStillAnswersTheCaller)
{
    auto &api = storageClient({ .oracleDirectDownloads = true, .transportTimers = &time_ });
    const QByteArray stored = "stored bytes";
    describe(officeDescriptor(stored));
    server_.route("POST", previewPath,
        FakeReply { .headers = { { "X-Print-Pages-Per-Copy", "1" }, { "X-Print-Total-Pages", "2" } },
            .body = pdf,
            .holdUntilReleased = true });
    storage_.route("GET", objectPath, FakeReply { .body = stored, .holdUntilReleased = true });

    const struct {
        const char *what;
        FakeOfficeServer &origin;
        QByteArray path;
        // Past the gate's default for the method (GET 25 s, POST 60 s), within the caller's own.
        Milliseconds answerAt;
        std::function<Task<QByteArray>()> start;
        QByteArray answer;
    } rows[] = {
        { "object storage head after 40 s", storage_, objectPath, 40s,
            [&api] { return api.download(contentPath); }, stored },
        { "print packet head after 80 s", server_, previewPath, 80s, [&api] { return previewBytes(&api); },
            pdf },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        auto watched = watchTask(row.start());
        ASSERT_TRUE(processUntil([&] { return row.origin.requestCount(row.path) == 1; }));
        time_.advance(row.answerAt);
        processUntil([] { return false; }, 20ms);
        EXPECT_FALSE(watched->done) << "the gate cut the head at its default";
        row.origin.release(row.path);
        ASSERT_TRUE(processUntil([&] { return watched->done; }));
        EXPECT_FALSE(watched->failure)
            << watched->failure.value_or(ApiFailure(QString())).code().toStdString();
        EXPECT_EQ(watched->value, row.answer);
    }
}

} // namespace
} // namespace rarade::test
