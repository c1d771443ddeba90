/*
 * Holds the state behind the distribution dialogs and talks to the server for them. One busy flag
 * guards it: a load or save sets it, user actions are refused while it stands, and success or
 * failed() clears it. A load drops the ticks, reads all pages and refills the models; a save posts
 * the ticked ids for the chosen lawyer and then loads again. Days are Oman dates labelled as UTC,
 * and start() and end() turn them into real UTC instants for comparing and querying.
 */
#include "app/cases/task_distribution_controller.h"

#include "app/cases/register_rows.h"
#include "app/cases/weekly_sessions.h"
#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace task_distribution {

// The role decides which list the user may read. The last path serves all other roles and lists
// users in general, which is why receivesWork filters the result.
QString lawyersPath(const QString &role)
{
    if (role == QLatin1String("LAWYER")) {
        return QStringLiteral("/office/distribution/lawyers");
    }
    if (role == QLatin1String("SECRETARY")) {
        return QStringLiteral("/office/coordination/lawyers");
    }
    return QStringLiteral("/users");
}

// Only an explicit false rules a person out: a missing or non-boolean is_active counts as active.
// A missing role does rule them out.
bool receivesWork(const Json &lawyer)
{
    const Json *active = json::find(lawyer, "is_active");
    if (active && active->is_boolean() && !active->get<bool>()) {
        return false;
    }
    const QString role = json::text(lawyer, "role").value_or(QString());
    return role == QLatin1String("LAWYER") || role == QLatin1String("OFFICE_OWNER");
}

// Gives a form like 2024-03-05 from the date as it stands, so a UTC instant must be shifted to
// Oman first. The label is also sent to the server as week_start, so its format is part of the
// request and not just display.
QString dayLabel(const QDateTime &day)
{
    return day.date().toString(Qt::ISODate);
}

// Missing and unreadable times both come back as none. A text with an offset is converted:
// 2024-03-05T02:00:00+04:00 becomes 22:00 UTC on 4 March.
std::optional<QDateTime> timeOf(const Json &record, std::string_view key)
{
    const std::optional<QString> text = json::text(record, key);
    if (!text) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time.toUTC();
}

// Makes one text form of ids that may arrive as strings or integers, so that 42 and "42" compare
// equal. It also reads plain texts such as titles. A missing key, a null or another type gives an
// empty string.
QString idOf(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    if (!value) {
        return {};
    }
    if (value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    if (value->is_number_integer()) {
        return QString::number(value->get<qint64>());
    }
    return {};
}

} // namespace task_distribution

namespace {

const char *const kIncomplete = "Incomplete response";

} // namespace

