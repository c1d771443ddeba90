/*
 * Builds the form for one private calendar entry and keeps it in step with its controller. The
 * title and notes live in their widgets until saving, while kind, times and reminders go straight
 * to the controller, whose changed() signal runs refresh() to redraw them. Picking a time and
 * confirming a delete are coroutines that wait for their own small dialogs before they touch the
 * controller. The controller's done() accepts the dialog, and editPersonalEvent() turns that
 * result into true for its caller.
 */
#include "app/dashboard/personal/personal_event_editor.h"

#include "app/dashboard/personal/personal_calendar.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/office_days.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace rarade {

// The controller gets a copy of entry, not a move, because the body still tests entry to decide on
// the Delete button. It is a child of the dialog and is destroyed with it.
PersonalEventEditor::PersonalEventEditor(
    const PageContext &context, QDateTime day, std::optional<Json> entry, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new PersonalEventController(context, std::move(day), entry, this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("personalEventEditor"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic, "موعد أو ملاحظة شخصية", "Personal appointment or note"));
    auto *outer = new QVBoxLayout(this);
    const auto [scroll, form, layout]
        = scrollingPart(this, { .margins = std::nullopt, .spacing = std::nullopt });
    // The fixed form is 20 pixels narrower than the scroll area's minimum, which leaves space for
    // the frame and a vertical scroll bar.
    form->setFixedWidth(560);
    scroll->setMinimumWidth(580);
    outer->addWidget(scroll);

    layout->addWidget(new UserText(inlineText(arabic, "العنوان", "Title"), std::nullopt, form));
    title_ = new QLineEdit(form);
    title_->setObjectName(QStringLiteral("calendar-event-title"));
    title_->setMaxLength(200);
    layout->addWidget(title_);
    titleError_ = new UserText(QString(), std::nullopt, form);
    titleError_->setObjectName(QStringLiteral("calendar-event-title-error"));
    tint(titleError_, Tint::error);
    // Stays hidden until trySave() finds the title blank.
    titleError_->hide();
    layout->addWidget(titleError_);

    auto *segments = new QHBoxLayout();
    // The order matters: refresh() takes kinds_[0] for the appointment button and kinds_[1] for
    // the note button, and the labels below follow the same order.
    const char *kindValues[2] = { "appointment", "note" };
    const QString kindLabels[2]
        = { inlineText(arabic, "مقابلة موكل", "Client meeting"), inlineText(arabic, "ملاحظة", "Note") };
    for (int i = 0; i < 2; ++i) {
        kinds_[i] = new QPushButton(kindLabels[i], form);
        kinds_[i]->setObjectName(QStringLiteral("calendar-kind-") + QLatin1String(kindValues[i]));
        kinds_[i]->setCheckable(true);
        kinds_[i]->setIcon(
            glyphIcon(filledIcon(i == 0 ? "event" : "edit_note"), 18, palette().color(QPalette::ButtonText)));
        const QString value = QLatin1String(kindValues[i]);
        // A click toggles a checkable button by itself, even the one already chosen. setKind()
        // emits changed(), and refresh() then sets both buttons again so that exactly one is
        // checked.
        connect(kinds_[i], &QPushButton::clicked, this, [this, value] { controller_->setKind(value); });
        segments->addWidget(kinds_[i]);
    }
    segments->addStretch(1);
    layout->addLayout(segments);

    startRow_ = new QPushButton(form);
    startRow_->setObjectName(QStringLiteral("calendar-event-start"));
    endRow_ = new QPushButton(form);
    endRow_->setObjectName(QStringLiteral("calendar-event-end"));
    for (QPushButton *row : { startRow_, endRow_ }) {
        row->setFlat(true);
        row->setIcon(glyphIcon(filledIcon("calendar_month"), 20, palette().color(QPalette::ButtonText)));
        row->setStyleSheet(
            QStringLiteral("text-align: %1;").arg(arabic ? QStringLiteral("right") : QStringLiteral("left")));
        layout->addWidget(row);
    }
    connect(startRow_, &QPushButton::clicked, this, [this] { controller_->run(pick(true)); });
    connect(endRow_, &QPushButton::clicked, this, [this] { controller_->run(pick(false)); });

    layout->addWidget(new UserText(inlineText(arabic, "الملاحظات", "Notes"), std::nullopt, form));
    notes_ = new QPlainTextEdit(form);
    notes_->setObjectName(QStringLiteral("calendar-event-notes"));
    // Keeps the field between two and four text lines high plus 12 pixels: with a line spacing of
    // 16 that is 44 to 76 pixels.
    const int line = notes_->fontMetrics().lineSpacing();
    notes_->setMinimumHeight(line * 2 + 12);
    notes_->setMaximumHeight(line * 4 + 12);
    // QPlainTextEdit has no length limit of its own, so longer text is cut here. setPlainText()
    // emits textChanged again, but that nested call sees 4000 and stops. It also puts the cursor
    // at the beginning, hence the move to the end. The size counts UTF-16 units, so a character
    // outside the basic plane counts as two.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (notes_->toPlainText().size() > 4000) {
            notes_->setPlainText(notes_->toPlainText().left(4000));
            notes_->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(notes_);

    auto *heading = new UserText(inlineText(arabic, "التنبيهات قبل الموعد — اختر حتى خمسة",
                                     "Remind me before the event — choose up to five"),
        std::nullopt, form);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    // Left empty here; refresh() fills it, because the chips depend on the kind.
    chips_ = new QHBoxLayout();
    layout->addLayout(chips_);
    auto *about = new UserText(
        inlineText(arabic,
            "تُحفظ التنبيهات في التطبيق. يتطلب إنشاؤها عمل خادم المكتب؛ إشعارات الهاتف الخارجية "
            "تعتمد على تفعيل خدمة إشعارات الهاتف.",
            "Reminders are saved in the app and require the office server to run. External "
            "phone alerts depend on push setup."),
        std::nullopt, form);
    about->setWordWrap(true);
    layout->addWidget(about);
    error_ = new UserText(QString(), std::nullopt, form);
    error_->setObjectName(QStringLiteral("calendar-event-error"));
    tint(error_, Tint::error);
    error_->setWordWrap(true);
    layout->addWidget(error_);
    progress_ = new QProgressBar(form);
    // A range of 0 to 0 makes the bar show activity without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    layout->addStretch(1);

    // Set after the limits are in place, so stored text obeys them too: the title is cut at 200
    // and the notes at 4000.
    title_->setText(controller_->title());
    notes_->setPlainText(controller_->notes());

    auto *actions = new QHBoxLayout();
    // For a new entry delete_ stays null, which is why refresh() tests the pointer before using
    // it.
    if (entry) {
        delete_ = new QPushButton(inlineText(arabic, "حذف", "Delete"), this);
        delete_->setObjectName(QStringLiteral("calendar-delete-event"));
        connect(delete_, &QPushButton::clicked, this, [this] { controller_->run(confirmDelete()); });
        actions->addWidget(delete_);
    }
    actions->addStretch(1);
    cancel_ = new QPushButton(context.strings()(QStringLiteral("cancel")), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    save_ = new QPushButton(context.strings()(QStringLiteral("save")), this);
    save_->setObjectName(QStringLiteral("calendar-save-event"));
    // Makes Enter in the title field press Save.
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &PersonalEventEditor::trySave);
    actions->addWidget(cancel_);
    actions->addWidget(save_);
    outer->addLayout(actions);

    connect(controller_, &PageController::changed, this, &PersonalEventEditor::refresh);
    connect(controller_, &PersonalEventController::done, this, &QDialog::accept);
    // The controller took its initial state before changed() was connected, so the first drawing
    // has to be asked for here.
    refresh();
    resize(620, 560);
}

