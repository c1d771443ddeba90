/*
 * Turns the command line into a set of flags and values saying where the first shell opens and
 * which record it shows. Unknown arguments and malformed values are passed over without an error,
 * and the process's one instance starts with everything unset until it is assigned.
 */
#include "app/shell/launch_deep_links.h"

namespace rarade {

namespace {

// An ISO 8601 date (local midnight) or date-time (local when it names no zone).
std::optional<QDateTime> isoDateTime(const QString &text)
{
    // QDate reads only the leading date of a longer text.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // A text of ten characters is a bare date and gives its local midnight. One that goes on with
    // a time such as T09:30 is longer and falls through to the date-time parse.
    if (text.size() == 10 && date.isValid()) {
        return date.startOfDay();
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid()) {
        return moment;
    }
    return std::nullopt;
}

} // namespace

QStringList switchValues(const QStringList &arguments, QStringView prefix)
{
    QStringList values;
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix)) {
            values.push_back(argument.mid(prefix.size()));
        }
    }
    return values;
}

LaunchDeepLinks LaunchDeepLinks::read(const QStringList &arguments)
{
    const auto has = [&arguments](const char *flag) { return arguments.contains(QLatin1String(flag)); };
    LaunchDeepLinks links;
    links.storageAlertsPreview = has("--preview-storage-alerts");
    links.officeNotifications = has("--office-notifications");
    links.openFinance = has("--open-finance");
    links.openExecution = has("--open-execution");
    links.openClients = has("--open-clients");
    // The name and case are read only along with --open-clients. When one is repeated the last
    // value counts.
    if (links.openClients) {
        const QStringList names = switchValues(arguments, u"--client-name=");
        if (!names.isEmpty()) {
            links.clientName = names.last();
        }
        const QStringList cases = switchValues(arguments, u"--client-case=");
        if (!cases.isEmpty()) {
            links.clientCase = cases.last();
        }
    }
    links.openSessions = has("--open-sessions");
    // A week that parses opens the sessions even without --open-sessions; one that does not is
    // skipped, so the last valid week stands.
    for (const QString &week : switchValues(arguments, u"--distribution-week=")) {
        if (const std::optional<QDateTime> parsed = isoDateTime(week)) {
            links.openSessions = true;
            links.distributionWeek = parsed;
        }
    }
    links.openTasks = has("--open-tasks");
    links.openDailyBag = has("--open-daily-bag");
    links.openCaseDetails = has("--open-case-details");
    if (links.officeNotifications) {
        const QStringList ids = switchValues(arguments, u"--notification-id=");
        // Two ids leave the field unset rather than choosing between them.
        if (ids.size() == 1) {
            links.notificationId = ids.first();
        }
    }
    links.zezivLibraryHome = has("--open-legal-library");
    links.demoRequiredActions
        = has("--open-required-actions") && has("--open-public-demo") && has("--demo-office-owner");
    links.sharedFolderReview = has("--review-shared-case-folders");
    return links;
}

LaunchDeepLinks &launchDeepLinks()
{
    static LaunchDeepLinks links;
    return links;
}

} // namespace rarade
