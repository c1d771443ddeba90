/*
 * Draws the state of the technical controller: a row of buttons that start its tasks, a busy bar,
 * an error line and the cards of the last section read. The constructor builds the fixed parts
 * once and connects changed() to refresh(), which then rebuilds the section's widgets from scratch
 * on each signal. Clicks go to the controller and results come back through that signal, so the
 * panel keeps no copy of the data.
 */
#include "app/office/maintenance_technical_panel.h"

#include "app/office/maintenance_cards.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is created with the panel as its parent and is destroyed with it, so the plain
// pointers held by the button callbacks need no separate owner.
MaintenanceTechnicalPanel::MaintenanceTechnicalPanel(const PageContext &context, GovernanceSteps steps,
    Json request, QString sessionId, QString maintenanceToken, QString initialProof, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new MaintenanceTechnicalController(context, std::move(steps), std::move(request),
          std::move(sessionId), std::move(maintenanceToken), std::move(initialProof), this))
{
    setObjectName(QStringLiteral("MaintenanceTechnicalPanel"));
    const Strings &strings = context.strings();
    setWindowTitle(strings(QStringLiteral("technicalDiagnosticPanel")));
    setLayoutDirection(context.direction());
    QVBoxLayout *column = scrollingColumn(this);
    column->addWidget(
        plainLabel(strings(QStringLiteral("supportTechnicalOnly")), this, "supportTechnicalOnly"));
    column->addWidget(
        plainLabel(strings(QStringLiteral("screenShareSafePolicy")), this, "screenShareSafePolicy"));
    auto *row = new WrappingRow(8, this);
    row->setObjectName(QStringLiteral("sections"));
    MaintenanceTechnicalController *controller = controller_;
    for (const auto &[section, label] : MaintenanceTechnicalController::sections()) {
        // Copied into a QString that the callback keeps. "performance" gives the button name
        // "section-performance" and is passed unchanged to inspect().
        const QString name = QString::fromLatin1(section);
        row->add(button(strings(QLatin1String(label)), QStringLiteral("section-") + name,
            [controller, name] { return controller->inspect(name); }));
    }
    row->add(button(strings(QStringLiteral("renewMfaProof")), QStringLiteral("renewMfaProof"),
        [controller] { return controller->renewProof(); }));
    row->add(button(strings(QStringLiteral("diagnosticViewConsent")), QStringLiteral("diagnosticViewConsent"),
        [controller] { return controller->requestDiagnosticView(); }));
    // This section is absent from sections() but is read by the same inspect(), so its result
    // replaces the rows on display like any other.
    row->add(button(strings(QStringLiteral("openDiagnosticView")), QStringLiteral("openDiagnosticView"),
        [controller] { return controller->inspect(QStringLiteral("diagnostic-view")); }));
    column->addWidget(row);
    busy_ = busyBar(this, { .name = "busy" });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);
    // A place of its own above the stretch, so that each rebuilt section lands in the same spot of
    // the column.
    dataPlace_ = new QVBoxLayout;
    column->addLayout(dataPlace_);
    column->addStretch(1);
    connect(controller_, &PageController::changed, this, &MaintenanceTechnicalPanel::refresh);
    // Has to follow the creation of the busy bar and the error line, which refresh() uses without
    // a null check. It also hides both before the first read.
    refresh();
}

// Takes a function that makes the task, not a task, because each click needs a new one. The button
// also joins buttons_, through which refresh() enables and disables the row.
QPushButton *MaintenanceTechnicalPanel::button(
    const QString &text, const QString &name, std::function<Task<>()> flow)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    setButtonVariant(b, "outlined");
    // The handler for ApiFailure is empty because inspect() puts a failed read into error() and
    // requestDiagnosticView() turns its failure into a notice.
    connect(b, &QPushButton::clicked, this,
        [this, flow = std::move(flow)] { controller_->run(flow(), [](const ApiFailure &) {}); });
    buttons_.push_back(b);
    return b;
}

// Brings every changing widget in line with the controller, whichever step sent the signal, so it
// can be called at any time after construction.
void MaintenanceTechnicalPanel::refresh()
{
    const MaintenanceTechnicalController &state = *controller_;
    for (QPushButton *b : buttons_) {
        b->setEnabled(!state.busy());
    }
    busy_->setVisible(state.busy());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    // The pointer is cleared at once: the return below may leave without a new widget, and the
    // next refresh would otherwise retire the same one twice.
    if (shown_) {
        retire(shown_);
        shown_ = nullptr;
    }
    // No data before the first pick, while a read runs or after it failed. inspect() resets the
    // data before its first signal, so old rows do not stand under a new section.
    if (!state.data()) {
        return;
    }
    // A reference into the controller, good for this call only: the next inspect() resets what it
    // refers to. The labels below are therefore filled here and now.
    const TechnicalSection &data = *state.data();
    const Strings &strings = context_.strings();
    shown_ = new QWidget(this);
    shown_->setObjectName(QStringLiteral("sectionData"));
    auto *lines = new QVBoxLayout(shown_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    lines->addWidget(plainLabel(
        strings(QStringLiteral("status")) + QStringLiteral(": ") + data.status, shown_, "sectionStatus"));
    // Cards of one kind share an object name, and an empty list adds nothing.
    const auto add = [&](const std::vector<TechnicalRow> &rows, const char *name) {
        for (const TechnicalRow &entry : rows) {
            QWidget *card = maintenance::card(QString::fromLatin1(name), shown_);
            card->layout()->addWidget(plainLabel(entry.title, card, "title"));
            QLabel *subtitle = plainLabel(entry.subtitle, card, "subtitle");
            card->layout()->addWidget(subtitle);
            // Trimmed because an event without status and count still carries the space that joins
            // them; resource and component rows have an empty trailing text.
            if (!entry.trailing.trimmed().isEmpty()) {
                card->layout()->addWidget(plainLabel(entry.trailing, card, "trailing"));
            }
            lines->addWidget(card);
        }
    };
    add(data.resources, "resource");
    add(data.events, "event");
    add(data.components, "component");
    dataPlace_->addWidget(shown_);
}

} // namespace rarade

#include "moc_maintenance_technical_panel.cpp"
