/*
 * Builds the maintenance page for either side: fixed parts once in the constructor, then one card
 * per request from the controller's list. Clicks pass through start(), which hands a task to the
 * controller; its changed() brings refresh() for the busy, error and request widgets, and changed
 * rows bring rebuild() for the cards. Which buttons a card has, and which are enabled, is read
 * from the row's flags and not worked out here. staffSide is used while building and not stored,
 * so a page cannot change sides.
 */
#include "app/office/maintenance_page.h"

#include "app/office/maintenance_cards.h"
#include "app/office/maintenance_controller.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

MaintenancePage::MaintenancePage(const PageContext &context, bool staffSide, GovernanceSteps steps,
    LocalMaintenanceOptions localMaintenance, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new MaintenanceController(context, staffSide, std::move(steps), this))
{
    setObjectName(QStringLiteral("MaintenancePage"));
    const Strings &strings = context.strings();
    const bool arabic = context.isArabic();
    setWindowTitle(strings(QStringLiteral("secureMaintenance")));
    setLayoutDirection(context.direction());
    const Theme &theme = Theme::of(this);
    QVBoxLayout *column = scrollingColumn(this);

    // The shell's bar holds only the way back and the title: the refresh heads the column.
    refresh_ = new QPushButton(inlineText(arabic, "تحديث", "Refresh"), this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    setButtonVariant(refresh_, "text");
    refresh_->setIcon(glyphIcon(outlinedIcon("refresh"), 20, theme.scheme.primary));
    // Trailing follows the layout direction set above: the right edge in a left-to-right page, the
    // left edge in Arabic.
    column->addWidget(refresh_, 0, Qt::AlignTrailing);
    connect(refresh_, &QPushButton::clicked, this, [this] { start(controller_->load()); });

    // Only the owner's page takes over the options. On the staff side they go unused and
    // localMaintenance_ stays null, so callers of localMaintenance() must check it.
    if (!staffSide) {
        localMaintenance_ = new LocalMaintenanceCard(context, std::move(localMaintenance), this);
        localMaintenance_->setObjectName(QStringLiteral("localMaintenance"));
        column->addWidget(localMaintenance_);
    }

    auto *policy = new PlainCard(this);
    policy->setObjectName(QStringLiteral("policy"));
    auto *policyLines = new QVBoxLayout(policy);
    policyLines->setSpacing(8);
    for (const char *key : { "supportTechnicalOnly", "maintenanceApprovalPolicy", "screenShareSafePolicy",
             "otpSandboxPolicy" }) {
        policyLines->addWidget(plainLabel(strings(QLatin1String(key)), policy, key));
    }
    // The legend lists the codes of the side being shown: asking and reading for staff, approving
    // for the owner.
    const QStringList codes = staffSide
        ? QStringList { QStringLiteral("SUPPORT_SESSION_REQUEST"), QStringLiteral("SUPPORT_DIAGNOSTIC_READ") }
        : QStringList { QStringLiteral("SUPPORT_SESSION_APPROVE") };
    policyLines->addWidget(new ScopedPermissionLegend(strings, codes, policy));
    column->addWidget(policy);

    if (staffSide) {
        request_ = new QPushButton(strings(QStringLiteral("requestMaintenance")), this);
        request_->setObjectName(QStringLiteral("requestMaintenance"));
        setButtonVariant(request_, "filled");
        request_->setIcon(glyphIcon(filledIcon("add_task"), 20, theme.scheme.onPrimary));
        column->addWidget(request_, 0, Qt::AlignLeading);
        connect(request_, &QPushButton::clicked, this, [this] { start(controller_->requestMaintenance()); });
    }

    busy_ = busyBar(this, { .name = "busy" });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);
    cardsPlace_ = new QVBoxLayout;
    column->addLayout(cardsPlace_);
    column->addStretch(1);

    // Both signals are connected before the first load, so its results are drawn. The direct
    // rebuild() gives the page a valid state until then.
    connect(controller_, &PageController::changed, this, &MaintenancePage::refresh);
    connect(&controller_->requests(), &RecordListModel::rowsChanged, this, &MaintenancePage::rebuild);
    rebuild();
    start(controller_->load());
}

// Takes ownership of the task, which is run once. The handler drops an ApiFailure, so the page
// itself shows no failure but the text in the controller's error().
void MaintenancePage::start(Task<> flow)
{
    controller_->run(std::move(flow), [](const ApiFailure &) {});
}

