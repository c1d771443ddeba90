/*
 * Turns a session and a plain struct of inputs into the single JSON object the page is drawn from.
 * It sends no request and keeps nothing between calls, so the same inputs and session give the
 * same state. List keys of the program become page keys on the way, raw records go through the
 * projections, and an input of the wrong shape becomes an empty array or object. The desktop_text
 * helpers also serve the list loading, which shares desktopWeekFor too, so that the week asked for
 * and the week shown agree.
 */
#include "app/shell/desktop_chrome/desktop_chrome_state.h"

#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/shell/desktop_chrome/desktop_chrome_look.h"
#include "app/shell/desktop_chrome/desktop_projection.h"
#include "app/shell/navigation_table.h"
#include "app/shell/personal_quick_access.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Starting from Json::array() makes an empty list come out as [] and not as null.
Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts) {
        list.push_back(json::toStd(text));
    }
    return list;
}

// Both ends are inclusive: Sunday 2024-03-03 gives ["2024-03-03", "2024-03-09"]. The date is taken
// as a Sunday without a check.
Json weekSpan(const QDate &sunday)
{
    return Json::array(
        { json::toStd(sunday.toString(Qt::ISODate)), json::toStd(sunday.addDays(6).toString(Qt::ISODate)) });
}

// The page key of one of the chrome's lists, or none for another key.
std::optional<std::string> pageKeyOf(const QString &listKey)
{
    // The table is asked first, so a key outside it gives nullopt and does not reach
    // chromePageKey. Callers that dereference the result at once rely on their key being in the
    // table.
    if (desktopList(listKey) == nullptr) {
        return std::nullopt;
    }
    return json::toStd(nav::chromePageKey(listKey));
}

} // namespace

QDate desktopWeekFor(const std::map<QString, QDate> &weeks, const QString &listKey, const QDate &officeToday)
{
    // A chosen date is returned as stored, without moving it to a Sunday. Whoever fills the map
    // must put Sundays in it.
    const auto chosen = weeks.find(listKey);
    if (chosen != weeks.end()) {
        return chosen->second;
    }
    return forms::officeWeekStart(officeToday);
}

QStringList desktopQuickAllowed(const Json &navigation)
{
    // Keys keep the order of the navigation, and anything but an array allows no shortcut at all.
    QStringList allowed;
    if (!navigation.is_array()) {
        return allowed;
    }
    for (const Json &entry : navigation) {
        const std::optional<QString> key = json::text(entry, "key");
        // An entry without a text key is skipped like the excluded ones. The last test is on the
        // prefix, so a new destination whose key begins with "platform" is left out without a
        // change here.
        if (!key || *key == QLatin1String("dashboard") || *key == QLatin1String("developer")
            || key->startsWith(QLatin1String("platform"))) {
            continue;
        }
        allowed.push_back(*key);
    }
    return allowed;
}

namespace desktop_text {

QString text(const Json &record, std::initializer_list<const char *> keys, const QString &fallback)
{
    // A blank value does not end the search: with a display_name of spaces and a filled full_name,
    // the full_name is returned.
    for (const char *key : keys) {
        const QString form = forms::textForm(json::find(record, key));
        if (!form.trimmed().isEmpty()) {
            return form;
        }
    }
    return fallback;
}

QString day(const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return QString::fromUtf8("—");
    }
    const QString form = forms::textForm(value);
    // Without a "T" indexOf gives -1, and left(-1) returns the whole text. So "2024-03-03T08:00"
    // and "2024-03-03" both give "2024-03-03".
    return form.left(form.indexOf(u'T'));
}

QString officeDay(const Json *value)
{
    // Only a text with a time is moved to Oman's day; a bare date names no instant and must not
    // shift. "2024-03-03T21:30:00Z" is already 2024-03-04 there, because Oman is four hours ahead
    // of UTC. A text that does not parse falls through to day().
    if (const std::optional<QString> form = value != nullptr ? json::asText(*value) : std::nullopt;
        form && form->contains(u'T')) {
        const QDateTime instant = QDateTime::fromString(*form, Qt::ISODateWithMs);
        if (instant.isValid()) {
            return forms::officeDay(instant).toString(Qt::ISODate);
        }
    }
    return day(value);
}

Json copied(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    // A default Json is null, so the page sees an absent field and a null one alike.
    return value == nullptr ? Json() : *value;
}

QString related(const Json &record, const char *field, const char *subfield,
    std::initializer_list<const char *> fallbackKeys)
{
    // Once the field is an object, the fallback keys are not tried, even if the subfield is blank:
    // {"client": {}, "client_name": "A"} gives "—" for the client's name.
    const Json *inner = json::find(record, field);
    if (inner != nullptr && inner->is_object()) {
        return text(*inner, { subfield });
    }
    return text(record, fallbackKeys);
}

} // namespace desktop_text

