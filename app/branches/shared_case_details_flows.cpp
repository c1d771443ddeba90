// The flows of a shared case's details: opening it read-only, handing it to lawyers' daily bags,
// its shared documents and its printed summary.
#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_case_picker.h"
#include "app/branches/shared_case_summary.h"
#include "app/branches/shared_cases_controller.h"
#include "app/branches/shared_cases_dialogs.h"
#include "app/case_page/shared_case_view.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/offline/local_files_io.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/notices.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>

#include <chrono>
#include <set>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;
using namespace std::chrono_literals;

namespace {

// How long the notices of this page's flows stay up: assigned, assigning failed, and no other
// cases to add.
constexpr auto caseNoticeFor = 4s;

// An identifier the server writes as a text or a number.
std::optional<QString> recordId(const Json &record)
{
    // The text form is tried first, then the integer: "a7" is returned as it stands, 42 becomes
    // "42". With neither there is no id, and the callers treat the record as unreadable.
    if (std::optional<QString> id = json::text(record, "id")) {
        return id;
    }
    if (std::optional<qint64> id = json::integer(record, "id")) {
        return QString::number(*id);
    }
    return std::nullopt;
}

// An id and a name are both required. Throwing on one bad record fails the whole list in
// documentsFlow, so no shortened list is shown as if it were complete. The last value is true only
// for the exact media type "application/pdf".
SharedDocument sharedDocument(const Json &record)
{
    const std::optional<QString> id = recordId(record);
    const std::optional<QString> name = json::text(record, "name");
    if (!id || !name) {
        throw FormatError("Shared document unreadable");
    }
    return { *id, *name, json::textOr(record, "media_type") == QLatin1String("application/pdf") };
}

// Only the id is required, as it is what the assignment sends; a lawyer without a name is still
// listed.
SharedCaseLawyer lawyer(const Json &record)
{
    const std::optional<QString> id = recordId(record);
    if (!id) {
        throw FormatError("Lawyer unreadable");
    }
    return { *id, json::textOr(record, "name") };
}

// Documents outrank printing: an entry allowing both is described by the documents text, and one
// allowing neither by the read-only text.
QString accessText(const SharedFolderReviewEntry &entry)
{
    return ar(entry.documentsAllowed ? text::accessReadDocuments
            : entry.printAllowed     ? text::accessReadPrint
                                     : text::accessReadOnly);
}

} // namespace

// A desktop set on the controller takes the place of the system one for printing and picking
// files.
ReportDesktop &SharedCasesController::desktop() const
{
    return desktop_ ? *desktop_ : ReportDesktop::system();
}

// Asked after awaits, since the user may have left the page or opened another folder meanwhile.
// The folder itself is tested too, so that no folder then and no folder now do not count as a
// match.
bool SharedCasesController::stillOn(const SharedFolder &folder) const
{
    return shown() && folder && selectedFolder_ == folder;
}

// Turns the selected entry into what the details section draws, or nothing when no entry is
// detailed. The other office's entry can offer printing and documents, only in server mode; the
// own office's can offer the access change and removal. An own entry with an id, in server mode
// and the owner's view, gives changeAccess and remove but neither print nor documents.
std::optional<SharedCaseDetail> SharedCasesController::detail() const
{
    const std::optional<SharedFolderReviewEntry> entry = detailedEntry();
    if (!entry) {
        return std::nullopt;
    }
    const SharedFolderReviewCase &c = entry->sharedCase;
    const bool own = entry->officeSerial == ownSerial_;
    SharedCaseDetail detail { .title = c.title,
        .number = c.number,
        .court = c.court,
        .officeName = officeName(entry->officeSerial),
        .access = own ? std::nullopt : std::optional(accessText(*entry)),
        .date = shared_case_view::caseDay(c.date),
        .financialNote = entry->financialNote };
    detail.print = !own && serverMode() && entry->printAllowed;
    detail.documents = !own && serverMode() && entry->documentsAllowed && connection_->documentsAvailable();
    detail.changeAccess = own && ownerView_ && serverMode() && entry->entryId;
    // Removal through the server needs the entry's id; outside server mode the model removes by
    // the entry itself.
    detail.remove = own && (!serverMode() || entry->entryId);
    return detail;
}

