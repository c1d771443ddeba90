/*
 * Runs the module page's larger acts as coroutines over a ModulePageState. runModuleAct turns an
 * act's name into a row number; moduleAct checks that row against the page's module and the
 * session's rights and returns a button whose run closure starts the act. An act then shows forms,
 * dialogs or pages and waits for them to close. A form's submit coroutine talks to the server and
 * may leave its answer in a shared Json, which the act reads once the form has closed. Marking
 * notifications uses no form; between requests it compares module and session with a snapshot and
 * stops when they differ.
 */
#include "app/modules/act_dialogs.h"
#include "app/modules/act_answers.h"

#include "app/modules/act_form.h"
#include "app/modules/module_page_state.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/navigator.h"
#include "app/ui/strings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <memory>
#include <tuple>
#include <vector>

namespace rarade::acts {

namespace {

// Carries the key a form hands to its submit into the options of the write, so the four form steps
// below send it on unchanged. collectAndMark has no form and posts without a key.
ApiClient::WriteOptions keyed(QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    return options;
}

// A dialog of the page in its language, gone when closed.
QDialog *actDialog(const ModulePageState &state, const char *name, const QString &title)
{
    auto *dialog = new QDialog(state.host());
    dialog->setObjectName(QString::fromLatin1(name));
    // untilDestroyed waits for the destroyed signal, so this attribute is what lets an act go on:
    // a dialog that was merely hidden on close would keep its act waiting. It also means that no
    // act may touch the dialog after that wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    setWindowDirection(dialog, state.context());
    return dialog;
}

QLabel *line(const QString &shown, QWidget *parent, const char *name = nullptr)
{
    auto *label = new UserText(shown, std::nullopt, parent);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

// --- device policy ---

Task<> patchPolicy(ApiClient *api, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        if (name == QLatin1String("allow_staff_mobile")) {
            // Form values arrive as text, but this one is sent as a boolean: "true" becomes true
            // and any other text becomes false. The remaining fields, such as reason, stay text.
            body["allow_staff_mobile"] = value == QLatin1String("true");
        } else {
            body[json::toStd(name)] = json::toStd(value);
        }
    }
    // The limits are fixed for every office.
    for (const char *limit : { "computer_device_limit", "phone_device_limit", "tablet_device_limit" }) {
        // Written after the form's values, so a field of the same name could not change a limit.
        // The body then holds the switch, the reason and three limits of 4.
        body[limit] = 4;
    }
    co_await api->patch(QStringLiteral("/device-policy"), std::move(body), keyed(std::move(key)));
}

// --- document generation ---

QString templatePath(const QString &templateId, const char *step)
{
    return api::path({ "zeziv/templates", api::Id { templateId }, step });
}

Task<> previewStep(ApiClient *api, url::QueryItems values, QString key, std::shared_ptr<Json> request,
    std::shared_ptr<Json> preview)
{
    *request = bodyOf(Json::object(), values);
    // The request was just replaced as a whole, so a second try after a failure carries no field
    // over from the first. It keeps template_id, which renderStep needs again for its own path.
    const QString templateId = templateIdOf(*request);
    Json body = *request;
    // The template is named in the path, so it leaves the body. Only the copy loses it; the shared
    // request stays complete.
    body.erase(std::string("template_id"));
    auto answer
        = co_await api->post(templatePath(templateId, "preview"), std::move(body), keyed(std::move(key)));
    // The throw comes before the shared preview is written, so generateDocument finds only an
    // object there. Thrown inside the submit, it counts as a failed save and the form stays open.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    *preview = std::move(answer);
}

// The preview of a generated document, opened by name; the one name serves every opener.
PageArgs generatedPreviewArgs(Json document)
{
    return Json { { "document", std::move(document) }, { "writable", true } };
}

// Runs in the form's save, which may outlive the page: the page's signal ends it once the page has
// gone, and state is touched only while the signal has not fired.
Task<> renderStep(ApiClient *api, url::QueryItems values, QString key, std::shared_ptr<Json> request,
    ModulePageState *state, AbortSignal abort, DocumentPreview show)
{
    // Starts from what previewStep kept, so the document is rendered for the same template, case
    // and letterhead that the user saw in the preview.
    const QString templateId = templateIdOf(*request);
    Json body = *request;
    body.erase(std::string("template_id"));
    // The edited placeholders go into an object of their own, apart from the fields of the first
    // form: a changed client_name is sent as overrides.client_name, next to case_id at the top
    // level.
    body["overrides"] = bodyOf(Json::object(), values);
    body["format"] = "pdf";
    ApiClient::WriteOptions options = keyed(std::move(key));
    options.abort = abort;
    auto document = co_await api->post(templatePath(templateId, "render"), std::move(body), options);
    // The page may have gone while the answer was on its way. This check has to stand between the
    // await and the first use of state below, which would otherwise be a dangling pointer.
    abort.throwIfAborted();
    if (!document.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    // The save is not finished until this await is, so with a given preview function
    // generateDocument reloads the module only after the preview has closed.
    if (show) {
        co_await show(state->host(), std::move(document));
    } else {
        co_await state->context().navigator().pushNamed(
            QStringLiteral("pages.previewDocument"), generatedPreviewArgs(std::move(document)));
    }
}

QString placeholderLabel(const std::string &key)
{
    static const std::pair<const char *, const char *> labels[] = {
        { "client_name", "client" },
        { "client_phone", "phone" },
        { "case_number", "number" },
        { "file_number", "fileNumber" },
        { "court", "court" },
        { "case_title", "title" },
        { "branch", "branch" },
        { "office_name", "office" },
        { "today", "date" },
    };
    // Comparing a std::string with a C string compares the text, not the pointers. For example,
    // "case_title" gives "title" and "office_name" gives "office"; the result is a key for the
    // form's texts, not the text itself.
    for (const auto &[placeholder, label] : labels) {
        if (key == placeholder) {
            return QString::fromLatin1(label);
        }
    }
    // A template may hold placeholders this table does not know. They share this one label, so the
    // fields differ only by key and initial value.
    return QStringLiteral("details");
}

// --- research ---

Task<> postResearch(ApiClient *api, url::QueryItems values, QString key, std::shared_ptr<Json> kept)
{
    Json body = bodyOf(Json::object(), values);
    // Set after the form's values, so the jurisdiction is the same whatever the form sends. The
    // answer is kept without a check of its shape; research does that when it reads it.
    body["jurisdiction"] = "OM";
    auto answer = co_await api->post(
        QStringLiteral("/zeziv/authority-matrix"), std::move(body), keyed(std::move(key)));
    *kept = std::move(answer);
}

QWidget *matrixContent(const Strings &strings, const AuthorityMatrix &matrix)
{
    // Made without a parent: the scroll area in research takes ownership through setWidget. A
    // caller that does not hand the widget on has to delete it.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(line(strings(QStringLiteral("zezivHint")), content));
    layout->addSpacing(18);
    if (matrix.insufficient) {
        layout->addWidget(line(strings(QStringLiteral("insufficientAssessment")), content, "insufficient"));
    }
    // An absent list shows no line at all, while a list that is present but empty still shows the
    // heading. Two categories appear after it as "A, B", or with the Arabic comma in Arabic.
    if (matrix.missing) {
        QStringList names;
        for (const QString &category : *matrix.missing) {
            names << strings(category);
        }
        layout->addWidget(line(strings(QStringLiteral("missingCategories")) + QStringLiteral(": ")
                + names.join(inlineText(strings.isArabic(), "، ", ", ")),
            content, "missingCategories"));
    }
    for (const AuthorityMatrix::Category &category : matrix.categories) {
        layout->addSpacing(18);
        auto *heading = new UserText(strings(category.key), TextStyle { .weight = 700 }, content);
        heading->setObjectName(QStringLiteral("category"));
        alignAtReadingStart(heading);
        layout->addWidget(heading);
        // A category without sources keeps its heading and says so beneath it, so the reader can
        // tell an empty result from a category that was not returned.
        if (category.sources.empty()) {
            layout->addWidget(line(strings(QStringLiteral("empty")), content, "noSources"));
        }
        for (const QString &source : category.sources) {
            QLabel *shown = line(source, content, "source");
            shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
            layout->addWidget(shown);
        }
    }
    // Takes up the spare height, so a short matrix stays at the top instead of spreading over the
    // dialog.
    layout->addStretch();
    return content;
}

// --- marking all read ---

auto snapshotOf(const ModulePageState &state)
{
    const ApiClient &api = state.context().api();
    // make_tuple stores copies, so a snapshot keeps its values when the client later changes.
    // Comparing two snapshots compares all four parts: another user at the same office and server
    // already makes them unequal.
    return std::make_tuple(api.server(), api.office(), state.session().userId(), api.token());
}

Task<> collectAndMark(ModulePageState *state, std::function<bool()> current)
{
    std::vector<QString> ids;
    // Both collections last for the whole run and go to takeUnread with each page. The marking
    // starts only after the last page has been read, so this run's own writes do not fall between
    // its page reads.
    QSet<QString> seen;
    for (int page = 1;; ++page) {
        // Asked again before each request, because the user may have switched module or session
        // during the last await. The run then ends quietly, and what it has already marked stays
        // marked.
        if (!current()) {
            co_return;
        }
        ApiClient::GetOptions options;
        url::QueryItems query { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QStringLiteral("20") } };
        options.query = std::move(query);
        options.abort = state->abortSignal();
        auto answer
            = co_await state->context().api().get(QStringLiteral("/notifications"), std::move(options));
        // The 20 repeats the page_size sent above, so the two must change together. The first page
        // for which this returns false ends the reading.
        if (!takeUnread(answer, page, 20, ids, seen)) {
            break;
        }
    }
    // The ids are posted one after another, and a failure leaves the loop as an exception. With
    // three ids and a failure on the second, the first stays marked and the third is not sent.
    for (const QString &id : ids) {
        if (!current()) {
            co_return;
        }
        ApiClient::WriteOptions options;
        options.abort = state->abortSignal();
        const QString path = api::path({ "notifications", api::Id { id }, "read" });
        co_await state->context().api().post(path, Json::object(), std::move(options));
    }
}

} // namespace

Task<> devicePolicy(ModulePageState &state)
{
    const Strings &strings = state.s();
    std::optional<Json> policy;
    std::optional<ApiFailure> failure;
    try {
        ApiClient::GetOptions options;
        options.abort = state.abortSignal();
        auto answer
            = co_await state.context().api().get(QStringLiteral("/device-policy"), std::move(options));
        policy = std::move(answer);
    } catch (const ApiFailure &refused) {
        // An abort is no ApiFailure: the page is still here.
        failure = refused;
    }
    if (failure) {
        state.context().notice(state.host(), forms::failureText(strings, *failure));
        co_return;
    }
    const bool arabic = strings.isArabic();
    QDialog *dialog = actDialog(state, "devicePolicyDialog", strings(QStringLiteral("devicePolicy")));
    dialog->setMaximumWidth(420);
    auto *layout = new QVBoxLayout(dialog);
    // These lines are fixed texts and are not read from the answer. The answer decides only
    // whether the unconfirmed line is added and what the staff form starts with.
    QStringList lines { inlineText(arabic, "١٠ مستخدمين لكل مكتب", "10 users per office"),
        inlineText(arabic, "٤ أجهزة إجمالًا لكل مستخدم، من جميع الأنواع مجتمعة",
            "4 devices in total per user, across all device types"),
        inlineText(arabic,
            "جلسة حاسوب واحدة لكل مستخدم؛ الدخول من لابتوب أو كمبيوتر آخر يغلق جلسة الحاسوب السابقة تلقائيًا.",
            "One computer session per user. Signing in on another laptop or desktop automatically ends the "
            "previous computer session."),
        inlineText(arabic, "الحدود ثابتة ولا يمكن لمالك المكتب تعديلها.",
            "These limits are fixed and cannot be changed by the office owner.") };
    // policy is certain to hold a value here: a failure has returned above, and an abort has left
    // the function as an exception.
    const DevicePolicy read = devicePolicyOf(*policy);
    if (read.unconfirmed) {
        lines << inlineText(arabic, "الخادم لم يؤكد تفعيل السياسة الجديدة بعد.",
            "The server has not confirmed activation of this policy yet.");
    }
    for (const QString &shown : lines) {
        layout->addWidget(line(shown, dialog, "policyLine"));
    }
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *staff
        = buttons->addButton(strings(QStringLiteral("staffMobile")), QDialogButtonBox::AcceptRole);
    staff->setObjectName(QStringLiteral("staffMobile"));
    buttons->addButton(strings(QStringLiteral("close")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("close"));
    // Shared with the button's handler because it is read after the dialog has been deleted. It
    // stays false when the dialog is closed by its close button, the Escape key or the window
    // frame, and the act then ends.
    auto chosen = std::make_shared<bool>(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, chosen] {
        *chosen = true;
        dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // open() returns at once, unlike exec(), and the coroutine suspends on the next line. Closing
    // needs the event loop, so untilDestroyed is connected before the dialog can go.
    dialog->open();
    co_await state.untilClosed(untilDestroyed(dialog));
    if (!*chosen) {
        co_return;
    }
    // The switch is offered as the texts "true" and "false" and starts at the server's present
    // value; patchPolicy turns the chosen text back into a boolean.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("allow_staff_mobile"),
            .label = QStringLiteral("staffMobile"),
            .required = true,
            .initial = read.allowStaffMobile ? QStringLiteral("true") : QStringLiteral("false"),
            .options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
                { QStringLiteral("false"), QStringLiteral("false") } } },
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
    // The lambda is not a coroutine itself. It passes everything to patchPolicy by value, so the
    // task keeps its own copies and does not depend on the lambda staying alive. The submits below
    // follow the same rule.
    FormSubmit submit = [api = &state.context().api()](url::QueryItems values, QString key) {
        return patchPolicy(api, std::move(values), std::move(key));
    };
    EditFormOptions options { .sensitive = true };
    co_await savedForm(state, strings(QStringLiteral("staffMobile")), std::move(fields), std::move(submit),
        std::move(options));
}

Task<> generateDocument(ModulePageState &state, DocumentPreview preview)
{
    const Strings &strings = state.s();
    const QString title = strings(QStringLiteral("generateDocument"));
    // Both are shared with the submit lambdas: the first form fills them, the second form's save
    // reads request, and shared ownership keeps them alive for a save that outlasts this function.
    auto request = std::make_shared<Json>(Json::object());
    auto previewAnswer = std::make_shared<Json>(Json::object());
    std::vector<FieldSpec> choices {
        { .key = QStringLiteral("template_id"),
            .label = QStringLiteral("templates"),
            .required = true,
            .picker = QStringLiteral("zeziv/templates") },
        { .key = QStringLiteral("case_id"),
            .label = QStringLiteral("case"),
            .required = true,
            .picker = QStringLiteral("cases") },
        { .key = QStringLiteral("letterhead_document_id"),
            .label = QStringLiteral("letterhead"),
            .picker = QStringLiteral("documents") },
    };
    FormSubmit first
        = [api = &state.context().api(), request, previewAnswer](url::QueryItems values, QString key) {
              return previewStep(api, std::move(values), std::move(key), request, previewAnswer);
          };
    auto chosen = co_await state.untilClosed(
        forms::editForm(state.host(), state.context(), title, std::move(choices), std::move(first)));
    if (!chosen) {
        co_return;
    }
    // A chosen result means that previewStep ran to its end, so previewAnswer now holds the
    // server's object and not the empty one it started with.
    const GeneratedPreview shown = generatedPreview(*previewAnswer);
    std::vector<FieldSpec> placeholders;
    // The preview decides which fields the second form has. A client_name filled by the server
    // becomes a required field labelled "client" with that value, ready for the user to correct.
    for (const auto &[key, value] : shown.fields) {
        placeholders.push_back({ .key = json::fromStd(key),
            .label = placeholderLabel(key),
            .required = true,
            .initial = value });
    }
    EditFormOptions options { .previewText = shown.text };
    // The signal is captured on its own, beside the raw page pointer, so that renderStep can learn
    // that the page has gone without touching the page.
    FormSubmit second = [api = &state.context().api(), request, page = &state, abort = state.abortSignal(),
                            preview](url::QueryItems values, QString key) {
        return renderStep(api, std::move(values), std::move(key), request, page, abort, preview);
    };
    auto rendered = co_await state.untilClosed(forms::editForm(state.host(), state.context(), title,
        std::move(placeholders), std::move(second), std::move(options)));
    // A cancelled second form renders nothing, so there is nothing new to load.
    if (rendered) {
        state.reload();
    }
}

Task<> research(ModulePageState &state)
{
    const Strings &strings = state.s();
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("query"),
            .label = QStringLiteral("zezivQuery"),
            .required = true,
            .multiline = true },
        { .key = QStringLiteral("case_id"),
            .label = QStringLiteral("case"),
            .picker = QStringLiteral("cases") },
    };
    auto kept = std::make_shared<Json>(Json::object());
    FormSubmit submit = [api = &state.context().api(), kept](url::QueryItems values, QString key) {
        return postResearch(api, std::move(values), std::move(key), kept);
    };
    auto values = co_await state.untilClosed(forms::editForm(state.host(), state.context(),
        strings(QStringLiteral("authority")), std::move(fields), std::move(submit)));
    if (!values) {
        co_return;
    }
    // An answer of another shape is read as an empty object, so authorityMatrix is given an object
    // in either case.
    const Json answer = kept->is_object() ? *kept : Json::object();
    QDialog *dialog = actDialog(state, "authorityMatrixDialog", strings(QStringLiteral("authority")));
    dialog->setFixedWidth(700);
    auto *layout = new QVBoxLayout(dialog);
    QScrollArea *scroll = scrollArea(dialog);
    scroll->setWidget(matrixContent(strings, authorityMatrix(answer)));
    layout->addWidget(scroll, 1);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(strings(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The width is already fixed at 700, so what this sets is the starting height of 560.
    dialog->resize(700, 560);
    dialog->open();
    co_await state.untilClosed(untilDestroyed(dialog));
}

Task<> markAllNotificationsRead(ModulePageState &state)
{
    // One run at a time: a second call made while the first is still waiting on the server returns
    // without sending anything.
    if (state.markingAllRead()) {
        co_return;
    }
    ModulePageState *page = &state;
    const auto snapshot = snapshotOf(state);
    // True while the page still shows notifications for the same server, office, user and token as
    // at the start. Moving to another module or signing in as someone else makes it false.
    std::function<bool()> current = [page, snapshot] {
        return page->module() == QLatin1String("notifications") && snapshotOf(*page) == snapshot;
    };
    // Set before the first await, since another call can come in as soon as this coroutine
    // suspends.
    state.setMarkingAllRead(true);
    bool failed = false;
    try {
        co_await collectAndMark(page, current);
    } catch (const ApiFailure &) {
        // The page still stands: a page that went ends the run with an abort instead.
        failed = true;
    }
    // A user who has moved on is not told about a run that belonged to the earlier page or
    // session.
    if (failed && current()) {
        state.context().notice(state.host(),
            state.context().text("تعذّر إكمال التعيين. يمكنك إعادة المحاولة.",
                "Could not finish marking notifications. Please retry."));
    }
    // Cleared before the reload, so that buttons built from the new state are enabled again.
    state.setMarkingAllRead(false);
    // Reached after a failure as well: some notifications may have been marked before it, and the
    // reload shows how far the run came.
    if (current()) {
        co_await state.load();
    }
}

Task<> newOffice(ModulePageState &state, NewOfficePage page)
{
    // Without a page function the registration opens through the navigator and its result is not
    // awaited, so this path does not reload the module.
    if (!page) {
        state.context().navigator().open(QStringLiteral("NewOfficeRegistrationPage"), Json::object());
        co_return;
    }
    const bool registered = co_await state.untilClosed(page(state.host()));
    if (registered) {
        co_await state.load();
    }
}

std::optional<ModuleAct> moduleAct(ModulePageState &state, int row, ActPages pages)
{
    const PageContext &context = state.context();
    const QString &module = state.module();
    const auto in = [&module](const char *key) { return module == QLatin1String(key); };
    // Builds an enabled button with an outlined icon, taking its text from the string table by
    // key. It is used only within this call, which is why it may capture by reference.
    const auto act = [&](const char *key, const char *symbol, std::function<Task<>()> run) {
        return std::optional<ModuleAct>(ModuleAct {
            context.strings()(QString::fromLatin1(key)), outlinedIcon(symbol), true, std::move(run) });
    };
    // The run closures outlive this call, so they capture this pointer and copies of what they
    // need from pages, never the locals. The state must live as long as the button does.
    ModulePageState *page = &state;
    // The row numbers link this switch to the table in runModuleAct, so a new act needs an entry
    // in both. A row whose module or right does not match breaks out and gives no button.
    switch (row) {
    case 13:
        if (in("finance") && context.can(QStringLiteral("finance.write"))) {
            return act("addClaim", "add_card",
                [page, editor = pages.feeClaimEditor] { return finance::newClaim(*page, editor); });
        }
        break;
    case 14:
        if (in("finance") && context.can(QStringLiteral("finance.read"))) {
            return act("financeReport", "assessment", [page] { return finance::financeReport(*page); });
        }
        break;
    case 20:
        if (in("notifications")) {
            // Built by hand because it differs from the others: its text is given in both
            // languages, its icon is filled, and it is disabled while a run is in progress.
            ModuleAct mark { context.text("تعيين الكل كمقروء", "Mark all as read"), filledIcon("done_all"),
                !state.markingAllRead(), [page] { return markAllNotificationsRead(*page); } };
            return mark;
        }
        break;
    case 22:
        if (in("zeziv") && context.can(QStringLiteral("zeziv.ai"))) {
            return act("research", "manage_search", [page] { return research(*page); });
        }
        break;
    case 25:
        if (in("owner") && context.session().role() == QLatin1String("PLATFORM_OWNER")) {
            return act("newOffice", "add_business",
                [page, office = pages.newOfficePage] { return newOffice(*page, office); });
        }
        break;
    case 27:
        if (in("documents") && context.can(QStringLiteral("documents.write"))) {
            return act("generateDocument", "auto_stories",
                [page, preview = pages.previewDocument] { return generateDocument(*page, preview); });
        }
        break;
    case 28:
        if (in("devices") && context.can(QStringLiteral("devices.manage"))) {
            return act("devicePolicy", "security", [page] { return devicePolicy(*page); });
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

Task<> runModuleAct(ModulePageState &state, QString name, ActPages pages)
{
    static const std::pair<const char *, int> rows[]
        = { { "newClaim", 13 }, { "financeReport", 14 }, { "markAllNotificationsRead", 20 },
              { "research", 22 }, { "newOffice", 25 }, { "generateDocument", 27 }, { "devicePolicy", 28 } };
    for (const auto &[actName, row] : rows) {
        if (name != QLatin1String(actName)) {
            continue;
        }
        // Moving pages inside the loop is sound, because a matching name always ends in the
        // co_return below and no later pass can use the emptied value.
        auto act = moduleAct(state, row, std::move(pages));
        // The name alone does not start an act. "research" leads to row 22, which still needs the
        // zeziv module and the zeziv.ai right; without them act is empty. An unknown name matches
        // no row and ends the same way.
        if (act && act->enabled && act->run) {
            co_await act->run();
        }
        co_return;
    }
}

} // namespace rarade::acts
