/*
 * Turns a library entry into the lines of a card and fetches its cover. For a new id, show() sets
 * the lines and signals at once, and the image follows with a second signal when download() ends.
 * A generation number ties each download to the entry it was started for.
 */
#include "app/library/book_cover_controller.h"

#include "app/library/library_anchor.h"
#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade::library {

BookCoverController::BookCoverController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void BookCoverController::show(Json entry)
{
    entry_ = std::move(entry);
    QStringList details { idText(json::find(entry_, "country")), idText(json::find(entry_, "edition")) };
    // Empty parts go before the join, so a country "Egypt" without an edition reads "Egypt", with
    // no stray separator.
    details.removeAll(QString());
    QString byline = idText(json::find(entry_, "author"));
    if (byline.isEmpty()) {
        byline = idText(json::find(entry_, "publishing_authority"));
    }
    book_ = { idText(json::find(entry_, "title")), std::move(byline), details.join(QStringLiteral(" • ")) };
    const QString id = entryId(entry_);
    // The same id keeps its cover, or the download under way, and sends no signal. The test of
    // generation_ lets the very first call through even if its id equals the initial id_.
    if (id == id_ && generation_ > 0) {
        return;
    }
    id_ = id;
    cover_ = QImage();
    const quint64 generation = ++generation_;
    emit changed();
    if (json::contains(entry_, "cover_sha256")) {
        // A cover that cannot be had leaves the book icon; nothing is reported.
        run(download(id, generation), [](const Error &) {});
    }
}

Task<> BookCoverController::download(QString id, quint64 generation)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    const QString path = entryPath(id, "cover");
    QByteArray bytes = co_await context().api().download(path, std::move(options));
    // Another id was shown while this download ran, so its bytes belong to a card no longer
    // displayed.
    if (generation != generation_) {
        co_return;
    }
    // Bytes that Qt cannot decode give a null image, the same state as having no cover.
    cover_ = QImage::fromData(bytes);
    emit changed();
}

} // namespace rarade::library

#include "moc_book_cover_controller.cpp"
