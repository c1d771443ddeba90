/*
 * Tells the updater that this release has started, then waits for its request to restart.
 * startupReady() makes a watcher, whose start() checks the folder layout, writes the ready file
 * and arms a timer. Each tick runs check(), which goes from the request file through the idle time
 * and the restart barrier to the prompt, and ends in exitForUpdate(). One check runs at a time,
 * and a refused prompt puts off the next one.
 */
#include "app/shell/update_handover.h"

#include "app/core/json.h"
#include "app/native/idle_time.h"
#include "app/net/api/api_client.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

constexpr std::chrono::milliseconds updateIdleLimit = std::chrono::hours(1);

// A release number without a leading zero, a hyphen and 16 lower-case hex digits.
bool releaseFolderName(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u"[1-9][0-9]*-[a-f0-9]{16}"_qs));
    return pattern.match(name).hasMatch();
}

} // namespace

bool windowsHasUpdateIdleTime(std::optional<Milliseconds> idle)
{
    // No answer counts as not idle; exactly one hour is already enough.
    return idle && *idle >= updateIdleLimit;
}

bool systemLanguageIsArabic()
{
    // QLocale maps deprecated language codes to their current ones.
    return QLocale::system().language() == QLocale::Arabic;
}

Task<bool> confirmWindowsUpdate(bool arabic)
{
    // The system's language, whatever the application shows.
    const Strings strings = Strings::forLanguage(arabic);
    // The box has no parent and deletes itself on closing, so the answer is taken from the awaited
    // result and not read from the box afterwards. Anything but OK counts as a refusal.
    auto *box = new QMessageBox;
    // Before the content, so that the icon and the buttons are placed for the direction.
    box->setLayoutDirection(readingDirection(arabic));
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(strings(u"updateRequiredTitle"_qs));
    box->setText(strings(u"updateReadyText"_qs));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->button(QMessageBox::Ok)->setText(strings(u"updateConfirm"_qs));
    box->button(QMessageBox::Cancel)->setText(strings(u"cancel"_qs));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->open();
    box->raise();
    box->activateWindow();
    const int result = co_await awaitDialog(box);
    co_return result == QMessageBox::Ok;
}

StartupReadyWatcher::StartupReadyWatcher(QString token, Options options, QObject *parent)
    : QObject(parent)
    , token_(std::move(token))
    , options_(std::move(options))
{
    // Every option left empty gets its default here, so the later steps call them without
    // checking. startupReady() relies on this: it passes no options at all.
    if (options_.executableFolder.isEmpty()) {
        options_.executableFolder = QCoreApplication::applicationDirPath();
    }
    if (!options_.idleTime) {
        options_.idleTime = native::userIdleTime;
    }
    if (!options_.arabic) {
        options_.arabic = systemLanguageIsArabic;
    }
    if (!options_.confirm) {
        options_.confirm = confirmWindowsUpdate;
    }
    if (!options_.exit) {
        options_.exit = [](int code) { QCoreApplication::exit(code); };
    }
}

StartupReadyWatcher::~StartupReadyWatcher() = default;

bool StartupReadyWatcher::start()
{
    const QDir release(QDir::cleanPath(options_.executableFolder));
    if (!releaseFolderName(release.dirName())) {
        return false;
    }
    QDir root = release;
    // The install root is two levels above the release folder: for root/x/12-0123456789abcdef it
    // is root, whatever x is called. The state file must be there before anything is created.
    if (!root.cdUp() || !root.cdUp() || !QFileInfo(root.filePath(u"release-state.json"_qs)).isFile()) {
        return false;
    }
    const QString folder = root.filePath(u"private/startup"_qs);
    // A linked hand-over folder could point anywhere: the updater never makes one.
    if (QFileInfo(folder).isSymLink() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        return false;
    }
    handOverFolder_ = folder;
    const QString readyPath = QDir(folder).filePath(token_ + u".json"_qs);
    // exists() follows links and is false for a broken one, hence the second test. A file or link
    // already there is left as it is, and polling starts all the same.
    if (!QFileInfo::exists(readyPath) && !QFileInfo(readyPath).isSymLink()) {
        Json ready = Json::object();
        ready["token"] = token_.toStdString();
        ready["ready"] = true;
        ready["version"] = clientVersion;
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a reader of
        // the ready file doesn't find it half written; a failure before that leaves no file under
        // the name.
        QSaveFile file(readyPath);
        const QByteArray text = QByteArray::fromStdString(ready.dump());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            return false;
        }
    }
    schedule();
    return true;
}

