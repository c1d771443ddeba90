/*
 * Brings the program up: it settles the installation identifier, loads the application library
 * from the data folder beside the executable, gives it an empty main window with a set of
 * callbacks, and runs the event loop. The identifier must be in the environment before the library
 * is loaded, and the QApplication comes after both. Failures are written to standard error and end
 * in exit code 1, most of them through the event loop. In report mode no message box appears; the
 * first painted frame is printed as one JSON line and the window is closed.
 */
#include "launcher/launcher_run.h"

#include "app/app_library.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <dlfcn.h>

namespace rarade::launcher {

namespace {

void writeError(const QString &text)
{
    std::fprintf(stderr, "zirore_vavoz: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

void systemErrorBox(const QString &text, std::function<void()> done)
{
    // Opened, not executed: no nested event loop.
    auto *box
        = new QMessageBox(QMessageBox::Critical, QString::fromLatin1(launcherTitle), text, QMessageBox::Ok);
    // Nothing else owns the box, so it deletes itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [done = std::move(done)] { done(); });
    box->open();
}

ErrorBox errorBoxOf(const LauncherSeams &seams)
{
    if (seams.report) {
        // The callback is queued rather than called here, because callers pass one that exits the
        // event loop and may do so before exec() has started, when an exit would have no effect.
        return [](const QString &, std::function<void()> done) { QTimer::singleShot(0, std::move(done)); };
    }
    return seams.errorBox ? seams.errorBox : ErrorBox(systemErrorBox);
}

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345 ns give 12000000345. The clock is unaffected by changes of the system time.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Watches the main window for its first painted frame, then reports and closes it.
class FirstFrameReport : public QObject {
public:
    // The window is both the parent and the watched object, so it deletes this report with itself.
    FirstFrameReport(QWidget *window, QStringList arguments)
        : QObject(window)
        , window_(window)
        , arguments_(std::move(arguments))
    {
        window->installEventFilter(this);
    }

    void pageShown(bool hiddenUntilPage) { hiddenUntilPage_ = hiddenUntilPage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Later paints are ignored through reported_, so only one line is printed even if the
        // window repaints before it closes.
        if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            const qint64 at = monotonicNanoseconds();
            // After the paint has ended, so that the frame is the one measured.
            QTimer::singleShot(0, this, [this, at] { report(at); });
        }
        // The event is passed on, so the window still paints normally.
        return false;
    }

private:
    void report(qint64 at)
    {
        QJsonObject line;
        // Written as a string so that readers keeping JSON numbers as doubles, exact only up to
        // 2^53, lose no digits.
        line[u"firstFrameNs"] = QString::number(at);
        line[u"title"] = window_->windowTitle();
        line[u"x"] = window_->pos().x();
        line[u"y"] = window_->pos().y();
        line[u"width"] = window_->width();
        line[u"height"] = window_->height();
        line[u"hiddenUntilPage"] = hiddenUntilPage_;
        line[u"arguments"] = QJsonArray::fromStringList(arguments_);
        line[u"applicationRightToLeft"] = QGuiApplication::isRightToLeft();
        line[u"installationId"] = qEnvironmentVariable(installationIdVariable);
        std::fprintf(stdout, "%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        // By Qt's default, closing the last visible window ends the event loop, so a reporting run
        // finishes by itself.
        window_->close();
    }

    QWidget *window_;
    QStringList arguments_;
    bool hiddenUntilPage_ = false;
    bool reported_ = false;
};

} // namespace

QStringList launcherArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(QByteArrayView(argv[i]));
        // An argument that is not valid UTF-8 becomes an empty string instead of being dropped, so
        // those after it keep their positions. A decoder per argument keeps one error from marking
        // the next.
        arguments.push_back(utf8.hasError() ? QString() : std::move(text));
    }
    return arguments;
}

int runLauncher(int argc, char **argv, LauncherSeams seams)
{
    // Copied before Qt sees argv; Qt gets the program path alone, so that its own options
    // ("-reverse", "-style") reach the application as arguments.
    const QStringList arguments = launcherArguments(argc, argv);
    // QApplication keeps a reference to the count and the pointer to the array, so both are
    // declared before it and outlive it.
    int qtArgc = 1;
    char *qtArgv[] = { argv[0], nullptr };
    const ErrorBox errorBox = errorBoxOf(seams);

    if (!ensureInstallationIdentity(seams.folders)) {
        const QString text = QString::fromLatin1(identityFailureText);
        writeError(text);
        QApplication application(qtArgc, qtArgv);
        errorBox(text, [] { QCoreApplication::exit(1); });
        application.exec();
        // The code is fixed at 1, however the loop ended.
        return 1;
    }

    // Loaded before the application object exists, so that the library reads the environment
    // before any thread runs.
    const QString libraryPath = seams.folders.executableFolder + QStringLiteral("/data/app.so");
    // RTLD_NOW resolves functions at once, so a missing one fails here with a message and not
    // later in the run. RTLD_LOCAL keeps the library's symbols out of lookups by libraries loaded
    // afterwards.
    void *library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        writeError(QStringLiteral("cannot load %1: %2").arg(libraryPath, QString::fromLocal8Bit(dlerror())));
        return 1;
    }
    auto start = reinterpret_cast<AppStartEntry>(dlsym(library, appStartSymbol));
    if (!start) {
        writeError(QStringLiteral("cannot load %1: %2").arg(libraryPath, QString::fromLocal8Bit(dlerror())));
        return 1;
    }

    QApplication application(qtArgc, qtArgv);
    int code = 0;
    {
        // The block destroys the host and the window before the QApplication, which widgets need
        // while they exist.
        QWidget window;
        window.setWindowTitle(QString::fromLatin1(launcherTitle));
        window.move(10, 10);
        window.resize(1280, 720);
        FirstFrameReport *report = seams.report ? new FirstFrameReport(&window, arguments) : nullptr;

        AppHost host;
        host.window = &window;
        host.arguments = arguments;
        host.firstPageShown = [&window, report] {
            if (report) {
                // Visibility is read before show(); afterwards it would no longer tell whether the
                // window had stayed hidden until the page was ready.
                report->pageShown(!window.isVisible());
            }
            window.show();
        };
        host.startupFailed = [errorBox, &window](const QString &text) {
            writeError(text);
            window.hide();
            errorBox(text, [] { QCoreApplication::exit(1); });
        };
        host.endAtOnce = [&window](const QString &text) {
            // Line breaks become spaces, so the message stays on one line of standard error.
            writeError(QString(text).replace(u'\n', u' '));
            window.hide();
            // Queued: start-up may fail before the event loop runs.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        };
        // The host is passed by pointer and lives until exec() returns, so its callbacks can be
        // used throughout the event loop.
        start(&host);
        code = application.exec();
    }
    // The library stays loaded: objects it made may still be torn down at exit.
    return code;
}

} // namespace rarade::launcher
