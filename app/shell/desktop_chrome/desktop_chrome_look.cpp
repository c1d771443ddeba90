/*
 * Turns the native palette, the string catalog and the navigation table into the JSON that a web
 * page can draw itself from. Colours pass through shade() and css() to become CSS text under fixed
 * names, while group() turns each table of name and catalog key into an object of texts. Nothing
 * is kept between calls, so a result depends only on the palette or language asked for and on the
 * constants and tables here. The names are a contract with the reader of the JSON, and
 * desktopRoleKey() has to return names that desktopChromeTexts() puts under "roles".
 */
#include "app/shell/desktop_chrome/desktop_chrome_look.h"

#include "app/shell/navigation_table.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QColor>

namespace rarade {

namespace {

// A text of the page: its name there and its catalog key.
struct PageText {
    const char *name;
    const char *catalog;
};

// Each table becomes an object of its own, so a name may recur with another text: "headerPicture"
// stands here and among the actions under different catalog keys. Within one table a repeated name
// would overwrite the earlier entry.
constexpr PageText kChromeTexts[] = {
    PageText { "navigation", "desktopNavigation" },
    PageText { "officeAdministration", "desktopOfficeAdministration" },
    PageText { "toRed", "desktopToRed" },
    PageText { "toOlive", "desktopToOlive" },
    PageText { "paletteHint", "desktopPaletteHint" },
    PageText { "showChildren", "desktopShowChildren" },
    PageText { "hideChildren", "desktopHideChildren" },
    PageText { "active", "desktopActive" },
    PageText { "away", "desktopAway" },
    PageText { "headerPicture", "desktopHeaderPictureLabel" },
};

// Several names may share one catalog key, as "cases" and "cases_total" do; they stay separate
// entries so that each name can be given a text of its own later.
constexpr PageText kViewTexts[] = {
    PageText { "home", "desktopHome" },
    PageText { "news", "desktopNews" },
    PageText { "noNews", "desktopNoNews" },
    PageText { "today", "desktopToday" },
    PageText { "noToday", "desktopNoToday" },
    PageText { "openTasks", "desktopOpenTasks" },
    PageText { "noTasks", "desktopNoTasks" },
    PageText { "mine", "desktopYours" },
    PageText { "urgent", "courtUrgent" },
    PageText { "done", "desktopDone" },
    PageText { "unread", "NEW" },
    PageText { "mention", "desktopMention" },
    PageText { "records", "desktopRecords" },
    PageText { "page", "desktopPage" },
    PageText { "of", "desktopPageOf" },
    PageText { "previous", "pagerPrevious" },
    PageText { "next", "pagerNext" },
    PageText { "previousWeek", "desktopPreviousWeek" },
    PageText { "nextWeek", "desktopNextWeek" },
    PageText { "week", "desktopWeek" },
    PageText { "empty", "desktopEmpty" },
    PageText { "loading", "loading" },
    PageText { "search", "desktopSearch" },
    PageText { "searchHint", "desktopSearchHint" },
    PageText { "sort", "desktopSort" },
    PageText { "newest", "desktopNewest" },
    PageText { "oldest", "desktopOldest" },
    PageText { "alphabetical", "desktopAlphabetical" },
    PageText { "cases", "cases" },
    PageText { "clients", "clients" },
    PageText { "sess", "workdayHearings" },
    PageText { "tasks", "tasks" },
    PageText { "notif", "desktopApprovalsAndNotices" },
    PageText { "day", "desktopDailyBag" },
    PageText { "exec", "executionFiles" },
    PageText { "number", "desktopNumber" },
    PageText { "title", "title" },
    PageText { "client", "client" },
    PageText { "court", "court" },
    PageText { "state", "status" },
    PageText { "nextHearing", "nextSession" },
    PageText { "name", "name" },
    PageText { "phone", "desktopPhone" },
    PageText { "email", "desktopEmail" },
    PageText { "branch", "branch" },
    PageText { "caseNo", "case" },
    PageText { "time", "desktopWhen" },
    PageText { "place", "desktopWhere" },
    PageText { "lawyer", "desktopLawyer" },
    PageText { "due", "desktopDue" },
    PageText { "assignee", "desktopAssignee" },
    PageText { "message", "body" },
    PageText { "date", "date" },
    PageText { "kind", "desktopKind" },
    PageText { "lastAction", "desktopLastAction" },
    PageText { "cases_total", "cases" },
    PageText { "active_cases", "activeCases" },
    PageText { "clients_total", "clients" },
    PageText { "documents_total", "documents_total" },
    PageText { "sessions_week_total", "desktopSessionsWeekTotal" },
    PageText { "pending_tasks", "desktopPendingTasks" },
    PageText { "session", "desktopHearing" },
    PageText { "task", "desktopTask" },
    PageText { "more", "desktopAndMore" },
};

// The "create_" and "distribute_" names end in the key of what they act on, such as
// "create_cases". "language" is absent because its text depends on which language is showing;
// desktopChromeTexts() adds it.
constexpr PageText kActionTexts[] = {
    PageText { "search", "desktopSearchEverything" },
    PageText { "noResults", "desktopNoResults" },
    PageText { "shortcuts", "desktopShortcuts" },
    PageText { "history", "desktopHistory" },
    PageText { "headerPicture", "desktopHeaderPicture" },
    PageText { "typography", "desktopTypography" },
    PageText { "logout", "logout" },
    PageText { "urgent", "desktopUrgentActionRequired" },
    PageText { "all", "desktopSeeAll" },
    PageText { "daysLeft", "desktopDaysLeft" },
    PageText { "approvals", "desktopApprovals" },
    PageText { "unread", "desktopUnreadCount" },
    PageText { "devices", "desktopDevicesWaiting" },
    PageText { "readAll", "desktopReadAll" },
    PageText { "requests", "desktopRequests" },
    PageText { "deviceRequests", "devices" },
    PageText { "quick", "desktopQuick" },
    PageText { "editQuick", "desktopEditQuick" },
    PageText { "create_cases", "newCase" },
    PageText { "create_clients", "newClient" },
    PageText { "create_tasks", "newTask" },
    PageText { "create_sessions", "desktopCreateSessions" },
    PageText { "create_executionFiles", "desktopCreateExecutionFiles" },
    PageText { "distribute_sessions", "desktopDistributeSessions" },
    PageText { "distribute_tasks", "desktopDistributeTasks" },
    PageText { "linked", "desktopLinked" },
    PageText { "act", "desktopAct" },
    PageText { "clients", "desktopClientKind" },
    PageText { "cases", "desktopCaseKind" },
    PageText { "sess", "desktopHearing" },
    PageText { "tasks", "desktopTask" },
};

// Catalog keys, not words. desktopChromeTexts() looks up each in both languages to pair the Arabic
// word with the English one, so a status left out here has no translation in "statusWords".
constexpr const char *kStatusWords[] = { "desktopStatusActive", "open", "scheduled", "desktopStatusDone",
    "closed", "desktopStatusArchived", "cancelled", "in_progress", "desktopStatusRegistered",
    "desktopStatusUnderExecution", "desktopStatusStayed", "desktopStatusFinished" };

// The greys of the rail and the header's own lights, which only the chrome draws.
const QColor kRailText = QColor::fromRgba(0xFFC6C7CD);
// fromRgba() reads the top byte as alpha. The leading FF makes these colours opaque, and css()
// then writes them as hex.
const QColor kRailDot = QColor::fromRgba(0xFFEEEEEF);
const QColor kRailHeading = QColor::fromRgba(0xFFD4DCE8);
// Taken from a default palette once, at program start, so the rim's shade is the same under olive
// and red.
const QColor kRimShade = DesktopPalette {}.rimShade();
const QColor kPlateShadow = QColor::fromRgba(0xFF253348);
const QColor kAway = QColor::fromRgba(0xFF9CA3AF);
const QColor kPresent = QColor::fromRgba(0xFF2E9E5B);

// Opacity runs from 0 to 1 and is rounded to a byte: 0.14 gives 35.7, hence 36. css() writes that
// back as 0.14, since 36 / 255 is 0.141.
QColor shade(const QColor &colour, double opacity)
{
    return withAlpha(colour, qRound(opacity * 255));
}

// A colour as CSS writes it: opaque as hex, else rgba() with the alpha to two places, which is
// as fine as the page's colours were written.
std::string css(const QColor &colour)
{
    if (colour.alpha() == 255) {
        return json::toStd(colour.name(QColor::HexRgb).toUpper());
    }
    // Two decimals are always written, so there is a point to stop the loop from eating a whole
    // number's zero. 0.20 becomes 0.2, while 0.00 loses both zeros and then its point and ends as
    // 0.
    QString alpha = QString::number(colour.alphaF(), 'f', 2);
    while (alpha.endsWith(u'0')) {
        alpha.chop(1);
    }
    if (alpha.endsWith(u'.')) {
        alpha.chop(1);
    }
    return json::toStd(QStringLiteral("rgba(%1, %2, %3, %4)")
                           .arg(colour.red())
                           .arg(colour.green())
                           .arg(colour.blue())
                           .arg(alpha));
}

// Looks the texts up one by one in the given language. The result is an object, so the order of a
// table does not matter to whoever reads it.
Json group(const Strings &strings, std::span<const PageText> texts)
{
    Json out = Json::object();
    for (const PageText &text : texts) {
        out[text.name] = json::toStd(strings.builtIn(QLatin1String(text.catalog)));
    }
    return out;
}

} // namespace

// Gives one palette's colours as CSS text by name. Entries drawn from the palette change with it;
// the rail greys, the lights and the plate's shadow come from the constants above and are equal in
// both. A new colour needs only a row in the table.
Json desktopChromeColours(const DesktopPalette &palette)
{
    const auto [bannerStart, bannerEnd] = palette.banner();
    const auto highlight = palette.highlight();
    // The scrim's colour with its own transparency taken off, so that the opacities given to
    // shade() below start from an opaque colour.
    const QColor black = withAlpha(palette.scrim(), 255);
    // The switch shows the colour the other palette would bring.
    const QColor swatch
        = palette.olive ? DesktopPalette { false }.nativePrimary() : DesktopPalette { true }.banner().first;
    const std::pair<const char *, QColor> colours[] = {
        { "brand", palette.brand() },
        { "primary", palette.nativePrimary() },
        { "ink", palette.ink() },
        { "muted", palette.muted() },
        { "surface", palette.surface() },
        { "page", palette.page() },
        { "deep", palette.deep() },
        { "accent", palette.accent() },
        { "banner-start", bannerStart },
        { "banner-end", bannerEnd },
        { "marked", palette.sidebarMarked() },
        { "highlight-1", highlight[0] },
        { "highlight-2", highlight[1] },
        { "highlight-3", highlight[2] },
        { "line", shade(palette.ink(), 0.14) },
        { "scroll-thumb", shade(palette.ink(), 0.32) },
        { "rail-scroll-thumb", shade(palette.onBrand(), 0.3) },
        { "on-brand", palette.onBrand() },
        { "rail-text", kRailText },
        { "rail-dot", kRailDot },
        { "rail-heading", kRailHeading },
        { "rail-hover", shade(palette.onBrand(), 0.08) },
        { "rail-rule", shade(palette.onBrand(), 0.12) },
        { "rim-light", shade(palette.onBrand(), 0.28) },
        { "rim-shade", shade(kRimShade, 0.22) },
        { "switch-line", shade(palette.onBrand(), 0.2) },
        { "switch-fill", shade(palette.onBrand(), 0.06) },
        { "swatch", swatch },
        { "shade", shade(black, 0.45) },
        { "clear", shade(black, 0) },
        { "plate-shadow", shade(kPlateShadow, 0.25) },
        { "plate-rim", shade(palette.onBrand(), 0.7) },
        { "away", kAway },
        { "present", kPresent },
        { "tool", shade(black, 0.28) },
        { "tool-line", shade(palette.onBrand(), 0.45) },
        // The red brand's ink under both palettes.
        { "results-shadow", shade(DesktopPalette { false }.ink(), 0.28) },
    };
    // The names are object keys, so a name listed twice would keep only its later colour.
    Json out = Json::object();
    for (const auto &[name, colour] : colours) {
        out[name] = css(colour);
    }
    return out;
}

// The flag here is true for olive, the reverse of the chrome's referenceBrand, which is true for
// red. Mixing the two up would swap the palettes without any error.
Json desktopChromePalettes()
{
    Json out = Json::object();
    out["olive"] = desktopChromeColours(DesktopPalette { true });
    out["red"] = desktopChromeColours(DesktopPalette { false });
    return out;
}

// Gathers the page's words for one language into five groups: chrome, roles, views, actions and
// statusWords. The Arabic catalog is loaded in either case, because some role names, the language
// switch and the status words need it even when the page is English.
Json desktopChromeTexts(bool arabic)
{
    const Strings strings = Strings::forLanguage(arabic);
    const Strings arabicStrings = Strings::forLanguage(true);
    Json texts = Json::object();
    texts["chrome"] = group(strings, kChromeTexts);
    Json roles = Json::object();
    // The names on the left are the ones desktopRoleKey() returns; change them together, or a role
    // finds no text.
    roles["officeOwner"] = json::toStd(strings.builtIn(u"OFFICE_OWNER"_qs));
    roles["platformOwner"] = json::toStd(strings.builtIn(u"PLATFORM_OWNER"_qs));
    roles["lawyer"] = json::toStd(strings.builtIn(u"desktopLawyer"_qs));
    // These roles are not lawyers: the header names them as the rest of the program does, in
    // Arabic in either language.
    for (const char *role : { "SECRETARY", "HR", "FINANCE" }) {
        roles[role] = json::toStd(arabicStrings(QLatin1String(role)));
    }
    texts["roles"] = std::move(roles);
    texts["views"] = group(strings, kViewTexts);
    // Built apart from the others because one more entry is added before it is stored.
    Json actions = group(strings, kActionTexts);
    // The language switch names the other language in that language.
    actions["language"] = json::toStd(
        arabic ? Strings::forLanguage(false).builtIn(u"english"_qs) : arabicStrings.builtIn(u"arabic"_qs));
    texts["actions"] = std::move(actions);
    Json words = Json::object();
    // Maps the Arabic status word to its English one, so a status that reaches the page as Arabic
    // text can be shown in English. For an Arabic page the object is still there but empty, as
    // there is nothing to translate. If two keys had the same Arabic word, the later one's English
    // would win.
    if (!arabic) {
        for (const char *key : kStatusWords) {
            words[json::toStd(arabicStrings.builtIn(QLatin1String(key)))]
                = json::toStd(strings.builtIn(QLatin1String(key)));
        }
    }
    texts["statusWords"] = std::move(words);
    return texts;
}

// Maps every navigation key to its page key through nav::chromePageKey(), the same function the
// controller uses when it sets state.page, so both sides name a page alike.
Json desktopChromePageKeys()
{
    Json out = Json::object();
    for (const nav::NavItem &item : nav::table()) {
        out[item.key] = json::toStd(nav::chromePageKey(item.keyText()));
    }
    return out;
}

// Turns a session role into its name under "roles". The comparison is exact, including case.
QString desktopRoleKey(const QString &role)
{
    if (role == QLatin1String("OFFICE_OWNER")) {
        return u"officeOwner"_qs;
    }
    if (role == QLatin1String("PLATFORM_OWNER")) {
        return u"platformOwner"_qs;
    }
    // These three are returned unchanged because desktopChromeTexts() stores them under the role's
    // own name.
    if (role == QLatin1String("SECRETARY") || role == QLatin1String("HR")
        || role == QLatin1String("FINANCE")) {
        return role;
    }
    // Every other role ends here, an empty or unknown one included, so the result always has a
    // text under "roles".
    return u"lawyer"_qs;
}

} // namespace rarade
