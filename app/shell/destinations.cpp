/*
 * Decides which destinations a session may see, where a choice leads and where the shell goes when
 * the selected destination is no longer there. The session is first condensed into a set of facts;
 * the navigation table is filtered through them, and choosing, guarding and falling back work on
 * the keys that remain. The list is worked out anew on each call, so it follows the facts it is
 * given. Only choose() changes state, in the Selection passed to it.
 */
#include "app/shell/destinations.h"
#include "app/ui/kit/inline_text.h"

#include "app/core/json.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::nav {

// Role and device type are copied, but permissions are asked of the session through the stored
// pointer, so the session must outlive the facts. Without a principal or a device entry the device
// type stays empty, which does not count as a phone.
SessionFacts SessionFacts::of(const AppSession &session, bool sharedFolderReview)
{
    SessionFacts facts;
    facts.session = &session;
    facts.role = session.role();
    if (session.principal()) {
        if (const Json *device = json::find(*session.principal(), "device")) {
            facts.deviceType = json::text(*device, "device_type").value_or(QString());
        }
    }
    facts.publicDemo = dynamic_cast<const PublicDemoOfficeSession *>(&session) != nullptr;
    facts.previewServer = session.api().server() == previewOrigin();
    facts.sharedFolderReview = sharedFolderReview;
    return facts;
}

// Facts without a session permit nothing.
bool SessionFacts::can(const QString &permission) const
{
    return session && session->can(permission);
}

bool SessionFacts::fullOfficeReview() const
{
    return sharedFolderReview && officeOwner() && previewServer;
}

// Full office review and the public demo both rule this out, whatever the role and permissions.
bool SessionFacts::connectedCaseFolders() const
{
    return !fullOfficeReview() && !publicDemo && (officeOwner() || role == QLatin1String("LAWYER"))
        && can(QStringLiteral("cases.read"));
}

bool SessionFacts::usesOfficeSettings() const
{
    return officeOwner() || role == QLatin1String("LAWYER");
}

// Each settings key has its own permission, and a key outside the table is refused. For branches
// and maintenance the permission is not enough: a lawyer who holds branches.manage is still turned
// down.
bool SessionFacts::officeSettingsAllowed(const QString &key) const
{
    static const std::pair<const char *, const char *> kSettingsKeys[] = {
        { "users", "users.read" },
        { "devices", "devices.read" },
        { "branches", "branches.manage" },
        { "backup", "backup.manage" },
        { "maintenance", "maintenance.approve" },
        { "connectedMail", "messages.read" },
    };
    if (!usesOfficeSettings()) {
        return false;
    }
    for (const auto &[settingsKey, permission] : kSettingsKeys) {
        if (key == QLatin1String(settingsKey)) {
            const bool ownerOnly = key == QLatin1String("branches") || key == QLatin1String("maintenance");
            return can(QLatin1String(permission)) && (!ownerOnly || officeOwner());
        }
    }
    return false;
}

// A row stays only if it passes every test in turn. The result points into table(), so the table's
// rows must outlive the list.
std::vector<const NavItem *> visible(const SessionFacts &facts)
{
    const bool platformOwner = facts.platformOwner();
    const bool connected = facts.connectedCaseFolders();
    const bool review = facts.fullOfficeReview();
    std::vector<const NavItem *> list;
    for (const NavItem &row : table()) {
        const QString key = row.keyText();
        // These are dropped for office users here, yet connectedMail can still be opened by one
        // whom officeSettingsAllowed() accepts.
        if (!platformOwner && (key == QLatin1String("inbox") || key == QLatin1String("connectedMail"))) {
            continue;
        }
        if (key == QLatin1String("sharedCaseFolders") && !review && !connected) {
            continue;
        }
        // The public demo keeps this row although it never counts as connected; sharedCaseFolders
        // above has no such exception.
        if (key == QLatin1String("actionRequired") && !connected && !review && !facts.publicDemo) {
            continue;
        }
        if (key == QLatin1String("intercom") && facts.deviceType == QLatin1String("phone")) {
            continue;
        }
        // The platform owner sees only keys named in platformOwnerOrder(), while others see
        // whatever is not excluded. A new table row therefore stays hidden from the platform owner
        // until it is added to that order.
        if (platformOwner) {
            if (!platformOwnerOrder().contains(key)) {
                continue;
            }
        } else if (isPlatformKey(key) || key == QLatin1String("supportAdmin")
            || key == QLatin1String("zezivSources")) {
            continue;
        }
        // A lawyer gets finance without holding the row's permission. Rows that name no permission
        // pass this test for everyone.
        const bool lawyerFinance = key == QLatin1String("finance") && facts.role == QLatin1String("LAWYER");
        if (row.permission && !lawyerFinance && !facts.can(row.permissionText())) {
            continue;
        }
        if ((key == QLatin1String("branches") || key == QLatin1String("maintenance")
                || key == QLatin1String("documentTrash"))
            && !facts.officeOwner()) {
            continue;
        }
        list.push_back(&row);
    }
    // Done after the loop because the group's row can be judged only once its children have been
    // filtered; a group with no visible child would lead nowhere.
    const bool anyChild = std::any_of(list.begin(), list.end(),
        [](const NavItem *row) { return officeAdministrationChildren().contains(row->keyText()); });
    if (!anyChild) {
        std::erase_if(list, [](const NavItem *row) { return row->keyText() == u"officeAdministration"; });
    }
    if (platformOwner) {
        // indexOf() cannot give -1 here, since the loop kept only keys that are in the order.
        std::stable_sort(list.begin(), list.end(), [](const NavItem *a, const NavItem *b) {
            return platformOwnerOrder().indexOf(a->keyText()) < platformOwnerOrder().indexOf(b->keyText());
        });
    }
    return list;
}

