/*
 * Builds the distribution window from a controller and passes the user's clicks back to it.
 * Widgets hold no state of their own: a change in the controller's lists, mode or errors replaces
 * the whole content through rebuild, while a change of ticks only updates the existing boxes, the
 * count line and Confirm. The first showing starts the first load. The subclass supplies the body,
 * texts and height, and must call rebuild from its own constructor.
 */
#include "app/cases/task_distribution.h"
#include "app/cases/cut_label.h"

#include "app/cases/weekly_sessions.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

// Enabled is fixed at creation. That is enough, because a change of the busy state brings a
// rebuild with new buttons.
QPushButton *controlButton(const QString &text, const char *name, bool enabled, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(enabled);
    setButtonVariant(button, "outlined");
    return button;
}

} // namespace

// The content is not built here: rebuild calls pure virtual methods, which cannot be reached until
// the subclass is being constructed. The frame made here, with its heading, scroll area and
// buttons, outlives each rebuild.
DistributionDialog::DistributionDialog(DistributionController *state, QString title, QWidget *parent)
    : QDialog(parent)
    , state_(state)
{
    // The dialog takes ownership, so the caller hands over a controller made with new and no
    // parent.
    state_->setParent(this);
    setModal(true);
    setLayoutDirection(readingDirection(state_->arabic()));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = plainLabel(title, this, { .name = "title", .role = TextRole::titleLarge });
    layout->addWidget(heading);
    scroll_ = scrollArea(this, { .name = "content", .sideways = false });
    scroll_->setFixedWidth(contentWidth);
    layout->addWidget(scroll_);
    auto *buttons = new QDialogButtonBox(this);
    const bool arabic = state_->arabic();
    close_ = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("close"));
    setButtonVariant(close_, "text");
    connect(close_, &QPushButton::clicked, this, &DistributionDialog::reject);
    if (state_->canAssign()) {
        // ActionRole keeps the button box from treating a click as acceptance. The window stays
        // open after a save so that the next lawyer can be given work.
        confirm_ = buttons->addButton(inlineText(arabic, "موافق", "Confirm"), QDialogButtonBox::ActionRole);
        confirm_->setObjectName(QStringLiteral("confirm"));
        setButtonVariant(confirm_, "filled");
        connect(confirm_, &QPushButton::clicked, this, [this] { state_->confirm(); });
    }
    layout->addWidget(buttons);
    // The two signals differ in cost: changed replaces the content, ticksChanged edits it in
    // place.
    connect(state_, &PageController::changed, this, &DistributionDialog::rebuild);
    connect(state_, &DistributionController::ticksChanged, this, &DistributionDialog::ticksChanged);
}

// From a base of 240, two rows give 240 + 2 * 76 = 392; five would give 620 and are held to 560,
// with the rest reached by scrolling.
int DistributionDialog::heightFor(int base, int rows)
{
    return std::clamp(base + rowHeight * rows, leastHeight, mostHeight);
}

// QDialog brings Escape and the window's close here as well, so this one test covers each of those
// ways out. Accepted means that at least one save succeeded while the window was open, even if a
// later load or save failed.
void DistributionDialog::reject()
{
    if (state_->busy()) {
        return;
    }
    done(state_->distributed() ? QDialog::Accepted : QDialog::Rejected);
}

void DistributionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come again, for instance after the window was minimised, and must not start
    // another load.
    if (!opened_) {
        opened_ = true;
        state_->open();
    }
}

// Works on the widgets in place, so a tick keeps the cards and the scroll position as they are.
void DistributionDialog::ticksChanged()
{
    if (count_) {
        count_->setText(countLine());
    }
    if (confirm_) {
        confirm_->setEnabled(state_->canConfirm());
    }
    for (QCheckBox *box : content_->findChildren<QCheckBox *>(QStringLiteral("tick"))) {
        // The controller's list is the truth, and each box is matched to it through the id
        // property that itemCard sets.
        const bool ticked = state_->selected().contains(box->property("id").toString());
        if (box->isChecked() != ticked) {
            // Without the blocker, setChecked would emit toggled, which calls tick and leads
            // straight back here.
            QSignalBlocker quiet(box);
            box->setChecked(ticked);
        }
    }
}

