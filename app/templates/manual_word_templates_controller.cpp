/*
 * Lists the newest revision of each Word template and acts on the one chosen: in office mode it
 * opens the template for reading, otherwise it uploads a named copy and opens that in Word.
 * Editors can also upload a new template or a new revision through a file dialog and a form.
 * Several waits are followed by a comparison of identity(), so that work begun for one server,
 * office and user stops if these have changed. busy_ blocks a second action while a copy is made,
 * and copies_ remembers how far each copy got, so that a retry goes on from there.
 */
#include "app/templates/manual_word_templates_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/templates/case_document_name_dialog.h"
#include "app/templates/case_template_picker.h"
#include "app/templates/template_text.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace rarade::templates {

namespace {

const QString templatesPath = QStringLiteral("/manual-word-templates");

// A missing or non-numeric revision counts as 0, so it loses to any positive one.
double revisionOf(const Json &record)
{
    const Json *value = json::find(record, "revision");
    return value && value->is_number() ? value->get<double>() : 0;
}

// Uses the row's own "id", which names one revision's content, and not the "template_id" that
// revisions share.
QString contentPath(const Json &row)
{
    return api::path({ "manual-word-templates", api::Id { shownValue(row, "id") }, "content" });
}

// Drops one suffix whatever its case: "Lease.DOCX" becomes "Lease", and a name without the suffix
// comes back unchanged.
QString withoutDocx(const QString &name)
{
    return name.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive) ? name.chopped(5) : name;
}

ApiFailure serviceUnavailable()
{
    return ApiFailure(QStringLiteral("serviceUnavailable"), { .status = 503 });
}

// The upload of a template or a revision under the form's key.
Task<> sendTemplate(ApiClient *api, QString fileName, QByteArray bytes, std::optional<Json> row,
    url::QueryItems values, QString key)
{
    // Refused before any request is made; the exception goes to the form that called the submit
    // function.
    if (!api->oracleDirectUploads()) {
        throw serviceUnavailable();
    }
    Json fields = Json::object();
    for (const auto &[name, value] : values) {
        // Only the title is taken over from the form; other values are ignored.
        if (name == u"title") {
            fields["title"] = json::toStd(value);
        }
    }
    // A new template sends "0"; a new revision sends the one its row shows, such as "4", together
    // with the template's id below.
    fields["expected_revision"] = json::toStd(row ? shownValue(*row, "revision") : QStringLiteral("0"));
    if (row) {
        fields["template_id"] = json::toStd(shownValue(*row, "template_id"));
    }
    ApiClient::UploadOptions options;
    options.key = key;
    options.path = templatesPath;
    const Json answer
        = co_await api->upload(fileName, std::move(bytes), std::move(fields), std::move(options));
    Q_UNUSED(answer);
}

// The platform's file dialog for one Word file.
Task<std::optional<QString>> pickWordFile(QWidget *parent)
{
    const std::vector<PickedFile> picked
        = co_await pickFilesOnDisk(parent, QStringLiteral("Word"), QStringLiteral("Word (*.docx)"), false);
    // An empty list means that the dialog was cancelled.
    if (picked.empty()) {
        co_return std::nullopt;
    }
    co_return picked.front().path;
}

} // namespace

// The parameter context has already been moved into the base class when rows_ is built, so the
// strings are taken through this->context().
ManualWordTemplatesController::ManualWordTemplatesController(
    PageContext context, std::optional<QString> caseId, std::optional<QString> clientId, QObject *parent)
    : PageController(std::move(context), parent)
    , caseId_(std::move(caseId))
    , clientId_(std::move(clientId))
    , picker_(pickWordFile)
    , rows_(
          [] {
              std::vector<ColumnSpec> columns;
              for (const char *key : { "template_id", "title", "revision" }) {
                  // The lambda captures only the pointer. That is enough because the keys are
                  // string literals, which outlive the loop.
                  columns.push_back(ColumnSpec { .key = key,
                      .format = [key](const Json &row) { return QVariant(shownValue(row, key)); } });
              }
              return columns;
          }(),
          this->context().strings())
{
    // An empty id names nothing: the copy leaves it out.
    if (caseId_ && caseId_->isEmpty()) {
        caseId_.reset();
    }
    if (clientId_ && clientId_->isEmpty()) {
        clientId_.reset();
    }
}