QStringList visibleKeys(const SessionFacts &facts)
{
    QStringList out;
    for (const NavItem *row : visible(facts)) {
        out.push_back(row->keyText());
    }
    return out;
}

// Rewrites the key step by step and then stores it. It does not test whether the final key is
// visible; guardedChoiceAccepts() answers that separately. For a platform owner
// "platformStorage/abc" becomes the key "platformStorage" with the focus "abc"; for others the
// text is left whole.
bool choose(Selection &selection, QString key, const SessionFacts &facts)
{
    static const QString storagePrefix = QStringLiteral("platformStorage/");
    std::optional<QString> focus;
    if (key.startsWith(storagePrefix) && facts.platformOwner()) {
        focus = key.mid(storagePrefix.size());
        key = QStringLiteral("platformStorage");
    }
    if (key == QLatin1String("agencies")) {
        key = QStringLiteral("clients");
    }
    if (key == QLatin1String("officeAdministration")) {
        QString child;
        // The first child in the order of the visible list wins, not the first in
        // officeAdministrationChildren().
        for (const QString &candidate : visibleKeys(facts)) {
            if (officeAdministrationChildren().contains(candidate)) {
                child = candidate;
                break;
            }
        }
        if (child.isEmpty()) {
            // The focus is cleared all the same: the choice began.
            selection.storageFocus.reset();
            return false;
        }
        key = child;
    }
    // Also overwritten when there is no focus, so a plain choice clears the one left by an earlier
    // storage choice.
    selection.storageFocus = focus;
    selection.key = key;
    // Rises even when the same key is chosen again, which makes a repeated choice distinguishable.
    // A refused choice leaves key and counter alone.
    ++selection.counter;
    return true;
}

bool guardedChoiceAccepts(const QString &key, const SessionFacts &facts)
{
    if (key == QLatin1String("search")) {
        return true;
    }
    // The second test lets in settings keys that the visible list leaves out.
    return visibleKeys(facts).contains(key) || facts.officeSettingsAllowed(key);
}

QString fallback(const QString &selected, const SessionFacts &facts, bool phoneLayout)
{
    // These can be selected without being in the visible list, so they are let through before the
    // lookup, which could otherwise replace them.
    if (selected == QLatin1String("search") || (selected == QLatin1String(mobileServicesKey) && phoneLayout)
        || (selected == QLatin1String("documents") && facts.usesOfficeSettings())) {
        return selected;
    }
    const QStringList keys = visibleKeys(facts);
    // With nothing visible there is nowhere to go, so the selection stays; this also guarantees
    // that first() below has an element.
    if (keys.contains(selected) || keys.isEmpty()) {
        return selected;
    }
    // Intercom is a landing place only when nothing else is visible: intercom followed by clients
    // gives clients, intercom alone gives intercom.
    for (const QString &key : keys) {
        if (key != QLatin1String("intercom")) {
            return key;
        }
    }
    return keys.first();
}

// A fixed label wins over the platform owner's special name for "owner", and the string table
// comes last.
QString navigationLabel(const QString &key, const SessionFacts &facts, const Strings &strings)
{
    QString label;
    if (fixedLabel(key, strings.isArabic(), &label)) {
        return label;
    }
    if (key == QLatin1String("owner") && facts.platformOwner()) {
        return inlineText(strings.isArabic(), u"المكاتب", u"Offices");
    }
    return strings(key);
}

// Affects the sidebar alone; the key stays in visible() and can still be chosen.
bool hiddenFromSidebar(const QString &key, const SessionFacts &facts)
{
    return facts.officeNavigation() && hiddenFromOfficeSidebar().contains(key);
}

} // namespace rarade::nav
