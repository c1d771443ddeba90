#pragma once

#include "app/ui/kit/report_desktop.h"

#include <QList>
#include <QString>

#include <optional>

// A desktop whose answers the test sets beforehand and which records what it was asked.
namespace rarade::test {

class FakeReportDesktop : public ReportDesktop {
public:
    struct Asked {
        QString what; // "folder", "save", "print", "share"
        QString title;
        QString name; // proposed file name or job name
        QString extension;
        QByteArray pdf;
    };

    Task<std::optional<QString>> pickFolder(QWidget *, QString title) override
    {
        asked.append({ QStringLiteral("folder"), title, {}, {}, {} });
        co_return folder;
    }
    Task<std::optional<QString>> pickSaveFile(
        QWidget *, QString title, QString proposedName, QString extension) override
    {
        asked.append({ QStringLiteral("save"), title, proposedName, extension, {} });
        co_return saveAs;
    }
    bool canPrint() override { return printer; }
    Task<> print(QWidget *parent, QString jobName, QByteArray flattenedPdf) override
    {
        asked.append({ QStringLiteral("print"), {}, jobName, {}, flattenedPdf });
        if (printThrough) {
            co_await printThrough->print(parent, std::move(jobName), std::move(flattenedPdf));
        }
    }
    Task<> share(QWidget *, QString fileName, QByteArray pdf) override
    {
        asked.append({ QStringLiteral("share"), {}, fileName, {}, pdf });
        co_return;
    }

    // None: the user cancels.
    std::optional<QString> folder;
    std::optional<QString> saveAs;
    bool printer = true;
    // Set: printing goes on to this desktop once recorded.
    ReportDesktop *printThrough = nullptr;
    QList<Asked> asked;
};

} // namespace rarade::test
