/*
 * Holds the state of the page editor and performs its work: loading pages, editing the selected
 * one, reordering, removing and saving. Pages and thumbnails are two lists kept in the same order,
 * so each step that moves or drops a page does the same to its thumbnail. Loading, rendering and
 * saving are coroutines started through run(); while one has working_ set, other edits return
 * without effect. State is changed first and changed is emitted afterwards, since listeners read
 * everything again. A save ends in finished, with the pictures in pages mode or true once the
 * server has taken a document's edits.
 */
#include "app/documents/pages/document_page_editor_controller.h"

#include "app/documents/pages/page_pictures.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace page_editor_texts {

QString previewUnavailable(bool arabic)
{
    return inlineText(arabic, "تعذر تجهيز المعاينة. يدعم التحرير PDF والصور حتى 40 صفحة.",
        "Preview unavailable. Editing supports PDF and images up to 40 pages.");
}

QString pageEditFailed(bool arabic)
{
    return inlineText(arabic, "تعذر تعديل الصفحة.", "Page edit failed.");
}

QString couldNotSave(bool arabic)
{
    return inlineText(arabic, "تعذر حفظ التعديلات.", "Could not save edits.");
}

} // namespace page_editor_texts

namespace {

// A record's id as text, whether the server wrote it as text or as a number.
QString recordId(const Json &record)
{
    if (auto text = json::text(record, "id")) {
        return *text;
    }
    if (auto number = json::integer(record, "id")) {
        return QString::number(*number);
    }
    return QString();
}

// The parameters are taken by value so that they live in the coroutine's own frame until the
// request is over.
Task<> postEdits(ApiClient *api, QString path, Json body, QString key, AbortSignal abort)
{
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

} // namespace

// The request key is made once per editor, so saving again after a failure sends the same key as
// the first attempt.
DocumentPageEditorController::DocumentPageEditorController(
    PageContext context, DocumentPageEditorOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , requestKey_(api::requestKey())
{
}

void DocumentPageEditorController::open()
{
    run(load());
}

QImage DocumentPageEditorController::thumbnail(int page) const
{
    return page >= 0 && size_t(page) < thumbnails_.size() ? thumbnails_[size_t(page)] : QImage();
}

// With three pages and the last one selected, a step of 1 aims at index 3 and is refused, while -1
// aims at index 1 and is allowed.
bool DocumentPageEditorController::canMove(int step) const
{
    const int target = selected_ + step;
    return !working_ && !pages_.empty() && target >= 0 && size_t(target) < pages_.size();
}

// Emits even when the value stays the same. Callers set error_ and progress_ beforehand, so that
// the refresh this triggers shows them.
void DocumentPageEditorController::setWorking(bool working)
{
    working_ = working;
    Q_EMIT changed();
}

Task<> DocumentPageEditorController::load()
{
    // The pictures are at hand in pages mode, so just the thumbnails have to be made. In document
    // mode the file is downloaded and turned into pages first.
    if (pagesMode()) {
        const QList<QByteArray> &pictures = *options_.pictures;
        for (int i = 0; i < pictures.size(); ++i) {
            pages_.push_back(EditableDocumentPage::fromPicture(i, pictures[i]));
        }
        auto thumbnails = co_await untilClosed(pageThumbnails(pictures));
        thumbnails_.assign(thumbnails.begin(), thumbnails.end());
        setWorking(false);
        co_return;
    }
    try {
        auto prepared = co_await documentPages();
        for (size_t i = 0; i < prepared.size(); ++i) {
            pages_.push_back(EditableDocumentPage::fromPicture(int(i), prepared[i].picture));
            thumbnails_.push_back(prepared[i].thumbnail);
        }
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
        // Nothing partial can be edited or saved; the limits' own codes are not shown.
        pages_.clear();
        thumbnails_.clear();
        error_ = page_editor_texts::previewUnavailable(context().isArabic());
    }
    // Clearing the counts returns the progress bar to its busy form for later edits and saves.
    progress_ = {};
    setWorking(false);
}

Task<std::vector<PreparedPage>> DocumentPageEditorController::documentPages()
{
    const Json &record = *options_.document;
    const QString path = api::path({ "documents", api::Id { recordId(record) }, "content" });
    ApiClient::DownloadOptions download { .abort = abortSignal() };
    auto bytes = co_await context().api().download(path, std::move(download));
    // A PDF yields one picture per page. Other types, and a record without a media type, are
    // treated as a single image and give one page.
    if (json::text(record, "media_type") == QStringLiteral("application/pdf")) {
        DocumentPagesOptions options;
        options.maxBytes = options_.maxPageBytes;
        options.abort = abortSignal();
        // The pages are not stored until the whole file is done, so these signals move the bar
        // while the page area is still hidden.
        options.progress = [this](int done, int total) {
            progress_ = { done, total };
            Q_EMIT changed();
        };
        co_return co_await pdfPagePictures(std::move(bytes), std::move(options));
    }
    ImageJob whole { .bytes = std::move(bytes) };
    auto page = co_await untilClosed(renderedPage(std::move(whole)));
    std::vector<PreparedPage> pages;
    pages.push_back(std::move(page));
    co_return pages;
}

void DocumentPageEditorController::select(int page)
{
    if (working_ || page < 0 || size_t(page) >= pages_.size() || page == selected_) {
        return;
    }
    selected_ = page;
    Q_EMIT changed();
}

void DocumentPageEditorController::rotate()
{
    run(updatePage([](EditableDocumentPage &page) { page.rotate(); }));
}

void DocumentPageEditorController::crop()
{
    run(cropSelected());
}

Task<> DocumentPageEditorController::cropSelected()
{
    // The picker receives the page as it looks now, with earlier edits included. A dismissed
    // picker ends the crop without a change or an error text.
    if (working_ || pages_.empty() || !options_.pickCrop) {
        co_return;
    }
    auto selection = co_await untilClosed(options_.pickCrop(pages_[size_t(selected_)].current));
    if (!selection) {
        co_return;
    }
    const QRectF kept = *selection;
    // Named before the await: GCC 12 destroys a lambda made inside an awaited call twice.
    std::function<void(EditableDocumentPage &)> edit
        = [kept](EditableDocumentPage &page) { page.applyCrop(kept); };
    co_await updatePage(std::move(edit));
}

// Shared by rotate and crop. The edit alters the page's turns or crop, then a new picture and
// thumbnail are rendered from them; both are replaced together so that the strip and the view
// agree.
Task<> DocumentPageEditorController::updatePage(std::function<void(EditableDocumentPage &)> edit)
{
    if (working_ || pages_.empty()) {
        co_return;
    }
    const size_t at = size_t(selected_);
    error_.clear();
    setWorking(true);
    EditableDocumentPage &page = pages_[at];
    // Copied before the edit runs, as the values to return to if rendering fails. The picture
    // needs no copy because it is replaced after success.
    const int turns = page.turns;
    const PageCrop crop = page.crop;
    edit(page);
    try {
        auto edited = co_await untilClosed(renderedPage(page.imageJob()));
        // select() and move() refuse while working_ is set, so the index taken before the wait
        // still means the same page.
        pages_[at].current = std::move(edited.picture);
        thumbnails_[at] = std::move(edited.thumbnail);
        edited_ = true;
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // The page stays exactly as it was, and the attempt is no change.
        pages_[at].turns = turns;
        pages_[at].crop = crop;
        error_ = page_editor_texts::pageEditFailed(context().isArabic());
    }
    setWorking(false);
}

void DocumentPageEditorController::move(int step)
{
    if (!canMove(step)) {
        return;
    }
    const size_t from = size_t(selected_);
    const size_t to = size_t(selected_ + step);
    // Erasing first makes the target the page's final index. Moving B in A B C by 1 leaves A C,
    // and inserting at index 2 gives A C B; by -1 it goes in at index 0 and gives B A C.
    EditableDocumentPage page = std::move(pages_[from]);
    QImage thumbnail = std::move(thumbnails_[from]);
    pages_.erase(pages_.begin() + qsizetype(from));
    thumbnails_.erase(thumbnails_.begin() + qsizetype(from));
    pages_.insert(pages_.begin() + qsizetype(to), std::move(page));
    thumbnails_.insert(thumbnails_.begin() + qsizetype(to), std::move(thumbnail));
    selected_ = int(to);
    edited_ = true;
    Q_EMIT changed();
}

void DocumentPageEditorController::remove()
{
    if (!canRemove()) {
        return;
    }
    const size_t at = size_t(selected_);
    pages_.erase(pages_.begin() + qsizetype(at));
    thumbnails_.erase(thumbnails_.begin() + qsizetype(at));
    // The page that moves up into the gap becomes selected. If the last of three was removed,
    // index 2 is lowered to 1, the new last page.
    selected_ = std::min(selected_, int(pages_.size()) - 1);
    edited_ = true;
    Q_EMIT changed();
}

// QByteArray shares its data, so building this list on each refresh doesn't copy the pictures
// themselves.
QList<QByteArray> DocumentPageEditorController::currentPictures() const
{
    QList<QByteArray> pictures;
    for (const EditableDocumentPage &page : pages_) {
        pictures.append(page.current);
    }
    return pictures;
}

void DocumentPageEditorController::save()
{
    run(saveEdits());
}

Task<> DocumentPageEditorController::saveEdits()
{
    if (working_ || pages_.empty()) {
        co_return;
    }
    error_.clear();
    setWorking(true);
    // Nothing is sent to the server in pages mode. The pictures travel as base64 because the
    // answer is JSON, and working_ stays set, so a second save returns at the check above.
    if (pagesMode()) {
        Json answer = Json::array();
        for (const EditableDocumentPage &page : pages_) {
            answer.push_back(json::toStd(QString::fromLatin1(page.current.toBase64())));
        }
        Q_EMIT finished(answer);
        co_return;
    }
    const Json &record = *options_.document;
    const QString path = api::path({ "documents", api::Id { recordId(record) }, "pages" });
    Json body = Json::object();
    // The version the document was opened with goes along as the expected one; a record without a
    // version sends null.
    const Json *version = json::find(record, "version");
    body["expected_version"] = version ? *version : Json();
    Json operations = Json::array();
    // The order of the operations is the order of the pages on screen, so a reordering needs no
    // entry of its own.
    for (const EditableDocumentPage &page : pages_) {
        operations.push_back(page.operation());
    }
    body["pages"] = std::move(operations);
    // A send function from the options replaces the request to the server. It gets the same path,
    // body and key, and its failures are handled below in the same way.
    Task<> sending = options_.send
        ? options_.send(path, std::move(body), requestKey_)
        : postEdits(&context().api(), path, std::move(body), requestKey_, abortSignal());
    try {
        co_await untilClosed(std::move(sending));
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
        setWorking(false);
        co_return;
    } catch (const std::exception &) {
        error_ = page_editor_texts::couldNotSave(context().isArabic());
        setWorking(false);
        co_return;
    }
    Q_EMIT finished(Json(true));
}

// An array under "pages" decides for pages mode, even if a document is given too. An entry that
// isn't text becomes an empty picture, which keeps the positions of the others. Without either key
// the document is an empty object.
DocumentPageEditorOptions DocumentPageEditorOptions::fromArgs(const Json &args)
{
    DocumentPageEditorOptions options;
    if (const Json *pages = json::find(args, "pages"); pages && pages->is_array()) {
        QList<QByteArray> pictures;
        for (const Json &picture : *pages) {
            pictures.append(QByteArray::fromBase64(json::asText(picture).value_or(QString()).toLatin1()));
        }
        options.pictures = std::move(pictures);
    } else {
        const Json *document = json::find(args, "document");
        options.document = document ? *document : Json::object();
    }
    return options;
}

} // namespace rarade

#include "moc_document_page_editor_controller.cpp"
