#pragma once

#include "app/library/library_html_panel_controller.h"
#include "app/ui/kit/chrome_web_view.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

// The legal library's catalogue as the program's own HTML page in a web view, over which lie a
// progress cover until the catalogue first draws and, should it not start, the failure with a way
// to the library's native index. The page talks to the program only through the controller's
// checked messages.
namespace rarade {

class AppSession;
class LibraryPanelActivity;

// The pictures of the six section cards by kind, as resource paths.
std::vector<std::pair<QString, QString>> librarySectionIcons();

struct LibraryHtmlPanelOptions {
    // The web view's maker; empty or making no view: the panel shows its start failure.
    ChromeWebViewMaker maker;
    LibraryHtmlPanelCallbacks callbacks;
    // The pictures of the page's section cards by key, as resource paths of the program.
    std::vector<std::pair<QString, QString>> sectionIcons = librarySectionIcons();
    QString pagePath = QStringLiteral(":/assets/library/library-view.html");
};

class LibraryHtmlPanel : public QWidget {
    Q_OBJECT

public:
    LibraryHtmlPanel(PageContext context, LibraryHtmlPanelOptions options, QWidget *parent = nullptr);
    ~LibraryHtmlPanel() override;

    // The catalogue can be shown where a web view can be made.
    static bool supported(const ChromeWebViewMaker &maker) { return bool(maker); }
    // The account and branch access the panel was made for: a host makes a new panel when it changes.
    static QString key(const AppSession &session);
    // The icon table the page reads, as a JSON object of data: addresses, written into its text.
    static QString withIcons(QString html, const std::vector<std::pair<QString, QString>> &icons);

    LibraryHtmlPanelController &controller() const { return *controller_; }
    ChromeWebView *view() const { return view_.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();
    void followActivity();
    void surroundingsChanged();

    std::unique_ptr<LibraryHtmlPanelController> controller_;
    std::unique_ptr<ChromeWebView> view_;
    QPointer<LibraryPanelActivity> activity_;
    QWidget *failureCover_;
    QLabel *failureText_;
    QPushButton *fallback_;
    QWidget *progressCover_;
    QProgressBar *progress_;
};

} // namespace rarade
