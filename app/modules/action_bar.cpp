/*
 * Decides which buttons a module page's action bar offers, builds them and runs what they start.
 * actions() tests the module, the role and the permissions in a fixed sequence, which is also the
 * order of the buttons, and pairs each entry with a handler. Most handlers launch a task on the
 * page's state and turn its failure into a notice; the larger acts go through the moduleAction
 * function in the state's options. moduleActionBar then makes the widgets, and an entry without a
 * handler becomes a disabled button.
 */
#include "app/modules/action_bar.h"

#include "app/modules/create_forms.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/wrapping_row.h"

#include <nlohmann/json.hpp>

#include <QPushButton>

namespace rarade {

namespace {

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

bool among(const QString &module, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (module == QLatin1String(key)) {
            return true;
        }
    }
    return false;
}

IconGlyph glyphOf(const char *symbol)
{
    QString name = QString::fromLatin1(symbol);
    IconStyle style = IconStyle::filled;
    if (name.endsWith(QLatin1String("_outlined"))) {
        // The 9 is the length of "_outlined". For example, "person_add_outlined" becomes
        // "person_add" in the outlined style, and "upload_file" stays as it is and is filled.
        name.chop(9);
        style = IconStyle::outlined;
    }
    // The kit's icon table lacks some symbols of the bar; the nearest one it holds stands in, so no
    // button shows an empty gap before its text.
    static const std::pair<const char *, const char *> nearest[] = { { "add", "add_task" },
        { "create_new_folder", "folder" }, { "note_add", "description" }, { "person_add_alt", "person_add" },
        { "beach_access", "today" }, { "campaign", "notifications_active" }, { "tune", "settings" },
        { "account_tree", "folder_copy" }, { "add_card", "account_balance_wallet" },
        { "add_business", "business" }, { "auto_stories", "menu_book" } };
    // The lookup uses the name without its suffix, so the table above lists bare names. A missing
    // symbol that is not in it falls back to add_task.
    if (iconCodepoint(name) == 0) {
        QString stand = QStringLiteral("add_task");
        for (const auto &[missing, held] : nearest) {
            if (name == QLatin1String(missing)) {
                stand = QString::fromLatin1(held);
            }
        }
        return { stand, IconStyle::filled };
    }
    return { name, style };
}

} // namespace

