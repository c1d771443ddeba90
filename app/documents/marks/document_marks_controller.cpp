/*
 * Holds the state behind the signature and stamp page and carries out its actions against the
 * server. Public actions such as upload, grant, review and prepare pass through act(), which lets
 * one run at a time, and frame() or fail() ends it and signals the page. What they show comes from
 * one shared workspace object, fetched again after a write that keeps the page open. The setters
 * change the switches and boxes, and payload() turns these into the body for a template or a
 * prepared review. The source PDF and the saving of copies run beside this frame, with their own
 * handling of failure. start() comes first, because it sets the widget the dialogs open over.
 */
#include "app/documents/marks/document_marks_controller.h"

#include "app/documents/marks/document_marks_dialogs.h"
#include "app/documents/view/pdf_preview.h"
#include "app/documents/view/saved_copy.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::documents {

namespace {

const QString workspacePath = QStringLiteral("/document-marks/workspace");
const QString assetPath = QStringLiteral("/document-marks/asset");
const QString grantPath = QStringLiteral("/document-marks/stamp-grant");
const QString profilePath = QStringLiteral("/document-marks/profile");
const QString preparePath = QStringLiteral("/document-marks/prepare");
const QString reauthPath = QStringLiteral("/auth/reauth");

// Paths are made outside the coroutines: GCC 12 miscompiles the literals of their initializer lists.
QString reviewPath(const QString &id)
{
    return api::path({ "document-marks", "reviews", api::Id { id } });
}
QString reviewPreviewPath(const QString &id)
{
    return api::path({ "document-marks", "reviews", api::Id { id }, "preview" });
}
QString approvePath(const QString &id)
{
    return api::path({ "document-marks", "reviews", api::Id { id }, "approve" });
}
QString signaturePath(const QString &id)
{
    return api::path({ "document-marks", "documents", api::Id { id }, "signature" });
}
QString removePath(const QString &id)
{
    return api::path({ "document-marks", "documents", api::Id { id }, "remove-signature" });
}
QString versionContentPath(const QString &id, const QString &version)
{
    return api::path({ "documents", api::Id { id }, "versions", api::Id { version }, "content" });
}

// Gives copies of the object rows under the key. Without a workspace, without the key, or where
// the value is no array, the list is empty, and rows that are not objects are skipped, so callers
// can read fields without checking again.
std::vector<Json> listOf(const std::optional<Json> &workspace, const char *key)
{
    std::vector<Json> rows;
    const Json *list = workspace ? json::find(*workspace, key) : nullptr;
    if (list && list->is_array()) {
        for (const Json &row : *list) {
            if (row.is_object()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// An explicit JSON null counts as absent. payload() writes null for a signature or stamp that is
// off, so a template saved that way reads back as off.
bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null();
}

Task<std::vector<PickedFile>> systemPng(QWidget *parent, QString title)
{
    std::vector<PickedFile> picked
        = co_await pickFilesOnDisk(parent, std::move(title), QStringLiteral("PNG (*.png)"), false);
    co_return picked;
}

// Wraps bytes already at hand in a task, the form in which saveCopyOrNotice() is given its
// content. The parameter is taken by value, so the task owns its data and does not lean on the
// lambda that started it.
Task<QByteArray> heldBytes(QByteArray bytes)
{
    co_return bytes;
}

} // namespace

const MarkPlacement DocumentMarksController::defaultSignature { -1, 0.6, 0.75, 0.3, 0.12 };
// Ends at 0.58 + 0.15 = 0.73 down the page, just above the office stamp's top at 0.75, so the two
// default stamps do not overlap though they share the same left edge and width.
const MarkPlacement DocumentMarksController::defaultPersonalStamp { -1, 0.12, 0.58, 0.27, 0.15 };
const MarkPlacement DocumentMarksController::defaultStamp { -1, 0.12, 0.75, 0.27, 0.15 };

double MarkPlacement::value(Field field) const
{
    switch (field) {
    case Field::x:
        return x;
    case Field::y:
        return y;
    case Field::width:
        return width;
    case Field::height:
        return height;
    }
    return 0;
}

void MarkPlacement::set(Field field, double value)
{
    switch (field) {
    case Field::x:
        x = value;
        break;
    case Field::y:
        y = value;
        break;
    case Field::width:
        width = value;
        break;
    case Field::height:
        height = value;
        break;
    }
}

// Each bound depends on the box's other values, so it has to be asked for again after one of them
// changes. For the default signature, "x" may go to 1 - 0.3 = 0.7, and the height to the smaller
// of 0.8 and 1 - 0.75, which is 0.25.
std::pair<double, double> MarkPlacement::range(Field field) const
{
    constexpr double smallest = 0.02;
    constexpr double largest = 0.8;
    switch (field) {
    case Field::x:
        return { 0.0, 1.0 - width };
    case Field::y:
        return { 0.0, 1.0 - height };
    case Field::width:
        return { smallest, std::min(largest, 1.0 - x) };
    case Field::height:
        return { smallest, std::min(largest, 1.0 - y) };
    }
    return { 0.0, 1.0 };
}

Json MarkPlacement::toJson() const
{
    return Json { { "page", page }, { "x", x }, { "y", y }, { "width", width }, { "height", height } };
}

// Starts from a copy of this placement and replaces only what the stored one gives as a number, so
// an incomplete template still yields a whole box.
MarkPlacement MarkPlacement::overlaid(const Json &stored) const
{
    MarkPlacement copy = *this;
    const auto number = [&stored](const char *key, double &into) {
        const Json *value = json::find(stored, key);
        if (value && value->is_number()) {
            into = value->get<double>();
        }
    };
    const Json *page = json::find(stored, "page");
    if (page && page->is_number()) {
        // Read as a double and then cut to an integer, so a page stored as 2.0 gives 2.
        copy.page = qint64(page->get<double>());
    }
    number("x", copy.x);
    number("y", copy.y);
    number("width", copy.width);
    number("height", copy.height);
    return copy;
}

QString markKind(Mark mark)
{
    switch (mark) {
    case Mark::signature:
        return QStringLiteral("signature");
    case Mark::personalStamp:
        return QStringLiteral("personal_stamp");
    case Mark::stamp:
        return QStringLiteral("stamp");
    }
    return {};
}

// Only takes over its arguments; requests begin with start(). Without a document the controller
// still serves the workspace, the pictures, the grants and the templates, but nothing can be
// prepared.
DocumentMarksController::DocumentMarksController(
    PageContext context, std::optional<Json> document, DocumentMarksOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , document_(std::move(document))
    , options_(std::move(options))
{
}

DocumentMarksController::~DocumentMarksController() = default;

ReportDesktop &DocumentMarksController::desktop() const
{
    // The controller keeps just a pointer to a desktop given in the options, so that object has to
    // outlive it.
    return options_.desktop ? *options_.desktop : ReportDesktop::system();
}

QString DocumentMarksController::me() const
{
    return marks_.workspace ? json::fieldText(*marks_.workspace, "user_id") : QString();
}

// The role comes from the session and not from the workspace, so the answer is there before the
// first load. An office owner counts as a lawyer too, in line with lawyers().
bool DocumentMarksController::isLawyer() const
{
    const QString role = context().session().role();
    return role == QLatin1String("LAWYER") || role == QLatin1String("OFFICE_OWNER");
}

bool DocumentMarksController::isOwner() const
{
    return context().session().role() == QLatin1String("OFFICE_OWNER");
}

bool DocumentMarksController::flag(const char *key) const
{
    return marks_.workspace && json::boolean(*marks_.workspace, key) == true;
}

std::vector<DocumentMarksController::Member> DocumentMarksController::members() const
{
    std::vector<Member> rows;
    for (const Json &member : listOf(marks_.workspace, "members")) {
        QString id = json::fieldText(member, "id");
        // The id may serve as the name, so it has to be read here, before the next line moves it
        // away.
        QString name = json::text(member, "name").value_or(id);
        rows.push_back({ std::move(id), std::move(name), json::textOr(member, "role", QString()) });
    }
    return rows;
}

std::vector<DocumentMarksController::Member> DocumentMarksController::lawyers() const
{
    std::vector<Member> rows;
    // members() returns a fresh vector that lives as long as the loop, so its rows can be moved
    // out without touching the workspace.
    for (Member &member : members()) {
        if (member.role == QLatin1String("LAWYER") || member.role == QLatin1String("OFFICE_OWNER")) {
            rows.push_back(std::move(member));
        }
    }
    return rows;
}

std::vector<DocumentMarksController::Review> DocumentMarksController::pendingReviews() const
{
    std::vector<Review> rows;
    for (const Json &request : listOf(marks_.workspace, "requests")) {
        // A request without a status compares unequal and is left out, like one already decided.
        if (json::text(request, "status") == QStringLiteral("PENDING")) {
            rows.push_back(
                { json::fieldText(request, "id"), json::textOr(request, "document_name", QString()) });
        }
    }
    return rows;
}

QStringList DocumentMarksController::templateNames() const
{
    QStringList names;
    const Json *profiles = marks_.workspace ? json::find(*marks_.workspace, "profiles") : nullptr;
    if (profiles && profiles->is_object()) {
        for (const auto &[name, value] : profiles->items()) {
            // Entries that are no objects are not offered, because profile() would find nothing
            // under their names.
            if (value.is_object()) {
                names.append(json::fromStd(name));
            }
        }
    }
    return names;
}

// Returns a copy, which stays valid when the workspace is replaced. An empty name finds nothing,
// and initialise() relies on this when neither the document type nor the workspace names a
// template.
std::optional<Json> DocumentMarksController::profile(const QString &name) const
{
    const Json *profiles = marks_.workspace ? json::find(*marks_.workspace, "profiles") : nullptr;
    const Json *found = profiles ? json::find(*profiles, json::toStd(name)) : nullptr;
    if (name.isEmpty() || !found || !found->is_object()) {
        return std::nullopt;
    }
    return *found;
}

bool DocumentMarksController::granted(const QString &memberId) const
{
    const Json *grants = marks_.workspace ? json::find(*marks_.workspace, "stamp_grants") : nullptr;
    if (!grants || !grants->is_array()) {
        return false;
    }
    // The grants are compared in their text form, because the member's id is held as text.
    return std::any_of(grants->begin(), grants->end(),
        [&memberId](const Json &id) { return forms::textForm(&id) == memberId; });
}

// Needs a document, no action under way, a chosen lawyer and at least one mark switched on.
// prepareNow() reads the document without a check of its own and depends on this test.
bool DocumentMarksController::canPrepare() const
{
    return document_ && !marks_.busy && marks_.lawyerId && !marks_.lawyerId->isEmpty()
        && (marks_.signatureOn || marks_.stampOn || marks_.personalStampOn);
}

const MarkPlacement &DocumentMarksController::placement(Mark mark) const
{
    // placementOf() only picks a member and changes nothing, so casting const away here just lets
    // both accessors share one switch.
    return const_cast<DocumentMarksController *>(this)->placementOf(mark);
}

MarkPlacement &DocumentMarksController::placementOf(Mark mark)
{
    switch (mark) {
    case Mark::signature:
        return marks_.signature;
    case Mark::personalStamp:
        return marks_.personalStamp;
    case Mark::stamp:
        // The office stamp leaves the switch for the return below it, which also gives the
        // function a result on every path.
        break;
    }
    return marks_.stamp;
}

// A signature or stamp that is off is written as null, while a personal stamp that is off is left
// out altogether. With only the signature on, the body holds the name, the signature's box and a
// null stamp.
Json DocumentMarksController::payload() const
{
    Json body = Json::object();
    body["name"] = json::toStd(marks_.templateName.trimmed());
    body["signature"] = marks_.signatureOn ? marks_.signature.toJson() : Json();
    body["stamp"] = marks_.stampOn ? marks_.stamp.toJson() : Json();
    if (marks_.personalStampOn) {
        body["personal_stamp"] = marks_.personalStamp.toJson();
    }
    return body;
}

QString DocumentMarksController::documentId() const
{
    return document_ ? json::fieldText(*document_, "id") : QString();
}

QString DocumentMarksController::documentVersion() const
{
    return document_ ? json::fieldText(*document_, "version") : QString();
}

void DocumentMarksController::start(QWidget *host)
{
    // Set before anything is started, because the password, review and removal dialogs take it as
    // their parent.
    host_ = host;
    if (document_) {
        // The download runs as its own task outside the busy frame, so a source that cannot be
        // opened shows in source() and does not stop the workspace from loading.
        retrySource();
    }
    reload();
}

void DocumentMarksController::reload()
{
    act([this] { return load(); });
}

void DocumentMarksController::retrySource()
{
    // A second call during a download is ignored, so two downloads cannot overwrite each other's
    // result. After a failure, or once the pages are ready, a call starts afresh and drops the old
    // pages first.
    if (!document_ || source_ == Source::loading) {
        return;
    }
    source_ = Source::loading;
    sourcePages_.reset();
    Q_EMIT sourceChanged();
    run(fetchSource(), [this](const Error &) {
        source_ = Source::failed;
        Q_EMIT sourceChanged();
    });
}

Task<> DocumentMarksController::fetchSource()
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes
        = co_await context().api().download(versionContentPath(documentId(), documentVersion()), options);
    // An answer that does not begin like a PDF is refused before it is opened. The exception ends
    // in the handler of retrySource(), which sets the source to failed.
    if (bytes.size() <= 4 || !bytes.startsWith("%PDF-")) {
        throw FormatError("PDF not opened");
    }
    auto pages = co_await untilClosed(PdfPages::open(std::move(bytes)));
    // The pages are stored before the state turns to ready and the signal goes out, so a listener
    // that sees ready also finds them.
    sourcePages_ = std::move(pages);
    source_ = Source::ready;
    Q_EMIT sourceChanged();
}

// Drops the call, without queueing it, when another action is running. Busy goes up and the old
// error goes away before the action starts; frame() lowers busy on success and fail() does so when
// the action throws.
void DocumentMarksController::act(std::function<Task<>()> action)
{
    if (marks_.busy) {
        return;
    }
    marks_.busy = true;
    marks_.error.reset();
    Q_EMIT changed();
    run(frame(std::move(action)), [this](const Error &failure) { fail(failure); });
}

Task<> DocumentMarksController::frame(std::function<Task<>()> action)
{
    co_await action();
    // Reached only when the action returns normally, which includes a dialog the user cancelled.
    // The signal below also announces whatever the action changed last, so actions need not emit
    // it themselves.
    marks_.busy = false;
    Q_EMIT changed();
}

// A refused request shows its status where there is one, for example "(403)" after the sentence.
// Other errors, such as a picture over the size limit, get the general text, and their own message
// is not shown.
void DocumentMarksController::fail(const Error &failure)
{
    const bool arabic = context().isArabic();
    if (const auto *refused = dynamic_cast<const ApiFailure *>(&failure)) {
        QString shown = inlineText(arabic, "تعذر الإجراء. أعد التحميل وتحقق من الصلاحية والملف.",
            "Action failed. Reload and check permissions and the file.");
        if (refused->status()) {
            shown += QStringLiteral(" (") + QString::number(*refused->status()) + QLatin1Char(')');
        }
        marks_.error = shown;
    } else {
        marks_.error = inlineText(arabic, "تعذر إكمال الإجراء", "Could not complete the action");
    }
    marks_.busy = false;
    Q_EMIT changed();
}

// Returns the workspace without storing it, so a failed request or an answer that is no object
// leaves the one on show untouched.
Task<Json> DocumentMarksController::fetchWorkspace()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(workspacePath, options);
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    co_return answer;
}

Task<> DocumentMarksController::load()
{
    Json workspace = co_await fetchWorkspace();
    // Read before the next line fills the workspace. Only the first load sets the switches and
    // boxes; a later reload keeps what the user has chosen since.
    const bool first = !marks_.workspace;
    marks_.workspace = std::move(workspace);
    if (first) {
        initialise(*marks_.workspace);
    }
    // Shows the workspace now, while the question about the signature may still be on its way. The
    // answer to that one is announced by frame() at the end.
    Q_EMIT changed();
    if (!document_ || !context().can(QStringLiteral("documents.write"))) {
        co_return;
    }
    std::optional<Json> check;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json answer = co_await context().api().get(signaturePath(documentId()), options);
        check = std::move(answer);
    } catch (const ApiFailure &) {
        // The flag stays as it was: the button is only an offer.
    }
    if (check) {
        marks_.canRemoveSignature = json::boolean(*check, "can_remove") == true;
    }
}

// Sets the starting choices. flag(), me() and profile() read the stored workspace and not the
// parameter, so load() has to store it first.
void DocumentMarksController::initialise(const Json &workspace)
{
    const bool canStamp = flag("can_stamp");
    if (isLawyer()) {
        marks_.lawyerId = me();
    }
    // At the start the signature's switch follows whether the user has a picture, not whether the
    // template holds a signature; the template below only moves its box.
    marks_.signatureOn = flag("has_signature");
    QString chosen;
    if (document_) {
        const QString type = json::fieldText(*document_, "document_type");
        if (profile(type)) {
            chosen = type;
        }
    }
    // The template named after the document's type goes first, and the workspace's default is used
    // only when there is none.
    if (chosen.isEmpty()) {
        chosen = json::fieldText(workspace, "default_profile");
    }
    const std::optional<Json> stored = profile(chosen);
    // Without a stored template the built-in boxes and name stay as they are, and both stamps
    // remain off.
    if (!stored) {
        return;
    }
    marks_.templateName = chosen.left(maxTemplateName);
    marks_.stampOn = present(*stored, "stamp") && canStamp;
    marks_.personalStampOn = present(*stored, "personal_stamp");
    if (marks_.personalStampOn) {
        // present() has just found the key, so the result of find() can be dereferenced. The same
        // holds for the office stamp further down.
        marks_.personalStamp = marks_.personalStamp.overlaid(*json::find(*stored, "personal_stamp"));
    }
    const Json *signature = json::find(*stored, "signature");
    if (signature && signature->is_object()) {
        marks_.signature = marks_.signature.overlaid(*signature);
    }
    if (marks_.stampOn) {
        marks_.stamp = marks_.stamp.overlaid(*json::find(*stored, "stamp"));
    }
}

// Gives false only when the user leaves the prompt without an answer, and the caller then ends
// quietly. A refused password request throws and is shown like any other failed action. A platform
// owner is not asked.
Task<bool> DocumentMarksController::reauth()
{
    if (context().session().role() == QLatin1String("PLATFORM_OWNER")) {
        co_return true;
    }
    const bool arabic = context().isArabic();
    MarksPrompt::Texts texts;
    texts.title = inlineText(arabic, "تأكيد كلمة المرور", "Confirm password");
    texts.fieldLabel = inlineText(arabic, "كلمة مرور حسابك", "Your account password");
    auto *prompt = new MarksPrompt(context(), "marks-password-dialog", std::move(texts), host_);
    // Shared with the prompt and fetched before it opens, so the typed text can be read afterwards
    // without going through the dialog.
    std::shared_ptr<std::optional<QString>> typed = prompt->typed();
    prompt->open();
    co_await untilClosed(awaitDialog(prompt));
    if (!*typed) {
        co_return false;
    }
    Json body = Json::object();
    body["password"] = json::toStd(**typed);
    // The typed text lives only until the request is on its way.
    (*typed)->fill(QChar(0));
    typed->reset();
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(reauthPath, std::move(body), options);
    co_return true;
}

void DocumentMarksController::uploadAsset(Mark mark)
{
    act([this, mark] { return uploadNow(mark); });
}

// Picks a PNG, checks it, asks for the password, sends the picture and fetches the workspace
// again. Leaving the file dialog or the prompt ends the action without an error.
Task<> DocumentMarksController::uploadNow(Mark mark)
{
    PngPicker picker = options_.pickPng;
    if (!picker) {
        const QString title = inlineText(context().isArabic(), "رفع / استبدال", "Upload / replace");
        picker = [title](QWidget *parent) { return systemPng(parent, title); };
    }
    std::vector<PickedFile> picked = co_await untilClosed(picker(host_));
    if (picked.empty()) {
        co_return;
    }
    PickedFile &file = picked.front();
    // A picker may hand over the bytes themselves or only a path; the file is read just in the
    // second case.
    if (!file.bytes && !file.path.isEmpty()) {
        QByteArray read = co_await untilClosed(offline::readLocalFile(file.path));
        file.bytes = std::move(read);
    }
    // The limit applies to the raw picture. Base64 makes the text about a third longer, so 256,000
    // bytes are sent as 341,336 characters. The check stands before the password prompt, so nobody
    // types a password for a picture that cannot be sent.
    if (!file.bytes || file.bytes->isEmpty() || file.bytes->size() > maxPictureBytes) {
        throw FormatError("PNG picture missing or over 256,000 bytes");
    }
    const bool confirmed = co_await reauth();
    if (!confirmed) {
        co_return;
    }
    Json body = Json::object();
    body["kind"] = json::toStd(markKind(mark));
    body["png_base64"] = file.bytes->toBase64().toStdString();
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().put(assetPath, std::move(body), options);
    Json workspace = co_await fetchWorkspace();
    marks_.workspace = std::move(workspace);
}

void DocumentMarksController::setGrant(const QString &memberId, bool allowed)
{
    act([this, memberId, allowed] { return grantNow(memberId, allowed); });
}

// The id is taken by value because the task pauses for the prompt and the requests, long after the
// caller's reference may have gone. Withdrawing a grant takes the same path, with "allowed" false.
Task<> DocumentMarksController::grantNow(QString memberId, bool allowed)
{
    const bool confirmed = co_await reauth();
    if (!confirmed) {
        co_return;
    }
    Json body = Json::object();
    body["user_id"] = json::toStd(memberId);
    body["allowed"] = allowed;
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().put(grantPath, std::move(body), options);
    Json workspace = co_await fetchWorkspace();
    marks_.workspace = std::move(workspace);
}

void DocumentMarksController::openReview(const QString &id)
{
    act([this, id] { return reviewNow(id); });
}

// Shows the marked preview and, for its own lawyer, goes on to approve it, download the new
// version and offer it for saving. It runs inside the busy frame from the first request until the
// last dialog closes.
Task<> DocumentMarksController::reviewNow(QString id)
{
    ApiClient::GetOptions read;
    read.abort = abortSignal();
    Json review = co_await context().api().get(reviewPath(id), read);
    ApiClient::DownloadOptions fetch;
    fetch.abort = abortSignal();
    QByteArray marked = co_await context().api().download(reviewPreviewPath(id), fetch);
    auto pages = co_await untilClosed(PdfPages::open(std::move(marked)));
    const std::optional<QString> lawyer = json::text(review, "lawyer_id");
    // The test for an empty user id keeps a review with an empty lawyer from matching a workspace
    // that names no user.
    const bool mine = lawyer && !me().isEmpty() && *lawyer == me();
    QDialog *dialog = reviewDialog(context(), std::move(pages), mine, host_);
    dialog->open();
    const int answer = co_await untilClosed(awaitDialog(dialog));
    // Anyone else may look at the preview, but for them the action ends here whatever the dialog
    // answers.
    if (answer != QDialog::Accepted || !mine) {
        co_return;
    }
    Json body = Json::object();
    body["approve"] = true;
    // The digest goes back exactly as the review gave it, or as null when the review has none.
    const Json *digest = json::find(review, "expected_sha256");
    body["expected_sha256"] = digest ? *digest : Json();
    ApiClient::WriteOptions write;
    write.abort = abortSignal();
    Json approved = co_await context().api().post(approvePath(id), std::move(body), write);
    const Json *record = json::find(approved, "document");
    if (!record || !record->is_object()) {
        throw ApiFailure::invalidResponse();
    }
    const Json version = *record;
    ApiClient::DownloadOptions again;
    again.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(
        versionContentPath(json::fieldText(version, "id"), json::fieldText(version, "version")), again);
    // Opened from a copy, because the same bytes are needed again for saving.
    auto finalPages = co_await untilClosed(PdfPages::open(bytes));
    QString name = json::text(version, "name").value_or(QString());
    if (name.isEmpty()) {
        name = QStringLiteral("approved.pdf");
    }
    QDialog *shown = approvedDialog(
        context(), std::move(finalPages), name, options_.desktop,
        [this, name, bytes](QWidget *over) { saveCopy(over, name, bytes); }, host_);
    shown->open();
    co_await untilClosed(awaitDialog(shown));
    // The approved request changes the workspace's lists, so they are fetched again once the
    // dialog is closed.
    Json workspace = co_await fetchWorkspace();
    marks_.workspace = std::move(workspace);
}

// Called from the approved dialog while reviewNow() still waits for it and holds busy. act() would
// drop the call, so it is run directly.
void DocumentMarksController::saveCopy(QWidget *over, QString name, QByteArray bytes)
{
    run(saveCopyNow(over, std::move(name), std::move(bytes)), [](const std::exception &) {});
}

Task<> DocumentMarksController::saveCopyNow(QWidget *over, QString name, QByteArray bytes)
{
    SavedCopy copy { inlineText(context().isArabic(), "حفظ نسخة", "Save copy"), name, QStringLiteral("pdf") };
    std::function<Task<QByteArray>()> content = [bytes]() { return heldBytes(bytes); };
    co_await saveCopyOrNotice(*this, over, desktop(), std::move(copy), std::move(content));
}

void DocumentMarksController::saveTemplate()
{
    act([this] { return saveTemplateNow(); });
}

Task<> DocumentMarksController::saveTemplateNow()
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().put(profilePath, payload(), options);
    // Fetched again so that templateNames() and profile() read the templates as the server now
    // holds them.
    Json workspace = co_await fetchWorkspace();
    marks_.workspace = std::move(workspace);
}

