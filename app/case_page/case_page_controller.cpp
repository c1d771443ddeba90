/*
 * Loads a case with its documents, links, docket aliases and activity, and keeps them as raw
 * records plus the row models that the page draws from. load() empties the state, reads everything
 * afresh and announces each stage with changed(); the "more" reads append pages to what is held,
 * and a timed refresh rereads the first page of documents. Each load takes a new number from
 * loadGeneration_, and reads compare it after waiting, so that an answer to an earlier load is
 * dropped. The loading flags keep a further page or a refresh from starting during another read.
 * Tasks that open a page wait for it to close, and those that may have changed the case load it
 * again.
 */
#include "app/case_page/case_page_controller.h"

#include "app/case_page/case_page_rows.h"

#include "app/case_page/case_documents.h"
#include "app/core/abort.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace rarade {

// Messages below a warning are off by default, so the notes about optional reads that failed
// appear only when the category is turned on.
Q_LOGGING_CATEGORY(lcCasePage, "rarade.case_page", QtWarningMsg)

namespace {

// Missing and null both mean no records, while any other value goes on to api::records, which
// fails on a wrong shape. load() depends on that failure; listOf() is the lenient counterpart,
// used for the optional activity.
std::vector<Json> recordsOf(const Json *value)
{
    if (!value || value->is_null()) {
        return {};
    }
    return api::records(*value);
}

// The case's list under key (its hearings, its tasks); none before the case has come.
std::vector<Json> caseList(const std::optional<Json> &case_, const char *key)
{
    return case_ ? recordsOf(json::find(*case_, key)) : std::vector<Json> {};
}

// A member that is a list, as records; none for anything else.
std::vector<Json> listOf(const Json *value)
{
    return value && value->is_array() ? api::records(*value) : std::vector<Json> {};
}

// The server's own total wins, because the records at hand may be only one page of it.
qint64 totalOr(const Json &answer, std::size_t count)
{
    return json::total(answer).value_or(static_cast<qint64>(count));
}

// Appends the records whose ids are not held yet.
void appendNew(std::vector<Json> &held, std::vector<Json> fresh)
{
    // The set grows as records are added, so an id repeated within the fresh page is dropped as
    // well as one already held. The held record stays in its place and is not replaced by the
    // newer copy. With ids 1, 2 held and 2, 3, 3 fresh, the result is 1, 2, 3.
    QSet<QString> ids;
    for (const Json &record : held) {
        ids.insert(json::fieldText(record, "id"));
    }
    for (Json &record : fresh) {
        const QString id = json::fieldText(record, "id");
        if (ids.contains(id)) {
            continue;
        }
        ids.insert(id);
        held.push_back(std::move(record));
    }
}

// None for a text that Qt cannot read as an ISO date. sortTimeline() leaves such an entry where
// the text order put it.
std::optional<QDateTime> instantOf(const Json &entry)
{
    const QString text = json::textOr(entry, "created_at").trimmed();
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    return instant;
}

// The refusals that mean the case's documents are no longer the user's to see.
bool refusal(const ApiFailure &failure)
{
    // A failure without an HTTP status counts as 0 and so is no refusal: a lost connection keeps
    // the documents on the page.
    const int status = failure.status().value_or(0);
    return status == 401 || status == 403 || status == 404;
}

} // namespace