std::vector<ModuleAction> ModuleActionBar::actions()
{
    const QString &m = state_.module_;
    const bool arabic = state_.s().isArabic();
    const QString role = state_.session().role();
    const auto can
        = [this](const char *permission) { return state_.context().can(QString::fromLatin1(permission)); };
    const auto failed
        = [this](const ApiFailure &failure) { state_.notify(forms::failureText(state_.s(), failure)); };
    // Starts a task of the state; its failures become notices.
    const auto run = [this, failed](std::function<Task<>()> make) {
        // make is called on the click and not while the list is built, so nothing starts early and
        // each click gets a task of its own. The handler holds this, so the bar object has to
        // outlive its buttons.
        return [this, failed, make] { launch(&state_, make(), failed); };
    };
    const auto seam = [this, failed](const char *action) -> std::function<void()> {
        // An empty function is what moduleActionBar shows as a disabled button. The entries below
        // test the same option first, so without it they are left out altogether.
        if (!state_.options_.moduleAction) {
            return nullptr;
        }
        return [this, failed, name = QString::fromLatin1(action)] {
            launch(&state_, state_.untilClosed(state_.options_.moduleAction(state_, name)), failed);
        };
    };
    std::vector<ModuleAction> out;
    const auto add = [&](QString text, const char *symbol, std::function<void()> handler, const char *name) {
        out.push_back({ std::move(text), symbol, std::move(handler), QString::fromLatin1(name) });
    };
    // Opens a named page; when it closes with true (or at all, for `always`), a reload while shown.
    const auto page = [this, run](const char *name, Json args, bool reloadAfter, bool onlyOnTrue) {
        // The two flags give three behaviours: false, false does not reload, true, true reloads
        // only when the page closes with true, as for the upload, and true, false reloads however
        // the page closes, as for the bulk linking.
        return run([this, name = QString::fromLatin1(name), args, reloadAfter, onlyOnTrue] {
            return openPageThenReload(name, args, reloadAfter, onlyOnTrue);
        });
    };

    // This handler only calls the navigator; there is no task to launch and no failure to report.
    if (is(m, "dashboard") && can("documents.read")) {
        add(
            inlineText(arabic, "حقيبة المحامي اليومية", "Daily lawyer bag"), "work_outline",
            [this] { state_.context().navigator().choose(QStringLiteral("dailyBag")); }, "dailyBag");
    }
    if (is(m, "cases") && can("cases.read")) {
        add(state_.s()(QStringLiteral("unifiedCases")), "account_tree_outlined",
            page("UnifiedCaseBrowser", Json { { "kind", "cases" } }, false, false), "unifiedCases");
    }
    if (among(m, { "dashboard", "cases" }) && can("cases.write")) {
        add(state_.s()(QStringLiteral("newCase")), "add", run([this] { return state_.forms().newCase(); }),
            "newCase");
    }
    if (among(m, { "dashboard", "clients" }) && can("clients.write")) {
        add(state_.s()(QStringLiteral("newClient")), "person_add_outlined",
            run([this] { return state_.forms().newClient(); }), "newClient");
    }
    if (among(m, { "dashboard", "tasks" }) && can("tasks.write")) {
        add(state_.s()(QStringLiteral("newTask")), "add_task",
            run([this] { return state_.forms().newTask(); }), "newTask");
    }
    if (is(m, "tasks") && task_distribution::canDistributeTasks(state_.session())) {
        add(inlineText(arabic, "توزيع المهام", "Assign tasks"), "folder_open_outlined",
            run([this] { return state_.forms().openTaskDistribution(); }), "openTaskDistribution");
    }
    if (is(m, "sessions") && can("sessions.write")) {
        add(state_.s()(QStringLiteral("addSession")), "event_note",
            run([this] { return state_.forms().newSession(); }), "newSession");
    }
    // Reading sessions is required in either case. On top of it a LAWYER needs nothing more, while
    // another role also needs sessions.distribute.
    if (is(m, "sessions") && can("sessions.read")
        && (can("sessions.distribute") || role == QLatin1String("LAWYER"))) {
        add(inlineText(arabic, "توزيع الجلسات", "Session assignments"), "calendar_view_week",
            run([this] { return state_.weekly(); }), "weekly");
    }
    if (among(m, { "dashboard", "documents" }) && can("documents.write")) {
        add(state_.s()(QStringLiteral("upload")), "upload_file",
            page("pages.showUpload", Json::object(), true, true), "upload");
    }
    // Decided by role and not by permission, so documents.write alone does not bring up this
    // button.
    if (is(m, "documents") && (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER"))) {
        add(inlineText(arabic, "مراجعة ربط المستندات", "Review document links"), "rule_folder_outlined",
            page("SmartImportReviewPage", Json::object(), false, false), "smartImportReview");
    }
    if (is(m, "documents") && can("documents.write")) {
        add(inlineText(arabic, "ربط ورفع عدة مستندات", "Link and upload multiple files"),
            "library_add_outlined", page("BulkDocumentLinkPage", Json::object(), true, false),
            "bulkDocumentLink");
    }
    if (among(m, { "documents", "sessions", "inbox" }) && can("documents.write")) {
        add(state_.s()(QStringLiteral("manualFile")), "create_new_folder_outlined",
            run([this] { return manualFile(); }), "manualFile");
    }
    if (is(m, "finance") && can("finance.write") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("addClaim")), "add_card", seam("newClaim"), "newClaim");
    }
    if (is(m, "finance") && can("finance.read") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("financeReport")), "assessment_outlined", seam("financeReport"),
            "financeReport");
    }
    if (is(m, "hr") && can("hr.write")) {
        add(state_.s()(QStringLiteral("addEmployee")), "person_add_alt",
            run([this] { return state_.forms().newEmployee(); }), "newEmployee");
    }
    // Every session on the hr module gets this entry, whereas adding an employee above also needs
    // hr.write.
    if (is(m, "hr")) {
        add(state_.s()(QStringLiteral("leaveRequest")), "beach_access_outlined",
            run([this] { return state_.forms().leaveRequest(); }), "leaveRequest");
    }
    if (is(m, "users") && can("users.manage")) {
        add(state_.s()(QStringLiteral("newUser")), "person_add_alt",
            run([this] { return state_.forms().userCreate(); }), "userCreate");
    }
    if (is(m, "inbox") && can("messages.write")) {
        add(state_.s()(QStringLiteral("send")), "send_outlined",
            run([this] { return state_.forms().messageCreate(); }), "messageCreate");
    }
    if (is(m, "notifications")) {
        add(inlineText(arabic, "اختيارات التنبيهات", "Notification choices"), "tune",
            page("NotificationPreferencesPage", Json::object(), true, false), "notificationPreferences");
    }
    if (is(m, "notifications") && state_.options_.moduleAction) {
        // While a run is in progress the button stays visible but has no handler and is disabled.
        // It works again once the list is built anew after the flag is cleared.
        add(inlineText(arabic, "تعيين الكل كمقروء", "Mark all as read"), "done_all",
            state_.markingAllRead_ ? nullptr : seam("markAllNotificationsRead"), "markAllNotificationsRead");
    }
    if (is(m, "notifications") && can("messages.broadcast")) {
        add(state_.s()(QStringLiteral("broadcast")), "campaign_outlined",
            run([this] { return state_.forms().broadcast(); }), "broadcast");
    }
    if (is(m, "zeziv") && can("zeziv.ai") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("research")), "manage_search", seam("research"), "research");
    }
    if (is(m, "backup")) {
        add(state_.s()(QStringLiteral("manualBackup")), "backup_outlined",
            run([this] { return state_.forms().createBackup(); }), "createBackup");
    }
    if (is(m, "backup") && local_office_archive::available(state_.session())) {
        add(inlineText(arabic, "حفظ نسخة على قرص المكتب", "Save to office disk"), "folder_copy_outlined",
            run([this] { return saveToOfficeDisk(); }), "localArchive");
    }
    if (is(m, "owner") && role == QLatin1String("PLATFORM_OWNER") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("newOffice")), "add_business", seam("newOffice"), "newOffice");
    }
    if (is(m, "documents") && can("settings.manage")) {
        add(state_.s()(QStringLiteral("newTemplate")), "note_add_outlined",
            run([this] { return state_.forms().newTemplate(); }), "newTemplate");
    }
    if (is(m, "documents") && can("documents.write") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("generateDocument")), "auto_stories", seam("generateDocument"),
            "generateDocument");
    }
    if (is(m, "devices") && can("devices.manage") && state_.options_.moduleAction) {
        add(state_.s()(QStringLiteral("devicePolicy")), "security", seam("devicePolicy"), "devicePolicy");
    }
    return out;
}

