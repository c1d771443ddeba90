/*
 * Lays out a scrolling page of deleted documents and redraws it from its controller's state. The
 * constructor builds the fixed widgets once; after that the controller's changed signal leads to
 * refresh(), which sets what is visible and enabled and calls rebuild() when the cards no longer
 * match the list. Clicks go the other way, to the controller or its list, and their effect comes
 * back through the same signal. The widget keeps no list state of its own beyond the generation
 * the cards were built for.
 */
#include "app/documents/trash/document_trash.h"

#include "app/documents/trash/document_trash_controller.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade::documents {

DocumentTrash::DocumentTrash(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new DocumentTrashController(context, this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("DocumentTrash"));
    setWindowTitle(inlineText(arabic_, "سجل المحذوفات", "Document trash"));
    const Theme &theme = context.theme();
    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();

    auto *header = new QHBoxLayout;
    auto *title = plainLabel(windowTitle(), TextStyle { .size = 20, .weight = 700 }, content);
    title->setObjectName(QStringLiteral("document-trash-title"));
    header->addWidget(title, 1);
    refresh_ = new QToolButton(content);
    refresh_->setObjectName(QStringLiteral("document-trash-refresh"));
    refresh_->setAutoRaise(true);
    refresh_->setIcon(glyphIcon(roundedIcon("refresh"), 22, theme.scheme.primary));
    refresh_->setToolTip(context.strings()(QStringLiteral("refresh")));
    refresh_->setAccessibleName(refresh_->toolTip());
    connect(refresh_, &QToolButton::clicked, controller_, [this] { controller_->list().reload(); });
    header->addWidget(refresh_);
    column->addLayout(header);
    auto *note = plainLabel(inlineText(arabic_, "يمكن استعادة المستند خلال 30 يومًا من تاريخ حذفه.",
                                "A document can be restored for 30 days after deletion."),
        TextStyle { .size = 14, .color = theme.scheme.onSurfaceVariant }, content);
    note->setObjectName(QStringLiteral("document-trash-note"));
    column->addWidget(note);

    loading_ = new QProgressBar(content);
    loading_->setObjectName(QStringLiteral("document-trash-loading"));
    // An empty range makes the bar run without a percentage, since the length of the load is not
    // known.
    loading_->setRange(0, 0);
    loading_->setTextVisible(false);
    loading_->setMaximumHeight(4);
    column->addWidget(loading_);
    failure_ = plainLabel(QString(), TextStyle { .size = 14, .color = theme.scheme.error }, content);
    failure_->setObjectName(QStringLiteral("document-trash-failure"));
    column->addWidget(failure_);
    empty_ = plainLabel(
        inlineText(arabic_, "لا توجد مستندات قابلة للاستعادة.", "No documents are available to restore."),
        TextStyle { .size = 15 }, content);
    empty_->setObjectName(QStringLiteral("document-trash-empty"));
    column->addWidget(empty_);
    // Stays in place, empty or not, so that a rebuilt set of cards lands between the messages and
    // the pager.
    cardsLayout_ = new QVBoxLayout;
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardsLayout_);
    pager_ = new Pager(
        inlineText(arabic_, "السابق", "Previous"), inlineText(arabic_, "التالي", "Next"), content);
    pager_->setObjectName(QStringLiteral("document-trash-pager"));
    pager_->previousButton()->setObjectName(QStringLiteral("document-trash-previous"));
    pager_->nextButton()->setObjectName(QStringLiteral("document-trash-next"));
    pager_->pageLabel()->setObjectName(QStringLiteral("document-trash-page"));
    connect(pager_, &Pager::previousClicked, controller_, [this] { controller_->list().previousPage(); });
    connect(pager_, &Pager::nextClicked, controller_, [this] { controller_->list().nextPage(); });
    column->addWidget(pager_);
    column->addStretch();

    // Connected before open(), so that the first load's changes reach refresh(); the direct call
    // below sets the look before that load.
    connect(controller_, &PageController::changed, this, &DocumentTrash::refresh);
    refresh();
    controller_->open(this);
}

