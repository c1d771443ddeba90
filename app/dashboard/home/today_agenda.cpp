/*
 * Shows the controller's list as flat buttons under a title, with an error line and an empty
 * notice that are never visible together. The widget keeps no entries of its own: each changed
 * signal makes refresh drop the rows and build them again from the controller's model. A tap goes
 * back by row number, either to the callback for office work or to the controller, which opens
 * today's calendar.
 */
#include "app/dashboard/home/today_agenda.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

PersonalTodayAgenda::PersonalTodayAgenda(
    const PageContext &context, bool arabic, OpenWork open, QWidget *parent)
    : QWidget(parent)
    , arabic_(arabic)
    , open_(std::move(open))
    , controller_(new PersonalAgendaController(context, arabic, this))
{
    setObjectName(QStringLiteral("personalTodayAgenda"));
    setLayoutDirection(readingDirection(arabic));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout();
    TextStyle bold;
    bold.weight = 700;
    auto *title = new UserText(inlineText(arabic, "أعمال اليوم", "Today work"), bold, this);
    title->setObjectName(QStringLiteral("agenda-title"));
    header->addWidget(title, 1);
    auto *today = new QPushButton(this);
    today->setIcon(glyphIcon(filledIcon("add_task"), 20, palette().color(QPalette::ButtonText)));
    today->setObjectName(QStringLiteral("agenda-open-today"));
    today->setToolTip(inlineText(arabic, "فتح تقويم اليوم", "Open today"));
    today->setFlat(true);
    connect(today, &QPushButton::clicked, this, [this] { controller_->run(controller_->openToday()); });
    header->addWidget(today);
    layout->addLayout(header);
    error_ = new QPushButton(this);
    error_->setObjectName(QStringLiteral("agenda-error"));
    error_->setFlat(true);
    // The error text is its own retry button. A tap while a load is running does nothing, because
    // load returns early then.
    connect(error_, &QPushButton::clicked, controller_, &PersonalAgendaController::load);
    layout->addWidget(error_);
    rows_ = new QVBoxLayout();
    rows_->setSpacing(2);
    layout->addLayout(rows_);
    empty_
        = new UserText(inlineText(arabic, "لا توجد أعمال أو مواعيد اليوم", "No work or appointments today"),
            std::nullopt, this);
    empty_->setObjectName(QStringLiteral("agenda-empty"));
    layout->addWidget(empty_);
    layout->addStretch(1);
    // Connected before start, whose first load emits changed at once. refresh uses error_, rows_
    // and empty_, so all three must exist by now.
    connect(controller_, &PageController::changed, this, &PersonalTodayAgenda::refresh);
    controller_->start();
    refresh();
}

// Runs when a load begins as well as when it ends, so the rows are rebuilt at least twice for each
// load.
void PersonalTodayAgenda::refresh()
{
    error_->setVisible(controller_->errorText().has_value());
    error_->setText(controller_->errorText().value_or(QString()));
    // takeAt gives back the layout item without deleting its widget, so both are deleted here;
    // deleting the item alone would leave the old button on the panel.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RecordListModel &items = controller_->items();
    const bool none = items.rowCount() == 0;
    // An error hides the notice, since a failed load does not tell whether the day is empty.
    empty_->setVisible(!controller_->errorText() && none);
    if (controller_->errorText() || none) {
        return;
    }
    for (int i = 0; i < items.rowCount(); ++i) {
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("agenda-row-%1").arg(i));
        row->setFlat(true);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(6, 2, 6, 2);
        auto *title = new UserText(items.value(i, "title").toString(), std::nullopt, row);
        title->setObjectName(QStringLiteral("title"));
        auto *sub = new UserText(items.value(i, "subtitle").toString(), std::nullopt, row);
        sub->setObjectName(QStringLiteral("subtitle"));
        rowLayout->addWidget(title);
        rowLayout->addWidget(sub);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it, so the height of the two lines has to be set by hand.
        row->setMinimumHeight(rowLayout->sizeHint().height());
        // The number is enough to find the record: a new list comes with the changed signal, which
        // replaces the rows and their captured numbers.
        connect(row, &QPushButton::clicked, this, [this, i] { tapped(i); });
        rows_->addWidget(row);
    }
}

// Office work goes to the callback with its record type, or nowhere when no callback was given.
// Other entries open today's calendar, as the button in the header does.
void PersonalTodayAgenda::tapped(int row)
{
    const RecordListModel &items = controller_->items();
    if (items.value(row, "work").toBool()) {
        if (open_) {
            open_(items.record(row), items.value(row, "record_type").toString());
        }
        return;
    }
    controller_->run(controller_->openToday());
}

} // namespace rarade

#include "moc_today_agenda.cpp"
