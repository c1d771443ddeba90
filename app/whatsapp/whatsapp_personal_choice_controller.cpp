/*
 * Keeps one user's choice of mode between the server and the panel. record_ is the server's last
 * accepted answer and selected_ is what is marked: a load sets both, select changes only the mark,
 * and a save sends the mark with the record's version and takes the new record. Each request
 * carries the session identity it began with, and an answer that arrives under another identity is
 * dropped. The panel learns of changes through changed().
 */
#include "app/whatsapp/whatsapp_personal_choice_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace rarade {

namespace {

bool knownMode(const QString &mode)
{
    const auto &modes = WhatsAppPersonalChoiceController::modes;
    return std::any_of(
        std::begin(modes), std::end(modes), [&](const char *known) { return mode == QLatin1String(known); });
}

} // namespace

WhatsAppPersonalChoiceController::WhatsAppPersonalChoiceController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , identity_(whatsAppSessionIdentity(this->context()))
{
    connect(&this->context().session(), &AppSession::changed, this, [this] { followSession(); });
}

void WhatsAppPersonalChoiceController::followSession()
{
    const QString identity = whatsAppSessionIdentity(context());
    // A session change that keeps server, office and user ends here, so an unsaved mark survives
    // it.
    if (identity == identity_) {
        return;
    }
    // Another user's choice is never shown, not even while theirs loads.
    identity_ = identity;
    record_ = Json::object();
    selected_.reset();
    error_.reset();
    Q_EMIT changed();
    load();
}

void WhatsAppPersonalChoiceController::load()
{
    // Counting up makes earlier loads stale: if load 2 starts before load 1 answers, 1 no longer
    // equals generation_ and its answer is dropped.
    run(loadNow(identity_, ++generation_));
}

Task<> WhatsAppPersonalChoiceController::loadNow(QString identity, int generation)
{
    Json answer;
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().get(QLatin1String(modePath), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    if (generation != generation_ || identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    if (failed || !answer.is_object()) {
        error_ = context().text(u"تعذر تحميل اختيارك", u"Could not load your choice");
    } else {
        record_ = std::move(answer);
        // The server's mode replaces an unsaved mark; without one, nothing is marked.
        selected_ = json::text(record_, "mode");
        error_.reset();
    }
    Q_EMIT changed();
}

void WhatsAppPersonalChoiceController::select(const QString &mode)
{
    if (busy_ || !knownMode(mode)) {
        return;
    }
    selected_ = mode;
    Q_EMIT changed();
}

bool WhatsAppPersonalChoiceController::canSave() const
{
    // An empty record carries no version to send, so saving waits until a load has filled it.
    return !busy_ && selected_ && knownMode(*selected_) && !record_.empty();
}

bool WhatsAppPersonalChoiceController::awaitsOfficeSetup() const
{
    // For example, "hybrid" without a true "meta_ready" gives true, while "business_app" gives
    // false whatever the record says.
    return selected_ && *selected_ != u"business_app" && *selected_ != u"unselected"
        && json::boolean(record_, "meta_ready") != true;
}

bool WhatsAppPersonalChoiceController::saved() const
{
    // Reads the record, not the mark, so it stays true while the user tries another option.
    const std::optional<QString> mode = json::text(record_, "mode");
    return mode && !mode->isEmpty() && *mode != u"unselected";
}

void WhatsAppPersonalChoiceController::save()
{
    if (!canSave()) {
        return;
    }
    run(saveNow(whatsAppSessionIdentity(context()), *selected_));
}

Task<> WhatsAppPersonalChoiceController::saveNow(QString identity, QString mode)
{
    // Set before the first wait: it blocks select and a second save until the answer is here.
    busy_ = true;
    Q_EMIT changed();
    Json body = Json::object();
    body["expected_version"] = json::integer(record_, "version").value_or(0);
    body["mode"] = json::toStd(mode);
    body["confirmed"] = true;
    Json answer;
    bool failed = false;
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().put(QLatin1String(modePath), std::move(body), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    // Cleared before the identity test, so a new user's panel is not left disabled by the former
    // user's save.
    busy_ = false;
    if (identity != whatsAppSessionIdentity(context())) {
        Q_EMIT changed();
        co_return;
    }
    if (failed || !answer.is_object()) {
        error_ = context().text(u"لم يُحفظ الاختيار؛ حدّث وحاول مجدداً", u"Choice not saved; refresh and retry");
    } else {
        // The selection stays as the user left it.
        record_ = std::move(answer);
        error_.reset();
    }
    Q_EMIT changed();
}

// --- the panel ---

} // namespace rarade
