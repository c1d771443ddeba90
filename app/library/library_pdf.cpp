/*
 * Opens an entry's PDF by one of two routes, chosen by what the API client reports. The direct
 * route packs path, title, details and page range into arguments for a pushed reader; the other
 * downloads the bytes, opens them as pages and shows a dialog. Both wait under the owner's abort
 * signal, and both take the text shown to the user from the two helpers above the flow or from the
 * entry itself.
 */
#include "app/library/library_pdf.h"

#include "app/documents/view/pdf_preview.h"
#include "app/library/library_anchor.h"
#include "app/net/api/api_client.h"
#include "app/offline/local_files_io.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

namespace rarade::library {

QString libraryPdfDetails(const Json &entry)
{
    QStringList lines;
    for (const char *key : { "title", "publishing_authority", "identifier", "source_url" }) {
        // Missing fields may add empty lines here; they are dropped together before the final
        // join.
        lines.append(idText(json::find(entry, key)));
    }
    if (const Json *citations = json::find(entry, "source_citations"); citations && citations->is_array()) {
        for (const Json &citation : *citations) {
            if (!citation.is_object()) {
                continue;
            }
            QStringList parts { idText(json::find(citation, "title")),
                idText(json::find(citation, "author")) };
            const QString page = idText(json::find(citation, "page"));
            if (!page.isEmpty()) {
                parts.append(QStringLiteral("الصفحة: ") + page);
            }
            // Empty parts go before the join, so a citation with only a title and a page has one
            // dash between them, not two.
            parts.removeAll(QString());
            lines.append(parts.join(QStringLiteral(" — ")));
        }
    }
    const QString kind = json::textOr(entry, "kind");
    if (kind == u"book" || kind == u"reference") {
        lines.append(QStringLiteral("المرجع الأصلي الكامل. يبدأ العرض من صفحة التطابق؛ التطابق داخل مرجع لا "
                                    "يثبت وحده بداية الحكم أو نهايته."));
    }
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QString libraryPdfFileName(const Json &entry)
{
    return offline::plainNameOr(
        QStringLiteral("zeziv-") + entryId(entry) + QStringLiteral(".pdf"), QStringLiteral("zeziv.pdf"));
}

Task<> showLibraryPdf(PageController &owner, Json entry, ReportDesktop *desktop)
{
    // The page gone, every wait below ends in its controller's abort.
    const PageContext &context = owner.context();
    const AbortSignal abort = owner.abortSignal();
    // The file's id and start page come from this source entry, while title, details and file name
    // come from the entry as it was passed in.
    const Json source = librarySourceEntry(entry);
    const QString path = entryPath(entryId(source), "file");
    const QString title = json::textOr(entry, "title");
    ApiClient &api = context.api();
    if (api.oracleDirectDownloads()) {
        PageArgs args = Json::object();
        args["path"] = json::toStd(path);
        args["title"] = json::toStd(title);
        args["details"] = json::toStd(libraryPdfDetails(entry));
        // Without a whole-number page the reader starts at page 1.
        args["start_page"] = json::integer(source, "page_number").value_or(1);
        // The reader runs to the end of the file from there.
        args["end_page"] = nullptr;
        auto closed = co_await untilAborted(
            context.navigator().pushNamed(QStringLiteral("OraclePdfViewer"), std::move(args)), abort);
        (void)closed;
        co_return;
    }
    ApiClient::DownloadOptions options;
    options.abort = abort;
    QByteArray bytes = co_await api.download(path, std::move(options));
    auto pages = co_await untilAborted(PdfPages::open(std::move(bytes)), abort);
    // The dialog is a child of the page's host, so it is destroyed with the host if it has not
    // been closed before. WA_DeleteOnClose covers the usual case, where the user closes it first.
    auto *dialog = new LibraryPdfDialog(
        context, std::move(pages), title, libraryPdfFileName(entry), desktop, owner.host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // Waiting here keeps the task unfinished until the dialog closes, as the other route does for
    // its reader.
    auto result = co_await untilAborted(awaitDialog(dialog), abort);
    (void)result;
}

} // namespace rarade::library
