/*
 * Holds the sending workflow's state and turns the user's actions into server writes followed by a
 * reload. loadNow() replaces policy, library, connection and availability together, and the
 * generation number its callers raise lets a newer load discard an older one. Writes run through
 * performNow(), where busy_ admits one at a time; edits to routes and switches stay local until
 * saveFlow() sends them. The loads and dialog flows compare the session identity again after
 * waiting and stop when the user has changed. After the onboarding window opens, a timer polls the
 * connection alone until it is ready or the deadline passes.
 */
#include "app/whatsapp/sending_workflow_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/sending_workflow.h"
#include "app/whatsapp/template_library.h"
#include "app/whatsapp/whatsapp_compose.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

// Read on each load and also the target of the PUT that saves the choices.
const QString policyPath = QStringLiteral("/channels/whatsapp/assistant/workflow/policy");
const QString libraryPath = QStringLiteral("/channels/whatsapp/assistant/workflow/template-library");
// Read on each load and again, alone, by the watch in watchRead().
const QString connectionPath = QStringLiteral("/channels/whatsapp/assistant/connection");
const QString availabilityPath = QStringLiteral("/channels/whatsapp/signup/availability");

std::vector<whatsapp::TemplateRow> officeTemplatesOf(const Json &library)
{
    // A library without "office" gives an empty list instead of failing the load.
    const Json *office = json::find(library, "office");
    return office ? whatsapp::templateRows(api::records(*office)) : std::vector<whatsapp::TemplateRow>();
}

