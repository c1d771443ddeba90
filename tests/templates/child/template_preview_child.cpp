// The preview process of the hand-over's life-cycle tests, started by the first process with the
// preview switch as its only argument and led by RARADE_PREVIEW_CHILD:
//
//   approve, back   posts that decision at once (and ends with 0, as the real process does)
//   exit            ends with 0 without a request
//   hold            sends nothing and waits to be killed
//   window          the real preview process offscreen: fetches the record, shows the window and
//                   presses its approve button (back where approval is not offered)
//
// With RARADE_PREVIEW_CHILD_OUT set to a folder it first writes there, in a file named by its
// process id, its arguments, one a line.
#include <nlohmann/json.hpp>

#include "app/core/task.h"
#include "app/templates/template_preview_handover.h"
#include "app/ui/fonts.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace rarade {
namespace {

void writeArguments(const QStringList &arguments)
{
    const QString folder = qEnvironmentVariable("RARADE_PREVIEW_CHILD_OUT");
    if (folder.isEmpty()) {
        return;
    }
    // Written aside and renamed, so that a test never reads half of it.
    const QString path = folder + u'/' + QString::number(::getpid());
    QFile file(path + u".part"_qs);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(arguments.join(u'\n').toUtf8());
        file.close();
        QFile::rename(file.fileName(), path);
    }
}

QByteArray addressOf(const QStringList &arguments)
{
    return arguments.value(0).mid(qsizetype(sizeof(templates::previewSwitch) - 1)).toLatin1();
}

Task<> showAndPress(QStringList arguments)
{
    templates::TemplatePreviewLaunchOptions options;
    options.show = [](QWidget *window) {
        window->resize(900, 700);
        window->show();
        // After the window's first turn of the event loop, as a user would press.
        QTimer::singleShot(0, window, [window] {
            auto *approve = window->findChild<QPushButton *>(QStringLiteral("template-preview-approve"));
            auto *back = window->findChild<QPushButton *>(QStringLiteral("template-preview-back"));
            QTest::mouseClick(approve ? approve : back, Qt::LeftButton);
        });
    };
    const bool shown = co_await templates::launchTemplatePreview(std::move(arguments), std::move(options));
    if (!shown) {
        QCoreApplication::exit(3);
    }
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    using namespace rarade;
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    writeArguments(arguments);
    const QByteArray mode = qgetenv("RARADE_PREVIEW_CHILD");
    if (mode == "exit") {
        return 0;
    }
    if (mode == "approve" || mode == "back") {
        launch(&application,
            templates::postTemplatePreviewDecision(addressOf(arguments), mode == "approve", {}),
            [](const Error &) { QCoreApplication::exit(2); });
    } else if (mode == "window") {
        installApplicationFont();
        launch(&application, showAndPress(arguments), [](const Error &error) {
            std::fprintf(stderr, "preview failed: %s\n", error.what());
            QCoreApplication::exit(1);
        });
    } else if (mode != "hold") {
        std::fprintf(stderr, "unknown RARADE_PREVIEW_CHILD\n");
        return 2;
    }
    return application.exec();
}
