#include "app/dashboard/design/published_design_host.h"

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

namespace rarade {

PublishedDesignSource::PublishedDesignSource(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void PublishedDesignSource::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    tick();
}

void PublishedDesignSource::tick()
{
    timer_ = context().timers().start(published_design::pollInterval, [this] { tick(); });
    run(refresh(), [](const ApiFailure &) {});
}

Task<> PublishedDesignSource::refresh()
{
    if (busy_ || !context().session().principal()) {
        co_return;
    }
    busy_ = true;
    std::optional<published_design::Accepted> accepted;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().get(
            QStringLiteral("/platform/developer-design/published"), std::move(options));
        accepted = published_design::accepted(answer, version_);
    } catch (const ApiFailure &) {
        // The next tick tries again; nobody is told.
    }
    busy_ = false;
    if (accepted) {
        apply(std::move(*accepted));
    }
}

void PublishedDesignSource::apply(published_design::Accepted accepted)
{
    DeveloperDesign *replaced = design_;
    design_ = new DeveloperDesign(accepted.design, this);
    design_->setPublished();
    version_ = accepted.version;
    emit designReplaced(design_);
    // The readers rebuilt on the announcement above; the old model goes once the loop turns.
    if (replaced) {
        replaced->deleteLater();
    }
}

PublishedDesignHost::PublishedDesignHost(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , scope_(new DesignScope(this))
    , source_(new PublishedDesignSource(context, this))
{
    setObjectName(QStringLiteral("published-design-host"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scope_);
    connect(source_, &PublishedDesignSource::designReplaced, scope_, &DesignScope::setDesign);
}

PublishedDesignHost::~PublishedDesignHost()
{
    // The pages go before the design they read, so that none rebuilds on its release.
    delete scope_;
}

void PublishedDesignHost::setChild(QWidget *child)
{
    scope_->setChild(child);
}

QWidget *PublishedDesignHost::child() const
{
    return scope_->child();
}

void PublishedDesignHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // Under a scope that already hands a design down (a preview in the workbench), that one
    // stands; this host stays out of the way for good.
    if (!DesignScope::of(this)) {
        source_->start();
    }
}

} // namespace rarade

#include "moc_published_design_host.cpp"
