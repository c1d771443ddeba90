/*
 * Drives one support ticket's dialog: it loads the ticket, works out which actions the user may
 * see, and runs the one chosen. loadNow() fills ticket_ and the three list models; the getters for
 * text and actions read ticket_ and are empty or fall back while it is unset. act() turns an
 * action key into a coroutine, and flows that change the ticket load it again afterwards. An
 * upload that fails leaves its file in pendingBytes_, from where manualNow() can hand it to the
 * recovery queue. Flows check shown() between waits, since the dialog may close during one.
 */
#include "app/support_desk/support_ticket_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/offline/recovery_queue.h"
#include "app/recovery/manual_recovery_controller.h"
#include "app/support_desk/support_ticket_windows.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>

#include <cmath>
#include <map>
#include <utility>

namespace rarade {

namespace support_ticket {

// The list fills the options of the status form. NEW, for example, offers TRIAGED and ESCALATED,
// and CLOSED can go back to NEW alone. A state outside the table gives an empty list.
QStringList nextStates(const QString &state)
{
    static const std::map<QString, QStringList> moves {
        { QStringLiteral("NEW"), { QStringLiteral("TRIAGED"), QStringLiteral("ESCALATED") } },
        { QStringLiteral("TRIAGED"), { QStringLiteral("DIAGNOSING"), QStringLiteral("ESCALATED") } },
        { QStringLiteral("DIAGNOSING"),
            { QStringLiteral("AWAITING_USER"), QStringLiteral("ESCALATED"), QStringLiteral("RESOLVED") } },
        { QStringLiteral("AWAITING_USER"),
            { QStringLiteral("DIAGNOSING"), QStringLiteral("ESCALATED"), QStringLiteral("RESOLVED") } },
        { QStringLiteral("ESCALATED"),
            { QStringLiteral("DIAGNOSING"), QStringLiteral("AWAITING_USER"), QStringLiteral("RESOLVED") } },
        { QStringLiteral("RESOLVED"), { QStringLiteral("CLOSED"), QStringLiteral("NEW") } },
        { QStringLiteral("CLOSED"), { QStringLiteral("NEW") } },
    };
    const auto found = moves.find(state);
    return found == moves.end() ? QStringList() : found->second;
}

} // namespace support_ticket

namespace {

using offline::RecoveryQueue;

// These strings go out through actions() and come back through act(), which compares them to pick
// the flow; formNow() also passes the key on to the form.
const char *const replyKey = "addSupportReply";
const char *const attachKey = "supportAttachment";
const char *const diagnoseKey = "runDiagnostics";
const char *const manualKey = "manualFile";
const char *const transitionKey = "ticketTransition";
const char *const priorityKey = "ticketPriority";
const char *const assignKey = "assignSupport";
const char *const noteKey = "internalNote";
const char *const confirmKey = "confirmResolution";
const char *const reopenKey = "reopenTicket";
const char *const rateKey = "rateResolution";

// The queue's own work runs to its end even when the dialog has gone, holding the queue while it
// runs; the dialog reads only whether it failed, and how.
struct QueueDone {
    std::exception_ptr failure;
};

// The coroutine's frame owns the queue pointer for as long as the work runs, which is why it takes
// a parameter the body does not touch. An Error is carried back as a value; an exception of
// another type passes through.
Task<QueueDone> queueWork([[maybe_unused]] std::shared_ptr<RecoveryQueue> queue, Task<> work)
{
    QueueDone done;
    try {
        co_await std::move(work);
    } catch (const Error &) {
        done.failure = std::current_exception();
    }
    co_return done;
}

// Stores the file in the queue with the ticket's id, then sets the queue going. The operation is
// the key the direct upload was sent with, so both attempts carry the same one. Parameters are
// values, so the work does not depend on the controller's members.
Task<> addAndResume(
    std::shared_ptr<RecoveryQueue> queue, QString name, QByteArray bytes, QString ticket, QString operation)
{
    Json fields = Json::object();
    fields["ticket_id"] = json::toStd(ticket);
    RecoveryQueue::AddOptions options;
    options.kind = QStringLiteral("support");
    options.operation = std::move(operation);
    auto item = co_await queue->add(std::move(name), std::move(bytes), std::move(fields), std::move(options));
    (void)item;
    co_await queue->resume();
}

// The fixed keys first, then the form's values, under the form's key.
Task<> postForm(
    ApiClient &api, QString path, Json body, url::QueryItems values, QString key, AbortSignal abort)
{
    // A form value travels as a JSON string, a rating of 4 as "4", and one named like a fixed key
    // would replace it.
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = std::move(abort);
    co_await api.post(std::move(path), std::move(body), std::move(options));
}

Task<std::optional<PickedFile>> pickOnDisk(QWidget *parent, QString title)
{
    auto picked = co_await pickFilesOnDisk(parent, std::move(title), manual_recovery::pickerFilter(), false);
    if (picked.empty()) {
        co_return std::nullopt;
    }
    co_return std::optional<PickedFile>(std::move(picked.front()));
}

FieldSpec field(const char *key, const char *label, bool required, bool multiline)
{
    return FieldSpec { .key = QString::fromLatin1(key),
        .label = QString::fromLatin1(label),
        .required = required,
        .multiline = multiline };
}

// Pairs of the value to send and its label. With the prefix rating_, code 4 is sent as 4 and
// labelled rating_4; without a prefix the code serves as both.
url::QueryItems labelled(const QStringList &codes, const QString &labelPrefix = {})
{
    url::QueryItems options;
    for (const QString &code : codes) {
        options.emplace_back(code, labelPrefix + code);
    }
    return options;
}

std::vector<Json> listOf(const Json &ticket, const char *key)
{
    const Json *list = json::find(ticket, key);
    return list ? api::records(*list) : std::vector<Json>();
}

} // namespace

SupportTicketController::SupportTicketController(
    PageContext context, QString ticketId, SupportTicketOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , ticketId_(std::move(ticketId))
    , options_(std::move(options))
    , attachmentKey_(api::requestKey())
{
    // The parameter context was moved into the base class and hides the accessor of the same name,
    // so this-> is what reaches the stored one.
    const Strings &strings = this->context().strings();
    messages_ = new RecordListModel({ { .key = "body" } },
        { { "internal",
              [](const Json &message) -> QVariant { return json::boolean(message, "internal") == true; } },
            { "created_at",
                [](const Json &message) -> QVariant { return json::fieldText(message, "created_at"); } } },
        strings, this);
    attachments_ = new RecordListModel({ { .key = "name" } },
        { { "id", [](const Json &attachment) -> QVariant { return json::fieldText(attachment, "id"); } },
            { "media_type",
                [](const Json &attachment) -> QVariant {
                    return json::fieldText(attachment, "media_type");
                } } },
        strings, this);
    // The formatter holds its own copy of strings rather than the reference above. A move without
    // from_status shows an empty left side: the arrow, then the new state's label.
    transitions_ = new RecordListModel(
        { { .key = "move",
            .format = [strings](const Json &move) -> QVariant {
                // Each state is the catalog key of its label.
                const std::optional<QString> from = json::text(move, "from_status");
                const QString to = json::fieldText(move, "to_status");
                return (from ? strings(*from) : QString()) + QStringLiteral(" → ") + strings(to);
            } } },
        { { "created_at",
            [](const Json &move) -> QVariant { return json::fieldText(move, "created_at"); } } },
        strings, this);
}

SupportTicketController::~SupportTicketController() = default;

// Counts the whole queue, without a filter by ticket; zero until queue_ has been set.
int SupportTicketController::queued() const
{
    return queue_ ? int(queue_->items().size()) : 0;
}

// Empty means no ticket is loaded; a ticket without a status is taken as NEW, and actions() and
// the status form follow from that.
QString SupportTicketController::ticketState() const
{
    return ticket_ ? json::text(*ticket_, "status").value_or(QStringLiteral("NEW")) : QString();
}

// User and office must both match, and a ticket lacking either field has no owner here.
bool SupportTicketController::owner() const
{
    if (!ticket_) {
        return false;
    }
    // Exact JSON equality: the number 7 is not the user "7".
    const Json *user = json::find(*ticket_, "owner_user_id");
    const Json *office = json::find(*ticket_, "tenant_id");
    return user && office && *user == Json(json::toStd(context().session().userId()))
        && *office == Json(json::toStd(context().api().office()));
}

bool SupportTicketController::processor() const
{
    return ticket_ && json::boolean(*ticket_, "can_process") == true;
}

QString SupportTicketController::title() const
{
    const std::optional<QString> subject = ticket_ ? json::text(*ticket_, "subject") : std::nullopt;
    return subject.value_or(context().strings()(QStringLiteral("ticketDetails")));
}

QString SupportTicketController::stateLine() const
{
    if (!ticket_) {
        return {};
    }
    const Strings &strings = context().strings();
    // The state and the priority are the catalog keys of their labels.
    const QString priority = json::text(*ticket_, "priority").value_or(QStringLiteral("P2"));
    return strings(ticketState()) + QStringLiteral(" · ") + strings(priority);
}

QString SupportTicketController::description() const
{
    return ticket_ ? json::fieldText(*ticket_, "description") : QString();
}

QString SupportTicketController::causeLine() const
{
    if (!ticket_) {
        return {};
    }
    const Strings &strings = context().strings();
    const QString cause
        = json::text(*ticket_, "classification").value_or(QStringLiteral("ROOT_CAUSE_UNKNOWN"));
    return strings(QStringLiteral("causeStatus")) + QStringLiteral(": ") + strings(cause);
}

QString SupportTicketController::confidenceLine() const
{
    if (!ticket_) {
        return {};
    }
    // The load refused a confidence that is no number.
    const Json *confidence = json::find(*ticket_, "confidence");
    // A share of 0.876 becomes 87.6 and shows as 88%; a missing confidence shows as 0%.
    const double share = confidence ? confidence->get<double>() : 0.0;
    return context().strings()(QStringLiteral("confidence")) + QStringLiteral(": ")
        + QString::number(std::llround(share * 100)) + QStringLiteral("%");
}

// The table's order is the order of the result. The owner of a RESOLVED ticket who is no
// processor, with no diagnosis available and no file pending, gets reply, attachment, confirm,
// reopen and rate; once it is CLOSED, confirm drops out.
QStringList SupportTicketController::actions() const
{
    if (!ticket_) {
        return {};
    }
    const bool owns = owner();
    const bool processes = processor();
    const QString now = ticketState();
    const bool settled = now == u"RESOLVED" || now == u"CLOSED";
    const std::pair<const char *, bool> shown[] = {
        { replyKey, true },
        { attachKey, true },
        { diagnoseKey, owns && bool(options_.diagnose) },
        { manualKey, pendingFile() },
        { transitionKey, processes },
        { priorityKey, processes },
        { assignKey, processes && context().can(QStringLiteral("support.grants")) },
        { noteKey, processes },
        { confirmKey, owns && now == u"RESOLVED" },
        { reopenKey, owns && settled },
        { rateKey, owns && settled },
    };
    QStringList out;
    for (const auto &[key, visible] : shown) {
        if (visible) {
            out << QString::fromLatin1(key);
        }
    }
    return out;
}

QString SupportTicketController::path(const char *tail) const
{
    return api::path({ "support", "tickets", api::Id { ticketId_ }, tail });
}

// The signal fires even if the flag is unchanged, and flows rely on that: they set error_ first
// and let this call announce it.
void SupportTicketController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

void SupportTicketController::fail(const QString &text)
{
    error_ = text;
    Q_EMIT changed();
}

// Emits nothing itself; the setBusy(false) that follows in the callers does. It has to come after
// loadNow(), which clears error_.
void SupportTicketController::setQueuePending()
{
    if (queued() > 0) {
        error_ = context().strings()(QStringLiteral("queuePending"));
    }
}

void SupportTicketController::runFlow(Task<> flow)
{
    run(std::move(flow),
        [this](const ApiFailure &failure) { fail(forms::failureText(context().strings(), failure)); });
}

void SupportTicketController::start()
{
    if (!started_) {
        started_ = true;
        load();
    }
}

// Needs no failure handler, unlike runFlow(): loadNow() turns an ApiFailure into error_ itself.
void SupportTicketController::load()
{
    run(loadNow());
}

Task<> SupportTicketController::loadNow()
{
    if (!shown()) {
        co_return;
    }
    // A later load raises generation_, so an earlier one that resumes after a wait finds itself
    // outdated and leaves the ticket, the error and the busy flag to the newer one.
    const int generation = ++generation_;
    busy_ = true;
    // Dropped before the signal, so that the getters do not show the old ticket during the load:
    // actions() is empty and title() gives its general text.
    ticket_.reset();
    error_.clear();
    messages_->clear();
    attachments_->clear();
    transitions_->clear();
    Q_EMIT changed();
    if (!queue_) {
        queue_ = RecoveryQueue::of(context().session());
    }
    // The queue is opened ahead of the request, but a failure sets just queueNotice_ and the
    // ticket is still fetched.
    const QueueDone opened = co_await untilClosed(queueWork(queue_, queue_->initialize()));
    if (opened.failure && current(generation)) {
        queueNotice_ = context().strings()(QStringLiteral("queueLocked"));
    }
    if (!current(generation)) {
        co_return;
    }
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        // A refused id fails here, before anything is sent.
        QString ticketPath = api::path({ "support", "tickets", api::Id { ticketId_ } });
        Json answer = co_await context().api().get(std::move(ticketPath), std::move(options));
        if (current(generation)) {
            // Checked before anything is stored: confidenceLine() reads the number without testing
            // its type, and a failure here is handled like one from the server.
            const Json *confidence = answer.is_object() ? json::find(answer, "confidence") : nullptr;
            if (!answer.is_object() || (confidence && !confidence->is_number())) {
                throw ApiFailure::invalidResponse();
            }
            // The lists are taken while answer is whole; the move into ticket_ comes last because
            // answer cannot be read after it.
            messages_->reset(listOf(answer, "messages"));
            attachments_->reset(listOf(answer, "attachments"));
            transitions_->reset(listOf(answer, "transitions"));
            ticket_ = std::move(answer);
            error_.clear();
        }
    } catch (const ApiFailure &failure) {
        if (current(generation)) {
            messages_->clear();
            attachments_->clear();
            transitions_->clear();
            error_ = forms::failureText(context().strings(), failure);
        }
    }
    // An outdated load skips this, or it would clear busy while the newer one is still running.
    if (current(generation)) {
        setBusy(false);
    }
}

void SupportTicketController::act(const QString &action)
{
    if (busy_) {
        return;
    }
    if (action == QLatin1String(attachKey)) {
        runFlow(attachmentNow());
    } else if (action == QLatin1String(manualKey)) {
        runFlow(manualNow());
    } else if (action == QLatin1String(diagnoseKey)) {
        runFlow(diagnoseNow());
    } else if (action == QLatin1String(assignKey)) {
        runFlow(assignNow());
    } else {
        runFlow(formNow(action));
    }
}

// Builds a form from three parts: the fields the user fills in, the last part of the path it is
// posted to, and the keys fixed by the action. The ticket is loaded again if the form was sent.
Task<> SupportTicketController::formNow(QString action)
{
    struct Form {
        std::vector<FieldSpec> fields;
        const char *tail;
        Json fixed = Json::object();
    };
    Form form;
    if (action == QLatin1String(replyKey) || action == QLatin1String(noteKey)) {
        form = { { field("body", "supportReply", true, true) }, "messages" };
        // Reply and internal note share one form and one path; this flag is what tells them apart
        // in the posted body.
        form.fixed["internal"] = action == QLatin1String(noteKey);
    } else if (action == QLatin1String(transitionKey)) {
        form = { { field("status", "ticketStatus", true, false), field("reason", "reason", true, true) },
            "transition" };
        form.fields[0].options = labelled(support_ticket::nextStates(ticketState()));
    } else if (action == QLatin1String(priorityKey)) {
        form = { { field("priority", "ticketPriority", true, false), field("reason", "reason", true, false) },
            "priority" };
        form.fields[0].options = labelled(support_center::priorities());
    } else if (action == QLatin1String(confirmKey) || action == QLatin1String(reopenKey)) {
        // Both are transitions with the target fixed by the action, so the user enters a reason
        // and no state. Reopening gives NEW from RESOLVED and CLOSED alike.
        const bool confirm = action == QLatin1String(confirmKey);
        form = { { field("reason", "reason", true, !confirm) }, "transition" };
        form.fixed["status"] = confirm ? "CLOSED" : "NEW";
    } else if (action == QLatin1String(rateKey)) {
        form = { { field("score", "ratingScore", true, false), field("comment", "notes", false, false) },
            "rating" };
        form.fields[0].options = labelled({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                              QStringLiteral("4"), QStringLiteral("5") },
            QStringLiteral("rating_"));
    } else {
        co_return;
    }
    // Captures what the request needs and not this, so a submission does not touch the controller.
    // fixed is copied at each call and stays whole for another try. path() runs here, so a refused
    // id stops the flow before the form opens.
    FormSubmit submit = [api = &context().api(), abort = abortSignal(), target = path(form.tail),
                            fixed = std::move(form.fixed)](url::QueryItems values, QString key) {
        return postForm(*api, target, fixed, std::move(values), std::move(key), abort);
    };
    const auto sent = co_await untilClosed(
        forms::editForm(host(), context(), std::move(action), std::move(form.fields), std::move(submit)));
    if (sent && shown()) {
        co_await loadNow();
    }
}

// Requires options_.diagnose, which actions() tests before it offers the key. The reload is
// started as a separate run and not awaited.
Task<> SupportTicketController::diagnoseNow()
{
    co_await untilClosed(options_.diagnose(ticketId_));
    load();
}

Task<> SupportTicketController::assignNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/support/admin/agents"), std::move(options));
    if (!shown()) {
        co_return;
    }
    support_ticket::Agents agents;
    for (const Json &agent : api::records(answer)) {
        agents.emplace_back(json::fieldText(agent, "id"), json::fieldText(agent, "name"));
    }
    const std::optional<QString> chosen
        = co_await untilClosed(support_ticket::chooseAgent(host(), context(), std::move(agents)));
    if (!chosen) {
        co_return;
    }
    Json body = Json::object();
    body["user_id"] = json::toStd(*chosen);
    // The assignment goes without a key of its own.
    ApiClient::WriteOptions write;
    write.abort = abortSignal();
    co_await context().api().post(path("assign"), std::move(body), std::move(write));
    if (shown()) {
        co_await loadNow();
    }
}

