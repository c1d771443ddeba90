// The office intercom: the host around the whole shell with the audio it is given, its page and
// the panel the dashboards embed.
#include "app/registry/feature_pages.h"

#include <nlohmann/json.hpp>

#include "app/shell/shell_pages.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_page.h"
#include "app/support_desk/intercom_panel.h"
#include "app/ui/page/page_context.h"

#include <QVBoxLayout>

namespace rarade {

namespace {

// The shell's intercom host: the intercom's own host is made with the frame, in the frame's language.
class IntercomShellHost : public ShellHost {
public:
    IntercomShellHost(const PageContext &context, QWidget *parent)
        : ShellHost(parent)
        , context_(context)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void present(QWidget *child, const PageArgs &args) override
    {
        if (!host_) {
            const bool arabic = json::boolean(args, "arabic").value_or(context_.isArabic());
            // Until live audio lands calls cannot connect: presence and ringing work, a call fails.
            host_ = new OfficeIntercomHost(context_, makeIntercomMediaWithoutAudio, arabic, this);
            layout()->addWidget(host_);
        }
        host_->setChild(child);
    }

private:
    PageContext context_;
    OfficeIntercomHost *host_ = nullptr;
};

} // namespace

void registerIntercomPages(ShellPages &pages)
{
    pages.addHost(
        QLatin1String(intercomHostName), [](const PageContext &context, QWidget *parent) -> ShellHost * {
            return new IntercomShellHost(context, parent);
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
