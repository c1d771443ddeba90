/*
 * Loads a case's notes and, for users who may read documents, its document activity, then merges
 * both newest first into one model that is paged locally. load(), step() and a finished loadNow()
 * emit changed, after which a page reads the state through the accessors. Adding or changing a
 * note goes to the server and then through load() again, so the list is never edited in place.
 * load() checks allowed(), while add() and update() check writable(), which includes it.
 */
#include "app/cases/case_notes_controller.h"

#include "app/cases/register_status.h"
#include "app/cases/shown_pages.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <algorithm>

namespace rarade {

namespace {

// Newest first by the instant of "created_at"; entries whose time does not parse follow, by the
// text, later first.
void sortNewestFirst(std::vector<Json> &notes)
{
    // Holds each note beside its sort key, so the time is parsed once per note and not in every
    // comparison.
    struct Keyed {
        std::optional<QDateTime> instant;
        QString text;
        Json note;
    };
    std::vector<Keyed> keyed;
    for (Json &note : notes) {
        QString text = json::text(note, "created_at").value_or(QString());
        QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
        // Instants are compared, not texts: "2024-05-01T10:00:00+04:00" is 06:00 UTC and so comes
        // after "2024-05-01T07:00:00Z" in the list, although its text is the greater.
        keyed.push_back({ instant.isValid() ? std::optional(instant.toUTC()) : std::nullopt, std::move(text),
            std::move(note) });
    }
    // Stable, so entries with equal times keep their incoming order; loadNow() puts the notes
    // ahead of the activity.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // Splitting timed from untimed entries first keeps the order consistent, as an instant is
        // never compared with a text.
        if (a.instant.has_value() != b.instant.has_value()) {
            return a.instant.has_value();
        }
        return a.instant ? *a.instant > *b.instant : a.text > b.text;
    });
    notes.clear();
    for (Keyed &entry : keyed) {
        notes.push_back(std::move(entry.note));
    }
}

QString activityPath(const QString &caseId)
{
    return api::path({ "cases", api::Id { caseId }, "document-activity" });
}

QString notePath(const QString &caseId, const QString &noteId)
{
    return api::path({ "cases", api::Id { caseId }, "collaboration", api::Id { noteId } });
}

// The refusal raised on this side, before any request is sent.
ApiFailure forbidden()
{
    return ApiFailure(QStringLiteral("forbidden"), { .status = 403 });
}

// The objects of a list member; invalid_response when it is not a list.
std::vector<Json> listOf(const Json &answer, const char *key)
{
    const Json *list = json::find(answer, key);
    if (!list || !list->is_array()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> out;
    for (const Json &entry : *list) {
        // An entry that is not an object is dropped without failing the load. An empty list is a
        // valid answer; a missing one is not.
        if (entry.is_object()) {
            out.push_back(entry);
        }
    }
    return out;
}

// The add form's save: the text trimmed and at most longestNote characters, then the note.
Task<> submitNote(const CaseNotesController *notes, QString path, url::QueryItems values, QString key)
{
    // Asked again at save time, because the permission may have changed while the form was open.
    if (!notes->writable()) {
        throw forbidden();
    }
    QString title;
    QString assignee;
    for (const auto &[name, value] : values) {
        if (name == u"title") {
            title = value.trimmed();
        } else if (name == u"assignee_id") {
            assignee = value;
        }
    }
    // The length is taken after trimming, so a note of spaces counts as empty. size() counts
    // UTF-16 units: 300 Arabic letters pass and 301 do not, but an emoji outside the basic plane
    // takes two, so 150 of those already fill the limit.
    if (title.isEmpty() || title.size() > case_notes::longestNote) {
        throw ApiFailure(QStringLiteral("validateInput"), { .status = 422 });
    }
    Json body = Json::object();
    body["title"] = json::toStd(title);
    body["assignee_id"] = json::toStd(assignee);
    body["status"] = "pending";
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = notes->abortSignal();
    co_await notes->context().api().post(std::move(path), std::move(body), std::move(options));
}

std::vector<RowValueSpec> noteValues(const Strings &strings)
{
    const auto field = [](const char *key) {
        // The lambda keeps only the pointer, so the keys passed here must be string literals or
        // live as long.
        return RowValueSpec { key,
            [key](const Json &note) -> QVariant { return json::fieldText(note, key); } };
    };
    // "status" comes out as its label and cannot be compared with "pending" and the like.
    // "system_note" is true only when json::boolean() gives true, so a missing field reads as
    // false.
    return {
        field("id"),
        field("title"),
        field("created_at"),
        field("actor_name"),
        field("assignee_id"),
        field("assignee_name"),
        { "status",
            [strings](const Json &note) -> QVariant { return strings(json::fieldText(note, "status")); } },
        { "system_note",
            [](const Json &note) -> QVariant { return json::boolean(note, "system_note") == true; } },
    };
}

} // namespace

