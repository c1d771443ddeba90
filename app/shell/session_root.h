#pragma once

#include "app/shell/main_shell.h"
#include "app/ui/not_in_this_build_page.h"
#include "app/ui/page_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

// The root a session shows until the application's own root exists: while a user is signed in,
// the main shell; signed out, the office over the page that says the sign-in is not part of this
// build. It follows the session and swaps the two as the principal comes and goes.
namespace rarade {

class ShellPages;

class SessionRoot : public QWidget {
    Q_OBJECT

public:
    // pages: the registry the shell opens pages from; null: none registered.
    explicit SessionRoot(const PageContext &context, std::shared_ptr<const ShellPages> pages = nullptr,
        QWidget *parent = nullptr);
    ~SessionRoot() override;

    QString officeText() const;
    QString userText() const;
    // The signed-out page, or null while the shell is shown.
    const NotInThisBuildPage *page() const { return page_; }
    // The shell, or null while signed out.
    MainShell *shell() const { return shell_; }

private:
    void display(bool signedIn);

    PageContext context_;
    std::shared_ptr<const ShellPages> pages_;
    QLabel *office_;
    QLabel *user_;
    QPointer<NotInThisBuildPage> page_;
    QPointer<MainShell> shell_;
    bool signedIn_ = false;
};

} // namespace rarade
