#include "app/cases/practice_workspace.h"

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
    Json body = Json::object();
    for (const auto &[key, value] : values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    return body;
}

FormSubmit posting(const PageContext &context, QString path, Json fixed = Json::object())
{
    return [api = &context.api(), path = std::move(path), fixed = std::move(fixed)](
               url::QueryItems values, QString key) {
        Json body = bodyOf(values);
        for (const auto &[name, value] : fixed.items()) {
            body[name] = value;
        }
        return postWithKey(*api, path, std::move(body), std::move(key));
    };
}

// A time as the server sent it, kept in its own reading order inside Arabic text.
QString sentAsWritten(const QString &text, bool arabic)
{
    return arabic && !text.isEmpty() ? QChar(0x2066) + text + QChar(0x2069) : text;
}

const char *const kStatuses[] = { "registered", "in_progress", "stayed", "closed" };

// The registers' rows as their strips read them.
std::vector<RowValueSpec> registerValues(bool archive, bool arabic)
{
    return {
        { "title",
            [archive, arabic](const Json &record) -> QVariant {
                return (archive ? inlineText(arabic, "القضية", "Case")
                                : inlineText(arabic, "ملف التنفيذ", "Execution file"))
                    + QLatin1Char(' ') + forms::textForm(json::find(record, "number"));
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
                const Json *last = json::find(record, "last_action");
                if (!last || !last->is_object()) {
                    return {};
                }
                return forms::textForm(json::find(*last, "description")) + QLatin1Char('\n')
                    + forms::textForm(json::find(*last, "actor_name")) + QStringLiteral(" — ")
                    + sentAsWritten(forms::textForm(json::find(*last, "created_at")), arabic);
            } },
    };
}

// The entries of a page of an execution file's history: the column "description" and the named
// value "subtitle" (who, which day, the status).
std::vector<RowValueSpec> historyValues(bool arabic)
{
    return { { "subtitle", [arabic](const Json &item) -> QVariant {
                  return forms::textForm(json::find(item, "actor_name")) + QStringLiteral(" — ")
                      + forms::officeDayLabel(json::find(item, "created_at")) + QStringLiteral(" — ")
                      + PracticeWorkspaceController::executionStatus(json::find(item, "status"), arabic);
              } } };
}

// One page of an execution file's history; true when the user asked for the next.
Task<bool> historyPage(QWidget *host, const PageContext &context, const RecordListModel &entries, bool more)
{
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
        = buttons->addButton(inlineText(arabic, "إغلاق", "Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    setButtonVariant(close, "text");
    if (more) {
        QPushButton *next
            = buttons->addButton(inlineText(arabic, "التالي", "Next"), QDialogButtonBox::AcceptRole);
        next->setObjectName(QStringLiteral("next"));
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace

PracticeWorkspaceController::PracticeWorkspaceController(PageContext context, bool archive, QObject *parent)
    : PageController(context, parent)
    , archive_(archive)
    , rows_(new RecordListModel({ { .key = "id",
                                    .format = [](const Json &record) -> QVariant {
                                        return task_distribution::idOf(record, "id");
                                    } } },
          registerValues(archive, context.isArabic()), context.strings(), this))
    , history_(new RecordListModel({ { .key = "description",
                                       .format = [](const Json &item) -> QVariant {
                                           return forms::textForm(json::find(item, "description"));
                                       } } },
          historyValues(context.isArabic()), context.strings(), this))
{
    PagedListOptions options;
    options.pageSize = pageSize;
    options.sort = registerOrderName(order_);
    options.quietPaging = true;
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        return read(this->context().api(), path(), !archive_, std::move(query), std::move(abort));
    };
    list_ = new PagedListController(context, *rows_, std::move(loader), std::move(options), this);
    connect(list_, &PageController::changed, this, [this] {
        if (list_->state().status == Status::loaded) {
            historyError_.reset();
        }
        emit changed();
    });
}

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
    list.total = json::total(answer).value_or(0);
    co_return list;
}

QString PracticeWorkspaceController::path() const
{
    return archive_ ? QStringLiteral("/archive") : QStringLiteral("/execution-files");
}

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
    order_ = order;
    list_->setSort(registerOrderName(order));
}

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

Task<> PracticeWorkspaceController::action(Json record)
{
    const bool arabic = context().isArabic();
    url::QueryItems statuses;
    for (const char *status : kStatuses) {
        const Json value(status);
        statuses.emplace_back(QString::fromLatin1(status), executionStatus(&value, arabic));
    }
    // A status outside the four has no choice to preselect.
    const QString status = forms::textForm(json::find(record, "status"));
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
    Json fixed = Json::object();
    const Json *version = json::find(record, "version");
    fixed["expected_version"] = version ? *version : Json();
    const QString target
        = api::path({ "execution-files", api::Id { task_distribution::idOf(record, "id") }, "actions" });
    co_await reloadAfter(forms::editForm(host(), context(),
        inlineText(arabic, "إجراء جديد — ملف التنفيذ", "New execution action"), std::move(fields),
        posting(context(), target, std::move(fixed))));
}

Task<> PracticeWorkspaceController::history(Json record)
{
    const QString target
        = api::path({ "execution-files", api::Id { task_distribution::idOf(record, "id") }, "actions" });
    for (int page = 1;; ++page) {
        ApiClientGetOptions options { .query
            = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
                { QStringLiteral("page_size"), QString::number(pageSize) } },
            .abort = abortSignal() };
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
        if (const Json *list = json::find(*answer, "items"); list && list->is_array()) {
            const auto end = list->begin() + std::ptrdiff_t(std::min<std::size_t>(list->size(), pageSize));
            items.assign(list->begin(), end);
        }
        history_->reset(std::move(items));
        const bool more = json::total(*answer).value_or(0) > qint64(page) * pageSize;
        const bool next = co_await untilClosed(historyPage(host(), context(), *history_, more));
        if (!next) {
            co_return;
        }
    }
}

