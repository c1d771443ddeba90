/*
 * Draws the history controller's events and sessions as cards in one scrolling column, with a
 * progress bar, an error line, an empty-list label and a pager. A pager click runs a controller
 * load; the controller's changed() leads to refresh(), which updates the standing widgets, and new
 * event rows lead to rebuild(), which replaces both card lists. The page holds no copy of the
 * rows, so what it draws comes from the controller at that moment.
 */
#include "app/office/maintenance_history_page.h"

#include "app/office/maintenance_cards.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace rarade {

MaintenanceHistoryPage::MaintenanceHistoryPage(const PageContext &context, QString requestId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new MaintenanceHistoryController(context, std::move(requestId), this))
{
    setObjectName(QStringLiteral("MaintenanceHistoryPage"));
    const Strings &strings = context.strings();
    setWindowTitle(strings(QStringLiteral("maintenanceHistory")));
    setLayoutDirection(context.direction());
    QVBoxLayout *column = scrollingColumn(this);
    column->addWidget(plainLabel(strings(QStringLiteral("maintenanceHistoryPrivacy")), this, "privacy"));
    busy_ = busyBar(this, { .name = "busy" });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);
    // A layout of its own keeps the place between the error line and the empty-list label, so each
    // rebuilt list lands there and not at the end of the column.
    eventsPlace_ = new QVBoxLayout;
    eventsPlace_->setSpacing(8);
    column->addLayout(eventsPlace_);
    empty_ = plainLabel(strings(QStringLiteral("noResults")), this, "noResults");
    column->addWidget(empty_);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *heading = new UserText(
        strings(QStringLiteral("maintenanceSessions")), Theme::of(this).text[TextRole::titleMedium], this);
    heading->setObjectName(QStringLiteral("sessionsHeading"));
    column->addWidget(heading);
    sessionsPlace_ = new QVBoxLayout;
    sessionsPlace_->setSpacing(8);
    column->addLayout(sessionsPlace_);
    pager_ = new Pager(strings(QStringLiteral("previous")), strings(QStringLiteral("next")), this);
    pager_->setObjectName(QStringLiteral("historyPager"));
    column->addWidget(pager_);
    column->addStretch(1);
    // The failure handler is empty because readAnswer has already turned an ApiFailure into the
    // text of error(), which refresh() shows.
    connect(pager_, &Pager::previousClicked, this,
        [this] { controller_->run(controller_->previous(), [](const ApiFailure &) {}); });
    connect(pager_, &Pager::nextClicked, this,
        [this] { controller_->run(controller_->next(), [](const ApiFailure &) {}); });
    connect(controller_, &PageController::changed, this, &MaintenanceHistoryPage::refresh);
    // Only the event list is watched. The controller must therefore fill the sessions before the
    // events, or the rebuild would draw old sessions.
    connect(&controller_->events(), &RecordListModel::rowsChanged, this, &MaintenanceHistoryPage::rebuild);
    // Called by hand once so that both containers exist and refresh() sets the first state, with
    // the busy bar on since loading() starts true. It has to follow the creation of the pager,
    // which refresh() uses.
    rebuild();
    controller_->run(controller_->load(), [](const ApiFailure &) {});
}

void MaintenanceHistoryPage::refresh()
{
    const MaintenanceHistoryController &state = *controller_;
    busy_->setVisible(state.loading());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    // Counts the events of known kinds and not the sessions. A full page of 50 unknown kinds shows
    // this label while the pager still allows the next page.
    empty_->setVisible(!state.loading() && !state.error() && controller_->events().rowCount() == 0);
    // Offsets count entries and pages count from 1: offset 100 gives 100 / 50 + 1 = 3. The
    // controller knows no total, hence nullopt.
    pager_->setPage(state.offset() / MaintenanceHistoryController::pageSize + 1, std::nullopt);
    // These are the same conditions under which the controller's previous() and next() act, so an
    // allowed click is not silently ignored.
    pager_->setAllowed(!state.loading() && state.offset() != 0, !state.loading() && state.hasMore());
}

void MaintenanceHistoryPage::rebuild()
{
    // The two lists load together, the events last: one rebuild draws both.
    for (QWidget *old : { events_, sessions_ }) {
        // Both are null at the first rebuild, from the constructor.
        if (old) {
            retire(old);
        }
    }
    const Strings &strings = context_.strings();
    events_ = new QWidget(this);
    events_->setObjectName(QStringLiteral("events"));
    auto *eventLines = new QVBoxLayout(events_);
    eventLines->setContentsMargins(0, 0, 0, 0);
    const RecordListModel &events = controller_->events();
    for (int row = 0; row < events.rowCount(); ++row) {
        QWidget *card = maintenance::card(QStringLiteral("event"), events_);
        card->layout()->addWidget(plainLabel(events.value(row, "label").toString(), card, "eventLabel"));
        // The time keeps its own order inside an Arabic card.
        const QString time = events.value(row, "time").toString();
        card->layout()->addWidget(
            plainLabel(context_.isArabic() ? isolatedLeftToRight(time) : time, card, "eventTime"));
        eventLines->addWidget(card);
    }
    eventsPlace_->addWidget(events_);
    sessions_ = new QWidget(this);
    sessions_->setObjectName(QStringLiteral("sessions"));
    auto *sessionLines = new QVBoxLayout(sessions_);
    sessionLines->setContentsMargins(0, 0, 0, 0);
    const RecordListModel &sessions = controller_->sessions();
    for (int row = 0; row < sessions.rowCount(); ++row) {
        QWidget *card = maintenance::card(QStringLiteral("session"), sessions_);
        maintenance::line(card, strings(QStringLiteral("maintenanceStaff")),
            sessions.value(row, "staff").toString(), "staff", true);
        // The second of each pair is the row value's key in the sessions model, so it must match a
        // name the controller's constructor gives.
        for (const auto &[label, value] : { std::pair { "maintenanceStarted", "started" },
                 std::pair { "maintenanceExpires", "expires" }, std::pair { "maintenanceRevoked", "revoked" },
                 std::pair { "maintenanceLastActivity", "lastActivity" } }) {
            maintenance::line(
                card, strings(QLatin1String(label)), sessions.value(row, value).toString(), value, true);
        }
        sessionLines->addWidget(card);
    }
    sessionsPlace_->addWidget(sessions_);
    // The empty-list label depends on the row count, so it is set again after the rows change.
    // During a load this still sees loading() true; the changed() that ends the load settles it.
    refresh();
}

} // namespace rarade

#include "moc_maintenance_history_page.cpp"
