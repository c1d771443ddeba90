/*
 * Builds the employee affairs page as a fixed frame around a body that is rebuilt from the
 * controller's state. The constructor lays out the frame once, connects the controller's changed
 * signal to redraw, draws the first state and starts the load. Clicks go to the controller, which
 * changes its state and signals, and the signal brings redraw back here. The longer-lived panels
 * are taken out of the body column before it is cleared and placed again afterwards, so that order
 * must be kept.
 */
#include "app/administration/administration_page.h"

#include "app/administration/administration_page_controller.h"
#include "app/administration/administration_pager.h"
#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/leave_sections.h"
#include "app/administration/office_credentials.h"
#include "app/administration/own_salary.h"
#include "app/administration/work_attendance_history.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

// The layout installs itself on the holder, so the holder must not have one yet. Zero margins keep
// nested holders flush with the page's own column.
QVBoxLayout *holderColumn(QWidget *holder)
{
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

} // namespace

// The role is read once here: manager() and owner() decide whether chipsHolder_ and ownerRow_
// exist at all, and redraw later tests those pointers for null instead of asking for the role. The
// controller is a child of the page, so the raw pointer stays valid as long as the page lives.
AdministrationPage::AdministrationPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new AdministrationController(context, this))
{
    setObjectName(QStringLiteral("administrationPage"));
    const Theme &theme = Theme::of(this);
    AdministrationController &c = *controller_;
    QVBoxLayout *column = scrollingColumn(this, { .name = "administrationScroll", .sideways = false });

    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refreshAdministration"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 22, theme.scheme.primary));
    refresh_->setToolTip(c.context().text("تحديث", "Refresh"));
    refresh_->setAccessibleName(refresh_->toolTip());
    refresh_->setAutoRaise(true);
    connect(
        refresh_, &QToolButton::clicked, controller_, [controller = controller_] { controller->refresh(); });
    column->addWidget(new ReferencePageHeader(c.context().text("شؤون الموظفين", "Employee affairs"),
        c.manager() ? c.context().text("إدارة فريق المكتب ووثائقه", "Office team and credentials")
                    : c.context().text(
                        "الحضور والراتب والإجازات والشهادات", "Attendance, pay, leave and certificates"),
        filledIcon("groups"), refresh_, this));

    // Only the empty holder is made here; redraw puts the chips in.
    if (c.manager()) {
        chipsHolder_ = new QWidget(this);
        holderColumn(chipsHolder_);
        column->addWidget(chipsHolder_);
    }
    busy_ = rarade::busyBar(this, { .name = "administrationLoading", .thin = true });
    column->addWidget(busy_);
    error_ = tintedLabel(QString(), Tint::error, this, { .name = "administrationError" });
    column->addWidget(error_);

    if (c.owner()) {
        // Wrapped: three buttons side by side are wider than a phone.
        auto *row = new WrappingRow(8, this);
        ownerRow_ = row;
        ownerRow_->setObjectName(QStringLiteral("ownerAttendance"));
        choose_ = new QPushButton(c.context().text("اختر موظفًا لعرض دوامه", "Select employee attendance"));
        choose_->setObjectName(QStringLiteral("chooseAttendance"));
        connect(choose_, &QPushButton::clicked, controller_,
            [controller = controller_] { controller->chooseAttendanceEmployee(); });
        // Made without text, because the label depends on which view is on; redraw sets it.
        officeView_ = new QPushButton;
        officeView_->setObjectName(QStringLiteral("officeViewToggle"));
        connect(officeView_, &QPushButton::clicked, controller_,
            [controller = controller_] { controller->toggleOfficeView(); });
        showMine_ = new QPushButton(c.context().text("عرض دوامي", "Show my attendance"));
        showMine_->setObjectName(QStringLiteral("showMyAttendance"));
        connect(showMine_, &QPushButton::clicked, controller_,
            [controller = controller_] { controller->showMyAttendance(); });
        row->add(choose_);
        row->add(officeView_);
        row->add(showMine_);
        column->addWidget(ownerRow_);
    }

    dynamic_ = new QWidget(this);
    dynamicColumn_ = holderColumn(dynamic_);
    column->addWidget(dynamic_);
    // The stretch takes up spare height, so a short body stays at the top instead of being spread
    // out.
    column->addStretch(1);

    // Connected before load() starts, so no change the load signals is missed. The direct redraw()
    // fills the body for the state before any answer.
    connect(controller_, &PageController::changed, this, &AdministrationPage::redraw);
    redraw();
    controller_->load();
}