Task<> PracticeWorkspaceController::openCase(QString caseId)
{
    if (openPage_) {
        Json args = Json::object();
        args["case_id"] = json::toStd(caseId);
        co_await untilClosed(openPage_(QStringLiteral("CasePage"), std::move(args)));
    }
}

Task<> PracticeWorkspaceController::attachDocuments(QString caseId)
{
    if (openPage_) {
        Json args = Json::object();
        args["case_id"] = json::toStd(caseId);
        co_await untilClosed(openPage_(QStringLiteral("pages.showUpload"), std::move(args)));
    }
}

PracticeWorkspace::PracticeWorkspace(
    const PageContext &context, bool archive, PracticeWorkspaceOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , state_(new PracticeWorkspaceController(context, archive, this))
    , options_(std::move(options))
{
    setObjectName(archive ? QStringLiteral("archiveRegister") : QStringLiteral("executionRegister"));
    state_->setOpenPage(options_.openPage);
    const bool arabic = context.isArabic();
    auto *outer = new QVBoxLayout(this);
    const auto [scroll, body, column]
        = scrollingPart(this, { .margins = std::nullopt, .spacing = std::nullopt });
    outer->addWidget(scroll);
    auto *heading = new QHBoxLayout;
    heading->addWidget(
        plainLabel(archive ? inlineText(arabic, "الأرشيف — القضايا المنتهية", "Archive — closed cases")
                           : inlineText(arabic, "ملفات التنفيذ", "Execution files"),
            body, { .name = "heading", .role = TextRole::titleLarge }),
        1);
    if (context.can(QStringLiteral("cases.write"))) {
        add_ = new QPushButton(archive ? inlineText(arabic, "إضافة قضية سابقة يدويًا", "Add historical case")
                                       : inlineText(arabic, "إضافة ملف تنفيذ", "Add execution file"),
            body);
        add_->setObjectName(QStringLiteral("add"));
        add_->setIcon(glyphIcon(filledIcon("library_add"), 18, Theme::of(this).scheme.primary));
        setButtonVariant(add_, "filled");
        connect(add_, &QPushButton::clicked, this,
            [this] { state_->run(state_->add(), [](const ApiFailure &) {}); });
        heading->addWidget(add_);
    }
    column->addLayout(heading);
    search_ = new QLineEdit(body);
    search_->setObjectName(QStringLiteral("search"));
    search_->setMaxLength(archive ? 100 : 160);
    search_->setPlaceholderText(archive ? inlineText(arabic, "بحث", "Search")
                                        : inlineText(arabic, "بحث باسم الموكل أو رقم ملف التنفيذ",
                                            "Search by client name or execution file number"));
    search_->addAction(glyphIcon(filledIcon("search"), 18, Theme::of(this).scheme.onSurfaceVariant),
        QLineEdit::LeadingPosition);
    connect(search_, &QLineEdit::returnPressed, this, [this] { state_->search(search_->text()); });
    registerSearch_ = new RegisterSearch(
        search_, state_->order(), arabic, [this](RegisterOrder order) { state_->setOrder(order); }, body);
    column->addWidget(registerSearch_);
    auto *progress = new QProgressBar(body);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress_ = progress;
    column->addWidget(progress_);
    error_ = plainLabel(QString(), body, { .name = "error", .role = TextRole::bodyMedium });
    tint(error_, Theme::of(this).scheme.error);
    column->addWidget(error_);
    rowsBox_ = new QWidget(body);
    rowsBox_->setObjectName(QStringLiteral("rows"));
    rowsLayout_ = new QVBoxLayout(rowsBox_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowsBox_);
    empty_ = plainLabel(inlineText(arabic, "لا توجد سجلات", "No records"), body,
        { .name = "empty", .role = TextRole::bodyMedium });
    column->addWidget(empty_);
    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), body);
    pager_->setObjectName(QStringLiteral("pager"));
    connect(pager_->previousButton(), &QPushButton::clicked, this, [this] { state_->list().previousPage(); });
    connect(pager_->nextButton(), &QPushButton::clicked, this, [this] { state_->list().nextPage(); });
    column->addWidget(pager_);
    column->addStretch(1);
    connect(state_, &PageController::changed, this, &PracticeWorkspace::redraw);
    connect(&state_->rows(), &RecordListModel::rowsChanged, this, &PracticeWorkspace::redraw);
    state_->open();
    redraw();
}

