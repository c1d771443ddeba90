#include "app/modules/module_page_state.h"

#include "app/modules/module_keys.h"
#include "app/modules/panel_load_graph.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/navigator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSet>

namespace rarade {

Q_LOGGING_CATEGORY(lcModulePage, "rarade.ui.modules", QtWarningMsg)

namespace {

QString textOf(const Json &record, std::string_view key)
{
    return forms::textForm(json::find(record, key));
}

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

void ignoreFailure(const ApiFailure &) { }

// The list answer with these items in place of its own, and its records again.
void replaceItems(Json &data, std::vector<Json> &records, Json items)
{
    if (data.is_object()) {
        data["items"] = std::move(items);
    } else {
        data = std::move(items);
    }
    records = api::records(data);
}

// The failure a foreground load shows for what its reads raised.
ApiFailure shownFailure(const QString &module, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &failure) {
        if (is(module, "backup") && failure.status() == 503) {
            return ApiFailure(QStringLiteral("backup_unavailable"),
                { .messageKey = std::nullopt, .traceId = failure.traceId(), .status = 503 });
        }
        return failure;
    } catch (const std::exception &other) {
        qCWarning(lcModulePage) << "module load failed:" << other.what();
    }
    return ApiFailure::invalidResponse();
}

} // namespace

ModulePageState::ModulePageState(
    PageContext context, QString module, ModulePageOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , module_(std::move(module))
    , options_(std::move(options))
    , visibility_ { .shown = [this] { return !hosted_ || shown(); }, .inFront = [this] { return topmost(); } }
    , refresh_(
          this->context().timers(), refreshInterval, visibility_, [this] { return refreshDue(); },
          [this] { launch(this, load(true), ignoreFailure); })
{
    finance_.month = financeMonthAt(this->context().clock().nowUtc());
}

ModulePageState::~ModulePageState() = default;

RegisterOrder ModulePageState::order() const
{
    if (chosenOrder_) {
        return *chosenOrder_;
    }
    return is(module_, "sessions") ? RegisterOrder::oldest : RegisterOrder::newest;
}

bool ModulePageState::sortedRegister() const
{
    return modules::sortedRegister(module_);
}

std::optional<qint64> ModulePageState::total() const
{
    if (!data_ || !data_->is_object()) {
        return std::nullopt;
    }
    return json::integer(*data_, "total");
}

void ModulePageState::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    if (options_.onReady) {
        afterFrame(options_.onReady);
    }
    search_ = options_.initialSearch;
    reload();
    refresh_.start();
}

void ModulePageState::shownAgain()
{
    if (!started_) {
        start();
        return;
    }
    if (staleWhileHidden_) {
        staleWhileHidden_ = false;
        reload();
    }
}

void ModulePageState::setHost(QWidget *host)
{
    host_ = host;
    hosted_ = host != nullptr;
}

void ModulePageState::reload()
{
    launch(this, load(false), ignoreFailure);
}

void ModulePageState::submitSearch()
{
    page_ = 1;
    reload();
}

void ModulePageState::chooseOrder(RegisterOrder order)
{
    if (order == this->order()) {
        return;
    }
    chosenOrder_ = order;
    page_ = 1;
    reload();
}

void ModulePageState::previousPage()
{
    if (page_ > 1) {
        --page_;
        reload();
    }
}

void ModulePageState::nextPage()
{
    if (qint64(page_) * pageSize < total().value_or(0)) {
        ++page_;
        reload();
    }
}

void ModulePageState::chooseSessionDay(std::optional<QDate> day)
{
    sessionDay_ = day;
    page_ = 1;
    reload();
}

void ModulePageState::selectClient(const QString &id)
{
    selectedClientId_ = id;
    emit changed();
}