// The parameter has been moved into the base by the time the model is built, hence this->context()
// for the strings.
DistributionController::DistributionController(
    PageContext context, bool arabic, QDateTime day, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , day_(std::move(day))
    , lawyers_(new RecordListModel(
          { { .key = "id",
                .format
                = [](const Json &lawyer) -> QVariant { return task_distribution::idOf(lawyer, "id"); } },
              { .key = "name",
                  .format = [](const Json &lawyer) -> QVariant {
                      return json::text(lawyer, "name").value_or(task_distribution::idOf(lawyer, "name"));
                  } } },
          this->context().strings(), this))
{
}

// Midnight of the period's first day in Oman's calendar, though labelled UTC. It suits labels and
// day arithmetic; compare real times with start() and end().
QDateTime DistributionController::firstDay() const
{
    if (weekly_) {
        return WeeklySessions::week(day_);
    }
    return QDateTime(day_.date(), QTime(0, 0), Qt::UTC);
}

// Midnight in Oman is 20:00 UTC the day before, so the day 5 March starts at 20:00 UTC on 4 March.
QDateTime DistributionController::start() const
{
    return firstDay().addSecs(-4 * 3600);
}

QDateTime DistributionController::end() const
{
    return start().addDays(weekly_ ? 7 : 1);
}

// The end is excluded, so something due exactly at Oman midnight belongs to the later period and
// never to two.
bool DistributionController::inPeriod(const QDateTime &time) const
{
    return time >= start() && time < end();
}

QString DistributionController::periodLabel() const
{
    QString label = task_distribution::dayLabel(firstDay());
    if (weekly_) {
        // Six days on is the last day inside the week, whereas end() is the first instant after
        // it.
        label += QStringLiteral(" — ") + task_distribution::dayLabel(firstDay().addDays(6));
    }
    return label + QStringLiteral(" • ") + inlineText(arabic_, "توقيت عُمان", "Oman time");
}

// The Confirm button follows this, including the upper limit on how many items one save may carry.
bool DistributionController::canConfirm() const
{
    return canAssign() && !busy_ && lawyerId_ && !selected_.isEmpty()
        && selected_.size() <= task_distribution::mostAssignments;
}

// Reads page after page until the server's own total is reached, and throws if it never is, so a
// caller gets the full list or an error. With a total of 3 and a first page of two objects and a
// null, 2 are kept; if page two is then empty, the read fails. The arguments are values because
// the coroutine is suspended between pages.
Task<std::vector<Json>> DistributionController::all(QString path, url::QueryItems query)
{
    std::vector<Json> result;
    for (int page = 1; page <= task_distribution::pageLimit; ++page) {
        // Each page starts from a fresh copy, or the page numbers would pile up in one query.
        url::QueryItems pageQuery = query;
        pageQuery.emplace_back(QStringLiteral("page"), QString::number(page));
        pageQuery.emplace_back(QStringLiteral("page_size"), QString::number(task_distribution::pageSize));
        ApiClientGetOptions options { .query = std::move(pageQuery), .abort = abortSignal() };
        const Json answer = co_await context().api().get(path, std::move(options));
        const Json *items = json::find(answer, "items");
        const std::optional<qint64> total = json::total(answer);
        if (!items || !items->is_array() || !total) {
            throw FormatError(kIncomplete);
        }
        // A page fuller than asked for is a server that ignores the page size: it sent its whole
        // list, of which a page is kept, and no further page would tell more.
        const bool overfull = items->size() > std::size_t(task_distribution::pageSize);
        const auto end = items->begin()
            + std::ptrdiff_t(std::min<std::size_t>(items->size(), task_distribution::pageSize));
        for (auto item = items->begin(); item != end; ++item) {
            if (item->is_object()) {
                result.push_back(*item);
            }
        }
        if (overfull || qint64(result.size()) >= *total) {
            co_return result;
        }
        // This follows the total test on purpose: an empty list with a total of 0 is complete and
        // has already returned.
        if (items->empty()) {
            throw FormatError(kIncomplete);
        }
    }
    // The page limit ends the loop even if the server keeps answering below its total.
    throw FormatError(kIncomplete);
}

Task<std::vector<Json>> DistributionController::readLawyers()
{
    std::vector<Json> lawyers;
    // Without the right to assign there is no use for lawyers, so no request is made.
    if (!canAssign()) {
        co_return lawyers;
    }
    const std::vector<Json> listed
        = co_await all(task_distribution::lawyersPath(context().session().role()), url::QueryItems());
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(lawyers), task_distribution::receivesWork);
    co_return lawyers;
}

// For the single day 5 March 2024 this asks from 2024-03-04T20:00:00.000Z to
// 2024-03-05T20:00:00.000Z.
url::QueryItems DistributionController::periodQuery() const
{
    return { { QStringLiteral("starts_at"), start().toString(Qt::ISODateWithMs) },
        { QStringLiteral("ends_at"), end().toString(Qt::ISODateWithMs) } };
}

std::optional<QString> DistributionController::listedLawyer(const QString &id) const
{
    for (int row = 0; row < lawyers_->rowCount(); ++row) {
        // An empty id must not match, or work that nobody holds would take the name of a listed
        // lawyer whose own id could not be read.
        if (!id.isEmpty() && lawyers_->value(row, "id").toString() == id) {
            return lawyers_->value(row, "name").toString();
        }
    }
    return std::nullopt;
}

// Sends no signal; the caller emits one when its whole change is made.
void DistributionController::clearTicks()
{
    selected_.clear();
}

void DistributionController::open()
{
    startLoad();
}

void DistributionController::refresh()
{
    if (!busy_) {
        startLoad();
    }
}

// The new mode is stored before periodChanged and the load, since both the query and the filters
// derive the period from it.
void DistributionController::setWeekly(bool weekly)
{
    if (busy_) {
        return;
    }
    weekly_ = weekly;
    periodChanged();
    startLoad();
}

void DistributionController::move(int weeks)
{
    if (busy_) {
        return;
    }
    // Counting from the week's first day, not from the day picked, keeps the result on a week's
    // start: from the week of 3 March, move(1) leads to 10 March.
    day_ = firstDay().addDays(7 * weeks);
    periodChanged();
    startLoad();
}

void DistributionController::pickDay(QWidget *over)
{
    if (busy_) {
        return;
    }
    // The lambda takes its values as parameters, not captures: parameters are kept in the
    // coroutine's frame, while captures would end with the lambda when pickDay returns.
    auto pick = [](DistributionController *state, QWidget *parent) -> Task<> {
        const forms::DateRange range { QDate(2000, 1, 1), QDate(2100, 1, 1) };
        auto chosen = co_await state->untilClosed(forms::chooseDate(
            parent, inlineText(state->arabic(), "اختر اليوم", "Choose a day"), state->day().date(), range));
        // A cancelled choice holds no date. Busy is tested again because a load may have started
        // while the picker was open.
        if (chosen && !state->busy()) {
            state->day_ = QDateTime(*chosen, QTime(0, 0), Qt::UTC);
            state->periodChanged();
            state->startLoad();
        }
    };
    run(pick(this, over), [](const Error &) {});
}

