/*
 * Checks which navigation keys a user gets to see, choose and keep, and how those keys are
 * labelled and drawn. Most tests build a session for a role and its permissions, reduce it to
 * SessionFacts and pass those facts to one of the nav functions. The tables hold makers and not
 * sessions, so each row creates its own session when its turn comes. Several expectations belong
 * together across tests: a key may be missing from the visible list and still be accepted by the
 * guarded choice, or be stored by a choice and then replaced by the fallback. The label overrides
 * are shared by the whole process, so the test that installs them also clears them.
 */
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/shell/destinations.h"
#include "app/shell/navigation_table.h"
#include "app/ui/strings.h"

#include <gtest/gtest.h>

#include <QRawFont>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <set>

namespace rarade {
namespace {

using nav::SessionFacts;

// A preview session whose principal names a device type.
class DeviceSession : public DeveloperPreviewSession {
public:
    // The base class sets up the principal from role and permissions first; the body then adds the
    // device to it, so the base constructor must already have left a principal to read.
    DeviceSession(const QString &role, const QStringList &permissions, const char *deviceType)
        : DeveloperPreviewSession(role, permissions)
    {
        // The principal is copied, changed and set back as a whole. The "this->" is needed: the
        // new variable's name is already in scope in its own initializer and would otherwise hide
        // the method.
        Json principal = *this->principal();
        principal["device"] = Json { { "device_type", deviceType } };
        setPrincipal(std::move(principal));
    }
};

using SessionMaker = std::function<std::unique_ptr<AppSession>()>;

// Stands in for the exit step that the demo session takes. The co_return is what makes this a
// coroutine; without it the function would return no Task at all.
Task<> noExit()
{
    co_return;
}

SessionMaker demo(bool owner)
{
    // The flag is captured by value because the maker runs after demo() has returned.
    return [owner] {
        return std::make_unique<PublicDemoOfficeSession>(
            noExit, PublicDemoOfficeSession::Options { .ownerPreview = owner });
    };
}

// Returns a maker and not a session, so a call reads preview(...)() where the session is wanted at
// once. The permissions are copied into the maker but the role is kept as a bare pointer, so it
// must outlive the maker, as a string literal does.
SessionMaker preview(const char *role, QStringList permissions)
{
    return [role, permissions] {
        return std::make_unique<DeveloperPreviewSession>(QString::fromLatin1(role), permissions);
    };
}

// Works like preview(), with the device type added to the principal. The device is also captured
// as a pointer and needs the same lifetime as the role.
SessionMaker onDevice(const char *role, QStringList permissions, const char *device)
{
    return [role, permissions, device] {
        return std::make_unique<DeviceSession>(QString::fromLatin1(role), permissions, device);
    };
}

QStringList split(const char *keys)
{
    // Skipping empty parts means that a doubled space, easily made where a literal is continued on
    // the next line, does not produce a blank key.
    return QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts);
}

const QStringList ownerAll = split("cases.read clients.read documents.read sessions.read tasks.read "
                                   "reports.read audit.read backup.manage settings.manage users.read");

TEST(NavigationTable, KeysAreUniqueAndSharedGlyphsStayApartByKey)
{
    std::set<QString> keys;
    for (const nav::NavItem &row : nav::table()) {
        // insert() reports false in second when the key was already there, so a duplicate is named
        // by its own row.
        EXPECT_TRUE(keys.insert(row.keyText()).second) << row.key;
    }
    // The exact count makes any row added to or removed from the table show up here, and the
    // number has to be changed with it.
    EXPECT_EQ(keys.size(), 49u);
    // Two pairs of destinations share a glyph, so an icon does not identify a destination; only
    // the key does.
    EXPECT_EQ(nav::item(u"platformComms"_qs)->icon(), nav::item(u"support"_qs)->icon());
    EXPECT_EQ(nav::item(u"owner"_qs)->icon(), nav::item(u"officeAdministration"_qs)->icon());
    // These keys are used in navigation without having a row, so item() returns null for them and
    // its result must be checked. sectionOf() still answers for such a key, as officeContact shows
    // below.
    for (const char *notRow : { "documents", "search", "mobileServices", "officeContact" }) {
        EXPECT_EQ(nav::item(QLatin1String(notRow)), nullptr) << notRow;
    }
    EXPECT_EQ(nav::sectionOf(u"officeContact"_qs), nav::Section::office);
    EXPECT_EQ(nav::sectionOf(u"platformHome"_qs), nav::Section::system);
    EXPECT_EQ(nav::sectionOf(u"zezivCalculators"_qs), nav::Section::work);
}

TEST(NavigationTable, EveryGlyphItNamesIsInItsIconFont)
{
    // The mobile services glyph is added by hand because mobileServices has no row in the table
    // for the loop to find.
    std::vector<IconGlyph> glyphs = { nav::mobileServicesIcon() };
    for (const nav::NavItem &row : nav::table()) {
        glyphs.push_back(row.icon());
    }
    for (const IconGlyph &glyph : glyphs) {
        const char32_t code = iconCodepoint(glyph.name);
        // Zero means that the name has no code point. The test stops there, since asking the font
        // about character 0 would prove nothing about the glyph.
        ASSERT_NE(code, 0u) << glyph.name.toStdString();
        // A QRawFont is one physical font, so a glyph that is only found in some fallback font
        // does not count as present.
        const QRawFont font = QRawFont::fromFont(iconFont(glyph.style, 24));
        EXPECT_TRUE(font.supportsCharacter(code)) << glyph.name.toStdString() << " " << int(glyph.style);
    }
}

TEST(Destinations, TheVisibleListFollowsRoleAndPermissions)
{
    // A row either gives the whole list, compared with its order, or names only keys that must be
    // present or absent. The role outranks the permissions: an office owner holding
    // platform.manage still sees no platformHome, and a secretary holding branches.manage sees no
    // branches. The device counts too, as a phone loses intercom.
    const struct {
        const char *name;
        SessionMaker session;
        const char *exactly; // the whole list, or null
        const char *holds = "";
        const char *lacks = "";
        bool sharedFolderReview = false;
    } rows[] = {
        { "demo owner", demo(true),
            "dashboard actionRequired sessions dailyBag cases clients executionFiles templates zeziv archive "
            "tasks intercom hr zezivCalculators notifications devices branches maintenance settings "
            "officeAdministration "
            "faq" },
        { "demo visitor", demo(false),
            "dashboard actionRequired sessions dailyBag cases clients executionFiles templates zeziv archive "
            "tasks intercom finance zezivCalculators notifications settings faq" },
        { "platform owner", preview("PLATFORM_OWNER", { u"platform.manage"_qs }),
            "platformHome platformUpdates owner platformAlerts platformBranchComplaints settings developer "
            "platformActivity platformStorage platformServers platformComms platformChat platformAds "
            "platformWebsite platformLibrary platformSources faq" },
        { "owner without an administration child", preview("OFFICE_OWNER", split("cases.read users.read")),
            nullptr, "dashboard sharedCaseFolders actionRequired users",
            "officeAdministration inbox connectedMail branches" },
        { "owner with reports", preview("OFFICE_OWNER", split("cases.read reports.read")), nullptr,
            "officeAdministration reports" },
        { "lawyer without finance.read", preview("LAWYER", split("cases.read messages.read")), nullptr,
            "finance intercom", "inbox connectedMail" },
        { "secretary without messages.read", preview("SECRETARY", split("cases.read")), nullptr, "",
            "whatsapp" },
        { "platform owner reading messages",
            preview("PLATFORM_OWNER", split("platform.manage messages.read")), nullptr, "", "whatsapp" },
        { "secretary without finance.read", preview("SECRETARY", split("cases.read")), nullptr, "",
            "finance sharedCaseFolders actionRequired" },
        { "secretary holding the owner's keys",
            preview("SECRETARY", split("branches.manage settings.manage")), nullptr, "",
            "branches documentTrash officeAdministration" },
        { "phone", onDevice("LAWYER", split("cases.read"), "phone"), nullptr, "cases", "intercom" },
        { "shared folder review", preview("OFFICE_OWNER", split("cases.read")), nullptr,
            "sharedCaseFolders actionRequired", "", true },
        { "office user never sees platform keys",
            preview("OFFICE_OWNER", split("platform.manage support.manage zeziv.read")), nullptr, "zeziv",
            "platformHome platformBranchComplaints supportAdmin zezivSources" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The session is kept in a variable so that it is alive while its facts are read and used.
        const auto session = row.session();
        const QStringList keys = nav::visibleKeys(SessionFacts::of(*session, row.sharedFolderReview));
        if (row.exactly) {
            EXPECT_EQ(keys, split(row.exactly));
        }
        for (const QString &key : split(row.holds)) {
            EXPECT_TRUE(keys.contains(key)) << key.toStdString();
        }
        for (const QString &key : split(row.lacks)) {
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        }
    }
}

// Reading messages is not enough by itself: in the table above, a platform owner who holds
// messages.read does not get this key.
TEST(Destinations, TheWhatsAppAssistantComesLastForThoseWhoReadMessages)
{
    const auto lawyer = preview("LAWYER", split("cases.read messages.read"))();
    const QStringList keys = nav::visibleKeys(SessionFacts::of(*lawyer, false));
    // The test must stop on an empty list, because last() may not be called on one.
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last(), u"whatsapp"_qs);
    EXPECT_EQ(nav::sectionOf(u"whatsapp"_qs), nav::Section::system);
    EXPECT_EQ(nav::item(u"whatsapp"_qs)->icon(), outlinedIcon("chat"));
}

TEST(Destinations, AChoiceResolvesItsKeyAndCountsOnlyCompletedChoices)
{
    // Each row starts from "dashboard", counter 1 and the focus "old". A completed choice makes
    // the counter 2, even when the key stays the same. A row without a focus expects none, so
    // "old" is cleared in every case, including the refused choice that leaves the key and the
    // counter alone.
    const struct {
        const char *name;
        SessionMaker session;
        const char *chosen;
        const char *selected; // the selected key after the choice
        qint64 counter;
        std::optional<QString> focus;
    } rows[] = {
        { "administration gives its first visible child",
            preview("OFFICE_OWNER", split("cases.read reports.read audit.read")), "officeAdministration",
            "reports", 2 },
        { "administration without a child changes nothing", preview("OFFICE_OWNER", split("cases.read")),
            "officeAdministration", "dashboard", 1 },
        { "agencies are the clients", preview("LAWYER", split("clients.read")), "agencies", "clients", 2 },
        { "a storage sub-view for the platform owner", preview("PLATFORM_OWNER", { u"platform.manage"_qs }),
            "platformStorage/uploads", "platformStorage", 2, u"uploads"_qs },
        { "a storage sub-view for an office user", preview("OFFICE_OWNER", split("cases.read")),
            "platformStorage/uploads", "platformStorage/uploads", 2 },
        { "the same key again still counts", preview("OFFICE_OWNER", split("cases.read")), "dashboard",
            "dashboard", 2 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto session = row.session();
        const SessionFacts facts = SessionFacts::of(*session, false);
        nav::Selection selection { u"dashboard"_qs, 1, u"old"_qs };
        // The part after the slash is split off for the platform owner only:
        // "platformStorage/uploads" gives the key "platformStorage" and the focus "uploads". For
        // an office user the whole text stays as the key, which the fallback later turns into
        // "dashboard".
        nav::choose(selection, QLatin1String(row.chosen), facts);
        EXPECT_EQ(selection.key, QLatin1String(row.selected));
        EXPECT_EQ(selection.counter, row.counter);
        EXPECT_EQ(selection.storageFocus, row.focus);
    }
}

TEST(Destinations, TheFallbackReplacesOnlyKeysTheSessionMayNotSee)
{
    // A secretary without permissions who asks for cases lands on settings. Intercom is visible to
    // the same user, as the next row shows, but it is never picked as a replacement; it stays only
    // when it was selected already.
    const struct {
        const char *name;
        SessionMaker session;
        const char *selected;
        // Whether the phone layout is in use is passed to the fallback separately and does not
        // come from the session's device: the same lawyer keeps mobileServices with true and loses
        // it with false.
        bool phone;
        const char *shown;
    } rows[] = {
        { "search stays", preview("SECRETARY", {}), "search", false, "search" },
        { "documents stay for an owner", preview("OFFICE_OWNER", split("cases.read")), "documents", false,
            "documents" },
        { "documents go for a secretary", preview("SECRETARY", split("cases.read")), "documents", false,
            "dashboard" },
        { "services stay on the phone", preview("LAWYER", split("cases.read")), "mobileServices", true,
            "mobileServices" },
        { "services go in a wide window", preview("LAWYER", split("cases.read")), "mobileServices", false,
            "dashboard" },
        { "intercom is skipped", preview("SECRETARY", {}), "cases", false, "settings" },
        { "a visible key stays", preview("SECRETARY", {}), "intercom", false, "intercom" },
        { "connected mail is not kept", preview("LAWYER", split("cases.read messages.read")), "connectedMail",
            false, "dashboard" },
        { "storage sub-view of an office user", preview("OFFICE_OWNER", split("cases.read")),
            "platformStorage/uploads", false, "dashboard" },
        { "whatsapp stays for a reader of messages", preview("LAWYER", split("cases.read messages.read")),
            "whatsapp", false, "whatsapp" },
        { "whatsapp goes without messages.read", preview("LAWYER", split("cases.read")), "whatsapp", false,
            "dashboard" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto session = row.session();
        EXPECT_EQ(nav::fallback(QLatin1String(row.selected), SessionFacts::of(*session, false), row.phone),
            QLatin1String(row.shown));
    }
}

TEST(Destinations, TheGuardedChoiceTakesVisibleKeysSearchAndTheSettingsWorkspacesKeys)
{
    // The lawyer holds branches.manage on purpose, so that refusing branches below can only be due
    // to the role.
    const auto lawyer = preview("LAWYER", split("cases.read messages.read devices.read branches.manage"))();
    const SessionFacts facts = SessionFacts::of(*lawyer, false);
    // Search has no row in the table and is accepted all the same.
    EXPECT_TRUE(nav::guardedChoiceAccepts(u"search"_qs, facts));
    EXPECT_TRUE(nav::guardedChoiceAccepts(u"cases"_qs, facts));
    // Connected mail is absent from a lawyer's visible list, and the fallback does not keep it,
    // yet the guarded choice takes it. The three functions therefore cannot replace one another.
    EXPECT_TRUE(nav::guardedChoiceAccepts(u"connectedMail"_qs, facts));
    EXPECT_TRUE(nav::guardedChoiceAccepts(u"devices"_qs, facts));
    // Linking branches is the owner's.
    EXPECT_FALSE(nav::guardedChoiceAccepts(u"branches"_qs, facts));
    EXPECT_FALSE(nav::guardedChoiceAccepts(u"platformHome"_qs, facts));
    EXPECT_FALSE(nav::guardedChoiceAccepts(u"gmail"_qs, facts));
}

TEST(Destinations, LabelsAreFixedPairsOrTheCatalogsAndTheOwnerIsOfficesForThePlatformOwner)
{
    // Both sessions hold the same permission and differ only in role, so the label "Offices" for
    // the key "owner" must follow the role.
    const auto platform = preview("PLATFORM_OWNER", { u"platform.manage"_qs })();
    const auto owner = preview("OFFICE_OWNER", { u"platform.manage"_qs })();
    const Strings arabic = Strings::forLanguage(true);
    const Strings english = Strings::forLanguage(false);
    const SessionFacts platformFacts = SessionFacts::of(*platform, false);
    const SessionFacts ownerFacts = SessionFacts::of(*owner, false);
    EXPECT_EQ(nav::navigationLabel(u"owner"_qs, platformFacts, arabic), u"المكاتب"_qs);
    EXPECT_EQ(nav::navigationLabel(u"owner"_qs, platformFacts, english), u"Offices"_qs);
    // For anyone else the label is whatever the catalog holds, so it is compared with a lookup and
    // not with a fixed text.
    EXPECT_EQ(nav::navigationLabel(u"owner"_qs, ownerFacts, english), english(u"owner"_qs));
    EXPECT_EQ(nav::navigationLabel(u"dailyBag"_qs, ownerFacts, arabic), u"حقيبة المحامي اليومية"_qs);
    EXPECT_EQ(nav::navigationLabel(u"whatsapp"_qs, ownerFacts, arabic), u"WhatsApp"_qs);
    EXPECT_EQ(nav::navigationLabel(u"whatsapp"_qs, ownerFacts, english), u"WhatsApp"_qs);
    EXPECT_EQ(nav::navigationLabel(u"cases"_qs, ownerFacts, arabic), u"القضايا"_qs);
    // The office renames catalog labels, never the fixed ones.
    Json overrides = Json::object();
    // Overrides are grouped by language and then by key. The faq entry is there to be ignored,
    // since that label is one of the fixed pairs.
    overrides["en"] = Json { { "cases", "Matters" }, { "faq", "Help" } };
    Strings::installOfficeOverrides(overrides);
    // The catalog object was made before the overrides were installed and still gives the new
    // text, so overrides are looked up at each call and not copied into the object.
    EXPECT_EQ(nav::navigationLabel(u"cases"_qs, ownerFacts, english), u"Matters"_qs);
    EXPECT_EQ(nav::navigationLabel(u"faq"_qs, ownerFacts, english), u"Frequently asked questions"_qs);
    // Without this, later tests in the same process would read "Matters" for cases. The checks
    // above are EXPECTs, which carry on after a failure, so the clearing is reached even then; an
    // ASSERT would return before it.
    Strings::clearOfficeOverrides();
}

} // namespace
} // namespace rarade
