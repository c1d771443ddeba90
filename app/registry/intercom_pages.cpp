// The office intercom: the host around the whole shell with its live audio, its page and
// the panel the dashboards embed.
#include "app/registry/feature_pages.h"

#include <nlohmann/json.hpp>

#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/shell/shell_pages.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_page.h"
#include "app/support_desk/intercom_panel.h"
#include "app/support_desk/webrtc_intercom_media.h"
#include "app/ui/page/page_context.h"

#include <QVBoxLayout>

namespace rarade {

namespace {

// The shell's intercom host: the intercom's own host is made with the frame, in the frame's language.
class IntercomShellHost : public ShellHost {
public:
    IntercomShellHost(const PageContext &context, ChromeWebViewMaker mediaViews, QWidget *parent)
        : ShellHost(parent)
        , context_(context)
        , mediaViews_(std::move(mediaViews))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void present(QWidget *child, const PageArgs &args) override
    {
        if (!host_) {
            const bool arabic = json::boolean(args, "arabic").value_or(context_.isArabic());
            // The calls' audio runs in one media page, made when the first call or alert needs it.
            IntercomMediaMaker media = mediaViews_ ? webRtcIntercomMediaMaker(mediaViews_)
                                                   : IntercomMediaMaker(makeIntercomMediaWithoutAudio);
            host_ = new OfficeIntercomHost(context_, std::move(media), arabic, this);
            layout()->addWidget(host_);
        }
        host_->setChild(child);
    }

private:
    PageContext context_;
    ChromeWebViewMaker mediaViews_;
    OfficeIntercomHost *host_ = nullptr;
};

} // namespace

void registerIntercomPages(ShellPages &pages)
{
    // The media views are read as the host is made, since a test may set its own after this.
    pages.setIntercomMediaViewMaker(WebEngineChromeView::mediaMaker());
    pages.addHost(QLatin1String(intercomHostName),
        [&pages](const PageContext &context, QWidget *parent) -> ShellHost * {
            return new IntercomShellHost(context, pages.intercomMediaViewMaker(), parent);
        });
    // The shell's "intercom" destination.
    pages.addPage(QStringLiteral("OfficeIntercomPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeIntercomPage(context, parent);
        });
    // The picker the dashboards embed: "sample" shows sample colleagues; without "arabic", the
    // context's language.
    pages.addPage(QStringLiteral("OfficeIntercomPanel"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            const bool sample = json::boolean(args, "sample").value_or(false);
            return new OfficeIntercomPanel(context, arabic, sample, parent);
        });
}

} // namespace rarade