// Asks for consent, picks a file, checks its size, reads it and uploads it. The file is remembered
// just before the upload and forgotten once the server has answered with an id, so after a failure
// in between manualNow() still has it.
Task<> SupportTicketController::attachmentNow()
{
    const Strings &strings = context().strings();
    Question privacy { .name = "supportAttachmentPrivacy",
        .title = strings(QStringLiteral("supportAttachment")),
        .text = strings(QStringLiteral("supportAttachmentPrivacy")),
        .confirm = strings(QStringLiteral("chooseFile")),
        .cancel = strings(QStringLiteral("cancel")),
        .confirmName = "chooseFile",
        .textName = "privacyText" };
    const bool agreed = co_await untilClosed(askQuestion(host(), context(), std::move(privacy)));
    if (!agreed) {
        co_return;
    }
    setBusy(true);
    try {
        Task<std::optional<PickedFile>> picking = options_.picker
            ? options_.picker(host())
            : pickOnDisk(host(), strings(QStringLiteral("chooseFile")));
        std::optional<PickedFile> picked = co_await untilClosed(std::move(picking));
        if (!picked || !shown()) {
            setBusy(false);
            co_return;
        }
        // The size first: a file too large is never read.
        const qint64 size = picked->size ? *picked->size
            : picked->bytes              ? picked->bytes->size()
                                         : QFileInfo(picked->path).size();
        // A file of exactly the limit passes. The failure thrown is caught below and shown as
        // text, and a file kept from an earlier try stays pending.
        if (size > support_ticket::fileByteLimit) {
            throw ApiFailure(QStringLiteral("fileTooLarge"),
                ApiFailure::Details { .messageKey = QStringLiteral("supportFileLimit") });
        }
        QByteArray bytes;
        if (picked->bytes) {
            bytes = *picked->bytes;
        } else {
            QByteArray read = co_await untilClosed(offline::readLocalFile(picked->path));
            bytes = std::move(read);
        }
        if (!shown()) {
            co_return;
        }
        // Kept before bytes is moved into the upload. QByteArray shares its data, so this costs no
        // second copy of the file.
        pendingBytes_ = bytes;
        pendingName_ = picked->name;
        // A new key for this file; manualNow() passes the same one to the queue.
        attachmentKey_ = api::requestKey();
        ApiClient::UploadOptions options;
        options.key = attachmentKey_;
        options.path = path("attachments");
        options.abort = abortSignal();
        const Json answer = co_await context().api().upload(
            picked->name, std::move(bytes), Json::object(), std::move(options));
        // An answer without an id counts as a failure, which keeps the file pending.
        if (!answer.is_object() || !json::contains(answer, "id")) {
            throw ApiFailure::invalidResponse();
        }
        pendingBytes_.reset();
        pendingName_.clear();
        if (shown()) {
            co_await loadNow();
        }
    } catch (const AbortError &) {
        // Passed on ahead of the handler for Error, so an abort does not turn into an error text.
        throw;
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(strings, failure);
    } catch (const Error &) {
        error_ = strings(QStringLiteral("error"));
    }
    setBusy(false);
}