void DocumentMarksController::prepare()
{
    // Tested before act(), so a call that cannot be carried out neither clears the page's error
    // nor raises busy.
    if (!canPrepare()) {
        return;
    }
    act([this] { return prepareNow(); });
}

Task<> DocumentMarksController::prepareNow()
{
    Json body = payload();
    // The id and version are passed on as the JSON values of the record, so a number stays a
    // number; documentId() and documentVersion() would turn them into text.
    const Json *id = json::find(*document_, "id");
    const Json *version = json::find(*document_, "version");
    body["document_id"] = id ? *id : Json();
    body["expected_version"] = version ? *version : Json();
    body["lawyer_id"] = json::toStd(marks_.lawyerId.value_or(QString()));
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().post(preparePath, std::move(body), options);
    const QString review = json::fieldText(answer, "id");
    if (review.isEmpty()) {
        throw ApiFailure::invalidResponse();
    }
    // Awaited directly, because openReview() goes through act(), which would return at once while
    // this action holds busy.
    co_await reviewNow(review);
}

void DocumentMarksController::removeSignature()
{
    if (!document_ || !marks_.canRemoveSignature) {
        return;
    }
    act([this] { return removeNow(); });
}

// Sends the version the page was opened with, and only after the user has agreed in the dialog.
// The workspace is not fetched again, since closing() tells the page to go.
Task<> DocumentMarksController::removeNow()
{
    const bool arabic = context().isArabic();
    MarksPrompt::Texts texts;
    texts.title = inlineText(arabic, "إزالة التوقيع", "Remove signature");
    texts.text = inlineText(arabic, "سيُحفظ إصدار جديد دون توقيعك، مع إبقاء الختم والإصدارات السابقة.",
        "A new version will be saved without your signature. The stamp and previous versions will be "
        "retained.");
    auto *prompt = new MarksPrompt(context(), "marks-remove-dialog", std::move(texts), host_);
    prompt->open();
    const int answer = co_await untilClosed(awaitDialog(prompt));
    if (answer != QDialog::Accepted) {
        co_return;
    }
    Json body = Json::object();
    const Json *version = json::find(*document_, "version");
    body["expected_version"] = version ? *version : Json();
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(removePath(documentId()), std::move(body), options);
    Q_EMIT closing();
}

