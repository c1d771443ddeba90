/*
 * Looks up what a module or table key stands for in two constant tables and a few fixed
 * comparisons. Both tables are scanned from the top, and a key that is not found gets a defined
 * fallback instead of an error. Nothing here keeps state, so the functions may be called in any
 * order.
 */
#include "app/modules/module_keys.h"

#include "app/ui/strings.h"

#include <array>
#include <utility>

namespace rarade::modules {

namespace {

using Pair = std::pair<const char *, const char *>;

// "settings" has no row, so its lookup ends in nullopt.
constexpr std::array listPaths {
    Pair { "dashboard", "/dashboard" },
    Pair { "cases", "/cases" },
    Pair { "clients", "/clients" },
    Pair { "sessions", "/sessions" },
    Pair { "tasks", "/tasks" },
    Pair { "inbox", "/messages" },
    Pair { "documents", "/documents" },
    Pair { "finance", "/finance/claims" },
    Pair { "hr", "/hr/leaves" },
    Pair { "zeziv", "/zeziv/resources" },
    Pair { "search", "/search" },
    Pair { "notifications", "/notifications" },
    Pair { "devices", "/devices" },
    Pair { "users", "/users" },
    Pair { "owner", "/platform/offices" },
    Pair { "audit", "/audit" },
    Pair { "backup", "/backups" },
    Pair { "reports", "/reports" },
};

// The keys are table keys, not only modules: "employees" has columns here but no list path above.
// Names are parted by exactly one space, because a double space would split into an empty column
// name.
constexpr std::array tableColumns {
    Pair { "search", "file_number number client court branch status" },
    Pair { "clients", "name phone email branch" },
    Pair { "documents", "name media_type version created_at" },
    Pair { "finance", "title total_amount received outstanding status" },
    Pair { "inbox", "recipient channel status created_at" },
    Pair { "hr", "employee_id start_date end_date days status" },
    Pair { "employees", "name job_title annual_leave_days start_date" },
    Pair { "notifications", "title body created_at" },
    Pair { "users", "name email role branch" },
    Pair { "audit", "action entity_type actor_name created_at" },
    Pair { "backup", "id scope verified size_bytes created_at" },
    Pair { "legal", "title source_url effective_date status" },
    Pair { "courtFees", "case_number client_name amount due_date status" },
};

} // namespace

std::optional<QString> listPath(const QString &module)
{
    for (const auto &[key, path] : listPaths) {
        if (module == QLatin1String(key)) {
            return QString::fromLatin1(path);
        }
    }
    return std::nullopt;
}

bool sortedRegister(const QString &module)
{
    return module == QLatin1String("clients") || module == QLatin1String("cases")
        || module == QLatin1String("tasks") || module == QLatin1String("sessions");
}

QString title(const Strings &strings, const QString &module)
{
    // Only the Arabic heading of "cases" differs from the module's own string; in English it falls
    // through to the last line.
    if (module == QLatin1String("cases") && strings.isArabic()) {
        return QStringLiteral("إدارة القضايا");
    }
    if (module == QLatin1String("search")) {
        return strings(QStringLiteral("searchResults"));
    }
    return strings(module);
}

QStringList columns(const QString &tableKey)
{
    for (const auto &[key, names] : tableColumns) {
        if (tableKey == QLatin1String(key)) {
            return QString::fromLatin1(names).split(QLatin1Char(' '));
        }
    }
    // A key without a row, such as "devices", still gets a table of two columns.
    return { QStringLiteral("name"), QStringLiteral("status") };
}

} // namespace rarade::modules