// Walks the layout, not the child widgets, so the names come in the order on screen and panels
// taken out of the column are not listed.
QStringList AdministrationPage::shownSections() const
{
    QStringList names;
    for (int i = 0; i < dynamicColumn_->count(); ++i) {
        // A piece just placed shows on the next turn of the loop; only one hidden on purpose is left out.
        QWidget *piece = dynamicColumn_->itemAt(i)->widget();
        // A section added by the redraw just now is hidden but nobody has called show or hide on
        // it, so it counts. A panel after setVisible(false) is hidden and carries the explicit
        // flag, so it is skipped.
        if (piece && (!piece->isHidden() || !piece->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
            names << piece->objectName();
        }
    }
    return names;
}

// Runs on every changed signal, several times within one manager load, so it must give the same
// result when repeated. The frame is updated in place; the body column is emptied and filled
// again.
void AdministrationPage::redraw()
{
    AdministrationController &c = *controller_;
    const bool staffSection = c.section() == AdministrationController::staffSection;
    refresh_->setEnabled(!c.loading());
    busy_->setVisible(c.loading());
    error_->setVisible(c.error().has_value());
    error_->setText(c.error().value_or(QString()));
    // The chips are replaced, not updated, so the marked one follows the controller's current
    // section.
    if (chipsHolder_) {
        retireAll(chipsHolder_->layout());
        chipsHolder_->layout()->addWidget(chips(chipsHolder_));
    }
    if (ownerRow_) {
        ownerRow_->setVisible(staffSection);
        officeView_->setText(c.officeView()
                ? c.context().text("الكشف الفردي", "Individual report")
                : c.context().text("دوام المكتب اليومي", "Office attendance by day"));
        // Going back to the own attendance means something only when an employee is chosen, and
        // the individual panel is out of sight while the office view is on.
        showMine_->setVisible(!c.officeView() && c.chosenEmployee().has_value());
    }

    // The panels are taken out before the rest goes, and put back in their places.
    for (QWidget *panel : { history_, static_cast<QWidget *>(attendance_), static_cast<QWidget *>(salary_),
             static_cast<QWidget *>(achievements_) }) {
        // removeWidget takes the panel out of the layout only. It stays a child of dynamic_ and
        // the member pointer stays valid. Panels not made yet are null.
        if (panel) {
            dynamicColumn_->removeWidget(panel);
        }
    }
    retireAll(dynamicColumn_);
    // Without a place in the layout the panels would still be visible children of dynamic_, drawn
    // at their last position over the credentials, so they are hidden explicitly here.
    if (!staffSection) {
        for (QWidget *panel : { history_, static_cast<QWidget *>(attendance_),
                 static_cast<QWidget *>(salary_), static_cast<QWidget *>(achievements_) }) {
            if (panel) {
                panel->hide();
            }
        }
        dynamicColumn_->addWidget(credentialSection(c, dynamic_));
        return;
    }
    // Placed first, so the panels stand above the metrics, the leave section and the manager's
    // lists.
    placePanels();
    if (c.manager() && !c.loading()) {
        dynamicColumn_->addWidget(metrics(dynamic_));
    }
    dynamicColumn_->addWidget(ownLeaveSection(c, dynamic_));
    if (c.manager()) {
        dynamicColumn_->addWidget(employeesSection(dynamic_));
        dynamicColumn_->addWidget(staffRequestsSection(c, dynamic_));
        dynamicColumn_->addWidget(holidaysSection(c, dynamic_));
    }
}

// Expects redraw to have taken the panels out of the column already, then appends those that exist
// in a fixed order: history, attendance, salary, achievements.
void AdministrationPage::placePanels()
{
    AdministrationController &c = *controller_;
    const bool officeView = c.owner() && c.officeView();
    // The office's history lives while the view is on.
    if (officeView && !history_) {
        auto *history = new WorkAttendanceHistory(context_);
        history_ = new ReferenceSection(c.context().text("دوام الموظفين", "Employee attendance"),
            filledIcon("schedule"), history, {}, nullptr, false, dynamic_);
        history_->setObjectName(QStringLiteral("officeAttendance"));
    } else if (!officeView && history_) {
        // Clearing the pointer makes the next switch to the office view build a new section, and
        // lets officeAttendance() return null meanwhile.
        retire(history_);
        history_ = nullptr;
    }
    if (history_) {
        // The section may have been hidden by a visit to the credentials, so it has to be shown
        // again.
        history_->show();
        dynamicColumn_->addWidget(history_);
    }
    // The panels below are made once and kept: a reload of the hub reads none of them again.
    const bool attendance = !officeView && (c.hasOwnRecord() || c.chosenEmployee());
    // Empty when nobody is chosen, which asks the panel for the user's own attendance.
    const std::optional<QString> employee = c.chosenEmployeeId();
    if (attendance && !attendance_) {
        attendance_ = new EmployeeAttendancePanel(context_, employee, dynamic_);
        attendanceOf_ = employee;
    } else if (attendance && employee != attendanceOf_) {
        // Called only on a real change. With employee "7" shown, a reload compares "7" with "7"
        // and leaves the panel alone; going back to the own attendance compares an empty id with
        // "7" and switches it once. While the panel is not wanted the id is left as it was and
        // catches up when it is next shown.
        attendance_->setEmployeeId(employee);
        attendanceOf_ = employee;
    }
    if (c.hasOwnRecord() && !salary_) {
        salary_ = new OwnSalaryPanel(context_, dynamic_);
    }
    if (c.hasOwnRecord() && !achievements_) {
        achievements_ = new EmployeeAchievementsPanel(context_, std::nullopt, dynamic_);
    }
    // Each panel is paired with its own condition. setVisible also undoes the hide() done for the
    // credentials, and a panel whose condition no longer holds is kept but hidden.
    const std::pair<QWidget *, bool> panels[] = {
        { attendance_, attendance },
        { salary_, c.hasOwnRecord() },
        { achievements_, c.hasOwnRecord() },
    };
    for (const auto &[panel, shown] : panels) {
        if (panel) {
            panel->setVisible(shown);
            dynamicColumn_->addWidget(panel);
        }
    }
}

QWidget *AdministrationPage::chips(QWidget *parent)
{
    AdministrationController &c = *controller_;
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("sectionChips"));
    const std::pair<QString, IconGlyph> choices[] = {
        { c.context().text("الموظفون والإجازات", "Employees and leave"), filledIcon("groups") },
        { c.context().text("تراخيص المكتب", "Office licenses"), filledIcon("verified") },
        { c.context().text("بطاقات المحامين", "Lawyer cards"), filledIcon("badge") },
    };
    // The index is also the section number given to setSection, so the order of choices must match
    // the controller's section constants.
    for (int section = 0; section < 3; ++section) {
        auto *chip
            = new ReferenceChoice(choices[section].first, choices[section].second, c.section() == section,
                [controller = controller_, section](bool) { controller->setSection(section); });
        chip->setObjectName(QStringLiteral("sectionChip%1").arg(section));
        row->add(chip);
    }
    return row;
}