// Ignored during an action. The office stamp turns on only if the workspace allows it, and the
// signal goes out even when it stays off, so the page can draw the switch back.
void DocumentMarksController::setSwitch(Mark mark, bool on)
{
    if (marks_.busy) {
        return;
    }
    switch (mark) {
    case Mark::signature:
        marks_.signatureOn = on;
        break;
    case Mark::personalStamp:
        marks_.personalStampOn = on;
        break;
    case Mark::stamp:
        marks_.stampOn = on && flag("can_stamp");
        break;
    }
    Q_EMIT changed();
}

void DocumentMarksController::setLawyer(const QString &id)
{
    if (marks_.busy) {
        return;
    }
    // An empty id is stored as well, and canPrepare() treats it like no choice.
    marks_.lawyerId = id;
    Q_EMIT changed();
}

void DocumentMarksController::chooseTemplate(const QString &name)
{
    const std::optional<Json> stored = profile(name);
    // An unknown name changes nothing, not even the template's name on the page.
    if (marks_.busy || !stored) {
        return;
    }
    marks_.templateName = name.left(maxTemplateName);
    // A template without a signature turns the switch off but leaves the box where it was, ready
    // for when it is turned on again.
    marks_.signatureOn = present(*stored, "signature");
    marks_.stampOn = present(*stored, "stamp") && flag("can_stamp");
    if (marks_.signatureOn) {
        marks_.signature = marks_.signature.overlaid(*json::find(*stored, "signature"));
    }
    if (marks_.stampOn) {
        marks_.stamp = marks_.stamp.overlaid(*json::find(*stored, "stamp"));
    }
    Q_EMIT changed();
}

void DocumentMarksController::setTemplateName(const QString &name)
{
    // The cut comes before the trimming in payload(), so spaces at the ends count towards the 60
    // characters.
    marks_.templateName = name.left(maxTemplateName);
}

void DocumentMarksController::setPage(Mark mark, qint64 page)
{
    if (marks_.busy) {
        return;
    }
    placementOf(mark).page = page;
    // Names the mark that moved, so a listener can update that one placement; changed() is not
    // emitted for it.
    Q_EMIT placementChanged(mark);
}

void DocumentMarksController::setValue(Mark mark, MarkPlacement::Field field, double value)
{
    if (marks_.busy) {
        return;
    }
    placementOf(mark).set(field, value);
    Q_EMIT placementChanged(mark);
}

} // namespace rarade::documents

#include "moc_document_marks_controller.cpp"
