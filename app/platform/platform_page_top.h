#pragma once

#include "app/ui/kit/common_widgets.h"
#include "app/ui/typography.h"

#include <QString>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The pieces the console's pages share: a line of text cut to a line's length, the heading's
// refresh button, and the scrolling body a page builds anew on each change.
namespace rarade::platform_page {

QLabel *line(const QString &text, QWidget *parent, const char *name = nullptr,
    std::optional<TextRole> role = std::nullopt);
QPushButton *refreshButton(QWidget *parent, const char *name, bool arabic);
// A page's top: its title beside the refresh button, then the thin busy bar, added to layout and
// named after prefix ("<prefix>-title", "-refresh", "-loading").
struct PageTop {
    QPushButton *refresh;
    QProgressBar *busy;
};
PageTop pageTop(QWidget *page, QVBoxLayout *layout, const QString &title, const QString &prefix, bool arabic);
// A scroll area held to its width, for the caller's layout.
ScrollingPart body(QWidget *page, const char *name);
// A figure, a size or a server's time inside an Arabic line, held as one left-to-right run so that
// "1.2 GB" and "2024-03-05T21:10:00Z" keep their order; English text unchanged.
QString leftToRight(const QString &value, bool arabic);

} // namespace rarade::platform_page
