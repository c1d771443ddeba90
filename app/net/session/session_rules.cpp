/*
 * Answers from the session's role and permissions whether its user may distribute tasks, edit the
 * office header or use the local archive. Nothing is stored, so an answer holds only for the
 * session's state at the time of the call.
 */
#include "app/net/session/session_rules.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

namespace rarade {

namespace task_distribution {

bool canDistributeTasks(const AppSession &session)
{
    // Both permissions are tested before the role, so an owner without "tasks.write" is refused
    // too.
    if (!session.can(QStringLiteral("tasks.read")) || !session.can(QStringLiteral("tasks.write"))) {
        return false;
    }
    const QString role = session.role();
    if (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("PLATFORM_OWNER")
        || role == QLatin1String("SECRETARY")) {
        return true;
    }
    // Here the role alone does not suffice: a lawyer without "tasks.distribute" gets false.
    return role == QLatin1String("LAWYER") && session.can(QStringLiteral("tasks.distribute"));
}

} // namespace task_distribution

namespace home_header_image {

bool canEditOfficeHeader(const AppSession &session)
{
    return session.role() == QLatin1String("OFFICE_OWNER") && session.api().token().has_value();
}

} // namespace home_header_image

namespace local_office_archive {

bool available(const AppSession &session)
{
    return session.role() == QLatin1String("OFFICE_OWNER") && session.can(QStringLiteral("backup.manage"));
}

} // namespace local_office_archive

} // namespace rarade
