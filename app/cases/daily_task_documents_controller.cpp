/*
 * Lists one bag item's attachments and adds files or references to existing documents to them; a
 * second controller lists the documents a reference can be chosen from. Both read through
 * documentsPage, which turns a checked answer into one page of records for a PagedListController
 * and its row model. An upload or attachment runs as a coroutine: ask the user, set busy_, send,
 * clear busy_, reload. While busy_ is set or a page loads, paging, new additions and the timed
 * refresh are refused. A failed addition leaves its text in error_ until load() or a page turn
 * clears it.
 */
#include "app/cases/daily_task_documents_controller.h"

#include "app/cases/daily_task_documents.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QFile>

namespace rarade {

namespace daily_task_documents {

QString ownerPath(const QString &id, bool isCase)
{
    return api::path({ "daily-bag", isCase ? "cases" : "tasks", api::Id { id }, "documents" });
}

// Takes the POST of a reference; listing and uploading both use ownerPath for the same item.
QString attachPath(const QString &id, bool isCase)
{
    return api::path({ "daily-bag", isCase ? "cases" : "tasks", api::Id { id }, "attachments" });
}

} // namespace daily_task_documents

namespace {

using daily_task_documents::pageSize;

// A list answer's records, refusing anything but an object with a numeric "total" and a list of
// objects as "items". A server that sends more than the page asked for gets its page shown; a
// total that counts no records (a fraction, one past 64 bits) pages as no further page.
std::pair<qint64, std::vector<Json>> listAnswer(const Json &answer)
{
    const Json *total = json::find(answer, "total");
    const Json *items = json::find(answer, "items");
    // Throwing keeps a malformed answer from passing as an empty page.
    if (!answer.is_object() || !total || !total->is_number() || !items || !items->is_array()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> records;
    for (const Json &item : *items) {
        if (!item.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        // Records past the page size are still checked, though not kept: of 25 items the first 20
        // stay, but a 23rd that is no object fails the whole answer.
        if (records.size() < std::size_t(pageSize)) {
            records.push_back(item);
        }
    }
    return { json::total(answer).value_or(0), std::move(records) };
}

// One page of a list of documents at path; q is sent first when given.
Task<std::optional<ListAnswer>> documentsPage(
    ApiClient &api, QString path, std::optional<QString> q, ListQuery query, AbortSignal abort)
{
    url::QueryItems items;
    // An empty search text still sends q; only nullopt leaves the parameter out.
    if (q) {
        items.emplace_back(QStringLiteral("q"), *q);
    }
    items.emplace_back(QStringLiteral("page"), QString::number(query.page));
    items.emplace_back(QStringLiteral("page_size"), QString::number(query.pageSize));
    ApiClient::GetOptions options;
    options.query = std::move(items);
    options.abort = std::move(abort);
    const Json answer = co_await api.get(std::move(path), std::move(options));
    auto [total, records] = listAnswer(answer);
    co_return ListAnswer { .total = total, .items = std::move(records) };
}

// The whole of a picked file: the bytes it came with, else its file read on a worker.
Task<QByteArray> fileBytes(PickedFile file)
{
    // Bytes that came with the file are used without looking at its path.
    if (file.bytes) {
        co_return *file.bytes;
    }
    const QString path = file.path;
    // The lambda holds its own copy of the path because it runs on another thread.
    const auto read = [path] {
        QFile source(path);
        if (path.isEmpty() || !source.open(QIODevice::ReadOnly)) {
            throw FormatError("File bytes unavailable");
        }
        return source.readAll();
    };
    QByteArray bytes = co_await runOnWorker(read);
    co_return bytes;
}

// The documents as their rows read them: the columns "id" and "name", numbers written out.
std::vector<ColumnSpec> documentColumns()
{
    // key is kept as a bare pointer, which holds because the calls below pass string literals.
    const auto shown = [](const char *key) {
        return ColumnSpec { .key = key,
            .format = [key](const Json &record) -> QVariant { return json::fieldText(record, key); } };
    };
    return { shown("id"), shown("name") };
}

} // namespace

// The base takes the context by move, so the initialisers and the body read it back through
// this->context() and not through the parameter of the same name. rows_ must exist before list_,
// which is given the model by reference.
DailyTaskDocumentsController::DailyTaskDocumentsController(
    PageContext context, QString id, bool isCase, QObject *parent)
    : PageController(std::move(context), parent)
    , id_(std::move(id))
    , isCase_(isCase)
    , rows_(new RecordListModel(documentColumns(), this->context().strings(), this))
{
    PagedListOptions options;
    options.pageSize = pageSize;
    options.clearWhileLoading = true;
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        return documentsPage(this->context().api(), daily_task_documents::ownerPath(id_, isCase_),
            std::nullopt, std::move(query), std::move(abort));
    };
    list_ = new PagedListController(this->context(), *rows_, std::move(loader), std::move(options), this);
    // A page load changes what loading() and error() give, so the list's signal is passed on as
    // this controller's own.
    connect(list_, &PageController::changed, this, &PageController::changed);
}

bool DailyTaskDocumentsController::writable() const
{
    return context().can(QStringLiteral("documents.write"));
}

// A failed list load takes precedence over the text of a failed upload or attachment.
std::optional<QString> DailyTaskDocumentsController::error() const
{
    if (list_->state().status == Status::failed) {
        return inlineText(context().isArabic(), "تعذر تحميل المرفقات؛ تحقق من التكليف والصلاحيات",
            "Could not load attachments; check assignment and permissions");
    }
    return error_;
}

// Loads at once, since tick() alone would hold the first page back for the 60 seconds of
// refreshEvery.
void DailyTaskDocumentsController::start()
{
    load();
    tick();
}

// Each callback arms the next timer itself. A refresh that falls due during an upload or a load is
// skipped, not queued: the next chance comes 60 seconds later.
void DailyTaskDocumentsController::tick()
{
    timer_ = context().timers().start(daily_task_documents::refreshEvery, [this] {
        // An upload or an attachment keeps the list as it was until it ends.
        if (!loading()) {
            load();
        }
        tick();
    });
}

// Stores the text and nothing more; the callers clear busy_ and emit changed() after it.
void DailyTaskDocumentsController::fail(const char *arabic, const char *english)
{
    error_ = inlineText(context().isArabic(), arabic, english);
}

// Any refresh, the timed one included, removes the notice of a failed addition. loading() is not
// tested here, so a caller that must not interrupt a load has to test it first.
void DailyTaskDocumentsController::load()
{
    error_.reset();
    list_->reload();
}

void DailyTaskDocumentsController::previousPage()
{
    if (!loading()) {
        error_.reset();
        list_->previousPage();
    }
}

void DailyTaskDocumentsController::nextPage()
{
    if (!loading()) {
        error_.reset();
        list_->nextPage();
    }
}

// Does nothing without a picker. The handler has to clear busy_ because an exception leaves
// uploadNow before its own busy_ = false is reached.
void DailyTaskDocumentsController::upload(std::function<Task<std::vector<PickedFile>>(QWidget *)> pick)
{
    if (!pick || loading()) {
        return;
    }
    run(uploadNow(std::move(pick)), [this](const ApiFailure &) {
        fail("لم تكتمل إضافة الملفات؛ أعد التحميل لمراجعة ما حُفظ قبل المحاولة التالية",
            "Files were not all added; refresh to review saved files before retrying");
        busy_ = false;
        emit changed();
    });
}

Task<> DailyTaskDocumentsController::uploadNow(std::function<Task<std::vector<PickedFile>>(QWidget *)> pick)
{
    // busy_ is still false while the picker is open, so the timed refresh goes on behind it; an
    // empty choice ends here with nothing changed.
    const std::vector<PickedFile> files = co_await untilClosed(pick(host()));
    if (files.empty()) {
        co_return;
    }
    busy_ = true;
    emit changed();
    const QString path = daily_task_documents::ownerPath(id_, isCase_);
    // Files are read and sent strictly in turn. With three files and an unreadable second one, the
    // first is already sent, the third is never read, and the handler in upload() shows the
    // failure.
    for (const PickedFile &file : files) {
        QByteArray bytes;
        try {
            QByteArray read = co_await untilClosed(fileBytes(file));
            bytes = std::move(read);
        } catch (const FormatError &) {
            // Told as the upload's own failure: what was sent stays, the rest is not sent.
            throw ApiFailure(QStringLiteral("invalid_input"));
        }
        ApiClient::UploadOptions options;
        options.path = path;
        options.abort = abortSignal();
        co_await context().api().upload(file.name, std::move(bytes), Json::object(), std::move(options));
    }
    // Cleared before load(), so that loading() from here on depends on the list alone.
    busy_ = false;
    load();
}

void DailyTaskDocumentsController::attachExisting()
{
    if (loading()) {
        return;
    }
    run(attachNow(), [this](const ApiFailure &) {
        fail("تعذر إرفاق المرجع؛ تحقق من صلاحية المستند الأصلي",
            "Could not attach reference; check original document access");
        busy_ = false;
        emit changed();
    });
}

namespace {

// The dialog deletes itself on close, so its choice is copied into shared storage on accepted,
// while the dialog still exists. Closing it any other way leaves the storage empty, which
// attachNow takes as no choice.
Task<std::optional<QString>> pickExisting(QWidget *host, PageContext context)
{
    auto *picker = new ExistingDocumentPicker(context, host);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(picker, &QDialog::accepted, picker, [picker, chosen] { *chosen = picker->chosen(); });
    picker->open();
    co_await awaitDialog(picker);
    co_return *chosen;
}

} // namespace

Task<> DailyTaskDocumentsController::attachNow()
{
    const std::optional<QString> chosen = co_await untilClosed(pickExisting(host(), context()));
    if (!chosen) {
        co_return;
    }
    busy_ = true;
    emit changed();
    Json body = Json::object();
    body["document_id"] = json::toStd(*chosen);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    // A failure here skips the reload below and goes to the handler in attachExisting(), which
    // clears busy_.
    co_await context().api().post(
        daily_task_documents::attachPath(id_, isCase_), std::move(body), std::move(options));
    busy_ = false;
    load();
}

// Leaves busy_ alone, so the timed refresh of the list continues while the preview is open.
void DailyTaskDocumentsController::preview(const Json &record)
{
    Json args = Json::object();
    args["document"] = record;
    args["writable"] = true;
    run(untilClosed(
        untilPopped(context().navigator().pushNamed(QStringLiteral("pages.previewDocument"), args))));
}

// The same arrangement as the attachments list, without a timer or a busy state: the list's own
// loading state is the only one.
ExistingDocumentsController::ExistingDocumentsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(new RecordListModel(documentColumns(), this->context().strings(), this))
{
    PagedListOptions options;
    options.pageSize = pageSize;
    options.clearWhileLoading = true;
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        // Copied out first because query is moved in the same call, and the order in which
        // arguments are evaluated is not fixed.
        QString q = query.q;
        return documentsPage(this->context().api(), QStringLiteral("/documents"), std::move(q),
            std::move(query), std::move(abort));
    };
    list_ = new PagedListController(this->context(), *rows_, std::move(loader), std::move(options), this);
    connect(list_, &PageController::changed, this, &PageController::changed);
}

void ExistingDocumentsController::search(const QString &text)
{
    list_->search(text);
}

// A press during a load is dropped, not remembered.
void ExistingDocumentsController::previousPage()
{
    if (!list_->loading()) {
        list_->previousPage();
    }
}

void ExistingDocumentsController::nextPage()
{
    if (!list_->loading()) {
        list_->nextPage();
    }
}

} // namespace rarade

#include "moc_daily_task_documents_controller.cpp"