Task<> ModuleActionBar::openPageThenReload(QString name, Json args, bool reloadAfter, bool onlyOnTrue)
{
    auto result = co_await state_.openPage(std::move(name), std::move(args));
    // The type is tested first because get<bool>() throws on a value that is not a boolean. A page
    // that closes with null or an object therefore counts as not confirmed.
    const bool confirmed = result.is_boolean() && result.get<bool>();
    // With onlyOnTrue set, a cancelled upload leaves the list as it is; without it, any way of
    // closing the page reloads.
    if (reloadAfter && (confirmed || !onlyOnTrue)) {
        state_.reloadIfShown();
    }
}

Task<> ModuleActionBar::manualFile()
{
    auto saved = co_await state_.untilClosed(manualRecovery(state_.host(), state_.context()));
    if (saved == true) {
        state_.reloadIfShown();
    }
}

Task<> ModuleActionBar::refreshPage()
{
    co_await state_.load(false);
}

Task<> ModuleActionBar::saveToOfficeDisk()
{
    const bool arabic = state_.s().isArabic();
    // Without an archive function the work is handed to a page opened by name, and this function
    // reports nothing about its outcome.
    if (!state_.options_.localArchive) {
        state_.context().navigator().open(
            QStringLiteral("LocalOfficeArchive.run"), Json { { "enable", true } });
        co_return;
    }
    // Together these hold three outcomes: a failure text, a folder when the archive was saved, or
    // neither when the call came back without a folder, which is reported as still running.
    std::optional<QString> folder;
    std::optional<QString> failure;
    try {
        auto ran = co_await state_.untilClosed(state_.options_.localArchive());
        folder = std::move(ran);
    } catch (const LocalArchiveDiskFormat &) {
        failure = inlineText(arabic, "أكبر قرص محلي يحتاج إلى NTFS لتقييد الوصول إلى سجلات المكتب.",
            "The largest local disk needs NTFS to restrict access to office records.");
    } catch (const AbortError &) {
        // Handlers are tried in order, so this one must stay ahead of the general one below;
        // otherwise an abort could be reported to the user as a failed save.
        throw;
    } catch (const std::exception &) {
        // Other exceptions end here with one general text, so they do not reach the failure
        // handler that actions() attaches to its tasks.
        failure
            = inlineText(arabic, "لم يكتمل الحفظ المحلي. تحقق من مساحة القرص واتصال المكتب وصلاحية المجلد.",
                "Local archive incomplete. Check disk space, office connection and folder permissions.");
    }
    // The failure has to be tested first: folder is empty after a failure too, and would be
    // reported as an archive still running.
    if (failure) {
        state_.notify(*failure);
    } else if (!folder) {
        state_.notify(inlineText(arabic, "الحفظ المحلي جارٍ.", "The local archive is running."));
    } else {
        state_.notify(inlineText(arabic, "اكتمل الحفظ المحلي. ", "Local archive saved. ") + *folder);
    }
}

QWidget *moduleActionBar(
    const PageContext &context, const std::vector<ModuleAction> &actions, QWidget *parent)
{
    // No actions means no bar at all, so the caller must be ready for a null pointer.
    if (actions.empty()) {
        return nullptr;
    }
    auto *row = new WrappingRow(10, parent);
    row->setObjectName(QStringLiteral("actionBar"));
    const QColor color = context.theme().scheme.primary;
    for (const ModuleAction &action : actions) {
        auto *button = new QPushButton(glyphIcon(glyphOf(action.symbol), 18, color), action.text, row);
        button->setObjectName(QStringLiteral("action-") + action.name);
        button->setEnabled(bool(action.handler));
        // An empty std::function throws when it is called, so it is not connected. The row is the
        // context of the connection, which ends the handler's link when the bar is destroyed.
        if (action.handler) {
            QObject::connect(button, &QPushButton::clicked, row, action.handler);
        }
        row->add(button);
    }
    return row;
}

} // namespace rarade
