/*
 * Loads the template types from the server and keeps them twice: as the raw records that
 * operations send on, and as the display rows derived from them in the same step. Operations run
 * as coroutines whose failures come back to a handler that sets one error text, and state changes
 * reach the page through changed(). Overlapping loads are told apart by a running number. Methods
 * that take an index check it against the raw records and then hand a copy of the record to the
 * method that does the work.
 */
#include "app/templates/document_templates_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/templates/template_records.h"
#include "app/templates/template_revision_review.h"
#include "app/templates/template_revision_rows.h"
#include "app/templates/template_revisions_page.h"
#include "app/templates/template_source_release.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace rarade::templates {

namespace {

const QString writePermission = QStringLiteral("documents.write");

} // namespace

DocumentTemplatesController::DocumentTemplatesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void DocumentTemplatesController::open(QWidget *host)
{
    host_ = host;
    load();
}

// Works on the raw record and refuses anything incomplete: a slot count other than three, a slot
// without a "latest", or an "approved" that is missing or not true. Two approved slots beside one
// whose latest revision is a draft give false.
bool DocumentTemplatesController::canCleanup(const Json &type)
{
    const Json *slotList = json::find(type, "slots");
    if (!slotList || !slotList->is_array() || slotList->size() != 3) {
        return false;
    }
    for (const Json &slot : *slotList) {
        const Json *latest = json::find(slot, "latest");
        if (!latest || json::boolean(*latest, "approved") != true) {
            return false;
        }
    }
    return true;
}

// Leaves the rows and loading_ as they are. The text stays on the page until the next load()
// resets it.
void DocumentTemplatesController::fail(const QString &text)
{
    error_ = text;
    emit changed();
}

// Loads may overlap (the refresh action during a load): only the latest may change the page.
void DocumentTemplatesController::load()
{
    // The number marks this load. If load 5 starts while load 4 is still waiting, loads_ is 5 when
    // the answer to 4 arrives, so 4 ends without touching rows, error or loading_.
    const int number = ++loads_;
    loading_ = true;
    error_.reset();
    emit changed();
    run(fetch(number), [this, number](const Error &) {
        if (number != loads_) {
            return;
        }
        // Set before loadEnded(), whose changed() then shows the error and the end of loading in
        // one update.
        error_ = inlineText(context().isArabic(), "تعذر تحميل مكتبة القوالب. أعد المحاولة.",
            "Could not load templates. Retry.");
        loadEnded(number);
    });
}

Task<> DocumentTemplatesController::fetch(int number)
{
    const Json answer = co_await fetchTemplateLibrary(context().api(), abortSignal());
    if (number != loads_) {
        co_return;
    }
    rows_ = templateRows(answer);
    types_ = templateTypeRows(context().isArabic(), rows_);
    // Both the server's answer and the user's own permission must agree; a missing "can_manage"
    // counts as no.
    canManage_ = json::boolean(answer, "can_manage") == true && context().can(writePermission);
    // Raised before loadEnded() emits changed(), because the page compares this number in its
    // handler to decide whether to build its cards again.
    ++rowsGeneration_;
    loadEnded(number);
}

void DocumentTemplatesController::loadEnded(int number)
{
    loading_ = false;
    if (reordering_ && number >= reorderLoad_) {
        reordering_ = false;
    }
    emit changed();
}

void DocumentTemplatesController::edit(
    std::optional<Json> type, std::optional<Json> revision, std::optional<qint64> slot)
{
    Json args = Json::object();
    if (type) {
        args["type"] = std::move(*type);
    }
    if (revision) {
        args["revision"] = std::move(*revision);
    }
    if (slot) {
        args["slot"] = *slot;
    }
    run(openEditor(std::move(args)));
}

Task<> DocumentTemplatesController::openEditor(Json args)
{
    // What the editor returns is not looked at: the library is loaded again even if it was closed
    // without a change.
    co_await untilClosed(untilPopped(context().navigator().pushNamed(draftEditorName, std::move(args))));
    load();
}

void DocumentTemplatesController::move(int from, int to)
{
    const int count = int(rows_.size());
    if (reordering_ || from < 0 || from >= count || to < 0 || to >= count) {
        return;
    }
    // The new order is worked out on a copy, so rows_ keeps matching the cards on the page until
    // the reload.
    std::vector<Json> order = rows_;
    Json moved = std::move(order[size_t(from)]);
    order.erase(order.begin() + from);
    // The target is the final position, so it needs no correction after the erase. Moving A in A,
    // B, C from 0 to 2 leaves B, C and then inserts at 2, giving B, C, A. A target equal to the
    // shortened size is the end, which insert accepts.
    order.insert(order.begin() + to, std::move(moved));
    Json ids = Json::array();
    for (const Json &type : order) {
        const Json *id = json::find(type, "id");
        ids.push_back(id ? *id : Json());
    }
    reordering_ = true;
    emit changed();
    run(sendOrder(std::move(ids)), [this](const Error &) {
        // No reload follows a failed PUT, so the lock is released here, before fail() emits
        // changed() and the page reads it.
        reordering_ = false;
        fail(inlineText(
            context().isArabic(), "تعذر تغيير الترتيب؛ حدّث المكتبة.", "Could not reorder. Reload."));
    });
}

Task<> DocumentTemplatesController::sendOrder(Json ids)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json body = Json::object();
    body["ids"] = std::move(ids);
    co_await context().api().put(
        QStringLiteral("/document-templates/order"), std::move(body), std::move(options));
    // load() raises loads_ by one, so this names the load started on the next line: with loads_ at
    // 7, both are 8. It has to be set first, since loadEnded() compares against it.
    reorderLoad_ = loads_ + 1;
    load();
}

