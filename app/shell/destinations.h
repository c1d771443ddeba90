#pragma once

#include "app/shell/navigation_table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which destinations the signed-in session may see, how a key is chosen, what replaces a key the
// session may not see, and how a key is labelled. Everything is computed from the session at each
// use; nothing is stored but the shell's selection.
namespace rarade {

class AppSession;
class Strings;

namespace nav {

// What the rules read of the session.
struct SessionFacts {
    const AppSession *session = nullptr;
    QString role;
    // The device type of the principal ("phone", "tablet", "computer"), empty when absent.
    QString deviceType;
    bool publicDemo = false;
    // The session's server is the preview sessions' placeholder address.
    bool previewServer = false;
    // The run was asked to review shared case folders.
    bool sharedFolderReview = false;

    static SessionFacts of(const AppSession &session, bool sharedFolderReview);

    bool can(const QString &permission) const;
    bool platformOwner() const { return role == QLatin1String("PLATFORM_OWNER"); }
    bool officeOwner() const { return role == QLatin1String("OFFICE_OWNER"); }
    bool officeNavigation() const { return !platformOwner(); }
    bool fullOfficeReview() const;
    bool connectedCaseFolders() const;
    // The office owner's and lawyer's settings workspace.
    bool usesOfficeSettings() const;
    bool officeSettingsAllowed(const QString &key) const;
};

// The shell's selection: the key, the count of completed choices and the storage sub-view.
struct Selection {
    QString key;
    qint64 counter = 0;
    std::optional<QString> storageFocus;
};

// The ordered list of entries the session may see.
std::vector<const NavItem *> visible(const SessionFacts &facts);
QStringList visibleKeys(const SessionFacts &facts);

// A choice of key, applied to selection; false when it ended without a change (an office
// administration with no child visible).
bool choose(Selection &selection, QString key, const SessionFacts &facts);
// Whether the desktop chrome's choice of key is taken.
bool guardedChoiceAccepts(const QString &key, const SessionFacts &facts);
// The key a build shows in place of the selected one; not a choice.
QString fallback(const QString &selected, const SessionFacts &facts, bool phoneLayout);

QString navigationLabel(const QString &key, const SessionFacts &facts, const Strings &strings);
bool hiddenFromSidebar(const QString &key, const SessionFacts &facts);

} // namespace nav
} // namespace rarade
