/*
 * Runs the actions of a case page that change a case through a dialog. An action builds its fields
 * and a submit function, and form opens the dialog bound to the page; on submit the dialog hands
 * over the collected values and a key, which go through send to one API write. A result of true
 * means that the dialog has ended, saved or not, except in setCaseClassification, which looks at
 * what the form returned. archive reads the server first and then chooses between a new request
 * and a decision on a pending one.
 */
#include "app/case_page/case_actions.h"

#include "app/modules/create_forms.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/notices.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace rarade::case_actions {

namespace {

const QString owner = QStringLiteral("OFFICE_OWNER");

QString ar(const char *text)
{
    return QString::fromUtf8(text);
}

// The other field makers build on this one and then set what differs. Keys are ASCII names that
// end up as body keys. Labels are read as UTF-8 because some are Arabic text, while others are
// names such as "fileNumber".
FieldSpec text(const char *key, const char *label, bool required)
{
    return { .key = QString::fromLatin1(key), .label = QString::fromUtf8(label), .required = required };
}

FieldSpec lines(const char *key, const char *label)
{
    FieldSpec field = text(key, label, true);
    field.multiline = true;
    return field;
}

FieldSpec picker(const char *key, const char *label, const char *source, bool required)
{
    FieldSpec field = text(key, label, required);
    field.picker = QString::fromLatin1(source);
    return field;
}

// A choice is a required field that starts on initial, so initial should be one of the option
// values.
FieldSpec choice(const char *key, const char *label, const char *initial, url::QueryItems options)
{
    FieldSpec field = text(key, label, true);
    field.initial = QString::fromLatin1(initial);
    field.options = std::move(options);
    return field;
}

std::pair<QString, QString> item(const char *value, const char *label)
{
    return { QString::fromLatin1(value), QString::fromUtf8(label) };
}

// The first pair with the key wins, and a missing key gives an empty text, so a caller that
// compares the result with a fixed value reads a missing answer as no match.
QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

// The fixed keys first, then the form's values as texts.
Json bodyOf(Json body, const url::QueryItems &values)
{
    // Form values are written after the fixed keys, so a field named like a fixed key, case_id for
    // instance, would replace it. They all go out as texts; a body that needs a boolean is built
    // by hand, as in the archive forms.
    for (const auto &[key, value] : values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    return body;
}

// The texts and the body are taken by value so that the coroutine owns them while the write is
// pending. api is a reference and must outlive the write. key travels in the write options, not in
// the body.
Task<> send(ApiClient &api, QString method, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.write(std::move(method), std::move(path), std::move(body), std::move(options));
}

// A submit that sends the fixed keys and the values, as they were collected, to path.
FormSubmit sending(const PageContext &context, QString method, QString path, Json fixed = Json::object())
{
    // The dialog calls this after sending has returned, so it captures copies and the address of
    // the API client. Each call copies the captures and moves none of them out, so a second submit
    // sends the same path and fixed keys.
    return [api = &context.api(), method = std::move(method), path = std::move(path),
               fixed = std::move(fixed)](url::QueryItems values, QString key) {
        return send(*api, method, path, bodyOf(fixed, values), std::move(key));
    };
}

// With below left out the path names the case itself, which the PATCH actions use. Otherwise one
// more segment, such as "links", follows the id.
QString casePath(const CaseActionTarget &target, const char *below = nullptr)
{
    if (!below) {
        return api::path({ "cases", api::Id { target.caseId } });
    }
    return api::path({ "cases", api::Id { target.caseId }, below });
}

// Not a coroutine: it uses the target reference during the call and hands the task back for the
// caller to await. The task gives the form's values or nothing, and setCaseClassification reads
// nothing as not saved.
Task<std::optional<url::QueryItems>> form(const CaseActionTarget &target, QString title,
    std::vector<FieldSpec> fields, FormSubmit submit, EditFormOptions options = {})
{
    return target.page->untilClosed(forms::editForm(target.page->host(), target.page->context(),
        std::move(title), std::move(fields), std::move(submit), std::move(options)));
}

bool isOwner(const PageContext &context)
{
    return context.session().role() == owner;
}

} // namespace

// Looks the stored code up in the options of the classification form, so the name shown is the one
// that form offers. A code that is missing or not among the options ends in the prompt to set a
// type.
QString caseTypeLabel(const PageContext &context, const Json &caseRecord)
{
    const QString type = forms::textForm(json::find(caseRecord, "case_type"));
    // The names are the classification form's own, which are Arabic in both languages.
    for (const FieldSpec &field : case_deadline_panel::caseClassificationFields(context.strings())) {
        if (field.key != QLatin1String("case_type") || !field.options) {
            continue;
        }
        for (const auto &[value, label] : *field.options) {
            if (value == type) {
                return label;
            }
        }
    }
    return inlineText(context.isArabic(), "تحديد نوع القضية للمدد القانونية", "Set case type for deadlines");
}

// Sends file_number alone, so the PATCH body carries no other key of the case. The form's result
// is dropped, so true also comes back when the form returns nothing.
Task<bool> editFileNumber(CaseActionTarget target)
{
    FieldSpec field = text("file_number", "fileNumber", false);
    field.initial = forms::textForm(json::find(target.caseRecord, "file_number"));
    // An emptied field is sent as the empty text: that is how the number is cleared.
    FormSubmit submit = [api = &target.page->context().api(), path = casePath(target)](
                            url::QueryItems values, QString key) {
        return send(*api, QStringLiteral("PATCH"), path,
            Json { { "file_number", json::toStd(valueOf(values, "file_number")) } }, std::move(key));
    };
    std::vector<FieldSpec> fields { std::move(field) };
    const QString title = QStringLiteral("fileNumber");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

Task<bool> setCaseClassification(CaseActionTarget target)
{
    FormSubmit submit = [api = &target.page->context().api(), path = casePath(target)](
                            url::QueryItems values, QString key) {
        // Works on the values in place, so it has to run before bodyOf copies them into the body.
        case_deadline_panel::applyCaseClassification(values);
        return send(*api, QStringLiteral("PATCH"), path, bodyOf(Json::object(), values), std::move(key));
    };
    const QString title = inlineText(target.page->context().isArabic(), "تصنيف القضية للمدد القانونية",
        "Case classification for deadlines");
    std::vector<FieldSpec> fields
        = case_deadline_panel::caseClassificationFields(target.page->context().strings(), target.caseRecord);
    auto saved = co_await form(target, title, std::move(fields), std::move(submit));
    co_return saved.has_value();
}

Task<bool> scheduleHearing(CaseActionTarget target)
{
    std::vector<FieldSpec> fields { text("scheduled_at", "scheduledAt", true) };
    // back() is scheduled_at only until the next field is added, so the flag has to be set here.
    fields.back().officeDay = true;
    // Without the users.read right the picker is left out and the body has no lawyer_id at all.
    if (target.page->context().can(QStringLiteral("users.read"))) {
        fields.push_back(picker("lawyer_id", "lawyer", "users", false));
    }
    // The path does not name the case, so the case id goes into the body as a fixed key.
    FormSubmit submit = sending(target.page->context(), QStringLiteral("POST"), QStringLiteral("/sessions"),
        Json { { "case_id", json::toStd(target.caseId) } });
    const QString title = QStringLiteral("addSession");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

Task<bool> sendMessage(CaseActionTarget target)
{
    std::vector<FieldSpec> fields { text("recipient", "recipient", true),
        choice("channel", "channel", "email", { item("sms", "sms"), item("email", "emailChannel") }),
        lines("body", "body") };
    const Json *client = json::find(target.caseRecord, "client");
    // front() is the recipient, so this line depends on the field order above. A case record
    // without a client leaves the field empty.
    fields.front().initial = client ? forms::textForm(json::find(*client, "phone")) : QString();
    FormSubmit submit = sending(target.page->context(), QStringLiteral("POST"), QStringLiteral("/messages"),
        Json { { "case_id", json::toStd(target.caseId) } });
    const QString title = QStringLiteral("send");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

Task<bool> addDocketAlias(CaseActionTarget target)
{
    std::vector<FieldSpec> fields { choice("authority", "caseAuthority", "first_instance",
                                        { item("prosecution", "prosecution"),
                                            item("first_instance", "firstInstance"), item("appeal", "appeal"),
                                            item("supreme", "supreme"), item("enforcement", "enforcement"),
                                            item("other", "other") }),
        text("office_name", "court", true), text("docket_number", "number", true) };
    // The path already names the case, so no fixed keys are needed and the body holds just the
    // form's answers.
    FormSubmit submit
        = sending(target.page->context(), QStringLiteral("POST"), casePath(target, "docket-aliases"));
    const QString title = QStringLiteral("addDocketAlias");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

Task<bool> verifyDocketAlias(CaseActionTarget target, Json alias)
{
    // Anyone but the owner gets false before a dialog opens or anything is sent.
    if (!isOwner(target.page->context())) {
        co_return false;
    }
    const QString path = api::path(
        { "case-docket-aliases", api::Id { forms::textForm(json::find(alias, "id")) }, "verify" });
    EditFormOptions options;
    options.sensitive = true;
    std::vector<FieldSpec> fields { lines("reason", "reason") };
    FormSubmit submit = sending(target.page->context(), QStringLiteral("POST"), path);
    const QString title = QStringLiteral("verifyDocketAlias");
    co_await form(target, title, std::move(fields), std::move(submit), std::move(options));
    co_return true;
}

// Works in two steps: the picker chooses the other case, then the form asks for the relation.
// Leaving the picker without a record, or picking this same case, ends with false and nothing is
// written.
Task<bool> linkCase(CaseActionTarget target)
{
    const QString source = QStringLiteral("cases");
    Task<std::optional<Json>> picking
        = target.page->untilClosed(forms::pickRecord(target.page->host(), target.page->context(), source));
    auto picked = co_await std::move(picking);
    if (!picked) {
        co_return false;
    }
    const Json *otherId = json::find(*picked, "id");
    if (!otherId || forms::textForm(otherId) == target.caseId) {
        co_return false;
    }
    std::vector<FieldSpec> fields { choice("relation", "caseRelation", "opposing_claim",
                                        { item("opposing_claim", "opposingClaim"),
                                            item("related_subject", "relatedSubject"),
                                            item("counterclaim", "counterclaim"), item("other", "other") }),
        lines("description", "details") };
    Json fixed = Json::object();
    // The id is stored as the JSON value the picker gave, so a number stays a number. Sent as a
    // form value it would become a text.
    fixed["other_case_id"] = *otherId;
    FormSubmit submit = sending(
        target.page->context(), QStringLiteral("POST"), casePath(target, "links"), std::move(fixed));
    const QString title = QStringLiteral("linkCase");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

Task<bool> recordAttendance(CaseActionTarget target)
{
    const bool ownerRecords = isOwner(target.page->context());
    std::vector<FieldSpec> fields { picker("session_id", "sessions", "sessions", true) };
    // Without the case_id filter the picker could offer sessions of other cases.
    fields.back().filters = { { QStringLiteral("case_id"), target.caseId },
        { QStringLiteral("sort"), QStringLiteral("newest") } };
    // The submit below captures the same flag, so the fields shown and the body sent follow one
    // decision, made when the dialog was opened.
    if (ownerRecords) {
        fields.push_back(picker("lawyer_id", "lawyer", "users", true));
    }
    fields.push_back(choice("presence", "reportedAttendance", "attended",
        { item("attended", "appeared"), item("not_attended", "notAppeared") }));
    fields.push_back(text("note", "notes", true));
    // Anyone but the owner records their own attendance, whatever they might send.
    FormSubmit submit
        = [api = &target.page->context().api(), path = casePath(target, "appearances"), ownerRecords,
              self = target.page->context().session().user()](url::QueryItems values, QString key) {
              Json body = bodyOf(Json::object(), values);
              // Runs after bodyOf so that it replaces a lawyer_id already in the body. self was
              // taken when the dialog was opened, and a user record without an id sends null.
              if (!ownerRecords) {
                  const Json *id = json::find(self, "id");
                  body["lawyer_id"] = id ? *id : Json();
              }
              return send(*api, QStringLiteral("POST"), path, std::move(body), std::move(key));
          };
    const QString title = QStringLiteral("recordAttendance");
    co_await form(target, title, std::move(fields), std::move(submit));
    co_return true;
}

namespace {

Task<> reviewArchiveRequest(CaseActionTarget target, Json request)
{
    // A flag that cannot be read as a boolean counts as false, and the preview then answers no to
    // closing the linked enforcement files.
    const bool closesExecution = json::boolean(request, "close_execution").value_or(false);
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = forms::textForm(json::find(request, "reason")) + QLatin1Char('\n')
        + ar("إغلاق ملفات التنفيذ المرتبطة: ") + ar(closesExecution ? "نعم" : "لا");
    std::vector<FieldSpec> fields { choice("decision", "القرار", "approve",
                                        { item("approve", "اعتماد الأرشفة"), item("reject", "رفض الطلب") }),
        text("reason", "سبب القرار", true) };
    const QString path = api::path({ "cases", api::Id { target.caseId }, "archive-requests",
        api::Id { forms::textForm(json::find(request, "id")) }, "decision" });
    FormSubmit submit = [api = &target.page->context().api(), path](url::QueryItems values, QString key) {
        // The choice is turned into a boolean here: only the value approve gives true, so reject
        // or a missing answer cannot approve the request.
        return send(*api, QStringLiteral("POST"), path,
            Json { { "approve", valueOf(values, "decision") == QLatin1String("approve") },
                { "reason", json::toStd(valueOf(values, "reason")) } },
            std::move(key));
    };
    const QString title = ar("مراجعة طلب أرشفة القضية");
    co_await form(target, title, std::move(fields), std::move(submit), std::move(options));
}

Task<> requestArchive(CaseActionTarget target)
{
    EditFormOptions options;
    options.sensitive = true;
    options.previewText
        = ar("تُحفظ الملفات والمستندات وسجل الإجراءات. لا تتم الأرشفة إلا بعد اعتماد مالك المكتب.");
    // The form starts on no, so closing the linked enforcement files is asked for only when the
    // user picks yes, which the submit turns into the boolean true.
    std::vector<FieldSpec> fields {
        choice("close_execution", "هل تريد إغلاق ملف التنفيذ معها؟", "no",
            { item("no", "لا — يظل التنفيذ مفتوحًا"), item("yes", "نعم — إغلاق ملفات التنفيذ المرتبطة") }),
        text("reason", "سبب الأرشفة", true)
    };
    FormSubmit submit = [api = &target.page->context().api(), path = casePath(target, "archive-requests")](
                            url::QueryItems values, QString key) {
        return send(*api, QStringLiteral("POST"), path,
            Json { { "close_execution", valueOf(values, "close_execution") == QLatin1String("yes") },
                { "reason", json::toStd(valueOf(values, "reason")) } },
            std::move(key));
    };
    const QString title = ar("حفظ القضية ونقلها إلى الأرشيف");
    co_await form(target, title, std::move(fields), std::move(submit), std::move(options));
}

Task<std::optional<Json>> pendingArchiveRequest(CaseActionTarget target)
{
    ApiClient::GetOptions options;
    // The read carries the page's own abort signal, since it does not go through untilClosed as
    // the dialogs do.
    options.abort = target.page->abortSignal();
    const QString path = casePath(target, "archive-requests");
    const Json answer = co_await target.page->context().api().get(path, std::move(options));
    // The first pending request in the order of the answer wins, and requests with another status
    // are passed over. A failed read is not handled here: its ApiFailure goes up to archive.
    for (const Json &request : api::records(answer)) {
        if (json::text(request, "status") == QStringLiteral("pending")) {
            co_return request;
        }
    }
    co_return std::nullopt;
}

} // namespace

// The pending request and the role decide what happens. Pending and owner opens the decision form,
// pending and another user shows a notice and gives false, and none pending opens the request form
// for the owner and others alike.
Task<bool> archive(CaseActionTarget target)
{
    // The texts of this flow are Arabic in both languages.
    const auto notice = [&](const char *text) {
        // host() is asked when the notice is due, which is after a wait, and the notice is dropped
        // if there is no page widget.
        if (QWidget *page = target.page->host()) {
            NoticeBoard::of(page->window(), target.page->context().timers())
                ->show(ar(text), archiveNoticeFor);
        }
    };
    try {
        auto pending = co_await pendingArchiveRequest(target);
        // Checked before a form opens, so a user is not led to file a second request while one is
        // waiting.
        if (pending && !isOwner(target.page->context())) {
            notice("طلب الأرشفة بانتظار اعتماد مالك المكتب.");
            co_return false;
        }
        // The owner reviews even a request they filed themselves: the server decides whether that
        // stands.
        if (pending) {
            co_await reviewArchiveRequest(target, std::move(*pending));
        } else {
            co_await requestArchive(target);
        }
    } catch (const ApiFailure &) {
        // Covers the read and both forms, because they are awaited inside the try. Other kinds of
        // exception pass through to the caller.
        notice("تعذر إكمال طلب الأرشفة. حدّث القضية وحاول مرة أخرى.");
        co_return false;
    }
    co_return true;
}

} // namespace rarade::case_actions
