#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/calculators/pages/inheritance_rows.h"
#include "app/calculators/pages/public_link_opener.h"
#include "app/core/errors.h"
#include "app/core/task.h"
#include "tests/support/page_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// Helpers of the calculator page tests: assets handed in by the test, and look-ups of what is on
// screen now (a redraw leaves the old screen hidden until the event loop deletes it).
namespace rarade::test {

inline Task<QByteArray> awaitAsset(Completion<QByteArray> asset)
{
    co_return co_await asset;
}

// An asset reader whose answer the test gives when it likes.
struct HeldAsset {
    Completion<QByteArray> asset;
    QStringList asked;

    AssetReader reader()
    {
        return [this](QString path) {
            asked << path;
            return awaitAsset(asset);
        };
    }
};

inline Task<> awaitDone(Completion<> done)
{
    co_await done;
}

// A link opener that records what it is asked to open, and fails when told to.
struct RecordingLinks {
    QStringList opened;
    bool fail = false;

    PublicLinkOpener opener()
    {
        return [this](QString link) {
            opened << link;
            Completion<> done;
            if (fail) {
                done.fail(ClientError("Public HTTPS link required"));
            } else {
                done.complete();
            }
            return awaitDone(done);
        };
    }
};

// A reader that answers at once with these bytes, or fails as a missing file when there are none.
inline AssetReader assetOf(std::optional<QByteArray> bytes)
{
    return [bytes](QString path) {
        Completion<QByteArray> asset;
        if (bytes) {
            asset.complete(*bytes);
        } else {
            asset.fail(FileSystemError("Asset not found", path, ENOENT));
        }
        return awaitAsset(asset);
    };
}

// Deletes the screens a redraw left behind.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The widget of that name on screen now (not in a closed section), or null.
template<class T = QWidget> T *shown(const QWidget &page, const QString &name)
{
    settle();
    for (T *widget : page.findChildren<T *>(name)) {
        if (widget->isVisibleTo(&page)) {
            return widget;
        }
    }
    return nullptr;
}

// Every label on screen whose text is exactly this one.
inline int labelsReading(const QWidget &page, const QString &text)
{
    settle();
    int count = 0;
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisibleTo(&page)) {
            ++count;
        }
    }
    return count;
}

// The texts of the labels inside `within` (shown or in a closed section), in tree order.
inline QStringList labelTexts(const QWidget &within)
{
    QStringList texts;
    for (const QLabel *label : within.findChildren<QLabel *>()) {
        texts << label->text();
    }
    return texts;
}

// One text of each row of a result's cards, in order.
inline QStringList rowTexts(const InheritanceRowsView &rows, int role)
{
    QStringList texts;
    for (int row = 0; row < rows.rows().rowCount(); ++row) {
        texts << rows.rows().index(row).data(role).toString();
    }
    return texts;
}

} // namespace rarade::test
