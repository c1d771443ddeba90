// The developer workbench, in the platform owner's shell and alone as the standalone design
// preview, its previewed application, and the desktop end of phone uploads.
#include "app/registry/application_pages.h"
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/workbench/developer_workbench.h"
#include "app/dashboard/workbench/phone_upload.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_home.h"
#include "app/shell/shell_pages.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The standalone design preview's whole window: the workbench, and the pages it pushes over itself
// under a bar with a back button. Its pages' context needs a session: this one answers from the
// preview's sandbox and the workbench asks it nothing.
class StandaloneWorkbenchRoot : public QWidget, public Navigator {
public:
    StandaloneWorkbenchRoot(const ShellPages *registry, std::function<void()> onClose, QWidget *parent)
        : QWidget(parent)
        , session_(std::make_unique<DeveloperPreviewSession>(QStringLiteral("OFFICE_OWNER"), QStringList()))
        , layers_(new QStackedLayout(this))
    {
        setObjectName(QStringLiteral("standalone-workbench"));
        setLayoutDirection(Qt::RightToLeft);
        // No application root above it: the workbench takes the root's look here.
        const Theme theme = applicationRootTheme(true);
        Theme::set(this, theme);
        QPalette canvas = palette();
        canvas.setColor(QPalette::Window, theme.canvas);
        setPalette(canvas);
        setAutoFillBackground(true);
        const PageContext context(*session_, Strings::forLanguage(true), *this);
        DeveloperWorkbenchOptions options;
        options.isArabic = true;
        options.onClose = std::move(onClose);
        options.previewApp = previewApplication(registry);
        workbench_ = new DeveloperWorkbench(context, std::move(options), this);
        layers_->addWidget(workbench_);
    }
    ~StandaloneWorkbenchRoot() override
    {
        // The pages go before the session their context names.
        while (QWidget *layer = layers_->widget(0)) {
            layers_->removeWidget(layer);
            delete layer;
        }
    }

    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    Task<Json> pushPage(QString title, QWidget *page) override
    {
        auto *layer = new QWidget(this);
        layer->setObjectName(QStringLiteral("pushed-page"));
        auto *column = new QVBoxLayout(layer);
        column->setContentsMargins(0, 0, 0, 0);
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(8, 6, 8, 6);
        auto *back = new QPushButton(inlineText(true, u"رجوع", u"Back"), layer);
        back->setObjectName(QStringLiteral("pushed-page-back"));
        bar->addWidget(back);
        bar->addWidget(new QLabel(title.isEmpty() ? page->windowTitle() : title, layer), 1);
        column->addLayout(bar);
        page->setParent(layer);
        column->addWidget(page, 1);
        layers_->addWidget(layer);
        layers_->setCurrentWidget(layer);
        Completion<Json> closed;
        connect(back, &QPushButton::clicked, layer, [this, layer] {
            layers_->removeWidget(layer);
            layer->deleteLater();
        });
        connect(page, &QObject::destroyed, [closed] { closed.complete(Json()); });
        co_return co_await closed;
    }

    DeveloperWorkbench *workbench() const { return workbench_; }

private:
    std::unique_ptr<AppSession> session_;
    QStackedLayout *layers_;
    DeveloperWorkbench *workbench_;
};

Task<Json> phoneUploadAnswer(QWidget *parent, PageContext context, Json args)
{
    const std::optional<bool> arrived
        = co_await requestPhoneUpload(parent, std::move(context), json::text(args, "case_id"),
            json::text(args, "client_id"), json::text(args, "document_type").value_or(QString()));
    co_return arrived ? Json(*arrived) : Json();
}

} // namespace

void registerWorkbenchPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("DeveloperWorkbench"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            Navigator *navigator = &context.navigator();
            const QString close = json::text(args, "close").value_or(QStringLiteral("platformHome"));
            DeveloperWorkbenchOptions options;
            options.isArabic = context.isArabic();
            options.onClose = [navigator, close] { navigator->choose(close); };
            options.ownerSession = &context.session();
            options.previewApp = previewApplication(registry);
            return new DeveloperWorkbench(context, std::move(options), parent);
        });
    pages.setStandaloneWorkbench([registry](std::function<void()> onClose, QWidget *parent) -> QWidget * {
        return new StandaloneWorkbenchRoot(registry, std::move(onClose), parent);
    });
    // The documents' upload flow asks the user's phone for a document by this name: true when it
    // arrived, false when the user went on without it, null when dismissed.
    pages.addDialog(QStringLiteral("mobile_uploads.requestPhoneUpload"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return phoneUploadAnswer(parent, context, args);
        });
    // A desktop never shows a phone's side of an upload: the host only shows its page.
    pages.addHost(
        QStringLiteral("MobileUploadHost"), [](const PageContext &, QWidget *parent) -> ShellHost * {
            ShellHost *host = wiring::panelEntrance(parent);
            host->setObjectName(QStringLiteral("mobile-upload-host"));
            return host;
        });
}

PreviewAppMaker previewApplication(const ShellPages *registry)
{
    // A handle that owns nothing: the registry outlives every page made from it.
    const std::shared_ptr<const ShellPages> pages(std::shared_ptr<const ShellPages>(), registry);
    return
        [pages](const PageContext &context, AppSession &session, bool arabic, QWidget *parent) -> QWidget * {
            RaradeAppOptions options;
            options.home = mainShellHome(pages, std::make_shared<LaunchDeepLinks>());
            options.clock = &context.clock();
            options.timers = &context.timers();
            return new RaradeApp(session, arabic, std::move(options), parent);
        };
}

} // namespace rarade
