/*
 * Draws the state of a list controller and passes the user's input back to it. The widgets are
 * built once and then follow two signals: a change of rows rebuilds the cards, and a change of
 * state updates the progress bar, error text and page buttons. Return in the search field and
 * clicks on the buttons only call the controller, whose signals then bring the result back here.
 */
#include "app/branches/unified_list_view.h"

#include "app/branches/unified_list_controller.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is held by reference and not owned; the card maker is kept and called again at
// each rebuild of the rows.
UnifiedListView::UnifiedListView(UnifiedListController &controller, CardMaker card, QWidget *parent)
    : QWidget(parent)
    , controller_(controller)
    , card_(std::move(card))
{
    const Strings &s = controller.context().strings();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Without search the field is never made and search_ stays null.
    if (controller.searched()) {
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("search"));
        search_->setPlaceholderText(s(QStringLiteral("searchHint")));
        search_->setAccessibleName(s(QStringLiteral("searchHint")));
        search_->addAction(
            glyphIcon(outlinedIcon("search"), 20, tintColour(this, Tint::muted)), QLineEdit::LeadingPosition);
        alignAtReadingStart(search_);
        // The search runs on Return, not while typing, so one entry causes one request.
        connect(
            search_, &QLineEdit::returnPressed, &controller, [this] { controller_.search(search_->text()); });
        column->addWidget(search_);
    }
    busy_ = busyBar(this, { .name = "loading", .thin = true });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "loadError" });
    column->addWidget(error_);
    rows_ = new QWidget(this);
    rows_->setObjectName(QStringLiteral("rows"));
    rowColumn_ = new QVBoxLayout(rows_);
    rowColumn_->setContentsMargins(0, 0, 0, 0);
    rowColumn_->setSpacing(8);
    column->addWidget(rows_);

    auto *pager = new QHBoxLayout;
    previous_ = new QPushButton(s(QStringLiteral("previous")), this);
    previous_->setObjectName(QStringLiteral("previous"));
    next_ = new QPushButton(s(QStringLiteral("next")), this);
    next_->setObjectName(QStringLiteral("next"));
    // The controller checks again whether it may move, so the buttons' enabled state is not the
    // only guard.
    connect(previous_, &QPushButton::clicked, &controller, &UnifiedListController::previousPage);
    connect(next_, &QPushButton::clicked, &controller, &UnifiedListController::nextPage);
    pager->addWidget(previous_);
    pager->addStretch();
    pager->addWidget(next_);
    column->addLayout(pager);

    connect(&controller.rows(), &RecordListModel::rowsChanged, this, [this] { redrawRows(); });
    connect(&controller, &PageController::changed, this, [this] { redraw(); });
    // The signals tell only of later changes, so the present state is drawn once here. The
    // controller begins as loading, which shows the bar and disables both page buttons before the
    // first request.
    redrawRows();
    redraw();
}

// The flag limits this to the first showing: a view hidden at offset 40 and shown again keeps its
// page and search.
void UnifiedListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        controller_.load();
    }
}

// The text is emptied as well as hidden when there is no error, so an old failure does not linger
// in the label.
void UnifiedListView::redraw()
{
    busy_->setVisible(controller_.loading());
    const std::optional<QString> &error = controller_.error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    previous_->setEnabled(controller_.canGoBack());
    next_->setEnabled(controller_.canGoForward());
}

void UnifiedListView::redrawRows()
{
    // takeAt() hands over the layout item, which must be deleted here. Deleting the item does not
    // remove its widget, so the old card is retired separately.
    while (QLayoutItem *item = rowColumn_->takeAt(0)) {
        if (item->widget()) {
            retire(item->widget());
        }
        delete item;
    }
    // Cards are replaced all together, so a card may rely on the row number it was made with.
    for (int row = 0; row < controller_.rows().rowCount(); ++row) {
        rowColumn_->addWidget(card_(row, rows_));
    }
}

} // namespace rarade

#include "moc_unified_list_view.cpp"