void SharedCasesController::openCase(const SharedFolderReviewEntry &entry)
{
    // Failures are dropped here, whereas the flows started with runFlow name a text to show for
    // them.
    run(openCaseFlow(entry), [](const ApiFailure &) {});
}

// The entry is taken by value, as in the other flows: the coroutine outlives the caller's
// reference, and c below points into this copy.
Task<> SharedCasesController::openCaseFlow(SharedFolderReviewEntry entry)
{
    const SharedFolder folder = selectedFolder_;
    const SharedFolderReviewCase &c = entry.sharedCase;
    SharedCaseSnapshot snapshot { .number = c.number,
        .title = c.title,
        .court = c.court,
        .officeName = officeName(entry.officeSerial),
        .status = c.status,
        .date = c.date,
        .clientName = c.clientName,
        .branch = c.branch,
        .financialNote = entry.financialNote };
    SharedCaseActions actions;
    // Set once the view is made: the assignment runs over it.
    auto view = std::make_shared<SharedCaseView *>(nullptr);
    // Outside server mode, or without an entry id, both actions stay unset, as the daily bag is
    // reached only through the connection.
    if (serverMode() && folder && entry.entryId) {
        // Captures the connection and the signal instead of this, so calling it touches no member
        // of the controller.
        actions.onAddToBag = [connection = connection_, folder, id = *entry.entryId, abort = abortSignal()] {
            return connection->addToDailyBag(folder, id, abort);
        };
        // The page's signal has fired before this controller goes: a case page left over a page
        // already gone starts nothing.
        actions.onAssign = [this, view, folder, id = *entry.entryId, abort = abortSignal()] {
            // The order matters: the signal is tested before anything reads this. The view pointer
            // is null until the page below is made.
            if (!abort.aborted() && *view) {
                run(assignFlow(*view, folder, id), [](const ApiFailure &) {});
            }
        };
    }
    // Arabic whatever the program's language, as the folder page is.
    const PageContext arabic = context().withStrings(Strings::forLanguage(true));
    auto *page = new SharedCaseView(arabic, c.id, std::move(snapshot), std::move(actions));
    page->setLayoutDirection(Qt::RightToLeft);
    *view = page;
    co_await untilClosed(context().pushPage(QString(), page));
}

