/*
 * Runs the server work of two dialogs as coroutines. A public method starts the coroutine through
 * run(); it raises a flag, emits changed(), awaits the page controller, and keeps a failure as an
 * exception pointer that failureText() later turns into the text shown. An abort is passed on
 * instead, with the state left as it stands and no signal emitted.
 */
#include "app/branches/shared_folder_dialogs_controller.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_controller.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/net/api/api_failure.h"

#include <exception>
#include <utility>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// A refusal's own text; the status the dialog names its own text for; otherwise its fallback.
QString failureText(std::exception_ptr failure, int status, const QString &statusText, const char *fallback)
{
    // Rethrowing lets the catch clauses sort the failure by type. The pointer must not be null;
    // both callers come here only after catching something. An ApiFailure of another status falls
    // through to the fallback.
    try {
        std::rethrow_exception(failure);
    } catch (const SharedFolderRefusal &refusal) {
        return refusal.text();
    } catch (const ApiFailure &error) {
        if (error.status() == status) {
            return statusText;
        }
    } catch (...) {
    }
    return ar(fallback);
}

} // namespace

SharedFolderInviteController::SharedFolderInviteController(SharedCasesController &page, QObject *parent)
    : PageController(page.context(), parent)
    , page_(page)
{
}

void SharedFolderInviteController::edit(const QString &text)
{
    typed_ = sharedFolderSearchable(text);
    office_.reset();
    error_.clear();
    Q_EMIT changed();
}

void SharedFolderInviteController::check()
{
    // checkNow() turns failures other than an abort into error_, so nothing is left for this
    // handler to tell.
    run(checkNow(), [](const ApiFailure &) {});
}

Task<> SharedFolderInviteController::checkNow()
{
    checking_ = true;
    error_.clear();
    Q_EMIT changed();
    // typed_ can change during the await; this copy says which serial was asked.
    const QString noted = typed_;
    std::optional<SharedFolderReviewOffice> found;
    std::exception_ptr failure;
    try {
        SharedFolderReviewOffice office = co_await page_.lookup(noted, abortSignal());
        found = std::move(office);
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // A serial edited meanwhile is another question: this answer is not its.
    if (typed_ == noted) {
        if (found) {
            office_ = std::move(found);
        } else {
            // A 404 has two readings: if the page's own load already reported the service as not
            // enabled, that is the cause told, otherwise the number has no office.
            const bool serviceKnownMissing = page_.loadError() == ar(text::serviceNotEnabled);
            error_ = failureText(failure, 404,
                ar(serviceKnownMissing ? text::lookupNeedsService : text::noOfficeWithNumber),
                text::lookupFailed);
        }
    }
    // Lowered even when the answer was dropped, since the check itself is over.
    checking_ = false;
    Q_EMIT changed();
}

SharedFolderCloseController::SharedFolderCloseController(
    SharedCasesController &page, SharedFolder folder, QObject *parent)
    : PageController(page.context(), parent)
    , page_(page)
    , folder_(std::move(folder))
{
}

void SharedFolderCloseController::deleteFolder(const QString &password)
{
    // The coroutine takes the password by value, as it may outlive the caller's reference.
    run(deleteNow(password), [](const ApiFailure &) {});
}

void SharedFolderCloseController::edited()
{
    error_.clear();
    Q_EMIT changed();
}

Task<> SharedFolderCloseController::deleteNow(QString password)
{
    busy_ = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await untilClosed(page_.closeFolder(folder_, std::move(password)));
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // On success busy_ stays true and changed() is not emitted; closed() is the one signal.
    if (!failure) {
        Q_EMIT closed();
        co_return;
    }
    busy_ = false;
    // Any 403 is the server's refusal of the password.
    error_ = failureText(failure, 403, ar(text::wrongPassword), text::deleteFailed);
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_shared_folder_dialogs_controller.cpp"
