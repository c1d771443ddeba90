/*
 * Shows the office documents one page at a time, lets the user tick some, and hands the ticked
 * records back to a coroutine. The dialog keeps no list state of its own: clicks go to the
 * controller, its changed signal runs rebuild(), and that redraws rows, pager and count from the
 * controller's current values. The constructor only builds and wires the widgets, and the first
 * load waits for the first show. Pressing Continue copies the selection before the dialog closes,
 * and selectDocuments() picks that copy up from the finished signal, because the dialog deletes
 * itself afterwards.
 */
#include "app/ui/forms/document_selection.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {
// The widget pointers have no default values in the class, so rebuild() may run only once they
// have all been created. That is why it comes last, after the changed connection. The direct call
// gives the dialog a proper first state before the controller has signalled anything.
DocumentSelectionDialog::DocumentSelectionDialog(
    const PageContext &context, DocumentPageLoad load, bool arabic, QWidget *parent)
    : QDialog(parent)
    , controller_(new DocumentSelectionController(context, std::move(load), arabic, this))
{
    setObjectName(QStringLiteral("documentSelection"));
    setModal(true);
    setLayoutDirection(readingDirection(arabic));
    const QString title = inlineText(arabic, u"إرفاق مستندات المكتب", u"Attach office documents");
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    outer->addWidget(heading);
    auto *help
        = new QLabel(inlineText(arabic, u"اختر حتى خمسة مستندات. تبقى اختياراتك محفوظة عند تغيير الصفحة.",
                         u"Choose up to five documents. Selections remain when changing pages."),
            this);
    help->setObjectName(QStringLiteral("help"));
    help->setWordWrap(true);
    outer->addWidget(help);

    auto *searchRow = new QHBoxLayout();
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("search"));
    field_->setPlaceholderText(inlineText(arabic, u"ابحث باسم المستند", u"Search document name"));
    searchRow->addWidget(field_, 1);
    searchButton_ = new QPushButton(inlineText(arabic, u"بحث", u"Search"), this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    // Push buttons in a QDialog are auto-default, so Return in the search field would also press
    // one of them. The flag is turned off on each button here, which leaves Return to start the
    // search alone.
    searchButton_->setAutoDefault(false);
    searchRow->addWidget(searchButton_);
    outer->addLayout(searchRow);
    const auto runSearch = [this] {
        // The field stays enabled during a load, so Return can arrive at any time; a search asked
        // for while one is running is dropped, not queued.
        if (!controller_->loading()) {
            controller_->search(field_->text());
        }
    };
    connect(field_, &QLineEdit::returnPressed, this, runSearch);
    connect(searchButton_, &QPushButton::clicked, this, runSearch);

    body_ = new QStackedWidget(this);
    // The order of the pages in body_ matters, since rebuild() selects them by number: 0 is the
    // skeleton, 1 the message with its retry button, 2 the scrolled rows.
    body_->addWidget(new ResultsSkeleton(3, arabic, body_));
    auto *failure = new QWidget(body_);
    auto *failureColumn = new QVBoxLayout(failure);
    message_ = new QLabel(failure);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    failureColumn->addStretch();
    failureColumn->addWidget(message_);
    retry_ = new QPushButton(Strings::forLanguage(arabic)(QStringLiteral("tryAgain")), failure);
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setAutoDefault(false);
    connect(retry_, &QPushButton::clicked, controller_, &DocumentSelectionController::load);
    failureColumn->addWidget(retry_, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    body_->addWidget(failure);
    // rows_ is the layout that rebuild() empties and refills; rowsPage_ is the widget inside the
    // scroll area that becomes the parent of each new row.
    const auto [scroll, rowsPage, rows] = scrollingPart(body_, { .margins = std::nullopt, .spacing = 6 });
    rowsPage_ = rowsPage;
    rows_ = rows;
    body_->addWidget(scroll);
    outer->addWidget(body_, 1);

    auto *pager = new QHBoxLayout();
    pager->addStretch();
    previous_ = new QPushButton(inlineText(arabic, u"السابق", u"Previous"), this);
    previous_->setObjectName(QStringLiteral("document-picker-previous"));
    previous_->setAutoDefault(false);
    connect(previous_, &QPushButton::clicked, controller_, &DocumentSelectionController::previousPage);
    pager->addWidget(previous_);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    // "2 / 3" reads the same way in both languages.
    pageLabel_->setLayoutDirection(Qt::LeftToRight);
    pager->addWidget(pageLabel_);
    next_ = new QPushButton(inlineText(arabic, u"التالي", u"Next"), this);
    next_->setObjectName(QStringLiteral("document-picker-next"));
    next_->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, controller_, &DocumentSelectionController::nextPage);
    pager->addWidget(next_);
    pager->addStretch();
    outer->addLayout(pager);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("count"));
    outer->addWidget(count_);

    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(Strings::forLanguage(arabic)(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    auto *proceed = new QPushButton(inlineText(arabic, u"متابعة", u"Continue"), this);
    proceed->setObjectName(QStringLiteral("document-picker-continue"));
    proceed->setAutoDefault(false);
    // The selection must be stored before accept(), because accept() emits finished and the
    // handler in selectDocuments() reads chosen() at that moment. Continue with nothing ticked
    // stores an empty vector, which stays distinct from the nullopt left by Cancel.
    connect(proceed, &QPushButton::clicked, this, [this] {
        chosen_ = controller_->selection();
        accept();
    });
    actions->addWidget(proceed);
    outer->addLayout(actions);

    connect(controller_, &PageController::changed, this, &DocumentSelectionDialog::rebuild);
    // The content is 520 wide; the other 32 are the left and right margins of 16 set on the outer
    // layout.
    setFixedWidth(520 + 32);
    rebuild();
}

void DocumentSelectionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
        // The height follows the window the dialog was opened from, and the 180 taken off leaves
        // room for the parts around the list. For a window 900 high, contentHeight() gives
        // min(700, 560) = 560, so the body is 380 high. Without a parent the body keeps its
        // natural height.
        body_->setFixedHeight(DocumentSelectionController::contentHeight(window->height()) - 180);
    }
    // A dialog can receive more than one show event, for example when it is hidden and shown
    // again. The flag keeps later ones from reloading the list.
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

