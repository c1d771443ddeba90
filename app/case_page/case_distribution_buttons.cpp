/*
 * Registers hooks that build buttons whenever the page fills its header, task rows and document
 * cards. The two reassign hooks share one access record, so the question whether the user may
 * reassign is put once, and an answer that comes after the draw causes another. The assign hooks
 * ask the controller at each draw instead. A click starts a coroutine on the page that waits for
 * the assignment flow and loads the case again when it reports success and the controller is still
 * shown.
 */
#include "app/case_page/case_distribution_buttons.h"

#include "app/case_page/case_distribution.h"
#include "app/case_page/case_page.h"
#include "app/case_page/case_work_assignment.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace rarade::case_distribution {
namespace {

// Whether this page's user may reassign: asked once, at the first draw of the loaded case.
struct ReassignmentAccess {
    // Set before the question goes out and not cleared afterwards, so a failed question is not
    // repeated by later draws.
    bool asked = false;
    // Empty until an answer comes; empty and false both keep the buttons hidden.
    std::optional<bool> granted;
    // While a draw runs, an answer that comes at once is drawn by that draw.
    bool drawing = false;
};

// Holds the record by shared pointer, so a late answer has a place to land even if the hooks are
// gone. Only an answer that arrives after the draw emits changed(), which lets the buttons appear.
Task<> askAccess(std::shared_ptr<ReassignmentAccess> access, CasePageController *controller)
{
    const bool granted
        = co_await canReassignCaseWork(controller->context().session(), controller->abortSignal());
    access->granted = granted;
    if (!access->drawing) {
        Q_EMIT controller->changed();
    }
}

// False while no case is loaded: the facts are read only with a record at hand.
bool sharedReadOnly(const CasePageController &controller)
{
    return controller.caseRecord() && controller.facts().sharedReadOnly;
}

// Both parameters name the same object: the reference reads its state, while the pointer is moved
// into the coroutine to keep it alive.
bool mayReassign(CasePage &page, ReassignmentAccess &access, std::shared_ptr<ReassignmentAccess> shared)
{
    CasePageController &controller = page.controller();
    if (!controller.caseRecord() || sharedReadOnly(controller)) {
        return false;
    }
    if (!access.asked) {
        // Both flags are set before run(), as the coroutine may finish inside that call. For the
        // office owner no request is needed, so the answer can be there for the return below.
        access.asked = true;
        access.drawing = true;
        // A failure is no answer: the buttons stay hidden and nothing is said.
        controller.run(askAccess(std::move(shared), &controller), [](const ApiFailure &) {});
        access.drawing = false;
    }
    return access.granted == true;
}

// Without a task id the case itself moves. The controller is asked whether it is shown only after
// the wait, since the user may have left the page meanwhile.
Task<> reassignThenReload(CasePageController *controller, std::optional<QString> taskId)
{
    const bool saved = co_await reassignCaseWork(*controller, controller->caseId(), std::move(taskId));
    if (saved && controller->shown()) {
        co_await controller->load();
    }
}

Task<> assignThenReload(CasePageController *controller, std::optional<Json> document)
{
    const bool sent = co_await case_work_assignment::assignCaseWork(
        *controller, controller->caseId(), std::move(document));
    if (sent && controller->shown()) {
        co_await controller->load();
    }
}

QPushButton *reassignButton(CasePage &page, QWidget *parent, std::optional<QString> taskId)
{
    const CasePageController &controller = page.controller();
    auto *button
        = new QPushButton(glyphIcon(filledIcon("swap_horiz"), 18, page.context().theme().scheme.primary),
            controller.context().text("إعادة إسناد", "Reassign"), parent);
    // The header button has no task, so the case id makes its name.
    button->setObjectName(QStringLiteral("reassign-") + taskId.value_or(controller.caseId()));
    setButtonVariant(button, "outlined");
    // The page is the connection's context: once it is destroyed the lambda, which holds a
    // reference to it, is not called.
    QObject::connect(button, &QPushButton::clicked, &page,
        [&page, taskId] { page.run(reassignThenReload(&page.controller(), taskId)); });
    return button;
}

} // namespace

void addReassignButtons(CasePageSeams &seams)
{
    auto access = std::make_shared<ReassignmentAccess>();
    seams.headerButtons.push_back([access](CasePage &page, CasePlace &place) {
        if (mayReassign(page, *access, access)) {
            place.add(reassignButton(page, place.parent(), std::nullopt));
        }
    });
    seams.taskRow.push_back([access](CasePage &page, const RecordListModel &rows, int row, CasePlace &place) {
        // These rows drop out before the access check, so they never cause the question to be
        // asked.
        const QString id = rows.value(row, "id").toString();
        if (id.isEmpty() || rows.value(row, "status").toString() == u"completed") {
            return;
        }
        if (mayReassign(page, *access, access)) {
            place.add(reassignButton(page, place.parent(), id));
        }
    });
}

void addAssignButtons(CasePageSeams &seams)
{
    seams.headerButtons.push_back([](CasePage &page, CasePlace &place) {
        if (!page.controller().canAssignCaseWork()) {
            return;
        }
        CasePageController &controller = page.controller();
        auto *button = new QPushButton(
            glyphIcon(filledIcon("assignment_ind"), 18, page.context().theme().scheme.primary),
            controller.context().text("تكليف محامٍ", "Assign a lawyer"), place.parent());
        button->setObjectName(QStringLiteral("assign-case-lawyer"));
        setButtonVariant(button, "outlined");
        QObject::connect(button, &QPushButton::clicked, &page,
            [&page] { page.run(assignThenReload(&page.controller(), std::nullopt)); });
        place.add(button);
    });
    seams.documentCard.push_back([](CasePage &page, const RecordListModel &rows, int row, CasePlace &place) {
        const Json &document = rows.record(row);
        if (!page.controller().canAssignCaseWork() || !case_work_assignment::assignable(document)) {
            return;
        }
        const QString tip
            = page.controller().context().text("تكليف محامٍ بهذا المستند", "Assign this document to a lawyer");
        auto *button = new QToolButton(place.parent());
        button->setObjectName(QStringLiteral("assign-case-document-") + rows.value(row, "id").toString());
        button->setIcon(
            glyphIcon(filledIcon("assignment_ind"), 20, page.context().theme().paletteOrDefault().ink()));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoRaise(true);
        // The capture copies the record, so the click does not depend on the model still holding
        // this row.
        QObject::connect(button, &QToolButton::clicked, &page,
            [&page, document] { page.run(assignThenReload(&page.controller(), document)); });
        place.add(button);
    });
}

} // namespace rarade::case_distribution
