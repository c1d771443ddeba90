/*
 * Builds each section as a fresh widget tree from what the controller holds at the moment of the
 * call. The text, the enabled buttons and the page shown are fixed then, so a change in the
 * controller shows only once the section is built again. Data flows one way, from the controller's
 * record models through a row builder into labels. Control flows back through the click handlers,
 * which call the controller and change no widget themselves.
 */
#include "app/administration/leave_sections.h"

#include "app/administration/administration_page_controller.h"
#include "app/administration/administration_pager.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

// One row of a leave or holiday list: its title over its detail, and the row's buttons at its end.
QWidget *leaveRow(const QString &title, const QString &detail, bool arabic, QWidget *parent,
    const std::function<void(QWidget *, QHBoxLayout *)> &buttons = {})
{
    // The texts take all the spare width through their stretch of 1, which pushes whatever the
    // callback adds to the far end of the line. An empty callback leaves a row of texts alone.
    auto *body = new QWidget(parent);
    auto *line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(
        writtenNumbers(title, arabic), body, { .name = "rowTitle", .role = TextRole::titleSmall }));
    texts->addWidget(plainLabel(writtenNumbers(detail, arabic), body, "rowDetail"));
    line->addLayout(texts, 1);
    if (buttons) {
        buttons(body, line);
    }
    // The list raises each row itself.
    return body;
}

// The rows of a model's title and detail columns, 20 at a time.
QWidget *modelRows(const RecordListModel &model, const char *title, const char *detail, bool arabic,
    std::function<void(int row, QWidget *, QHBoxLayout *)> buttons = {})
{
    // The model is captured by reference and the two column keys as bare pointers, because rows
    // are built on demand after this function has returned. The model must therefore outlive the
    // list, and the keys should be string literals.
    const auto builder = [&model, title, detail, arabic, buttons](int row, QWidget *parent) {
        std::function<void(QWidget *, QHBoxLayout *)> rowButtons;
        // The wrapper is made only round a real callback. A lambda round an empty one would itself
        // count as set, pass the test in leaveRow and throw std::bad_function_call when called.
        if (buttons) {
            rowButtons = [buttons, row](QWidget *body, QHBoxLayout *line) { buttons(row, body, line); };
        }
        return leaveRow(model.cell(row, model.columnOf(title)).toString(),
            model.cell(row, model.columnOf(detail)).toString(), arabic, parent, rowButtons);
    };
    return new PagedResultRows(model.rowCount(), quintptr(&model), builder);
}

// Gives back the body and, through the second argument, the layout to fill. That pointer is
// written without a check, so it must not be null. The body owns the layout.
QWidget *column(QWidget *parent, QVBoxLayout **layout)
{
    auto *body = new QWidget(parent);
    *layout = new QVBoxLayout(body);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(8);
    return body;
}

} // namespace

QWidget *ownLeaveSection(AdministrationController &controller, QWidget *parent)
{
    const bool arabic = controller.arabic();
    QVBoxLayout *layout = nullptr;
    QWidget *body = column(parent, &layout);
    // The test is whether a message is present, not whether it has text. The reference keeps even
    // a temporary result alive to the end of the block.
    if (const std::optional<QString> &message = controller.ownMessage()) {
        layout->addWidget(plainLabel(*message, body, "ownMessage"));
    }
    // Stays null for a member without an own record, and the section is then given no button. Such
    // a member sees at most the message: the metrics, the list and the button all sit inside the
    // next block.
    QPushButton *request = nullptr;
    if (controller.hasOwnRecord()) {
        const AdministrationController::Balance balance = controller.balance();
        layout->addWidget(new ReferenceMetrics({
            { controller.context().text("الرصيد المستحق", "Entitlement"), balance.entitlement,
                filledIcon("event_available") },
            { controller.context().text("المستخدم", "Used"), balance.used, filledIcon("event_busy") },
            { controller.context().text("المتبقي", "Remaining"), balance.remaining,
                filledIcon("event_note") },
        }));
        const RecordListModel &leaves = controller.ownLeaves();
        // An empty list adds nothing here, while the two other sections put a text in its place.
        if (leaves.rowCount() > 0) {
            layout->addWidget(modelRows(leaves, "title", "detail", arabic));
        }
        request = new QPushButton(controller.context().text("طلب إجازة", "Request leave"));
        request->setObjectName(QStringLiteral("requestLeave"));
        request->setEnabled(!controller.loading());
        QObject::connect(request, &QPushButton::clicked, &controller,
            [controller = &controller] { controller->request(); });
    }
    auto *section
        = new ReferenceSection(controller.context().text("رصيدي وطلباتي", "My balance and requests"),
            filledIcon("date_range"), body, {}, request, false, parent);
    section->setObjectName(QStringLiteral("ownLeave"));
    return section;
}

