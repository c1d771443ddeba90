/*
 * Draws two paged document lists, each from its own controller: the attachments of a task or case,
 * and a dialog for picking an existing document. Clicks and page steps go to the controller, whose
 * changed signal makes rebuild throw away the rows and draw its present state again, so the
 * widgets keep no list state of their own. The page starts its controller at the end of its
 * constructor, while the dialog waits until it is first shown. The dialog attaches nothing itself:
 * it records the chosen id and accepts. Both share the row builder, the name reader and the pager
 * text.
 */
#include "app/cases/daily_task_documents.h"

#include "app/cases/cut_label.h"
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

namespace {

using daily_task_documents::pageSize;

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
    // Room for three lines of text and 4 pixels to spare, so one long name cannot stretch its row
    // over the list.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 3 + 4);
    alignAtReadingStart(name);
    line->addWidget(name, 1);
    if (trailing) {
        // The trailing widget arrives without a parent; from here on it belongs to the row's
        // content and is destroyed with it.
        trailing->setParent(content);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    auto *row = new RaisedResultRow(content, std::move(onTap), false, parent);
    row->setObjectName(QStringLiteral("document-") + rows.value(index, "id").toString());
    return row;
}

// Reads the names from the rows now in the layout, in their order. Rows already retired are out of
// it, and the "empty" label adds nothing, because only a child called "name" is looked for.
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
    // Page 2 of a list of 45 records gives "2 — 45". The second number counts records, not pages.
    // Without the isolate characters U+2066 and U+2069, Arabic text would show the two numbers
    // swapped.
    const QString text = QString::number(page) + QStringLiteral(" — ") + QString::number(total);
    return arabic ? QChar(0x2066) + text + QChar(0x2069) : text;
}

} // namespace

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
    close->setToolTip(context.strings()(QStringLiteral("close")));
    // The page can stand inside a dialog or by itself. In a dialog, closing rejects the dialog;
    // otherwise the page finishes with a null Json as its result.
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
    // Asked once, while the page is built: a page that is not writable gets neither button, which
    // is why rebuild tests both pointers before using them.
    if (controller_->writable()) {
        auto *buttons = new QHBoxLayout;
        attach_ = new QPushButton(glyphIcon(roundedIcon("library_add"), 18, theme.scheme.primary),
            inlineText(arabic, "إرفاق مستند موجود", "Attach existing document"), this);
        attach_->setObjectName(QStringLiteral("attach-existing"));
        setButtonVariant(attach_, "outlined");
        connect(attach_, &QPushButton::clicked, controller_, &DailyTaskDocumentsController::attachExisting);
        upload_ = new QPushButton(glyphIcon(roundedIcon("upload_file"), 18, theme.scheme.primary),
            inlineText(arabic, "إضافة المرفقات المطلوبة", "Add required attachments"), this);
        upload_->setObjectName(QStringLiteral("add-attachments"));
        // The file picker comes from the options, so whoever opens the page decides how files are
        // chosen.
        connect(upload_, &QPushButton::clicked, this, [this] { controller_->upload(options_.pickFiles); });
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
    // The rows have a layout of their own above the stretch. rebuild can then empty rows_
    // completely while the stretch stays and keeps a short list at the top.
    listColumn->addLayout(rows_);
    listColumn->addStretch(1);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);

    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), this);
    connect(pager_, &Pager::previousClicked, controller_, &DailyTaskDocumentsController::previousPage);
    connect(pager_, &Pager::nextClicked, controller_, &DailyTaskDocumentsController::nextPage);
    column->addWidget(pager_);

    // Connected before start, so that no change the load announces is missed. The direct rebuild
    // draws the state before loading, and start comes last because rebuild needs every widget
    // above to exist.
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
    // Both buttons rest while a load runs and come back with the change that ends it.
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
    // The notice needs a finished load without an error; otherwise a running or failed read would
    // look like a list with no attachments.
    if (shown.rowCount() == 0 && !state.loading() && !state.error()) {
        auto *empty = plainLabel(inlineText(arabic, "لا توجد مرفقات بعد", "No attachments yet"), list_,
            { .name = "empty", .readingStart = false });
        empty->setAlignment(Qt::AlignCenter);
        rows_->addWidget(empty);
    }
    for (int i = 0; i < shown.rowCount(); ++i) {
        const Json &record = shown.record(i);
        QWidget *menu = nullptr;
        // The actions button is optional: without a pieces function the row has no trailing
        // widget. It is always asked for with writable false, even on a page that is itself
        // writable.
        if (options_.pieces) {
            Json args = Json::object();
            args["document"] = record;
            args["writable"] = false;
            menu = options_.pieces(QStringLiteral("DocumentActionsButton"), args, nullptr);
        }
        // The tap handler holds its own copy of the record, so it stays valid when the model's
        // rows are replaced.
        rows_->addWidget(documentRow(
            shown, i, outlinedIcon("description"), menu, [this, record] { controller_->preview(record); },
            list_));
    }
    pager_->setPage(state.page(), std::nullopt);
    // Set after setPage, so that the label ends up with this page's own wording.
    pager_->pageLabel()->setText(pagerCount(state.page(), state.total(), arabic));
    // With a page size of 20 and 45 records, page 2 reaches 40, so Next is allowed; page 3 reaches
    // 60, so it is not. The product is taken in 64 bits to keep a high page number from
    // overflowing. Both steps are blocked during a load.
    pager_->setAllowed(state.page() >= 2 && !state.loading(),
        qint64(state.page()) * pageSize < state.total() && !state.loading());
}

