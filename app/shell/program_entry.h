#pragma once

#include "app/core/app_host.h"
#include "app/core/task.h"
#include "app/shell/launch_profile.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

// The application's main: it reads the switches once, records the deep links, and starts one
// thing in the host's window: a special session without a server, the template preview window of
// a second process, a page not part of this build, or the normal run with its launch profile. An error that
// leaves it ends start-up through the host, in both languages and with its own text.
namespace rarade {

class AppSession;
class Navigator;
class ShellPages;

class Program : public QObject {
    Q_OBJECT

public:
    // The host outlives the program; the program lives as a child of the host's window.
    // pages: the registry the main shell opens pages from; null: none registered.
    explicit Program(AppHost &host, std::shared_ptr<const ShellPages> pages = nullptr);
    ~Program() override;

    // main: the run of the arguments, ending once the first page is in the window.
    Task<> run();

    // The special session shown, or null.
    AppSession *session() const { return session_.get(); }
    // The normal run's profile, once parsed.
    const std::optional<PlatformLaunchProfile> &profile() const { return profile_; }

    // "تعذّر بدء البرنامج." and "The program could not start." over the error's own text.
    static QString startupFailureText(const QString &error);

private:
    // The application root over the special session.
    // ribbon: under the design preview's corner ribbon.
    void showSessionRoot(bool ribbon = false);
    void showNotInThisBuild();
    // The standalone design preview: the workbench alone, as the pages' registry makes it.
    void showWorkbench();
    // The preview process: its window as the only page, or its failure ending the process.
    Task<> runTemplatePreview();
    void showBootstrap(const std::optional<QString> &startupToken);
    void place(QWidget *content);

    AppHost &host_;
    // The page shown; it goes before the session it was built on.
    QPointer<QWidget> content_;
    std::shared_ptr<Navigator> navigator_;
    std::unique_ptr<AppSession> session_;
    std::optional<PlatformLaunchProfile> profile_;
    std::shared_ptr<const ShellPages> pages_;
};

class ApiClient;

// The lawyer dashboard review's sample decision on hearing "review-1", under a fresh request key.
Task<> postSampleReviewDecision(ApiClient &api);

// Starts Program::run on the host; its failure reaches host.startupFailed.
void startProgram(AppHost &host, std::shared_ptr<const ShellPages> pages = nullptr);

} // namespace rarade
