/*
 * Runs four independent jobs for the setup page and holds the state it draws. The method that
 * begins a job checks and sets that job's flag, emits changed and launches a coroutine; the
 * coroutine stores its result, clears the flag and emits again. Because the flag is raised before
 * the launch, a second click returns at once. A check or a measurement that fails skips the end of
 * its coroutine, so its failure handler has to clear the flag instead.
 */
#include "app/office/office_connection_setup_controller.h"

#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/office/local_office_network.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

OfficeConnectionSetupController::OfficeConnectionSetupController(
    PageContext context, QString initialHost, bool owner, QObject *parent)
    : PageController(std::move(context), parent)
    , host_(std::move(initialHost))
    , owner_(owner)
{
}

void OfficeConnectionSetupController::start()
{
    runProbe();
    discover();
}

void OfficeConnectionSetupController::runProbe()
{
    if (scanning_) {
        return;
    }
    scanning_ = true;
    message_.reset();
    Q_EMIT changed();
    // Neither the facts nor the discovery fail: they answer their negative forms instead.
    run(probing());
}

Task<> OfficeConnectionSetupController::probing()
{
    auto facts = co_await untilClosed(
        inspectLocalOfficeNetwork(context().session().officeNetwork(), context().timers()));
    hints_ = OfficeNetworkHints::of(facts);
    devices_ = officeDevicesView(officeInventory(facts), context().isArabic());
    // Counted before the signal, so the page sees the new inventory and its new number in one pass
    // and rebuilds the devices once.
    ++probesDone_;
    scanning_ = false;
    Q_EMIT changed();
}

void OfficeConnectionSetupController::discover()
{
    if (discovering_) {
        return;
    }
    discovering_ = true;
    Q_EMIT changed();
    run(findingServers());
}

Task<> OfficeConnectionSetupController::findingServers()
{
    // Held in the coroutine's own frame, so the callable lives as long as the search it started.
    const OfficeServerDiscovery discover = context().session().officeNetwork().discover;
    auto found = co_await untilClosed(discover(QStringLiteral("auto")));
    candidates_ = std::move(found);
    discovering_ = false;
    Q_EMIT changed();
}

void OfficeConnectionSetupController::check()
{
    // The trimmed copy is passed on by value, so typing during the check does not alter the
    // address being checked.
    const QString address = host_.trimmed();
    if (checking_ || address.isEmpty()) {
        return;
    }
    checking_ = true;
    reachable_.reset();
    message_.reset();
    Q_EMIT changed();
    // The check fails only for a text that is no server address, before anything is sent.
    run(checkingHost(address), [this](const ApiFailure &) {
        showMessage("أدخل عنوان HTTPS المعتمد للخادم، وليس كلمة مرور Wi-Fi.",
            "Use the approved HTTPS office host, not a Wi-Fi password.");
        checking_ = false;
        Q_EMIT changed();
    });
}

Task<> OfficeConnectionSetupController::checkingHost(QString address)
{
    auto answer = co_await untilClosed(context().session().enrollment().inspectCandidateOfficeHost(address));
    // Anything but true counts as not reachable, so a finished check leaves a yes or a no, never
    // an empty result.
    reachable_ = json::boolean(answer, "reachable") == true;
    checking_ = false;
    Q_EMIT changed();
}

void OfficeConnectionSetupController::choose(const QString &candidate)
{
    host_ = candidate;
    reachable_.reset();
    Q_EMIT changed();
    check();
}

void OfficeConnectionSetupController::setConsent(bool given)
{
    if (consent_ == given) {
        return;
    }
    consent_ = given;
    Q_EMIT changed();
}

void OfficeConnectionSetupController::measure()
{
    // Tested here as well as in the page, so the measurement cannot start without consent whoever
    // calls this.
    if (!owner_ || !consent_ || measuring_) {
        return;
    }
    measuring_ = true;
    medianUpload_.reset();
    message_.reset();
    Q_EMIT changed();
    run(measuringUpload(), [this](const ApiFailure &) {
        showMessage("تعذر قياس النقل إلى خادم المكتب. تحقق من الاتصال والصلاحيات.",
            "Upload probe failed. Check the office host and permissions.");
        measuring_ = false;
        Q_EMIT changed();
    });
}

Task<> OfficeConnectionSetupController::measuringUpload()
{
    auto result = co_await untilClosed(context().session().enrollment().measureOfficeUpload());
    const Json *median = json::find(result, "median_upload_mbps");
    // An answer without a number leaves the median empty and sets no message.
    if (median && median->is_number()) {
        medianUpload_ = median->get<double>();
    }
    measuring_ = false;
    Q_EMIT changed();
}

void OfficeConnectionSetupController::showMessage(const char *arabic, const char *english)
{
    // Does not emit changed; the callers do so after clearing their flags.
    message_ = inlineText(context().isArabic(), arabic, english);
}

} // namespace rarade

#include "moc_office_connection_setup_controller.cpp"