void DistributionController::chooseLawyer(const QString &id)
{
    if (busy_) {
        return;
    }
    lawyerId_ = id;
    // Ticks made for one lawyer are not carried over to the next. A full change is signalled
    // because the boxes become usable with the first choice.
    selected_.clear();
    emit changed();
}

// Ticking an item twice keeps it once, and clearing one that is absent does nothing; the signal
// goes out either way. A refused tick sends none.
void DistributionController::tick(const QString &id, bool ticked)
{
    if (busy_ || !lawyerId_) {
        return;
    }
    if (ticked && !selected_.contains(id)) {
        selected_.push_back(id);
    } else if (!ticked) {
        selected_.removeAll(id);
    }
    emit ticksChanged();
}

void DistributionController::confirm()
{
    if (!canAssign() || !lawyerId_ || selected_.isEmpty() || busy_) {
        return;
    }
    run(saveNow(), [this](const Error &) { failed(saveFailureText()); });
}

void DistributionController::startLoad()
{
    run(loadNow(), [this](const Error &) { failed(loadFailureText()); });
}

// An exception skips the closing lines of loadNow and saveNow, so this is where busy is released
// after a failure. Without it the dialog could not be used or closed.
void DistributionController::failed(QString text)
{
    error_ = std::move(text);
    busy_ = false;
    emit changed();
}

// Emits changed twice: first to show the cleared ticks and the progress bar, then to show the
// result. The chosen lawyer is kept across a refresh.
Task<> DistributionController::loadNow()
{
    busy_ = true;
    error_.reset();
    selected_.clear();
    beforeLoad();
    emit changed();
    co_await load();
    busy_ = false;
    emit changed();
}

// The ticks are left in place until the reload, so a failed save shows them again. Nothing can
// alter them meanwhile, as tick refuses while busy.
Task<> DistributionController::saveNow()
{
    busy_ = true;
    error_.reset();
    emit changed();
    Json assignments = Json::array();
    for (const QString &id : selected_) {
        // Each tick becomes its own pair: ids 7 and 9 for lawyer 3 give two objects, both with
        // lawyer_id "3". Ids are sent as text even if they were read as integers.
        Json assignment = Json::object();
        assignment[assignedKey()] = json::toStd(id);
        assignment["lawyer_id"] = json::toStd(*lawyerId_);
        assignments.push_back(std::move(assignment));
    }
    Json body = Json::object();
    // In daily mode this key carries the single day; period tells the two cases apart.
    body["week_start"] = json::toStd(task_distribution::dayLabel(firstDay()));
    body["period"] = weekly_ ? "week" : "day";
    body["assignments"] = std::move(assignments);
    co_await send(std::move(body));
    // Reached only when send did not throw. It is what makes the dialog answer Accepted on
    // closing.
    distributed_ = true;
    context().notice(host(), savedText());
    // Clearing the lawyer makes the user choose again before ticking more items.
    lawyerId_.reset();
    // The reload clears the ticks and keeps busy until it ends.
    startLoad();
}

TaskDistributionController::TaskDistributionController(PageContext context, bool arabic, QObject *parent)
    : DistributionController(context, arabic, context.clock().nowUtc().addSecs(4 * 3600), parent)
    , tasks_(new RecordListModel({},
          { { "id", [](const Json &task) -> QVariant { return task_distribution::idOf(task, "id"); } },
              { "title",
                  [](const Json &task) -> QVariant { return task_distribution::idOf(task, "title"); } },
              { "date",
                  [](const Json &task) -> QVariant {
                      const std::optional<QDateTime> due = task_distribution::timeOf(task, "due_at");
                      // The due time is a real UTC instant and is shifted before its date is
                      // taken: 21:00 UTC on 4 March is labelled 2024-03-05.
                      return due ? task_distribution::dayLabel(due->addSecs(4 * 3600)) : QString();
                  } },
              // Read as the tasks load, after the lawyers they may name.
              { "holder", [this](const Json &task) -> QVariant { return name(task); } } },
          context.strings(), this))
    , hearings_(new RecordListModel({},
          { { "title",
                [](const Json &hearing) -> QVariant {
                    return case_rows::joinedTexts(hearing, { "case_number", "court" });
                } },
              { "subtitle",
                  [arabic](const Json &hearing) -> QVariant {
                      QStringList under;
                      if (const std::optional<QDateTime> day = WeeklySessions::omanDate(hearing)) {
                          under.push_back(writtenNumbers(task_distribution::dayLabel(*day), arabic));
                      }
                      if (const std::optional<QString> lawyer = json::text(hearing, "lawyer_name")) {
                          under.push_back(*lawyer);
                      }
                      return under.join(QStringLiteral(" · "));
                  } } },
          context.strings(), this))
{
}

