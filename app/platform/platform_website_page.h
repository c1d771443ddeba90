#pragma once

#include "app/platform/platform_website_controller.h"

#include <QString>
#include <QWidget>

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
