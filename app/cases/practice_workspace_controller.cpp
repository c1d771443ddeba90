/*
 * Loads the registers' pages, turns records into display values and runs the add, action, history
 * and open tasks behind the page. A PagedListController asks read for each page and fills rows_,
 * and its changed signal is passed on as this controller's own. The forms build their fields here,
 * post through the function that posting returns, and end in reloadAfter, so the list is read
 * again afterwards. The history uses its own model and error and shows one dialog per page.
 * Dialogs and opened pages are awaited through untilClosed.
 */
#include "app/cases/practice_workspace_controller.h"

#include "app/cases/cut_label.h"
#include "app/cases/keyed_post.h"
#include "app/cases/register_rows.h"
#include "app/cases/task_distribution_controller.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/office_days.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <ranges>

namespace rarade {

namespace {

// The form's values as the body of a write, in the form's order.
Json bodyOf(const url::QueryItems &values)
{
    // Each value goes in as a string, including empty ones. If a key occurs twice, the later value
    // replaces the earlier one.
    Json body = Json::object();
    for (const auto &[key, value] : values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    return body;
}

// Makes the submit function for an edit form. The path and fixed values are moved into the closure
// and copied for each call, so the same form can be submitted more than once. The API client is
// held as a plain pointer and must outlive the form.
FormSubmit posting(const PageContext &context, QString path, Json fixed = Json::object())
{
    return [api = &context.api(), path = std::move(path), fixed = std::move(fixed)](
               url::QueryItems values, QString key) {
        Json body = bodyOf(values);
        // Fixed values are written last and so win over a form field of the same name. They also
        // keep their JSON type: a version of 3 stays a number, while a typed 3 is sent as a
        // string.
        for (const auto &[name, value] : fixed.items()) {
            body[name] = value;
        }
        return postWithKey(*api, path, std::move(body), std::move(key));
    };
}

// A time as the server sent it, kept in its own reading order inside Arabic text.
QString sentAsWritten(const QString &text, bool arabic)
{
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its end mark. Without them the
    // digits and separators of a timestamp could be reordered by the Arabic text around them.
    // Empty text gets no marks, so it stays empty.
    return arabic && !text.isEmpty() ? QChar(0x2066) + text + QChar(0x2069) : text;
}

// The choices of the action form, in this order. Each needs its own branch in executionStatus, or
// the form would show the raw code as its label.
const char *const kStatuses[] = { "registered", "in_progress", "stayed", "closed" };

// The registers' rows as their strips read them.
std::vector<RowValueSpec> registerValues(bool archive, bool arabic)
{
    // The formatters capture both flags by value because the model keeps them and calls them long
    // after this function has returned.
    return {
        { "title",
            [archive, arabic](const Json &record) -> QVariant {
                // In English, number 15 reads "Case 15" in the archive and "Execution file 15"
                // otherwise.
                return (archive ? inlineText(arabic, "القضية", "Case")
                                : inlineText(arabic, "ملف التنفيذ", "Execution file"))
                    + QLatin1Char(' ') + json::fieldText(record, "number");
            } },
        { "subtitle",
            [archive, arabic](const Json &record) -> QVariant {
                if (!archive) {
                    return inlineText(arabic, "الحالة", "Status") + QStringLiteral(" · ")
                        + PracticeWorkspaceController::executionStatus(json::find(record, "status"), arabic);
                }
                return case_rows::joinedTexts(record, { "court", "title" });
            } },
        // None for a file without an action.
        { "last_action",
            [arabic](const Json &record) -> QVariant {
                // The action may be missing, null or something other than an object. All of these
                // give an invalid QVariant, which the row checks for before adding the line.
                const Json *last = json::find(record, "last_action");
                if (!last || !last->is_object()) {
                    return {};
                }
                // Two lines in one value: the description, then the actor and the time, as in
                // "Notice served", newline, "name — time".
                return json::fieldText(*last, "description") + QLatin1Char('\n')
                    + json::fieldText(*last, "actor_name") + QStringLiteral(" — ")
                    + sentAsWritten(json::fieldText(*last, "created_at"), arabic);
            } },
    };
}

// The entries of a page of an execution file's history: the column "description" and the named
// value "subtitle" (who, which day, the status).
std::vector<RowValueSpec> historyValues(bool arabic)
{
    return { { "subtitle", [arabic](const Json &item) -> QVariant {
                  return json::fieldText(item, "actor_name") + QStringLiteral(" — ")
                      + forms::officeDayLabel(json::find(item, "created_at")) + QStringLiteral(" — ")
                      + PracticeWorkspaceController::executionStatus(json::find(item, "status"), arabic);
              } } };
}

// One page of an execution file's history; true when the user asked for the next.
Task<bool> historyPage(QWidget *host, const PageContext &context, const RecordListModel &entries, bool more)
{
    // Being a coroutine that takes references, this needs the host, context and entries to stay
    // alive until the dialog closes. The caller passes its own history model and does not reset it
    // before this task has ended.
    const bool arabic = context.isArabic();
    const auto [dialog, layout, scroll, content, column] = scrollingDialog(
        host, context, "actionHistory", inlineText(arabic, "سجل الإجراءات", "Action history"));
    scroll->setFixedWidth(650);
    for (int row = 0; row < entries.rowCount(); ++row) {
        auto *entry = new QWidget(content);
        entry->setObjectName(QStringLiteral("historyEntry"));
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(cutLabel(entries.value(row, "description").toString(), entry,
            { .name = "entryTitle", .role = TextRole::titleSmall }));
        lines->addWidget(cutLabel(entries.value(row, "subtitle").toString(), entry,
            { .name = "entrySubtitle", .role = TextRole::bodySmall }));
        column->addWidget(entry);
    }
    column->addStretch(1);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *close
        = buttons->addButton(context.strings()(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    setButtonVariant(close, "text");
    // Next has the accept role and Close the reject role, so the dialog's result alone tells the
    // two apart. Closing with Escape also rejects, and therefore ends the history.
    if (more) {
        QPushButton *next
            = buttons->addButton(inlineText(arabic, "التالي", "Next"), QDialogButtonBox::AcceptRole);
        next->setObjectName(QStringLiteral("next"));
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // open() returns at once instead of starting a nested event loop as exec() would; the
    // coroutine waits on the next line.
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace

// Creates the two models before the list controller, which writes into rows_. Nothing is loaded
// here: the first read waits for open(), so the owner can connect its signals first.
PracticeWorkspaceController::PracticeWorkspaceController(PageContext context, bool archive, QObject *parent)
    : PageController(context, parent)
    , archive_(archive)
    , rows_(new RecordListModel({ { .key = "id",
                                    .format = [](const Json &record) -> QVariant {
                                        return task_distribution::idOf(record, "id");
                                    } } },
          registerValues(archive, context.isArabic()), context.strings(), this))
    , history_(new RecordListModel(
          { { .key = "description",
              .format = [](const Json &item) -> QVariant { return json::fieldText(item, "description"); } } },
          historyValues(context.isArabic()), context.strings(), this))
{
    PagedListOptions options;
    options.pageSize = pageSize;
    options.sort = registerOrderName(order_);
    options.quietPaging = true;
    // The lambda is no coroutine itself; it only returns the task from read, so its captures are
    // used at the call and not after a suspension. The explicit this-> is needed because the
    // constructor's parameter hides the context() method.
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        return read(this->context().api(), path(), !archive_, std::move(query), std::move(abort));
    };
    list_ = new PagedListController(context, *rows_, std::move(loader), std::move(options), this);
    // A failed history read stays on display until the list has loaded successfully; a load that
    // is still running or has failed does not clear it. The reset comes before the signal so that
    // listeners asking error() already get the new answer.
    connect(list_, &PageController::changed, this, [this] {
        if (list_->state().status == Status::loaded) {
            historyError_.reset();
        }
        emit changed();
    });
}

// Reads one page for the list controller. The query's text and sort order are always sent, even if
// empty, while search_all goes along only for execution files.
Task<std::optional<ListAnswer>> PracticeWorkspaceController::read(
    ApiClient &api, QString path, bool searchAll, ListQuery query, AbortSignal abort)
{
    url::QueryItems items { { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) }, { QStringLiteral("q"), query.q },
        { QStringLiteral("sort"), query.sort } };
    if (searchAll) {
        items.emplace_back(QStringLiteral("search_all"), QStringLiteral("true"));
    }
    ApiClientGetOptions options { .query = std::move(items), .abort = std::move(abort) };
    const Json answer = co_await api.get(std::move(path), std::move(options));
    ListAnswer list;
    list.items = registerPage(api::records(answer));
    // An answer without a total counts as 0, and with that the page offers no next page even if
    // records came.
    list.total = json::total(answer).value_or(0);
    co_return list;
}

// The same address serves for reading the list and for posting a new record in add().
QString PracticeWorkspaceController::path() const
{
    return archive_ ? QStringLiteral("/archive") : QStringLiteral("/execution-files");
}

// A history failure comes first, since the list behind it may be loaded and fine. After it comes
// the list's own failure, but only while its status is failed: translated if it is an ApiFailure,
// otherwise the text kept in the list's state.
std::optional<QString> PracticeWorkspaceController::error() const
{
    if (historyError_) {
        return historyError_;
    }
    if (list_->state().status != Status::failed) {
        return std::nullopt;
    }
    if (const std::optional<ApiFailure> &failure = list_->failure()) {
        return forms::failureText(context().strings(), *failure);
    }
    return list_->state().failure;
}

void PracticeWorkspaceController::open()
{
    list_->open();
}

void PracticeWorkspaceController::search(const QString &text)
{
    list_->search(text);
}

void PracticeWorkspaceController::setOrder(RegisterOrder order)
{
    // Kept beside the list's own sort because that holds only the name, while the search widget is
    // set up from the enum value.
    order_ = order;
    list_->setSort(registerOrderName(order));
}

// A missing or null status gives a dash. A code outside the four known ones is returned as it
// came, so a new server status still shows as something.
QString PracticeWorkspaceController::executionStatus(const Json *status, bool arabic)
{
    if (!status || status->is_null()) {
        return QStringLiteral("—");
    }
    const QString value = forms::textForm(status);
    if (value == QLatin1String("registered")) {
        return inlineText(arabic, "مسجل", "Registered");
    }
    if (value == QLatin1String("in_progress")) {
        return inlineText(arabic, "جارٍ التنفيذ", "In progress");
    }
    if (value == QLatin1String("stayed")) {
        return inlineText(arabic, "موقوف", "Stayed");
    }
    if (value == QLatin1String("closed")) {
        return inlineText(arabic, "منتهٍ", "Closed");
    }
    return value;
}

// Waits for the form and then reloads, whatever the form returned. A cancelled form therefore
// costs one extra read, but a saved change always reaches the rows. If waiting ends in an
// exception, the reload is skipped.
Task<> PracticeWorkspaceController::reloadAfter(Task<std::optional<url::QueryItems>> form)
{
    co_await untilClosed(std::move(form));
    list_->reload();
}

Task<> PracticeWorkspaceController::add()
{
    const bool arabic = context().isArabic();
    std::vector<FieldSpec> fields;
    QString title;
    if (archive_) {
        title = inlineText(arabic, "إضافة قضية سابقة منتهية", "Add historical closed case");
        // The branch field starts with the signed-in user's branch. A missing and an empty branch
        // are treated alike, and both fall back to "main".
        const QString branch = json::text(context().session().user(), "branch").value_or(QString());
        fields = {
            { .key = QStringLiteral("client_id"),
                .label = QStringLiteral("client"),
                .required = true,
                .picker = QStringLiteral("clients") },
            { .key = QStringLiteral("number"), .label = QStringLiteral("number"), .required = true },
            { .key = QStringLiteral("court"), .label = QStringLiteral("court"), .required = true },
            { .key = QStringLiteral("title"), .label = QStringLiteral("title") },
            { .key = QStringLiteral("branch"),
                .label = QStringLiteral("branch"),
                .required = true,
                .initial = branch.isEmpty() ? QStringLiteral("main") : branch },
        };
    } else {
        title = inlineText(arabic, "إضافة ملف تنفيذ", "Add execution file");
        fields = {
            { .key = QStringLiteral("case_id"),
                .label = QStringLiteral("case"),
                .required = true,
                .picker = QStringLiteral("cases") },
            { .key = QStringLiteral("number"), .label = QStringLiteral("number"), .required = true },
        };
    }
    co_await reloadAfter(
        forms::editForm(host(), context(), std::move(title), std::move(fields), posting(context(), path())));
}

// Takes the record by value because the coroutine outlives the click that started it, and the row
// it came from may be redrawn while the form is open.
Task<> PracticeWorkspaceController::action(Json record)
{
    const bool arabic = context().isArabic();
    url::QueryItems statuses;
    for (const char *status : kStatuses) {
        // executionStatus expects a JSON value as found in a record, so each code is wrapped in
        // one to get the same label the rows show.
        const Json value(status);
        statuses.emplace_back(QString::fromLatin1(status), executionStatus(&value, arabic));
    }
    // A status outside the four has no choice to preselect.
    const QString status = json::fieldText(record, "status");
    // With "stayed" the form opens on that choice. With an unknown code the required field starts
    // without a value, rather than with one that is not among its options.
    const bool known = std::any_of(
        statuses.begin(), statuses.end(), [&](const auto &choice) { return choice.first == status; });
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("description"),
            .label = QStringLiteral("description"),
            .required = true,
            .multiline = true },
        { .key = QStringLiteral("status"),
            .label = QStringLiteral("status"),
            .required = true,
            .initial = known ? std::optional(status) : std::nullopt,
            .options = std::move(statuses) },
    };
    // The version is the one this row's record carried when it was drawn, not a freshly read one.
    // It is copied with its JSON type, and a record without a version sends null.
    Json fixed = Json::object();
    const Json *version = json::find(record, "version");
    fixed["expected_version"] = version ? *version : Json();
    const QString target
        = api::path({ "execution-files", api::Id { task_distribution::idOf(record, "id") }, "actions" });
    co_await reloadAfter(forms::editForm(host(), context(),
        inlineText(arabic, "إجراء جديد — ملف التنفيذ", "New execution action"), std::move(fields),
        posting(context(), target, std::move(fixed))));
}

// Shows the history one dialog at a time: read a page, show it, and go on only if the user pressed
// Next. There is no way back to an earlier page except to start again from the first.
Task<> PracticeWorkspaceController::history(Json record)
{
    const QString target
        = api::path({ "execution-files", api::Id { task_distribution::idOf(record, "id") }, "actions" });
    for (int page = 1;; ++page) {
        ApiClientGetOptions options { .query
            = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
                { QStringLiteral("page_size"), QString::number(pageSize) } },
            .abort = abortSignal() };
        // Declared outside the try block so the answer is still there after it. Only an ApiFailure
        // is caught; any other exception leaves the coroutine through its task.
        std::optional<Json> answer;
        try {
            Json read = co_await context().api().get(target, std::move(options));
            answer = std::move(read);
        } catch (const ApiFailure &failure) {
            // Only a live page hears an ApiFailure: its going aborts the read instead.
            historyError_ = forms::failureText(context().strings(), failure);
            emit changed();
            co_return;
        }
        // A server that sends more than the page it was asked for gets that page drawn.
        std::vector<Json> items;
        // If "items" is missing or not an array, the vector stays empty and the dialog opens
        // without entries.
        if (const Json *list = json::find(*answer, "items"); list && list->is_array()) {
            // Taking the smaller of the two sizes keeps the iterator inside the array: 7 items
            // give 7, and 25 items with a page size of 20 give 20. The type is spelled out because
            // std::min needs both arguments to have the same one.
            const auto end = list->begin() + std::ptrdiff_t(std::min<std::size_t>(list->size(), pageSize));
            items.assign(list->begin(), end);
        }
        // One model serves all pages. Replacing its entries is possible here because the previous
        // dialog has already closed.
        history_->reset(std::move(items));
        // With 45 entries and 20 a page, page 2 gives 45 > 40 and offers Next, while page 3 gives
        // 45 > 60 and does not. A missing total counts as 0, so no Next is offered.
        const bool more = json::total(*answer).value_or(0) > qint64(page) * pageSize;
        const bool next = co_await untilClosed(historyPage(host(), context(), *history_, more));
        if (!next) {
            co_return;
        }
    }
}

// Without an openPage callback the tap does nothing and the task simply finishes. Otherwise it
// stays pending until the opened page's task is done; the register is not reloaded afterwards.
Task<> PracticeWorkspaceController::openCase(QString caseId)
{
    if (openPage_) {
        Json args = Json::object();
        args["case_id"] = json::toStd(caseId);
        co_await untilClosed(openPage_(QStringLiteral("CasePage"), std::move(args)));
    }
}

// Works like openCase, with the same argument but the upload flow's page name. The JSON answer of
// the opened page is ignored.
Task<> PracticeWorkspaceController::attachDocuments(QString caseId)
{
    if (openPage_) {
        Json args = Json::object();
        args["case_id"] = json::toStd(caseId);
        co_await untilClosed(openPage_(QStringLiteral("pages.showUpload"), std::move(args)));
    }
}

} // namespace rarade

#include "moc_practice_workspace_controller.cpp"