void DocumentTrash::refresh()
{
    const DocumentTrashController &state = *controller_;
    const PagedListController &list = state.list();
    const bool busy = state.busy();
    const bool loading = list.loading();
    const bool failed = list.state().status == PageController::Status::failed;
    // Rows the model may still hold do not count during a load or after a failure, so old cards do
    // not stand beside the progress bar or the error text.
    const bool entries = !loading && !failed && state.model().rowCount() > 0;
    refresh_->setEnabled(!busy);
    loading_->setVisible(loading);
    QString failure;
    if (failed) {
        // Without a failure object the general error text is shown, so a failed list is not left
        // without a message.
        failure = list.failure() ? forms::failureText(state.context().strings(), *list.failure())
                                 : state.context().strings()(QStringLiteral("error"));
    }
    failure_->setText(failure);
    failure_->setVisible(failed);
    // The status must be loaded too: before the first load there are no rows either, and the text
    // would claim an empty trash too early.
    empty_->setVisible(!loading && !failed && state.model().rowCount() == 0
        && list.state().status == PageController::Status::loaded);
    // Rebuilds for another generation of the list, or when cards exist that should not, or the
    // reverse. When a load starts, entries turns false and the cards go; when it ends with rows,
    // cards_ is null and they are built again. Otherwise the cards are kept and just enabled or
    // disabled below.
    if (builtGeneration_ != list.generation() || (cards_ != nullptr) != entries) {
        rebuild();
    }
    if (cards_) {
        cards_->setVisible(entries);
        // Runs after rebuild(), so new buttons get the busy state too.
        for (auto *button : cards_->findChildren<QPushButton *>()) {
            button->setEnabled(!busy);
        }
    }
    pager_->setVisible(entries);
    pager_->setPage(list.page(), std::nullopt);
    pager_->setAllowed(list.canGoBack(), list.canGoForward());
}

void DocumentTrash::rebuild()
{
    const DocumentTrashController &state = *controller_;
    // Noted even when no cards follow, or refresh() would call rebuild() again on every change
    // while the list is empty, loading or failed.
    builtGeneration_ = state.list().generation();
    if (cards_) {
        // The tap that led here may have come from one of its buttons.
        retire(cards_);
        cards_ = nullptr;
    }
    const PagedListController &list = state.list();
    // The same test as entries in refresh(). The two must agree, or refresh() would find cards_
    // wrong and rebuild at every change.
    if (list.loading() || list.state().status == PageController::Status::failed
        || state.model().rowCount() == 0) {
        return;
    }
    cards_ = new QWidget(this);
    cards_->setObjectName(QStringLiteral("document-trash-cards"));
    auto *layout = new QVBoxLayout(cards_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (int row = 0; row < state.model().rowCount(); ++row) {
        layout->addWidget(card(row, cards_));
    }
    cardsLayout_->addWidget(cards_);
    cards_->show();
}

QWidget *DocumentTrash::card(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->model();
    const Theme &theme = Theme::of(parent);
    const QString id = model.value(row, "id").toString();
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("document-trash-") + id);
    auto *line = new QHBoxLayout(card);
    // Inside the box the card paints, which leaves room for its shadow below.
    line->setContentsMargins(18, 12, 18, 18);
    line->setSpacing(12);
    line->addWidget(
        new GlyphIcon(roundedIcon("description"), 28, theme.scheme.primary, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = plainLabel(model.cell(row, DocumentTrashController::Name).toString(),
        TextStyle { .size = 16, .weight = 700 }, card);
    name->setObjectName(QStringLiteral("document-trash-name"));
    texts->addWidget(name);
    auto *caption = plainLabel(model.cell(row, DocumentTrashController::Caption).toString(),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, card);
    caption->setObjectName(QStringLiteral("document-trash-caption"));
    texts->addWidget(caption);
    line->addLayout(texts, 1);
    auto *restore = new QPushButton(inlineText(arabic_, "استعادة", "Restore"), card);
    restore->setObjectName(QStringLiteral("document-trash-restore-") + id);
    setButtonVariant(restore, "filled");
    // The button remembers a row number, which is right just as long as the cards match the model;
    // the generation test in refresh() replaces them when the list moves on.
    connect(restore, &QPushButton::clicked, controller_, [this, row] { controller_->restore(row); });
    line->addWidget(restore, 0, Qt::AlignVCenter);
    return card;
}

} // namespace rarade::documents

#include "moc_document_trash.cpp"
