#pragma once

#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <chrono>

// The creation of a new office on the installed office machine: the installation's registration
// broker, a script run by the installation's own Python runtime, gets the creation request on its
// standard input and answers the new office's "host", "serial" and "office_id", or why it made
// none. The broker and its runtime lie outside this program; only this exchange is fixed.
namespace rarade::native {

inline constexpr qint64 officeSetupMaxAnswer = 32768;
inline constexpr std::chrono::seconds officeSetupLimit { 120 };

// The installation's files, from its root. The original's runtime is "runtime/python.exe"; a Linux
// installation carries its interpreter as "runtime/bin/python3".
inline constexpr char installationMarker[] = "INSTALLATION.json";
inline constexpr char registrationBroker[] = "registration_broker.py";
inline constexpr char installationRuntime[] = "runtime/bin/python3";

// Why no office was made: "office_installer_required" (not run from an installation, or a file
// missing), "office_setup_timeout", "office_setup_incomplete" (no usable answer), or the broker's
// own "error" text. The caller reports it as the failure of the office creation.
class OfficeSetupFailure : public Error {
public:
    explicit OfficeSetupFailure(const QString &code)
        : Error(code.toStdString())
    {
    }
    QString code() const { return message(); }
};

struct OfficeProvisioningOptions {
    // The program whose release folder holds the installation; empty: the running one.
    QString executable;
    // The 120 s limit. Null: the system's.
    TimerSource *timers = nullptr;
};

// Runs the broker of the installation with request (which already holds "device_key" and
// "installation_secret") and gives its success object. Fails OfficeSetupFailure, or
// ScriptStartError when the runtime could not be started at all.
Task<Json> provisionInstalledOffice(Json request, OfficeProvisioningOptions options = {});

} // namespace rarade::native