// The first two tiles use the totals from the server's answers, not the rows on the current page:
// 45 employees read as 45 even when the page holds fewer. The third counts the credential rows
// held.
QWidget *AdministrationPage::metrics(QWidget *parent)
{
    AdministrationController &c = *controller_;
    auto *tiles = new ReferenceMetrics(
        {
            { c.context().text("الموظفون", "Employees"), QString::number(c.employeesTotal()),
                filledIcon("groups") },
            { c.context().text("طلبات الإجازة", "Leave requests"), QString::number(c.requestsTotal()),
                filledIcon("event_note") },
            { c.context().text("التراخيص والبطاقات", "Credentials"),
                QString::number(c.credentials().rowCount()), filledIcon("verified") },
        },
        parent);
    tiles->setObjectName(QStringLiteral("hubMetrics"));
    return tiles;
}

QWidget *AdministrationPage::employeesSection(QWidget *parent)
{
    AdministrationController &c = *controller_;
    auto *body = new QWidget(parent);
    QVBoxLayout *column = holderColumn(body);
    const RecordListModel &employees = c.employees();
    if (employees.rowCount() == 0) {
        column->addWidget(
            plainLabel(c.context().text("لا يوجد موظفون في هذا العرض", "No employees in this view"), body,
                "noEmployees"));
    } else {
        std::vector<ReferenceTableRow> rows;
        for (int row = 0; row < employees.rowCount(); ++row) {
            // Looks the column up by key, so the model's columns can be reordered without touching
            // this table. The references are used only within this turn of the loop.
            const auto cell = [&employees, row](const char *key) {
                return textPiece(employees.cell(row, employees.columnOf(key)).toString());
            };
            // Drawn mirrored in a right-to-left row: it points the way the profile opens.
            const PieceBuilder arrow = [](QWidget *cellParent) -> QWidget * {
                return new GlyphIcon(
                    filledIcon("chevron_right"), 20, Theme::of(cellParent).scheme.primary, cellParent);
            };
            // The handler keeps the row number, and openEmployee looks up the id on the click.
            // That matches because the controller signals changed right after each reset of the
            // employees, which rebuilds this table from the new rows.
            rows.push_back({ .key = employees.value(row, "id").toString(),
                .cells = { cell("name"), cell("job_title"), cell("annual_leave_days"), arrow },
                .onSelect = [controller = controller_, row](bool) { controller->openEmployee(row); } });
        }
        auto *table = new ReferenceTable(
            {
                { textPiece(c.context().text("الموظف", "Employee")) },
                { textPiece(c.context().text("المسمى الوظيفي", "Job title")) },
                { textPiece(c.context().text("الإجازة السنوية", "Annual leave")) },
                { textPiece(c.context().text("الملف", "Profile")) },
            },
            std::move(rows), 640, body);
        table->setObjectName(QStringLiteral("employeesTable"));
        column->addWidget(table);
    }
    // Left empty during a load, so the pager has no handler with which to start another.
    std::function<void(int)> onPage;
    if (!c.loading()) {
        onPage = [controller = controller_](int page) { controller->setEmployeesPage(page); };
    }
    auto *pager
        = new ReferencePager(c.employeesPage(), c.employeesTotal(), std::move(onPage), c.arabic(), body);
    pager->setObjectName(QStringLiteral("employeesPager"));
    column->addWidget(pager);

    auto *actions = new QWidget(parent);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto *add = new QPushButton(c.context().text("إضافة موظف", "Add employee"), actions);
    add->setObjectName(QStringLiteral("addEmployee"));
    // Matches the check in the controller's addEmployee, which ignores the call during a load.
    add->setEnabled(!c.loading());
    connect(
        add, &QPushButton::clicked, controller_, [controller = controller_] { controller->addEmployee(); });
    row->addWidget(add);
    // Narrower than the rest of this section: the HR role sees the employees but not the policy
    // button.
    if (c.owner()) {
        auto *policy = new QPushButton(c.context().text("سياسة الإجازات", "Leave policy"), actions);
        policy->setObjectName(QStringLiteral("leavePolicy"));
        policy->setEnabled(!c.loading());
        connect(policy, &QPushButton::clicked, controller_,
            [controller = controller_] { controller->policyDialog(); });
        row->addWidget(policy);
    }
    auto *section = new ReferenceSection(c.context().text("موظفو المكتب", "Office employees"),
        filledIcon("badge"), body,
        c.context().text("اختر الموظف لعرض ملفه وبياناته والراتب والإجازات",
            "Open an employee to view profile, salary and leave"),
        actions, false, parent);
    section->setObjectName(QStringLiteral("officeEmployees"));
    return section;
}

} // namespace rarade

#include "moc_administration_page.cpp"
