#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/native/desktop_open.h"
#include "app/net/session/app_session.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The desktop and the Word copies of the Word view's tests.
namespace rarade::test {

// The desktop as the tests see it: it keeps the paths it was asked to open and answers as told,
// at once or when the test lets it.
class HeldOpener final : public native::DesktopOpener {
public:
    Task<native::DesktopOpenResult> open(QString path, QString mimeType) override
    {
        Q_UNUSED(mimeType);
        opened << path;
        if (hold) {
            Completion<> gate;
            gates.push_back(gate);
            co_await gate;
        }
        co_return result;
    }
    void release()
    {
        for (const auto &gate : gates) {
            gate.complete();
        }
        gates.clear();
    }

    QStringList opened;
    native::DesktopOpenResult result = native::DesktopOpenResult::Opened;
    bool hold = false;
    std::vector<Completion<>> gates;
};

// Makes the session's autosave write its copies under folder and open them through opener, on the
// tests' hand-driven time.
inline void openWordThrough(AppSession &session, const QTemporaryDir &folder,
    std::shared_ptr<native::DesktopOpener> opener, ManualTime &time)
{
    offline::WordDocuments::Options documents;
    documents.root = folder.filePath(QStringLiteral("copies"));
    documents.temporaryFolder = folder.filePath(QStringLiteral("temporary"));
    documents.opener = std::move(opener);
    offline::WordAutoSaveOptions options;
    options.documents = std::make_shared<offline::WordDocuments>(std::move(documents));
    options.clock = &time;
    options.timers = &time;
    offline::wordAutoSaveFor(session, std::move(options));
}

} // namespace rarade::test
