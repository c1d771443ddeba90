/*
 * Shows a search-and-page dialog over a RecordPickerController and hands back one record. The
 * widgets are only a view: searches and page clicks go to the controller, its changed signal calls
 * rebuild, and rebuild redraws the body and pager from the controller's state. The first fetch
 * waits for the first show event. Choosing a row stores a copy of its record and accepts;
 * pickRecord opens the dialog, takes that record on the accepted signal and completes after the
 * dialog has closed.
 */
#include "app/ui/kit/record_picker.h"

// The request road's headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

RecordPicker::RecordPicker(
    const PageContext &context, QString source, url::QueryItems filters, QWidget *parent)
    : QDialog(parent)
    , strings_(context.strings())
    , controller_(new RecordPickerController(context, source, std::move(filters), this))
{
    // source can still be used here because the initialiser passed it on without a move; only
    // filters was moved.
    setWindowTitle(forms::pickerTitle(strings_, source));
    setWindowDirection(this, context);
    const Theme &theme = Theme::of(parent);
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(forms::pickerTitle(strings_, source), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(theme.font(TextRole::titleLarge));
    column->addWidget(title);

    auto *content = new QWidget(this);
    // The fixed size keeps the window from jumping as spinner, message and rows take turns.
    content->setFixedSize(550, 400);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    field_ = new QLineEdit(content);
    field_->setObjectName(QStringLiteral("search"));
    field_->setPlaceholderText(strings_(QStringLiteral("searchHint")));
    field_->addAction(
        glyphIcon(filledIcon("search"), 20, theme.scheme.onSurfaceVariant), QLineEdit::LeadingPosition);
    searchRow->addWidget(field_, 1);
    auto *searchButton = new QToolButton(content);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setIcon(glyphIcon(filledIcon("search"), 22, theme.scheme.primary));
    searchButton->setToolTip(strings_(QStringLiteral("search")));
    searchRow->addWidget(searchButton);
    inner->addLayout(searchRow);

    // The order of adding fixes the indexes rebuild uses: 0 the spinner, 1 the message, 2 the
    // rows.
    body_ = new QStackedWidget(content);
    auto *spinnerPage = new QWidget(body_);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new QProgressBar(spinnerPage);
    spinner->setObjectName(QStringLiteral("spinner"));
    // A range of 0 to 0 turns the bar into a busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinnerLayout->addStretch();
    spinnerLayout->addWidget(spinner);
    spinnerLayout->addStretch();
    body_->addWidget(spinnerPage);
    message_ = new QLabel(body_);
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    body_->addWidget(message_);
    const auto [scroll, listPage, rows]
        = scrollingPart(body_, { .sideways = false, .margins = QMargins(0, 0, 0, 0), .spacing = 0 });
    listPage_ = listPage;
    rows_ = rows;
    body_->addWidget(scroll);
    inner->addWidget(body_, 1);

    pager_ = new QWidget(content);
    auto *pagerRow = new QHBoxLayout(pager_);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->addStretch();
    previous_ = new QPushButton(pager_);
    previous_->setObjectName(QStringLiteral("previous"));
    previous_->setToolTip(strings_(QStringLiteral("previous")));
    setButtonVariant(previous_, "text");
    pageLabel_ = new QLabel(pager_);
    pageLabel_->setObjectName(QStringLiteral("page"));
    next_ = new QPushButton(pager_);
    next_->setObjectName(QStringLiteral("next"));
    next_->setToolTip(strings_(QStringLiteral("next")));
    setButtonVariant(next_, "text");
    // Previous points to the start side, next to the end side.
    const bool rtl = strings_.isArabic();
    previous_->setIcon(
        glyphIcon(filledIcon(rtl ? "chevron_right" : "chevron_left"), 22, theme.scheme.primary));
    next_->setIcon(glyphIcon(filledIcon(rtl ? "chevron_left" : "chevron_right"), 22, theme.scheme.primary));
    pagerRow->addWidget(previous_);
    pagerRow->addWidget(pageLabel_);
    pagerRow->addWidget(next_);
    pagerRow->addStretch();
    inner->addWidget(pager_);
    column->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(strings_(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel, "text");
    actions->addWidget(cancel);
    column->addLayout(actions);

    // The button and the Return key read the field at that moment; typing alone sends nothing.
    connect(searchButton, &QToolButton::clicked, this, [this] { controller_->search(field_->text()); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { controller_->search(field_->text()); });
    connect(previous_, &QPushButton::clicked, controller_, &RecordPickerController::previousPage);
    connect(next_, &QPushButton::clicked, controller_, &RecordPickerController::nextPage);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(controller_, &RecordPickerController::changed, this, &RecordPicker::rebuild);
    // Fills the body and pager once from the controller's initial state, before any signal has
    // arrived.
    rebuild();
}

void RecordPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    controller_->setShown(true);
    // A dialog can get several show events, for instance after being minimised; only the first one
    // fetches.
    if (!opened_) {
        opened_ = true;
        controller_->fetch();
    }
}

void RecordPicker::hideEvent(QHideEvent *event)
{
    // Requests that finish after the dialog closed change nothing.
    controller_->setShown(false);
    QDialog::hideEvent(event);
}

void RecordPicker::choose(const Json &record)
{
    // Stored before accept(), because its accepted signal makes pickRecord read chosen().
    chosen_ = std::make_shared<const Json>(record);
    accept();
}

void RecordPicker::rebuild()
{
    const RecordPickerController &c = *controller_;
    // takeAt hands over the layout item but leaves its widget alive, so both are removed here; the
    // trailing stretch has no widget.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop; hiding at once keeps old rows from showing beside
            // new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Loading wins over an error, and an error over an empty list, so an earlier message or
    // earlier rows stay out of sight during a request.
    if (c.loading()) {
        body_->setCurrentIndex(0);
    } else if (c.error()) {
        message_->setText(*c.error());
        body_->setCurrentIndex(1);
    } else if (c.rows().rowCount() == 0) {
        message_->setText(strings_(QStringLiteral("noResults")));
        body_->setCurrentIndex(1);
    } else {
        const Theme &theme = Theme::of(this);
        const RecordListModel &found = c.rows();
        for (int i = 0; i < found.rowCount(); ++i) {
            const Json &record = found.record(i);
            auto *texts = new QWidget;
            auto *lines = new QVBoxLayout(texts);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            auto *title = new MeasuredLabel(found.value(i, "title").toString(), texts);
            title->setObjectName(QStringLiteral("rowTitle"));
            title->setTextFormat(Qt::PlainText);
            title->setFont(theme.font(TextStyle { .weight = 700 }));
            lines->addWidget(title);
            auto *sub = new MeasuredLabel(found.value(i, "subtitle").toString(), texts);
            sub->setObjectName(QStringLiteral("rowSubtitle"));
            sub->setTextFormat(Qt::PlainText);
            lines->addWidget(sub);
            // The lambda captures record by value, so a row still hands back its own record if the
            // model has been refilled since.
            rows_->addWidget(new RaisedResultRow(
                texts, [this, record] { choose(record); }, false, false, std::nullopt,
                QMargins(16, 12, 16, 12), listPage_));
        }
        // Takes up the spare height, so a few rows stay at the top instead of spreading out.
        rows_->addStretch(1);
        body_->setCurrentIndex(2);
    }
    // Done in each state, so the page numbers and buttons also follow loading and errors.
    pager_->setVisible(c.pagerShown());
    pageLabel_->setText(QString::number(c.page()) + QStringLiteral(" / ") + QString::number(c.pageCount()));
    previous_->setEnabled(c.canGoBack());
    next_->setEnabled(c.canGoForward());
}

namespace forms {

// context, source and options are taken by value, so the coroutine frame holds its own copies
// across the wait.
Task<std::optional<Json>> pickRecord(
    QWidget *parent, PageContext context, QString source, PickRecordOptions options)
{
    auto *dialog = new RecordPicker(context, std::move(source), std::move(options.filters), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The outer pointer is shared by the coroutine and the slot, the inner one by the dialog and
    // the result, so the record outlives the dialog.
    auto chosen = std::make_shared<std::shared_ptr<const Json>>();
    // accepted is emitted while the dialog still exists; after the wait it may be deleted and
    // chosen() could no longer be called.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, chosen] { *chosen = dialog->chosen(); });
    dialog->open();
    co_await awaitDialog(dialog);
    // Cancelling, or closing in another way without accepting, leaves the inner pointer null.
    if (!*chosen) {
        co_return std::optional<Json>();
    }
    co_return std::optional<Json>(**chosen);
}

} // namespace forms

} // namespace rarade

#include "moc_record_picker.cpp"
