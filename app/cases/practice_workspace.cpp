/*
 * Builds the register page and keeps it in step with its controller, for execution files or, in
 * archive mode, closed cases. The constructor lays out the heading, search, rows and pager once,
 * connects the controller's signals to redraw, and then opens the list. From then on redraw reads
 * the busy flag, error, rows and page numbers from the controller and builds the rows anew. Clicks
 * go the other way: they start a controller task through run, and its outcome comes back as
 * another changed signal. The widgets hold no register data beyond what a row copies for its own
 * click handlers.
 */
#include "app/cases/practice_workspace.h"

#include "app/cases/cut_label.h"
#include "app/cases/register_rows.h"
#include "app/cases/task_distribution_controller.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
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

PracticeWorkspace::PracticeWorkspace(
    const PageContext &context, bool archive, PracticeWorkspaceOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , state_(new PracticeWorkspaceController(context, archive, this))
    , options_(std::move(options))
{
    setObjectName(archive ? QStringLiteral("archiveRegister") : QStringLiteral("executionRegister"));
    // Handed over before any row exists, because a tap on an archive row and its attach button
    // both go through this callback.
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
    // Without the permission add_ stays null, which is why redraw tests it before enabling or
    // disabling the button.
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
    // Equal minimum and maximum make QProgressBar show a busy indicator instead of a percentage;
    // redraw only shows or hides it.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress_ = progress;
    column->addWidget(progress_);
    // Starts with no text; redraw fills it and hides it again once the controller reports no
    // error.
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
    // Both signals are connected before open() so that no change the first load reports is missed.
    // The redraw after it draws the state as open() left it, even if neither signal fired.
    connect(state_, &PageController::changed, this, &PracticeWorkspace::redraw);
    connect(&state_->rows(), &RecordListModel::rowsChanged, this, &PracticeWorkspace::redraw);
    state_->open();
    redraw();
}

// Qt can deliver a show event many times, for instance each time the page is hidden and shown
// again. opened_ limits onReady to the first one, and an empty onReady leaves the flag untouched.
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
            // The lambda is a coroutine, so it captures nothing and takes the controller and the
            // callback as parameters. Parameters are copied into the coroutine frame and outlive a
            // suspension, whereas captures would die with this local lambda object while the task
            // is still running.
            auto ready = [](PracticeWorkspaceController *state,
                             std::function<Task<>(PracticeWorkspaceController &)> onReady) -> Task<> {
                co_await state->untilClosed(onReady(*state));
            };
            state_->run(ready(state_, options_.onReady), [](const Error &) {});
        },
        Qt::QueuedConnection);
}

// Brings every changing widget in line with the controller. It can run at any time and as often as
// signals arrive, since it keeps nothing from the previous pass.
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
    // takeAt passes ownership of the layout item but not of its widget, so both need disposal. The
    // widget goes through deleteLater because a redraw may be started from a click inside that
    // very row. Hiding it first keeps the old row from showing beside the new ones until the event
    // loop deletes it.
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
    // An empty list counts as "no records" only when nothing is loading, so the text does not
    // flash up during the first load.
    empty_->setVisible(!busy && rows.rowCount() == 0);
    pager_->setPage(list.shownPage(), list.pageCount());
    pager_->setCount(QStringLiteral("· ") + QString::number(list.total()));
    // Next is allowed while the pages up to the current one hold fewer records than the total.
    // With 20 a page, page 2 of 41 records gives 40 < 41 and allows it; with 40 records it does
    // not. The product is taken in qint64 so a large page number cannot overflow int.
    pager_->setAllowed(
        !busy && list.page() > 1, !busy && qint64(list.page()) * list.pageSize() < list.total());
}

// Builds one register strip: icon, texts, buttons and the action for a tap on the strip. Its
// handlers capture the id or the whole record by value, because the model may be reset before the
// click comes and the index or a reference would then point elsewhere.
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
    // An invalid QVariant means the record has no last action, and the line is left out instead of
    // drawn empty.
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
        // Recording an action goes by role, unlike the permission checks for adding and attaching.
        // The history button below is there for every role.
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
    // A tap opens the case in the archive. For an execution file it does the same as the history
    // button.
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
