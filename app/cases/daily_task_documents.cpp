#include "app/cases/daily_task_documents.h"

#include "app/cases/cut_label.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace daily_task_documents {

QString ownerPath(const QString &id, bool isCase)
{
    return api::path({ "daily-bag", isCase ? "cases" : "tasks", api::Id { id }, "documents" });
}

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
    if (!answer.is_object() || !total || !total->is_number() || !items || !items->is_array()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> records;
    for (const Json &item : *items) {
        if (!item.is_object()) {
            throw ApiFailure::invalidResponse();
        }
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
    if (file.bytes) {
        co_return *file.bytes;
    }
    const QString path = file.path;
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
    const auto shown = [](const char *key) {
        return ColumnSpec { .key = key, .format = [key](const Json &record) -> QVariant {
                               return forms::textForm(json::find(record, key));
                           } };
    };
    return { shown("id"), shown("name") };
}

// One row of a document of rows: its icon and name; tapping runs onTap.
QWidget *documentRow(const RecordListModel &rows, int index, const IconGlyph &glyph, QWidget *trailing,
    std::function<void()> onTap, QWidget *parent)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *icon = new GlyphIcon(glyph, 22, Theme::of(parent).scheme.primary, content);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    auto *name
        = cutLabel(rows.value(index, "name").toString(), content, { .name = "name", .readingStart = false });
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 3 + 4);
    alignAtReadingStart(name);
    line->addWidget(name, 1);
    if (trailing) {
        trailing->setParent(content);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    auto *row = new RaisedResultRow(content, std::move(onTap), false, parent);
    row->setObjectName(QStringLiteral("document-") + rows.value(index, "id").toString());
    return row;
}

QStringList namesIn(const QVBoxLayout *rows)
{
    QStringList out;
    for (int i = 0; i < rows->count(); ++i) {
        if (QWidget *row = rows->itemAt(i)->widget()) {
            if (auto *name = row->findChild<QLabel *>(QStringLiteral("name"))) {
                out << name->text();
            }
        }
    }
    return out;
}

// "page — total", read left to right inside Arabic as well.
QString pagerCount(int page, qint64 total, bool arabic)
{
    const QString text = QString::number(page) + QStringLiteral(" — ") + QString::number(total);
    return arabic ? QChar(0x2066) + text + QChar(0x2069) : text;
}

} // namespace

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
    connect(list_, &PageController::changed, this, &PageController::changed);
}

bool DailyTaskDocumentsController::writable() const
{
    return context().can(QStringLiteral("documents.write"));
}

std::optional<QString> DailyTaskDocumentsController::error() const
{
    if (list_->state().status == Status::failed) {
        return inlineText(context().isArabic(), "تعذر تحميل المرفقات؛ تحقق من التكليف والصلاحيات",
            "Could not load attachments; check assignment and permissions");
    }
    return error_;
}

void DailyTaskDocumentsController::start()
{
    load();
    tick();
}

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

void DailyTaskDocumentsController::fail(const char *arabic, const char *english)
{
    error_ = inlineText(context().isArabic(), arabic, english);
}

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

void DailyTaskDocumentsController::upload(
    QWidget *host, std::function<Task<std::vector<PickedFile>>(QWidget *)> pick)
{
    if (!pick || loading()) {
        return;
    }
    run(uploadNow(host, std::move(pick)), [this](const ApiFailure &) {
        fail("لم تكتمل إضافة الملفات؛ أعد التحميل لمراجعة ما حُفظ قبل المحاولة التالية",
            "Files were not all added; refresh to review saved files before retrying");
        busy_ = false;
        emit changed();
    });
}

Task<> DailyTaskDocumentsController::uploadNow(
    QWidget *host, std::function<Task<std::vector<PickedFile>>(QWidget *)> pick)
{
    const std::vector<PickedFile> files = co_await untilClosed(pick(host));
    if (files.empty()) {
        co_return;
    }
    busy_ = true;
    emit changed();
    const QString path = daily_task_documents::ownerPath(id_, isCase_);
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
    busy_ = false;
    load();
}

void DailyTaskDocumentsController::attachExisting(QWidget *host)
{
    if (loading()) {
        return;
    }
    run(attachNow(host), [this](const ApiFailure &) {
        fail("تعذر إرفاق المرجع؛ تحقق من صلاحية المستند الأصلي",
            "Could not attach reference; check original document access");
        busy_ = false;
        emit changed();
    });
}

