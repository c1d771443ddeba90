/*
 * Lists the cases, clients or hearings of linked branches and carries out what a user does with
 * one. A tapped row goes through openRow() and openCase() to detail(), which fetches the case,
 * shows its dialog and continues with an edit or an archive according to the dialog's answer. Both
 * of these send a form and then reload the list. Printing and saving a document are separate
 * tasks. As the page can go away during an await, shown() is asked again before its host is used
 * for what follows a download or a fetch.
 */
#include "app/branches/unified_case_browser_controller.h"

#include "app/branches/unified_branch_colour.h"
#include "app/branches/unified_case_dialog.h"
#include "app/branches/unified_finance_browser.h"
#include "app/documents/view/saved_copy.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/office/form_body.h"
#include "app/offline/local_files_io.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/office_days.h"

#include <QFileInfo>

namespace rarade {

namespace {

// The first of the keys that is present (not null), or null.
const Json *firstOf(const Json &record, std::initializer_list<const char *> keys)
{
    // The order of the keys is their precedence, and a key that holds null counts as missing. The
    // result points into the record and is good only while the record lives.
    for (const char *key : keys) {
        const Json *value = json::find(record, key);
        if (value && !value->is_null()) {
            return value;
        }
    }
    return nullptr;
}

QString clientName(const Json &record)
{
    const Json *client = json::find(record, "client");
    return client ? json::textOr(*client, "name") : QString();
}

// The first part of a row's detail line: the client's name, else the hearing's time, else the
// phone, when it is a text; empty otherwise.
QString rowLead(const Json &row)
{
    // A name that is present but not a text ends the search with an empty lead; the time and phone
    // are not tried. A null name does let them through: with "name" null and "scheduled_at"
    // "09:00", the lead is "09:00".
    const Json *client = json::find(row, "client");
    const Json *name = client ? json::find(*client, "name") : nullptr;
    const Json *first = name && !name->is_null() ? name : firstOf(row, { "scheduled_at", "phone" });
    return first && first->is_string() ? json::fromStd(first->get<std::string>()) : QString();
}

QString rowBranch(const Json &row, const Strings &strings)
{
    return strings(QStringLiteral("sourceBranch")) + QStringLiteral(": ")
        + json::fieldText(row, "source_serial");
}

// The names here are the ones UnifiedCaseBrowser::card() and detailLine() read, so a renamed value
// must change there too. The strings are captured by copy because the functions outlive this call.
std::vector<RowValueSpec> rowValues(const Strings &strings)
{
    return {
        { "title",
            [](const Json &row) -> QVariant {
                return forms::textForm(firstOf(row, { "number", "name", "case_number" }));
            } },
        { "lead", [](const Json &row) -> QVariant { return rowLead(row); } },
        { "branch", [strings](const Json &row) -> QVariant { return rowBranch(row, strings); } },
        { "colour", [](const Json &row) -> QVariant { return branch_colour::index(row); } },
    };
}

QString casePath(const QString &id)
{
    return api::path({ "branches", "unified", "cases", api::Id { id } });
}

QString documentPath(const QString &id, const char *part)
{
    return api::path({ "branches", "unified", "documents", api::Id { id }, part });
}

// The arguments are taken by value so that they live in the coroutine's frame across the await.
// The client is a bare pointer and must outlive the request.
Task<> patchCase(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->patch(std::move(path), std::move(body), std::move(options));
}

Task<> deleteCase(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->delete_(std::move(path), std::move(body), std::move(options));
}

// Fits bytes already at hand to a caller that expects a task. Being a function with its own copy,
// it does not depend on the life of a lambda's captures.
Task<QByteArray> ready(QByteArray bytes)
{
    co_return bytes;
}

// The bytes a print job takes: a PDF, which the printer would otherwise fail on unseen.
class NotAPdf : public FormatError {
public:
    NotAPdf()
        : FormatError("The document is not a PDF")
    {
    }
};

} // namespace

// Reads the answer leniently: a missing or malformed "case" becomes an empty object, and the id
// and serial then come from the row that was tapped.
LinkedCase LinkedCase::read(const Json &answer, const Json &row, const QString &office)
{
    static const Json none = Json::object();
    const Json *found = json::find(answer, "case");
    const Json &record = found && found->is_object() ? *found : none;
    LinkedCase linked;
    linked.id = json::fieldText(record, "id");
    if (linked.id.isEmpty()) {
        linked.id = json::fieldText(row, "id");
    }
    linked.number = json::fieldText(record, "number");
    // A null serial in the record counts as none, so the row's own is used.
    const Json *serial = json::find(record, "source_serial");
    linked.serial = forms::textForm(serial && !serial->is_null() ? serial : json::find(row, "source_serial"));
    linked.client = clientName(record);
    linked.court = json::fieldText(record, "court");
    linked.status = json::fieldText(record, "status");
    linked.title = json::fieldText(record, "title");
    linked.foreign = json::fieldText(record, "source_tenant_id") != office;
    if (const Json *actions = json::find(record, "allowed_actions"); actions && actions->is_array()) {
        // The loop can only turn permissions on. Entries that are no text or name another action
        // change nothing, and without an array the flags keep their defaults.
        for (const Json &action : *actions) {
            const std::optional<QString> text = json::asText(action);
            linked.mayUpdate = linked.mayUpdate || text == QLatin1String("update");
            linked.mayDelete = linked.mayDelete || text == QLatin1String("delete");
            linked.mayDownload = linked.mayDownload || text == QLatin1String("download");
            linked.mayPrint = linked.mayPrint || text == QLatin1String("print");
        }
    }
    for (const Json &event :
        api::records(json::find(answer, "timeline") ? *json::find(answer, "timeline") : none)) {
        linked.timeline.push_back({ forms::textForm(firstOf(event, { "title", "action" })),
            governance_widgets::displayLocalTimestamp(json::textOr(event, "created_at")) });
    }
    // Only the exact media type marks a document as a PDF; the same type with parameters after it
    // does not.
    for (const Json &document :
        api::records(json::find(answer, "documents") ? *json::find(answer, "documents") : none)) {
        linked.documents.push_back({ json::fieldText(document, "id"),
            forms::textForm(firstOf(document, { "title", "name" })), json::textOr(document, "name"),
            json::text(document, "media_type") == QLatin1String("application/pdf") });
    }
    return linked;
}

// The kind passes through kindOf() before it enters the path, so an unknown "foo" asks for
// /branches/unified/cases. Without a desktop in the options the system's is used; the pointer is
// not owned.
UnifiedCaseBrowserController::UnifiedCaseBrowserController(
    PageContext context, UnifiedCaseBrowserOptions options, QObject *parent)
    : UnifiedListController(context, QStringLiteral("/branches/unified/") + kindOf(options.kind),
        kindOf(options.kind) == QLatin1String("cases"), rowValues(context.strings()), parent)
    , kind_(kindOf(options.kind))
    , desktop_(options.desktop ? options.desktop : &ReportDesktop::system())
{
}

QString UnifiedCaseBrowserController::kindOf(const QString &asked)
{
    if (asked == QLatin1String("clients") || asked == QLatin1String("sessions")) {
        return asked;
    }
    return QStringLiteral("cases");
}

QString UnifiedCaseBrowserController::title() const
{
    const Strings &strings = context().strings();
    if (kind_ == QLatin1String("cases")) {
        return strings(QStringLiteral("unifiedCases"));
    }
    return strings(kind_) + QStringLiteral(" · ") + strings(QStringLiteral("branches"));
}

bool UnifiedCaseBrowserController::financeShown() const
{
    return kind_ == QLatin1String("cases") && context().can(QStringLiteral("finance.read"));
}

QString UnifiedCaseBrowserController::detailLine(int row) const
{
    // The same join as in the row's card, but as plain text: no direction isolation and no
    // rewriting of the numbers.
    const QString lead = rows().value(row, "lead").toString();
    const QString branch = rows().value(row, "branch").toString();
    return lead.isEmpty() ? branch : lead + QStringLiteral(" · ") + branch;
}

void UnifiedCaseBrowserController::tell(const QString &text) const
{
    // A message that comes after the page is gone from view is dropped.
    if (shown()) {
        context().notice(host(), text);
    }
}

void UnifiedCaseBrowserController::openRow(int row)
{
    if (!rowsOpen() || row < 0 || row >= rows().rowCount()) {
        return;
    }
    // A copy, so the change of id below does not reach the model.
    Json record = rows().record(row);
    if (kind_ == QLatin1String("sessions")) {
        // A hearing's own id is not its case's, while detail() builds its path from "id". A row
        // with id 7 and case_id 42 therefore opens case 42; without a case_id the id becomes null.
        const Json *caseId = json::find(record, "case_id");
        record["id"] = caseId ? *caseId : Json();
    }
    openCase(std::move(record));
}

void UnifiedCaseBrowserController::openCase(Json row)
{
    run(detail(std::move(row)),
        [this](const ApiFailure &failure) { tell(forms::failureText(context().strings(), failure)); });
}

Task<> UnifiedCaseBrowserController::detail(Json row)
{
    const QString path = casePath(json::fieldText(row, "id"));
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(path, std::move(options));
    // Thrown as an ApiFailure so that openCase()'s handler tells it like a refusal from the
    // server.
    if (!answer.is_object()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    LinkedCase linked = LinkedCase::read(answer, row, context().api().office());
    if (!shown()) {
        co_return;
    }
    // Waits for the dialog to close. An answer other than edit or archive ends the task with
    // nothing sent.
    const int choice = co_await untilClosed(showLinkedCase(host(), *this, linked));
    if (choice == edit) {
        co_await updateLinked(std::move(linked));
    } else if (choice == archive) {
        co_await archiveLinked(std::move(linked));
    }
}

Task<> UnifiedCaseBrowserController::updateLinked(LinkedCase linked)
{
    const QString path = casePath(linked.id);
    // The status is required, so a case without one starts at "open" instead of an empty choice.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("title"), .label = QStringLiteral("title"), .initial = linked.title },
        { .key = QStringLiteral("status"),
            .label = QStringLiteral("status"),
            .required = true,
            .initial = linked.status.isEmpty() ? QStringLiteral("open") : linked.status,
            .options = url::QueryItems { { QStringLiteral("open"), QStringLiteral("open") },
                { QStringLiteral("closed"), QStringLiteral("closed") },
                { QStringLiteral("on_hold"), QStringLiteral("on_hold") } } },
    };
    // The lambda is no coroutine itself: it passes copies on to patchCase(), so the running
    // request does not lean on the lambda's captures.
    FormSubmit submit = [api = &context().api(), path](url::QueryItems values, QString key) {
        return patchCase(api, path, formBody(values), std::move(key));
    };
    EditFormOptions options;
    const auto values = co_await untilClosed(
        forms::editForm(host(), context(), context().strings()(QStringLiteral("caseUpdate")),
            std::move(fields), std::move(submit), std::move(options)));
    // Without values nothing was submitted, and the list stays as it is; otherwise it is loaded
    // again to show the change.
    if (values && shown()) {
        load();
    }
}

Task<> UnifiedCaseBrowserController::archiveLinked(LinkedCase linked)
{
    const QString path = casePath(linked.id);
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
    // The reason travels in the body of the DELETE request, beside the key the form supplies.
    FormSubmit submit = [api = &context().api(), path](url::QueryItems values, QString key) {
        return deleteCase(api, path, formBody(values), std::move(key));
    };
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = context().strings()(QStringLiteral("sourceOwnershipPreserved"));
    const auto values = co_await untilClosed(
        forms::editForm(host(), context(), context().strings()(QStringLiteral("caseDelete")),
            std::move(fields), std::move(submit), std::move(options)));
    if (values && shown()) {
        load();
    }
}

void UnifiedCaseBrowserController::printDocument(LinkedDocument document)
{
    // The handler takes any Error, not just an ApiFailure, because printing can also fail on this
    // side, as with NotAPdf. Such a failure has no server text and gets the general one.
    run(printLinked(std::move(document)), [this](const Error &failure) {
        const auto *refused = dynamic_cast<const ApiFailure *>(&failure);
        tell(refused ? forms::failureText(context().strings(), *refused)
                     : context().strings()(QStringLiteral("casePrintUnavailable")));
    });
}

Task<> UnifiedCaseBrowserController::printLinked(LinkedDocument document)
{
    const QString path = documentPath(document.id, "print");
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(path, std::move(options));
    if (!shown()) {
        co_return;
    }
    // The bytes themselves are checked, whatever the document's name or media type says, and
    // before the print dialog opens.
    if (!bytes.startsWith("%PDF-")) {
        throw NotAPdf();
    }
    QString name = document.name.isEmpty() ? QStringLiteral("document.pdf") : document.name;
    co_await untilClosed(desktop_->print(host(), std::move(name), std::move(bytes)));
}

void UnifiedCaseBrowserController::saveDocument(LinkedDocument document)
{
    run(downloadLinked(std::move(document)),
        [this](const ApiFailure &failure) { tell(forms::failureText(context().strings(), failure)); });
}

Task<> UnifiedCaseBrowserController::downloadLinked(LinkedDocument document)
{
    const QString path = documentPath(document.id, "content");
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(path, std::move(options));
    if (!shown()) {
        co_return;
    }
    // A name from the server must not lead the dialog into another folder.
    SavedCopy copy;
    copy.title = context().strings()(QStringLiteral("download"));
    copy.name = offline::plainNameOr(document.name, QStringLiteral("document"));
    // The part after the last dot of the cleaned name: "report.final.pdf" gives "pdf", and a name
    // without a dot gives an empty extension.
    copy.extension = QFileInfo(copy.name).suffix();
    // Copies the bytes instead of moving them out, so a second call would still find them;
    // QByteArray shares its data, so the copy is cheap.
    std::function<Task<QByteArray>()> content = [bytes] { return ready(bytes); };
    co_await saveCopyOrNotice(*this, host(), *desktop_, std::move(copy), std::move(content));
}

void UnifiedCaseBrowserController::openFinance()
{
    run(financeNow());
}

Task<> UnifiedCaseBrowserController::financeNow()
{
    // Created without a parent and handed to pushPage(). The title is read first, while the page
    // is surely still there, and the task lasts until the page is closed.
    auto *page = new UnifiedFinanceBrowser(context());
    const QString title = page->windowTitle();
    co_await untilClosed(context().pushPage(title, page));
}

} // namespace rarade

#include "moc_unified_case_browser_controller.cpp"
