/*
 * Runs the dashboard's main read together with up to three optional panel reads and gathers the
 * answers into one result. The main read has to succeed; a panel whose failure the caller's
 * acceptFailure accepts is just left out. All reads are awaited before an error leaves
 * loadDashboardReads().
 */
#include "app/ui/modules/panel_load_graph.h"

#include "app/net/api/api_failure.h"

#include <exception>
#include <vector>

namespace rarade {

Json PanelLoadResult::panelsObject() const
{
    Json out = Json::object();
    for (const auto &[name, answer] : panels) {
        out[json::toStd(name)] = answer;
    }
    return out;
}

namespace panel_load_graph {

// Turns an accepted ApiFailure into an empty optional. A failure that acceptFailure refuses, or an
// exception of another type, still reaches whoever awaits the task.
Task<std::optional<Json>> optional_(Task<Json> read, AcceptFailure acceptFailure)
{
    try {
        auto answer = co_await std::move(read);
        co_return std::optional<Json>(std::move(answer));
    } catch (const ApiFailure &apiFailure) {
        if (!acceptFailure(apiFailure)) {
            throw;
        }
    }
    co_return std::nullopt;
}

Task<PanelLoadResult> loadDashboardReads(Get get, url::QueryItems query, bool casesReadable,
    bool documentsReadable, bool tasksReadable, AcceptFailure acceptFailure)
{
    const auto recent = [](const char *size) {
        return url::QueryItems { { QStringLiteral("page"), QStringLiteral("1") },
            { QStringLiteral("page_size"), QString::fromLatin1(size) } };
    };
    struct Panel {
        QString name;
        Task<std::optional<Json>> read;
    };
    // Every read is started before the first is awaited: tasks run from their creation.
    Task<Json> primaryRead = get(QStringLiteral("/dashboard"), std::move(query));
    std::vector<Panel> optional;
    if (casesReadable) {
        optional.push_back({ QStringLiteral("recent_cases"),
            optional_(get(QStringLiteral("/cases"), recent("5")), acceptFailure) });
    }
    if (documentsReadable) {
        optional.push_back({ QStringLiteral("recent_documents"),
            optional_(get(QStringLiteral("/documents"), recent("5")), acceptFailure) });
    }
    if (tasksReadable) {
        optional.push_back({ QStringLiteral("recent_tasks"),
            optional_(get(QStringLiteral("/tasks"), recent("20")), acceptFailure) });
    }
    // Each read is awaited before a failure is passed on, so none is left running unobserved.
    PanelLoadResult result;
    // A slot for the failure is needed because the remaining reads must still be awaited, and
    // co_await is not allowed inside a catch handler.
    std::exception_ptr failure;
    try {
        auto primary = co_await std::move(primaryRead);
        result.primary = std::move(primary);
    } catch (...) {
        failure = std::current_exception();
    }
    for (Panel &panel : optional) {
        try {
            auto answer = co_await std::move(panel.read);
            // An empty answer is an accepted failure: the panel gets no key at all in the result,
            // rather than a null value.
            if (answer) {
                result.panels.emplace(panel.name, std::move(*answer));
            }
        } catch (...) {
            // The first failure is kept. The main read was awaited before this loop, so its error
            // wins over those of the panels, whichever finished first.
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

} // namespace panel_load_graph
} // namespace rarade