void ManualWordTemplatesController::open(QWidget *host, std::function<void()> added)
{
    host_ = host;
    added_ = std::move(added);
    load();
}

// Keeps one record per template, at the place where the template first appears. Revisions A1, B1,
// A3, A2 give A3, B1: A3 replaces A1 in place and A2 is dropped. Of two equal revisions the first
// stays.
std::vector<Json> ManualWordTemplatesController::latestRevisions(const std::vector<Json> &records)
{
    std::vector<Json> rows;
    std::map<QString, size_t> at;
    for (const Json &record : records) {
        const QString id = shownValue(record, "template_id");
        const auto found = at.find(id);
        if (found == at.end()) {
            at.emplace(id, rows.size());
            rows.push_back(record);
        } else if (revisionOf(record) > revisionOf(rows[found->second])) {
            rows[found->second] = record;
        }
    }
    return rows;
}

// Takes off the suffix that copy() adds again, so typing "Lease.docx" does not produce
// "Lease.docx.docx".
QString ManualWordTemplatesController::cleanDocumentName(const QString &name)
{
    return withoutDocx(fileNameSafe(name));
}

bool ManualWordTemplatesController::canEdit() const
{
    const QString role = context().session().role();
    return officeMode() && (role == u"LAWYER" || role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER");
}

// Taken before a wait and compared after it. A difference in any of the three parts means that the
// result belongs to another session and must not be used.
QString ManualWordTemplatesController::identity() const
{
    const ApiClient &api = context().api();
    return api.server() + u'|' + api.office() + u'|' + context().session().userId();
}

// Does not touch busy_ or loading_; a caller that has set one of them must clear it first, so that
// the signal shows the final state.
void ManualWordTemplatesController::fail(const QString &text)
{
    error_ = text;
    emit changed();
}

// A later load replaces an earlier one; the error line stays as it is after a success.
void ManualWordTemplatesController::load()
{
    const int number = ++loads_;
    loading_ = true;
    loadFailed_ = false;
    emit changed();
    run(fetch(number), [this, number](const Error &) {
        if (number == loads_) {
            loading_ = false;
            loadFailed_ = true;
            fail(inlineText(context().isArabic(), "تعذر تحميل قوالب Word", "Could not load Word templates"));
        }
    });
}

Task<> ManualWordTemplatesController::fetch(int number)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(templatesPath, std::move(options));
    if (number != loads_) {
        co_return;
    }
    // Since each template has a single row, an index given to choose() or upload() stands for its
    // newest revision.
    rows_.reset(latestRevisions(api::records(answer)));
    ++rowsGeneration_;
    loading_ = false;
    // A later load that fails sets loadFailed_ and leaves this as it is, along with the rows.
    loaded_ = true;
    emit changed();
}

void ManualWordTemplatesController::choose(int index)
{
    if (busy_ || index < 0 || index >= rows_.rowCount()) {
        return;
    }
    const Json &row = rows_.record(index);
    if (officeMode()) {
        run(read(row), [this](const Error &) {
            fail(inlineText(context().isArabic(), "تعذر فتح القالب", "Could not open template"));
        });
        return;
    }
    // The identity is read now, before the name dialog opens, so that a change during the dialog
    // can be noticed.
    run(askName(row, identity()));
}

Task<> ManualWordTemplatesController::read(Json row)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    const QByteArray bytes = co_await context().api().download(contentPath(row), std::move(options));
    // A title such as "Lease 2024/1" is no file name as it stands.
    const QString name = offline::plainWordFilename(shownValue(row, "title"));
    // Not followed: a template read here never returns to the server.
    co_await untilClosed(
        offline::wordAutoSaveFor(context().session()).documents().openWordDocument(bytes, name));
}