// The revision dialog: the name on one line, the text on four to nine.
QDialog *makeRevisionDialog(QWidget *host, const PageContext &context, const Json &record)
{
    const bool ar = context.isArabic();
    const ScrollingDialog made = scrollingDialog(host, context, "workflow-revision-dialog",
        inlineText(ar, u"تحرير قالب كإصدار جديد", u"Edit template as a new revision"));
    QDialog *dialog = made.dialog;
    dialog->setModal(true);
    dialog->resize(560, 520);
    QVBoxLayout *column = made.column;
    // Plain text is forced because one of these lines carries record data: by default QLabel
    // guesses the format and would render markup found in a variable.
    const auto label = [&](const QString &text, const char *name) {
        auto *shown = new QLabel(text, dialog);
        shown->setTextFormat(Qt::PlainText);
        shown->setWordWrap(true);
        if (name) {
            shown->setObjectName(QLatin1String(name));
        }
        column->addWidget(shown);
    };
    label(inlineText(ar, u"اسم القالب", u"Template name"), nullptr);
    // The field starts from the cleaned name and editFlow() reads it back, so saving without
    // touching it passes on the cleaned form, not the stored one.
    auto *name = new QLineEdit(cleanDisplayName(json::textOr(record, "display_name")), dialog);
    name->setObjectName(QStringLiteral("workflow-revision-name"));
    column->addWidget(name);
    label(inlineText(ar, u"نص الرسالة", u"Message text"), nullptr);
    // The text as the server keeps it: its line breaks belong to the template.
    auto *body = new QPlainTextEdit(json::textOr(record, "body"), dialog);
    body->setObjectName(QStringLiteral("workflow-revision-body"));
    // The limits are four and nine text lines plus the surroundings. With a line of 17 pixels, a
    // frame of 1 and a document margin of 4, frame is 2 + 8 = 10 and the height runs from 78 to
    // 163 pixels; longer text scrolls.
    const int line = body->fontMetrics().lineSpacing();
    const int frame = 2 * body->frameWidth() + 2 * int(body->document()->documentMargin());
    body->setMinimumHeight(4 * line + frame);
    body->setMaximumHeight(9 * line + frame);
    column->addWidget(body);
    QStringList variables;
    // Placeholders are numbered from 1 in array order: "client" and "date" give "{{1}}: client ·
    // {{2}}: date". arg() runs before the variable's own text is joined on, so a percent sign in
    // that text is not taken for a placeholder. An absent or non-array value leaves the line
    // empty.
    if (const Json *given = json::find(record, "variables"); given && given->is_array()) {
        int position = 0;
        for (const Json &variable : *given) {
            variables << QStringLiteral("{{%1}}: ").arg(++position)
                    + withoutHiddenMarks(forms::textForm(&variable));
        }
    }
    label(variables.join(QStringLiteral(" · ")), "workflow-revision-variables");
    label(
        inlineText(ar,
            u"يحفظ إصداراً جديداً دون تعديل النسخ السابقة. الإرسال اليدوي متاح، أما Meta فيحتاج اعتماد الإصدار "
            u"الجديد.",
            u"Saves a new revision, keeping previous revisions. Manual sending is available; Meta requires "
            u"approval of the new revision."),
        "workflow-revision-note");
    auto *buttons = new QHBoxLayout();
    auto *cancel = new QPushButton(context.strings()(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QStringLiteral("workflow-revision-cancel"));
    auto *save = new QPushButton(inlineText(ar, u"حفظ إصدار", u"Save revision"), dialog);
    save->setObjectName(QStringLiteral("workflow-revision-save"));
    // QDialog makes its push buttons auto-default; left so, Enter in the name field would press
    // one of them and could end the dialog early.
    cancel->setAutoDefault(false);
    save->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    made.layout->addLayout(buttons);
    // Both buttons merely close the dialog with a result code. editFlow() waits for that code and
    // does the saving.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

} // namespace

// The context parameter has been moved into the base class, hence this->context() from there on.
// identity_ remembers the user at construction for sessionChanged() to compare with, and routes_
// starts from an empty policy so that every case has a route before the first load. Nothing is
// read here: the owner of the controller calls load().
WhatsAppWorkflowController::WhatsAppWorkflowController(
    PageContext context, std::function<Task<>()> onChanged, WhatsAppWorkflowSeams seams, QObject *parent)
    : PageController(std::move(context), parent)
    , onChanged_(std::move(onChanged))
    , seams_(std::move(seams))
    , identity_(whatsAppSessionIdentity(this->context()))
    , routes_(workflowRoutes(Json::object()))
{
    const bool ar = this->context().isArabic();
    entries_ = new RecordListModel(
        {
            { .key = "display_name",
                .format = [](const Json &entry) -> QVariant {
                    return cleanDisplayName(json::textOr(entry, "display_name"));
                } },
            { .key = "body",
                .format = [](const Json &entry) -> QVariant {
                    return withoutHiddenMarks(json::textOr(entry, "body"));
                } },
            { .key = "translation",
                .format = [this, ar](const Json &entry) -> QVariant {
                    // Looks the translation up in library_ at the time of the call, through the
                    // captured this. library_ must therefore hold the new answer before the
                    // entries are reset, which is the order loadNow() keeps.
                    return translationLine(library_, json::textOr(entry, "template_key"), ar, !ar);
                } },
        },
        {
            { "approved",
                [](const Json &entry) -> QVariant { return json::textOr(entry, "status") == u"approved"; } },
            { "hasId",
                [](const Json &entry) -> QVariant {
                    // An entry without an id has nothing to submit or refresh: the panel gives it
                    // no approval button, and requestApproval() makes the same test.
                    return !forms::textForm(json::find(entry, "id")).isEmpty();
                } },
            { "draft",
                [](const Json &entry) -> QVariant { return json::textOr(entry, "status") == u"draft"; } },
        },
        this->context().strings(), this);
    connect(&this->context().session(), &AppSession::changed, this, [this] { sessionChanged(); });
}

QString WhatsAppWorkflowController::text(const char16_t *arabic, const char16_t *english) const
{
    return inlineText(context().isArabic(), arabic, english);
}

void WhatsAppWorkflowController::logFailure(const char *what, const Error &failure) const
{
    // performNow() catches the base Error, while code and status exist on ApiFailure alone, so the
    // kind is found at run time. An ApiFailure without a status is logged as 0.
    if (const auto *api = dynamic_cast<const ApiFailure *>(&failure)) {
        qCWarning(lcWhatsAppSettings, "%s failed (%s, status %d)", what, qUtf8Printable(api->code()),
            api->status().value_or(0));
    } else {
        qCWarning(lcWhatsAppSettings, "%s failed (%s)", what, failure.what());
    }
}

// Reacts only when the identity differs, as the session signal may come for other changes. busy_
// is left as it is: an action of the earlier user may still be running, and performNow() clears
// the flag at its end.
void WhatsAppWorkflowController::sessionChanged()
{
    const QString identity = whatsAppSessionIdentity(context());
    if (identity == identity_) {
        return;
    }
    // Nothing of the earlier user's stays on screen while the new one's loads.
    identity_ = identity;
    // tick() reads with the current identity_, so a watch left running would go on polling for the
    // new user a connection they did not start.
    watch_.cancel();
    policy_ = Json::object();
    library_ = Json::object();
    officeTemplates_.clear();
    connection_ = Json::object();
    signupAvailable_ = false;
    // policy_ is empty by now, so this returns each case to manual delivery without a template.
    routes_ = workflowRoutes(policy_);
    automation_ = false;
    fallback_ = false;
    loading_ = true;
    error_.reset();
    entries_->clear();
    // Emitted before the load so that the panel drops the old page at once; loading_ is already
    // true, which keeps a page from being drawn out of the emptied data.
    Q_EMIT changed();
    load();
}

// Raising generation_ retires a load still in flight: if load 4 is waiting when load 5 starts, 4
// finds 5 in the member and drops its answers. A load that succeeds also replaces unsaved routes
// and switches with the server's.
void WhatsAppWorkflowController::load()
{
    run(loadNow(++generation_));
}

Task<> WhatsAppWorkflowController::loadNow(quint64 generation)
{
    const QString identity = whatsAppSessionIdentity(context());
    const auto read = [this](const QString &path) {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        return Shared<Json>(context().api().get(path, std::move(options)));
    };
    // All four start now; each is awaited, whichever fails.
    const Shared<Json> reads[]
        = { read(policyPath), read(libraryPath), read(connectionPath), read(availabilityPath) };
    Json answers[4];
    bool failed = false;
    for (int at = 0; at < 4; ++at) {
        try {
            auto answer = co_await reads[at].get();
            answers[at] = std::move(answer);
        } catch (const ApiFailure &failure) {
            logFailure("sending workflow read", failure);
            failed = true;
        }
    }
    // A newer load, another user or a closed page makes these answers stale. Leaving before any
    // member is touched keeps the newer state, its error and its loading flag intact.
    if (generation != generation_ || identity != whatsAppSessionIdentity(context()) || !shown()) {
        co_return;
    }
    // The availability answer need not be an object, since its one value counts below only when
    // exactly true. A failed request for it still fails the whole load.
    failed = failed || !answers[0].is_object() || !answers[1].is_object() || !answers[2].is_object();
    loading_ = false;
    if (failed) {
        // Data of an earlier load stays in place. After a failed first load policy_ is still
        // empty, so policyRead() is false and save() refuses to run.
        error_ = text(u"تعذر تحميل لوحة الإرسال. حدّث الحالة أو تحقق من تحديث الخادم.",
            u"Could not load sending settings. Refresh or check the server update.");
        Q_EMIT changed();
        co_return;
    }
    policy_ = std::move(answers[0]);
    library_ = std::move(answers[1]);
    officeTemplates_ = officeTemplatesOf(library_);
    connection_ = std::move(answers[2]);
    signupAvailable_ = json::boolean(answers[3], "available") == true;
    automation_ = json::boolean(policy_, "automation_enabled") == true;
    fallback_ = json::boolean(policy_, "fallback_to_manual") == true;
    // Derived from policy_, so it has to follow that assignment; this is also where local edits
    // are overwritten.
    routes_ = workflowRoutes(policy_);
    error_.reset();
    showEntries();
    Q_EMIT changed();
}

// Must run after library_ or libraryCase_ takes a new value. Row numbers change their meaning with
// the reset, so a row handed to edit() or requestApproval() has to come from a page drawn since.
void WhatsAppWorkflowController::showEntries()
{
    entries_->reset(libraryEntries(library_, libraryCase_));
}

// Refuses early, before a coroutine is made. performNow() repeats the test for saveFlow(),
// compose() and editFlow(), which call it directly, two of them after a dialog during which
// another action may have started.
void WhatsAppWorkflowController::perform(std::function<Task<>()> action)
{
    if (busy_) {
        return;
    }
    run(performNow(std::move(action)));
}

// busy_ stays true through the write, the reload and the host's reload, so no second action starts
// from data about to be replaced. loadNow() handles its own ApiFailure, so a failed reload shows
// the load error rather than the action error below.
Task<> WhatsAppWorkflowController::performNow(std::function<Task<>()> action)
{
    if (busy_) {
        co_return;
    }
    const QString identity = whatsAppSessionIdentity(context());
    busy_ = true;
    Q_EMIT changed();
    try {
        co_await action();
        // With another user signed in by now, sessionChanged() has already started their load, so
        // this one is skipped.
        if (shown() && identity == whatsAppSessionIdentity(context())) {
            co_await loadNow(++generation_);
            if (onChanged_) {
                co_await untilClosed(onChanged_());
            }
        }
    } catch (const Error &failure) {
        logFailure("sending workflow action", failure);
        if (shown() && identity == whatsAppSessionIdentity(context())) {
            error_ = text(u"لم تكتمل العملية. تحقق من الربط والصلاحيات والبيانات ثم حدّث الحالة.",
                u"Operation incomplete. Check connection, permissions and input, then refresh.");
        }
    }
    // Cleared for a new user too, whose panel the action would otherwise hold disabled.
    busy_ = false;
    // loadNow() has signalled while busy_ was still true; this second signal lets the panel enable
    // its controls again.
    Q_EMIT changed();
}

// The parameters are taken by value because a coroutine keeps its own copies of them: the caller's
// strings and body may be gone while the request waits. The answer is dropped, since results reach
// the panel through the reload.
Task<> WhatsAppWorkflowController::write(QString method, QString path, Json body)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().write(std::move(method), std::move(path), std::move(body), std::move(options));
}

