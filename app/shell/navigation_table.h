#pragma once

#include "app/ui/kit/office_icons.h"

#include <QString>
#include <QStringList>

#include <span>

// The navigation vocabulary of the main shell: every destination the shell can show, in its fixed
// order, with the glyph drawn for it and the permission it needs, and the small fixed lists that
// go with it. Pages ask for a destination by one of these keys.
namespace rarade::nav {

struct NavItem {
    const char *key;
    const char *glyph;
    IconStyle style;
    // Null: none needed.
    const char *permission;

    QString keyText() const { return QLatin1String(key); }
    IconGlyph icon() const { return { QLatin1String(glyph), style }; }
    QString permissionText() const { return permission ? QString(QLatin1String(permission)) : QString(); }
};

// The whole table, in its fixed order.
std::span<const NavItem> table();
// The row of a key, or null for a key the table does not hold ("search", "documents", ...).
const NavItem *item(const QString &key);

// The key the desktop chrome's page knows a destination by: its own key for most.
QString chromePageKey(const QString &key);

// The label pair of a key whose label is fixed; false for keys labelled by the catalog.
bool fixedLabel(const QString &key, bool arabic, QString *label);

// The platform owner's visible list is sorted by this order; it also says which keys the platform
// owner may see at all.
const QStringList &platformOwnerOrder();
// Reached through "officeAdministration" and shown as its chips.
const QStringList &officeAdministrationChildren();
// Office users reach these through office administration or the settings workspace.
const QStringList &hiddenFromOfficeSidebar();
// The keys the sidebar puts first, in this order.
const QStringList &journeyOrder();
// The keys the phone's bottom bar offers before the services tile.
const QStringList &phoneBarKeys();
// The fourteen platform keys at the head of the table.
bool isPlatformKey(const QString &key);

// The services tile of the phone bar, which is not a row of the table.
inline constexpr char mobileServicesKey[] = "mobileServices";
IconGlyph mobileServicesIcon();

enum class Section { home, work, office, system };
inline constexpr Section sectionOrder[] = { Section::home, Section::work, Section::office, Section::system };
Section sectionOf(const QString &key);
QString sectionTitle(Section section, bool rightToLeft);

} // namespace rarade::nav