bool TaskDistributionController::canAssign() const
{
    return task_distribution::canDistributeTasks(context().session());
}

bool TaskDistributionController::hearingsReadable() const
{
    return context().can(QStringLiteral("sessions.read"));
}

// Hearings are fetched only as part of a load, so switching them on or off has to start one.
void TaskDistributionController::setIncludeHearings(bool include)
{
    if (busy()) {
        return;
    }
    includeHearings_ = include;
    refresh();
}

// The user's own id is tested before the lawyers' list, because that list is empty for someone who
// may not assign, and their own tasks would then read as unassigned.
QString TaskDistributionController::name(const Json &task) const
{
    if (const std::optional<QString> assignee = json::text(task, "assignee_name")) {
        return *assignee;
    }
    const QString assigneeId = task_distribution::idOf(task, "assignee_id");
    const AppSession &session = context().session();
    if (!assigneeId.isEmpty() && assigneeId == session.userId()) {
        return json::text(session.user(), "name").value_or(QString());
    }
    return listedLawyer(assigneeId).value_or(inlineText(arabic(), "غير مسندة", "Unassigned"));
}

// The tasks request carries no period, so the period, status and case tests all happen here on the
// full list.
Task<> TaskDistributionController::load()
{
    std::vector<Json> lawyers = co_await readLawyers();
    const std::vector<Json> listed = co_await all(QStringLiteral("/tasks"), url::QueryItems());
    const bool secretary = context().session().role() == QLatin1String("SECRETARY");
    std::vector<Json> tasks;
    for (const Json &task : listed) {
        const Json *caseId = json::find(task, "case_id");
        // A secretary is shown only tasks that belong to a case; a null case_id counts as none.
        if (secretary && (!caseId || caseId->is_null())) {
            continue;
        }
        const QString status = json::text(task, "status").value_or(QString());
        if (status != QLatin1String("pending") && status != QLatin1String("in_progress")) {
            continue;
        }
        const std::optional<QDateTime> due = task_distribution::timeOf(task, "due_at");
        // A task without a readable due time falls in no period and is left out.
        if (due && inPeriod(*due)) {
            tasks.push_back(task);
        }
    }
    // Each hearing is kept beside its parsed time, so that sorting goes by instant and not by
    // text, whose offsets may differ. The stable sort leaves hearings at the same time in the
    // server's order.
    std::vector<std::pair<QDateTime, Json>> timed;
    if (includeHearings_ && hearingsReadable()) {
        const std::vector<Json> sessions = co_await all(QStringLiteral("/sessions"), periodQuery());
        for (const Json &hearing : sessions) {
            const std::optional<QDateTime> at = task_distribution::timeOf(hearing, "scheduled_at");
            if (at && inPeriod(*at)) {
                timed.emplace_back(*at, hearing);
            }
        }
        std::stable_sort(
            timed.begin(), timed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    // All reads are done by now, so an error in one of them leaves the models untouched by this
    // method. Lawyers come before tasks because the holder column looks names up in them.
    setLawyers(std::move(lawyers));
    tasks_->reset(std::move(tasks));
    std::vector<Json> hearings;
    for (auto &entry : timed) {
        hearings.push_back(std::move(entry.second));
    }
    // Also runs with hearings switched off, where the empty list removes those of an earlier load.
    hearings_->reset(std::move(hearings));
}

Task<> TaskDistributionController::send(Json body)
{
    // Each confirmation is a new user action: a key of its own.
    ApiClientWriteOptions options { .key = api::requestKey(), .abort = abortSignal() };
    co_await context().api().post(QStringLiteral("/tasks/distribution"), std::move(body), std::move(options));
}

QString TaskDistributionController::loadFailureText() const
{
    return inlineText(
        arabic(), "تعذر تحميل المحامين والمهام. أعد المحاولة.", "Could not load lawyers and tasks. Retry.");
}

QString TaskDistributionController::saveFailureText() const
{
    return inlineText(arabic(),
        "تعذر تأكيد التوزيع. حدّث القائمة للتحقق قبل إعادة المحاولة؛ يجب أن يكون المحامي والمهام في الفرع "
        "نفسه.",
        "Assignment not confirmed. Refresh before retrying; lawyer and tasks must share a branch.");
}

QString TaskDistributionController::savedText() const
{
    return inlineText(arabic(), "تم توزيع المهام. اختر المحامي التالي.", "Assigned. Choose the next lawyer.");
}

} // namespace rarade

#include "moc_task_distribution_controller.cpp"