void StartupReadyWatcher::schedule()
{
    timer_ = options_.timers->start(tickInterval, [this] {
        // The next tick is armed before this one runs, so polling goes on while a check waits at
        // the prompt; busy_ turns those ticks away.
        schedule();
        launch(this, tick(), [](const Error &) {});
    });
}

Task<> StartupReadyWatcher::tick()
{
    if (busy_ || options_.clock->elapsed() < nextCheck_) {
        co_return;
    }
    busy_ = true;
    try {
        co_await check();
    } catch (...) {
        // The next tick tries again; the user sees nothing but the prompt.
    }
    // Reached after a failure too, since the handler above swallows it; otherwise one failed check
    // would block all later ones.
    busy_ = false;
}

bool StartupReadyWatcher::restartRequested() const
{
    const QFileInfo info(QDir(handOverFolder_).filePath(token_ + u".restart"_qs));
    if (!info.isFile() || info.size() > maxRestartFileBytes) {
        return false;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The file may have grown since its size was read. Asking for one byte over the limit shows
    // this: 1024 bytes pass, 1025 are refused.
    const QByteArray text = file.read(maxRestartFileBytes + 1);
    if (text.size() > maxRestartFileBytes) {
        return false;
    }
    // Parsing without exceptions yields a discarded value for malformed text, which is not an
    // object and so counts as no request.
    const Json request = Json::parse(text.toStdString(), nullptr, false);
    if (!request.is_object()) {
        return false;
    }
    const auto found = request.find("token");
    // The type is tested before the value is read, because get<std::string>() throws on anything
    // but a string.
    return found != request.end() && found->is_string() && found->get<std::string>() == token_.toStdString();
}

Task<> StartupReadyWatcher::check()
{
    // Tested in this order on every tick, the request file first, so the idle time and the barrier
    // are asked only once a matching request is there. The user sees the prompt only when all
    // three hold.
    if (!restartRequested() || !windowsHasUpdateIdleTime(options_.idleTime())
        || !options_.barrier->canRestart()) {
        co_return;
    }
    const bool agreed = co_await options_.confirm(options_.arabic());
    if (!agreed) {
        // The request file stays in place, so without this pause the prompt would return at the
        // next tick. Refused at 500 s on the clock, it can come back from 560 s on.
        nextCheck_ = options_.clock->elapsed() + cancelPause;
        co_return;
    }
    // An editor opened while the prompt was shown refuses the hand-over; the next tick asks again.
    // A named action: GCC 12 destroys a temporary argument of a co_await call twice.
    std::function<Task<bool>()> action = [this] { return exitForUpdate(); };
    // The result needs no handling: only exitForUpdate() cancels the timer, so if the action was
    // not run, polling simply continues.
    const bool handedOver = co_await options_.barrier->handoff(std::move(action));
    Q_UNUSED(handedOver);
}

Task<bool> StartupReadyWatcher::exitForUpdate()
{
    // Stops the polling first, so that no further tick starts a check while the event loop winds
    // down.
    timer_.cancel();
    options_.exit(updateRestartExitCode);
    co_return true;
}

void startupReady(const QString &token, QObject *owner)
{
    auto *watcher = new StartupReadyWatcher(token, {}, owner);
    if (!watcher->start()) {
        watcher->deleteLater();
    }
}

} // namespace rarade

#include "moc_update_handover.cpp"
