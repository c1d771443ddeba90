/*
 * Holds the fixed navigation data of the shell as compile-time tables and answers lookups on it by
 * destination key. Keys are plain strings matched exactly and case-sensitively, and they are what
 * ties the row table, the short page names, the fixed labels, the ordered lists and the sections
 * together. The lists are built on first use and handed out by const reference, so callers share
 * one copy. Nothing here checks a session's rights; a row merely carries the permission string,
 * and a key in a list need not have a row.
 */
#include "app/shell/navigation_table.h"

#include "app/ui/kit/inline_text.h"

namespace rarade::nav {

namespace {

using enum IconStyle;

// One row per destination: key, icon name, icon style and a permission string, or null where the
// row names none. Row order matters at the top, because isPlatformKey recognises the platform's
// keys by position and not by their prefix.
constexpr NavItem kTable[] = {
    { "platformHome", "space_dashboard", outlined, nullptr },
    { "developer", "code", filled, nullptr },
    { "platformActivity", "bar_chart", filled, nullptr },
    { "platformUpdates", "system_update_alt", filled, nullptr },
    { "platformServers", "dns", outlined, nullptr },
    { "platformStorage", "storage", filled, nullptr },
    { "platformComms", "forum", outlined, nullptr },
    { "platformChat", "auto_awesome", filled, nullptr },
    { "platformWebsite", "language", filled, nullptr },
    { "platformAds", "campaign", outlined, nullptr },
    { "platformAlerts", "notifications_active", outlined, nullptr },
    { "platformBranchComplaints", "account_tree", outlined, "platform.manage" },
    { "platformSources", "travel_explore", filled, nullptr },
    { "platformLibrary", "lock_outline", filled, nullptr },
    { "dashboard", "home", rounded, "cases.read" },
    { "actionRequired", "pending_actions", outlined, "cases.read" },
    { "sessions", "event_available", rounded, "sessions.read" },
    { "dailyBag", "work_outline", filled, "documents.read" },
    { "cases", "balance", rounded, "cases.read" },
    { "clients", "people_outline", rounded, "clients.read" },
    { "executionFiles", "gavel", outlined, "cases.read" },
    { "sharedCaseFolders", "folder_shared", outlined, "cases.read" },
    { "templates", "description", outlined, "documents.read" },
    { "zeziv", "menu_book", rounded, "zeziv.read" },
    { "archive", "archive", outlined, "cases.read" },
    { "tasks", "task_alt", rounded, "tasks.read" },
    { "inbox", "mail_outline", rounded, "messages.read" },
    { "intercom", "phone_in_talk", outlined, nullptr },
    { "finance", "account_balance_wallet", outlined, "finance.read" },
    { "hr", "badge", outlined, "administration.self" },
    { "support", "forum", outlined, "support.read" },
    { "zezivCalculators", "calculate", outlined, "zeziv.read" },
    { "reports", "bar_chart", rounded, "reports.read" },
    { "notifications", "notifications_none", rounded, "cases.read" },
    { "devices", "devices", rounded, "devices.read" },
    { "users", "manage_accounts", outlined, "users.read" },
    { "owner", "admin_panel_settings", outlined, "platform.manage" },
    { "branches", "account_tree", outlined, "branches.manage" },
    { "maintenance", "engineering", outlined, "maintenance.approve" },
    { "audit", "history", rounded, "audit.read" },
    { "backup", "cloud_done", outlined, "backup.manage" },
    { "documentTrash", "delete_outline", rounded, "settings.manage" },
    { "supportAdmin", "support_agent", filled, "support.manage" },
    { "settings", "settings", outlined, nullptr },
    { "officeAdministration", "admin_panel_settings", outlined, nullptr },
    { "faq", "help_outline", rounded, nullptr },
    { "connectedMail", "alternate_email", filled, "messages.read" },
    { "zezivSources", "travel_explore", filled, "zeziv.read" },
    { "whatsapp", "chat", outlined, "messages.read" },
};

// Length of the platform block that opens kTable, indexes 0 ("platformHome") to 13
// ("platformLibrary"). It must change with every row added to or removed from that block: at 13
// "platformLibrary" would stop being a platform key, at 15 "dashboard" would become one.
constexpr int kPlatformKeys = 14;

// Maps a destination key to the chrome's page name. Only differing names need a row, since
// chromePageKey passes other keys through.
struct PageKey {
    const char *destination;
    const char *page;
};

// The destinations the chrome's page knows by a shorter name.
constexpr PageKey kPageKeys[] = {
    { "dashboard", "dash" },
    { "dailyBag", "day" },
    { "sessions", "sess" },
    { "notifications", "notif" },
    { "zeziv", "lib" },
    { "reports", "rep" },
    { "archive", "arch" },
    { "inbox", "mail" },
    { "finance", "fin" },
    { "hr", "admin" },
    { "zezivCalculators", "calc" },
    { "templates", "tpl" },
    { "settings", "account" },
    { "executionFiles", "exec" },
};

// A destination's label in both languages, as UTF-16 literals so the Arabic text needs no decoding
// at run time. English comes first here, while inlineText takes the Arabic first.
struct LabelPair {
    const char *destination;
    const char16_t *english;
    const char16_t *arabic;
};

// The keys whose label is the system's own and not the office's to rename.
constexpr LabelPair kFixedLabels[] = {
    { "platformHome", u"Platform overview", u"الرئيسية — إدارة المنصة" },
    { "developer", u"Developer mode", u"وضع المطور" },
    { "platformActivity", u"Monthly activity", u"النشاط الشهري" },
    { "platformUpdates", u"Office updates", u"المكاتب والتحديثات" },
    { "platformServers", u"Service status", u"حالة التشغيل" },
    { "platformStorage", u"Storage and consumption", u"التخزين والاستهلاك" },
    { "platformComms", u"Email", u"البريد الإلكتروني" },
    { "platformChat", u"Development chat", u"ChatGPT للتطوير" },
    { "platformWebsite", u"Website", u"إدارة الموقع" },
    { "platformAds", u"Announcements", u"الإعلانات والبث" },
    { "platformAlerts", u"Notifications", u"الإشعارات" },
    { "platformBranchComplaints", u"Branch-link complaints", u"شكاوى ربط الفروع" },
    { "platformSources", u"Zeziv source directory", u"دليل المصادر القانونية" },
    { "platformLibrary", u"Private library", u"المكتبة الخاصة" },
    { "actionRequired", u"Action required", u"إجراء مطلوب" },
    { "dailyBag", u"Daily lawyer bag", u"حقيبة المحامي اليومية" },
    { "sharedCaseFolders", u"Shared cases", u"القضايا المشتركة" },
    { "zezivCalculators", u"Zeziv calculators", u"الحاسبات القانونية" },
    { "documentTrash", u"Document trash", u"سجل المحذوفات" },
    { "supportAdmin", u"Complaints and suggestions", u"الشكاوى والاقتراحات" },
    { "officeAdministration", u"Office administration", u"إدارة المكتب" },
    { "faq", u"Frequently asked questions", u"الأسئلة الشائعة" },
    { "connectedMail", u"Connected email", u"البريد المتصل" },
    { "zezivSources", u"Zeziv source directory", u"دليل المصادر القانونية" },
    { "whatsapp", u"WhatsApp", u"WhatsApp" },
    { "gmail", u"Gmail", u"Gmail" },
};

// Turns literals into the QStringList the accessors below keep, preserving the given order. The
// text is read as Latin-1, so keys have to stay within that range.
QStringList keys(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *k : list) {
        out.push_back(QLatin1String(k));
    }
    return out;
}

} // namespace