// Reads the lawyers, lets the user choose some and posts the choice, then shows a notice on the
// case page. The flow belongs to two pages at once, so either one going must stop it before view
// is touched again.
Task<> SharedCasesController::assignFlow(SharedCaseView *view, SharedFolder folder, QString entryId)
{
    // Everything here ends with the case page (or with this page beneath it).
    const AbortSignal caseGone = view->controller()->abortSignal();
    // A child signal lets the case page stop this flow alone; the controller's own signal also
    // serves its other requests.
    const AbortSignal abort = AbortSignal::childOf(abortSignal());
    const AbortSignal::Subscription linked = caseGone.onAbort([abort] { abort.abort(); });
    // Fetched before the first await, so the notices below need not ask the context again.
    TimerSource &timers = context().timers();
    std::exception_ptr failure;
    try {
        const std::vector<Json> records = co_await connection_->dailyBagLawyers(abort);
        std::vector<SharedCaseLawyer> lawyers;
        for (const Json &record : records) {
            // One unreadable lawyer throws out of the loop, and the failure notice is shown
            // instead of the dialog.
            lawyers.push_back(lawyer(record));
        }
        // The dialog deletes itself on closing, so the ids chosen live in a shared list that is
        // still there to read afterwards.
        auto chosen = std::make_shared<QStringList>();
        auto *dialog = new SharedCaseAssignDialog(lawyers, chosen, view);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        const int answer = co_await untilAborted(awaitDialog(dialog), abort);
        // Accepting with nobody chosen is treated like cancelling: no request is sent.
        if (answer != QDialog::Accepted || chosen->isEmpty()) {
            co_return;
        }
        co_await connection_->assignToDailyBag(folder, entryId, *chosen, abort);
        // The case page may have closed during the post; throwing here keeps view->window() from
        // being reached on a page that is gone.
        abort.throwIfAborted();
        NoticeBoard::of(view->window(), timers)->show(ar(text::assigned), caseNoticeFor);
    } catch (const AbortError &) {
        // Cancelling is no failure, so it passes on without a notice.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Any other exception can still arrive after an abort, and then there may be no view left to
    // show the notice on.
    if (failure && !abort.aborted()) {
        NoticeBoard::of(view->window(), timers)->show(ar(text::assignFailed), caseNoticeFor);
    }
}

void SharedCasesController::openSharedDocuments(const SharedFolderReviewEntry &entry)
{
    runFlow(documentsFlow(entry), text::documentsFailed);
}

Task<> SharedCasesController::documentsFlow(SharedFolderReviewEntry entry)
{
    // Kept for the whole flow, because selectedFolder_ can change during an await; stillOn
    // compares the two afterwards.
    const SharedFolder folder = selectedFolder_;
    if (!folder || !serverMode() || !entry.entryId) {
        co_return;
    }
    const QString entryId = *entry.entryId;
    const std::vector<Json> records = co_await connection_->sharedDocuments(folder, entryId, abortSignal());
    if (!stillOn(folder)) {
        co_return;
    }
    std::vector<SharedDocument> documents;
    for (const Json &record : records) {
        documents.push_back(sharedDocument(record));
    }
    auto *dialog = new SharedDocumentsDialog(
        documents,
        [this, folder, entryId](const SharedDocument &document, bool print) {
            // Printing or downloading runs as a flow of its own with its own failure text, while
            // documentsFlow goes on waiting for the dialog to close.
            sharedDocumentAction(folder, entryId, document, print);
        },
        host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await untilClosed(awaitDialog(dialog));
}

void SharedCasesController::sharedDocumentAction(
    SharedFolder folder, QString entryId, SharedDocument document, bool print)
{
    runFlow(documentFlow(std::move(folder), std::move(entryId), std::move(document), print),
        print ? text::documentPrintFailed : text::documentDownloadFailed);
}

Task<> SharedCasesController::documentFlow(
    SharedFolder folder, QString entryId, SharedDocument document, bool print)
{
    // The last segment picks the server's route: a document with id 5 ends in 5 and "print", or 5
    // and "download".
    const QString path = SharedCaseFolderConnection::documentsPath(*folder, entryId)
        + api::path({ api::Id { document.id }, print ? "print" : "download" });
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    // The whole document is in memory before the user is asked for a place, so a failed download
    // opens no file picker and leaves no half-written file.
    const QByteArray bytes = co_await connection_->api().download(path, std::move(options));
    if (!stillOn(folder)) {
        co_return;
    }
    if (print) {
        // Anything else would fail at the printer, out of the user's sight.
        if (!bytes.startsWith("%PDF-")) {
            throw FormatError("Shared document is no PDF");
        }
        co_await untilClosed(desktop().print(host(), document.name, bytes));
        co_return;
    }
    // The other office names the file: the name proposed never leaves the chosen folder.
    const QString proposed = offline::plainNameOr(document.name, QStringLiteral("document"));
    // The suffix passed is that of the proposed name: "contract.docx" gives "docx", and a name
    // without a dot gives an empty one.
    const std::optional<QString> file = co_await untilClosed(
        desktop().pickSaveFile(host(), ar(text::download), proposed, QFileInfo(proposed).suffix()));
    // No file means the user cancelled the picker; nothing is written.
    if (!file || !stillOn(folder)) {
        co_return;
    }
    co_await untilClosed(offline::writeLocalFile(*file, bytes));
}

void SharedCasesController::printSummary(const SharedFolderReviewEntry &entry)
{
    runFlow(summaryFlow(entry), text::summaryPrintFailed);
}

Task<> SharedCasesController::summaryFlow(SharedFolderReviewEntry entry)
{
    const SharedFolder folder = selectedFolder_;
    if (!folder || !serverMode() || !entry.entryId) {
        co_return;
    }
    const Json answer = co_await connection_->printSummary(folder, *entry.entryId, abortSignal());
    if (!stillOn(folder)) {
        co_return;
    }
    // What the server answers is printed, not the page's copy: it decides what may be printed.
    SharedCaseSummary summary = SharedCaseSummary::fromJson(answer);
    const QByteArray pdf = co_await untilClosed(sharedCaseSummaryPdf(std::move(summary), readFont_));
    // Making the PDF takes an await of its own, so the folder is checked again before the print
    // step opens.
    if (!stillOn(folder)) {
        co_return;
    }
    co_await untilClosed(desktop().print(host(), QStringLiteral("Shared case summary"), pdf));
}

void SharedCasesController::changeSharingAccess(const SharedFolderReviewEntry &entry)
{
    runFlow(accessFlow(entry), text::changeAccessFailed);
}

Task<> SharedCasesController::accessFlow(SharedFolderReviewEntry entry)
{
    const SharedFolder folder = selectedFolder_;
    if (!folder || !serverMode() || !entry.entryId) {
        co_return;
    }
    // Filled by the dialog and read after it has deleted itself; still empty means no level was
    // chosen.
    auto chosen = std::make_shared<QString>();
    auto *dialog = new SharedCaseAccessDialog(connection_->documentsAvailable(), chosen, host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int answer = co_await untilClosed(awaitDialog(dialog));
    if (answer != QDialog::Accepted || chosen->isEmpty() || !stillOn(folder)) {
        co_return;
    }
    const QString entryId = *entry.entryId;
    // The one level chosen becomes two flags: "read_documents" sends true and false, "read_print"
    // sends false and true, and any other value sends false for both.
    co_await connection_->changePrintAccess(folder, entryId, *chosen == QLatin1String("read_documents"),
        *chosen == QLatin1String("read_print"), abortSignal());
    if (!stillOn(folder)) {
        co_return;
    }
    // The refresh made new entries: the changed one is found again by its id.
    selectedEntry_.reset();
    // If no refreshed entry has the id, the selection stays empty and the details have no entry to
    // draw.
    for (const SharedFolderReviewEntry &refreshed : allEntries()) {
        if (refreshed.entryId == entryId) {
            selectedEntry_ = refreshed;
            break;
        }
    }
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::removeCase(const SharedFolderReviewEntry &entry)
{
    runFlow(removeFlow(entry), text::removeFailed);
}

Task<> SharedCasesController::removeFlow(SharedFolderReviewEntry entry)
{
    const SharedFolder folder = selectedFolder_;
    // Only the own office's entries can be taken out, whatever the caller passes. The id is needed
    // in server mode alone.
    if (!folder || entry.officeSerial != ownSerial_ || (serverMode() && !entry.entryId)) {
        co_return;
    }
    Question question { "sharedCaseRemoval", ar(text::removeCase),
        ar(text::removalBefore) + entry.sharedCase.title + ar(text::removalAfter), ar(text::confirm),
        ar(text::cancel) };
    question.textName = "removalText";
    const PageContext arabic = context().withStrings(Strings::forLanguage(true));
    const bool confirmed = co_await untilClosed(askQuestion(host(), arabic, std::move(question)));
    // The folder may have been changed while the question was open, so a confirmation counts only
    // for the folder it was asked in.
    if (!confirmed || !stillOn(folder)) {
        co_return;
    }
    if (serverMode()) {
        co_await connection_->remove(folder, *entry.entryId, abortSignal());
    } else {
        model_->remove(ownSerial_, folder, entry);
    }
    if (!shown()) {
        co_return;
    }
    // The selection could still hold the entry just removed, so it is cleared before the page is
    // drawn again.
    selectedEntry_.reset();
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::addCase()
{
    runFlow(addFlow(), text::addFailed);
}

// Offers the office's cases not yet in the folder, asks for the terms and adds the one picked.
// Outside server mode the cases come from the model instead of the connection.
Task<> SharedCasesController::addFlow()
{
    // The add goes to the folder open now, even if a reload replaces it meanwhile.
    const SharedFolder folder = selectedFolder_;
    if (!folder) {
        co_return;
    }
    // Only the own office's entries count as added, so a case from the other office hides none of
    // the candidates.
    std::set<QString> added;
    for (const SharedFolderReviewEntry &entry : allEntries()) {
        if (entry.officeSerial == ownSerial_) {
            added.insert(entry.sharedCase.id);
        }
    }
    std::vector<SharedFolderReviewCase> candidates;
    if (serverMode()) {
        std::exception_ptr failure;
        try {
            std::vector<SharedFolderReviewCase> read = co_await connection_->availableCases(abortSignal());
            candidates = std::move(read);
        } catch (const AbortError &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // A failed read is reported here with its own text and ends the flow normally, so the
        // general text for a failed add is not used for it.
        if (failure) {
            reportError(failure, text::officeCasesFailed);
            co_return;
        }
    } else if (const auto found = model_->officeCases().find(ownSerial_);
               found != model_->officeCases().end()) {
        // A copy, so the erasing below leaves the model's list whole. An office with no list has
        // no candidates and gets the notice.
        candidates = found->second;
    }
    if (!shown()) {
        co_return;
    }
    // With case 7 already in the folder and candidates 7 and 9, only 9 is offered.
    std::erase_if(candidates, [&](const SharedFolderReviewCase &c) { return added.count(c.id) > 0; });
    if (candidates.empty()) {
        // There may be no host widget to carry the notice; the flow then ends silently.
        if (host()) {
            NoticeBoard::of(host()->window(), context().timers())
                ->show(ar(text::noOtherCases), caseNoticeFor);
        }
        co_return;
    }
    const PageContext arabic = context().withStrings(Strings::forLanguage(true));
    auto *picker = new SharedCasePicker(arabic, candidates);
    const Json answer = co_await untilClosed(context().pushPage(QString(), picker));
    const std::optional<QString> id = json::text(answer, "id");
    // An answer without an id means the picker closed with nothing picked.
    if (!id || !shown()) {
        co_return;
    }
    // The id must match a case that was offered. The iterator stays valid across the next await,
    // as candidates lives in the coroutine and is not changed again.
    const auto chosen = std::find_if(
        candidates.begin(), candidates.end(), [&](const SharedFolderReviewCase &c) { return c.id == *id; });
    if (chosen == candidates.end()) {
        co_return;
    }
    auto choice = std::make_shared<SharedCaseAddChoice>();
    // Only the owner, and only against the server, gives the other office more than reading.
    const bool levels = ownerView_ && serverMode();
    // The documents level needs both the right to set levels and a connection that has documents.
    auto *dialog = new SharedCaseAddDialog(
        chosen->title, chosen->number, levels, levels && connection_->documentsAvailable(), choice, host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int answered = co_await untilClosed(awaitDialog(dialog));
    if (answered != QDialog::Accepted || !shown()) {
        co_return;
    }
    if (serverMode()) {
        // The server gets the levels and the note; the model branch below passes on the note
        // alone.
        co_await connection_->add(folder, *id, choice->documents, choice->print, choice->note, abortSignal());
    } else {
        model_->add(ownSerial_, folder, *id, choice->note);
    }
    // The page is refreshed first, so listeners to changed() find it already up to date.
    refreshShown();
    Q_EMIT changed();
}

} // namespace rarade