void DocumentTemplatesController::cleanupSources(Json type)
{
    // A type that does not qualify is dropped without an error line and without a request.
    if (!canCleanup(type)) {
        return;
    }
    run(release(std::move(type)), [this](const Error &) {
        fail(inlineText(context().isArabic(),
            "تعذر إنهاء التعلم. تحقق من اعتماد أحدث القوالب الثلاثة ثم أعد المحاولة.",
            "Could not release sources. Approve all three latest templates and retry."));
    });
}

Task<> DocumentTemplatesController::release(Json type)
{
    const QString path = api::path(
        { "document-intelligence/types", api::Id { json::textOr(type, "id") }, "source-cleanup" });
    ApiClient::GetOptions readOptions;
    readOptions.abort = abortSignal();
    const Json plan = co_await context().api().get(path, std::move(readOptions));
    const Json *eligible = json::find(plan, "eligible");
    const Json *kept = json::find(plan, "protected");
    const Json *digest = json::find(plan, "plan_sha256");
    // Checked before the dialog opens, because the dialog shows both counts and the POST needs the
    // digest. The exception ends in the error line set by cleanupSources().
    if (!eligible || !eligible->is_array() || !kept || !kept->is_array() || !digest || !digest->is_string()) {
        throw ApiFailure::invalidResponse();
    }
    const bool confirmed = co_await untilClosed(
        confirmSourceRelease(host_, context(), qint64(eligible->size()), qint64(kept->size())));
    if (!confirmed) {
        co_return;
    }
    ApiClient::WriteOptions writeOptions;
    writeOptions.abort = abortSignal();
    Json body = Json::object();
    body["confirmed"] = true;
    // The digest goes back exactly as received, so the request names the plan whose counts the
    // user has just confirmed.
    body["plan_sha256"] = *digest;
    co_await context().api().post(path, std::move(body), std::move(writeOptions));
    context().notice(host_,
        inlineText(context().isArabic(),
            "تم إنهاء استخدام المصادر لهذا النوع وجدولة حذف النسخ الحية المسموح بها.",
            "Sources released; eligible live copies queued for cleanup."));
}

void DocumentTemplatesController::history(Json type)
{
    run(showHistory(std::move(type)), [this](const Error &) {
        fail(inlineText(context().isArabic(), "تعذر تحميل الإصدارات.", "Could not load revisions."));
    });
}

Task<> DocumentTemplatesController::showHistory(Json type)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const QString path
        = api::path({ "document-templates/types", api::Id { json::textOr(type, "id") }, "history" });
    const Json answer = co_await context().api().get(path, std::move(options));
    const bool arabic = context().isArabic();
    std::unique_ptr<RecordListModel> rows = revisionRows(arabic, context().strings(), templateRows(answer));
    // The revisions page is the navigator's and may outlive this library.
    QPointer<DocumentTemplatesController> library(this);
    const QString title = revisionsTitle(arabic, type);
    // The callback holds its own copy of the type, so a reload that replaces rows_ while the page
    // is open does not affect it.
    auto *page
        = new TemplateRevisionsPage(context(), title, std::move(rows), [library, type](const Json &revision) {
              if (library) {
                  library->inspect(type, revision);
              }
          });
    // The library stays as it is when the revisions page closes.
    co_await untilClosed(untilPopped(context().pushPage(title, page)));
}

void DocumentTemplatesController::inspect(Json type, Json revision)
{
    run(showRevision(std::move(type), std::move(revision)), [this](const Error &) {
        fail(inlineText(context().isArabic(), "تعذر فتح إصدار القالب.", "Could not open revision."));
    });
}

Task<> DocumentTemplatesController::showRevision(Json type, Json revision)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const QString path
        = api::path({ "document-templates/revisions", api::Id { json::textOr(revision, "id") } });
    const Json record = co_await context().api().get(path, std::move(options));
    if (!record.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    QPointer<DocumentTemplatesController> library(this);
    // The editor gets the full record fetched here, not the shorter one that led to it, and the
    // slot is read from that same record.
    auto editAction = [library, type, record] {
        if (library) {
            library->edit(type, record, json::integer(record, "slot"));
        }
    };
    auto *review = new TemplateRevisionReview(context(), record, canManage_, std::move(editAction));
    const QString title = review->windowTitle();
    co_await untilClosed(untilPopped(context().pushPage(title, review)));
    load();
}

void DocumentTemplatesController::editType(int type)
{
    if (type >= 0 && size_t(type) < rows_.size()) {
        edit(rows_[size_t(type)]);
    }
}

void DocumentTemplatesController::cleanupSources(int type)
{
    if (type >= 0 && size_t(type) < rows_.size()) {
        // The element is a Json, so this calls the Json overload and not itself; the same holds
        // for history() below.
        cleanupSources(rows_[size_t(type)]);
    }
}

void DocumentTemplatesController::history(int type)
{
    if (type >= 0 && size_t(type) < rows_.size()) {
        history(rows_[size_t(type)]);
    }
}

void DocumentTemplatesController::inspect(int type, int slot, bool latest)
{
    if (type < 0 || size_t(type) >= rows_.size()) {
        return;
    }
    // Both this reference and the revision found below point into rows_. The overload called at
    // the end takes its arguments by value, so it has copies before a reload can replace the
    // records.
    const Json &record = rows_[size_t(type)];
    const Json *list = slotList(record);
    if (!list || slot < 0 || size_t(slot) >= list->size()) {
        return;
    }
    if (const Json *revision = slotRevision((*list)[size_t(slot)], latest ? "latest" : "approved")) {
        inspect(record, *revision);
    }
}

} // namespace rarade::templates

#include "moc_document_templates_controller.cpp"