// The span views the static array itself, so it stays valid for the whole run and copies nothing.
std::span<const NavItem> table()
{
    return kTable;
}

// Scans the rows in order and returns a pointer into the static table, which the caller must not
// delete. The result is null for a key without a row, such as "documents", which journeyOrder and
// sectionOf nevertheless know, so check it before use.
const NavItem *item(const QString &key)
{
    for (const NavItem &row : kTable) {
        if (key == QLatin1String(row.key)) {
            return &row;
        }
    }
    return nullptr;
}

// "settings" gives "account" and "hr" gives "admin", while "cases" has no row and comes back as it
// is. An unknown or empty key is likewise returned unchanged, so the result does not prove that a
// page exists.
QString chromePageKey(const QString &key)
{
    for (const PageKey &row : kPageKeys) {
        if (key == QLatin1String(row.destination)) {
            return QLatin1String(row.page);
        }
    }
    return key;
}

// Returns true and writes the label only when the key has a fixed one. On false, as for
// "dashboard", *label is left untouched and the caller has to find the text elsewhere. The pointer
// is written without a null check, so it must be valid.
bool fixedLabel(const QString &key, bool arabic, QString *label)
{
    for (const LabelPair &pair : kFixedLabels) {
        if (key == QLatin1String(pair.destination)) {
            *label = inlineText(arabic, pair.arabic, pair.english);
            return true;
        }
    }
    return false;
}