Task<> SupportTicketController::manualNow()
{
    if (!pendingBytes_) {
        co_return;
    }
    setBusy(true);
    if (!queue_) {
        queue_ = RecoveryQueue::of(context().session());
    }
    const QueueDone queued = co_await untilClosed(
        queueWork(queue_, addAndResume(queue_, pendingName_, *pendingBytes_, ticketId_, attachmentKey_)));
    if (!queued.failure) {
        // The queue has taken the file by now, so the pending copy goes. The notice about items
        // still waiting is set after the reload, which would otherwise clear it.
        pendingBytes_.reset();
        pendingName_.clear();
        if (shown()) {
            co_await loadNow();
        }
        setQueuePending();
    } else {
        try {
            // Thrown again just to sort it by type: an ApiFailure has its own text, another Error
            // is reported as the queue being locked. pendingBytes_ is kept in both cases, for
            // another try.
            std::rethrow_exception(queued.failure);
        } catch (const ApiFailure &refused) {
            error_ = forms::failureText(context().strings(), refused);
        } catch (const Error &) {
            error_ = context().strings()(QStringLiteral("queueLocked"));
        }
    }
    setBusy(false);
}

void SupportTicketController::resumeUploads()
{
    if (!busy_) {
        runFlow(resumeNow());
    }
}

