/*
 * Runs the installation's maintenance script for one command and turns its JSON answer into a
 * sentence for the user. localMaintenanceMessage finds the install root from the program's path,
 * runs the script there and checks its exit code, length and form before reading it. Failures on
 * the way give the same failure message, not an exception. The controller wraps this for a page:
 * inspect raises busy_ and starts check, which stores the message and lowers busy_ again, with a
 * changed signal at both ends.
 */
#include "app/office/local_maintenance_controller.h"

#include "app/core/json.h"
#include "app/native/installation_script.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>

namespace rarade {

namespace {

// Compared with QString::size, which counts UTF-16 units, so a character outside the basic plane
// counts as two.
constexpr qint64 outputLimit = 4096;

QString failureMessage(bool arabic)
{
    return inlineText(arabic, "تعذر الفحص. احتُفظ بالإصدار والبيانات الحالية.",
        "Check unavailable; current release and data retained.");
}

// The install root of the running release, or none outside one.
std::optional<QString> installRoot(const QString &executable)
{
    const QFileInfo program(executable);
    const QDir release = program.absoluteDir();
    // A program started from any other folder, such as a build folder, has no installation to ask.
    if (!native::isReleaseFolderName(release.dirName())) {
        return std::nullopt;
    }
    // The release folder lies two levels below the root: for /a/b/c/prog with c as the release
    // folder, /a/b/c/../.. becomes /a. The marker file must then confirm that this is an
    // installation.
    const QString root = QDir::cleanPath(release.absolutePath() + QStringLiteral("/../.."));
    if (!QFileInfo(root + QStringLiteral("/INSTALLATION.json")).isFile()) {
        return std::nullopt;
    }
    return root;
}

QString updateMessage(const Json &answer, bool arabic)
{
    const QString state = json::textOr(answer, "state");
    if (state == QLatin1String("available_on_restart")) {
        return inlineText(arabic,
            "تحديث موقّع متاح. احفظ عملك وأغلق التطبيق ثم افتحه لتثبيته. تبقى بيانات المكتب محفوظة.",
            "Signed update available. Save work and restart the app to install.");
    }
    if (state == QLatin1String("current")) {
        return inlineText(arabic, "لديك الإصدار المعتمد الحالي.", "Current approved release installed.");
    }
    // A missing or unknown state also ends here, not in the failure message.
    return inlineText(
        arabic, "لم تُهيّأ خدمة الإصدارات بعد. لا يوجد نشر تلقائي.", "Update service is not configured yet.");
}

QString statusMessage(const Json &answer, bool arabic)
{
    const QString version = QString::fromLatin1(clientVersion);
    const QString sequence = forms::textForm(json::find(answer, "sequence"));
    if (arabic) {
        // In Arabic a missing value reads like false, as awaiting setup; the English line prints
        // the value itself.
        const bool configured = json::boolean(answer, "update_configured") == true;
        return QStringLiteral("الإصدار: ") + version + QStringLiteral(" — تسلسل الحزمة: ") + sequence
            + QStringLiteral(" — التحديث: ")
            + (configured ? QStringLiteral("مهيّأ") : QStringLiteral("بانتظار تهيئة خدمة الإصدارات"));
    }
    return QStringLiteral("Version: ") + version + QStringLiteral(" — sequence: ") + sequence
        + QStringLiteral(" — updates configured: ")
        + forms::textForm(json::find(answer, "update_configured"));
}

} // namespace

// The texts and options are taken by value because the coroutine runs on after the call returns.
// The timers are a reference and must outlive the run.
Task<QString> localMaintenanceMessage(
    QString command, bool arabic, TimerSource &timers, LocalMaintenanceOptions options)
{
    const QString executable
        = options.executable.isEmpty() ? native::runningExecutable() : options.executable;
    const auto root = installRoot(executable);
    if (!root) {
        co_return failureMessage(arabic);
    }
    native::InstallationScript script;
    script.program = *root + QLatin1Char('/') + options.runtime;
    // -B keeps Python from writing bytecode files, so a check leaves none in the installation.
    script.arguments
        = QStringList { QStringLiteral("-B"), *root + QStringLiteral("/local_maintenance.py"), command };
    script.workingFolder = *root;
    // The runner's bound is in bytes; one more than the characters allowed tells a flood from an
    // answer of exactly 4,096 ASCII characters, and the character count is checked below.
    script.maxOutput = outputLimit * 4;
    script.timers = &timers;
    std::optional<native::ScriptResult> result;
    try {
        auto ran = co_await native::runInstallationScript(std::move(script));
        result = std::move(ran);
    } catch (const Error &) {
        co_return failureMessage(arabic);
    }
    const QString output = QString::fromUtf8(result->output);
    // A nonzero exit code rejects the answer even when its output is good JSON.
    if (result->exitCode != 0 || output.size() > outputLimit) {
        co_return failureMessage(arabic);
    }
    Json answer;
    try {
        // The parser gets the raw bytes; the decoded text above serves the length check alone.
        answer = json::parse(result->output);
    } catch (const FormatError &) {
        co_return failureMessage(arabic);
    }
    if (!answer.is_object()) {
        co_return failureMessage(arabic);
    }
    // Any command other than "check-update" is read as a status answer.
    co_return command == QLatin1String("check-update") ? updateMessage(answer, arabic)
                                                       : statusMessage(answer, arabic);
}

LocalMaintenanceController::LocalMaintenanceController(
    PageContext context, LocalMaintenanceOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
{
}

void LocalMaintenanceController::inspect(const QString &command)
{
    if (busy_) {
        return;
    }
    // The flag and the signal come before the run, so the card locks its buttons and shows the bar
    // while the script works.
    busy_ = true;
    emit changed();
    run(check(command));
}

Task<> LocalMaintenanceController::check(QString command)
{
    auto message = co_await untilClosed(
        localMaintenanceMessage(std::move(command), context().isArabic(), context().timers(), options_));
    // Both members are set before the signal, because the card's refresh reads them together. A
    // failed script comes back as an ordinary message, so it lowers busy_ as well.
    message_ = std::move(message);
    busy_ = false;
    emit changed();
}

} // namespace rarade