// Without an index this saves a new template; with one it saves a new revision of that row. The
// row is copied before the dialogs open, because a reload could replace the list meanwhile.
void ManualWordTemplatesController::upload(std::optional<int> index)
{
    if (busy_ || !canEdit() || (index && (*index < 0 || *index >= rows_.rowCount()))) {
        return;
    }
    std::optional<Json> row;
    if (index) {
        row = rows_.record(*index);
    }
    run(pickAndSave(std::move(row), identity()));
}

Task<> ManualWordTemplatesController::pickAndSave(std::optional<Json> row, QString identity)
{
    const std::optional<QString> path = co_await untilClosed(picker_(host_));
    if (!path || identity != this->identity()) {
        co_return;
    }
    const bool arabic = context().isArabic();
    // One message serves every refusal below: a path that is no file, a file over the limit and
    // one that cannot be read.
    const QString tooLarge
        = inlineText(arabic, "اختر ملف Word أصغر من 20 ميجابايت", "Choose a Word file smaller than 20 MB");
    // The size first: a file too large is never read.
    const QFileInfo info(*path);
    if (!info.isFile() || info.size() > maxTemplateBytes) {
        fail(tooLarge);
        co_return;
    }
    const QString chosen = *path;
    // Runs on a worker thread, so it captures its own copy of the path and touches no member of
    // the controller.
    const auto readAll = [chosen]() -> std::optional<QByteArray> {
        QFile file(chosen);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        // Asks for one byte more than allowed. The file may have grown since its size was checked,
        // and getting limit + 1 bytes shows that without reading the rest.
        QByteArray content = file.read(maxTemplateBytes + 1);
        if (content.size() > maxTemplateBytes || file.error() != QFileDevice::NoError) {
            return std::nullopt;
        }
        return content;
    };
    const std::optional<QByteArray> read = co_await untilClosed(runOnWorker(readAll));
    if (!read) {
        fail(tooLarge);
        co_return;
    }
    const QByteArray bytes = *read;

    FieldSpec title;
    title.key = QStringLiteral("title");
    title.label = inlineText(arabic, "اسم القالب", "Template name");
    title.required = true;
    // A new revision starts with the template's present title, a new template with the file's
    // name: "Lease.docx" suggests "Lease".
    title.initial = row ? shownValue(*row, "title") : withoutDocx(info.fileName());
    ApiClient *api = &context().api();
    const QString fileName = info.fileName();
    // The file name, bytes and row are passed on as copies, so the function still has them if it
    // is called again. The key comes from the form.
    FormSubmit submit = [api, fileName, bytes, row](url::QueryItems values, QString key) {
        return sendTemplate(api, fileName, bytes, row, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields;
    fields.push_back(std::move(title));
    const QString formTitle = inlineText(arabic, "حفظ قالب Word كما هو", "Save Word template unchanged");
    const auto saved = co_await untilClosed(
        forms::editForm(host_, context(), formTitle, std::move(fields), std::move(submit)));
    Q_UNUSED(saved);
    // Runs whether or not the form was saved, since its result is not looked at.
    load();
}

Task<> ManualWordTemplatesController::askName(Json row, QString identity)
{
    const QString templateId = shownValue(row, "template_id");
    const auto kept = copies_.find(templateId);
    // After an unfinished attempt the name typed then is offered again; otherwise the template's
    // title is.
    const QString suggested
        = kept != copies_.end() && kept->second.name ? *kept->second.name : shownValue(row, "title");
    const std::optional<QString> name
        = co_await untilClosed(askCaseDocumentName(context(), context().isArabic(), suggested, host_));
    // busy_ is tested again because choose() tested it before the dialog, and another copy may
    // have started while it was open.
    if (!name || identity != this->identity() || busy_) {
        co_return;
    }
    busy_ = true;
    emit changed();
    run(copy(std::move(row), *name, identity), [this, identity](const Error &) { copyFailed(identity); });
}

// Leaves copies_ alone, so the next attempt for this template finds the key, the name and perhaps
// the uploaded document.
void ManualWordTemplatesController::copyFailed(const QString &identity)
{
    busy_ = false;
    // A copy started for another server, office or user ends without a word.
    if (identity != this->identity()) {
        emit changed();
        return;
    }
    fail(inlineText(context().isArabic(),
        "لم يكتمل الفتح. النسخة المرفوعة تبقى في القضية ويمكن إعادة فتحها دون إنشاء نسخة مكررة.",
        "Could not finish opening. An uploaded copy stays in the case and can be reopened without "
        "duplication."));
}

Task<> ManualWordTemplatesController::copy(Json row, QString name, QString identity)
{
    ApiClient &api = context().api();
    if (!api.oracleDirectDownloads()) {
        throw serviceUnavailable();
    }
    ApiClient::DownloadOptions download;
    download.abort = abortSignal();
    const QByteArray bytes = co_await api.download(contentPath(row), std::move(download));
    // Stops before the upload, which would otherwise go out under the new session. No exception is
    // thrown here, so busy_ has to be cleared by hand.
    if (identity != this->identity()) {
        busy_ = false;
        emit changed();
        co_return;
    }
    // Compared before the upload, so damaged bytes never reach the case; the exception ends in
    // copyFailed().
    if (offline::wordBytesHash(bytes) != shownValue(row, "sha256")) {
        throw FormatError("Template checksum mismatch");
    }
    const QString templateId = shownValue(row, "template_id");
    // A document left by an earlier attempt skips the whole upload. If only the opening in Word
    // failed, a retry downloads the template again and opens the existing copy.
    if (!copies_[templateId].document) {
        CaseCopy &made = copies_[templateId];
        made.name = name;
        // Made once per template and then kept: an upload that failed is repeated under the same
        // key, even if the user has changed the name.
        if (made.key.isEmpty()) {
            made.key = api::requestKey();
        }
        Json fields = Json::object();
        // An absent case or client is left out: a form field null would arrive as the text "null".
        if (caseId_) {
            fields["case_id"] = json::toStd(*caseId_);
        }
        if (clientId_) {
            fields["client_id"] = json::toStd(*clientId_);
        }
        fields["access_scope"] = "case";
        fields["document_type"] = json::toStd(shownValue(row, "title").left(80));
        ApiClient::UploadOptions upload;
        upload.key = made.key;
        upload.abort = abortSignal();
        const Json document = co_await api.upload(
            cleanDocumentName(name) + QStringLiteral(".docx"), bytes, std::move(fields), std::move(upload));
        // Stored before the identity check can end the method, so the finished upload is not
        // forgotten.
        copies_[templateId].document = document;
        if (identity != this->identity()) {
            busy_ = false;
            emit changed();
            co_return;
        }
    }
    const Json document = *copies_[templateId].document;
    // Opened together with the case document's record, unlike in read(), where only bytes and a
    // name are passed. busy_ stays set until this wait is over.
    co_await untilClosed(offline::wordAutoSaveFor(context().session()).open(document, bytes));
    busy_ = false;
    emit changed();
    // Comes last, when busy_ is already cleared, so the callback may start another action. The
    // test is needed because calling an empty std::function throws.
    if (added_) {
        added_();
    }
}

void ManualWordTemplatesController::chooseExisting()
{
    if (busy_ || !caseId_) {
        return;
    }
    run(pickExisting());
}

// Relies on chooseExisting() for a case id, which is dereferenced here without another check.
Task<> ManualWordTemplatesController::pickExisting()
{
    // The picker answers true once it opened a case document in Word.
    const Json answer
        = co_await untilClosed(context().pushPage(QString(), new CaseTemplatePicker(context(), *caseId_)));
    // Any other answer, such as null or false, leaves the callback uncalled.
    if (answer.is_boolean() && answer.get<bool>() && added_) {
        added_();
    }
}

} // namespace rarade::templates

#include "moc_manual_word_templates_controller.cpp"
