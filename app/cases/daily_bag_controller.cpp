/*
 * Builds a lawyer's daily list out of shared folders, activities, tasks and hearings, and opens,
 * pages and prints it. load() fetches and merges them into items_; reshow() derives view_ from
 * items_, the day, the week, the search and the filter, then refreshes the paged rows and the next
 * hearing. Changing the filter, week or search runs only reshow(), while the timer and a return to
 * the foreground run load(). generation_ numbers the loads, so that only the newest one stores its
 * result.
 */
#include "app/cases/daily_bag_controller.h"

#include "app/cases/daily_bag_reads.h"
#include "app/cases/daily_task_documents.h"
#include "app/cases/weekly_sessions.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/office_days.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

const QString dash = QStringLiteral("—");

} // namespace

// rowValues() runs before the object is complete. Its functions only capture this and read day_
// when a value is asked for, and both models start empty.
DailyBagController::DailyBagController(PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , rows_(new RecordListModel({}, rowValues(), this->context().strings(), this))
    , nextHearing_(new RecordListModel({}, rowValues(), this->context().strings(), this))
{
    if (!options_.readFont) {
        options_.readFont = daily_bag::readShippedFont;
    }
    PagedListOptions paging;
    paging.pageSize = daily_bag::pageSize;
    // Pages come from view_ in memory through pageOf(), so there is no request for the abort
    // signal to stop.
    paging_ = new PagedListController(
        this->context(), *rows_, [this](ListQuery query, AbortSignal) { return pageOf(std::move(query)); },
        std::move(paging), this);
    // Gives the pager and the hearing model a matching empty state before the first load; it needs
    // both of them made.
    reshow(true);
}

std::vector<RowValueSpec> DailyBagController::rowValues()
{
    const auto text = [](const char *key) {
        return RowValueSpec { key, [key](const Json &item) { return QVariant(json::fieldText(item, key)); } };
    };
    return {
        text("id"),
        text("kind"),
        { "title", [](const Json &item) { return QVariant(daily_bag::title(item)); } },
        { "detail",
            [this](const Json &item) {
                const QString when = daily_bag::date(item);
                // Only the parts that exist are joined, so no separator is left hanging: number
                // 15, no date and the court "Muscat" give "Case 15 · Muscat" in English.
                QStringList parts;
                const QString number = json::fieldText(item, "number");
                if (!number.isEmpty()) {
                    parts << context().text("القضية", "Case") + u' ' + number;
                }
                if (when != dash) {
                    parts << when;
                }
                if (json::find(item, "court") && !json::find(item, "court")->is_null()) {
                    parts << json::fieldText(item, "court");
                }
                return QVariant(parts.join(QStringLiteral(" · ")));
            } },
        { "status", [this](const Json &item) { return QVariant(daily_bag::state(item, day_)); } },
        { "statusLabel",
            [this](const Json &item) {
                return QVariant(daily_bag::label(daily_bag::state(item, day_), context().isArabic()));
            } },
        { "hearing", [](const Json &item) { return QVariant(daily_bag::isHearing(item)); } },
        { "caseId",
            [](const Json &item) { return QVariant(json::text(item, "case_id").value_or(QString())); } },
    };
}

Task<std::optional<ListAnswer>> DailyBagController::pageOf(ListQuery query)
{
    ListAnswer answer;
    answer.total = qint64(view_.filtered.size());
    // Pages count from 1, and anything lower is treated as 1. With a page size of 20, page 3
    // starts at index 40, and a list of 45 gives it 5 entries. A page past the end is empty but
    // still carries the full total.
    const size_t first = size_t(std::max(query.page - 1, 0)) * size_t(query.pageSize);
    for (size_t i = first; i < view_.filtered.size() && i < first + size_t(query.pageSize); ++i) {
        answer.items.push_back(*view_.filtered[i]);
    }
    co_return answer;
}

// firstPage is true when the user changed what is listed, and false for a refresh, which should
// leave them on their page.
void DailyBagController::reshow(bool firstPage)
{
    view_ = daily_bag::view(items_,
        daily_bag::ViewInput { .day = day_,
            .shownWeek = shownWeek(),
            .currentWeek = currentWeek(),
            .search = search_,
            .filter = filter_,
            .page = 1 });
    // The local list answers at once: each step below has its rows before the page is told.
    if (firstPage) {
        paging_->open();
    } else {
        // If the user is on page 5 and the list has shrunk to 3 pages, the loop below steps back
        // twice.
        paging_->reload();
        // A shorter list shows its last page.
        while (paging_->page() > paging_->pageCount()) {
            paging_->previousPage();
        }
    }
    // The next hearing is a model of one row at most; with no hearings it is reset to empty.
    std::vector<Json> next;
    if (!view_.hearings.empty()) {
        next.push_back(*view_.hearings.front());
    }
    nextHearing_->reset(std::move(next));
    emit changed();
}

QString DailyBagController::userName() const
{
    return json::fieldText(context().session().user(), "name");
}

void DailyBagController::previousPage()
{
    paging_->previousPage();
    emit changed();
}

void DailyBagController::nextPage()
{
    paging_->nextPage();
    emit changed();
}

void DailyBagController::start()
{
    // On return to the foreground the list opens at its first page with the rows it has, while
    // load() fetches new ones.
    foreground_.listen(this, options_.lifecycle, [this] {
        paging_->open();
        load();
    });
    load();
    tick();
}

void DailyBagController::tick()
{
    // Every minute, whether or not a load runs: the newest load wins.
    timer_ = context().timers().start(daily_bag::refreshEvery, [this] {
        load();
        tick();
    });
}

void DailyBagController::load()
{
    // A failure of load 4 after load 5 has begun finds 4 != 5 and changes nothing, because
    // loading_ and error_ then belong to load 5. On a failure that does count, the earlier items
    // stay listed.
    const int generation = ++generation_;
    loading_ = true;
    error_.clear();
    emit changed();
    run(loadNow(generation), [this, generation](const ApiFailure &) {
        if (generation == generation_) {
            error_ = context().text("تعذر تحديث الحقيبة؛ تحقق من الاتصال والصلاحيات",
                "Could not refresh bag; check connection and permissions");
            loading_ = false;
            emit changed();
        }
    });
}

Task<> DailyBagController::loadNow(int generation)
{
    ApiClient &api = context().api();
    AppSession &session = context().session();
    // Results gather in this local and reach items_ only at the end, so a read that fails midway
    // leaves the shown list whole.
    daily_bag::Lists lists;
    const QString role = session.role();
    if (role == u"OFFICE_OWNER" || role == u"LAWYER") {
        std::vector<Json> shared = co_await sharedFolderDailyBag(api, abortSignal());
        lists.shared = std::move(shared);
    }
    const QString userId = session.userId();
    const auto current = [this, generation] { return generation == generation_; };
    // Filled through a pointer by the activities read. It lives in this coroutine's frame and is
    // used only after that read has been awaited.
    std::optional<QString> day;
    const auto read = [&](const char *path, std::optional<QString> *dayOut) {
        return daily_bag::readAll(api,
            daily_bag::PagedRead { .path = QString::fromLatin1(path),
                .current = current,
                .day = dayOut,
                .abort = abortSignal() });
    };
    // The three reads run together; each reads its pages one after another.
    Shared<std::vector<Json>> activities(read("/daily-bag/activities", &day));
    // A list the user may not read stays unset: it is neither requested nor awaited, and its part
    // of lists stays empty.
    std::optional<Shared<std::vector<Json>>> tasks;
    std::optional<Shared<std::vector<Json>>> hearings;
    if (context().can(QStringLiteral("tasks.read"))) {
        tasks.emplace(read("/tasks", nullptr));
    }
    if (context().can(QStringLiteral("sessions.read"))) {
        hearings.emplace(read("/sessions", nullptr));
    }
    std::vector<Json> bag = co_await activities.get();
    lists.activities = std::move(bag);
    if (tasks) {
        std::vector<Json> read = co_await tasks->get();
        lists.tasks = std::move(read);
    }
    if (hearings) {
        std::vector<Json> read = co_await hearings->get();
        lists.hearings = std::move(read);
    }
    // A newer load has begun meanwhile. This one drops its result and leaves loading_ set for the
    // newer one to clear.
    if (generation != generation_) {
        co_return;
    }
    // view_ is derived from items_ and holds entries by pointer, so reshow() has to follow without
    // an await in between.
    items_ = daily_bag::merge(lists, userId, context().isArabic());
    // A server that sends no day leaves the clock's day in Oman.
    day_ = day.value_or(forms::officeDay(context().clock().nowUtc()).toString(Qt::ISODate));
    loading_ = false;
    reshow(false);
}

// Uses midnight UTC of the office day, so that the computer's own time zone cannot shift the date
// into another week.
QDateTime DailyBagController::currentWeek() const
{
    return WeeklySessions::week(
        QDateTime(daily_bag::officeDay(day_, context().clock().nowUtc()), QTime(0, 0), Qt::UTC));
}

// With no week chosen the current week is followed, and it moves on with the day. After moveWeek()
// the chosen week stays put, even when it equals the current one.
QDateTime DailyBagController::shownWeek() const
{
    return selectedWeek_.value_or(currentWeek());
}

void DailyBagController::select(const QString &key)
{
    filter_ = key;
    reshow(true);
}

void DailyBagController::moveWeek(int weeks)
{
    selectedWeek_ = shownWeek().addDays(qint64(weeks) * 7);
    reshow(true);
}

void DailyBagController::setSearch(const QString &text)
{
    search_ = text;
    reshow(true);
}

// The load waits until the pushed page has closed, since an earlier one could miss what was
// changed there.
Task<> DailyBagController::afterPush(QString page, Json args, bool reload)
{
    co_await untilClosed(untilPopped(context().navigator().pushNamed(std::move(page), std::move(args))));
    if (reload) {
        load();
    }
}

void DailyBagController::casePage(const std::optional<QString> &caseId)
{
    if (!caseId || caseId->isEmpty()) {
        return;
    }
    Json args = Json::object();
    args["case_id"] = json::toStd(*caseId);
    run(afterPush(QStringLiteral("CasePage"), std::move(args), true));
}

void DailyBagController::updateToday(const Json &item)
{
    // Refused with a notice before the page opens, so the user is told why nothing happened.
    if (!context().can(QStringLiteral("tasks.write"))) {
        context().notice(
            host(), context().text("لا تملك صلاحية تحديث هذه المهمة", "You cannot update this task"));
        return;
    }
    Json args = Json::object();
    args["task"] = item;
    run(afterPush(QStringLiteral("pages.completeCaseTask"), std::move(args), true));
}

void DailyBagController::recordDecision(const Json &item)
{
    Json args = Json::object();
    args["session"] = item;
    run(afterPush(QStringLiteral("pages.sessionDecision"), std::move(args), true));
}

void DailyBagController::open(const Json &item)
{
    if (json::text(item, "kind") == u"shared_case") {
        // The read-only case is drawn from the entry alone: nothing here changes on its return.
        run(afterPush(QStringLiteral("CasePage"), daily_bag::sharedCaseArgs(item), false));
        return;
    }
    run(openDocuments(item));
}

// Takes the item by value, because a load during the dialog can replace the entry the caller
// referred to.
Task<> DailyBagController::openDocuments(Json item)
{
    auto *dialog = new QDialog(host());
    dialog->setObjectName(QStringLiteral("bag-documents-dialog"));
    // The dialog deletes itself on closing, so it must not be touched after the await below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context());
    const QString title = json::fieldText(item, "title");
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new DailyTaskDocumentsPage(context(), json::fieldText(item, "id"), title,
        json::text(item, "kind") == u"case", options_.documents, dialog));
    const QWidget *window = host() ? host()->window() : nullptr;
    // A window 1000 pixels high gives a dialog of 860; with no host the height is 620.
    dialog->resize(780, window ? int(window->height() * 0.86) : 620);
    dialog->open();
    co_await untilClosed(awaitDialog(dialog));
    load();
}