// Redraws everything from the controller, whatever changed: a new page, a failure or a single
// tick. Loading is tested before error and emptiness, so an earlier failure or an empty model is
// not shown while an answer is still awaited.
void DocumentSelectionDialog::rebuild()
{
    const DocumentSelectionController &c = *controller_;
    const bool arabic = c.isArabic();
    // A tick rebuilds the rows from inside the box's own signal: the old rows go later.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt() passes the layout item to the caller, and deleting it does not delete the
        // widget it held. The trailing stretch is an item without a widget, so only the item
        // itself is freed.
        delete item;
    }
    if (c.loading()) {
        body_->setCurrentIndex(0);
    } else if (c.error()) {
        message_->setText(*c.error());
        retry_->show();
        body_->setCurrentIndex(1);
    } else if (c.items().rowCount() == 0) {
        message_->setText(inlineText(arabic, u"لا توجد مستندات مطابقة", u"No matching documents"));
        // Page 1 serves both failures and empty results; trying again makes sense only for a
        // failure, so each branch sets the button's visibility explicitly.
        retry_->hide();
        body_->setCurrentIndex(1);
    } else {
        const RecordListModel &items = c.items();
        for (int i = 0; i < items.rowCount(); ++i) {
            const Json &document = items.record(i);
            auto *content = new QWidget();
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            auto *box = new QCheckBox(content);
            box->setObjectName(QStringLiteral("tick"));
            // The state is set before the toggled signal is connected further down. In the other
            // order, drawing a ticked row would report a tick back to the controller and set off
            // another rebuild.
            box->setChecked(c.ticked(document));
            box->setEnabled(c.tickable(document));
            line->addWidget(box);
            auto *texts = new QVBoxLayout();
            auto *name = new QLabel(items.value(i, "name").toString(), content);
            name->setObjectName(QStringLiteral("name"));
            name->setTextFormat(Qt::PlainText);
            alignAtReadingStart(name);
            texts->addWidget(name);
            auto *size = new QLabel(items.value(i, "size").toString(), content);
            size->setObjectName(QStringLiteral("size"));
            alignAtReadingStart(size);
            texts->addWidget(size);
            line->addLayout(texts, 1);
            auto *row = new RaisedResultRow(
                content, {}, c.ticked(document), false, std::nullopt, QMargins(12, 8, 12, 8), rowsPage_);
            row->setObjectName(QStringLiteral("pick-document-") + items.value(i, "id").toString());
            // The lambda holds its own copy of the record, so the box does not depend on the model
            // still containing that page.
            connect(box, &QCheckBox::toggled, controller_,
                [controller = controller_, document](bool on) { controller->setTicked(document, on); });
            rows_->addWidget(row);
        }
        // The stretch keeps a short list at the top of the page. It is removed with the rows at
        // the next rebuild, so stretches do not pile up.
        rows_->addStretch();
        body_->setCurrentIndex(2);
    }
    previous_->setEnabled(c.canGoBack());
    next_->setEnabled(c.canGoForward());
    pageLabel_->setText(QString::number(c.page()) + QStringLiteral(" / ") + QString::number(c.pageCount()));
    count_->setText(c.countText());
    // Only the button is disabled during a load. Disabling the field would take the keyboard focus
    // away from someone still typing.
    field_->setEnabled(true);
    searchButton_->setEnabled(!c.loading());
}

namespace forms {

// The result travels through a shared holder owned by both this coroutine and the finished
// handler. It starts as nullopt and still is after a cancel, since chosen_ is set only by
// Continue.
Task<std::optional<std::vector<Json>>> selectDocuments(
    QWidget *parent, PageContext context, DocumentPageLoad load, bool arabic)
{
    auto *dialog = new DocumentSelectionDialog(context, std::move(load), arabic, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto chosen = std::make_shared<std::optional<std::vector<Json>>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen] { *chosen = dialog->chosen(); });
    // open() returns at once, so the handler has to be connected before it and the coroutine
    // suspends on the next line until the dialog is done.
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<std::vector<Json>>(*chosen);
}

} // namespace forms

} // namespace rarade

#include "moc_document_selection.cpp"