namespace case_page {

std::vector<Json> pageOf(Json answer, std::size_t size)
{
    return api::takeRecords(std::move(answer), size);
}

// Works in two passes, since text alone misplaces some times and not every entry has a readable
// one. Both sorts are stable, so entries with equal times keep the order they had.
void sortTimeline(std::vector<Json> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Json &a, const Json &b) {
        return json::textOr(a, "created_at") < json::textOr(b, "created_at");
    });
    // The entries whose time reads go, by instant, into the places such entries hold in text
    // order: "…00.500Z" after "…00Z", "+04:00" among "Z", the rest where the text put them.
    std::vector<std::size_t> places;
    std::vector<std::pair<qint64, std::size_t>> timed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const auto instant = instantOf(entries[i])) {
            places.push_back(i);
            timed.emplace_back(instant->toMSecsSinceEpoch(), i);
        }
    }
    std::stable_sort(
        timed.begin(), timed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The sorted records are copied out in full before any is written back, because writing
    // straight into entries would overwrite records still needed. Say places 0, 1 and 3 hold times
    // 500, 0 and 900 and place 2 is unreadable: the copies come from 1, 0 and 3, go into 0, 1 and
    // 3, and place 2 is not touched.
    std::vector<Json> moved;
    moved.reserve(timed.size());
    for (const auto &entry : timed) {
        moved.push_back(entries[entry.second]);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        entries[places[i]] = std::move(moved[i]);
    }
}

} // namespace case_page

// The hearings' values keep a pointer to appearances_, so that member is refilled in place and its
// rows must be reset after it changes. The visibility callbacks ask the page anew on each call and
// store no answer.
CasePageController::CasePageController(PageContext context, QString caseId, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , caseId_(std::move(caseId))
    , options_(std::move(options))
    , visibility_ { .shown = [this] { return shown(); }, .inFront = [this] { return topmost(); } }
    , documentsModel_(
          new RecordListModel(case_documents::cardColumns(s()), case_documents::cardValues(s()), s(), this))
    , linksModel_(new RecordListModel({}, case_page::linkValues(), s(), this))
    , docketAliasesModel_(new RecordListModel({}, case_page::docketValues(s()), s(), this))
    , timelineModel_(new RecordListModel({}, case_page::timelineValues(s()), s(), this))
    , sessionsModel_(new RecordListModel({}, case_page::hearingValues(s(), &appearances_), s(), this))
    , tasksModel_(new RecordListModel({}, case_page::taskValues(s()), s(), this))
    , appearancesModel_(new RecordListModel({}, case_page::appearanceValues(s()), s(), this))
    , eventsModel_(new RecordListModel({}, case_page::eventValues(s()), s(), this))
{
}

CasePageController::~CasePageController() = default;

// The case's own total wins over the rows held: with a total of 12 and 5 rows loaded this gives
// 12. Without a total, or before the case has come, it is the row count.
qint64 CasePageController::sessionsTotal() const
{
    const auto total = caseRecord_ ? json::integer(*caseRecord_, "sessions_total") : std::nullopt;
    return total.value_or(static_cast<qint64>(sessionsModel_->rowCount()));
}

qint64 CasePageController::tasksTotal() const
{
    const auto total = caseRecord_ ? json::integer(*caseRecord_, "tasks_total") : std::nullopt;
    return total.value_or(static_cast<qint64>(tasksModel_->rowCount()));
}

// Unlike the two totals above there is no fallback to the row count, so the caller can tell an
// unknown total from a known one.
std::optional<qint64> CasePageController::timelineTotal() const
{
    return caseRecord_ ? json::integer(*caseRecord_, "timeline_total") : std::nullopt;
}

bool CasePageController::canWrite(const QString &permission) const
{
    // Only a flag that is truly set blocks writing; a case without the member is judged by the
    // user's permission alone.
    if (caseRecord_ && json::boolean(*caseRecord_, "shared_read_only") == true) {
        return false;
    }
    return context().can(permission);
}

QString CasePageController::role() const
{
    return context().session().role();
}

bool CasePageController::canAssignCaseWork() const
{
    // The permission is not enough by itself: other roles are refused even with it, and these two
    // roles are refused on a shared read-only case.
    const QString who = role();
    return canWrite("tasks.write")
        && (who == QLatin1String("OFFICE_OWNER") || who == QLatin1String("LAWYER"));
}

// To be called once, when the page is first shown, because load() does nothing before that. The
// timer gets refreshDue() as its condition and passes each refresh through run(), like any other
// task of the page.
void CasePageController::start()
{
    reload();
    refresh_.emplace(
        context().timers(), refreshInterval, visibility_, [this] { return refreshDue(); },
        [this] { run(refreshDocuments()); });
    refresh_->start();
}

void CasePageController::reload()
{
    run(load());
}

Task<Json> CasePageController::get(QString path, std::optional<url::QueryItems> query)
{
    // Reads made through here carry the controller's abort signal, so they can be cancelled
    // together. Such a cancel arrives as an AbortError, which the catch blocks below pass on.
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = abortSignal();
    co_return co_await context().api().get(std::move(path), std::move(options));
}

Task<std::vector<Json>> CasePageController::optionalRecords(QString path)
{
    try {
        auto answer = co_await get(std::move(path));
        co_return api::records(answer);
    } catch (const AbortError &) {
        // A cancelled read must stop the caller too, so it is not turned into an empty list. Any
        // other failure is, including an answer of the wrong shape, and the case still opens
        // without these records.
        throw;
    } catch (const std::exception &failure) {
        qCInfo(lcCasePage) << "optional read failed:" << failure.what();
    }
    co_return std::vector<Json> {};
}

Task<std::optional<Json>> CasePageController::optionalMap(QString path)
{
    try {
        auto answer = co_await get(std::move(path));
        // An answer that is not an object is dropped like a failed read, so callers may look up
        // members without checking the type again.
        if (answer.is_object()) {
            co_return std::optional<Json>(std::move(answer));
        }
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &failure) {
        qCInfo(lcCasePage) << "optional read failed:" << failure.what();
    }
    co_return std::nullopt;
}

url::QueryItems CasePageController::documentsQuery(int page) const
{
    url::QueryItems query { { QStringLiteral("case_id"), caseId_ },
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(pageSize) } };
    // An empty text leaves the filter out altogether, so the list is then of documents of any
    // type.
    if (!documentTypeQuery_.isEmpty()) {
        query.emplace_back(QStringLiteral("document_type"), documentTypeQuery_);
    }
    return query;
}

