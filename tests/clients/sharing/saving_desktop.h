#pragma once

#include "app/ui/kit/report_desktop.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace rarade::test {

// The desktop's save dialog, answered by the test: path, or a cancel when none. Each question is
// kept as "title|name|extension"; duringSave runs while the dialog is open.
class SavingDesktop final : public ReportDesktop {
public:
    Task<std::optional<QString>> pickFolder(QWidget *, QString) override { co_return std::nullopt; }
    Task<std::optional<QString>> pickSaveFile(
        QWidget *, QString title, QString name, QString extension) override
    {
        asked.push_back(title + u'|' + name + u'|' + extension);
        if (duringSave) {
            duringSave();
        }
        // A copy: the answer is moved from, and the next question gets the same path.
        co_return std::optional<QString>(path);
    }
    bool canPrint() override { return false; }
    Task<> print(QWidget *, QString, QByteArray) override { co_return; }
    Task<> share(QWidget *, QString, QByteArray) override { co_return; }

    std::optional<QString> path = QStringLiteral("/tmp/chosen/decision.png");
    std::function<void()> duringSave;
    QStringList asked;
};

} // namespace rarade::test
