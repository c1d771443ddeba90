/*
 * Lists the source directory, filters it by country and search text, and saves entries added or
 * edited by hand. The base class runs the list and calls back into shows(), took() and
 * loadFailedText(). A save goes through the form, then the owner's password, then a PUT to the
 * same path the list comes from, and ends with a fresh load. Failures of a save or of opening a
 * link end up in errorText_, followed by changed().
 */
#include "app/library/zeziv_source_directory_controller.h"

#include "app/library/private_password_check.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const QString directoryPath = QStringLiteral("/zeziv/source-directory");

// The names given here are the ones the page asks for when it fills a card; "contact" stands for
// the entry's "contact_url".
std::vector<RowValueSpec> rowValues()
{
    return {
        { "name", [](const Json &entry) -> QVariant { return json::textOr(entry, "name"); } },
        { "facts",
            [](const Json &entry) -> QVariant {
                return QStringList { json::textOr(entry, "country"), json::textOr(entry, "authority"),
                    json::textOr(entry, "category") }
                    .join(QStringLiteral(" • "));
            } },
        { "notes", [](const Json &entry) -> QVariant { return json::textOr(entry, "notes"); } },
        { "url", [](const Json &entry) -> QVariant { return json::textOr(entry, "url"); } },
        { "contact", [](const Json &entry) -> QVariant { return json::textOr(entry, "contact_url"); } },
    };
}

// The entry's member as it is, or fallback when it has none.
Json keptOr(const Json *entry, const char *key, Json fallback)
{
    const Json *value = entry ? json::find(*entry, key) : nullptr;
    // A member that is present but null counts as missing, so it takes the fallback.
    return value && !value->is_null() ? *value : std::move(fallback);
}

} // namespace

const QStringList &ZezivSourceDirectoryController::countries()
{
    static const QStringList all { QStringLiteral("all"), QStringLiteral("OM"), QStringLiteral("SA"),
        QStringLiteral("AE"), QStringLiteral("QA"), QStringLiteral("BH"), QStringLiteral("KW") };
    return all;
}

ZezivSourceDirectoryController::ZezivSourceDirectoryController(
    PageContext context, SourceDirectoryOptions options, QObject *parent)
    : PrivateListController(std::move(context), directoryPath, rowValues(), parent)
    , options_(std::move(options))
{
}

ZezivSourceDirectoryController::~ZezivSourceDirectoryController() = default;

bool ZezivSourceDirectoryController::shows(const Json &entry) const
{
    return matches(entry, country_, searchText());
}

QString ZezivSourceDirectoryController::loadFailedText() const
{
    return inlineText(context().isArabic(), "تعذر تحميل دليل المصادر", "Could not load source directory");
}

void ZezivSourceDirectoryController::took(const Json &answer)
{
    // A missing member compares unequal to true, so the right to edit has to be granted anew by
    // the answer at hand and is never carried over from an earlier one.
    canManage_ = json::boolean(answer, "can_manage") == true;
}

bool ZezivSourceDirectoryController::matches(const Json &entry, const QString &country, const QString &search)
{
    const std::optional<QString> own = json::text(entry, "country");
    // Entries marked "GCC" pass under every country. An entry without a country passes under "all"
    // alone.
    if (country != u"all" && own != country && own != QStringLiteral("GCC")) {
        return false;
    }
    const QString text = json::textOr(entry, "name") + u' ' + json::textOr(entry, "notes");
    // Name and notes are searched as one text, ignoring case, so "justice gazette" finds a name
    // ending in "Justice" whose notes begin with "Gazette". An empty search matches everything.
    return text.toLower().contains(search.toLower());
}

Json ZezivSourceDirectoryController::saveBody(
    const Json *entry, const url::QueryItems &values, const QString &country, qint64 version)
{
    Json body = Json::object();
    // Sent back as the server gave it; null marks a new entry.
    const Json *id = entry ? json::find(*entry, "id") : nullptr;
    body["id"] = id ? *id : Json();
    for (const auto &[key, value] : values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    // A new entry takes the country being filtered by, or "OM" under "all". An existing one keeps
    // its own: editing an "SA" entry under "all" still sends "SA".
    const QString fresh = country == u"all" ? QStringLiteral("OM") : country;
    // Country, authority and category are not in the form, so they are carried over from the
    // entry; without this an edit would send a body lacking them. They are written after the
    // form's values and would win over equal keys.
    body["country"] = keptOr(entry, "country", Json(json::toStd(fresh)));
    body["authority"] = keptOr(entry, "authority", Json("independent"));
    body["category"] = keptOr(entry, "category", Json("research"));
    body["expected_version"] = version;
    return body;
}

void ZezivSourceDirectoryController::setCountryFilter(const QString &country)
{
    if (country != country_) {
        country_ = country;
        refilter();
    }
}

void ZezivSourceDirectoryController::edit(int row)
{
    // Stays empty for a row outside the list, -1 included, and editFlow() then makes a new entry.
    // Otherwise the record is copied, so the flow does not depend on the row while its dialogs are
    // open.
    std::optional<Json> entry;
    if (row >= 0 && row < references().rowCount()) {
        entry = references().record(row);
    }
    run(editFlow(std::move(entry)), [this](const Error &) {
        errorText_
            = inlineText(context().isArabic(), "لم يُحفظ المصدر؛ تحقق من الرابط وكلمة المرور ثم أعد التحميل",
                "Source not saved; check URL and password, then reload");
        emit changed();
    });
}

// The entry is taken by value so that it lives in the coroutine across the waits for the dialogs
// and the server.
Task<> ZezivSourceDirectoryController::editFlow(std::optional<Json> entry)
{
    const bool arabic = context().isArabic();
    const auto value = [&entry](const char *key) { return entry ? json::textOr(*entry, key) : QString(); };
    std::vector<AdminField> fields {
        { QStringLiteral("name"), context().text("اسم المصدر", "Source name"), false, value("name") },
        { QStringLiteral("url"), context().text("رابط المصدر HTTPS", "Source HTTPS URL"), false,
            value("url") },
        { QStringLiteral("contact_url"), context().text("رابط التواصل للربط", "Contact page for integration"),
            false, value("contact_url") },
        { QStringLiteral("notes"),
            context().text("ملاحظات الترخيص والربط", "Licensing and integration notes"), false,
            value("notes") },
    };
    auto values = co_await untilClosed(adminForm(
        host(), context().text("مصدر قانوني يدوي", "Manual legal source"), std::move(fields), arabic));
    // Closing the form without values, or the page no longer being shown, ends the flow quietly
    // and is not reported as an error.
    if (!values || !shown()) {
        co_return;
    }
    // Asked after the form and before the body is built, so nothing is sent without it.
    const bool confirmed = co_await untilClosed(confirmOwner(options_.confirmPassword, host(), context()));
    if (!confirmed || !shown()) {
        co_return;
    }
    Json body = saveBody(entry ? &*entry : nullptr, *values, country_, version());
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().put(directoryPath, std::move(body), std::move(options));
    (void)answer;
    // The list is read again instead of being patched from the answer to the PUT.
    co_await load();
}

void ZezivSourceDirectoryController::open(const QString &address)
{
    run(openPublicLink(address, options_.openLink), [this](const Error &) {
        errorText_ = inlineText(context().isArabic(), "تعذر فتح الرابط", "Could not open link");
        emit changed();
    });
}

} // namespace rarade

#include "moc_zeziv_source_directory_controller.cpp"
