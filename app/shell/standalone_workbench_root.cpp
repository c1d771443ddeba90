#include "app/shell/standalone_workbench_root.h"

#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/shell/push_stack.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QStackedLayout>

namespace rarade {

StandaloneWorkbenchRoot::StandaloneWorkbenchRoot(const WorkbenchMaker &makeWorkbench, QWidget *parent)
    : QWidget(parent)
    , session_(std::make_unique<DeveloperPreviewSession>(QStringLiteral("OFFICE_OWNER"), QStringList()))
    , layers_(new QStackedLayout(this))
    , pushes_(std::make_unique<PushStack>(*layers_))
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
    workbench_ = makeWorkbench(context, this);
    layers_->addWidget(workbench_);
}

StandaloneWorkbenchRoot::~StandaloneWorkbenchRoot()
{
    // The pushed pages go while the root is whole, their waiters ending on the aborted signal;
    // then the workbench, before the session its context names.
    abort_.abort();
    pushes_->clear();
    while (QWidget *layer = layers_->widget(0)) {
        layers_->removeWidget(layer);
        delete layer;
    }
}

Task<Json> StandaloneWorkbenchRoot::pushPage(QString title, QWidget *page)
{
    return pushes_->push(std::move(title), page, true, abort_);
}

int StandaloneWorkbenchRoot::pushedPages() const
{
    return pushes_->count();
}

} // namespace rarade

#include "moc_standalone_workbench_root.cpp"