// A dash means there is no date and is printed as it is, giving "title · label · —".
QString DailyBagController::printLine(const Json &item, const QString &status, const QString &when) const
{
    const bool arabic = context().isArabic();
    return daily_bag::title(item) + QStringLiteral(" · ") + daily_bag::label(status, arabic)
        + QStringLiteral(" · ") + (when == dash ? when : daily_bag::embeddedDay(when, arabic));
}

void DailyBagController::printBag()
{
    // While a load runs or after one failed the list may be out of date, so nothing is printed.
    if (loading_ || !error_.isEmpty()) {
        return;
    }
    // Every page of the filtered list, in its order.
    QStringList paragraphs;
    // The lines are made into strings before the coroutine starts, since a refresh during printing
    // can replace view_ and the entries it points to.
    for (const Json *item : view_.filtered) {
        paragraphs << printLine(*item, view_.statusOf(item), view_.dateOf(item));
    }
    run(printNow(std::move(paragraphs)));
}

Task<> DailyBagController::printNow(QStringList paragraphs)
{
    const bool arabic = context().isArabic();
    const QString heading = context().text("حقيبة المحامي اليومية", "Daily lawyer bag")
        + QStringLiteral(" · ") + daily_bag::embeddedDay(day_, arabic);
    std::optional<QString> failure;
    try {
        const QByteArray pdf = co_await untilClosed(
            daily_bag::printout(heading, std::move(paragraphs), arabic, options_.readFont));
        // With no print function set, the user gets the same message as when no printer is found.
        if (!options_.print) {
            throw NoPrinterError();
        }
        co_await untilClosed(options_.print(host(), QStringLiteral("Daily bag ") + day_, pdf));
    } catch (const AbortError &) {
        // Passed on ahead of the general handler, so that an aborted print ends without a failure
        // notice.
        throw;
    } catch (const NoPrinterError &) {
        failure = context().text("تعذرت طباعة الحقيبة: لا توجد طابعة معرّفة على هذا الجهاز",
            "Could not print the bag: no printer is set up on this computer");
    } catch (const std::exception &) {
        failure = context().text("تعذرت طباعة الحقيبة", "Could not print the bag");
    }
    if (failure) {
        context().notice(host(), *failure);
    }
}

} // namespace rarade

#include "moc_daily_bag_controller.cpp"
