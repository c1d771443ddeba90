/*
 * Turns a session, a selection and a frame into plain records that say which page to open, with
 * which JSON arguments and under which identity. pageFor runs down a chain of key tests where the
 * first match returns, and a key that matches nothing ends at one generic module page.
 * decorationsFor and hostArgs read the same input but not the PageChoice, so a key renamed in one
 * must be followed in the others. No widget is built here and nothing is remembered between calls.
 * The identity helpers dereference facts.session, so it must be set before they run.
 */
#include "app/shell/page_switch.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade::nav {

namespace {

QString languageCode(bool arabic)
{
    return arabic ? u"ar"_qs : u"en"_qs;
}

// The key is written first and the values after it, so a value called "key" would replace it. The
// title stays empty; callers that need a tab title set it on the result.
PageSpec pageOf(const char *name, const QString &key, Json values = Json::object())
{
    Json args = Json::object();
    args["key"] = json::toStd(key);
    for (auto &[member, value] : values.items()) {
        args[member] = value;
    }
    return { QLatin1String(name), std::move(args), {} };
}

} // namespace

// The same user id in two offices, or on two servers, gives two identities, because all three
// parts are joined.
QString userIdentity(const SessionFacts &facts)
{
    const AppSession &session = *facts.session;
    return session.api().server() + u'|' + session.api().office() + u'|' + session.userId();
}

// The counter lets the identity change while the key stays: "branches" in Arabic goes from
// "branches:3:ar" to "branches:4:ar" when the counter moves from 3 to 4.
QString moduleIdentity(const PageSwitchInput &input)
{
    return input.selection.key + u':' + QString::number(input.selection.counter) + u':'
        + languageCode(input.arabic);
}