// Needs a policy that was read: without one the body would carry default routes and no version
// from the server.
void WhatsAppWorkflowController::save()
{
    if (busy_ || !policyRead()) {
        return;
    }
    run(saveFlow());
}

Task<> WhatsAppWorkflowController::saveFlow()
{
    const QString identity = whatsAppSessionIdentity(context());
    Question question { .name = "workflow-save-confirm",
        .title = text(u"اعتماد خيارات الإرسال", u"Confirm sending choices"),
        .text = text(u"تُطبق الخيارات على الرسائل القادمة. الإرسال الآلي يتطلب ربط Meta وموافقة الموكل وقالباً "
                     u"معتمداً، وقد تترتب عليه رسوم. الرسائل المقبولة أو غير مؤكدة النتيجة لا تتحول لليدوي "
                     u"تلقائياً.",
            u"Choices apply to upcoming messages. Automation requires Meta setup, client consent and an "
            u"approved template, and may incur charges. Accepted or ambiguous messages never automatically "
            u"become manual tasks."),
        .confirm = text(u"حفظ الخيارات", u"Save choices"),
        .cancel = context().strings()(QStringLiteral("cancel")) };
    const bool yes = co_await untilClosed(askQuestion(host(), context(), std::move(question)));
    if (!yes || !shown() || identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    // Built after the answer, not when the question opened, so it carries the routes, switches and
    // policy version as they stand at the moment of writing.
    Json body = policyWrite(policy_, routes_, automation_, fallback_);
    std::function<Task<>()> action = [this, body] { return write(QStringLiteral("PUT"), policyPath, body); };
    co_await performNow(std::move(action));
}

// The new capacity is not taken from this call's answer; it arrives inside the policy that
// performNow() reads again afterwards.
void WhatsAppWorkflowController::refreshCapacity()
{
    perform([this] {
        return write(QStringLiteral("POST"),
            QStringLiteral("/channels/whatsapp/assistant/workflow/provider-limit/refresh"), Json::object());
    });
}

Task<> WhatsAppWorkflowController::installAction()
{
    return write(QStringLiteral("POST"),
        QStringLiteral("/channels/whatsapp/assistant/workflow/template-library/install"), Json::object());
}

void WhatsAppWorkflowController::installTemplates()
{
    perform([this] { return installAction(); });
}

// The install runs through performNow(), whose reload refreshes officeTemplates_ before the second
// test. If another action holds busy_, performNow() returns at once, the second test still finds
// no ready template and the flow ends.
Task<> WhatsAppWorkflowController::compose()
{
    if (!hasReadyTemplate(officeTemplates_)) {
        std::function<Task<>()> install = [this] { return installAction(); };
        co_await performNow(std::move(install));
        // A failed install has shown the panel's action error.
        if (!shown() || !hasReadyTemplate(officeTemplates_)) {
            co_return;
        }
    }
    const QString identity = whatsAppSessionIdentity(context());
    auto *composition = new WhatsAppCompose(context(), officeTemplates_, host(), host());
    composition_ = composition;
    co_await untilClosed(composition->exec());
    // The QPointer turns null if the dialog was destroyed during the wait, and deleting null does
    // nothing.
    delete composition_.data();
    // The dialog's outcome is not consulted, so a cancelled composition reloads too.
    if (shown() && identity == whatsAppSessionIdentity(context())) {
        co_await loadNow(++generation_);
        if (onChanged_) {
            co_await untilClosed(onChanged_());
        }
    }
}

void WhatsAppWorkflowController::requestApproval(int row)
{
    if (row < 0 || row >= entries_->rowCount()) {
        return;
    }
    const Json &entry = entries_->record(row);
    const QString id = forms::textForm(json::find(entry, "id"));
    if (id.isEmpty()) {
        return;
    }
    // A draft with id 42 is posted to its "submit" step; any other status, approved included, goes
    // to "refresh". The panel picks its button label by the same test.
    const char *step = json::textOr(entry, "status") == u"draft" ? "submit" : "refresh";
    // The id is one encoded segment: it cannot reach another resource.
    const QString path = api::path({ "channels/whatsapp/assistant/templates", api::Id { id }, step });
    // Captures the finished path, not the entry, because the reload after the write resets the
    // rows that entry refers to.
    perform([this, path] { return write(QStringLiteral("POST"), path, Json::object()); });
}

void WhatsAppWorkflowController::edit(int row)
{
    if (busy_ || row < 0 || row >= entries_->rowCount()) {
        return;
    }
    run(editFlow(entries_->record(row)));
}

// Owns a copy of the record, so a reload while the dialog is open does not change what is being
// revised.
Task<> WhatsAppWorkflowController::editFlow(Json record)
{
    const QString identity = whatsAppSessionIdentity(context());
    QDialog *dialog = makeRevisionDialog(host(), context(), record);
    revisionDialog_ = dialog;
    auto typed = std::make_shared<std::pair<QString, QString>>();
    // The texts are copied at the moment of acceptance, as the dialog may be gone once the wait
    // below resumes; the shared pair outlives it. The object names are those set in
    // makeRevisionDialog() and have to change together with them.
    connect(dialog, &QDialog::accepted, dialog, [dialog, typed] {
        typed->first = dialog->findChild<QLineEdit *>(QStringLiteral("workflow-revision-name"))->text();
        typed->second
            = dialog->findChild<QPlainTextEdit *>(QStringLiteral("workflow-revision-body"))->toPlainText();
    });
    dialog->open();
    const int result = co_await untilClosed(awaitDialog(dialog));
    if (result != QDialog::Accepted || !shown() || identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    Json body = revisionWrite(record, typed->first, typed->second, expectedRevision(library_, record));
    std::function<Task<>()> action = [this, body] {
        return write(QStringLiteral("POST"), QStringLiteral("/channels/whatsapp/assistant/templates"), body);
    };
    co_await performNow(std::move(action));
}

// Repeats the conditions under which the panel offers the button, since either may have changed
// after it was drawn.
void WhatsAppWorkflowController::connectNumber()
{
    if (!mayChangeWhatsAppSettings(context()) || !signupAvailable_) {
        return;
    }
    perform([this] { return connectAction(); });
}

Task<> WhatsAppWorkflowController::connectAction()
{
    const bool opened = co_await startBusinessCoexistence(*this, context(), seams_);
    if (opened) {
        startWatch();
    }
}

// Starting again cancels the running timer and moves the deadline, so a second onboarding gets its
// full 600000 ms, ten minutes.
void WhatsAppWorkflowController::startWatch()
{
    watch_.cancel();
    watchDeadline_ = context().clock().nowUtc().addMSecs(watchFor.count());
    watch_ = context().timers().start(watchEvery, [this] { tick(); });
}

// Each tick sets the next timer, so returning without one ends the watch. The tick at 595 seconds
// still reads; the one at 600 meets the deadline and stops.
void WhatsAppWorkflowController::tick()
{
    if (!shown() || context().clock().nowUtc() >= watchDeadline_) {
        return;
    }
    // The next tick does not wait for this read.
    watch_ = context().timers().start(watchEvery, [this] { tick(); });
    // A failed poll is logged but not shown: the next timer is already set and will try again.
    run(watchRead(identity_), [this](const ApiFailure &failure) { logFailure("connection watch", failure); });
}

// Replaces connection_ alone, so unsaved routes and switches survive the polling, unlike a full
// load. It needs no generation number for that reason, just the check that the user is the same.
Task<> WhatsAppWorkflowController::watchRead(QString identity)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(connectionPath, std::move(options));
    if (!shown() || identity != whatsAppSessionIdentity(context()) || !answer.is_object()) {
        co_return;
    }
    connection_ = std::move(answer);
    if (connectionReady()) {
        watch_.cancel();
    }
    Q_EMIT changed();
}

// Stays outside perform(): nothing is written, so it works during another action and no reload
// follows.
void WhatsAppWorkflowController::openWhatsApp()
{
    run(native::openWhatsAppApplication(seams_.launch), [this](const Error &failure) {
        logFailure("opening WhatsApp", failure);
        context().notice(host(), text(u"تعذر فتح واتساب", u"Could not open WhatsApp"));
    });
}

// Changes the local route and redraws; save() sends it. A case key not in routes_ is ignored, so
// no new case can be added this way.
void WhatsAppWorkflowController::setDelivery(const QString &caseKey, const QString &delivery)
{
    Json *route = json::findMutable(routes_, json::toStd(caseKey));
    if (busy_ || !route) {
        return;
    }
    (*route)["delivery"] = json::toStd(delivery);
    Q_EMIT changed();
}

void WhatsAppWorkflowController::setTemplate(const QString &caseKey, const QString &templateKey)
{
    Json *route = json::findMutable(routes_, json::toStd(caseKey));
    if (busy_ || !route) {
        return;
    }
    (*route)["template_key"] = json::toStd(templateKey);
    Q_EMIT changed();
}

void WhatsAppWorkflowController::setAutomation(bool on)
{
    setSwitch(automation_, on);
}

void WhatsAppWorkflowController::setFallback(bool on)
{
    setSwitch(fallback_, on);
}

// which is a reference to automation_ or fallback_, so both switches share one rule: the owner
// alone may change them, and not while an action runs.
void WhatsAppWorkflowController::setSwitch(bool &which, bool on)
{
    // Only the panel's value changes; the save sends it.
    if (!busy_ && owner()) {
        which = on;
        Q_EMIT changed();
    }
}

void WhatsAppWorkflowController::setTab(const QString &tab)
{
    tab_ = tab;
    Q_EMIT changed();
}

// Allowed during an action, as it just filters the library already read.
void WhatsAppWorkflowController::setLibraryCase(const QString &caseKind)
{
    libraryCase_ = caseKind;
    showEntries();
    Q_EMIT changed();
}

bool WhatsAppWorkflowController::owner() const
{
    return policyOwner(policy_);
}

bool WhatsAppWorkflowController::connectionReady() const
{
    return json::boolean(connection_, "ready") == true;
}

bool WhatsAppWorkflowController::connectionConfigured() const
{
    return json::boolean(connection_, "configured") == true;
}

QString WhatsAppWorkflowController::delivery(const QString &caseKey) const
{
    const Json *route = json::find(routes_, json::toStd(caseKey));
    return route ? json::textOr(*route, "delivery") : QString();
}

QString WhatsAppWorkflowController::templateKey(const QString &caseKey) const
{
    const Json *route = json::find(routes_, json::toStd(caseKey));
    return route ? json::textOr(*route, "template_key") : QString();
}

std::vector<ListOption> WhatsAppWorkflowController::templateOptions(const QString &caseKey) const
{
    return caseTemplateOptions(officeTemplates_, caseKey);
}

// Judges the edited values, not the saved ones, so the warning follows the boxes at once. With
// fallback_ off, a single route set to "automatic_then_manual" is enough.
bool WhatsAppWorkflowController::handoffAwaitsOwner() const
{
    if (fallback_) {
        return false;
    }
    return std::any_of(routes_.begin(), routes_.end(),
        [](const Json &route) { return json::textOr(route, "delivery") == u"automatic_then_manual"; });
}

QString WhatsAppWorkflowController::capacity() const
{
    return capacityLine(json::find(policy_, "provider_limit"), context().isArabic());
}

QString WhatsAppWorkflowController::checkedAt() const
{
    const Json *limit = json::find(policy_, "provider_limit");
    const Json *checked = limit ? json::find(*limit, "checked_at") : nullptr;
    if (!checked || checked->is_null()) {
        return {};
    }
    // A string is shown as it came, any other value as its JSON text, so the number 17 reads "17".
    // Null and absent both gave an empty result above, on which the panel leaves the line out.
    const QString value = checked->is_string() ? json::asText(*checked).value_or(QString())
                                               : QString::fromStdString(checked->dump());
    return text(u"آخر تحقق", u"Last checked") + QStringLiteral(": ") + withoutHiddenMarks(value);
}

std::vector<ListOption> WhatsAppWorkflowController::libraryCases() const
{
    std::vector<ListOption> cases;
    const Json *given = json::find(library_, "cases");
    if (!given || !given->is_object()) {
        return cases;
    }
    for (const auto &[key, label] : given->items()) {
        // The label is cleaned for display but the key stays as it came, because setLibraryCase()
        // gets it back to select the entries.
        cases.push_back({ json::fromStd(key), cleanDisplayName(forms::textForm(&label)) });
    }
    return cases;
}

} // namespace rarade

#include "moc_sending_workflow_controller.cpp"