void MaintenancePage::refresh()
{
    const bool loading = controller_->loading();
    busy_->setVisible(loading);
    // Null on the owner's side, where the button is not built.
    if (request_) {
        request_->setEnabled(!loading);
    }
    error_->setText(controller_->error().value_or(QString()));
    error_->setVisible(controller_->error().has_value());
}

void MaintenancePage::rebuild()
{
    // The container that comes back is kept, since the next rebuild passes it in as the old one.
    // It is null the first time.
    cards_ = maintenance::cardList(cards_, this, cardsPlace_, controller_->requests().rowCount(),
        [this](int row, QWidget *parent) { return card(row, parent); });
    refresh();
}

QWidget *MaintenancePage::card(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->requests();
    const Strings &strings = context_.strings();
    const Theme &theme = Theme::of(parent);
    QWidget *card = maintenance::card(QStringLiteral("request-") + model.value(row, "id").toString(), parent);
    // One key picks the row value and is passed on with it. The last argument is true for
    // identifiers and times, which read left to right even in an Arabic card, and false for text
    // in the page's language.
    const auto line = [&](const char *label, const char *value, bool leftToRight) {
        maintenance::line(
            card, strings(QLatin1String(label)), model.value(row, value).toString(), value, leftToRight);
    };
    line("maintenanceStaff", "staff", true);
    line("reason", "reason", false);
    line("targetDeviceId", "device", true);
    line("approvalScope", "scopes", false);
    line("status", "status", false);
    line("maintenanceCreated", "created", true);
    line("maintenanceStarted", "started", true);
    line("maintenanceExpires", "expires", true);

    auto *buttons = new WrappingRow(8, card);
    buttons->setObjectName(QStringLiteral("actions"));
    // A copy, captured by value in each button's flow. A click then acts on the request the card
    // was drawn from, even if the list has been reset in the meantime.
    const Json request = model.record(row);
    // flow is a function that makes a task, not a task: start() consumes the one it gets, so each
    // click needs a new one. The click handler owns flow, because add and its arguments are gone
    // when the constructor of the card returns.
    const auto add = [&](const char *key, const char *glyph, bool enabled, std::function<Task<>()> flow) {
        auto *button = new QPushButton(strings(QLatin1String(key)), buttons);
        button->setObjectName(QLatin1String(key));
        setButtonVariant(button, "outlined");
        if (glyph) {
            button->setIcon(glyphIcon(outlinedIcon(glyph), 18, theme.scheme.primary));
        }
        button->setEnabled(enabled);
        connect(button, &QPushButton::clicked, this, [this, flow = std::move(flow)] { start(flow()); });
        buttons->add(button);
    };
    // A local pointer lets the flows capture the controller by value without capturing the page.
    MaintenanceController *controller = controller_;
    const auto is = [&](const char *flag) { return model.value(row, flag).toBool(); };
    // The flags are the row values named after the fields of maintenance::Buttons. A misspelt name
    // would not fail to compile, so the two must be kept in step.
    if (is("review")) {
        add("reviewApprove", "verified", true,
            [controller, request] { return controller->review(request, false); });
    }
    if (is("reject")) {
        add("rejectMaintenance", nullptr, true,
            [controller, request] { return controller->conclude(request, QStringLiteral("reject")); });
    }
    // One flag brings two buttons: the consent review, where true selects the diagnostic-view
    // consent, and the end of that view.
    if (is("diagnosticView")) {
        add("diagnosticViewConsent", "visibility", true,
            [controller, request] { return controller->review(request, true); });
        add("cancelDiagnosticView", "visibility_off", true,
            [controller, request] { return controller->endDiagnosticView(request); });
    }
    if (is("start")) {
        // Staff see this button on every request, but it is enabled only once approved: grey for
        // WAITING_APPROVAL, active for APPROVED.
        add("startMaintenance", "engineering", is("startEnabled"),
            [controller, request] { return controller->start(request); });
    }
    if (is("close")) {
        add("closeMaintenance", nullptr, true,
            [controller, request] { return controller->conclude(request, QStringLiteral("close")); });
    }
    // Present on each card for both sides and only disabled once the request has ended, unlike the
    // buttons above, which are left out.
    add("cancelMaintenanceNow", "stop", is("cancelEnabled"),
        [controller, request] { return controller->cancel(request); });
    add("maintenanceHistory", "history", true,
        [controller, request] { return controller->history(request); });
    card->layout()->addWidget(buttons);
    return card;
}

} // namespace rarade

#include "moc_maintenance_page.cpp"
