/*
 * Reads a client's overview and splits each accepted answer: its cases become the rows of the
 * paged list, and the rest passes through the list's take callback into overview_ and figures_.
 * The list controller calls fetch for its reads, and its changed signal is passed on as this
 * controller's own. Editing the details and opening a case are coroutines that wait until the form
 * or page has closed and then load again, so the profile shows what the server holds and not what
 * was typed. The static functions translate between the client object, the form's fields and the
 * body that is sent.
 */
#include "app/clients/pages/client_profile_controller.h"
#include "app/clients/pages/client_rows.h"
#include "app/clients/pages/object_read.h"

#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_count.h"

#include <QWidget>

namespace rarade {

namespace {

// The message languages a client can choose, with their own names.
const std::pair<const char *, const char16_t *> languages[] = {
    { "ar", u"العربية" },
    { "en", u"English" },
    { "fr", u"Français" },
    { "ur", u"اردو" },
    { "zh_CN", u"中文" },
};

// Returns a copy and never a null, so callers can look up members without checking first. An
// absent member, a null or an array all give {}, in which each further lookup finds nothing.
Json objectMember(const Json &overview, const char *key)
{
    const Json *found = json::find(overview, key);
    return found && found->is_object() ? *found : Json::object();
}

// A count that is missing or cannot be read is 0, so counts can be added without checks: 3 open
// cases and no "on_hold" make 3 active ones.
qint64 countOf(const Json &counts, const char *key)
{
    return forms::truncatedInteger(json::find(counts, key)).value_or(0);
}

// The id and the values are taken by value because the coroutine's frame has to own them while the
// request runs. The API client is only referred to and has to outlive the request.
Task<> patchDetails(ApiClient &api, QString clientId, url::QueryItems values)
{
    // The road journals a PATCH of a client and gives it its key: the form's key goes unused.
    const QString path = api::path({ "clients", api::Id { clientId } });
    co_await api.patch(path, ClientProfileController::detailsBody(values));
}

} // namespace

// The parameter context has been moved into the base class by the time the members are made, and
// it hides the function of the same name; hence this->context(). The list is handed cases_, which
// is declared before list_ and so already exists.
ClientProfileController::ClientProfileController(PageContext context, QString clientId, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
    , cases_(client_rows::textColumns(
                 { "number", "court", "title", "assigned_lawyer_name", "branch", "status" }),
          { client_rows::textValue("id") }, this->context().strings())
    , list_(new PagedListController(
          this->context(), cases_,
          [this](ListQuery query, AbortSignal abort) { return fetch(std::move(query), std::move(abort)); },
          { .pageSize = pageSize,
              .take =
                  [this](std::any rest) {
                      // The pointer form of any_cast gives null for any other type instead of
                      // throwing, and the last overview then stays. The figures are taken in the
                      // same step, so they and overview_ always stem from one answer.
                      if (auto *overview = std::any_cast<Json>(&rest)) {
                          overview_ = std::move(*overview);
                          figures_ = ClientProfileFigures::of(overview_);
                      }
                  } },
          this))
{
    connect(list_, &PageController::changed, this, &PageController::changed);
}

bool ClientProfileController::loading() const
{
    return list_->unsettled();
}

ClientProfileFigures ClientProfileFigures::of(const Json &overview)
{
    ClientProfileFigures figures;
    const Json *found = json::find(overview, "client");
    // Tested on the member itself, because objectMember turns an absent client into an empty
    // object and the difference would be lost.
    figures.hasClient = found && found->is_object();
    const Json client = objectMember(overview, "client");
    figures.sharedReadOnly = json::boolean(client, "shared_read_only") == true;
    figures.name = json::fieldText(client, "name");
    figures.phone = json::fieldText(client, "phone");
    figures.branch = json::fieldText(client, "branch");
    figures.email = json::fieldText(client, "email");
    figures.nationality = json::fieldText(client, "nationality");
    figures.address = json::fieldText(client, "address");
    figures.notes = json::fieldText(client, "notes");
    figures.language = ClientProfileController::languageLabel(client);
    const Json counts = objectMember(overview, "case_counts");
    figures.totalCases = countOf(counts, "total");
    // With 4 open, 2 on hold and 3 closed this gives 6 active cases. The total is the server's own
    // number and not a sum made here.
    figures.activeCases = countOf(counts, "open") + countOf(counts, "on_hold");
    figures.closedCases = countOf(counts, "closed");
    // Without a finance object the fees stay unset, which the page can tell from fees whose
    // amounts are empty texts.
    if (const Json *finance = json::find(overview, "finance"); finance && finance->is_object()) {
        figures.fees = Fees { .total = json::fieldText(*finance, "total_fees"),
            .received = json::fieldText(*finance, "received"),
            .outstanding = json::fieldText(*finance, "outstanding") };
    }
    return figures;
}

Json ClientProfileController::section(const char *key) const
{
    return objectMember(overview_, key);
}

Task<std::optional<ListAnswer>> ClientProfileController::fetch(ListQuery query, AbortSignal abort)
{
    url::QueryItems items { { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) } };
    ApiClient::GetOptions options { .query = std::move(items), .abort = std::move(abort) };
    // Holds its own copy of the id, so building the path does not reach back into the controller.
    const auto path = [id = clientId_] { return api::path({ "clients", api::Id { id }, "overview" }); };
    ObjectRead read = co_await readObject(context().api(), path, std::move(options));
    // Counted before the failure is thrown, so a failed read counts as finished too. The throw
    // hands the failure to the list controller, which keeps it for failure().
    ++finishedReads_;
    if (read.failure) {
        throw *read.failure;
    }
    ListAnswer answer;
    // A read can succeed without an answer. The list is then empty with a total of 0, and the rest
    // below is an empty object.
    if (Json *cases = read.answer ? json::findMutable(*read.answer, "cases") : nullptr;
        cases && cases->is_object()) {
        answer.total = json::total(*cases).value_or(0);
        // The page asked for pageSize cases: a server that sends more must not make it build a
        // card for each, nor keep the rest in the overview it holds.
        if (Json *items = json::findMutable(*cases, "items")) {
            Json list = std::exchange(*items, Json::array());
            try {
                answer.items = api::takeRecords(std::move(list), std::size_t(LocalResultsPage::pageSize));
            } catch (const ApiFailure &) {
                // An "items" that is no list shows as no cases.
            }
        }
    }
    // Has to come last: cases points into the answer that is moved away here.
    answer.rest = read.answer ? std::move(*read.answer) : Json::object();
    co_return answer;
}

std::vector<FieldSpec> ClientProfileController::detailFields(const Json &client)
{
    const auto field = [&client](const char *key, bool required, bool multiline = false) {
        FieldSpec entry;
        entry.key = QString::fromLatin1(key);
        entry.label = entry.key;
        entry.required = required;
        entry.multiline = multiline;
        // An absent member and a null both leave the field empty, so no "null" text reaches the
        // form.
        const Json *value = json::find(client, key);
        if (value && !value->is_null()) {
            entry.initial = forms::textForm(value);
        }
        return entry;
    };
    FieldSpec language = field("preferred_language", true);
    // Only the label differs; the key stays "preferred_language", which is the member name that
    // detailsBody writes.
    language.label = QStringLiteral("preferredMessageLanguage");
    url::QueryItems choices;
    bool known = false;
    for (const auto &[code, label] : languages) {
        choices.emplace_back(QString::fromLatin1(code), QString::fromUtf16(label));
        known = known || language.initial == QLatin1String(code);
    }
    language.options = std::move(choices);
    // A code that is not in the table would match none of the options. A client with "de"
    // therefore starts at "ar", the same language that languageLabel shows for it, and saving the
    // form stores "ar".
    if (!known) {
        language.initial = QStringLiteral("ar");
    }
    return { field("name", true), field("phone", true), std::move(language), field("email", false),
        field("nationality", false), field("address", false, true), field("notes", false, true) };
}

// A PATCH by convention leaves members it does not mention as they are, so a cleared field that is
// missing from the values has to be written out. Values with only name, phone and language give a
// body with those three, "email" as null and the other three as empty texts.
Json ClientProfileController::detailsBody(const url::QueryItems &values)
{
    Json body = Json::object();
    for (const auto &[key, value] : values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    if (!body.contains("email")) {
        body["email"] = nullptr;
    }
    for (const char *key : { "nationality", "address", "notes" }) {
        if (!body.contains(key)) {
            body[key] = "";
        }
    }
    return body;
}

QString ClientProfileController::languageLabel(const Json &client)
{
    const QString code = json::text(client, "preferred_language").value_or(QString());
    for (const auto &[key, label] : languages) {
        if (code == QLatin1String(key)) {
            return QString::fromUtf16(label);
        }
    }
    // The fallback is the table's first entry, so Arabic has to stay first there.
    return QString::fromUtf16(languages[0].second);
}

void ClientProfileController::editDetails()
{
    // The form works on a copy of the client, so an answer that arrives while it is open does not
    // change the values it started from.
    run(editDetailsNow(section("client")));
}

Task<> ClientProfileController::editDetailsNow(Json client)
{
    // Captures the API client and the id instead of this, so the request itself does not depend on
    // the controller.
    FormSubmit submit = [api = &context().api(), id = clientId_](url::QueryItems values, QString) {
        return patchDetails(*api, id, std::move(values));
    };
    const QString title = inlineText(context().isArabic(), "بيانات الموكل", "Client details");
    auto values = co_await untilClosed(
        forms::editForm(host(), context(), title, detailFields(client), std::move(submit)));
    // No values means the form was closed without saving; nothing has changed and no read is
    // needed.
    if (values) {
        co_await load();
    }
}

void ClientProfileController::openCase(const QString &caseId)
{
    // The coroutine takes the id by value, since the caller's reference may be gone by the time
    // the case page closes.
    run(openCaseNow(caseId));
}

Task<> ClientProfileController::openCaseNow(QString caseId)
{
    const QString page = QStringLiteral("CasePage");
    Json args { { "case_id", json::toStd(caseId) } };
    co_await untilClosed(context().navigator().pushNamed(page, std::move(args)));
    // Runs however the page was closed, because nothing comes back that tells whether the case was
    // changed.
    co_await load();
}

void ClientProfileController::openPortal()
{
    // The lambda captures nothing and gets self and the id as parameters. Parameters are copied
    // into the coroutine's frame, while captures would live in the lambda object, a temporary that
    // is gone before the portal page closes. Unlike openCaseNow, this does not load again
    // afterwards.
    run([](ClientProfileController *self, QString id) -> Task<> {
        const QString page = QStringLiteral("ClientPortalPage");
        Json args { { "client_id", json::toStd(id) } };
        co_await self->untilClosed(self->context().navigator().pushNamed(page, std::move(args)));
    }(this, clientId_));
}

} // namespace rarade

#include "moc_client_profile_controller.cpp"