url::QueryItems ModulePageState::query() const
{
    url::QueryItems query { { QStringLiteral("q"), search_.trimmed() },
        { QStringLiteral("page"), QString::number(page_) },
        { QStringLiteral("page_size"), QString::number(pageSize) } };
    if (sortedRegister()) {
        query.emplace_back(QStringLiteral("sort"), registerOrderName(order()));
    }
    if (is(module_, "sessions") && sessionDay_) {
        // The Oman day as a UTC window: its midnight at UTC+4 and 24 hours on.
        const QDateTime starts = QDateTime(*sessionDay_, QTime(0, 0), Qt::UTC).addSecs(-4 * 3600);
        query.emplace_back(QStringLiteral("starts_at"), starts.toString(Qt::ISODateWithMs));
        query.emplace_back(QStringLiteral("ends_at"), starts.addSecs(24 * 3600).toString(Qt::ISODateWithMs));
    }
    if (is(module_, "search")) {
        query.emplace_back(QStringLiteral("combined"), QStringLiteral("true"));
    }
    if (is(module_, "clients")) {
        const QDate today = context().clock().nowUtc().toLocalTime().date();
        query.emplace_back(QStringLiteral("directory"), QStringLiteral("true"));
        query.emplace_back(QStringLiteral("directory_starts_at"),
            QDateTime(today, QTime(0, 0), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs));
    }
    if (is(module_, "finance")) {
        query.erase(query.begin());
    }
    return query;
}

Task<Json> ModulePageState::get(QString path, url::QueryItems query) const
{
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = abortSignal();
    co_return co_await context().api().get(std::move(path), std::move(options));
}

