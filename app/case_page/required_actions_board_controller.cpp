/*
 * Counts the distinct open cases in each category and keeps the chosen category and the action in
 * focus. A recount walks the paged deadline list, gathers case ids per category and replaces the
 * counts in one step at the end, so readers never see a half-finished total. Changes of state are
 * announced through changed(), and a timer that renews itself repeats the count.
 */
#include "app/case_page/required_actions_board_controller.h"

#include "app/case_page/case_deadline_panel.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

#include <set>

namespace rarade {

namespace required_actions_board {

const std::vector<QString> &categories()
{
    static const std::vector<QString> keys
        = { QStringLiteral("zeziv"), QStringLiteral("urgent"), QStringLiteral("task") };
    return keys;
}

} // namespace required_actions_board

RequiredActionsBoardController::RequiredActionsBoardController(
    PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , focused_(options_.actionId)
{
}

void RequiredActionsBoardController::start()
{
    refreshCounts();
    tick();
}

void RequiredActionsBoardController::tick()
{
    // The callback starts the following timer itself, so recounts go on for as long as the handle
    // in timer_ lives.
    timer_ = context().timers().start(case_deadline_panel::refreshEvery, [this] {
        refreshCounts();
        tick();
    });
}

void RequiredActionsBoardController::refreshCounts()
{
    if (!context().can(QStringLiteral("cases.read"))) {
        return;
    }
    // Only the newest count may write: an older one that answers late is dropped.
    const int generation = ++countGeneration_;
    run(countNow(generation), [this, generation](const ApiFailure &) {
        // A failure of the newest count clears the old numbers instead of leaving them to look
        // current.
        if (generation == countGeneration_) {
            counts_.reset();
            emit changed();
        }
    });
}

Task<> RequiredActionsBoardController::countNow(int generation)
{
    std::map<QString, std::set<QString>> cases;
    for (int page = 1;; ++page) {
        // Bounds the loop if the server keeps reporting more pages; the throw reaches the failure
        // handler in refreshCounts().
        if (page > case_deadline_panel::pageLimit) {
            throw ApiFailure::invalidResponse();
        }
        ApiClient::GetOptions get;
        get.query = url::QueryItems {
            { QStringLiteral("active"), QStringLiteral("true") },
            { QStringLiteral("assignment_view"), QStringLiteral("true") },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(case_deadline_panel::allPagesSize) },
        };
        get.abort = abortSignal();
        const Json answer = co_await context().api().get(QStringLiteral("/case-deadlines"), std::move(get));
        // Checked after each wait, since a newer count may have started meanwhile.
        if (generation != countGeneration_) {
            co_return;
        }
        for (const Json &record : api::records(answer)) {
            const std::optional<QString> category = case_deadline_panel::categoryOf(record);
            const std::optional<QString> caseId = json::text(record, "case_id");
            if (category && caseId && json::text(record, "status") == u"open"
                && json::text(record, "case_status") == u"open") {
                // A set, so a case with three open actions in one category counts once there, yet
                // it can still count in another category.
                cases[*category].insert(*caseId);
            }
        }
        if (json::boolean(answer, "has_more") != true) {
            break;
        }
    }
    std::map<QString, int> counts;
    // Each listed category gets an entry, zero included; a category outside the list is left out.
    for (const QString &category : required_actions_board::categories()) {
        counts[category] = int(cases[category].size());
    }
    counts_ = std::move(counts);
    emit changed();
}

void RequiredActionsBoardController::select(const QString &category)
{
    selected_ = category;
    focused_.reset();
    emit changed();
}

void RequiredActionsBoardController::showAll()
{
    focused_.reset();
    emit changed();
}

} // namespace rarade

#include "moc_required_actions_board_controller.cpp"