// The sequence mixes platform keys with general ones such as "owner", "settings" and "audit", so
// membership here is not the same as isPlatformKey.
const QStringList &platformOwnerOrder()
{
    // Built once, on the first call; later calls return the same object, so references to it stay
    // good.
    static const QStringList order = keys({ "platformHome", "platformUpdates", "owner", "supportAdmin",
        "platformAlerts", "platformBranchComplaints", "settings", "developer", "platformActivity",
        "platformStorage", "platformServers", "platformComms", "platformChat", "platformAds",
        "platformWebsite", "platformLibrary", "platformSources", "audit", "faq" });
    return order;
}

const QStringList &officeAdministrationChildren()
{
    static const QStringList children
        = keys({ "reports", "branches", "maintenance", "audit", "backup", "documentTrash" });
    return children;
}

// Contains all of officeAdministrationChildren plus "devices" and "users". The two lists are
// written out separately, so a new child that should also be hidden has to be added to both.
const QStringList &hiddenFromOfficeSidebar()
{
    static const QStringList hidden = keys(
        { "devices", "users", "reports", "branches", "maintenance", "audit", "backup", "documentTrash" });
    return hidden;
}

const QStringList &journeyOrder()
{
    static const QStringList order = keys({ "dashboard", "dailyBag", "cases", "executionFiles", "tasks",
        "sessions", "clients", "documents", "templates", "zeziv", "reports" });
    return order;
}

const QStringList &phoneBarKeys()
{
    static const QStringList bar = keys({ "dashboard", "cases", "dailyBag" });
    return bar;
}

// Compares with the first kPlatformKeys rows only. "developer" is therefore a platform key despite
// its name, and "owner" is not, although its row carries "platform.manage".
bool isPlatformKey(const QString &key)
{
    for (int i = 0; i < kPlatformKeys; ++i) {
        if (key == QLatin1String(kTable[i].key)) {
            return true;
        }
    }
    return false;
}

IconGlyph mobileServicesIcon()
{
    return roundedIcon("grid_view");
}

// The three lists share no key, so the order of the tests does not affect the result; keep it so
// when adding one.
Section sectionOf(const QString &key)
{
    static const QStringList home = keys({ "dashboard", "dailyBag" });
    static const QStringList work = keys({ "cases", "executionFiles", "tasks", "sessions", "clients",
        "documents", "archive", "inbox", "zeziv", "templates", "zezivCalculators" });
    static const QStringList office
        = keys({ "finance", "hr", "devices", "users", "branches", "intercom", "reports", "officeContact" });
    if (home.contains(key)) {
        return Section::home;
    }
    if (work.contains(key)) {
        return Section::work;
    }
    if (office.contains(key)) {
        return Section::office;
    }
    // Everything unlisted lands here, including "settings", the platform keys and unknown strings.
    // A new destination therefore shows under system until it is added to a list above.
    return Section::system;
}

// The flag selects the Arabic text, just as the arabic flag does in fixedLabel.
QString sectionTitle(Section section, bool rightToLeft)
{
    switch (section) {
    case Section::home:
        return inlineText(rightToLeft, u"الرئيسية", u"Home");
    case Section::work:
        return inlineText(rightToLeft, u"العمل", u"Work");
    case Section::office:
        return inlineText(rightToLeft, u"المكتب", u"Office");
    case Section::system:
        return inlineText(rightToLeft, u"النظام", u"System");
    }
    // Reached only by a value outside the four enumerators, which gives a null string. Without a
    // default label, compilers can warn when a new section is not handled.
    return {};
}

} // namespace rarade::nav