Task<> ModulePageState::load(bool background)
{
    // A page that is not on screen is not read for: a follow-up of a closed dialog or page that
    // finds it hidden leaves it as it was.
    if (!visibility_.isShown()) {
        co_return;
    }
    if (background) {
        backgroundLoading_ = true;
    }
    const quint64 generation = ++loadGeneration_;
    if (is(module_, "settings")) {
        loading_ = false;
        backgroundLoading_ = false;
        emit changed();
        co_return;
    }
    if (!background) {
        loading_ = true;
        failure_.reset();
        data_.reset();
        extra_.reset();
        backupStatus_.reset();
        records_.clear();
        emit changed();
    }
    std::optional<Answer> answer;
    std::exception_ptr error;
    try {
        auto fetched = co_await fetch(generation, query());
        answer = std::move(fetched);
    } catch (const AbortError &) {
        // The page went: nothing of it is left to change.
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    bool applied = false;
    if (generation == loadGeneration_ && !visibility_.isShown()) {
        // The latest answer came for a hidden page: it is read again when the page shows again.
        staleWhileHidden_ = true;
    }
    if (current(generation)) {
        if (error && !background) {
            failure_ = shownFailure(module_, error);
        } else if (answer) {
            failure_.reset();
            data_ = std::move(answer->data);
            extra_ = std::move(answer->extra);
            backupStatus_ = std::move(answer->backupStatus);
            records_ = std::move(answer->records);
            applied = true;
        }
        if (!background) {
            loading_ = false;
        }
    }
    if (background) {
        backgroundLoading_ = false;
    }
    emit changed();
    if (applied) {
        serveDeepLinks(generation);
    }
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::fetch(quint64 generation, url::QueryItems query)
{
    // An answer for another user than the one who asked is dropped; the client drops answers of
    // another server, office or token itself.
    const QString userId = session().userId();
    const auto stillApplies
        = [this, generation, userId] { return current(generation) && session().userId() == userId; };
    const auto path = modules::listPath(module_);
    if (!path) {
        throw ApiFailure::invalidResponse();
    }
    Answer answer;
    if (is(module_, "dashboard")) {
        panel_load_graph::Get getter = [this](QString readPath, url::QueryItems readQuery) {
            return get(std::move(readPath), std::move(readQuery));
        };
        panel_load_graph::AcceptFailure acceptAll = [](const ApiFailure &) { return true; };
        auto reads = co_await panel_load_graph::loadDashboardReads(std::move(getter), std::move(query),
            context().can(QStringLiteral("cases.read")), context().can(QStringLiteral("documents.read")),
            context().can(QStringLiteral("tasks.read")), std::move(acceptAll));
        answer.data = reads.primary.value_or(Json());
        answer.extra = reads.panelsObject();
    } else if (is(module_, "finance")) {
        panel_load_graph::Get getter = [this](QString readPath, url::QueryItems readQuery) {
            return get(std::move(readPath), std::move(readQuery));
        };
        panel_load_graph::AcceptFailure acceptAll = [](const ApiFailure &) { return true; };
        auto reads = co_await panel_load_graph::loadFinanceReads(std::move(getter), std::move(query),
            finance_.courtFeesPage, finance_.month, session().role() == QLatin1String("OFFICE_OWNER"),
            finance_.ledgerPages, context().can(QStringLiteral("finance.read")), std::move(acceptAll));
        answer.data = reads.primary.value_or(Json());
        answer.extra = reads.panelsObject();
    } else {
        auto primary = co_await get(*path, query);
        answer.data = std::move(primary);
    }
    if (!stillApplies()) {
        co_return std::nullopt;
    }
    answer.records = api::records(answer.data);

    if (is(module_, "clients")) {
        const Json *directory = json::find(answer.data, "directory");
        Json extra = directory && directory->is_object()
            ? *directory
            : Json { { "cases", nullptr }, { "sessions", nullptr }, { "summaries", nullptr } };
        for (const char *list : { "cases", "sessions" }) {
            if (const Json *found = json::find(extra, list)) {
                Json records = Json::array();
                for (Json &record : api::records(*found)) {
                    records.push_back(std::move(record));
                }
                extra[list] = std::move(records);
            }
        }
        const PendingModuleLinks &pending = options_.pending;
        std::vector<const Json *> named;
        if (pending.clientCase && *pending.clientCase && pending.clientName && *pending.clientName) {
            for (const Json &record : answer.records) {
                if (json::text(record, "name") == **pending.clientName) {
                    named.push_back(&record);
                }
            }
        }
        if (named.size() == 1 && context().can(QStringLiteral("cases.read"))) {
            // Read ahead so that the case the command line names is among the directory's cases.
            url::QueryItems caseQuery { { QStringLiteral("client_id"), textOf(*named.front(), "id") },
                { QStringLiteral("q"), **pending.clientCase },
                { QStringLiteral("page"), QStringLiteral("1") },
                { QStringLiteral("page_size"), QString::number(pageSize) } };
            std::optional<Json> cases;
            try {
                auto read = co_await get(QStringLiteral("/cases"), std::move(caseQuery));
                cases = std::move(read);
            } catch (const ApiFailure &) {
                // Only a help for the link: the directory shows without it.
            }
            if (!stillApplies()) {
                co_return std::nullopt;
            }
            if (cases) {
                Json &held = extra["cases"];
                if (!held.is_array()) {
                    held = Json::array();
                }
                QSet<QString> ids;
                for (const Json &record : held) {
                    ids.insert(textOf(record, "id"));
                }
                for (Json &record : api::records(*cases)) {
                    if (!ids.contains(textOf(record, "id"))) {
                        ids.insert(textOf(record, "id"));
                        held.push_back(std::move(record));
                    }
                }
            }
        }
        answer.extra = std::move(extra);
    }

    if (is(module_, "hr")) {
        url::QueryItems none;
        auto employees = co_await get(QStringLiteral("/hr/employees"), std::move(none));
        answer.extra = std::move(employees);
    }

    if (is(module_, "users") && session().role() == QLatin1String("OFFICE_OWNER")) {
        QSet<QString> delegated;
        bool complete = true;
        for (int page = 1;; ++page) {
            url::QueryItems delegatesQuery { { QStringLiteral("page"), QString::number(page) },
                { QStringLiteral("page_size"), QStringLiteral("100") } };
            std::optional<Json> delegates;
            try {
                auto read = co_await get(
                    QStringLiteral("/office/distribution/delegates"), std::move(delegatesQuery));
                delegates = std::move(read);
            } catch (const ApiFailure &) {
                complete = false;
            }
            if (!stillApplies()) {
                co_return std::nullopt;
            }
            if (!delegates) {
                break;
            }
            const auto records = api::records(*delegates);
            for (const Json &record : records) {
                if (json::boolean(record, "delegated") == true) {
                    delegated.insert(textOf(record, "id"));
                }
            }
            if (records.empty() || qint64(page) * 100 >= json::integer(*delegates, "total").value_or(0)) {
                break;
            }
        }
        if (complete) {
            Json items = Json::array();
            for (Json record : answer.records) {
                record["delegated"] = delegated.contains(textOf(record, "id"));
                items.push_back(std::move(record));
            }
            replaceItems(answer.data, answer.records, std::move(items));
        }
    }

    if (is(module_, "devices")) {
        Json items = Json::array();
        for (const Json &record : answer.records) {
            items.push_back(record);
        }
        const qint64 expected = answer.data.is_object()
            ? json::integer(answer.data, "total").value_or(qint64(items.size()))
            : qint64(items.size());
        for (int page = 2; qint64(items.size()) < expected; ++page) {
            if (!stillApplies()) {
                co_return std::nullopt;
            }
            url::QueryItems pageQuery = query;
            for (auto &[name, value] : pageQuery) {
                if (name == QLatin1String("page")) {
                    value = QString::number(page);
                }
            }
            auto next = co_await get(*path, std::move(pageQuery));
            auto more = api::records(next);
            if (more.empty()) {
                break;
            }
            for (Json &record : more) {
                items.push_back(std::move(record));
            }
        }
        if (!stillApplies()) {
            co_return std::nullopt;
        }
        replaceItems(answer.data, answer.records, std::move(items));
    }

    if (is(module_, "backup")) {
        url::QueryItems none;
        auto storage = co_await get(QStringLiteral("/system/storage"), none);
        answer.extra = std::move(storage);
        std::optional<Json> status;
        try {
            auto read = co_await get(QStringLiteral("/backups/daily-status"), none);
            status = std::move(read);
        } catch (const ApiFailure &) {
            status = Json { { "status", "UNAVAILABLE" }, { "fully_protected", false } };
        }
        if (!status->is_object()) {
            status = Json::object();
        }
        answer.backupStatus = std::move(status);
    }

    if (!stillApplies()) {
        co_return std::nullopt;
    }
    co_return std::optional<Answer>(std::move(answer));
}

void ModulePageState::serveDeepLinks(quint64 generation)
{
    const PendingModuleLinks &pending = options_.pending;
    if (is(module_, "sessions") && pending.distributionDay && *pending.distributionDay
        && context().can(QStringLiteral("sessions.distribute"))) {
        const QDate day = pending.distributionDay->value().date();
        pending.distributionDay->reset();
        afterFrame([this, day] { launch(this, weekly(day), ignoreFailure); });
    }
    if (is(module_, "clients") && pending.clientCase && *pending.clientCase && current(generation)) {
        const QString caseNumber = pending.clientCase->value();
        const std::optional<QString> name = pending.clientName ? *pending.clientName : std::nullopt;
        pending.clientCase->reset();
        if (pending.clientName) {
            pending.clientName->reset();
        }
        std::vector<const Json *> named;
        for (const Json &record : records_) {
            if (name && json::text(record, "name") == *name) {
                named.push_back(&record);
            }
        }
        if (named.size() == 1 && context().can(QStringLiteral("cases.read"))) {
            const QString clientId = textOf(*named.front(), "id");
            std::vector<Json> matching;
            if (const Json *cases = extra_ ? json::find(*extra_, "cases") : nullptr) {
                for (const Json &record : api::records(*cases)) {
                    if (textOf(record, "client_id") == clientId && textOf(record, "number") == caseNumber) {
                        matching.push_back(record);
                    }
                }
            }
            if (matching.size() == 1) {
                selectedClientId_ = clientId;
                emit changed();
                afterFrame([this, record = matching.front()] {
                    if (visibility_.isInFront()) {
                        openRecord(record, QStringLiteral("cases"));
                    }
                });
            }
        }
    }
    if (is(module_, "notifications") && pending.notificationId && *pending.notificationId) {
        const QString id = pending.notificationId->value();
        pending.notificationId->reset();
        for (const Json &record : records_) {
            if (textOf(record, "id") == id) {
                afterFrame([this, record] { openRecord(record, QStringLiteral("notifications")); });
                break;
            }
        }
    }
}

Task<> ModulePageState::weekly(std::optional<QDate> startDay)
{
    if (options_.hearingDistribution) {
        auto distribution = options_.hearingDistribution(startDay);
        co_await untilClosed(std::move(distribution));
    } else {
        Json args = Json::object();
        if (startDay) {
            args["start_day"] = json::toStd(startDay->toString(Qt::ISODate));
        }
        context().navigator().open(QStringLiteral("SessionDistribution"), args);
    }
    co_await load(false);
}

bool ModulePageState::refreshDue() const
{
    // The page's being shown and in front is the refresh's own check.
    return !loading_ && !backgroundLoading_ && (is(module_, "cases") || is(module_, "clients"))
        && applicationActive() && session().principal();
}

void ModulePageState::afterFrame(std::function<void()> action)
{
    QMetaObject::invokeMethod(
        this,
        [this, action = std::move(action)] {
            if (visibility_.isShown()) {
                action();
            }
        },
        Qt::QueuedConnection);
}

bool ModulePageState::applicationActive() const
{
    if (options_.applicationActive) {
        return options_.applicationActive();
    }
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool ModulePageState::topmost() const
{
    if (options_.topmost) {
        return options_.topmost();
    }
    if (QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    return !options_.inShellFront || !host_ || options_.inShellFront(host_);
}

} // namespace rarade

#include "moc_module_page_state.cpp"
