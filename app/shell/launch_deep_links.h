#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The one-shot links of the command line that the first shell and the module pages act on: where
// to open, which record to show. main records them before the first page is built; a consumer that
// acts on a value clears it, except the flags that say what a whole run is for.
namespace rarade {

struct LaunchDeepLinks {
    bool storageAlertsPreview = false;
    bool officeNotifications = false;
    bool openFinance = false;
    bool openExecution = false;
    bool openClients = false;
    std::optional<QString> clientName;
    std::optional<QString> clientCase;
    bool openSessions = false;
    std::optional<QDateTime> distributionWeek;
    bool openTasks = false;
    bool openDailyBag = false;
    bool openCaseDetails = false;
    std::optional<QString> notificationId;
    bool zezivLibraryHome = false;
    bool demoRequiredActions = false;
    bool sharedFolderReview = false;

    // The links of these arguments.
    static LaunchDeepLinks read(const QStringList &arguments);
};

// The process's links, set by main.
LaunchDeepLinks &launchDeepLinks();

// The values of every argument that begins with prefix ("--client-name="), in order.
QStringList switchValues(const QStringList &arguments, QStringView prefix);

} // namespace rarade
