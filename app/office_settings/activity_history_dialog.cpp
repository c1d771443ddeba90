/*
 * Shows the activity history of one panel in a dialog and lets a coroutine wait until it closes.
 * showPanelAudit tests the permission, builds the dialog and opens it; the first show event then
 * has the controller load the first page. The list draws its rows through strip, which takes the
 * theme from list_, so loading must not begin before the constructor has set that pointer.
 */
#include "app/office_settings/activity_history_dialog.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/list_page.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/theme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr QSize kContentSize(600, 360);

} // namespace

ActivityHistoryDialog::ActivityHistoryDialog(const PageContext &context, QString panel, QWidget *parent)
    : QDialog(parent)
    , strings_(context.strings())
    , controller_(new ActivityHistoryController(context, std::move(panel), this))
{
    setObjectName(QStringLiteral("activityHistory"));
    setWindowDirection(this, context);
    setWindowTitle(strings_(QStringLiteral("activityHistory")));
    auto *layout = new QVBoxLayout(this);

    list_ = new ListPage(controller_->list(), strings_,
        { .strip = [this](const RecordListModel &model, int row,
                       QWidget *parent) { return strip(model, row, parent); },
            .emptyText = strings_(QStringLiteral("noPanelActivity")),
            .previousKey = QStringLiteral("workPrevious"),
            .nextKey = QStringLiteral("workNext"),
            .pageCount = false,
            .pagerWhenEmpty = false,
            .failureAsText = true,
            .skeletonRows = 3 },
        this);
    list_->setObjectName(QStringLiteral("list"));
    // The fixed size keeps the dialog still while placeholder, rows and failure text take each
    // other's place.
    list_->setFixedSize(kContentSize);
    layout->addWidget(list_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(strings_(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    setButtonVariant(close, "text");
    layout->addWidget(buttons);
    // The close button has the reject role, so it ends the dialog the same way as the Escape key.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ActivityHistoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden dialog can be shown again; without the flag that would load the first page anew and
    // lose the user's place.
    if (!opened_) {
        opened_ = true;
        controller_->open();
    }
}

QWidget *ActivityHistoryDialog::strip(const RecordListModel &model, int row, QWidget *parent) const
{
    using Column = ActivityHistoryController::Column;
    const Theme &theme = Theme::of(list_);
    auto *content = new QWidget(parent);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new GlyphIcon(filledIcon("history"), 26, theme.scheme.primary, content), 0, Qt::AlignTop);
    // The subtitle holds two lines, the action above the time.
    const StripTexts texts = stripTexts(model.cell(row, Column::Title).toString(), TextRole::titleSmall,
        model.cell(row, Column::Action).toString() + QLatin1Char('\n')
            + model.cell(row, Column::Time).toString(),
        content);
    texts.title->setObjectName(QStringLiteral("title"));
    texts.subtitle->setObjectName(QStringLiteral("subtitle"));
    line->addLayout(texts.layout, 1);
    return content;
}

Task<> showPanelAudit(QWidget *parent, PageContext context, QString panel)
{
    // The controller tests the same permission before it loads; testing it here as well keeps an
    // empty dialog from appearing.
    if (!context.can(ActivityHistoryController::kPermission)) {
        co_return;
    }
    auto *dialog = new ActivityHistoryDialog(context, std::move(panel), parent);
    // The dialog deletes itself once closed, so the pointer must not be used after the wait below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Unlike exec(), open() returns at once; the waiting is left to awaitDialog.
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace rarade

#include "moc_activity_history_dialog.cpp"