// Sets the queue's waiting items going again, then reloads the ticket so that its lists can show
// what has arrived. Unlike manualNow(), it reports an ApiFailure from the queue as a locked queue
// too.
Task<> SupportTicketController::resumeNow()
{
    setBusy(true);
    if (!queue_) {
        queue_ = RecoveryQueue::of(context().session());
    }
    const QueueDone resumed = co_await untilClosed(queueWork(queue_, queue_->resume()));
    if (resumed.failure) {
        error_ = context().strings()(QStringLiteral("queueLocked"));
    } else {
        if (shown()) {
            co_await loadNow();
        }
        setQueuePending();
    }
    setBusy(false);
}

// A row outside the list is ignored. The record is passed by value, so a reload that resets the
// model during the download does not affect the preview.
void SupportTicketController::preview(int attachment)
{
    if (attachment >= 0 && attachment < attachments_->rowCount()) {
        runFlow(previewNow(attachments_->record(attachment)));
    }
}

Task<> SupportTicketController::previewNow(Json attachment)
{
    // A refused id fails here, as the dialog's error, before anything is sent.
    QString content
        = api::path({ "support", "attachments", api::Id { json::fieldText(attachment, "id") }, "content" });
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(std::move(content), std::move(options));
    if (!shown()) {
        co_return;
    }
    const QString mediaType = json::fieldText(attachment, "media_type");
    // Stays null for other media types; the preview then has the bytes and the media type to go
    // by.
    std::shared_ptr<PdfPages> pages;
    if (mediaType == u"application/pdf") {
        // Bytes the PDF engine cannot open preview as no PDF at all.
        auto opened = co_await untilClosed(support_ticket::openPdf(bytes));
        pages = std::move(opened);
    }
    // Opening a PDF is another wait, so the dialog is checked again before a window is opened over
    // it.
    if (!shown()) {
        co_return;
    }
    co_await untilClosed(support_ticket::showPreview(
        host(), context(), json::fieldText(attachment, "name"), mediaType, bytes, std::move(pages)));
}

} // namespace rarade

#include "moc_support_ticket_controller.cpp"