Task<Json> CasePageController::readDocuments()
{
    if (!can("documents.read")) {
        // Without the permission no request is sent. The answer has the form of an empty page, so
        // load() goes through the same steps and does not fail for lack of documents.
        co_return Json { { "items", Json::array() }, { "total", 0 } };
    }
    co_return co_await get(QStringLiteral("/documents"), documentsQuery(1));
}

// Runs in three stages: clear everything and announce it, read the case and then its four
// companions, and store the results together. The members are filled only after the last wait, so
// the page does not see a half loaded case. A failure of the case or its documents fails the load,
// while activity, links and aliases may be missing.
Task<> CasePageController::load()
{
    if (!shown()) {
        co_return;
    }
    // Taking a new number makes the answers still on their way to an earlier load or "more" read
    // outdated; they find out when they compare it after their wait.
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    failure_.reset();
    caseRecord_.reset();
    activity_.reset();
    linksModel_->clear();
    docketAliasesModel_->clear();
    setDocuments({});
    firstPageHeld_ = 0;
    timeline_.clear();
    // caseRecord_, activity_ and timeline_ are already empty, so this clears the facts and the
    // models built from them. It must therefore follow those resets.
    resetSectionRows();
    // Set directly and not through setLoadingMore(), which would signal a change of its own just
    // before the one below. A "more" read cut off by this load no longer clears the flag through
    // readMore().
    loadingMore_ = false;
    emit changed();
    try {
        const QString casePath = api::path({ "cases", api::Id { caseId_ } });
        auto record = co_await get(casePath);
        if (!current(generation)) {
            co_return;
        }
        if (!record.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        // The four reads run together; each is awaited before a failure is passed on.
        Task<Json> documentsRead = readDocuments();
        Task<std::optional<Json>> activityRead
            = optionalMap(api::path({ "cases", api::Id { caseId_ }, "activity" }));
        Task<std::vector<Json>> linksRead
            = optionalRecords(api::path({ "cases", api::Id { caseId_ }, "links" }));
        Task<std::vector<Json>> aliasesRead
            = optionalRecords(api::path({ "cases", api::Id { caseId_ }, "docket-aliases" }));
        // Kept aside because the other three reads are still to be awaited, and C++ allows no
        // co_await inside a catch block. An abort does not wait for them and leaves at once.
        std::exception_ptr documentsFailure;
        Json documentsAnswer;
        try {
            auto answer = co_await std::move(documentsRead);
            documentsAnswer = std::move(answer);
        } catch (const AbortError &) {
            throw;
        } catch (...) {
            documentsFailure = std::current_exception();
        }
        auto activity = co_await std::move(activityRead);
        auto links = co_await std::move(linksRead);
        auto aliases = co_await std::move(aliasesRead);
        if (documentsFailure) {
            std::rethrow_exception(documentsFailure);
        }
        if (!current(generation)) {
            co_return;
        }
        // The total has to be read before the next line moves the answer away. The timeline is
        // likewise copied out of the record before the record is moved into caseRecord_.
        const std::optional<qint64> documentsTotal = json::total(documentsAnswer);
        std::vector<Json> documents = case_page::pageOf(std::move(documentsAnswer), pageSize);
        std::vector<Json> timeline = recordsOf(json::find(record, "timeline"));
        // The page reads the case's lists on every redraw: a list of the wrong shape fails here.
        (void)recordsOf(json::find(record, "sessions"));
        (void)recordsOf(json::find(record, "tasks"));
        caseRecord_ = std::move(record);
        activity_ = std::move(activity);
        linksModel_->reset(std::move(links));
        docketAliasesModel_->reset(std::move(aliases));
        documentsTotal_ = documentsTotal.value_or(qint64(documents.size()));
        setDocuments(std::move(documents));
        // Remembers how much of documents_ is the first page, for refreshDocuments() to compare
        // with after further pages have been appended.
        firstPageHeld_ = documents_.size();
        documentsPage_ = 1;
        // Rounds up to the number of pages the case's own timeline already covers. With a page
        // size of 20, 45 entries give 64 / 20 = 3, so the next read asks for page 4; no entries
        // give 0, and it asks for page 1.
        timelinePage_ = static_cast<int>((timeline.size() + pageSize - 1) / pageSize);
        timeline_ = std::move(timeline);
        resetSectionRows();
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        if (current(generation)) {
            failure_ = failure;
        }
    } catch (const std::exception &other) {
        // Anything else that was thrown, such as a JSON error, is logged in detail but shown to
        // the user as an invalid answer.
        qCWarning(lcCasePage) << "case load failed:" << other.what();
        if (current(generation)) {
            failure_ = ApiFailure::invalidResponse();
        }
    }
    // Reached after success and after a failure alike. An overtaken load skips it, because the
    // loading flag then belongs to the newer one.
    if (current(generation)) {
        loading_ = false;
        emit changed();
    }
}

bool CasePageController::refreshDue() const
{
    const AppSession &session = context().session();
    // Each condition stands for a reason to wait: another read is running, no case is held,
    // another section is chosen, or the user is signed out, may not read documents or has left the
    // application.
    return !refreshingDocuments_ && !loading_ && !loadingMore_ && caseRecord_
        && selectedSection_ == QLatin1String("documents") && session.principal() && can("documents.read")
        && applicationActive();
}

Task<> CasePageController::refreshDocuments()
{
    // Asked once more where the read begins. Since refreshDue() also refuses while
    // refreshingDocuments_ is set, two refreshes do not overlap.
    if (!visibility_.isInFront() || !refreshDue()) {
        co_return;
    }
    const quint64 generation = loadGeneration_;
    const QString query = documentTypeQuery_;
    const RequestGuard guard = context().api().requestGuard();
    const QString userId = context().session().userId();
    // Everything the answer depends on is compared with its value at the start: the load, the
    // section, the type text, the session guard and the user. If the user types another type
    // during the read, the answer is for the old text and is dropped. The lambda refers to guard
    // by reference, which holds because both live in this coroutine.
    const auto applies = [this, generation, query, &guard, userId] {
        return current(generation) && !loading_ && !loadingMore_
            && selectedSection_ == QLatin1String("documents") && documentTypeQuery_ == query && guard.holds()
            && context().session().userId() == userId;
    };
    refreshingDocuments_ = true;
    try {
        auto answer = co_await get(QStringLiteral("/documents"), documentsQuery(1));
        if (applies()) {
            const std::optional<qint64> answered = json::total(answer);
            std::vector<Json> fresh = case_page::pageOf(std::move(answer), pageSize);
            const qint64 total = answered.value_or(qint64(fresh.size()));
            // Compared with the first page as it was read, not with what "Show more" added to it.
            const bool same = total == documentsTotal_ && fresh.size() == firstPageHeld_
                && firstPageHeld_ <= documents_.size()
                && std::equal(fresh.begin(), fresh.end(), documents_.begin());
            // An unchanged page signals nothing, so the body is not redrawn at every refresh. A
            // change goes back to page one: with 20 documents to a page and 40 held, a new first
            // page leaves 20, and the later ones are asked for again with "more".
            if (!same) {
                firstPageHeld_ = fresh.size();
                setDocuments(std::move(fresh));
                documentsPage_ = 1;
                documentsTotal_ = total;
                emit changed();
            }
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        // Documents the user may no longer see are removed from the page at once. Any other
        // failure keeps the list as it was, and no notice is shown, since the user did not ask for
        // this read.
        if (refusal(failure) && applies()) {
            setDocuments({});
            firstPageHeld_ = 0;
            documentsPage_ = 1;
            documentsTotal_ = 0;
            emit changed();
        }
    }
    refreshingDocuments_ = false;
}

// The one place that replaces documents_, so that the duplicate names and the model stay in step
// with it. The page number and the totals are left to the caller.
void CasePageController::setDocuments(std::vector<Json> documents)
{
    documents_ = std::move(documents);
    duplicateNames_ = case_documents::duplicateNames(documents_);
    documentsModel_->reset(documents_);
}

void CasePageController::resetSectionRows()
{
    facts_ = caseRecord_ ? case_page::CaseFacts::of(*caseRecord_) : case_page::CaseFacts {};
    timelineModel_->reset(timeline_);
    appearances_.clear();
    std::vector<Json> events;
    // Without activity both lists stay empty and the models are reset to nothing, so rows of an
    // earlier load do not remain.
    if (activity_) {
        appearances_ = listOf(json::find(*activity_, "appearances"));
        const Json *found = json::find(*activity_, "events");
        events = found ? listOf(json::find(*found, "items")) : std::vector<Json> {};
    }
    // The hearings' rows read the attendances: they load after them.
    sessionsModel_->reset(caseList(caseRecord_, "sessions"));
    tasksModel_->reset(caseList(caseRecord_, "tasks"));
    appearancesModel_->reset(appearances_);
    eventsModel_->reset(std::move(events));
}

void CasePageController::setLoadingMore(bool value)
{
    loadingMore_ = value;
    emit changed();
}

// Shared course of a further page: read fetches it and take stores it, and take runs only if no
// reload came in between. The page is redrawn twice, when the flag is set and when it is cleared,
// and the second redraw shows the new rows, so take needs no signal of its own.
Task<> CasePageController::readMore(std::function<Task<Json>()> read, std::function<void(Json)> take)
{
    const quint64 generation = loadGeneration_;
    setLoadingMore(true);
    try {
        auto answer = co_await read();
        if (current(generation)) {
            take(std::move(answer));
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        if (current(generation)) {
            notify(forms::failureText(s(), failure));
        }
    }
    // A reload since has its own loading state: this read leaves it alone.
    if (current(generation)) {
        setLoadingMore(false);
    }
}

Task<> CasePageController::moreTimeline()
{
    if (!shown() || loading_ || loadingMore_) {
        co_return;
    }
    std::function<Task<Json>()> read = [this] {
        url::QueryItems query { { QStringLiteral("page"), QString::number(timelinePage_ + 1) },
            { QStringLiteral("page_size"), QString::number(pageSize) } };
        return get(api::path({ "cases", api::Id { caseId_ }, "timeline" }), std::move(query));
    };
    std::function<void(Json)> take = [this](Json answer) {
        // The page number moves on only when an answer is taken, so a failed read is asked for
        // again by the next press. The whole timeline is sorted anew, as the added entries need
        // not be later than those held.
        ++timelinePage_;
        appendNew(timeline_, api::records(answer));
        case_page::sortTimeline(timeline_);
        timelineModel_->reset(timeline_);
    };
    co_await readMore(std::move(read), std::move(take));
}

Task<> CasePageController::allSessions()
{
    if (loadingMore_ || !caseRecord_) {
        co_return;
    }
    const quint64 generation = loadGeneration_;
    setLoadingMore(true);
    // The page to ask for follows from the rows held. With a page size of 20 and 45 hearings, 45 /
    // 20 + 1 asks for page 3; hearings on it that are already held are dropped by id.
    const std::size_t held = std::size_t(sessionsModel_->rowCount());
    url::QueryItems query { { QStringLiteral("case_id"), caseId_ },
        { QStringLiteral("sort"), QStringLiteral("newest") },
        { QStringLiteral("page_size"), QString::number(pageSize) },
        { QStringLiteral("page"), QString::number(held / pageSize + 1) } };
    try {
        auto answer = co_await get(QStringLiteral("/sessions"), std::move(query));
        // A reload since has read the case's hearings afresh: the older page adds nothing to them.
        if (current(generation) && caseRecord_) {
            std::vector<Json> all = caseList(caseRecord_, "sessions");
            std::vector<Json> fresh = api::records(answer);
            // Worked out before appendNew() takes the fresh records away. List and total are then
            // written back into caseRecord_, because sessionsTotal() and later resets of the rows
            // read them from there.
            const qint64 total = totalOr(answer, all.size() + fresh.size());
            appendNew(all, std::move(fresh));
            Json list = Json::array();
            for (Json &hearing : all) {
                list.push_back(std::move(hearing));
            }
            (*caseRecord_)["sessions"] = std::move(list);
            (*caseRecord_)["sessions_total"] = total;
            sessionsModel_->reset(caseList(caseRecord_, "sessions"));
        }
    } catch (const AbortError &) {
        throw;
    } catch (const ApiFailure &failure) {
        if (shown()) {
            notify(forms::failureText(s(), failure));
        }
    }
    if (shown()) {
        setLoadingMore(false);
    }
}

Task<> CasePageController::moreDocuments()
{
    if (loading_ || loadingMore_) {
        co_return;
    }
    std::function<Task<Json>()> read
        = [this] { return get(QStringLiteral("/documents"), documentsQuery(documentsPage_ + 1)); };
    std::function<void(Json)> take = [this](Json answer) {
        ++documentsPage_;
        // The held documents are moved out, extended and handed back through setDocuments(), which
        // finds duplicate names across all pages. firstPageHeld_ is left alone, since the first
        // page is still the same.
        std::vector<Json> documents = std::move(documents_);
        const std::optional<qint64> total = json::total(answer);
        appendNew(documents, case_page::pageOf(std::move(answer), pageSize));
        setDocuments(std::move(documents));
        if (total) {
            documentsTotal_ = *total;
        }
    };
    co_await readMore(std::move(read), std::move(take));
}

void CasePageController::selectSection(const QString &key)
{
    // An equal key signals nothing and so costs no redraw. Nothing is read from the server either:
    // the sections are drawn from what load() brought.
    if (key != selectedSection_) {
        selectedSection_ = key;
        emit changed();
    }
}

void CasePageController::chooseFileKind(const QString &kind)
{
    if (kind != fileKindFilter_) {
        fileKindFilter_ = kind;
        emit changed();
    }
}

void CasePageController::setDocumentTypeQuery(const QString &text)
{
    // Stores the text without a signal, so the body is not redrawn under the user's typing. It
    // takes effect with the next read of documents, whether a reload or a timed refresh.
    documentTypeQuery_ = text.trimmed();
}

// Finishes only when the opened page has closed, and returns that page's result. A load() after it
// therefore sees what the user did there.
Task<Json> CasePageController::openPage(QString page, PageArgs args)
{
    auto opened = context().navigator().pushNamed(std::move(page), std::move(args));
    co_return co_await untilClosed(std::move(opened));
}

Task<> CasePageController::openHearing(Json session)
{
    const Json args { { "session", std::move(session) } };
    co_await openPage(QStringLiteral("pages.sessionDecision"), args);
    co_await load();
}

Task<> CasePageController::previewDocument(Json document)
{
    const Json args { { "document", std::move(document) }, { "writable", canWrite("documents.write") } };
    co_await openPage(QStringLiteral("pages.previewDocument"), args);
    co_await load();
}

Task<> CasePageController::upload(bool powerOfAttorney)
{
    Json args { { "case_id", json::toStd(caseId_) } };
    if (powerOfAttorney) {
        args["preset_document_type"] = "وكالة";
    }
    co_await openPage(QStringLiteral("pages.showUpload"), std::move(args));
    co_await load();
}

Task<> CasePageController::fromTemplate()
{
    const Json args { { "case_id", json::toStd(caseId_) } };
    auto created = co_await openPage(QStringLiteral("ManualWordTemplatesPage"), args);
    // Loads again only if the page closed with true. Closing it in another way, with no value or
    // with one of another type, leaves the case as it is drawn.
    if (created.is_boolean() && created.get<bool>()) {
        co_await load();
    }
}

Task<> CasePageController::printPacket(std::optional<Json> document)
{
    Json args { { "case_id", json::toStd(caseId_) } };
    // Without a document the argument is left out altogether, which is how the page's print button
    // asks for the packet of the whole case. Printing is not followed by a load.
    if (document) {
        args["document"] = std::move(*document);
    }
    co_await openPage(QStringLiteral("CasePrintPacketPage"), std::move(args));
}

Task<> CasePageController::openLinkedCase(Json link)
{
    // A link without the other case or without its id opens nothing. The linked case gets a page
    // and controller of its own, so this one is not loaded again afterwards.
    const Json *other = json::find(link, "other_case");
    const QString id = other ? json::fieldText(*other, "id") : QString();
    if (id.isEmpty()) {
        co_return;
    }
    const Json args { { "case_id", json::toStd(id) } };
    co_await openPage(QStringLiteral("CasePage"), args);
}

void CasePageController::notify(const QString &text)
{
    // A task can end after the page was hidden or before it has a host, and its notice is then
    // dropped instead of appearing over another page.
    if (QWidget *page = host(); page && page->isVisible()) {
        context().notice(page, text);
    }
}

bool CasePageController::applicationActive() const
{
    // The qualified name is needed: inside the class a plain applicationActive would find this
    // method, which takes no arguments, and hide the free function.
    return rarade::applicationActive(options_.applicationActive);
}

bool CasePageController::topmost() const
{
    return pageTopmost(options_.topmost, options_.inShellFront, host());
}

} // namespace rarade

#include "moc_case_page_controller.cpp"
