/*
 * Draws the formal device transfers as a title, a policy line, a request button, one row per
 * transfer and a closing line. The controller does the work: the constructor connects its changed
 * signal to redraw and then starts the first load. Each redraw throws the old rows away and builds
 * new ones from the controller's model and error text. The buttons hand the controller tasks to
 * run, and the row buttons name their transfer by its index in that model. A resize across the
 * width limit also redraws, since the rows are laid out differently on either side of it.
 */
#include "app/office/device_transfer_panel.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Ids and branch ids are Latin: held left to right, the line still starts at the reading edge.
QLabel *plainLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps markup characters in a server text or an id from being read as formatting;
    // QLabel would otherwise guess the format from the content.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

} // namespace

DeviceTransferPanel::DeviceTransferPanel(const PageContext &context, GovernanceSteps steps, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new DeviceTransferController(context, std::move(steps), this))
{
    setObjectName(QStringLiteral("deviceTransferPanel"));
    const Strings &strings = context_.strings();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = plainLine(strings(QStringLiteral("formalDeviceTransfer")), this);
    title->setObjectName(QStringLiteral("deviceTransferTitle"));
    column->addWidget(title);
    column->addWidget(plainLine(strings(QStringLiteral("deviceTransferPolicy")), this));
    auto *request = new QPushButton(strings(QStringLiteral("requestDeviceTransfer")), this);
    request->setObjectName(QStringLiteral("requestDeviceTransfer"));
    request->setIcon(glyphIcon(outlinedIcon("move_up"), 18, palette().color(QPalette::ButtonText)));
    connect(request, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->create(), [](const ApiFailure &) {}); });
    // The alignment lets the button keep its own width instead of stretching across the column,
    // and puts it on the right in a right-to-left layout.
    column->addWidget(request, 0, Qt::AlignLeading);
    // The rows get a box of their own, so redraw can empty rows_ completely without touching the
    // title, the policy line, the request button or the line below.
    auto *rowsBox = new QWidget(this);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowsBox);
    column->addWidget(plainLine(strings(QStringLiteral("deviceTransferEnrollmentRequired")), this));
    // Connected before the load starts, so that no change the load reports is missed.
    connect(controller_, &PageController::changed, this, &DeviceTransferPanel::redraw);
    controller_->run(controller_->load(), [](const ApiFailure &) {});
}

void DeviceTransferPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the limit itself the row is wide: 560 gives true, 559 false. wide_ starts as true, so a
    // panel first sized below 560 switches here once.
    const bool wide = event->size().width() >= wideWidth;
    // Rows are rebuilt when the limit is crossed, not at each step of a drag: going from 700 to
    // 600 changes nothing, going on to 550 redraws.
    if (wide != wide_) {
        wide_ = wide;
        redraw();
    }
}

void DeviceTransferPanel::redraw()
{
    // takeAt hands over the layout item but not its widget, so both must be disposed of. The
    // widget is deleted later because a redraw may come from a click on a button inside that very
    // row, which must outlive its own signal. Hiding and detaching it first takes it out of the
    // box at once, so old and new rows are not seen or found together.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const Strings &strings = context_.strings();
    QWidget *box = rows_->parentWidget();
    // An error stands above the rows and does not replace them: the list is still drawn below it.
    if (controller_->errorText()) {
        auto *error = plainLine(*controller_->errorText(), box);
        error->setObjectName(QStringLiteral("deviceTransferError"));
        rows_->addWidget(error);
    }
    const RecordListModel &transfers = controller_->transfers();
    // The columns are looked up once, as they are the same for each row; the flags are read by
    // role name in the loop.
    const int idColumn = transfers.columnOf("id");
    const int stateColumn = transfers.columnOf("state");
    for (int i = 0; i < transfers.rowCount(); ++i) {
        auto *row = new QWidget(box);
        row->setObjectName(transfers.value(i, "name").toString());
        // A long id leaves a narrow row no room beside it: the buttons go under the lines there.
        auto *line = new QBoxLayout(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLine(transfers.cell(i, idColumn).toString(), row));
        auto *state = plainLine(transfers.cell(i, stateColumn).toString(), row);
        state->setObjectName(QStringLiteral("device-transfer-state"));
        texts->addWidget(state);
        // The stretch gives the texts the spare width, which pushes the buttons to the row's end
        // when it is wide.
        line->addLayout(texts, 1);
        auto *buttons = new QHBoxLayout;
        if (transfers.value(i, "review").toBool()) {
            auto *review = new QPushButton(strings(QStringLiteral("reviewApprove")), row);
            review->setObjectName(QStringLiteral("reviewApprove"));
            review->setFlat(true);
            // The lambda keeps the index, not the transfer's id. It is right as long as a change
            // of the model is followed by the changed signal, whose redraw replaces these buttons
            // with ones that hold new indexes.
            connect(review, &QPushButton::clicked, this,
                [this, i] { controller_->run(controller_->review(i), [](const ApiFailure &) {}); });
            buttons->addWidget(review);
        }
        if (transfers.value(i, "cancel").toBool()) {
            auto *cancel = new QToolButton(row);
            cancel->setObjectName(QStringLiteral("cancelDeviceTransfer"));
            cancel->setIcon(glyphIcon(filledIcon("cancel"), 18, palette().color(QPalette::ButtonText)));
            cancel->setToolTip(strings(QStringLiteral("cancelDeviceTransfer")));
            // The button shows just an icon, so a screen reader needs the name spelled out.
            cancel->setAccessibleName(strings(QStringLiteral("cancelDeviceTransfer")));
            connect(cancel, &QToolButton::clicked, this,
                [this, i] { controller_->run(controller_->cancel(i), [](const ApiFailure &) {}); });
            buttons->addWidget(cancel);
        }
        // In a narrow row the buttons have a line to themselves, and the stretch after them holds
        // them at its reading start.
        if (!wide_) {
            buttons->addStretch(1);
        }
        line->addLayout(buttons);
        rows_->addWidget(row);
    }
}

} // namespace rarade

#include "moc_device_transfer_panel.cpp"