// The parameter context is moved into the base class first, so the later initialisers have to go
// through this->context().
CaseNotesController::CaseNotesController(PageContext context, QString caseId, bool openAdd, QObject *parent)
    : PageController(std::move(context), parent)
    , caseId_(std::move(caseId))
    , openAdd_(openAdd)
    , model_(new RecordListModel({}, noteValues(this->context().strings()), this->context().strings(), this))
{
}

QString CaseNotesController::endpoint() const
{
    return api::path({ "cases", api::Id { caseId_ }, "collaboration" });
}

// Both the permission and the role count: another role is refused even when it holds cases.read.
bool CaseNotesController::allowed() const
{
    const QString role = context().session().role();
    return context().can(QStringLiteral("cases.read")) && (role == u"OFFICE_OWNER" || role == u"LAWYER");
}

bool CaseNotesController::writable() const
{
    return allowed() && context().can(QStringLiteral("tasks.write"));
}

// An owner may change any note but a system one; a lawyer gets the menu only on notes assigned to
// their own user id.
bool CaseNotesController::menuOn(int row) const
{
    if (model_->value(row, "system_note").toBool() || !writable()) {
        return false;
    }
    return context().session().role() == u"OFFICE_OWNER"
        || model_->value(row, "assignee_id").toString() == context().session().userId();
}

void CaseNotesController::start()
{
    load();
}

void CaseNotesController::load()
{
    if (!allowed()) {
        // A refusal also empties the notes and lawyers, so nothing from an earlier permitted load
        // stays on the page. A failed request, by contrast, leaves the earlier rows in the model.
        loading_ = false;
        model_->clear();
        lawyers_.clear();
        failure_ = forbidden();
        emit changed();
        return;
    }
    loading_ = true;
    failure_.reset();
    emit changed();
    // Read before loaded_ is set, so only the first permitted load can open the add form; a later
    // refresh never does. A refused load does not count as the first.
    const bool first = !loaded_;
    loaded_ = true;
    run(loadNow(first), [this](const ApiFailure &failure) {
        failure_ = failure;
        loading_ = false;
        emit changed();
    });
}

Task<> CaseNotesController::loadNow(bool first)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json notes = co_await context().api().get(endpoint(), options);
    // Starts as an empty list because listOf() throws when "items" is missing, and a user without
    // documents.read gets no activity at all.
    Json activity = Json::object();
    activity["items"] = Json::array();
    if (context().can(QStringLiteral("documents.read"))) {
        Json read = co_await context().api().get(activityPath(caseId_), options);
        activity = std::move(read);
    }
    std::vector<Json> items = listOf(notes, "items");
    for (Json &entry : listOf(activity, "items")) {
        items.push_back(std::move(entry));
    }
    sortNewestFirst(items);
    // Everything that can be rejected in the answers is checked before the model is reset, so a
    // malformed answer leaves the earlier rows in place.
    lawyers_ = listOf(notes, "lawyers");
    model_->reset(std::move(items));
    // A note changed on a later page leaves that page shown.
    page_ = shown_pages::clamped(page_, std::size_t(model_->rowCount()));
    loading_ = false;
    emit changed();
    // Comes last because add() needs lawyers_ filled; with no lawyers it returns without a form.
    if (first && openAdd_) {
        add();
    }
}