// Order matters in here: the new content is filled completely before the scroll area receives it,
// and the fixed height is then taken from the new row counts. The parts appear from top to bottom
// in the order they are added.
void DistributionDialog::rebuild()
{
    const bool arabic = state_->arabic();
    const bool busy = state_->busy();
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(scroll_);
    auto *column = new QVBoxLayout(content_);
    column->setSpacing(10);

    auto *controls = new WrappingRow(8, content_);
    controls->setObjectName(QStringLiteral("controls"));
    auto *daily = controlButton(inlineText(arabic, "يومي", "Daily"), "daily", !busy, controls);
    auto *weekly = controlButton(inlineText(arabic, "أسبوعي", "Weekly"), "weekly", !busy, controls);
    for (QPushButton *mode : { daily, weekly }) {
        // setChecked does nothing on a button that is not checkable, so this precedes the two
        // calls below.
        mode->setCheckable(true);
    }
    daily->setChecked(!state_->weekly());
    weekly->setChecked(state_->weekly());
    // Clicking the mode that is already on is not filtered out: setWeekly loads again and the
    // rebuild restores the checked look.
    connect(daily, &QPushButton::clicked, this, [this] { state_->setWeekly(false); });
    connect(weekly, &QPushButton::clicked, this, [this] { state_->setWeekly(true); });
    controls->add(daily);
    controls->add(weekly);
    addControls(controls);
    auto *calendar = controlButton(writtenNumbers(state_->periodLabel(), arabic), "period", !busy, controls);
    calendar->setIcon(glyphIcon(filledIcon("calendar_month"), 18, Theme::of(this).scheme.primary));
    connect(calendar, &QPushButton::clicked, this, [this] { state_->pickDay(this); });
    controls->add(calendar);
    // In daily mode there are no step buttons, and the calendar is the way to another day.
    if (state_->weekly()) {
        auto *previous = controlButton(
            inlineText(arabic, "الأسبوع السابق", "Previous week"), "previousWeek", !busy, controls);
        auto *next
            = controlButton(inlineText(arabic, "الأسبوع التالي", "Next week"), "nextWeek", !busy, controls);
        connect(previous, &QPushButton::clicked, this, [this] { state_->move(-1); });
        connect(next, &QPushButton::clicked, this, [this] { state_->move(1); });
        controls->add(previous);
        controls->add(next);
    }
    auto *refresh = new QToolButton(controls);
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 20, Theme::of(this).scheme.primary));
    refresh->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    refresh->setEnabled(!busy);
    connect(refresh, &QToolButton::clicked, this, [this] { state_->refresh(); });
    controls->add(refresh);
    column->addWidget(controls);

    if (state_->canAssign()) {
        column->addWidget(
            plainLabel(instruction(), content_, { .name = "instruction", .role = TextRole::titleSmall }));
    }
    const RecordListModel &lawyers = state_->lawyers();
    // Users who may not assign get an empty list from readLawyers, so they see no chips.
    if (lawyers.rowCount() > 0) {
        auto *chips = new WrappingRow(8, content_);
        for (int row = 0; row < lawyers.rowCount(); ++row) {
            const QString id = lawyers.value(row, "id").toString();
            const QString name = text_cut::shown(lawyers.value(row, "name").toString());
            // While busy the chip is given an empty callback; chooseLawyer refuses a choice at
            // such times as well.
            std::function<void(bool)> choose;
            if (!busy) {
                choose = [this, id](bool) { state_->chooseLawyer(id); };
            }
            // With no lawyer chosen the optional equals no id, and no chip is marked.
            auto *chip
                = new ReferenceChoice(name, filledIcon("person"), state_->lawyerId() == id, choose, chips);
            chip->setObjectName(QStringLiteral("lawyer"));
            chip->setProperty("id", id);
            chips->add(chip);
        }
        auto *card = new ReferenceCard(chips, false, false, {}, QMargins(12, 12, 12, 12), content_);
        card->setObjectName(QStringLiteral("lawyers"));
        column->addWidget(card);
    }
    if (busy) {
        auto *progress = new QProgressBar(content_);
        progress->setObjectName(QStringLiteral("progress"));
        // A range of 0 to 0 makes Qt show a bar without a known end, as a load reports no
        // progress.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
    }
    // The error stands above the body and does not replace it: after a failed save the items and
    // their ticks are still there to be seen.
    if (state_->error()) {
        QLabel *error
            = plainLabel(*state_->error(), content_, { .name = "error", .role = TextRole::bodyMedium });
        tint(error, Theme::of(this).scheme.error);
        column->addWidget(error);
    }
    addBody(column, content_);
    // The old label goes away with the old content. ticksChanged tests this pointer, so it is
    // cleared even when no new label follows.
    count_ = nullptr;
    if (state_->canAssign()) {
        count_ = plainLabel(countLine(), content_, { .name = "selectedCount", .role = TextRole::bodyMedium });
        column->addWidget(count_);
    }
    column->addStretch(1);
    scroll_->setWidget(content_);
    scroll_->setFixedHeight(contentHeight());
    close_->setEnabled(!busy);
    if (confirm_) {
        confirm_->setEnabled(state_->canConfirm());
    }
}

