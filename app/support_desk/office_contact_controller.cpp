/*
 * Reads the office's contact record when constructed and writes it back on request, with the
 * version last seen as the guard. load() and put() run as tasks whose failures end in the handlers
 * given to run(), which set error_ and clear the busy flag. filled() tells the page to take
 * texts_, while changed() reports the flags, error and refusals, so the two are emitted
 * separately.
 */
#include "app/support_desk/office_contact_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

namespace {

const QString contactPath = QStringLiteral("/office/contact");
// Indexed by Field, so the order must be that of the enum; otherwise a text would be read and
// saved under another field's key.
constexpr std::array<const char *, OfficeContactController::fieldCount> keys { "phone", "email", "whatsapp" };

// The record's shape is wrong: the load stops with what it filled so far.
class MalformedContact : public FormatError {
public:
    MalformedContact()
        : FormatError("Malformed office contact record")
    {
    }
};

} // namespace

OfficeContactController::OfficeContactController(PageContext context, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
{
    // Clears loading_ on failure too, or the page would stay on its loading view. filled() goes
    // first, so the fields hold what was read before the form appears.
    run(load(), [this](const Error &) {
        error_ = text("تعذر تحميل بيانات المكتب", "Could not load office details");
        loading_ = false;
        emit filled();
        emit changed();
    });
}

QString OfficeContactController::text(const char *arabic, const char *english) const
{
    return inlineText(arabic_, arabic, english);
}

bool OfficeContactController::owner() const
{
    return context().session().role() == QLatin1String("OFFICE_OWNER");
}

bool OfficeContactController::accepted(Field field, const QString &text)
{
    static const QRegularExpression mail(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9][0-9 ()-]{4,30}$"));
    const QString value = text.trimmed();
    return value.isEmpty() || (field == email ? mail : number).match(value).hasMatch();
}

Task<> OfficeContactController::load()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json record = co_await context().api().get(contactPath, std::move(options));
    // Each text goes to its field before the next is read: a malformed one keeps those before it.
    for (int field = 0; field < fieldCount; ++field) {
        // A key that is not found gives an empty text; one found with a value other than a string
        // ends the load.
        const Json *value = json::find(record, keys[size_t(field)]);
        if (value && !value->is_string()) {
            throw MalformedContact();
        }
        texts_[size_t(field)] = value ? json::asText(*value).value_or(QString()) : QString();
        emit filled();
    }
    const std::optional<qint64> version = json::integer(record, "version");
    if (!version) {
        throw MalformedContact();
    }
    version_ = *version;
    loading_ = false;
    emit filled();
    emit changed();
}

void OfficeContactController::save(Texts typed)
{
    if (saving_ || !owner()) {
        return;
    }
    bool refusal = false;
    // Checks every field before returning, so all the bad ones are marked at once, and overwrites
    // the marks of the previous save.
    for (int field = 0; field < fieldCount; ++field) {
        typed[size_t(field)] = typed[size_t(field)].trimmed();
        refused_[size_t(field)] = !accepted(Field(field), typed[size_t(field)]);
        refusal = refusal || refused_[size_t(field)];
    }
    if (refusal) {
        emit changed();
        return;
    }
    // Set before put() starts, because both of its endings clear it; it also makes a second save()
    // return at once.
    saving_ = true;
    error_.reset();
    emit changed();
    run(put(std::move(typed)), [this](const Error &) {
        error_ = text("تعذر الحفظ. تحقق من القيم؛ إذا عدّلها مستخدم آخر فأعد تحميل الصفحة.",
            "Could not save. Check values; reload if another user changed them.");
        saving_ = false;
        emit changed();
    });
}

Task<> OfficeContactController::put(Texts typed)
{
    Json body = Json::object();
    for (int field = 0; field < fieldCount; ++field) {
        body[keys[size_t(field)]] = json::toStd(typed[size_t(field)]);
    }
    // Names the version this edit is based on. After loading version 7 the body carries 7; if the
    // answer says 8, the next save carries 8.
    body["expected_version"] = version_;
    // Not one of the office's journalled core writes: it goes without an idempotency key.
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().put(contactPath, std::move(body), std::move(options));
    const std::optional<qint64> version = json::integer(answer, "version");
    if (!version) {
        throw MalformedContact();
    }
    version_ = *version;
    saving_ = false;
    // filled() is not emitted here: texts_ still holds what was last read and would overwrite what
    // the user has just saved.
    emit changed();
    if (QWidget *page = host()) {
        context().notice(page, text("تم حفظ بيانات المكتب", "Office details saved"));
    }
}

} // namespace rarade

#include "moc_office_contact_controller.cpp"