namespace {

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

Task<> DailyTaskDocumentsController::attachNow(QWidget *host)
{
    const std::optional<QString> chosen = co_await untilClosed(pickExisting(host, context()));
    if (!chosen) {
        co_return;
    }
    busy_ = true;
    emit changed();
    Json body = Json::object();
    body["document_id"] = json::toStd(*chosen);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(
        daily_task_documents::attachPath(id_, isCase_), std::move(body), std::move(options));
    busy_ = false;
    load();
}

void DailyTaskDocumentsController::preview(const Json &record)
{
    Json args = Json::object();
    args["document"] = record;
    args["writable"] = true;
    run(untilClosed(
        untilPopped(context().navigator().pushNamed(QStringLiteral("pages.previewDocument"), args))));
}

DailyTaskDocumentsPage::DailyTaskDocumentsPage(const PageContext &context, QString id, QString title,
    bool isCase, DailyTaskDocumentsOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new DailyTaskDocumentsController(context, std::move(id), isCase, this))
{
    setObjectName(QStringLiteral("DailyTaskDocumentsPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(title);
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *bar = new QHBoxLayout;
    auto *heading = plainLabel(title, this, { .name = "title", .readingStart = false });
    heading->setFont(theme.font(TextRole::titleLarge));
    heading->setMaximumHeight(heading->fontMetrics().lineSpacing() * 2 + 4);
    alignAtReadingStart(heading);
    bar->addWidget(heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("close"));
    close->setIcon(glyphIcon(roundedIcon("close"), 20, theme.scheme.onSurface));
    close->setToolTip(inlineText(arabic, "إغلاق", "Close"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(window()); dialog) {
            dialog->reject();
        } else {
            finish(Json());
        }
    });
    bar->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(bar);

    column->addWidget(plainLabel(inlineText(arabic, "الطلب والوكالة وبقية المستندات المطلوبة للإجراء",
                                     "Request, power of attorney and other required documents"),
        this, { .name = "purpose", .readingStart = false }));
    column->addWidget(plainLabel(
        inlineText(arabic,
            "الإرفاق مرجع إلى الأصل؛ لا ينشئ مستندًا جديدًا أو نسخة أخرى. الملفات الجديدة تُحفظ مرة واحدة.",
            "Attachments reference originals; no new document or extra copy. New files are stored once."),
        this, { .name = "reference-note", .readingStart = false }));
    if (controller_->writable()) {
        auto *buttons = new QHBoxLayout;
        attach_ = new QPushButton(glyphIcon(roundedIcon("library_add"), 18, theme.scheme.primary),
            inlineText(arabic, "إرفاق مستند موجود", "Attach existing document"), this);
        attach_->setObjectName(QStringLiteral("attach-existing"));
        setButtonVariant(attach_, "outlined");
        connect(attach_, &QPushButton::clicked, this, [this] { controller_->attachExisting(this); });
        upload_ = new QPushButton(glyphIcon(roundedIcon("upload_file"), 18, theme.scheme.primary),
            inlineText(arabic, "إضافة المرفقات المطلوبة", "Add required attachments"), this);
        upload_->setObjectName(QStringLiteral("add-attachments"));
        connect(
            upload_, &QPushButton::clicked, this, [this] { controller_->upload(this, options_.pickFiles); });
        buttons->addWidget(attach_);
        buttons->addWidget(upload_);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    progress_ = busyBar(this, { .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(this, { .name = "error", .readingStart = false });
    column->addWidget(error_);

    auto *scroll = scrollArea(this);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("attachments"));
    auto *listColumn = new QVBoxLayout(list_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    listColumn->addLayout(rows_);
    listColumn->addStretch(1);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);

    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), this);
    connect(pager_, &Pager::previousClicked, controller_, &DailyTaskDocumentsController::previousPage);
    connect(pager_, &Pager::nextClicked, controller_, &DailyTaskDocumentsController::nextPage);
    column->addWidget(pager_);

    connect(controller_, &PageController::changed, this, &DailyTaskDocumentsPage::rebuild);
    rebuild();
    controller_->start();
}

QStringList DailyTaskDocumentsPage::rowNames() const
{
    return namesIn(rows_);
}

void DailyTaskDocumentsPage::rebuild()
{
    const DailyTaskDocumentsController &state = *controller_;
    const bool arabic = context_.isArabic();
    for (QPushButton *button : { attach_, upload_ }) {
        if (button) {
            button->setEnabled(!state.loading());
        }
    }
    progress_->setVisible(state.loading());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    retireAll(rows_);
    const RecordListModel &shown = state.rows();
    if (shown.rowCount() == 0 && !state.loading() && !state.error()) {
        auto *empty = plainLabel(inlineText(arabic, "لا توجد مرفقات بعد", "No attachments yet"), list_,
            { .name = "empty", .readingStart = false });
        empty->setAlignment(Qt::AlignCenter);
        rows_->addWidget(empty);
    }
    for (int i = 0; i < shown.rowCount(); ++i) {
        const Json &record = shown.record(i);
        QWidget *menu = nullptr;
        if (options_.pieces) {
            Json args = Json::object();
            args["document"] = record;
            args["writable"] = false;
            menu = options_.pieces(QStringLiteral("DocumentActionsButton"), args, nullptr);
        }
        rows_->addWidget(documentRow(
            shown, i, outlinedIcon("description"), menu, [this, record] { controller_->preview(record); },
            list_));
    }
    pager_->setPage(state.page(), std::nullopt);
    pager_->pageLabel()->setText(pagerCount(state.page(), state.total(), arabic));
    pager_->setAllowed(state.page() >= 2 && !state.loading(),
        qint64(state.page()) * pageSize < state.total() && !state.loading());
}

ExistingDocumentPicker::ExistingDocumentPicker(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , rows_(new RecordListModel(documentColumns(), context.strings(), this))
{
    PagedListOptions options;
    options.pageSize = pageSize;
    options.clearWhileLoading = true;
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        QString q = query.q;
        return documentsPage(
            context_.api(), QStringLiteral("/documents"), std::move(q), std::move(query), std::move(abort));
    };
    list_ = new PagedListController(context, *rows_, std::move(loader), std::move(options), this);
    connect(list_, &PageController::changed, this, &ExistingDocumentPicker::rebuild);
    setObjectName(QStringLiteral("existing-document-picker"));
    setWindowDirection(this, context);
    const bool arabic = context.isArabic();
    setWindowTitle(inlineText(arabic, "إرفاق مرجع لمستند موجود", "Attach reference to existing document"));
    const QWidget *window = parent ? parent->window() : nullptr;
    resize(650, window ? int(window->height() * 0.6) : 480);
    auto *column = new QVBoxLayout(this);
    auto *heading = plainLabel(windowTitle(), this, { .name = "title", .readingStart = false });
    heading->setFont(Theme::of(this).font(TextRole::titleMedium));
    column->addWidget(heading);
    auto *searchLine = new QHBoxLayout;
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("search"));
    field_->setPlaceholderText(inlineText(arabic, "ابحث عن المستند الأصلي", "Search original document"));
    searchLine->addWidget(field_, 1);
    auto *go = new QToolButton(this);
    go->setObjectName(QStringLiteral("search-button"));
    go->setIcon(glyphIcon(roundedIcon("search"), 20, Theme::of(this).scheme.primary));
    searchLine->addWidget(go);
    column->addLayout(searchLine);
    connect(field_, &QLineEdit::returnPressed, this, &ExistingDocumentPicker::search);
    connect(go, &QToolButton::clicked, this, &ExistingDocumentPicker::search);
    progress_ = busyBar(this, { .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(this, { .name = "error", .readingStart = false });
    column->addWidget(error_);
    auto *scroll = scrollArea(this);
    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    rowsLayout_ = new QVBoxLayout;
    listColumn->addLayout(rowsLayout_);
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), this);
    connect(pager_, &Pager::previousClicked, this, [this] {
        if (!list_->loading()) {
            list_->previousPage();
        }
    });
    connect(pager_, &Pager::nextClicked, this, [this] {
        if (!list_->loading()) {
            list_->nextPage();
        }
    });
    column->addWidget(pager_);
    auto *cancel = new QPushButton(inlineText(arabic, "إلغاء", "Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel, "text");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel, 0, Qt::AlignTrailing);
    rebuild();
}

void ExistingDocumentPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && list_->generation() == 0) {
        load();
    }
}

void ExistingDocumentPicker::search()
{
    list_->search(field_->text());
}

void ExistingDocumentPicker::load()
{
    // The search in the field when the picker opens; later pages keep the one searched.
    list_->search(field_->text());
}

QStringList ExistingDocumentPicker::rowNames() const
{
    return namesIn(rowsLayout_);
}

void ExistingDocumentPicker::rebuild()
{
    const bool loading = list_->loading();
    progress_->setVisible(loading);
    const bool failed = list_->state().status == PageController::Status::failed;
    error_->setText(failed ? inlineText(context_.isArabic(), "تعذر عرض المستندات المسموحة",
                        "Could not load authorized documents")
                           : QString());
    error_->setVisible(failed);
    retireAll(rowsLayout_);
    for (int i = 0; i < rows_->rowCount(); ++i) {
        const QString id = rows_->value(i, "id").toString();
        rowsLayout_->addWidget(documentRow(
            *rows_, i, roundedIcon("library_add"), nullptr,
            [this, id] {
                chosen_ = id;
                accept();
            },
            this));
    }
    const int page = list_->page();
    pager_->setPage(page, std::nullopt);
    pager_->pageLabel()->setText(pagerCount(page, list_->total(), context_.isArabic()));
    pager_->setAllowed(page >= 2 && !loading, qint64(page) * pageSize < list_->total() && !loading);
}

} // namespace rarade

#include "moc_daily_task_documents.cpp"