Json desktopChromeState(const DesktopChromeStateInputs &inputs)
{
    // The session is dereferenced at once, so the caller must have set it.
    const AppSession &session = *inputs.session;
    const QString role = session.role();
    const auto can
        = [&session](const char *permission) { return session.can(QString::fromLatin1(permission)); };

    Json state = Json::object();
    state["platformOwner"] = role == QLatin1String("PLATFORM_OWNER");
    state["ownerSearch"] = inputs.ownerSearch;
    state["arabic"] = inputs.arabic;
    state["navigation"] = inputs.navigation;
    // The principal may be absent. The page then gets an empty list of permissions, as it does
    // when the field is not an array.
    const Json *permissions = session.principal() ? json::find(*session.principal(), "permissions") : nullptr;
    state["permissions"] = permissions != nullptr && permissions->is_array() ? *permissions : Json::array();
    state["canDistributeSessions"] = can("sessions.distribute");
    state["canDistributeTasks"] = task_distribution::canDistributeTasks(session);
    state["canViewLinkedBranches"] = role == QLatin1String("OFFICE_OWNER") && can("cases.read");
    Json weeks = Json::object();
    // The keys written here must stay in the desktopLists() table, since the page key is
    // dereferenced without a test. They are the lists marked weekly there.
    for (const char *key : { "sessions", "tasks", "dailyBag" }) {
        weeks[*pageKeyOf(QString::fromLatin1(key))]
            = weekSpan(desktopWeekFor(inputs.weeks, QString::fromLatin1(key), inputs.officeToday));
    }
    state["weeks"] = std::move(weeks);
    state["fullOfficeReview"] = inputs.fullOfficeReview;
    Json deadlines = Json::array();
    if (inputs.urgentDeadlines.is_array()) {
        for (const Json &record : inputs.urgentDeadlines) {
            Json row = Json::object();
            for (const char *key :
                { "id", "case_id", "case_number", "title", "due_date", "days_remaining" }) {
                // Only these fields are passed on, each present in every row, as null where the
                // record lacks it.
                row[key] = desktop_text::copied(record, key);
            }
            deadlines.push_back(std::move(row));
        }
    }
    state["urgentDeadlines"] = std::move(deadlines);
    // The empty fallback replaces the default "—", so a user without a usable name gives an empty
    // text.
    state["name"] = json::toStd(
        desktop_text::text(session.user(), { "display_name", "full_name", "name", "username" }, QString()));
    state["canEditOfficeHeader"] = home_header_image::canEditOfficeHeader(session);
    state["role"] = json::toStd(desktopRoleKey(role));
    state["subscription"] = json::toStd(inputs.officeName);
    // Null stands for an unknown count, which the page can tell from 0.
    state["pendingDeviceCount"] = inputs.pendingDeviceCount ? Json(*inputs.pendingDeviceCount) : Json();
    state["quickRoutes"]
        = textList(PersonalQuickAccess::sanitize(inputs.quickRoutes, desktopQuickAllowed(inputs.navigation)));
    state["counts"] = inputs.counts.is_object() ? inputs.counts : Json::object();
    state["news"] = textList(inputs.news);
    Json totals = Json::object();
    // A total under a key outside the table is dropped, and a list without a total has no entry
    // here. In "pages", by contrast, each list of the table has one.
    for (const auto &[key, total] : inputs.totals) {
        if (const std::optional<std::string> pageKey = pageKeyOf(key)) {
            totals[*pageKey] = total;
        }
    }
    state["totals"] = std::move(totals);
    Json pages = Json::object();
    for (const DesktopList &list : desktopLists()) {
        const auto page = inputs.pages.find(QString::fromLatin1(list.key));
        pages[*pageKeyOf(QLatin1String(list.key))] = page == inputs.pages.end() ? 1 : page->second;
    }
    state["pages"] = std::move(pages);
    // The lambda returns a reference to avoid copying the records, so the empty vector for a list
    // not yet read has to be static to outlive the call.
    const auto recordsOf = [&inputs](const char *key) -> const std::vector<Json> & {
        static const std::vector<Json> none;
        const auto at = inputs.records.find(QString::fromLatin1(key));
        return at == inputs.records.end() ? none : at->second;
    };
    state["executions"] = desktopProjectExecutions(recordsOf("executionFiles"), inputs.caseCache);
    state["executionQuery"] = json::toStd(inputs.executionQuery);
    state["executionSort"] = json::toStd(inputs.executionSort);
    // The permission alone is not enough: another role that holds cases.write still gets false.
    state["executionCanAct"]
        = can("cases.write") && (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER"));
    // Each pair is the page's field and the list key. They differ for "daily" and "approvals", and
    // both the records and the projection are chosen by the list key.
    for (const auto &[field, key] : { std::pair { "daily", "dailyBag" }, std::pair { "cases", "cases" },
             std::pair { "clients", "clients" }, std::pair { "sessions", "sessions" },
             std::pair { "tasks", "tasks" }, std::pair { "approvals", "notifications" } }) {
        state[field]
            = desktopProject(QLatin1String(key), recordsOf(key), session.userId(), inputs.officeToday);
    }
    // What the page is drawn in, so that it holds no colour, text or key of its own.
    state["palettes"] = desktopChromePalettes();
    state["texts"] = desktopChromeTexts(inputs.arabic);
    state["pageKeys"] = desktopChromePageKeys();
    return state;
}

} // namespace rarade
