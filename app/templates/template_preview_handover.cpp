/*
 * Carries both ends of a preview that runs in a second process. The first end serves the record
 * from a loopback server, starts the program with the server's address in its switch, and waits on
 * one shared decision that the server, the child's end and a timer can each settle. The second end
 * checks that address, fetches the record from it, builds the window, and later posts "approve" or
 * "back" to the same address before it leaves its event loop. Each network step there has its own
 * time limit, and the client is aborted and closed however the exchange ended.
 */
#include "app/templates/template_preview_handover.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/templates/template_preview_window.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace rarade::templates {

namespace {

TimerSource &timersOf(TimerSource *timers)
{
    return timers ? *timers : TimerSource::system();
}

// The address of the switch, refused unless it is written as the first process writes it: the
// loopback address in its one spelling, a port, and the token as the whole path.
QByteArray checkedAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() && !url.errorString().isEmpty()) {
        throw FormatError(url.errorString().toStdString());
    }
    // Checked on the text as written: QUrl reads "127.1" as 127.0.0.1 and decodes "%61" to "a".
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(u"http://127\\.0\\.0\\.1(:[0-9]{1,5})?/[a-f0-9]{64}"_qs));
    // The pattern alone would admit port 99999; QUrl has already refused it as out of range. The
    // match covers the whole text, so a query or a slash after the token fails too.
    if (!url.isValid() || !shape.match(text).hasMatch()) {
        throw FormatError("Invalid local preview");
    }
    // Lossless: the pattern lets only ASCII characters through.
    return text.toLatin1();
}

// The reader is held by value, so the coroutine's frame keeps it alive across each wait. The size
// is checked after a chunk is added: exactly 1,048,576 bytes pass, one more cancels the read.
Task<QByteArray> readPreviewBody(std::shared_ptr<BodyReader> reader)
{
    QByteArray bytes;
    for (;;) {
        auto chunk = co_await reader->next();
        if (!chunk) {
            break;
        }
        bytes += *chunk;
        if (bytes.size() > previewSizeLimit) {
            reader->cancel();
            throw FormatError("Preview too large");
        }
    }
    co_return bytes;
}

// Waits for the end of the body and drops its bytes, so the post is over only once the whole
// answer has arrived.
Task<> drainBody(std::shared_ptr<BodyReader> reader)
{
    for (;;) {
        auto chunk = co_await reader->next();
        if (!chunk) {
            co_return;
        }
    }
}

CurlTransport::Options directOptions()
{
    CurlTransport::Options options;
    // The preview never goes through a proxy, whatever the environment says.
    options.direct = true;
    return options;
}

Json decodedRecord(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder runs only as its result becomes a QString, so hasError() means something only
    // after this line. The text serves no other purpose: the parser reads the bytes.
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        throw FormatError("Preview is not UTF-8");
    }
    Json record = json::parse(bytes);
    if (!record.is_object()) {
        throw FormatError("Preview is not an object");
    }
    return record;
}

Task<Json> fetchPreview(QByteArray address, TimerSource &timers)
{
    CurlTransport client(directOptions());
    const AbortSignal abort;
    // A failure is kept here and rethrown at the end, so that success and failure pass through the
    // same abort and close.
    std::exception_ptr failure;
    Json record;
    try {
        HttpRequest request;
        request.method = "GET";
        request.url = address;
        request.direct = true;
        request.abort = abort;
        // The request and the body each get the full 10 s, so a slow exchange can take nearly 20 s
        // before it fails.
        auto sending = client.send(std::move(request));
        HttpResponse response
            = co_await withTimeout(std::move(sending), previewStepLimit, "Preview request timed out", timers);
        if (response.status != 200) {
            throw FormatError("Preview expired");
        }
        auto reading = readPreviewBody(std::shared_ptr<BodyReader>(std::move(response.body)));
        const QByteArray bytes
            = co_await withTimeout(std::move(reading), previewStepLimit, "Preview read timed out", timers);
        record = decodedRecord(bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever came of it, nothing of the exchange stays open.
    abort.abort();
    client.close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return record;
}

} // namespace

Task<bool> openIndependentTemplatePreview(Json record, IndependentPreviewOptions options)
{
    TimerSource &timers = timersOf(options.timers);
    // The lambdas below hold copies that share one result. The first to complete it decides, and
    // later calls change nothing.
    Completion<bool> decision;
    // Deleted later: a decision arrives inside the server's own read of the request.
    std::unique_ptr<TemplatePreviewServer, void (*)(TemplatePreviewServer *)> server(
        new TemplatePreviewServer(
            std::move(record), api::secureRandomHex(),
            [decision](bool approve) { decision.complete(approve); }, std::move(options.peerOwner)),
        [](TemplatePreviewServer *done) {
            // Also runs when this coroutine leaves by an exception, as when listen() throws. After
            // the explicit close() further down it finds nothing left to close.
            done->close();
            done->deleteLater();
        });
    // Must come before address() is read: the system chooses the port here, and the child's switch
    // has to carry it.
    server->listen();

    const QString program
        = options.executable.isEmpty() ? QCoreApplication::applicationFilePath() : options.executable;
    // Never destroyed while it runs (its destructor waits for the end): it goes once it has ended.
    QPointer<QProcess> child = new QProcess;
    child->setProgram(program);
    child->setArguments({ QString::fromLatin1(previewSwitch) + QString::fromLatin1(server->address()) });
    child->setWorkingDirectory(QFileInfo(program).absolutePath());
    // The child writes straight to this process's output and error streams, so there is no pipe to
    // read or to fill up.
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    Completion<bool> started;
    QObject::connect(child, &QProcess::started, child, [started] { started.complete(true); });
    QObject::connect(child, &QProcess::errorOccurred, child,
        [started, decision, process = child.data()](QProcess::ProcessError error) {
            // Other errors are left alone: a crash is followed by finished(), which settles the
            // decision and deletes the process.
            if (error != QProcess::FailedToStart) {
                return;
            }
            // A start that fails once it was reported started is an end like any other.
            if (!started.complete(false)) {
                decision.complete(false);
            }
            process->deleteLater();
        });
    QObject::connect(child, &QProcess::finished, child, [decision, process = child.data()] {
        // Ending without a posted answer counts as back, whatever the exit code. After an approval
        // the decision is already settled and stays true.
        decision.complete(false);
        process->deleteLater();
    });
    child->start();
    const bool running = co_await started;
    if (!running) {
        // The failed start has scheduled the object's deletion. If that has already run, the
        // QPointer is null and the reason stays empty.
        const std::string why = child ? child->errorString().toStdString() : std::string();
        server->close();
        throw StateError("Preview process could not start: " + why);
    }

    // Counted from the reported start, not from the call: 1,200,000 ms are 20 minutes.
    TimerHandle limit = timers.start(previewWaitLimit, [decision] { decision.complete(false); });
    const bool approved = co_await decision;
    limit.cancel();
    server->close();
    if (child && child->state() != QProcess::NotRunning) {
        // The kill still leads to finished(), whose handler deletes the QProcess.
        child->kill();
    }
    co_return approved;
}

void installTemplatePreviewTheme()
{
    Theme theme = Theme::application();
    for (TextStyle &style : theme.text.styles) {
        style.family = QString::fromLatin1(notoArabicFamily);
    }
    Theme::setApplication(theme);
    // QApplication's font belongs to a widget application; under any other kind only the theme
    // changes.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QFont font = QApplication::font();
        font.setFamilies({ QString::fromLatin1(notoArabicFamily), QString::fromLatin1(cairoFamily),
            QStringLiteral("DejaVu Sans") });
        QApplication::setFont(font);
    }
}

