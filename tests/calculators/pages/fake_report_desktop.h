#pragma once

#include "app/calculators/pages/report_desktop.h"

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
    Task<> print(QWidget *, QString jobName, QByteArray flattenedPdf) override
    {
        asked.append({ QStringLiteral("print"), {}, jobName, {}, flattenedPdf });
        co_return;
    }
    Task<> share(QWidget *, QString fileName, QByteArray pdf) override
    {
        asked.append({ QStringLiteral("share"), {}, fileName, {}, pdf });
        co_return;
    }

    // None: the user cancels.
    std::optional<QString> folder;
    std::optional<QString> saveAs;
    QList<Asked> asked;
};

} // namespace rarade::test