// Redraws what the controller holds and leaves the title and notes text alone, so a change of kind
// or time does not lose what was typed.
void PersonalEventEditor::refresh()
{
    const bool arabic = context_.isArabic();
    const bool busy = controller_->busy();
    const bool appointment = controller_->kind() != QLatin1String("note");
    kinds_[0]->setChecked(appointment);
    kinds_[1]->setChecked(!appointment);
    const QLocale locale = QLocale::system();
    auto rowText = [&](const char *arabicLabel, const char *englishLabel, const QDateTime &value) {
        QString subtitle = personal_event::officeDay(value);
        // Notes show just the day, since save() replaces their hours with the bounds of the office
        // day once a time or kind has been changed.
        if (appointment) {
            subtitle += QStringLiteral(" • ") + locale.toString(value.time(), QLocale::ShortFormat);
        }
        return inlineText(arabic, arabicLabel, englishLabel) + QLatin1Char('\n') + subtitle;
    };
    startRow_->setText(rowText("البداية", "Start", controller_->start()));
    endRow_->setText(rowText("النهاية", "End", controller_->end()));
    while (QLayoutItem *item = chips_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The chips follow the current kind: a note gets three of them and an appointment seven.
    // Whether one is marked comes from the controller's set, not from the chip that stood there
    // before.
    for (int minutes : personal_event::offeredMinutes(controller_->kind())) {
        shortcut_filter::ChipOptions options;
        options.multiple = true;
        options.key = QStringLiteral("calendar-reminder-%1").arg(minutes);
        auto *chip = shortcut_filter::shortcutFilter(
            personal_event::reminderLabel(minutes, arabic),
            [this, minutes](bool chosen) { controller_->setReminder(minutes, chosen); },
            controller_->reminders().count(minutes) > 0, options, this);
        chip->setObjectName(*options.key);
        chip->setEnabled(!busy);
        chips_->addWidget(chip);
    }
    chips_->addStretch(1);
    error_->setText(controller_->errorText().value_or(QString()));
    // Visibility follows whether an error is set, so the line vanishes as soon as a new request
    // resets it.
    error_->setVisible(controller_->errorText().has_value());
    progress_->setVisible(busy);
    // Locks the inputs while a request runs, so the fields keep showing what was sent. The
    // reminder chips are not in this list because they are given their state when they are built
    // above.
    for (QWidget *control : std::initializer_list<QWidget *> {
             title_, kinds_[0], kinds_[1], startRow_, endRow_, notes_, cancel_, save_, delete_ }) {
        if (control) {
            control->setEnabled(!busy);
        }
    }
}

// Checks the title before handing over to the controller, whose save() trims the title but does
// not test it for being empty. A title made of spaces is therefore stopped here. The message is
// hidden again by the next attempt with a usable title.
void PersonalEventEditor::trySave()
{
    if (controller_->busy()) {
        return;
    }
    const bool empty = title_->text().trimmed().isEmpty();
    titleError_->setText(context_.strings()(QStringLiteral("required")));
    titleError_->setVisible(empty);
    if (empty) {
        return;
    }
    controller_->save(title_->text(), notes_->toPlainText());
}

// Asks for the date and then, for an appointment, for the time. The controller is changed only at
// the very end, so cancelling the second dialog also drops the date chosen in the first.
Task<> PersonalEventEditor::pick(bool start)
{
    const QDateTime current = start ? controller_->start() : controller_->end();
    const bool arabic = context_.isArabic();
    const QString title
        = start ? inlineText(arabic, "البداية", "Start") : inlineText(arabic, "النهاية", "End");
    const std::optional<QDate> day = co_await controller_->untilClosed(forms::chooseDate(
        this, title, current.date(), forms::DateRange { QDate(2000, 1, 1), QDate(2100, 1, 1) }));
    if (!day) {
        co_return;
    }
    QTime time(0, 0);
    // A note skips the time dialog and keeps 00:00, because save() works out its hours from the
    // day.
    if (controller_->kind() != QLatin1String("note")) {
        auto *dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("timePicker"));
        dialog->setWindowTitle(title);
        dialog->setLayoutDirection(layoutDirection());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(dialog);
        // Seconds are dropped from the proposal: 14:30:45 is offered as 14:30.
        auto *edit = new QTimeEdit(QTime(current.time().hour(), current.time().minute()), dialog);
        edit->setObjectName(QStringLiteral("time"));
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        layout->addWidget(edit);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // The dialog deletes itself on closing, so its time field may be gone when the coroutine
        // resumes. The accepted handler copies the time while the field still exists, and the
        // shared pointer keeps that copy alive for both sides. A default QTime is invalid, which
        // the test after the wait uses to tell that nothing was stored.
        auto chosen = std::make_shared<QTime>();
        connect(dialog, &QDialog::accepted, dialog, [edit, chosen] { *chosen = edit->time(); });
        dialog->open();
        const int answer = co_await controller_->untilClosed(awaitDialog(dialog));
        if (answer != QDialog::Accepted || !chosen->isValid()) {
            co_return;
        }
        time = *chosen;
    }
    const QDateTime value(*day, time);
    if (start) {
        controller_->moveStart(value);
    } else {
        controller_->moveEnd(value);
    }
}

