/*
 * Draws the controller's state and salary lines and holds no salary data of its own. The
 * constructor builds the widgets once, and from then on every change signal leads to refreshState,
 * which sets the busy bar and the message and rebuilds the lines from scratch. The refresh button
 * only asks the controller to load, and the result comes back through that same signal.
 */
#include "app/administration/own_salary.h"

#include "app/administration/employee_attendance.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
OwnSalaryPanel::OwnSalaryPanel(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OwnSalaryController(context, this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("ownSalary"));
    refresh_ = attendanceIconButton(
        this, "refreshSalary", "refresh", inlineText(arabic, "تحديث الراتب", "Refresh salary"));
    // The controller itself, not `this`: see EmployeeProfilePage::writeButton.
    connect(refresh_, &QToolButton::clicked, controller_, [c = controller_] { c->load(); });

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    busy_ = rarade::busyBar(body, { .name = "salaryLoading", .thin = true });
    column->addWidget(busy_);
    message_ = plainLabel(QString(), body, "salaryMessage");
    column->addWidget(message_);
    lines_ = new QWidget(body);
    linesColumn_ = new QVBoxLayout(lines_);
    linesColumn_->setContentsMargins(0, 0, 0, 0);
    linesColumn_->setSpacing(4);
    column->addWidget(lines_);

    auto *section = new ReferenceSection(inlineText(arabic, "تفاصيل راتبي", "My salary breakdown"),
        filledIcon("account_balance_wallet"), body, std::nullopt, refresh_, false, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);

    // Connected before the load so that its first signal is not missed. The direct call in between
    // draws the state as it is before any loading.
    connect(controller_, &PageController::changed, this, &OwnSalaryPanel::refreshState);
    refreshState();
    controller_->load();
}

// Each line yields two entries, the label and then the amount. A basic salary, one allowance,
// gross, deduction and net make five lines and so ten entries.
QStringList OwnSalaryPanel::lines() const
{
    QStringList texts;
    for (QLabel *label : lines_->findChildren<QLabel *>()) {
        texts.append(label->text());
    }
    return texts;
}

void OwnSalaryPanel::refreshState()
{
    using Status = PageController::Status;
    const bool arabic = context_.isArabic();
    const OwnSalaryController &c = *controller_;
    const Status status = c.state().status;
    // Idle counts as busy, since at that point nothing has been loaded yet.
    busy_->setVisible(status == Status::loading || status == Status::idle);
    // A salary not recorded is a successful answer, not a failure, so it gets its own muted text
    // and no error colour.
    const bool unrecorded = status == Status::loaded && !c.recorded();
    message_->setVisible(status == Status::failed || unrecorded);
    message_->setText(unrecorded
            ? inlineText(arabic, "لم تُسجل تفاصيل الراتب بعد.", "Salary details have not been recorded yet.")
            : c.state().failure);
    tint(message_, status == Status::failed ? Tint::error : Tint::muted);
    // The old lines must go first: this method runs several times in the course of a load, and the
    // lines would otherwise pile up.
    retireAll(linesColumn_);
    lines_->setVisible(status == Status::loaded && c.recorded());
    for (const auto &[label, amount] : c.lines()) {
        auto *line = new QWidget(lines_);
        auto *across = new QHBoxLayout(line);
        across->setContentsMargins(0, 0, 0, 0);
        across->addWidget(plainLabel(label, line, "salaryLabel"), 1);
        // The amount keeps its digits in order inside an Arabic line.
        across->addWidget(
            plainLabel(writtenNumbers(amount, arabic), line, { .name = "salaryAmount", .wrap = false }));
        linesColumn_->addWidget(line);
    }
}

} // namespace rarade

#include "moc_own_salary.cpp"