// Everyone given this section sees the rows and the pager, but the decision buttons need both an
// owner and a pending request. With three rows of which only the second is pending, the owner gets
// two buttons on that row and none on the others.
QWidget *staffRequestsSection(AdministrationController &controller, QWidget *parent)
{
    const bool arabic = controller.arabic();
    QVBoxLayout *layout = nullptr;
    QWidget *body = column(parent, &layout);
    const RecordListModel &requests = controller.staffRequests();
    if (requests.rowCount() == 0) {
        layout->addWidget(
            plainLabel(controller.context().text("لا توجد طلبات في هذا العرض", "No requests in this view"),
                body, "noRequests"));
    } else {
        // Left empty for anyone but the owner, which modelRows takes to mean rows without buttons.
        std::function<void(int, QWidget *, QHBoxLayout *)> buttons;
        if (controller.owner()) {
            buttons = [controller = &controller](int row, QWidget *rowBody, QHBoxLayout *line) {
                if (!controller->staffRequests().value(row, "pending").toBool()) {
                    return;
                }
                const Theme &theme = Theme::of(rowBody);
                // True comes first, so approval stands before rejection in the line.
                for (const bool approve : { true, false }) {
                    auto *button = new QToolButton(rowBody);
                    button->setObjectName(
                        approve ? QStringLiteral("approveLeave") : QStringLiteral("rejectLeave"));
                    button->setIcon(glyphIcon(filledIcon(approve ? "check_circle" : "cancel"), 22,
                        approve ? theme.scheme.primary : theme.scheme.error));
                    const QString tip = approve ? controller->context().text("موافقة", "Approve")
                                                : controller->context().text("رفض", "Reject");
                    button->setToolTip(tip);
                    button->setAccessibleName(tip);
                    button->setAutoRaise(true);
                    // The click carries the row's number, not the record's id, so the rows must be
                    // rebuilt whenever the model's content or order changes.
                    QObject::connect(button, &QToolButton::clicked, controller,
                        [controller, row, approve] { controller->decide(row, approve); });
                    line->addWidget(button);
                }
            };
        }
        layout->addWidget(modelRows(requests, "title", "detail", arabic, std::move(buttons)));
    }
    // Left empty during a load, so the pager has no way to ask for another page until the section
    // is built again after it.
    std::function<void(int)> onPage;
    if (!controller.loading()) {
        onPage = [controller = &controller](int page) { controller->setRequestsPage(page); };
    }
    // Added below an empty list as well, so that a page without requests does not take the pager
    // away with it.
    auto *pager = new ReferencePager(
        controller.requestsPage(), controller.requestsTotal(), std::move(onPage), arabic, body);
    pager->setObjectName(QStringLiteral("requestsPager"));
    layout->addWidget(pager);
    auto *section = new ReferenceSection(controller.context().text("طلبات الموظفين", "Staff requests"),
        filledIcon("pending_actions"), body, {}, nullptr, false, parent);
    section->setObjectName(QStringLiteral("staffRequests"));
    return section;
}

QWidget *holidaysSection(AdministrationController &controller, QWidget *parent)
{
    const bool arabic = controller.arabic();
    QVBoxLayout *layout = nullptr;
    QWidget *body = column(parent, &layout);
    const RecordListModel &holidays = controller.holidays();
    if (holidays.rowCount() == 0) {
        layout->addWidget(plainLabel(
            controller.context().text("لا توجد عطل مسجلة", "No holidays recorded"), body, "noHolidays"));
    } else {
        // Holidays have no prepared title and detail columns: the name serves as the title and the
        // date as the detail.
        layout->addWidget(modelRows(holidays, "name", "holiday_date", arabic));
    }
    auto *add = new QPushButton(controller.context().text("إضافة عطلة", "Add holiday"));
    add->setObjectName(QStringLiteral("addHoliday"));
    add->setEnabled(!controller.loading());
    QObject::connect(
        add, &QPushButton::clicked, &controller, [controller = &controller] { controller->addHoliday(); });
    auto *section = new ReferenceSection(controller.context().text("العطل الرسمية", "Official holidays"),
        filledIcon("calendar_month"), body, {}, add, false, parent);
    section->setObjectName(QStringLiteral("holidays"));
    return section;
}

} // namespace rarade
