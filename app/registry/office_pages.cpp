// The office network setup assistant, from the settings hub and from the sign-in page; the host
// candidate notice over the office owner's settings.
#include "app/registry/feature_pages.h"

#include "app/office/host_candidate_notice.h"
#include "app/office/office_connection_setup_page.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"
#include "app/sign_in/sign_in_pages.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The sign-in page waits for an address; the assistant never gives one, so its host stays.
Task<std::optional<QString>> shownWithoutAnswer(FullPagePresenter present, QWidget *frame)
{
    co_await present(frame);
    co_return std::nullopt;
}

// The assistant in the sign-in page's frame: its bar's back arrow, or the page's own end, closes it.
QWidget *signInConnectionSetup(const PageContext &context, const QString &host)
{
    auto *page = new OfficeConnectionSetupPage(context, host, false, false);
    auto *frame = new SignInSubPage(context.strings(), page->windowTitle(), 720);
    frame->setObjectName(QStringLiteral("officeConnectionSetupFrame"));
    page->setParent(frame);
    frame->column()->addWidget(page);
    page->watchFinish([frame](const Json &) { frame->close(); });
    return frame;
}

} // namespace

void registerOfficePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("OfficeConnectionSetupPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new OfficeConnectionSetupPage(context, json::textOr(args, "initial_host"),
                json::boolean(args, "owner") == true, true, parent);
        });
    pages.addSignInOpeners([](LoginOptions &login) {
        FullPagePresenter present = login.showFullPage;
        if (!present) {
            return;
        }
        login.openConnectionSetup = [present](const PageContext &context, QString host) {
            return shownWithoutAnswer(present, signInConnectionSetup(context, host));
        };
    });
    pages.addPage(QStringLiteral("HostCandidateNotice"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new HostCandidateNotice(
                context, json::boolean(args, "arabic").value_or(context.isArabic()), parent);
        });
}

} // namespace rarade
