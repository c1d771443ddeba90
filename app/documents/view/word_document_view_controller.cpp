/*
 * Opens a Word document in the desktop's editor and ends the following of its copy, both through
 * the session's autosave manager. open() and stopFollowing() work alike: they set busy_, clear the
 * last error, signal the change and run a coroutine, whose success and reported failure both come
 * back through ended(). Sharing busy_ keeps the two from overlapping. Whether the document is
 * followed, and in what state, is not stored here but asked of the manager each time.
 */
#include "app/documents/view/word_document_view_controller.h"

#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/word_autosave_texts.h"

#include <nlohmann/json.hpp>

namespace rarade {

// editable_ is worked out from the base's context and from document_, because the parameters have
// been moved from by then. This relies on document_ being declared before editable_ in the class.
WordDocumentViewController::WordDocumentViewController(PageContext context, QByteArray bytes, QString name,
    bool writable, Json document, AskDiscard askDiscard, QObject *parent)
    : PageController(std::move(context), parent)
    , bytes_(std::move(bytes))
    , name_(std::move(name))
    , document_(std::move(document))
    , askDiscard_(std::move(askDiscard))
    , editable_(editableFor(this->context(), writable, document_))
{
    if (editable_) {
        // The block follows every change of the manager, whoever made it.
        connect(&manager(), &offline::WordAutoSaveManager::changed, this, &PageController::changed);
    }
}

// All four conditions must hold. Only a shared_read_only of true and a source of "attachment"
// block editing: a writable record with the permission and source "attachment" gives false.
bool WordDocumentViewController::editableFor(const PageContext &context, bool writable, const Json &document)
{
    return writable && context.can(offline::WordAutoSaveManager::permission)
        && json::boolean(document, "shared_read_only") != true
        && json::text(document, "source") != QStringLiteral("attachment");
}

offline::WordAutoSaveManager &WordDocumentViewController::manager() const
{
    return offline::wordAutoSaveFor(context().session());
}

// Each call asks the manager again, so two calls may differ. Callers that need several fields keep
// the returned pointer, as stateLine() and stopFollowing() do.
std::shared_ptr<const offline::WordAutoSaveEntry> WordDocumentViewController::entry() const
{
    if (!editable_) {
        return nullptr;
    }
    return manager().entry(json::text(document_, "id").value_or(QString()));
}

QString WordDocumentViewController::stateLine() const
{
    if (!editable_) {
        return {};
    }
    if (const auto followed = entry()) {
        return wordAutoSaveStateText(context().strings(), followed->state, followed->version);
    }
    // Without an entry the record itself is described as saved: a record with version 3 gives the
    // text for "saved" and 3, and one without a version uses 0.
    return wordAutoSaveStateText(
        context().strings(), QStringLiteral("saved"), json::integer(document_, "version").value_or(0));
}

QString WordDocumentViewController::openFailureText(bool arabic, const Error &failure)
{
    // The pointer cast gives null for any other kind of error, so those, like a platform failure
    // with another code, fall through to the general text at the end.
    const auto *platform = dynamic_cast<const offline::PlatformFailure *>(&failure);
    if (platform && platform->code() == u"no_document_app") {
        return inlineText(arabic,
            "لا يوجد تطبيق متوافق لفتح Word على هذا الجهاز. يمكنك حفظ نسخة وفتحها بعد تثبيت محرر مستندات.",
            "No compatible Word application is installed. Save a copy or install a document editor.");
    }
    if (platform && platform->code() == u"document_open_failed") {
        return inlineText(arabic, "تعذر فتح المستند بالمحرر. يمكنك المحاولة مجددًا أو حفظ نسخة.",
            "Could not open the document editor. Retry or save a copy.");
    }
    return inlineText(arabic, "تعذر فتح المستند. احفظ نسخة وأعد المحاولة.",
        "Could not open the document. Save a copy and retry.");
}

// A call while work is under way is dropped, not queued. The change is signalled before the work
// starts, so the view can already show the spinner and disable its button.
void WordDocumentViewController::open()
{
    if (busy_) {
        return;
    }
    busy_ = true;
    error_.reset();
    emit changed();
    run(openNow(), [this](const Error &failure) { ended(openFailureText(context().isArabic(), failure)); });
}

// Reaching the end means success and clears the error. A failure leaves by exception before that
// and is turned into text by the handler in open().
Task<> WordDocumentViewController::openNow()
{
    offline::WordAutoSaveManager &autosave = manager();
    if (editable_) {
        // A document already followed comes up again from its copy.
        co_await untilClosed(autosave.open(document_, bytes_));
    } else {
        co_await untilClosed(
            autosave.documents().openWordDocument(bytes_, offline::plainWordFilename(name_)));
    }
    ended(std::nullopt);
}

void WordDocumentViewController::stopFollowing()
{
    const auto followed = entry();
    if (busy_ || !followed) {
        return;
    }
    busy_ = true;
    error_.reset();
    emit changed();
    run(stopNow(followed->id), [this](const Error &) {
        ended(inlineText(context().isArabic(), "تعذر إيقاف المتابعة. أعد المحاولة.",
            "Could not stop following this file. Retry."));
    });
}

// The first request does not insist. Only the answer UnsavedChanges brings up the question, and
// only a yes repeats the request with true; a no ends without an error and leaves the entry as it
// is. busy_ stays set while the question is open, so no opening can start meanwhile. The id is a
// copy, as the coroutine can outlast the caller's entry.
Task<> WordDocumentViewController::stopNow(QString id)
{
    offline::WordAutoSaveManager &autosave = manager();
    const auto first = co_await untilClosed(autosave.stopFollowing(id));
    if (first == offline::StopFollowingResult::UnsavedChanges) {
        const bool discard = co_await untilClosed(askDiscard_());
        if (discard) {
            // Whatever the manager answers now, the block shows where the entry stands.
            co_await untilClosed(autosave.stopFollowing(id, true));
        }
    }
    ended(std::nullopt);
}

// The one place that clears busy_, so every coroutine here must end through it or the view would
// stay disabled. Passing nullopt removes the message of an earlier failure.
void WordDocumentViewController::ended(std::optional<QString> error)
{
    busy_ = false;
    error_ = std::move(error);
    emit changed();
}

} // namespace rarade

#include "moc_word_document_view_controller.cpp"