// Builds the dialog and draws its first, unread state without asking for any documents; showEvent
// does that.
ExistingDocumentPicker::ExistingDocumentPicker(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new ExistingDocumentsController(context, this))
{
    connect(controller_, &PageController::changed, this, &ExistingDocumentPicker::rebuild);
    setObjectName(QStringLiteral("existing-document-picker"));
    setWindowDirection(this, context);
    const bool arabic = context.isArabic();
    setWindowTitle(inlineText(arabic, "إرفاق مرجع لمستند موجود", "Attach reference to existing document"));
    const QWidget *window = parent ? parent->window() : nullptr;
    // Takes 60% of the height of the parent's window, so 900 pixels give 540, or 480 pixels when
    // there is no parent.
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
    connect(pager_, &Pager::previousClicked, controller_, &ExistingDocumentsController::previousPage);
    connect(pager_, &Pager::nextClicked, controller_, &ExistingDocumentsController::nextPage);
    column->addWidget(pager_);
    auto *cancel = new QPushButton(context.strings()(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel, "text");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel, 0, Qt::AlignTrailing);
    rebuild();
}

void ExistingDocumentPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Skipping them, and asking whether anything is still unread, keeps a reappearing
    // dialog from dropping the user's page and searching again.
    if (!event->spontaneous() && controller_->unread()) {
        load();
    }
}

void ExistingDocumentPicker::search()
{
    // Return and the search button both end here. The text is handed over as typed, and an empty
    // field is passed on too.
    controller_->search(field_->text());
}

void ExistingDocumentPicker::load()
{
    // The search in the field when the picker opens; later pages keep the one searched.
    controller_->search(field_->text());
}

QStringList ExistingDocumentPicker::rowNames() const
{
    return namesIn(rowsLayout_);
}

void ExistingDocumentPicker::rebuild()
{
    const ExistingDocumentsController &state = *controller_;
    const RecordListModel &rows = state.rows();
    const bool loading = state.loading();
    progress_->setVisible(loading);
    const bool failed = state.failed();
    // A failure shows one fixed sentence, unlike the attachments page, which shows the
    // controller's own error text.
    error_->setText(failed ? inlineText(context_.isArabic(), "تعذر عرض المستندات المسموحة",
                        "Could not load authorized documents")
                           : QString());
    error_->setVisible(failed);
    retireAll(rowsLayout_);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString id = rows.value(i, "id").toString();
        // Here a tap chooses the document, where on the attachments page it opens a preview. The
        // id is copied into the handler, which therefore does not depend on the model's later
        // rows.
        rowsLayout_->addWidget(documentRow(
            rows, i, roundedIcon("library_add"), nullptr,
            [this, id] {
                // Stored before accept, since accept ends the dialog and tells its listeners, who
                // must find the id in place. Cancelling leaves chosen_ untouched.
                chosen_ = id;
                accept();
            },
            this));
    }
    const int page = state.page();
    pager_->setPage(page, std::nullopt);
    pager_->pageLabel()->setText(pagerCount(page, state.total(), context_.isArabic()));
    // The same bounds as on the attachments page: no step back from page 1, and none forward once
    // the pages so far cover the total.
    pager_->setAllowed(page >= 2 && !loading, qint64(page) * pageSize < state.total() && !loading);
}

} // namespace rarade

#include "moc_daily_task_documents.cpp"
