#include "app/office/maintenance_history_page.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/office/maintenance_cards.h"
#include "app/office/maintenance_reads.h"
#include "app/office/maintenance_requests.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace rarade {

namespace {

// The audit actions shown, each with its catalog label; any other action is not shown.
constexpr std::array<std::pair<const char *, const char *>, 10> eventLabels { {
    { "maintenance.request", "maintenanceEventRequested" },
    { "maintenance.start", "maintenanceEventStarted" },
    { "maintenance.action", "maintenanceEventAction" },
    { "maintenance.view.request", "maintenanceEventViewRequested" },
    { "maintenance.view.cancel", "maintenanceEventViewCancelled" },
    { "maintenance.cancel", "maintenanceEventCancelled" },
    { "maintenance.reject", "maintenanceEventRejected" },
    { "maintenance.close", "maintenanceEventClosed" },
    { "maintenance.expire", "maintenanceEventExpired" },
    { "maintenance.authorization.revoked", "maintenanceEventRevoked" },
} };

const char *eventLabel(const Json &event)
{
    const std::optional<QString> action = json::text(event, "action");
    for (const auto &[kind, label] : eventLabels) {
        if (action == QLatin1String(kind)) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

MaintenanceHistoryController::MaintenanceHistoryController(
    PageContext context, QString requestId, QObject *parent)
    : PageController(std::move(context), parent)
    , requestId_(std::move(requestId))
    , events_({},
          { { "label",
                [strings = this->context().strings()](
                    const Json &event) { return QVariant(strings(QLatin1String(eventLabel(event)))); } },
              { "time", maintenance::localTimeOf("created_at") } },
          this->context().strings())
    , sessions_({},
          { { "staff", maintenance::shownMember("staff_identifier") },
              { "started", maintenance::localTimeOf("started_at") },
              { "expires", maintenance::localTimeOf("expires_at") },
              { "revoked", maintenance::localTimeOf("revoked_at") },
              { "lastActivity", maintenance::localTimeOf("last_activity_at") } },
          this->context().strings())
{
}

Task<> MaintenanceHistoryController::load()
{
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    error_.reset();
    // Sessions first: the page redraws both lists when the events change.
    sessions_.clear();
    events_.clear();
    Q_EMIT changed();
    Task<Json> request = read();
    auto loaded = co_await maintenance::readAnswer(context().strings(), std::move(request));
    if (generation != loadGeneration_) {
        co_return;
    }
    if (loaded.answer) {
        const Json *items = json::find(*loaded.answer, "items");
        const std::vector<Json> raw = items ? api::records(*items) : std::vector<Json>();
        std::vector<Json> events;
        for (const Json &event : raw) {
            if (eventLabel(event)) {
                events.push_back(event);
            }
        }
        const Json *sessions = json::find(*loaded.answer, "sessions");
        sessions_.reset(sessions ? api::records(*sessions) : std::vector<Json>());
        events_.reset(std::move(events));
        hasMore_ = raw.size() == size_t(pageSize);
    }
    error_ = std::move(loaded.failure);
    loading_ = false;
    Q_EMIT changed();
}

Task<Json> MaintenanceHistoryController::read()
{
    // One segment: an id the path cannot hold fails here, before anything is sent.
    const QString path = api::path({ "maintenance", "requests", api::Id { requestId_ }, "history" });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = url::QueryItems { { QStringLiteral("offset"), QString::number(offset_) },
        { QStringLiteral("limit"), QString::number(pageSize) } };
    co_return co_await context().api().get(path, std::move(options));
}

Task<> MaintenanceHistoryController::previous()
{
    if (loading_ || offset_ == 0) {
        co_return;
    }
    offset_ -= pageSize;
    co_await load();
}

Task<> MaintenanceHistoryController::next()
{
    if (loading_ || !hasMore_) {
        co_return;
    }
    offset_ += pageSize;
    co_await load();
}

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
    connect(pager_, &Pager::previousClicked, this,
        [this] { controller_->run(controller_->previous(), [](const ApiFailure &) {}); });
    connect(pager_, &Pager::nextClicked, this,
        [this] { controller_->run(controller_->next(), [](const ApiFailure &) {}); });
    connect(controller_, &PageController::changed, this, &MaintenanceHistoryPage::refresh);
    connect(&controller_->events(), &RecordListModel::rowsChanged, this, &MaintenanceHistoryPage::rebuild);
    rebuild();
    controller_->run(controller_->load(), [](const ApiFailure &) {});
}

void MaintenanceHistoryPage::refresh()
{
    const MaintenanceHistoryController &state = *controller_;
    busy_->setVisible(state.loading());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    empty_->setVisible(!state.loading() && !state.error() && controller_->events().rowCount() == 0);
    pager_->setPage(state.offset() / MaintenanceHistoryController::pageSize + 1, std::nullopt);
    pager_->setAllowed(!state.loading() && state.offset() != 0, !state.loading() && state.hasMore());
}

void MaintenanceHistoryPage::rebuild()
{
    // The two lists load together, the events last: one rebuild draws both.
    for (QWidget *old : { events_, sessions_ }) {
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
        for (const auto &[label, value] : { std::pair { "maintenanceStarted", "started" },
                 std::pair { "maintenanceExpires", "expires" }, std::pair { "maintenanceRevoked", "revoked" },
                 std::pair { "maintenanceLastActivity", "lastActivity" } }) {
            maintenance::line(
                card, strings(QLatin1String(label)), sessions.value(row, value).toString(), value, true);
        }
        sessionLines->addWidget(card);
    }
    sessionsPlace_->addWidget(sessions_);
    refresh();
}

} // namespace rarade

#include "moc_maintenance_history_page.cpp"