// Asks before deleting and calls remove() only after the Delete button. Cancel, Escape and closing
// the window all reject the question and leave the entry as it is.
Task<> PersonalEventEditor::confirmDelete()
{
    const bool arabic = context_.isArabic();
    auto *question = new QDialog(this);
    question->setObjectName(QStringLiteral("calendar-delete-question"));
    question->setWindowTitle(inlineText(arabic, "حذف الموعد وتنبيهاته؟", "Delete event and reminders?"));
    question->setLayoutDirection(layoutDirection());
    question->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(question);
    layout->addWidget(new UserText(question->windowTitle(), std::nullopt, question));
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *no = new QPushButton(context_.strings()(QStringLiteral("cancel")), question);
    no->setObjectName(QStringLiteral("cancel"));
    auto *yes = new QPushButton(inlineText(arabic, "حذف", "Delete"), question);
    yes->setObjectName(QStringLiteral("delete"));
    connect(no, &QPushButton::clicked, question, &QDialog::reject);
    connect(yes, &QPushButton::clicked, question, &QDialog::accept);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    question->open();
    const int answer = co_await controller_->untilClosed(awaitDialog(question));
    if (answer == QDialog::Accepted) {
        controller_->remove();
    }
}

// Once the wait is over the editor must not be used, as it deletes itself on closing; the result
// code is all that is needed. Accepted comes solely from the controller's done(), so Cancel and
// Escape give false.
Task<bool> editPersonalEvent(QWidget *parent, PageContext context, QDateTime day, std::optional<Json> entry)
{
    auto *editor = new PersonalEventEditor(context, std::move(day), std::move(entry), parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
    const int result = co_await awaitDialog(editor);
    co_return result == QDialog::Accepted;
}

} // namespace rarade

#include "moc_personal_event_editor.cpp"
