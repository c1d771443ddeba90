#pragma once

#include "app/shell/desktop_chrome/desktop_chrome_controller.h"
#include "app/ui/kit/chrome_web_view.h"
#include "app/ui/page/page_context.h"
#include "app/ui/palette.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;

// The wide window's desktop chrome: a web view over the whole area draws the navigation and the
// header; the native page the shell hands over sits above it, clipped to the rectangle the page
// reserves; a cover hides both until the page has painted with its font, or tells that the chrome
// could not start.
namespace rarade {

class DesktopChrome : public QWidget {
    Q_OBJECT

public:
    // The olive page colour under either palette: the cover shows before any palette reaches the page.
    static inline const QRgb coverColour = DesktopPalette { true }.page().rgba();
    static constexpr char defaultPage[] = ":/assets/desktop/zirorevavoz-runtime.html";

    // identity: the shell keeps this chrome while it holds. maker may be empty; pagePath names the
    // page text.
    DesktopChrome(PageContext context, const ChromeWebViewMaker &maker, const QString &pagePath,
        QString identity, DesktopChromeConfig config, QWidget *parent = nullptr);
    ~DesktopChrome() override;

    const QString &identity() const { return identity_; }
    // A build's values and content; the content moves into the native page's place (it is the
    // chrome's to place until it is handed elsewhere).
    void reconfigure(DesktopChromeConfig config, QWidget *content);
    // Colours the native page's place with theme, unless it has it already. Every restyle goes over
    // the whole page inside, so a build that keeps its page calls this before the page moves back in.
    void themeNativePlace(const Theme &theme);

    DesktopChromeController &controller() const { return *controller_; }
    ChromeWebView *view() const { return view_.get(); }
    QWidget *nativeSlot() const { return slot_; }
    QWidget *content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString identity_;
    std::unique_ptr<DesktopChromeController> controller_;
    std::unique_ptr<ChromeWebView> view_;
    QWidget *slot_;
    QWidget *cover_;
    QProgressBar *progress_;
    QLabel *error_;
    QPointer<QWidget> content_;
    std::optional<Theme> slotTheme_;
};

} // namespace rarade
