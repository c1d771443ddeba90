/*
 * Turns one page of client records, with optional cases, hearings and server summaries, into the
 * numbers and row positions that a register shows. figures() works in a fixed order: records
 * become clients, cases are grouped by client, and hearings reach their client through the case
 * they belong to. A summary value wins over the local count where there is one. Filter, selection
 * and metrics come last because they read the finished figures of each client. No state is kept
 * between calls.
 */
#include "app/clients/directory/client_directory_figures.h"

#include "app/core/clock.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace rarade::client_directory {

// The date is taken after the change to local time, so the day turns at local midnight: at UTC+4,
// 21:00 UTC on the 3rd already gives the start of the 4th.
QDateTime dayStart(const Clock &clock)
{
    return QDateTime(clock.nowUtc().toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
}

QString trimmedText(const Json &record, std::string_view key)
{
    return json::fieldText(record, key).trimmed();
}

std::optional<QDateTime> localMoment(const Json *value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    const QString text = json::fromStd(value->get_ref<const Json::string_t &>()).trimmed();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!moment.isValid()) {
        return std::nullopt;
    }
    // A text with an offset or a Z is moved to the local zone here, and one without is read as
    // local already, so results compare directly with the start of the day.
    return moment.toLocalTime();
}

QString dayText(const std::optional<QDateTime> &moment)
{
    if (!moment) {
        return QStringLiteral("—");
    }
    // From the date's own numbers: a locale would write Arabic-Indic digits.
    const QDate day = moment->toLocalTime().date();
    return QString::number(day.day()) + QLatin1Char('/') + QString::number(day.month()) + QLatin1Char('/')
        + QString::number(day.year());
}

QString initial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    // One visible character can span several QChars, such as a letter with a combining mark, and
    // left(1) could split it.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size());
}

ClientDirectoryFigures figures(
    const ClientDirectoryInputs &inputs, ClientFilter filter, const QDateTime &dayStart)
{
    ClientDirectoryFigures out;
    out.clients.reserve(inputs.records.size());
    for (const Json &record : inputs.records) {
        ClientFigures client;
        client.id = trimmedText(record, "id");
        client.name = trimmedText(record, "name");
        client.phone = trimmedText(record, "phone");
        client.email = trimmedText(record, "email");
        client.branch = trimmedText(record, "branch");
        client.sharedReadOnly = json::boolean(record, "shared_read_only") == true;
        out.clients.push_back(std::move(client));
    }
    // Cases by client, in the order given; each case id maps to its client key.
    QHash<QString, QString> clientOfCase;
    QHash<QString, std::vector<size_t>> casesOf;
    QHash<QString, qint64> openOf;
    if (inputs.cases) {
        const auto &cases = *inputs.cases;
        for (size_t i = 0; i < cases.size(); ++i) {
            const QString clientKey = trimmedText(cases[i], "client_id");
            casesOf[clientKey].push_back(i);
            if (trimmedText(cases[i], "status") == QLatin1String("open")) {
                ++openOf[clientKey];
            }
            // insert() replaces an earlier entry, so of two cases with the same id the later one
            // decides whose hearings they are.
            clientOfCase.insert(trimmedText(cases[i], "id"), clientKey);
        }
    }

    // Upcoming hearings by client: scheduled, from the start of the local day, of a known case.
    QHash<QString, std::vector<QDateTime>> hearingsOf;
    if (inputs.sessions) {
        for (const Json &hearing : *inputs.sessions) {
            // A hearing names its case, not its client. Without cases this map is empty, so no
            // hearing is counted.
            const auto client = clientOfCase.constFind(trimmedText(hearing, "case_id"));
            if (client == clientOfCase.constEnd()) {
                continue;
            }
            if (trimmedText(hearing, "status") != QLatin1String("scheduled")) {
                continue;
            }
            const std::optional<QDateTime> at = localMoment(json::find(hearing, "scheduled_at"));
            // The bound is the start of the day, not the present moment: at 15:00 a hearing of
            // 09:00 the same day still counts.
            if (!at || *at < dayStart) {
                continue;
            }
            hearingsOf[*client].push_back(*at);
        }
        // Sorting puts the earliest hearing first, which the front() call below relies on.
        for (auto &times : hearingsOf) {
            std::sort(times.begin(), times.end());
        }
    }

    const Json *summaries = inputs.summaries && inputs.summaries->is_object() ? &*inputs.summaries : nullptr;
    for (ClientFigures &client : out.clients) {
        const Json *summary = summaries ? json::find(*summaries, json::toStd(client.id)) : nullptr;
        if (summary && !summary->is_object()) {
            summary = nullptr;
        }
        // Each figure falls back on its own: a summary with open_cases but no cases_total supplies
        // the first, while the second is counted from the cases.
        const auto fromSummary = [summary](const char *key) -> std::optional<qint64> {
            return summary ? forms::truncatedInteger(json::find(*summary, key)) : std::nullopt;
        };
        const auto found = casesOf.constFind(client.id);
        if (found != casesOf.constEnd()) {
            client.cases = *found;
        }
        const auto times = hearingsOf.constFind(client.id);
        const bool hasTimes = times != hearingsOf.constEnd() && !times->empty();
        client.caseTotal = fromSummary("cases_total").value_or(qint64(client.cases.size()));
        client.openCases = fromSummary("open_cases").value_or(openOf.value(client.id));
        client.upcomingHearings
            = fromSummary("upcoming_sessions").value_or(hasTimes ? qint64(times->size()) : 0);
        // The summary's moment comes first; the earliest counted hearing steps in when that moment
        // is missing or does not parse.
        client.nextHearing = summary ? localMoment(json::find(*summary, "next_session_at")) : std::nullopt;
        if (!client.nextHearing && hasTimes) {
            client.nextHearing = times->front();
        }
    }

    for (size_t i = 0; i < out.clients.size(); ++i) {
        const ClientFigures &client = out.clients[i];
        const bool kept = filter == ClientFilter::all
            || (filter == ClientFilter::openCases && client.openCases >= 1)
            || (filter == ClientFilter::missingDetails && client.missingDetails());
        if (kept) {
            out.filtered.push_back(i);
        }
    }
    // The search covers the kept clients alone, so a selected client that the filter hides gives
    // way to the first kept one. With filtered { 2, 5 } and the selected id at index 3, the
    // selection becomes 2.
    if (inputs.selectedId) {
        for (const size_t i : out.filtered) {
            if (out.clients[i].id == *inputs.selectedId) {
                out.selected = i;
                break;
            }
        }
    }
    if (!out.selected && !out.filtered.empty()) {
        out.selected = out.filtered.front();
    }

    // The metrics run over all clients of the page, not the filtered ones, so changing the filter
    // leaves them as they are.
    out.metrics.clients = qint64(out.clients.size());
    qint64 open = 0, upcoming = 0;
    for (const ClientFigures &client : out.clients) {
        open += client.openCases;
        upcoming += client.upcomingHearings;
        out.metrics.missingDetails += client.missingDetails() ? 1 : 0;
    }
    // Without cases both figures stay none, even if summaries supplied numbers for single clients.
    // Upcoming hearings need the sessions as well.
    if (inputs.cases) {
        out.metrics.openCases = open;
        if (inputs.sessions) {
            out.metrics.upcomingHearings = upcoming;
        }
    }
    return out;
}

} // namespace rarade::client_directory