// The same card serves both roles: those who may not assign get the texts without a box.
QWidget *DistributionDialog::itemCard(
    const QString &title, const QString &subtitle, const QString &id, QWidget *parent)
{
    auto *inner = new QWidget(parent);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    if (state_->canAssign()) {
        auto *box = new QCheckBox(inner);
        box->setObjectName(QStringLiteral("tick"));
        box->setProperty("id", id);
        // The state is set before the signal is connected, so building a card for a ticked item
        // does not call tick.
        box->setChecked(state_->selected().contains(id));
        // A tick belongs to a lawyer, so the boxes stay disabled until one is chosen.
        box->setEnabled(!state_->busy() && state_->lawyerId().has_value());
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) { state_->tick(id, on); });
        row->addWidget(box, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->addWidget(cutLabel(title, inner, { .name = "itemTitle", .role = TextRole::titleSmall }));
    texts->addWidget(cutLabel(subtitle, inner, { .name = "itemSubtitle", .role = TextRole::bodySmall }));
    row->addLayout(texts, 1);
    auto *card = new ReferenceCard(inner, false, false, {}, QMargins(12, 8, 12, 8), parent);
    card->setObjectName(QStringLiteral("item"));
    card->setProperty("id", id);
    return card;
}

QString DistributionDialog::subtitle(const QString &date, const QString &holder) const
{
    const QString joint = state_->canAssign() ? QStringLiteral("  •  ") : QStringLiteral(" • ");
    // Only the date goes through the number writing; the holder's name is shown as it came.
    return writtenNumbers(date, state_->arabic()) + joint + holder;
}

// The base adopts the controller made here, which is also why the cast back to its own type holds.
// rebuild comes last, once tasks_ is set, because the overrides it calls read that pointer.
TaskDistribution::TaskDistribution(const PageContext &context, bool arabic, QWidget *parent)
    : DistributionDialog(new TaskDistributionController(context, arabic),
        inlineText(arabic, "توزيع المهام", "Assign tasks"), parent)
    , tasks_(static_cast<TaskDistributionController *>(&state()))
{
    setObjectName(QStringLiteral("taskDistribution"));
    rebuild();
}

// The base calls this between the mode buttons and the calendar. Without the right to read
// hearings there is no chip, and the row closes up.
void TaskDistribution::addControls(WrappingRow *row)
{
    if (!tasks_->hearingsReadable()) {
        return;
    }
    std::function<void(bool)> toggle;
    if (!tasks_->busy()) {
        // The argument is ignored and the controller's own value is flipped, so the result does
        // not depend on what the chip reports.
        toggle = [this](bool) { tasks_->setIncludeHearings(!tasks_->includeHearings()); };
    }
    auto *chip = shortcut_filter::shortcutFilter(
        inlineText(tasks_->arabic(), "إظهار الجلسات أيضًا", "Include hearings"), toggle,
        tasks_->includeHearings(), { .multiple = true }, row);
    chip->setObjectName(QStringLiteral("includeHearings"));
    row->add(chip);
}

