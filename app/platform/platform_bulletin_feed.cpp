/*
 * Polls the announcement feed and remembers which revisions were dismissed, so that the bulletin
 * to draw can be picked from memory alone. start() decides once whether to read at all; from then
 * on each tick() arms the next one and runs load(), which replaces the list and adds the
 * dismissals found in the vault. dismiss() adds to the same set before it writes to the vault.
 * Listeners answer changed() by asking shown() again.
 */
#include "app/platform/platform_bulletin_feed.h"

#include "app/core/abort.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/platform/platform_bulletins.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(bulletinLog, "rarade.platform.bulletins", QtWarningMsg)

constexpr Milliseconds feedInterval { 30'000 };

} // namespace

PlatformBulletinFeed::PlatformBulletinFeed(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void PlatformBulletinFeed::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    const ApiClient &api = context().api();
    reads_ = api.server() != previewOrigin() && api.token().has_value();
    if (reads_) {
        tick();
    }
}

void PlatformBulletinFeed::tick()
{
    // The next tick is armed before the load starts, so polling does not depend on how long the
    // load takes or how it ends.
    timer_ = context().timers().start(feedInterval, [this] { tick(); });
    run(load(), [](const ApiFailure &) {});
}

Task<> PlatformBulletinFeed::load()
{
    if (busy_) {
        co_return;
    }
    busy_ = true;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().get(QLatin1String(bulletins::feedPath), std::move(options));
        std::vector<Json> kept = bulletins::feedItems(answer);
        const QString user = context().session().userId();
        for (const Json &item : kept) {
            const QString key = bulletins::dismissalKey(context().api(), user, bulletins::identity(item));
            const std::optional<QString> value = co_await untilClosed(context().api().vault().read(key));
            if (value == QLatin1String(bulletins::dismissedValue)) {
                dismissed_.insert(bulletins::identity(item));
            }
        }
        // The list is replaced only after every dismissal has been looked up. Until then shown()
        // works on the old list, so a bulletin dismissed earlier does not flash up during the
        // vault reads, and a failure part way leaves the old list whole.
        bulletins_ = std::move(kept);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &failure) {
        // Silent by design: what is shown stays, and the next tick tries again.
        qCInfo(bulletinLog) << "feed refresh failed:" << failure.what();
    }
    // Reached after a logged failure too. The redraw is useful even then, because a bulletin may
    // have expired since the last one.
    busy_ = false;
    emit changed();
}

Task<> PlatformBulletinFeed::dismiss(QString identity)
{
    dismissed_.insert(identity);
    emit changed();
    // The key is built exactly as in load(), which is how a later feed finds this dismissal.
    const QString key = bulletins::dismissalKey(context().api(), context().session().userId(), identity);
    try {
        co_await untilClosed(context().api().vault().write(key, QLatin1String(bulletins::dismissedValue)));
    } catch (const AbortError &) {
        throw;
    } catch (const Error &failure) {
        // It stays hidden for this host's life; a later host shows it again.
        qCInfo(bulletinLog) << "dismissal not kept:" << failure.what();
    }
}

// The clock is read on each call, so the answer can change between two calls without a new load.
std::optional<ShownBulletin> PlatformBulletinFeed::shown(const char *placement) const
{
    const std::optional<Json> bulletin
        = bulletins::shown(bulletins_, dismissed_, context().clock().nowUtc(), placement);
    if (!bulletin) {
        return std::nullopt;
    }
    return ShownBulletin { bulletins::identity(*bulletin), json::textOr(*bulletin, "title"),
        json::textOr(*bulletin, "body") };
}

} // namespace rarade

#include "moc_platform_bulletin_feed.cpp"
