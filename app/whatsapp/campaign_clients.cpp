/*
 * Shows the client search as a dialog and leaves all of its state to the controller. Input travels
 * one way, from the widgets to the controller's slots, and comes back through its changed signal,
 * on which render brings every widget up to date. Rows are rebuilt only when the controller has
 * filled a new page; otherwise just the ticks are refreshed. The constructor must create all
 * widgets before its closing render call, and the first fetch waits until the dialog is shown.
 */
#include "app/whatsapp/campaign_clients.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/campaign_choices.h"
#include "app/whatsapp/whatsapp_card.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

// The controller is created before any widget, because the connections below need it, and it
// belongs to the dialog as its child.
CampaignClientsDialog::CampaignClientsDialog(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , controller_(new CampaignClientsController(context, this))
{
    setObjectName(QStringLiteral("wa-campaign-clients"));
    setLayoutDirection(context.direction());
    const bool ar = context.isArabic();
    const auto t
        = [ar](const char16_t *arabic, const char16_t *english) { return inlineText(ar, arabic, english); };
    setWindowTitle(t(u"اختيار العملاء", u"Select clients"));
    auto *outer = new QVBoxLayout(this);
    // The dialog takes its size from the layout and cannot be resized. With the content fixed at
    // 560 by 420, a change of page or a failure message does not make the window jump.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("wa-campaign-clients-content"));
    content->setFixedSize(560, 420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(content);
    search_->setObjectName(QStringLiteral("wa-clients-search"));
    search_->setPlaceholderText(t(u"بحث بالاسم أو الهاتف", u"Search name or phone"));
    // Typing alone fetches nothing; the text goes to the controller when Return is pressed.
    connect(
        search_, &QLineEdit::returnPressed, controller_, [this] { controller_->search(search_->text()); });
    column->addWidget(search_);
    loading_ = busyBar(content);
    loading_->setFixedHeight(3);
    column->addWidget(loading_);
    // Starts without text; render fills it and shows it only while the controller holds a failure.
    failure_ = assistant::label({}, content, 12);
    failure_->setObjectName(QStringLiteral("wa-clients-failure"));
    QPalette failurePalette = failure_->palette();
    failurePalette.setColor(QPalette::WindowText, assistant::colours(this).error);
    failure_->setPalette(failurePalette);
    column->addWidget(failure_);
    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget(scroll);
    rowsColumn_ = new QVBoxLayout(rows);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    // This stretch keeps the rows at the top and must remain the last item: fillRows inserts
    // before it and clears everything but it.
    rowsColumn_->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    auto *controls = new QHBoxLayout();
    selectDisplayed_ = new QPushButton(t(u"تحديد المعروض", u"Select displayed"), content);
    selectDisplayed_->setObjectName(QStringLiteral("wa-clients-select-displayed"));
    connect(
        selectDisplayed_, &QPushButton::clicked, controller_, &CampaignClientsController::selectDisplayed);
    controls->addWidget(selectDisplayed_);
    controls->addStretch(1);
    // The kit turns the chevrons round in Arabic.
    previous_ = assistant::button(QString(), outlinedIcon("chevron_left"), false, content);
    previous_->setObjectName(QStringLiteral("wa-clients-previous"));
    connect(previous_, &QPushButton::clicked, controller_, &CampaignClientsController::previous);
    controls->addWidget(previous_);
    page_ = assistant::label({}, content, 12);
    page_->setObjectName(QStringLiteral("wa-clients-page"));
    page_->setWordWrap(false);
    controls->addWidget(page_);
    next_ = assistant::button(QString(), outlinedIcon("chevron_right"), false, content);
    next_->setObjectName(QStringLiteral("wa-clients-next"));
    connect(next_, &QPushButton::clicked, controller_, &CampaignClientsController::next);
    controls->addWidget(next_);
    column->addLayout(controls);
    outer->addWidget(content);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("wa-clients-cancel"));
    // Created without text because its caption carries the selection count, which render writes.
    continue_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    continue_->setObjectName(QStringLiteral("wa-clients-continue"));
    continue_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // No change has been signalled yet, so the direct call gives the buttons, labels and busy bar
    // their first state.
    connect(controller_, &PageController::changed, this, &CampaignClientsDialog::render);
    render();
}

void CampaignClientsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again whenever a hidden dialog is shown. The flag keeps the current
    // search and page in that case, and only the first showing loads the unfiltered list.
    if (!started_) {
        started_ = true;
        controller_->search(QString());
    }
}

// Reads everything afresh from the controller, so it can run after any change and in any order of
// changes.
void CampaignClientsDialog::render()
{
    const CampaignClientsController &c = *controller_;
    loading_->setVisible(c.loading());
    failure_->setVisible(c.failure().has_value());
    failure_->setText(c.failure().value_or(QString()));
    previous_->setEnabled(c.hasPrevious());
    next_->setEnabled(c.hasNext());
    page_->setText(QString::number(c.page()));
    // Counts the whole selection, not just this page: two ticks here and one on an earlier page
    // read "Continue (3)".
    continue_->setText(inlineText(c.context().isArabic(), u"متابعة", u"Continue")
        + QStringLiteral(" (%1)").arg(c.selection().size()));
    continue_->setEnabled(c.mayContinue());
    // Ticking a box also leads here through changed. Rebuilding each time would replace the very
    // check box whose toggled signal is still being delivered, so rows are remade only when the
    // fill number moves.
    if (filled_ != c.fills()) {
        filled_ = c.fills();
        fillRows();
    }
    const auto ticks = findChildren<QCheckBox *>(QStringLiteral("wa-client-tick"));
    for (QCheckBox *tick : ticks) {
        // Without the blocker, setChecked would emit toggled and call setTicked from inside
        // render. The ticks have to be set from here because selectDisplayed changes them without
        // touching the boxes.
        const QSignalBlocker quiet(tick);
        tick->setChecked(c.ticked(tick->property("row").toInt()));
    }
}

void CampaignClientsDialog::fillRows()
{
    // Takes rows from the front until only the closing stretch is left.
    while (rowsColumn_->count() > 1) {
        QLayoutItem *item = rowsColumn_->takeAt(0);
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        // takeAt hands over the layout item, and deleting that does not delete its widget, which
        // is why the widget is retired separately.
        delete item;
    }
    const RecordListModel &rows = controller_->rows();
    QWidget *parent = rowsColumn_->parentWidget();
    for (int row = 0; row < rows.rowCount(); ++row) {
        auto *entry = new QWidget(parent);
        entry->setObjectName(QStringLiteral("wa-client-row"));
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 4, 0, 4);
        lines->setSpacing(0);
        auto *tick = new QCheckBox(rows.cell(row, 0).toString(), entry);
        tick->setObjectName(QStringLiteral("wa-client-tick"));
        // render reads this number back to find the record behind the box. It is valid only until
        // the model is filled again, when the boxes are remade as well.
        tick->setProperty("row", row);
        connect(tick, &QCheckBox::toggled, controller_,
            [controller = controller_, row](bool on) { controller->setTicked(row, on); });
        lines->addWidget(tick);
        auto *line = assistant::label(rows.cell(row, 1).toString(), entry, 11);
        line->setObjectName(QStringLiteral("wa-client-line"));
        // Indented on both sides, so the line sits under the name in either layout direction.
        line->setContentsMargins(24, 0, 24, 0);
        lines->addWidget(line);
        // Inserting just before the stretch keeps the model's order: the first row goes in at 0,
        // the second at 1.
        rowsColumn_->insertWidget(rowsColumn_->count() - 1, entry);
    }
}

} // namespace rarade

#include "moc_campaign_clients.cpp"