// The order of the tests matters. A row with a second condition does not refuse the key when that
// condition fails; the key runs on through the later rows. "settings" without office settings, for
// instance, ends as ModulePage with the module "settings".
PageChoice pageFor(const PageSwitchInput &input)
{
    const QString &key = input.selection.key;
    const SessionFacts &facts = input.facts;
    const bool arabic = input.arabic;
    // Holds neither the counter nor the search text, so selecting "faq" again in Arabic yields
    // "faq|ar" both times.
    const QString keyIdentity = key + u'|' + languageCode(arabic);
    auto is = [&key](const char *candidate) { return key == QLatin1String(candidate); };
    // Leaves the kind at its default, Kind::page; a row that needs another kind sets it on the
    // result.
    auto page = [&](PageSpec pageSpec, QString identity) {
        PageChoice choice;
        choice.page = std::move(pageSpec);
        choice.identity = std::move(identity);
        return choice;
    };

    if (is("developer")) {
        PageChoice choice
            = page(pageOf("DeveloperWorkbench", key, Json { { "close", "platformHome" } }), keyIdentity);
        choice.kind = PageChoice::Kind::developer;
        return choice;
    }
    // The page record stays empty, as the kind alone says what to show. In a wider layout this key
    // matches no later row and reaches the module page.
    if (is(mobileServicesKey) && input.phoneLayout) {
        PageChoice choice;
        choice.kind = PageChoice::Kind::services;
        choice.identity = keyIdentity;
        return choice;
    }
    if (is("faq")) {
        return page(pageOf("OfficeFaqPage", key), keyIdentity);
    }
    if (is("documentTrash")) {
        return page(pageOf("DocumentTrash", key), keyIdentity);
    }
    if (is("platformBranchComplaints") && facts.platformOwner()) {
        return page(pageOf("PlatformBranchComplaints", key), keyIdentity);
    }
    if (is("actionRequired")) {
        return page(pageOf("RequiredActionsBoard", key), keyIdentity);
    }
    // Tested before the full review, so a session for which both facts hold gets the connected
    // form. With neither, the key falls through to the module page.
    if (is("sharedCaseFolders") && facts.connectedCaseFolders()) {
        return page(pageOf("SharedCaseFolderReviewPage", key,
                        Json { { "connected", true }, { "owner", facts.officeOwner() } }),
            keyIdentity);
    }
    if (is("sharedCaseFolders") && facts.fullOfficeReview()) {
        return page(
            pageOf("SharedCaseFolderReviewPage", key, Json { { "connected", false }, { "owner", false } }),
            keyIdentity);
    }
    // Both tabs carry the same key and share one identity, so they are kept or replaced together.
    // Here too the single page record stays empty.
    if (is("templates")) {
        PageChoice choice;
        choice.kind = PageChoice::Kind::tabs;
        PageSpec word = pageOf("ManualWordTemplatesPage", key);
        word.title = inlineText(arabic, u"قوالب Word", u"Word templates");
        PageSpec existing = pageOf("DocumentTemplatesPage", key);
        existing.title = inlineText(arabic, u"القوالب السابقة", u"Existing templates");
        choice.tabs = { std::move(word), std::move(existing) };
        choice.identity = keyIdentity;
        return choice;
    }
    if (is("zezivCalculators")) {
        // The preview's and the demo office's servers answer no rule reads (the demo answers unknown
        // reads with an empty page, which both rule parsers refuse).
        const bool ruleReaders = !facts.previewServer && !facts.publicDemo;
        return page(
            pageOf("ZezivCalculatorsPage", key, Json { { "rule_readers", ruleReaders } }), keyIdentity);
    }
    if (is("settings") && facts.usesOfficeSettings()) {
        return page(
            pageOf("OfficeSettingsWorkspace", key, Json { { "initial_tab", "general" }, { "flag", true } }),
            keyIdentity);
    }
    // The identity is built from the user and the language and leaves the key out, so a change of
    // server, office or user replaces the page.
    if (is("hr")) {
        return page(pageOf("AdministrationPage", key), userIdentity(facts) + u'|' + languageCode(arabic));
    }
    // Two keys share one page class and differ by the flag. Their identities still differ, since
    // each begins with its own key.
    if (is("archive") || is("executionFiles")) {
        return page(pageOf("PracticeWorkspace", key, Json { { "archive", is("archive") } }), keyIdentity);
    }
    if (is("dailyBag")) {
        return page(pageOf("DailyBagPage", key), keyIdentity);
    }
    if (is("platformHome")) {
        Json visible = Json::array();
        for (const QString &visibleKey : visibleKeys(facts)) {
            visible.push_back(json::toStd(visibleKey));
        }
        return page(pageOf("PlatformHomePage", key,
                        Json { { "visible", std::move(visible) }, { "owner_view", facts.platformOwner() } }),
            keyIdentity);
    }
    // Pages that need nothing but their key. The loop over this table comes after the tests above,
    // so a row added here has no effect for a key that one of them already returns for.
    const struct {
        const char *key;
        const char *page;
    } plainPages[] = {
        { "platformUpdates", "ManagedOfficesPage" },
        { "platformServers", "PlatformServersPage" },
        { "platformChat", "PlatformChatPage" },
        { "platformWebsite", "PlatformWebsitePage" },
        { "platformAds", "PlatformBulletinsPage" },
        { "platformAlerts", "PlatformNotificationsPage" },
        { "platformSources", "ZezivSourceDirectoryPage" },
        { "zeziv", "CollectedLibraryPage" },
        { "platformLibrary", "PrivateZezivLibraryPage" },
        { "intercom", "OfficeIntercomPage" },
        { "whatsapp", "WhatsAppAssistant" },
    };
    if (is("platformActivity") || is("platformStorage")) {
        Json values = Json { { "storage", is("platformStorage") } };
        // With no focus the member is still present, holding JSON null. The focus is also the last
        // part of the identity: "platformStorage|ar|" without one, "platformStorage|ar|x" with
        // focus "x", so another focus means another page.
        values["focus"]
            = input.selection.storageFocus ? Json(json::toStd(*input.selection.storageFocus)) : Json();
        return page(pageOf("PlatformMetricsPage", key, std::move(values)),
            keyIdentity + u'|' + input.selection.storageFocus.value_or(QString()));
    }
    for (const auto &row : plainPages) {
        if (is(row.key)) {
            return page(pageOf(row.page, key), keyIdentity);
        }
    }
    if (is("platformComms")) {
        return page(pageOf("ConnectedChannelsPage", key, Json { { "settings_mode", false } }), keyIdentity);
    }
    // From here down the rows use the module identity, so a changed counter replaces the page even
    // when key and language stay the same.
    if (is("branches")) {
        return page(pageOf("BranchLinkingPage", key), moduleIdentity(input));
    }
    if (is("maintenance")) {
        return page(pageOf("MaintenancePage", key, Json { { "staff_side", false } }), moduleIdentity(input));
    }
    if (is("support") || is("supportAdmin")) {
        return page(
            pageOf("SupportCenter", key, Json { { "central", is("supportAdmin") } }), moduleIdentity(input));
    }
    // An unknown key is not refused here; it is passed on as the module name. The search text is
    // an argument but no part of the identity, which follows the key, the counter and the
    // language.
    return page(pageOf("ModulePage", key,
                    Json { { "module", json::toStd(key) }, { "search", json::toStd(input.searchText) } }),
        moduleIdentity(input));
}

