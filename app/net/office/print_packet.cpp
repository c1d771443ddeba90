/*
 * Sends a manifest and local files as one multipart POST and returns the PDF answer with its page
 * counts. previewPrintPacket checks the sizes while it builds the body, waits for the response
 * head, then reads the body chunk by chunk under the same total bound. The guard taken at the
 * start is checked after each await, so an answer that comes too late for it is dropped.
 * printPacketPages reads the counts from two headers, and a PDF without usable counts is refused.
 */
#include "app/net/office/print_packet.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/document_download.h"

#include <nlohmann/json.hpp>

// ApiClient.previewPrintPacket: the manifest and the local files in one multipart request straight
// to the server (no journal, no key, no node), the assembled PDF read under its bound.
namespace rarade {

namespace {

// Stands for an oversized local file, an oversized sum and an oversized answer alike, so status
// 413 can reach the caller although no server sent it.
ApiFailure fileTooLarge()
{
    return ApiFailure(QStringLiteral("fileTooLarge"), { .status = 413 });
}

std::optional<qint64> decimal(const std::optional<QByteArray> &text)
{
    if (!text) {
        return std::nullopt;
    }
    const QByteArray trimmed = text->trimmed();
    // The largest qint64 has nineteen digits, so eighteen can never overflow toLongLong. The digit
    // loop then refuses "+5", "-1" and "1.5".
    if (trimmed.isEmpty() || trimmed.size() > 18) {
        return std::nullopt;
    }
    for (char c : trimmed) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return trimmed.toLongLong();
}

} // namespace

std::optional<PrintPacketPages> printPacketPages(
    const std::optional<QByteArray> &pagesPerCopy, const std::optional<QByteArray> &totalPages)
{
    const auto perCopy = decimal(pagesPerCopy);
    const auto total = decimal(totalPages);
    // 12 pages per copy with 36 in total passes; 12 with 10, or 0 with 0, gives nullopt.
    if (!perCopy || !total || *perCopy < 1 || *total < *perCopy) {
        return std::nullopt;
    }
    return PrintPacketPages { *perCopy, *total };
}

Task<PrintPacketPreview> ApiClient::previewPrintPacket(
    QString caseId, Json manifest, std::vector<PrintPacketFile> files)
{
    const RequestGuard guard = requestGuard();
    HttpRequest request;
    request.method = "POST";
    request.url = uri(QStringLiteral("/cases/") + QString::fromLatin1(url::percentEncode(caseId))
        + QStringLiteral("/print-packages/preview"));
    request.headers = headers();
    auto body = std::make_shared<MultipartBody>();
    body->addField("manifest", json::compact(manifest));
    qint64 total = 0;
    for (PrintPacketFile &file : files) {
        const qint64 size = file.bytes.size();
        // The sum is tested before the file joins the body. After two files of 20'971'520 bytes, a
        // third of 8'388'608 just reaches the bound, and one byte more throws before anything is
        // sent.
        if (size > kMaxPrintPacketFileBytes || total + size > kMaxPrintPacketBytes) {
            throw fileTooLarge();
        }
        total += size;
        body->addFile("local_files", file.name, "application/octet-stream", std::move(file.bytes));
    }
    files.clear();
    request.body = std::shared_ptr<const MultipartBody>(std::move(body));
    // The server answers once it has assembled the packet, which may take longer than the gate's
    // limit of a write.
    request.headerLimit = kPrintPacketWait;
    // Taken out before the request is moved into send, so that the handlers below can still abort
    // it.
    const AbortSignal abort = request.abort;

    std::exception_ptr error;
    try {
        auto sending = http_->send(std::move(request));
        // The limit covers this wait alone. Each later chunk gets its own, so a slow but steady
        // download may last longer than 90 s.
        auto response
            = co_await withTimeout(std::move(sending), kPrintPacketWait, "Print packet timed out", timers_);
        guard.check();
        std::shared_ptr<BodyReader> reader(std::move(response.body));
        if (response.status > 299) {
            QByteArray answer;
            if (reader) {
                auto reading = readAll(*reader, kMaxPrintPacketBytes);
                auto read = co_await withTimeout(
                    std::move(reading), kPrintPacketWait, "Print packet timed out", timers_);
                answer = std::move(read);
            }
            guard.check();
            (void)decode(response.status, answer);
            // Reached only if decode returns normally for such a status: even then the answer must
            // not pass for a PDF.
            throw ApiFailure::invalidResponse();
        }
        // A declared length over the bound ends the request before any of the body is read. An
        // answer without a declared length is caught by the running count below.
        if (response.contentLength && *response.contentLength > kMaxPrintPacketBytes) {
            if (reader) {
                reader->cancel();
            }
            throw fileTooLarge();
        }
        PrintPacketPreview preview;
        if (response.contentLength) {
            preview.bytes.reserve(*response.contentLength);
        }
        // Without a body the loop is skipped, and the empty bytes then fail the "%PDF-" test.
        while (reader) {
            auto chunk
                = co_await nextChunkWithin(reader, kPrintPacketWait, "Print packet body timed out", timers_);
            guard.check();
            if (!chunk) {
                break;
            }
            if (preview.bytes.size() + chunk->size() > kMaxPrintPacketBytes) {
                reader->cancel();
                throw fileTooLarge();
            }
            preview.bytes.append(*chunk);
        }
        guard.check();
        const auto pages = printPacketPages(
            response.headers.value("x-print-pages-per-copy"), response.headers.value("x-print-total-pages"));
        if (preview.bytes.size() < 5 || !preview.bytes.startsWith("%PDF-") || !pages) {
            throw ApiFailure::invalidResponse();
        }
        preview.pagesPerCopy = pages->pagesPerCopy;
        preview.totalPages = pages->totalPages;
        co_return preview;
    } catch (const ApiFailure &) {
        abort.abort();
        throw;
    } catch (...) {
        abort.abort();
        error = std::current_exception();
    }
    // Anything but an ApiFailure is reported as a lost connection, but the guard speaks first, so
    // a request that has lost its context is not called offline.
    guard.check();
    throw transferOffline(error);
}

} // namespace rarade
