/*
 * Keeps the office's reply settings as the server last sent them and saves a change of one switch
 * at a time. A save goes through steps that can each end it: choosing a template if the automatic
 * reply is switched on without one, confirming the password, then sending both switches with the
 * record's version. settings_ is replaced only by an object the server answered with. After a
 * successful load or save, changed is emitted first and then the callback learns whether manual
 * replies are on.
 */
#include "app/whatsapp/whatsapp_reply_controls_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/kit/plain_label.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The acknowledgement names the client and the office and nothing else: the server has no other
// value to fill when it answers by itself.
bool acknowledgementTemplate(const whatsapp::TemplateRow &record)
{
    if (record.status != u"approved" || record.category != u"utility") {
        return false;
    }
    // A record that gives no variables passes. One that gives them without a usable list is
    // refused, because the names cannot be checked.
    if (!record.variablesGiven) {
        return true;
    }
    if (!record.variables) {
        return false;
    }
    // client_name with office_name passes; client_name with hearing_date fails at the second name.
    // An empty list passes, and a value without text fails.
    for (const whatsapp::TemplateValue &variable : *record.variables) {
        const std::optional<QString> name = variable.text();
        if (!name || (*name != u"client_name" && *name != u"office_name")) {
            return false;
        }
    }
    return true;
}

} // namespace

// Both functions may be empty: without the callback nobody is told of a change, and without the
// password check no save goes through.
WhatsAppReplyControlsController::WhatsAppReplyControlsController(PageContext context,
    std::vector<whatsapp::TemplateRow> templates, std::function<void(bool)> onManualRepliesChanged,
    SharePasswordCheck confirmPassword, QObject *parent)
    : PageController(std::move(context), parent)
    , templates_(std::move(templates))
    , onManualRepliesChanged_(std::move(onManualRepliesChanged))
    , confirmPassword_(std::move(confirmPassword))
{
}

bool WhatsAppReplyControlsController::mayChange() const
{
    return mayChangeWhatsAppSettings(context());
}

bool WhatsAppReplyControlsController::manualEnabled() const
{
    // A missing value counts as off, which is also the state before the first load.
    return json::boolean(settings_, "manual_enabled") == true;
}

bool WhatsAppReplyControlsController::automaticEnabled() const
{
    return json::boolean(settings_, "automatic_enabled") == true;
}

void WhatsAppReplyControlsController::load()
{
    run(loadNow());
}

Task<> WhatsAppReplyControlsController::loadNow()
{
    Json answer;
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().get(QLatin1String(settingsPath), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    // An answer that is not an object is treated like a failed request. settings_ keeps its
    // earlier record, and the callback is not called.
    if (failed || !answer.is_object()) {
        error_ = context().text(u"تعذر التحقق من حالة الردود", u"Could not verify reply settings");
        Q_EMIT changed();
        co_return;
    }
    settings_ = std::move(answer);
    Q_EMIT changed();
    // Must come after settings_ is replaced, since manualEnabled reads the new record.
    if (onManualRepliesChanged_) {
        onManualRepliesChanged_(manualEnabled());
    }
}

void WhatsAppReplyControlsController::switchManual(bool on)
{
    if (!busy_ && loaded() && mayChange()) {
        // An empty optional means that the other switch keeps its recorded value.
        run(saveNow(on, std::nullopt));
    }
}

void WhatsAppReplyControlsController::switchAutomatic(bool on)
{
    if (!busy_ && loaded() && mayChange()) {
        run(saveNow(std::nullopt, on));
    }
}

Task<> WhatsAppReplyControlsController::saveNow(std::optional<bool> manual, std::optional<bool> automatic)
{
    QString templateKey = json::textOr(settings_, "automatic_template_key");
    // For a manual switch automatic is empty, which is not equal to true, so no dialog opens. A
    // template already on record is kept without asking.
    if (automatic == true && templateKey.isEmpty()) {
        std::vector<ListOption> options = templateOptions(templates_, acknowledgementTemplate);
        if (options.empty()) {
            error_ = context().text(
                u"أضف قالب رد آلي معتمدًا أولًا", u"Add an approved automatic acknowledgement template first");
            Q_EMIT changed();
            co_return;
        }
        const auto chosen
            = co_await untilClosed(chooseFromList(host(), context(), "whatsapp-reply-template-dialog",
                context().text(u"قالب الرد الآلي", u"Automatic reply template"), std::move(options)));
        // busy_ is not yet set while a dialog is open, so another save may have got ahead; the
        // same check follows the password.
        if (!chosen || busy_) {
            co_return;
        }
        templateKey = *chosen;
    }
    if (!confirmPassword_) {
        co_return;
    }
    bool confirmed = false;
    try {
        const bool answer = co_await untilClosed(confirmPassword_(host(), context()));
        confirmed = answer;
    } catch (const ApiFailure &failure) {
        // The password dialog told the user; this panel only keeps a trace, never the body.
        qCWarning(lcWhatsAppSettings, "reply settings not saved: re-authentication failed (%s, status %d)",
            qUtf8Printable(failure.code()), failure.status().value_or(0));
    }
    // A cancelled or failed confirmation ends here with nothing sent and nothing to undo, because
    // busy_ is set only below.
    if (!confirmed || busy_) {
        co_return;
    }
    busy_ = true;
    Q_EMIT changed();
    Json body = Json::object();
    // Version and switches are read after the dialogs, from the record as it is now. With version
    // 4, manual on and automatic off, switching automatic on sends 4, true, true and the template
    // key.
    body["expected_version"] = json::integer(settings_, "version").value_or(0);
    // Fields missing from the record fall back to manual on and automatic off. The loaded check in
    // the switch methods keeps an empty record from getting this far.
    body["manual_enabled"] = manual.value_or(json::boolean(settings_, "manual_enabled").value_or(true));
    body["automatic_enabled"]
        = automatic.value_or(json::boolean(settings_, "automatic_enabled").value_or(false));
    body["automatic_template_key"] = json::toStd(templateKey);
    Json answer;
    bool failed = false;
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        auto got
            = co_await context().api().put(QLatin1String(settingsPath), std::move(body), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    // Cleared before the outcome is examined, so the changed signal of either branch unlocks the
    // switches.
    busy_ = false;
    if (failed || !answer.is_object()) {
        error_ = context().text(u"لم يتغير إعداد الردود؛ حدّث الحالة وحاول مجددًا",
            u"Reply settings did not change; refresh and retry");
        Q_EMIT changed();
        co_return;
    }
    // The whole record is replaced, which also brings the version that the next save sends.
    settings_ = std::move(answer);
    error_.reset();
    Q_EMIT changed();
    // Called after a save of the automatic switch too, so the receiver may get the same value
    // again.
    if (onManualRepliesChanged_) {
        onManualRepliesChanged_(manualEnabled());
    }
}

// --- the panel ---

} // namespace rarade
