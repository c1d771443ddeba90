/*
 * Keeps the palette in step with the signed-in user and runs the root's asynchronous steps.
 * followSession() first settles whose palette applies, then binds the fonts and emits changed(); a
 * palette read that ends later emits changed() once more. Reads and toggles share one round
 * counter, which decides whether a finished read may still be applied. Failures of the steps
 * started here end in the debug log.
 */
#include "app/shell/root_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "app/sign_in/login_controller.h"
#include "app/ui/user_typography.h"

#include <QLoggingCategory>
#include <QStackedWidget>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcRoot, "rarade.shell.root", QtWarningMsg)

QString paletteKey(const QString &userId)
{
    return QStringLiteral("desktop_palette_v1_") + userId;
}

QString olderPaletteKey(const QString &userId)
{
    return QStringLiteral("literal_desktop_theme_") + userId;
}

void ignored(const Error &error)
{
    qCDebug(lcRoot, "root step failed: %s", error.what());
}

} // namespace

RootController::RootController(PageContext context, UserTypography &typography, QObject *parent)
    : PageController(std::move(context), parent)
    , typography_(typography)
{
}

void RootController::followSession()
{
    followAppearance();
    AppSession &session = context().session();
    std::optional<QString> account;
    if (session.principal()) {
        const ApiClient &api = session.api();
        account = api.server() + u'|' + api.office() + u'|' + session.userId();
    }
    run(typography_.bind(std::move(account)), ignored);
    Q_EMIT changed();
}

void RootController::followAppearance()
{
    AppSession &session = context().session();
    std::optional<QString> user;
    if (session.principal()) {
        user = session.userId();
    }
    // A repeated call for the same user leaves at once, so a palette just toggled is not read
    // over. On a first call while signed out both sides are empty and the olive default stands.
    if (user == appearanceUser_) {
        return;
    }
    appearanceUser_ = user;
    ++appearanceRound_;
    olivePalette_ = true;
    if (user) {
        run(readPalette(*user, appearanceRound_), ignored);
    }
}

Task<> RootController::readPalette(QString userId, quint64 round)
{
    TokenVault &vault = context().api().vault();
    auto stored = co_await untilClosed(vault.read(paletteKey(userId)));
    if (!stored) {
        auto older = co_await untilClosed(vault.read(olderPaletteKey(userId)));
        stored = std::move(older);
    }
    // A sync or a toggle since the read began has the last word.
    if (round != appearanceRound_) {
        co_return;
    }
    // Anything but these two values gives olive, a user with nothing stored included.
    olivePalette_ = !(stored == QStringLiteral("red") || stored == QStringLiteral("brand"));
    Q_EMIT changed();
}

void RootController::togglePalette()
{
    // A read started in round 3 finds round 4 when it resumes and drops its value.
    ++appearanceRound_;
    olivePalette_ = !olivePalette_;
    Q_EMIT changed();
    const QString userId = appearanceUser_.value_or(QString());
    if (!userId.isEmpty()) {
        const QString value = olivePalette_ ? QStringLiteral("olive") : QStringLiteral("red");
        run(context().api().vault().write(paletteKey(userId), value), ignored);
    }
}

void RootController::leaveDemo()
{
    run(context().session().logout(), ignored);
}

Task<> RootController::showFullPage(QStackedWidget *stack, QWidget *page)
{
    page->setLayoutDirection(stack->layoutDirection());
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    co_await untilClosed(untilDestroyed(page));
    // The widget added last comes forward: with home, A and B stacked, the end of A leaves B in
    // front.
    if (stack->count() > 0) {
        stack->setCurrentIndex(stack->count() - 1);
    }
}

} // namespace rarade

#include "moc_root_controller.cpp"
