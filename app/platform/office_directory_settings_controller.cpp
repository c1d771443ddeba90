/*
 * Reads one office number's directory route from the API and writes it back, keeping the enabled
 * flag, the version and the number they belong to in between. A load fills those fields and hands
 * the address out by signal. A save is taken only while the number given is still the loaded one,
 * and for roles other than the platform owner it posts the password before the write. After the
 * write the route is read again, so that the version held follows the server's. One busy flag
 * keeps loads and saves from overlapping.
 */
#include "app/platform/office_directory_settings_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <QSignalBlocker>

namespace rarade {

namespace {

const char *const loadFailure = "تعذر تحميل إعداد المكتب.";
const char *const saveFailure = "تعذر الحفظ. تحقق من كلمة المرور والعنوان وأعد تحميل الإعداد.";
const char *const saved = "حُفظ العنوان. يلزم خادم HTTPS مستضاف واختبار الوصول من شبكة أخرى.";

// The route's path: the number stays one segment, and "", "." and ".." are refused before
// anything carries the owner's token to another path.
QString routePath(const QString &number)
{
    return api::path({ "office-directory", "routes", api::Id { number } });
}

struct Route {
    QString server;
    bool enabled;
    qint64 version;
};

// All three fields must be there with their types. A missing one throws the same failure a refused
// request does, so read() ends in its load failure message instead of filling in a default such as
// version 0.
Route routeOf(const Json &answer)
{
    const std::optional<QString> server = json::text(answer, "server");
    const std::optional<bool> enabled = json::boolean(answer, "enabled");
    const std::optional<qint64> version = json::integer(answer, "version");
    if (!server || !enabled || !version) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    return { *server, *enabled, *version };
}

// Bodies are made outside the coroutines: GCC 12 mishandles braced JSON in a coroutine frame.
Json passwordBody(const QString &password)
{
    Json body = Json::object();
    body["password"] = json::toStd(password);
    return body;
}

// The version read goes back, so that the server refuses a save over a newer route.
Json routeBody(const QString &server, bool enabled, qint64 version)
{
    Json body = Json::object();
    body["server"] = json::toStd(server);
    body["enabled"] = enabled;
    body["expected_version"] = version;
    return body;
}

} // namespace

OfficeDirectorySettingsController::OfficeDirectorySettingsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

bool OfficeDirectorySettingsController::asksPassword() const
{
    return context().session().role() != QLatin1String("PLATFORM_OWNER");
}

// An empty optional equals no string, so nothing can be saved before a load, not even an empty
// number. With "12" loaded, " 12 " passes and "123" does not.
bool OfficeDirectorySettingsController::canSave(const QString &number) const
{
    return !busy_ && loadedNumber_ == number.trimmed();
}

// Only the first edit after a load signals a change; further keystrokes find nothing left to drop.
void OfficeDirectorySettingsController::numberEdited()
{
    if (loadedNumber_) {
        loadedNumber_.reset();
        Q_EMIT changed();
    }
}

void OfficeDirectorySettingsController::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

void OfficeDirectorySettingsController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

// A load asked for while another request runs is dropped, not queued.
void OfficeDirectorySettingsController::load(const QString &number)
{
    if (!busy_) {
        run(loadNow(number.trimmed()));
    }
}

void OfficeDirectorySettingsController::save(
    const QString &number, const QString &server, const QString &password)
{
    if (canSave(number)) {
        // The number and texts go into the coroutine by value, so an edit that resets
        // loadedNumber_ during the save leaves the running request alone. A failure of the
        // password check or of the write ends the coroutine before its own setBusy(false), so the
        // handler has to release the flag.
        run(saveNow(*loadedNumber_, server.trimmed(), password), [this](const ApiFailure &) {
            message_ = QString::fromUtf8(saveFailure);
            Q_EMIT passwordSpent();
            setBusy(false);
        });
    }
}

Task<> OfficeDirectorySettingsController::loadNow(QString number)
{
    setBusy(true);
    co_await read(std::move(number));
    setBusy(false);
}

Task<> OfficeDirectorySettingsController::read(QString number)
{
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json answer = co_await context().api().get(routePath(number), std::move(options));
        // The fields are set only once the whole answer has been understood, and before
        // serverLoaded, so its slots already see the new state.
        const Route route = routeOf(answer);
        enabled_ = route.enabled;
        version_ = route.version;
        loadedNumber_ = number;
        message_.reset();
        Q_EMIT serverLoaded(route.server);
    } catch (const ApiFailure &) {
        message_ = QString::fromUtf8(loadFailure);
    }
    Q_EMIT changed();
}

Task<> OfficeDirectorySettingsController::saveNow(QString number, QString server, QString password)
{
    setBusy(true);
    // This comes before the write: a refused password throws here and the route is never sent.
    if (asksPassword()) {
        ApiClient::WriteOptions check;
        check.abort = abortSignal();
        Json proof = passwordBody(password);
        co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(proof), std::move(check));
    }
    password.clear();
    Q_EMIT passwordSpent();
    ApiClient::WriteOptions write;
    write.abort = abortSignal();
    Json body = routeBody(server, enabled_, version_);
    co_await context().api().put(routePath(number), std::move(body), std::move(write));
    // read() rather than loadNow(), which would clear the busy flag before the save has set its
    // outcome.
    co_await read(number);
    // The reload cleared the message; the save's outcome is what the owner reads.
    message_ = QString::fromUtf8(saved);
    Q_EMIT passwordSpent();
    setBusy(false);
}

} // namespace rarade

#include "moc_office_directory_settings_controller.cpp"