Task<bool> launchTemplatePreview(QStringList arguments, TemplatePreviewLaunchOptions options)
{
    QStringList switches;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String(previewSwitch))) {
            switches.push_back(argument);
        }
    }
    if (switches.isEmpty()) {
        co_return false;
    }
    if (switches.size() > 1) {
        throw FormatError("Invalid preview");
    }
    // sizeof counts the terminating zero: the switch has 19 characters, sizeof gives 20, and
    // mid(19) leaves the address.
    const QByteArray address = checkedAddress(switches.first().mid(qsizetype(sizeof(previewSwitch) - 1)));
    Json record = co_await fetchPreview(address, timersOf(options.timers));

    TemplatePreviewContent content = TemplatePreviewContent::of(record);
    // Read now, because the content is moved into the window below.
    const bool arabic = content.arabic;
    // Dialogs and menus are windows of their own: they take the application's direction.
    QGuiApplication::setLayoutDirection(readingDirection(arabic));
    // Has to precede the window, whose constructor takes its fonts and colours from the theme.
    installTemplatePreviewTheme();
    auto *window = new TemplatePreviewWindow(std::move(content),
        [address, options](bool approve) { return postTemplatePreviewDecision(address, approve, options); });
    // The process's own root: the window carries the theme's look, as the application's root does.
    Theme::set(window, Theme::application());
    // A window handed to show is not marked for deletion on close; its lifetime is then the
    // receiver's matter.
    if (options.show) {
        options.show(window);
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(1000, 720);
        window->show();
    }
    co_return true;
}

Task<> postTemplatePreviewDecision(QByteArray address, bool approve, TemplatePreviewLaunchOptions options)
{
    TimerSource &timers = timersOf(options.timers);
    {
        // The block destroys the client before the event loop is told to end.
        CurlTransport client(directOptions());
        const AbortSignal abort;
        const QByteArray body = approve ? QByteArrayLiteral("approve") : QByteArrayLiteral("back");
        HttpRequest request;
        request.method = "POST";
        request.url = address;
        request.direct = true;
        request.abort = abort;
        // The server reads only as much body as this states: 7 bytes for "approve", 4 for "back".
        request.headers.set("Content-Length", QByteArray::number(body.size()));
        request.body = body;
        try {
            auto sending = client.send(std::move(request));
            HttpResponse response = co_await withTimeout(
                std::move(sending), previewStepLimit, "Preview decision timed out", timers);
            auto draining = drainBody(std::shared_ptr<BodyReader>(std::move(response.body)));
            co_await withTimeout(std::move(draining), previewStepLimit, "Preview decision timed out", timers);
        } catch (const std::exception &) {
            // Deliberately dropped: the answer says nothing, and the process ends the same way
            // whether the first process heard the decision or has already closed its server.
        }
        abort.abort();
        client.close();
    }
    if (options.exit) {
        options.exit(0);
    } else {
        QCoreApplication::exit(0);
    }
}

} // namespace rarade::templates
