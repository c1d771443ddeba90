/*
 * Loads the template library, keeps the picked type, and turns one approved revision into a case
 * document: preview, name, upload, link, open in Word. The page calls in through plain methods and
 * learns of changes through changed. A choice runs as static coroutines that hold no pointer to
 * the controller except the one in the shared Choice, which is cleared when the page goes. After a
 * wait the coroutines check valid() and read that pointer anew before going on. What is finished
 * is stored in Choice by revision id, so a retry starts from the first step still open.
 */
#include "app/templates/case_template_picker_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/word_autosave.h"
#include "app/templates/case_document_name_dialog.h"
#include "app/templates/template_records.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <map>

namespace rarade::templates {

namespace {

// Treats a JSON null like an absent member, unlike given(), which passes either on as null.
const Json *member(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null() ? value : nullptr;
}

// A member as it is, null when absent: what the server sent is given back unchanged.
Json given(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value ? *value : Json();
}

// For revision id 7 and "link-document" the segments are document-templates, revisions, 7,
// link-document.
QString revisionPath(const QString &revisionId, const char *action)
{
    return api::path({ "document-templates", "revisions", api::Id { revisionId }, action });
}

// The filled document of a case preview; a preview without readable content is no answer.
QByteArray previewContent(const Json &preview)
{
    const std::optional<QString> content = json::text(preview, "content_base64");
    if (!content) {
        throw ApiFailure::invalidResponse();
    }
    // Without the abort option Qt skips characters that are not Base64 and would return damaged
    // bytes as if they were the document.
    const auto decoded
        = QByteArray::fromBase64Encoding(content->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        throw ApiFailure::invalidResponse();
    }
    return decoded.decoded;
}

// Written as a JSON array because its quoting keeps the parts apart: no character inside the
// server or office text can make two different sessions give the same string.
QString identityOf(const PageContext &context)
{
    const ApiClient &api = context.api();
    const Json identity = Json::array(
        { json::toStd(api.server()), json::toStd(api.office()), json::toStd(context.session().userId()) });
    return QString::fromUtf8(json::compact(identity));
}

} // namespace

// Owned jointly by the controller and by the coroutine that runs, so it stays alive when either
// ends first. Both use it to find out whether the other is still concerned.
struct CaseTemplatePickerController::Choice {
    // By revision id: the preview once named (its "title" the name), the uploaded document record,
    // and the upload's idempotency key.
    std::map<QString, Json> previews;
    std::map<QString, Json> uploads;
    std::map<QString, QString> keys;
    // The page while it is shown; null once it went or was left with "Continue working".
    CaseTemplatePickerController *page = nullptr;
    // Tells a page left on purpose from one that simply went: with page null, valid() lets a
    // choice go on only when this is set.
    bool background = false;
};

// The context parameter is moved into the base class first, so the models take their strings from
// this->context(); the parameter is already moved from by then. The approved count is a computed
// row value, which both the page and pickType() read.
CaseTemplatePickerController::CaseTemplatePickerController(
    PageContext context, QString caseId, QObject *parent)
    : PageController(std::move(context), parent)
    , caseId_(std::move(caseId))
    , rows_({ ColumnSpec {
                  .key = "id", .format = [](const Json &type) { return QVariant(shownValue(type, "id")); } },
                ColumnSpec { .key = "name",
                    .format = [](const Json &type) { return QVariant(shownValue(type, "name")); } } },
          { RowValueSpec { "approved", [](const Json &type) { return QVariant(approvedCount(type)); } } },
          this->context().strings())
    , slots_({ ColumnSpec { .key = "slot",
                   .format = [](const Json &slot) { return QVariant(shownValue(slot, "slot")); } },
                 ColumnSpec { .key = "revision",
                     .format =
                         [](const Json &slot) {
                             const Json *approved = json::find(slot, "approved");
                             return QVariant(approved ? shownValue(*approved, "revision") : QString());
                         } } },
          this->context().strings())
    , choice_(std::make_shared<Choice>())
{
    choice_->page = this;
}

// Compares before clearing, because continueInBackground() or detach() may have let go of the
// choice already.
CaseTemplatePickerController::~CaseTemplatePickerController()
{
    // A choice that runs on touches nothing of the page from here.
    if (choice_->page == this) {
        choice_->page = nullptr;
    }
}

// Clears every way back to the page: the pointer the coroutine reads, the dialog's parent, the
// close callback and all receivers of changed. A choice not sent to the background fails its next
// valid() check and stops there.
void CaseTemplatePickerController::detach()
{
    if (choice_->page == this) {
        choice_->page = nullptr;
    }
    page_ = nullptr;
    close_ = nullptr;
    disconnect(this, &PageController::changed, nullptr, nullptr);
}

// Stores the callback before loading, as load() already emits changed.
void CaseTemplatePickerController::open(QWidget *page, std::function<void(bool)> close)
{
    page_ = page;
    close_ = std::move(close);
    load();
}

int CaseTemplatePickerController::approvedCount(const Json &type)
{
    return int(approvedSlots(type).size());
}

// A missing or non-array "slots" gives an empty list, and a slot whose "approved" is absent, null
// or not an object is left out. With slots 1 and 3 approved the result has two records, at indexes
// 0 and 1, each still carrying its own "slot".
std::vector<Json> CaseTemplatePickerController::approvedSlots(const Json &type)
{
    std::vector<Json> approved;
    const Json *slotList = json::find(type, "slots");
    if (!slotList || !slotList->is_array()) {
        return approved;
    }
    for (const Json &slot : *slotList) {
        const Json *revision = member(slot, "approved");
        if (revision && revision->is_object()) {
            approved.push_back(slot);
        }
    }
    return approved;
}

// The cut comes before the extension, so ".docx" is never lost: a safe name of 200 characters
// becomes 160 plus 5, 165 in all.
QString CaseTemplatePickerController::documentFileName(const QString &name)
{
    return fileNameSafe(name).left(caseDocumentNameLimit) + QStringLiteral(".docx");
}

QString CaseTemplatePickerController::identity() const
{
    return identityOf(context());
}

void CaseTemplatePickerController::setBusy(bool busy)
{
    busy_ = busy;
    emit changed();
}

// Each load takes the next number, and only the latest may change the state. If load 2 starts
// while load 1 waits, load 1 finds 1 != 2 when it ends, whether with an answer or an error, and is
// dropped. A failure also raises the generation, so that the page removes the lines of the cleared
// rows.
void CaseTemplatePickerController::load()
{
    const int number = ++loads_;
    loading_ = true;
    emit changed();
    run(fetch(number), [this, number](const Error &) {
        if (number != loads_) {
            return;
        }
        rows_.clear();
        slots_.clear();
        ++rowsGeneration_;
        loading_ = false;
        error_ = inlineText(context().isArabic(), "تعذر تحميل القوالب", "Could not load templates");
        emit changed();
    });
}

Task<> CaseTemplatePickerController::fetch(int number)
{
    const Json answer = co_await fetchTemplateLibrary(context().api(), abortSignal());
    // Checked after the wait, since a newer load may have started meanwhile.
    if (number != loads_) {
        co_return;
    }
    rows_.reset(templateRows(answer));
    ++rowsGeneration_;
    loading_ = false;
    emit changed();
}

// Repeats the page's own limits, so a call for a locked type, an index out of range or a running
// choice changes nothing. The record is kept as a copy and does not depend on the rows afterwards.
void CaseTemplatePickerController::pickType(int index)
{
    if (busy_ || index < 0 || index >= rows_.rowCount()
        || rows_.value(index, "approved").toInt() != slotsPerType) {
        return;
    }
    chosenType_ = rows_.record(index);
    slots_.reset(approvedSlots(*chosenType_));
    emit changed();
}

// False means either "busy" or "went back to the types"; in both cases the page must stay.
bool CaseTemplatePickerController::back()
{
    if (busy_) {
        return false;
    }
    if (chosenType_) {
        chosenType_.reset();
        slots_.clear();
        emit changed();
        return false;
    }
    return true;
}

// The choice is released before close_ runs, so it no longer reaches a page that is closing. busy_
// stays true on purpose of the same cut: the coroutine cannot lower it any more, and choose()
// refuses as well.
void CaseTemplatePickerController::continueInBackground()
{
    if (!busy_ || choice_->page != this) {
        return;
    }
    choice_->background = true;
    choice_->page = nullptr;
    if (close_) {
        close_(false);
    }
}

QString CaseTemplatePickerController::chosenName() const
{
    return chosenType_ ? shownValue(*chosenType_, "name") : QString();
}

// Copies the revision, type name and identity before starting, because the page's selection may
// change or vanish while the coroutine waits. The identity taken here is the one that later checks
// compare with.
void CaseTemplatePickerController::choose(int slot)
{
    if (busy_ || !chosenType_ || choice_->page != this || slot < 0 || slot >= slots_.rowCount()) {
        return;
    }
    const Json *approved = json::find(slots_.record(slot), "approved");
    const Json revision = approved ? *approved : Json();
    const QString identity = this->identity();
    const QString typeName = shownValue(*chosenType_, "name");
    // Raised before the launch, so a second tap already finds it set.
    busy_ = true;
    error_.reset();
    emit changed();
    // Under the session: the choice may go on after the page has gone, and touches it only through
    // choice->page.
    launch(&context().session(), runChoice(choice_, context(), caseId_, typeName, revision, identity),
        [choice = choice_, context = context(), identity](const Error &) {
            CaseTemplatePickerController *page = choice->page;
            // A choice for another server, office or user, or without the permission, ends silently.
            if (!page || !valid(*choice, context, identity)) {
                return;
            }
            page->error_ = inlineText(context.isArabic(),
                "تعذر إكمال فتح Word. يمكنك إعادة المحاولة؛ إن تم الرفع فلن تُنشأ نسخة أخرى. لا تُحذف أي "
                "تعديلات محفوظة.",
                "Could not finish opening Word. Retry; an uploaded copy is reused and saved edits are "
                "retained.");
            emit page->changed();
        });
}

// Asked again after waits, since the user may have left, signed out, changed office or lost the
// permission meanwhile. A null page with background set still passes the first test; a null page
// without it fails.
bool CaseTemplatePickerController::valid(
    const Choice &choice, const PageContext &context, const QString &identity)
{
    return (choice.page || choice.background) && identityOf(context) == identity
        && context.session().principal().has_value() && context.can(writePermission);
}

// Static and with its arguments by value, because the coroutine may outlive the controller. The
// exception is held until busy is lowered and then thrown on, so that the error handler given in
// choose() can show the message on a page that is usable again.
Task<> CaseTemplatePickerController::runChoice(std::shared_ptr<Choice> choice, PageContext context,
    QString caseId, QString typeName, Json revision, QString identity)
{
    std::exception_ptr failure;
    try {
        co_await steps(choice, context, caseId, typeName, shownValue(revision, "id"), identity);
    } catch (...) {
        failure = std::current_exception();
    }
    if (CaseTemplatePickerController *page = choice->page) {
        page->setBusy(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Runs the steps in order and skips those that Choice already records. Ending early with co_return
// is silent, while a thrown failure reaches the page as an error.
Task<> CaseTemplatePickerController::steps(std::shared_ptr<Choice> choice, PageContext context,
    QString caseId, QString typeName, QString revisionId, QString identity)
{
    ApiClient &api = context.api();
    // No request takes the page's abort signal: after "Continue working" the choice outlives it.
    Json preview;
    // A preview is stored only once it has a name, so cancelling the dialog leaves nothing and the
    // next try asks for a new one. After a failed upload the stored preview is used, and its title
    // offers the name typed before.
    if (const auto cached = choice->previews.find(revisionId); cached != choice->previews.end()) {
        preview = cached->second;
    } else {
        Json body = Json::object();
        body["case_id"] = json::toStd(caseId);
        Json answer = co_await api.post(revisionPath(revisionId, "case-preview"), std::move(body));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        preview = std::move(answer);
    }
    if (!valid(*choice, context, identity)) {
        co_return;
    }

    // A revision uploaded earlier goes straight to linking, with no dialog and no second upload.
    if (choice->uploads.find(revisionId) == choice->uploads.end()) {
        // The name can only be asked on the page.
        CaseTemplatePickerController *page = choice->page;
        if (!page) {
            co_return;
        }
        // While the dialog waits for the user no work runs, so the progress line and the continue
        // button go. continueInBackground() then does nothing, as it needs busy.
        page->setBusy(false);
        const std::optional<QString> name = co_await askCaseDocumentName(
            context, context.isArabic(), json::text(preview, "title").value_or(QString()), page->page_);
        // The page may have gone while the dialog was open, so the local pointer is not used after
        // the wait; choice->page is read again.
        if (!name || !valid(*choice, context, identity) || !choice->page) {
            co_return;
        }
        choice->page->setBusy(true);
        preview["title"] = json::toStd(*name);
        choice->previews[revisionId] = preview;
        // Made once per revision and kept, so a retried upload carries the same key as the first
        // try.
        QString &key = choice->keys[revisionId];
        if (key.isEmpty()) {
            key = api::requestKey();
        }
        // Decoded ahead of the request, so unreadable content throws before anything is uploaded.
        const QByteArray bytes = previewContent(preview);
        Json fields = Json::object();
        fields["case_id"] = json::toStd(caseId);
        fields["access_scope"] = "case";
        fields["document_type"] = json::toStd(typeName);
        ApiClient::UploadOptions options;
        options.key = key;
        const Json record
            = co_await api.upload(documentFileName(*name), bytes, std::move(fields), std::move(options));
        if (!record.is_object() || !member(record, "id")) {
            throw ApiFailure::invalidResponse();
        }
        // Recorded before the next check, so that even a choice that stops right here leaves the
        // upload known to a retry.
        choice->uploads[revisionId] = record;
    }

    if (!valid(*choice, context, identity)) {
        co_return;
    }
    // Present on both ways here: found above or stored just now. The key is there too, because it
    // is made before the upload.
    const Json record = choice->uploads.at(revisionId);
    Json link = Json::object();
    link["case_id"] = json::toStd(caseId);
    // The id keeps its JSON type, so a number is sent as a number and a text as a text.
    link["document_id"] = given(record, "id");
    link["generated_sha256"] = given(preview, "sha256");
    link["generation_proof"] = given(preview, "generation_proof");
    ApiClient::WriteOptions linkOptions;
    // Derived from the upload key, so "k1" gives "k1-link": different from the upload's key, yet
    // the same on every retry of the link.
    linkOptions.key = choice->keys.at(revisionId) + QStringLiteral("-link");
    const Json linked = co_await api.post(
        revisionPath(revisionId, "link-document"), std::move(link), std::move(linkOptions));
    Q_UNUSED(linked);

    if (!valid(*choice, context, identity)) {
        co_return;
    }
    // Word gets the bytes of the stored preview, the same ones that were uploaded, also when the
    // upload was done by an earlier try.
    co_await offline::wordAutoSaveFor(context.session()).open(record, previewContent(preview));
    // Looked up again after the last wait; a choice in the background has no page to close and
    // ends here.
    if (CaseTemplatePickerController *page = choice->page) {
        page->busy_ = false;
        if (page->close_) {
            page->close_(true);
        }
    }
}

} // namespace rarade::templates

#include "moc_case_template_picker_controller.cpp"