void PracticeWorkspace::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (opened_ || !options_.onReady) {
        return;
    }
    opened_ = true;
    // After the first frame has been drawn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto ready = [](PracticeWorkspaceController *state,
                             std::function<Task<>(PracticeWorkspaceController &)> onReady) -> Task<> {
                co_await state->untilClosed(onReady(*state));
            };
            state_->run(ready(state_, options_.onReady), [](const Error &) {});
        },
        Qt::QueuedConnection);
}

void PracticeWorkspace::redraw()
{
    const bool busy = state_->busy();
    const PagedListController &list = state_->list();
    progress_->setVisible(busy);
    const std::optional<QString> error = state_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    if (add_) {
        add_->setEnabled(!busy);
    }
    while (QLayoutItem *item = rowsLayout_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const RecordListModel &rows = state_->rows();
    for (int i = 0; i < rows.rowCount(); ++i) {
        rowsLayout_->addWidget(row(i, rowsBox_));
    }
    empty_->setVisible(!busy && rows.rowCount() == 0);
    pager_->setPage(list.shownPage(), list.pageCount());
    pager_->setCount(QStringLiteral("· ") + QString::number(list.total()));
    pager_->setAllowed(
        !busy && list.page() > 1, !busy && qint64(list.page()) * list.pageSize() < list.total());
}

QWidget *PracticeWorkspace::row(int index, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const bool archive = state_->archive();
    const RecordListModel &rows = state_->rows();
    const Json &record = rows.record(index);
    const QString id = rows.value(index, "id").toString();
    auto *content = new QWidget(parent);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new GlyphIcon(filledIcon(archive ? "balance" : "gavel"), 24,
                        Theme::of(parent).scheme.primary, content),
        0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    QLabel *title = cutLabel(
        rows.value(index, "title").toString(), content, { .name = "rowTitle", .role = TextRole::bodyMedium });
    title->setFont(Theme::of(parent).font(TextStyle { .weight = 800 }));
    texts->addWidget(title);
    texts->addWidget(cutLabel(rows.value(index, "subtitle").toString(), content,
        { .name = "rowSubtitle", .role = TextRole::bodyMedium }));
    if (const QVariant last = rows.value(index, "last_action"); last.isValid()) {
        texts->addWidget(
            cutLabel(last.toString(), content, { .name = "lastAction", .role = TextRole::bodyMedium }));
    }
    line->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const QString &text, const char *icon, const char *name) {
        auto *pressed = new QPushButton(text, content);
        pressed->setObjectName(QLatin1String(name));
        pressed->setIcon(glyphIcon(filledIcon(icon), 18, Theme::of(parent).scheme.primary));
        setButtonVariant(pressed, "outlined");
        buttons->addWidget(pressed);
        return pressed;
    };
    if (archive) {
        if (context_.can(QStringLiteral("documents.write"))) {
            connect(button(inlineText(arabic, "إرفاق مستندات القضية", "Attach case documents"), "upload_file",
                        "attach"),
                &QPushButton::clicked, this,
                [this, id] { state_->run(state_->attachDocuments(id), [](const ApiFailure &) {}); });
        }
    } else {
        const QString role = context_.session().role();
        if (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER")) {
            connect(button(inlineText(arabic, "تسجيل إجراء", "Record action"), "add_task", "recordAction"),
                &QPushButton::clicked, this,
                [this, record] { state_->run(state_->action(record), [](const ApiFailure &) {}); });
        }
        connect(button(inlineText(arabic, "سجل الإجراءات", "Action history"), "history", "actionHistory"),
            &QPushButton::clicked, this,
            [this, record] { state_->run(state_->history(record), [](const ApiFailure &) {}); });
    }
    line->addLayout(buttons);
    std::function<void()> tap;
    if (archive) {
        tap = [this, id] { state_->run(state_->openCase(id), [](const ApiFailure &) {}); };
    } else {
        tap = [this, record] { state_->run(state_->history(record), [](const ApiFailure &) {}); };
    }
    auto *strip = new RegisterStrip(std::nullopt, false, std::move(tap), content, parent);
    strip->setObjectName(QStringLiteral("registerRow"));
    strip->setProperty("id", id);
    return strip;
}

} // namespace rarade

#include "moc_practice_workspace.cpp"
