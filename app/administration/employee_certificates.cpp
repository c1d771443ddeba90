/*
 * Shows the certificates of one employee, or of the signed-in user, as a column of lines with a
 * loading bar, retry button, error text, empty text and pager. The panel keeps no records itself:
 * clicks go to the controller, and results come back through two signals. New rows make fillRows()
 * build the lines again, and a new state makes refreshState() decide what is visible and enabled.
 * The lines' widgets are looked up later by object name, so the names given in fillRows() must
 * match those lookups.
 */
#include "app/administration/employee_certificates.h"

#include "app/administration/employee_file_seams.h"
#include "app/net/api/api.h"
#include "app/offline/local_files_io.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
// The controller is created first, as a child of the panel, because the body below asks it for the
// mode and calls it from the clicks.
EmployeeAchievementsPanel::EmployeeAchievementsPanel(
    const PageContext &context, std::optional<QString> employeeId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeAchievementsController(context, std::move(employeeId), this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("employeeAchievements"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    busy_ = rarade::busyBar(body, { .name = "achievementsLoading", .thin = true });
    column->addWidget(busy_);
    retry_ = new QPushButton(
        inlineText(arabic, "تعذر تحميل الشهادات. أعد المحاولة.", "Could not load certificates. Retry."),
        body);
    retry_->setObjectName(QStringLiteral("retryAchievements"));
    retry_->setFlat(true);
    // No page is given, so the controller reads the same page again instead of going back to the
    // first.
    connect(retry_, &QPushButton::clicked, this, [this] { controller_->refresh(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);
    error_ = tintedLabel(QString(), Tint::error, body, { .name = "achievementsError" });
    column->addWidget(error_);
    empty_ = plainLabel(
        inlineText(arabic, "لا توجد شهادات أو إنجازات مسجلة.", "No certificates or achievements."), body,
        "noAchievements");
    column->addWidget(empty_);
    rows_ = new QWidget(body);
    rowsColumn_ = new QVBoxLayout(rows_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(6);
    column->addWidget(rows_);
    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), body);
    pager_->setObjectName(QStringLiteral("achievementsPager"));
    // The number is not checked here: refreshState() disables Previous on page 1 and Next when no
    // more pages follow.
    connect(pager_, &Pager::previousClicked, this, [this] { controller_->refresh(controller_->page() - 1); });
    connect(pager_, &Pager::nextClicked, this, [this] { controller_->refresh(controller_->page() + 1); });
    column->addWidget(pager_);

    // Made before the section, which is handed the button. In employee mode add_ stays null, so
    // later uses must test it.
    if (controller_->ownMode()) {
        add_ = new QPushButton(inlineText(arabic, "إضافة", "Add"), this);
        add_->setObjectName(QStringLiteral("addAchievement"));
        connect(add_, &QPushButton::clicked, this, [this] { controller_->add(); });
    }
    auto *section
        = new ReferenceSection(inlineText(arabic, "الشهادات والإنجازات", "Certificates and achievements"),
            filledIcon("badge"), body, std::nullopt, add_, false, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);

    connect(controller_, &PageController::changed, this, &EmployeeAchievementsPanel::refreshState);
    connect(&controller_->items(), &RecordListModel::rowsChanged, this, &EmployeeAchievementsPanel::fillRows);
    // Before the first answer this leaves the loading bar visible and hides the retry button,
    // texts, rows and pager.
    refreshState();
    // Comes after the connections because a read runs at once up to its first wait and may already
    // signal a change.
    controller_->refresh(1);
}

QStringList EmployeeAchievementsPanel::titles() const
{
    QStringList texts;
    for (QLabel *label : rows_->findChildren<QLabel *>(QStringLiteral("achievementTitle"))) {
        texts.append(label->text());
    }
    return texts;
}

// Empty in employee mode. In own mode each line has one such button, so the position in the list
// is also the row.
std::vector<QToolButton *> EmployeeAchievementsPanel::attachButtons() const
{
    const auto found = rows_->findChildren<QToolButton *>(QStringLiteral("attachAchievement"));
    return { found.begin(), found.end() };
}

// The position here is not the row: if only rows 0 and 2 have a file, the second button belongs to
// row 2.
std::vector<QToolButton *> EmployeeAchievementsPanel::saveButtons() const
{
    const auto found = rows_->findChildren<QToolButton *>(QStringLiteral("saveAchievement"));
    return { found.begin(), found.end() };
}

// Works everything out from the controller's present state and remembers nothing, so repeated
// calls do no harm and their order does not matter.
void EmployeeAchievementsPanel::refreshState()
{
    using Status = PageController::Status;
    const Status status = controller_->state().status;
    const bool loaded = status == Status::loaded;
    const bool busy = controller_->busy();
    busy_->setVisible(status == Status::loading || status == Status::idle);
    retry_->setVisible(status == Status::failed);
    error_->setText(controller_->error().value_or(QString()));
    // The error text belongs to a failed action on a loaded page; a failed load shows the retry
    // button instead.
    error_->setVisible(loaded && controller_->error().has_value());
    empty_->setVisible(loaded && controller_->items().rowCount() == 0);
    rows_->setVisible(loaded);
    pager_->setVisible(loaded && controller_->pagerShown());
    // The server tells only whether more pages follow, so there is no total to pass.
    pager_->setPage(controller_->page(), std::nullopt);
    pager_->setAllowed(controller_->page() > 1, controller_->hasMore());
    if (add_) {
        add_->setEnabled(!busy);
    }
    // Blocks the attach and save buttons of the lines while an action runs; the controller ignores
    // such clicks as well.
    for (QToolButton *button : rows_->findChildren<QToolButton *>()) {
        button->setEnabled(!busy);
    }
}

// Rebuilds the lines from nothing, so each button's captured row number agrees with the model's
// current rows.
void EmployeeAchievementsPanel::fillRows()
{
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately; deleting the item alone would leave the old line on screen.
    while (QLayoutItem *item = rowsColumn_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            retire(row);
        }
        delete item;
    }
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    const RecordListModel &items = controller_->items();
    const int titleColumn = items.columnOf("title");
    const int dateColumn = items.columnOf("attained_on");
    for (int row = 0; row < items.rowCount(); ++row) {
        auto *line = new QWidget(rows_);
        auto *across = new QHBoxLayout(line);
        across->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(items.cell(row, titleColumn).toString(),
            theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), line,
            { .name = "achievementTitle" }));
        texts->addWidget(plainLabel(
            writtenNumbers(items.cell(row, dateColumn).toString(), arabic), line, "achievementDate"));
        across->addLayout(texts, 1);
        // Captures by reference because it is called only within this pass of the loop. The click
        // handler outlives the pass and therefore copies the row and the action, a pointer to one
        // of the controller's methods.
        const auto button = [&](const char *name, const char *icon, QString tip, auto action) {
            auto *tool = new QToolButton(line);
            tool->setObjectName(QString::fromLatin1(name));
            tool->setIcon(glyphIcon(filledIcon(icon), 20, theme.scheme.primary));
            tool->setToolTip(tip);
            tool->setAutoRaise(true);
            // The controller itself, not `this`: see EmployeeProfilePage::writeButton.
            connect(tool, &QToolButton::clicked, controller_,
                [controller = controller_, row, action] { (controller->*action)(row); });
            across->addWidget(tool);
        };
        if (controller_->ownMode()) {
            button("attachAchievement", "attach_file", inlineText(arabic, "إرفاق ملف", "Attach a file"),
                &EmployeeAchievementsController::attach);
        }
        // Independent of the mode: an own row with a file gets both buttons, an employee's row
        // without one gets neither.
        if (items.value(row, "has_attachment").toBool()) {
            button("saveAchievement", "download", inlineText(arabic, "حفظ المرفق", "Save attachment"),
                &EmployeeAchievementsController::saveAttachment);
        }
        rowsColumn_->addWidget(line);
    }
    // New buttons start out enabled and the row count may have changed, so the busy state and the
    // empty text are applied again.
    refreshState();
}

} // namespace rarade

#include "moc_employee_certificates.cpp"