Decorations decorationsFor(const PageSwitchInput &input)
{
    const SessionFacts &facts = input.facts;
    const QString &key = input.selection.key;
    const QStringList visible = visibleKeys(facts);
    Decorations decorations;
    if (facts.officeNavigation() && officeAdministrationChildren().contains(key)) {
        decorations.administration = true;
        // Walks the visible list and not the children's list, which keeps the visible order and
        // drops children this user may not see.
        for (const QString &visibleKey : visible) {
            if (officeAdministrationChildren().contains(visibleKey)) {
                decorations.chips.push_back(visibleKey);
            }
        }
    }
    // The audit page itself gets no history, and neither does a key outside the visible list, even
    // for a user who may read the audit.
    decorations.activityHistory = facts.officeNavigation() && key != QLatin1String("audit")
        && visible.contains(key) && facts.can(QStringLiteral("audit.read"));
    // The permission alone is not enough: the user must also own the office or have the lawyer
    // role.
    if (key == QLatin1String("cases") && facts.can(QStringLiteral("cases.read"))
        && (facts.officeOwner() || facts.role == QLatin1String("LAWYER"))) {
        decorations.urgentDeadlines = true;
        decorations.deadlines = pageOf("CaseDeadlinePanel", key,
            Json {
                { "urgent", true }, { "active", false }, { "page_size", 12 }, { "assignment_view", false } });
    }
    // Depends on the key alone. Only the second tab's page is described here; the library page
    // itself comes from pageFor under the same key.
    if (key == QLatin1String("zeziv")) {
        decorations.zezivTabs = true;
        decorations.libraryTitle = inlineText(input.arabic, u"المكتبة القانونية", u"Zeziv library");
        decorations.officialUpdates = pageOf("OfficialUpdatesPage", key);
        decorations.officialUpdates.title
            = inlineText(input.arabic, u"التحديثات الرسمية", u"Official updates");
    }
    return decorations;
}

PageArgs hostArgs(const PageSwitchInput &input, bool wideLayout)
{
    const SessionFacts &facts = input.facts;
    const AppSession &session = *facts.session;
    Json args = Json::object();
    args["key"] = json::toStd(input.selection.key);
    // A change in any part, such as the role or the branch revision, gives a new library identity.
    // A user without a branch leaves an empty field between two bars, so the later fields keep
    // their places.
    const QString library = userIdentity(facts) + u'|' + facts.role + u'|'
        + json::text(session.user(), "branch").value_or(QString()) + u'|'
        + QString::number(session.branchAccessRevision()) + u'|' + languageCode(input.arabic);
    args["library_identity"] = json::toStd(library);
    args["library_enabled"] = facts.can(QStringLiteral("zeziv.read"));
    args["retain"] = wideLayout;
    args["user_identity"] = json::toStd(userIdentity(facts));
    return args;
}

} // namespace rarade::nav
