/*
 * Drives one module page's data: it builds the query for the list, keeps the answers that come
 * beside the rows, and tells the page when to redraw. A load passes from list_ through
 * readAnswer() to fetch(); the records go back to the list, and the rest reaches take(). When the
 * list then reports its change, the state passes changed() on and after that serves the pending
 * command line links. Search text, order and hearings day live here as state the query reads, so
 * each is set before the load that should use it. start() comes first; follow-up work is queued
 * and dropped if the page is hidden by then.
 */
#include "app/modules/module_page_state.h"

#include "app/clients/directory/client_directory_figures.h"
#include "app/modules/action_bar.h"
#include "app/modules/create_forms.h"
#include "app/modules/finance_rows.h"
#include "app/modules/module_keys.h"
#include "app/modules/record_opening.h"
#include "app/modules/record_values.h"
#include "app/modules/today_work.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"

#include <QLoggingCategory>

namespace rarade {

Q_LOGGING_CATEGORY(lcModulePage, "rarade.ui.modules", QtWarningMsg)

namespace {

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

// Handed to launch() for the distribution opened by a link: a failure there is dropped, with no
// notice to the user.
void ignoreFailure(const ApiFailure &) { }

// The registers of these modules draw the list with their own models: the list's model holds the
// records alone, without converting them again for a record table.
bool ownRegister(const QString &module)
{
    for (const char *key : { "devices", "cases", "clients", "sessions", "tasks" }) {
        if (is(module, key)) {
            return true;
        }
    }
    return false;
}

// Takes the null that json::find gives for a missing key, so a lookup can be passed in directly
// and yields an empty list.
std::vector<Json> listOf(const Json *found)
{
    return found ? api::records(*found) : std::vector<Json> {};
}

// The failure a foreground load shows for what its reads raised.
ApiFailure shownFailure(const QString &module, std::exception_ptr error)
{
    try {
        // Throwing the stored exception again is how its type is found; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const ApiFailure &failure) {
        // For backups a 503 gets its own code, so the page can tell an unavailable backup service
        // from other failures. The trace id is carried over; other statuses pass through
        // unchanged.
        if (is(module, "backup") && failure.status() == 503) {
            return ApiFailure(QStringLiteral("backup_unavailable"),
                { .messageKey = std::nullopt, .traceId = failure.traceId(), .status = 503 });
        }
        return failure;
    } catch (const std::exception &other) {
        // An exception that is no ApiFailure has nothing to show the user: its text goes to the
        // log and the page gets the general invalid-response failure.
        qCWarning(lcModulePage) << "module load failed:" << other.what();
    }
    return ApiFailure::invalidResponse();
}

} // namespace

// The context parameter is moved into the base class first, so the later initializers must read
// this->context(). Members are set in the order the header declares them: module_ has to stay
// above rows_, because ownRegister(module_) picks the model. A state that was never given a host
// counts as shown, which lets it load without a page.
ModulePageState::ModulePageState(
    PageContext context, QString module, ModulePageOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , module_(std::move(module))
    , options_(std::move(options))
    , visibility_ { .shown = [this] { return !hosted_ || shown(); }, .inFront = [this] { return topmost(); } }
    , rows_(ownRegister(module_)
              ? std::make_unique<RecordListModel>(std::vector<ColumnSpec> {}, this->context().strings())
              : pages::recordTableModel(this->context().strings(), module_, module_, this->context().clock()))
    , searchClients_(pages::recordTableModel(
          this->context().strings(), QStringLiteral("clients"), module_, this->context().clock()))
    , employees_(pages::recordTableModel(
          this->context().strings(), QStringLiteral("employees"), module_, this->context().clock()))
    , courtFees_(pages::recordTableModel(
          this->context().strings(), QStringLiteral("courtFees"), module_, this->context().clock()))
{
    // The list works on *rows_ and calls back into this object. It is declared after rows_ and so
    // destroyed before it; keep that order. The loader ignores the signal passed to it, as get()
    // takes this controller's own.
    list_ = std::make_unique<PagedListController>(
        this->context(), *rows_, [this](ListQuery list, AbortSignal) { return readAnswer(std::move(list)); },
        PagedListOptions {
            .pageSize = pageSize,
            .sort = registerOrderName(order()),
            // A foreground load clears what the page shows at once.
            .clearWhileLoading = true,
            .visibility = visibility_,
            .refreshEvery = refreshInterval,
            .refreshDue = [this] { return refreshDue(); },
            // A page that is not on screen is not read for: a follow-up of a closed dialog or page
            // that finds it hidden leaves it as it was.
            .mayLoad = [this] { return options_.lists && visibility_.isShown(); },
            .failure = [this](std::exception_ptr error) { return shownFailure(module_, std::move(error)); },
            .take = [this](std::any rest) { take(std::move(rest)); },
        });
    // The page hears changed() first, so a link's selection or dialog meets the new rows. The flag
    // is cleared before serving, so a further change of the list raised meanwhile does not serve
    // the same answer twice.
    connect(list_.get(), &PageController::changed, this, [this] {
        emit changed();
        if (linksDue_) {
            linksDue_ = false;
            serveDeepLinks(list_->generation());
        }
    });
    // These three keys are the ones ledger() accepts and the ones take() looks up in the finance
    // answer.
    for (const char *category : { "fees", "payroll", "expenses" }) {
        ledgers_[QString::fromLatin1(category)]
            = std::make_unique<RecordListModel>(finance::ledgerColumns(this->context().strings()),
                finance::ledgerValues(this->context()), this->context().strings());
    }
    finance_.month = financeMonthAt(this->context().clock().nowUtc());
    // The helpers get the finished state: list_ and the models exist by now. Being declared last,
    // they are also destroyed before them.
    opening_ = std::make_unique<RecordOpening>(*this);
    forms_ = std::make_unique<ModuleForms>(*this);
    actionBar_ = std::make_unique<ModuleActionBar>(*this);
}

// Defined here because the header merely declares the types held by unique_ptr, and deleting them
// needs their full definitions.
ModulePageState::~ModulePageState() = default;

bool ModulePageState::loading() const
{
    // Before its first load the page shows the placeholder too.
    const Status status = list_->state().status;
    return status == Status::loading || status == Status::idle;
}

// The user's choice wins; until there is one, hearings start with the oldest and the other modules
// with the newest.
RegisterOrder ModulePageState::order() const
{
    if (chosenOrder_) {
        return *chosenOrder_;
    }
    return is(module_, "sessions") ? RegisterOrder::oldest : RegisterOrder::newest;
}

bool ModulePageState::sortedRegister() const
{
    // The namespace must be written out: the plain name would find this method and call it without
    // end.
    return modules::sortedRegister(module_);
}

std::optional<qint64> ModulePageState::total() const
{
    if (!data_ || !data_->is_object()) {
        return std::nullopt;
    }
    return json::total(*data_);
}

Json ModulePageState::answerObject() const
{
    // Returns a copy, which stays valid when a later load replaces data_.
    return pagedAnswer() ? *data_ : Json::object();
}

std::optional<Json> ModulePageState::reportFinance() const
{
    const Json *finance = data_ ? json::find(*data_, "finance") : nullptr;
    if (finance && finance->is_object()) {
        return *finance;
    }
    return std::nullopt;
}

void ModulePageState::fillDirectory(ClientDirectoryInputs &inputs) const
{
    // Keeps "not answered" apart from "none": a missing key or a value that is no array gives
    // nullopt, an empty array gives an empty vector.
    const auto list = [this](const char *key) -> std::optional<std::vector<Json>> {
        const Json *found = extra_ ? json::find(*extra_, key) : nullptr;
        if (!found || !found->is_array()) {
            return std::nullopt;
        }
        return std::vector<Json>(found->begin(), found->end());
    };
    inputs.cases = list("cases");
    inputs.sessions = list("sessions");
    // Summaries are assigned below just when the answer has them, so those of an earlier fill must
    // be cleared first.
    inputs.summaries.reset();
    if (const Json *summaries = extra_ ? json::find(*extra_, "summaries") : nullptr;
        summaries && summaries->is_object()) {
        inputs.summaries = *summaries;
    }
}

std::optional<Json> ModulePageState::storage() const
{
    if (extra_ && extra_->is_object()) {
        return extra_;
    }
    return std::nullopt;
}

std::vector<TodayWorkItem> ModulePageState::todayWork() const
{
    const auto can = [this](const QString &permission) { return context().can(permission); };
    return todayWorkItems(answerObject(), extra_.value_or(Json::object()), can, context().clock().nowUtc());
}

void ModulePageState::setSamplePreview(bool on)
{
    // Unlike setMarkingAllRead(), this signals even when the value stays the same. Nothing is
    // loaded; the page redraws from the answers it has.
    samplePreview_ = on;
    emit changed();
}

void ModulePageState::setCalendarMonth(std::optional<QDate> month)
{
    calendarMonth_ = month;
    emit changed();
}

void ModulePageState::setSelectedDay(std::optional<QDate> day)
{
    selectedDay_ = day;
    emit changed();
}

Json ModulePageState::officeLayoutArgs() const
{
    const Json dashboard = answerObject();
    Json items = Json::array();
    for (const TodayWorkItem &item : todayWork()) {
        // nlohmann turns a braced list of pairs that start with a string into an object. An item
        // without a date sends an empty string, so the key is present either way.
        items.push_back(Json { { "date", item.date ? json::toStd(item.date->toString(Qt::ISODate)) : "" },
            { "lane", item.lane }, { "module", json::toStd(item.module) }, { "record", item.record },
            { "title", json::toStd(item.title) } });
    }
    return Json { { "dashboard", dashboard }, { "work_items", items } };
}

Json ModulePageState::officeDirectoryArgs() const
{
    Json records = Json::array();
    for (int row = 0; row < rows_->rowCount(); ++row) {
        records.push_back(rows_->record(row));
    }
    return Json { { "records", records } };
}

// Later calls do nothing. The initial search replaces any text set before, and it must be in
// search_ before the list loads, since query() reads it there. onReady is tested first because
// calling an empty std::function throws.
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
    list_->search(search_);
    list_->startRefresh();
}

void ModulePageState::shownAgain()
{
    if (!started_) {
        start();
        return;
    }
    list_->shownAgain();
}

// hosted_ separates a state without a page from one whose page is hidden. Without a host,
// visibility_ says shown and loads may run, while shown() says false, so notify() and
// reloadIfShown() do nothing.
void ModulePageState::setHost(QWidget *host)
{
    PageController::setHost(host);
    hosted_ = host != nullptr;
}

void ModulePageState::reload()
{
    list_->reload();
}

void ModulePageState::submitSearch()
{
    list_->search(search_);
}

// Compared with the order in force, not with chosenOrder_: picking "oldest" for hearings before
// any choice changes nothing. The choice is stored before setSort(), because the load's query
// reads order().
void ModulePageState::chooseOrder(RegisterOrder order)
{
    if (order == this->order()) {
        return;
    }
    chosenOrder_ = order;
    list_->setSort(registerOrderName(order));
}

void ModulePageState::previousPage()
{
    list_->previousPage();
}

// With 45 records and pages of 20, page 2 ends at 40, below 45, so page 3 opens; page 3 ends at
// 60, so it is the last. A missing total counts as 0 and blocks the step. The cast keeps the
// product out of int range limits.
void ModulePageState::nextPage()
{
    // The total of the answer shown: none while a load runs or after a failure.
    if (qint64(list_->page()) * pageSize < total().value_or(0)) {
        list_->nextPage();
    }
}

// The day is stored before the list opens, as the load's query reads it from sessionDay_.
void ModulePageState::chooseSessionDay(std::optional<QDate> day)
{
    sessionDay_ = day;
    list_->open();
}

void ModulePageState::selectClient(const QString &id)
{
    selectedClientId_ = id;
    emit changed();
}

url::QueryItems ModulePageState::query() const
{
    return query(
        ListQuery { .q = list_->q(), .page = list_->page(), .pageSize = pageSize, .sort = list_->sort() });
}

// Page and page size come from the argument, but the text comes from search_ and the order from
// order(); list.q and list.sort are not read here.
url::QueryItems ModulePageState::query(const ListQuery &list) const
{
    // Every load takes what stands in the search box at that moment, trimmed: paging, order and the
    // hearings day keep the text the user sees.
    url::QueryItems query { { QStringLiteral("q"), search_.trimmed() },
        { QStringLiteral("page"), QString::number(list.page) },
        { QStringLiteral("page_size"), QString::number(list.pageSize) } };
    if (sortedRegister()) {
        query.emplace_back(QStringLiteral("sort"), registerOrderName(order()));
    }
    if (is(module_, "sessions") && sessionDay_) {
        // The Oman day as a UTC window: its midnight at UTC+4 and 24 hours on.
        const QDateTime starts = QDateTime(*sessionDay_, QTime(0, 0), Qt::UTC).addSecs(-4 * 3600);
        // For the 10th the window runs from 20:00 UTC on the 9th to 20:00 UTC on the 10th.
        query.emplace_back(QStringLiteral("starts_at"), starts.toString(Qt::ISODateWithMs));
        query.emplace_back(QStringLiteral("ends_at"), starts.addSecs(24 * 3600).toString(Qt::ISODateWithMs));
    }
    if (is(module_, "search")) {
        query.emplace_back(QStringLiteral("combined"), QStringLiteral("true"));
    }
    if (is(module_, "clients")) {
        // The directory's day is that of this computer's time zone, not the fixed UTC+4 used for
        // hearings. On a computer at UTC+4, 21:30 UTC on the 9th is already the 10th, whose
        // midnight is sent as 20:00 UTC on the 9th.
        const QDate today = context().clock().nowUtc().toLocalTime().date();
        query.emplace_back(QStringLiteral("directory"), QStringLiteral("true"));
        query.emplace_back(QStringLiteral("directory_starts_at"),
            QDateTime(today, QTime(0, 0), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs));
    }
    if (is(module_, "finance")) {
        // Drops "q", which relies on it being the first entry built above. Putting another
        // parameter before it would drop that one instead.
        query.erase(query.begin());
    }
    return query;
}

// The arguments are taken by value, so they live in the coroutine until the request ends, whatever
// the caller does with its own.
Task<Json> ModulePageState::get(QString path, url::QueryItems query) const
{
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = abortSignal();
    co_return co_await context().api().get(std::move(path), std::move(options));
}

Task<> ModulePageState::load(bool background)
{
    if (background) {
        list_->refresh();
        co_return;
    }
    co_await list_->load();
}

Task<std::optional<ListAnswer>> ModulePageState::readAnswer(ListQuery list)
{
    // Nothing is read for settings. The empty answer still completes the load, and since its rest
    // holds no Answer, take() clears the stored answers.
    if (is(module_, "settings")) {
        co_return ListAnswer {};
    }
    // Generation and query are fixed before the wait. Read afterwards, the generation could be
    // that of a newer load, and a stale answer would look current.
    const quint64 generation = list_->generation();
    auto fetched = co_await fetch(generation, query(list));
    if (!fetched) {
        co_return std::nullopt;
    }
    ListAnswer answer;
    // A bare array has no total to read, so the answer keeps its default; an object whose total
    // counts nothing gives 0.
    if (fetched->data.is_object()) {
        answer.total = json::total(fetched->data).value_or(0);
    }
    // The records must leave before the whole answer is moved into rest. The other way round, the
    // list would receive no rows.
    answer.items = std::move(fetched->records);
    answer.rest = std::move(*fetched);
    co_return answer;
}

void ModulePageState::take(std::any rest)
{
    // The pointer form of any_cast gives null for an empty or foreign value in place of throwing;
    // that case falls through to the clearing below.
    if (auto *answer = std::any_cast<Answer>(&rest)) {
        data_ = std::move(answer->data);
        extra_ = std::move(answer->extra);
        backupStatus_ = std::move(answer->backupStatus);
        // The answers beside the rows are read once, when they come, as the rows are.
        searchClients_->reset(
            is(module_, "search") && data_ ? listOf(json::find(*data_, "clients")) : std::vector<Json> {});
        // What extra_ holds depends on the module, such as employees for HR or the cases of
        // clients, so the module is checked before its records are used. Other modules leave this
        // model empty.
        employees_->reset(is(module_, "hr") && extra_ ? api::records(*extra_) : std::vector<Json> {});
        courtFees_->reset(
            is(module_, "finance") ? finance::panelRecords(extra_, "courtFees") : std::vector<Json> {});
        for (const auto &[category, ledger] : ledgers_) {
            ledger->reset(is(module_, "finance")
                    ? finance::panelRecords(extra_, category.toLatin1().constData())
                    : std::vector<Json> {});
        }
        // The links wait for the list's change signal instead of being served here, where the page
        // has not yet been told of the answer.
        linksDue_ = true;
        return;
    }
    data_.reset();
    extra_.reset();
    backupStatus_.reset();
    searchClients_->clear();
    employees_->clear();
    courtFees_->clear();
    for (const auto &entry : ledgers_) {
        entry.second->clear();
    }
}

// Any category but "fees", "payroll" and "expenses" makes at() throw. Loads refill the model and
// do not replace it, so the reference holds while the state lives.
const RecordListModel &ModulePageState::ledger(const QString &category) const
{
    return *ledgers_.at(category);
}

void ModulePageState::serveDeepLinks(quint64 generation)
{
    const PendingModuleLinks &pending = options_.pending;
    // Both the pointer and the value behind it must be there. Without the permission the day is
    // left in place.
    if (is(module_, "sessions") && pending.distributionDay && *pending.distributionDay
        && context().can(QStringLiteral("sessions.distribute"))) {
        const QDate day = pending.distributionDay->value().date();
        // Cleared before the dialog opens: weekly() ends with a load, which serves links again and
        // would otherwise reopen the distribution.
        pending.distributionDay->reset();
        afterFrame([this, day] { launch(this, weekly(day), ignoreFailure); });
    }
    if (is(module_, "clients") && pending.clientCase && *pending.clientCase && current(generation)) {
        const QString caseNumber = pending.clientCase->value();
        const std::optional<QString> name = pending.clientName ? *pending.clientName : std::nullopt;
        // Number and name are copied above, then both links are used up, whether or not a matching
        // case is found.
        pending.clientCase->reset();
        if (pending.clientName) {
            pending.clientName->reset();
        }
        std::vector<const Json *> named;
        for (int row = 0; row < rows_->rowCount(); ++row) {
            if (name && json::text(rows_->record(row), "name") == *name) {
                named.push_back(&rows_->record(row));
            }
        }
        // Names need not be unique, so the link goes on just when one loaded client bears the
        // name. Two namesakes, or no name given, leave the selection as it was.
        if (named.size() == 1 && context().can(QStringLiteral("cases.read"))) {
            const QString clientId = json::fieldText(*named.front(), "id");
            std::vector<Json> matching;
            if (const Json *cases = extra_ ? json::find(*extra_, "cases") : nullptr) {
                for (const Json &record : api::records(*cases)) {
                    if (json::fieldText(record, "client_id") == clientId
                        && json::fieldText(record, "number") == caseNumber) {
                        matching.push_back(record);
                    }
                }
            }
            // The case must match both the client's id and the number, and be the sole match,
            // before the client is selected.
            if (matching.size() == 1) {
                selectedClientId_ = clientId;
                emit changed();
                // The record is copied into the action, as the local list is gone when it runs.
                // afterFrame() checks that the page is shown; being in front is checked here too,
                // so the case does not open over a page or dialog that came up meanwhile.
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
        // The id is used up even when the loaded rows do not hold it.
        pending.notificationId->reset();
        for (int row = 0; row < rows_->rowCount(); ++row) {
            if (const Json &record = rows_->record(row); json::fieldText(record, "id") == id) {
                // Captures a copy, because a reload before the action runs could replace the row.
                afterFrame([this, record] { openRecord(record, QStringLiteral("notifications")); });
                break;
            }
        }
    }
}

// Waits for the distribution to close, then reloads, since hearings may have moved. Without a
// start day the argument is left out rather than sent empty. If the navigator opens the page,
// openPage() completes at once and the load is requested right away.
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
        co_await openPage(QStringLiteral("SessionDistribution"), std::move(args));
    }
    co_await load(false);
}

Task<std::optional<Json>> ModulePageState::editFeeClaim()
{
    Json claim = co_await openPage(QStringLiteral("FeeClaimEditor"), Json::object());
    // A page closed without a result, or opened by the navigator, gives a null value, which ends
    // up here as no claim.
    if (!claim.is_object()) {
        co_return std::nullopt;
    }
    co_return claim;
}

// A first load that has not begun counts as loading, so the timer cannot refresh ahead of it.
// Modules other than cases and clients do not refresh silently, nor does a page with nobody signed
// in.
bool ModulePageState::refreshDue() const
{
    // The page's being shown and in front is the refresh's own check.
    return !loading() && !backgroundLoading() && (is(module_, "cases") || is(module_, "clients"))
        && applicationActive() && session().principal();
}

bool ModulePageState::shown() const
{
    const QWidget *page = host();
    return page && page->isVisible();
}

void ModulePageState::notify(const QString &text)
{
    if (shown()) {
        context().notice(host(), text);
    }
}

void ModulePageState::reloadIfShown()
{
    if (shown()) {
        reload();
    }
}

Task<Json> ModulePageState::openPage(QString page, PageArgs args)
{
    if (options_.openPage) {
        auto opened = options_.openPage(std::move(page), std::move(args));
        co_return co_await untilClosed(std::move(opened));
    }
    // The navigator gives no result to wait for, so the null value returned below stands for
    // "closed without one".
    context().navigator().open(page, args);
    co_return Json();
}

void ModulePageState::openRecord(const Json &record, const QString &module)
{
    opening_->openRecord(record, module);
}

Task<> ModulePageState::openRecordNow(Json record, QString module)
{
    co_return co_await opening_->openRecordNow(std::move(record), std::move(module));
}

// Signals just on a real change, so repeated calls do not redraw the page.
void ModulePageState::setMarkingAllRead(bool marking)
{
    if (marking != markingAllRead_) {
        markingAllRead_ = marking;
        emit changed();
    }
}

Task<bool> ModulePageState::form(
    QString title, std::vector<FieldSpec> fields, QString path, ModuleFormOptions options)
{
    co_return co_await forms_->form(std::move(title), std::move(fields), std::move(path), std::move(options));
}

Task<> ModulePageState::newCase(std::optional<Json> client)
{
    co_await forms_->newCase(std::move(client));
}

Task<> ModulePageState::newTask(bool followup)
{
    co_await forms_->newTask(followup);
}

Task<> ModulePageState::newClient()
{
    co_await forms_->newClient();
}

Task<> ModulePageState::newSession()
{
    co_await forms_->newSession();
}

Task<> ModulePageState::openTaskDistribution()
{
    co_await forms_->openTaskDistribution();
}

void ModulePageState::afterFrame(std::function<void()> action)
{
    // The queued call returns at once and runs from the event loop after the caller has finished.
    // With this object as its context, Qt discards the call if the state is destroyed first, so
    // the captured pointer is not used afterwards.
    QMetaObject::invokeMethod(
        this,
        [this, action = std::move(action)] {
            // Checked when the action runs, not when it is queued: the page may have been hidden
            // in between, and the action is then dropped, not postponed.
            if (visibility_.isShown()) {
                action();
            }
        },
        Qt::QueuedConnection);
}

bool ModulePageState::applicationActive() const
{
    // The qualified name reaches the free function; unqualified, the method would be found first.
    return rarade::applicationActive(options_.applicationActive);
}

bool ModulePageState::topmost() const
{
    return pageTopmost(options_.topmost, options_.inShellFront, host());
}

} // namespace rarade

#include "moc_module_page_state.cpp"
