#pragma once

#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The public website's content ("platformWebsite"): its heading, introduction and contact details
// and whether it offers the latest stable Windows release, saved as a draft or approved for the
// site against the settings' version. In Arabic and right to left in both faces; the server checks
// the content.
namespace rarade {

namespace platform_website {
inline constexpr char path[] = "/platform/website";
inline constexpr size_t fieldCount = 5;
extern const std::array<const char *, fieldCount> contentKeys;
using ContentTexts = std::array<QString, fieldCount>;
} // namespace platform_website

class PlatformWebsiteController : public PageController {
    Q_OBJECT
public:
    explicit PlatformWebsiteController(PageContext context, QObject *parent = nullptr);

    void start();
    // Reads the settings into the page; the page's controls wait while it runs.
    Task<> load();
    // Writes the content as a draft, or approves it for the site; nothing while a read or write runs.
    Task<> save(bool publish);

    void setInput(size_t field, const QString &text);
    void setDownload(bool on);

    const platform_website::ContentTexts &inputs() const { return inputs_; }
    qint64 version() const { return version_; }
    bool loading() const { return loading_; }
    bool download() const { return download_; }
    const QString &message() const { return message_; }

private:
    platform_website::ContentTexts inputs_;
    qint64 version_ = 0;
    bool loading_ = true;
    bool download_ = false;
    bool started_ = false;
    QString message_;
};

class PlatformWebsitePage : public QWidget {
    Q_OBJECT
public:
    explicit PlatformWebsitePage(const PageContext &context, QWidget *parent = nullptr);

    PlatformWebsiteController &controller() const { return *controller_; }
    QPlainTextEdit *input(size_t field) const { return inputs_[field]; }
    QCheckBox *downloadSwitch() const { return download_; }
    QPushButton *draftButton() const { return draft_; }
    QPushButton *approveButton() const { return approve_; }
    QPushButton *reloadButton() const { return reload_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    PlatformWebsiteController *controller_;
    std::array<QPlainTextEdit *, platform_website::fieldCount> inputs_ {};
    QCheckBox *download_;
    QProgressBar *busy_;
    QLabel *message_;
    QPushButton *draft_;
    QPushButton *approve_;
    QPushButton *reload_;
};

} // namespace rarade
