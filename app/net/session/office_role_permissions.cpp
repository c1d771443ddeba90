/*
 * Builds the role table on first use and hands out a reference to that one shared, constant copy.
 * The names are plain strings, so a misspelt one is not noticed here but simply becomes a
 * different permission.
 */
#include "app/net/session/office_role_permissions.h"

namespace rarade {

namespace {

// A set drops duplicates, so repeating a name in a list has no effect.
std::set<QString> names(std::initializer_list<const char *> list)
{
    std::set<QString> out;
    for (const char *name : list) {
        out.insert(QString::fromLatin1(name));
    }
    return out;
}

std::map<QString, std::set<QString>> makeTable()
{
    const std::set<QString> lawyer = names({ "administration.self", "cases.read", "cases.write",
        "clients.read", "clients.write", "devices.read", "documents.read", "documents.write", "zeziv.ai",
        "zeziv.read", "messages.read", "messages.write", "reports.read", "sessions.read", "sessions.write",
        "support.read", "support.write", "tasks.read", "tasks.write" });
    // Derived from the lawyer's set, 19 names less one: a name added there reaches the secretary
    // too. The owner's list is written out separately and has to be extended by hand.
    std::set<QString> secretary = lawyer;
    secretary.erase(QStringLiteral("zeziv.ai"));
    return {
        { QStringLiteral("OFFICE_OWNER"),
            names({ "administration.self", "audit.read", "backup.manage", "branches.manage", "cases.read",
                "cases.write", "clients.read", "clients.write", "devices.manage", "devices.read",
                "documents.read", "documents.write", "finance.read", "finance.write", "hr.approve", "hr.read",
                "hr.write", "zeziv.ai", "zeziv.read", "maintenance.approve", "messages.broadcast",
                "messages.read", "messages.write", "reports.read", "sessions.distribute", "sessions.read",
                "sessions.write", "settings.manage", "support.read", "support.write", "tasks.read",
                "tasks.write", "users.manage", "users.read" }) },
        { QStringLiteral("LAWYER"), lawyer },
        { QStringLiteral("SECRETARY"), secretary },
    };
}

} // namespace

const std::map<QString, std::set<QString>> &officeRolePermissions()
{
    // Initialised once, even with concurrent first calls, and kept until the program ends, so
    // callers may hold the reference.
    static const std::map<QString, std::set<QString>> table = makeTable();
    return table;
}

} // namespace rarade
