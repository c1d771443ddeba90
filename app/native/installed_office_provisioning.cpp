#include "app/native/installed_office_provisioning.h"

#include "app/native/installation_script.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>

namespace rarade::native {

namespace {

OfficeSetupFailure incomplete()
{
    return OfficeSetupFailure(u"office_setup_incomplete"_qs);
}

bool exactlyTheSuccessKeys(const Json &answer)
{
    if (answer.size() != 3) {
        return false;
    }
    for (const char *key : { "host", "serial", "office_id" }) {
        if (!answer.contains(key)) {
            return false;
        }
    }
    return true;
}

} // namespace

Task<Json> provisionInstalledOffice(Json request, OfficeProvisioningOptions options)
{
    const QString executable = options.executable.isEmpty() ? runningExecutable() : options.executable;
    const std::optional<QString> root = installRootOf(executable);
    if (!root) {
        throw OfficeSetupFailure(u"office_installer_required"_qs);
    }
    const QDir installation(*root);
    for (const char *file : { installationMarker, registrationBroker, installationRuntime }) {
        if (!QFileInfo::exists(installation.filePath(QLatin1String(file)))) {
            throw OfficeSetupFailure(u"office_installer_required"_qs);
        }
    }

    InstallationScript broker;
    broker.program = installation.filePath(QLatin1String(installationRuntime));
    broker.arguments = QStringList { u"-B"_qs, installation.filePath(QLatin1String(registrationBroker)) };
    broker.workingFolder = *root;
    broker.input = json::compact(request);
    broker.maxOutput = officeSetupMaxAnswer;
    broker.limit = officeSetupLimit;
    broker.timers = options.timers;

    std::optional<ScriptResult> result;
    std::optional<QString> failed;
    try {
        auto ran = co_await runInstallationScript(std::move(broker));
        result = std::move(ran);
    } catch (const ScriptStartError &) {
        throw;
    } catch (const TimeoutError &) {
        failed = u"office_setup_timeout"_qs;
    } catch (const Error &) {
        failed = u"office_setup_incomplete"_qs;
    }
    if (failed) {
        throw OfficeSetupFailure(*failed);
    }
    if (result->output.isEmpty()) {
        throw incomplete();
    }
    Json answer;
    try {
        answer = json::parse(result->output);
    } catch (const Error &) {
        throw incomplete();
    }
    if (!answer.is_object()) {
        throw incomplete();
    }
    // The broker's refusal decides, whatever its exit code.
    if (const auto refused = json::text(answer, "error")) {
        throw OfficeSetupFailure(*refused);
    }
    if (result->exitCode != 0 || !exactlyTheSuccessKeys(answer)) {
        throw incomplete();
    }
    co_return answer;
}

} // namespace rarade::native
