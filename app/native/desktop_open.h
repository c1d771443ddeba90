#pragma once

#include "app/core/task.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Opening a file in the program the user's desktop has for its type, as the shell's "open" does.
// "No program for this type" is told apart from other failures: the views say so in their own
// words.
namespace rarade::native {

enum class DesktopOpenResult { Opened, NoProgram, Failed };

// `xdgMime query default <type>`: the default program's desktop file, "" when there is none (empty
// output, a failed or hung query), none when the query could not start. Blocks.
std::optional<QString> queryDefaultProgram(const QString &xdgMime, const QString &type);

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Opens the existing file at path, of the given MIME type, in the desktop's default program.
    virtual Task<DesktopOpenResult> open(QString path, QString mimeType) = 0;
};

// The desktop of this system: `xdg-mime query default <type>` names the default program (empty
// output or a failed query: none), then QDesktopServices opens the file's URL.
class XdgDesktopOpener final : public DesktopOpener {
public:
    struct Options {
        // The query program, run with an argument list.
        QString xdgMime = QStringLiteral("xdg-mime");
        // Hands the URL to the desktop; null: QDesktopServices::openUrl.
        std::function<bool(const QUrl &)> openUrl;
    };

    XdgDesktopOpener();
    explicit XdgDesktopOpener(Options options);

    Task<DesktopOpenResult> open(QString path, QString mimeType) override;

    // The desktop file of the default program for mimeType, "" when there is none. Blocks.
    QString defaultProgram(const QString &mimeType) const;

private:
    Options options_;
};

} // namespace rarade::native