void TaskDistribution::addBody(QVBoxLayout *column, QWidget *content)
{
    const bool arabic = tasks_->arabic();
    const RecordListModel &tasks = tasks_->tasks();
    // During a load the list may be empty only because the answer is not in yet, so the message
    // waits.
    if (tasks.rowCount() == 0 && !tasks_->busy()) {
        column->addWidget(plainLabel(
            inlineText(arabic, "لا توجد مهام مجدولة في الفترة المختارة", "No scheduled tasks in this period"),
            content, { .name = "empty", .role = TextRole::bodyMedium }));
    }
    for (int row = 0; row < tasks.rowCount(); ++row) {
        column->addWidget(itemCard(tasks.value(row, "title").toString(),
            subtitle(tasks.value(row, "date").toString(), tasks.value(row, "holder").toString()),
            tasks.value(row, "id").toString(), content));
    }
    // The hearings are an extra under the tasks and are left out until a load has ended, heading
    // included.
    if (!tasks_->includeHearings() || !tasks_->hearingsReadable() || tasks_->busy()) {
        return;
    }
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(plainLabel(inlineText(arabic, "جلسات الفترة المختارة", "Hearings in this period"),
        content, { .name = "hearingsHeading", .role = TextRole::titleSmall }));
    const RecordListModel &hearings = tasks_->hearings();
    if (hearings.rowCount() == 0) {
        column->addWidget(
            plainLabel(inlineText(arabic, "لا توجد جلسات في هذه الفترة", "No hearings in this period"),
                content, { .name = "noHearings", .role = TextRole::bodyMedium }));
    }
    // These cards carry no tick and no id: hearings are shown here to judge a lawyer's load around
    // the tasks, and cannot be assigned from this window.
    for (int index = 0; index < hearings.rowCount(); ++index) {
        auto *inner = new QWidget(content);
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new GlyphIcon(filledIcon("event"), 22, Theme::of(content).scheme.primary, inner));
        auto *texts = new QVBoxLayout;
        texts->addWidget(cutLabel(hearings.value(index, "title").toString(), inner,
            { .name = "itemTitle", .role = TextRole::titleSmall }));
        texts->addWidget(cutLabel(hearings.value(index, "subtitle").toString(), inner,
            { .name = "itemSubtitle", .role = TextRole::bodySmall }));
        row->addLayout(texts, 1);
        auto *card = new ReferenceCard(inner, false, false, {}, QMargins(12, 8, 12, 8), content);
        card->setObjectName(QStringLiteral("hearing"));
        column->addWidget(card);
    }
}

// Both lists count: one task and one hearing give 240 + 76 * 2 = 392. With hearings switched off,
// a load leaves their model empty and it adds nothing.
int TaskDistribution::contentHeight() const
{
    return heightFor(leastHeight, tasks_->tasks().rowCount() + tasks_->hearings().rowCount());
}

QString TaskDistribution::instruction() const
{
    return inlineText(tasks_->arabic(), "1. اختر المحامي   2. حدد المهام   3. اضغط موافق",
        "1. Choose lawyer   2. Select tasks   3. Confirm");
}

QString TaskDistribution::countLine() const
{
    const QString count = QString::number(tasks_->selected().size());
    if (tasks_->arabic()) {
        return QString::fromUtf8("المحدد: ") + count
            + QString::fromUtf8(" — الإسناد الجديد يستبدل المحامي الحالي للمهام المحددة فقط.");
    }
    return QStringLiteral("Selected: ") + count
        + QStringLiteral(". Only selected assignments will be replaced.");
}

namespace task_distribution {

// The parameters are taken by value because the coroutine goes on after its caller has moved on.
Task<bool> openTaskDistribution(QWidget *parent, PageContext context, bool arabic)
{
    auto *dialog = new TaskDistribution(context, arabic, parent);
    // Closing deletes the dialog, so only the result code is used after the wait, never the
    // pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and makes the dialog window-modal; the co_await below is what waits
    // for the answer.
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace task_distribution

} // namespace rarade

#include "moc_task_distribution.cpp"
