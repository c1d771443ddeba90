/*
 * Shows one day's entries in a dialog and passes the user's clicks on to a controller. The
 * constructor builds the fixed widgets and starts the read; the dialog keeps no entries itself.
 * Each change signal of the controller leads to refresh, which takes the state from it and builds
 * the rows anew. A click on a row or on the add button ends in edit, which gives the controller
 * the task to run. openPersonalCalendar makes the dialog, shows it and waits for it to close.
 */
#include "app/dashboard/personal/personal_calendar.h"

#include "app/ui/failure_texts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/text_cut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller's date comes from at_, not from at, which has been moved from by then. This needs
// at_ to stay declared before controller_ in the class, as members are initialised in that order.
PersonalCalendarDay::PersonalCalendarDay(const PageContext &context, QDateTime at, QWidget *parent)
    : QDialog(parent)
    , at_(std::move(at))
    , controller_(new PersonalCalendarController(context, at_.date(), this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("personalCalendarDay"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic, "مواعيدي وملاحظاتي", "My appointments and notes")
        + QStringLiteral(" — ") + personal_calendar::dayTitle(at_.date()));
    resize(620, 420);
    auto *layout = new QVBoxLayout(this);
    auto *privacy = new UserText(inlineText(arabic, "خاص بحسابك. الأوقات بحسب المنطقة الزمنية لهذا الجهاز.",
                                     "Private to your account. Times use this device’s time zone."),
        std::nullopt, this);
    privacy->setObjectName(QStringLiteral("calendar-privacy"));
    privacy->setWordWrap(true);
    layout->addWidget(privacy);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    error_ = new QPushButton(this);
    error_->setObjectName(QStringLiteral("calendar-error"));
    error_->setFlat(true);
    layout->addWidget(error_);
    // The error line is itself the retry: a click on it reads the day again.
    connect(error_, &QPushButton::clicked, controller_, &PersonalCalendarController::load);
    // The rows have a layout of their own, so that refresh can empty it without touching the
    // widgets around it.
    rows_ = new QVBoxLayout();
    layout->addLayout(rows_);
    empty_ = new UserText(
        inlineText(arabic, "لا توجد مواعيد أو ملاحظات لهذا اليوم", "No appointments or notes for this day"),
        std::nullopt, this);
    empty_->setObjectName(QStringLiteral("calendar-empty"));
    empty_->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty_);
    // The stretch takes the spare height, which keeps a short list at the top and the buttons at
    // the bottom.
    layout->addStretch(1);
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    auto *close = new QPushButton(context.strings()(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    add_ = new QPushButton(inlineText(arabic, "إضافة موعد أو ملاحظة", "Add appointment or note"), this);
    add_->setObjectName(QStringLiteral("calendar-add-event"));
    add_->setIcon(glyphIcon(filledIcon("add_task"), 18, palette().color(QPalette::ButtonText)));
    connect(add_, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    actions->addWidget(close);
    actions->addWidget(add_);
    layout->addLayout(actions);
    // Connected before the read begins, so that no change is missed. The direct call of refresh
    // below gives the widgets their first state in any case.
    connect(controller_, &PageController::changed, this, &PersonalCalendarDay::refresh);
    controller_->load();
    refresh();
}

void PersonalCalendarDay::refresh()
{
    const bool loading = controller_->loading();
    progress_->setVisible(loading);
    error_->setVisible(controller_->errorText().has_value());
    error_->setText(controller_->errorText().value_or(QString()));
    add_->setEnabled(!loading);
    // takeAt only takes the item out of the layout, so the row and its item are deleted one by
    // one. The icons, labels and inner layouts go with the row that is their parent.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RecordListModel &entries = controller_->entries();
    // During a read an empty list says nothing about the day yet, so the message waits until
    // loading is over.
    empty_->setVisible(entries.rowCount() == 0 && !loading);
    for (int i = 0; i < entries.rowCount(); ++i) {
        const bool note = entries.value(i, "note").toBool();
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("calendar-entry-%1").arg(i));
        row->setFlat(true);
        row->setEnabled(!loading);
        auto *rowLayout = new QHBoxLayout(row);
        auto *icon = new OfficeIcon(OfficeIconLook { .glyph = filledIcon(note ? "edit_note" : "event"),
                                        .size = 22,
                                        .color = palette().color(QPalette::Text),
                                        .shadows = std::nullopt,
                                        .semanticsLabel = {},
                                        .artwork = std::nullopt },
            row);
        icon->setObjectName(note ? QStringLiteral("noteIcon") : QStringLiteral("eventIcon"));
        rowLayout->addWidget(icon);
        auto *texts = new QVBoxLayout();
        const QString titleText = entries.value(i, "title").toString();
        auto *title = new UserText(text_cut::shown(titleText), std::nullopt, row);
        text_cut::keepFull(title, titleText);
        title->setObjectName(QStringLiteral("title"));
        texts->addWidget(title);
        auto *subtitle
            = new UserText(text_cut::shown(entries.value(i, "subtitle").toString()), std::nullopt, row);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(subtitle);
        // The stretch factor gives the texts the spare width and pushes the edit icon to the far
        // edge.
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(new OfficeIcon(OfficeIconLook { .glyph = filledIcon("edit"),
                                                .size = 18,
                                                .color = palette().color(QPalette::Text),
                                                .shadows = std::nullopt,
                                                .semanticsLabel = {},
                                                .artwork = std::nullopt },
            row));
        // A push button takes its size hint from its own text and icon and ignores a layout placed
        // inside it. The height must therefore come from the layout: a hint of 44 gives a row of
        // at least 52.
        row->setMinimumHeight(rowLayout->totalSizeHint().height() + 8);
        // The lambda holds the record itself, not its index, so a click opens the entry this row
        // was built from.
        connect(row, &QPushButton::clicked, this, [this, entry = entries.record(i)] { edit(entry); });
        rows_->addWidget(row);
    }
}

void PersonalCalendarDay::edit(std::optional<Json> entry)
{
    // A running read is about to replace the entries, so no editor opens on one of them until it
    // ends.
    if (controller_->loading()) {
        return;
    }
    controller_->run(controller_->edit(at_, std::move(entry)));
}

// The context and the time are taken by value because a coroutine may outlive the caller's
// arguments while it is suspended.
Task<> openPersonalCalendar(QWidget *parent, PageContext context, QDateTime at)
{
    auto *day = new PersonalCalendarDay(context, std::move(at), parent);
    // The dialog deletes itself on closing, so day must not be used after the wait below.
    day->setAttribute(Qt::WA_DeleteOnClose);
    day->setWindowModality(Qt::ApplicationModal);
    // open returns at once, unlike exec; the coroutine is what waits for the end.
    day->open();
    co_await awaitDialog(day);
}

} // namespace rarade

#include "moc_personal_calendar.cpp"