// Moves within the items already loaded and sends no request. pages may be negative, and the
// result is clamped to the pages there are.
void CaseNotesController::step(int pages)
{
    page_ = shown_pages::clamped(page_ + pages, std::size_t(model_->rowCount()));
    emit changed();
}

void CaseNotesController::add()
{
    if (!writable() || lawyers_.empty()) {
        return;
    }
    run(addNow());
}

std::vector<FieldSpec> CaseNotesController::noteFields() const
{
    const bool arabic = context().isArabic();
    url::QueryItems choices;
    // "all" stands first among the choices and is sent as the assignee_id just as it is.
    choices.emplace_back(
        QStringLiteral("all"), inlineText(arabic, "الكل ممن لديهم صلاحية القضية", "All eligible lawyers"));
    const QString self = context().session().userId();
    bool selfAmong = false;
    for (const Json &lawyer : lawyers_) {
        const QString id = json::fieldText(lawyer, "id");
        // The user is preselected only when listed among the case's lawyers. Someone not on that
        // list gets no initial value, and the field is required.
        selfAmong = selfAmong || (!self.isEmpty() && id == self);
        choices.emplace_back(id, json::fieldText(lawyer, "name"));
    }
    // The note's length is checked on saving rather than by the form, so that a blank note and one
    // past the limit are refused alike.
    FieldSpec note;
    note.key = QStringLiteral("title");
    note.label = inlineText(arabic, "الملاحظة — حتى 300 حرف", "Note — up to 300 characters");
    note.multiline = true;
    FieldSpec assignee;
    assignee.key = QStringLiteral("assignee_id");
    assignee.label = inlineText(arabic, "إسناد إلى", "Assign to");
    assignee.required = true;
    assignee.options = std::move(choices);
    if (selfAmong) {
        assignee.initial = self;
    }
    std::vector<FieldSpec> fields;
    fields.push_back(std::move(note));
    fields.push_back(std::move(assignee));
    return fields;
}

Task<> CaseNotesController::addNow()
{
    const bool arabic = context().isArabic();
    EditFormOptions options;
    options.previewText = inlineText(arabic,
        "ملاحظة داخل المكتب، مرتبطة بالقضية وسجلها. لا تُرسل إلى بوابة الموكل تلقائيًا.",
        "Internal case note recorded in the case history. It is not automatically published to the client "
        "portal.");
    const QString path = endpoint();
    const CaseNotesController *notes = this;
    // The lambda is not a coroutine itself. It passes its values on to submitNote(), whose own
    // frame keeps them, so the running save does not depend on the lambda's captures.
    FormSubmit submit = [notes, path](url::QueryItems values, QString key) -> Task<> {
        return submitNote(notes, path, std::move(values), std::move(key));
    };
    const QString title = inlineText(arabic, "إضافة ملاحظة للقضية", "Add case note");
    const auto values = co_await untilClosed(
        forms::editForm(host(), context(), title, noteFields(), std::move(submit), std::move(options)));
    (void)values;
    // The list is loaded again whatever the form returned.
    load();
}

void CaseNotesController::update(const QString &noteId, const QString &status)
{
    if (!writable()) {
        return;
    }
    // The failure goes to a notice and not into failure_, which would put the error line on the
    // page and disable adding.
    run(updateNow(noteId, status), [this](const ApiFailure &failure) {
        context().notice(host(), forms::failureText(context().strings(), failure));
    });
}

// Takes its arguments by value, since the coroutine goes on after update() has returned and its
// references may be gone.
Task<> CaseNotesController::updateNow(QString noteId, QString status)
{
    Json body = Json::object();
    body["status"] = json::toStd(status);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().patch(notePath(caseId_, noteId), std::move(body), options);
    // Reached only when the change went through, as a failure leaves by exception above.
    load();
}

} // namespace rarade

#include "moc_case_notes_controller.cpp"
