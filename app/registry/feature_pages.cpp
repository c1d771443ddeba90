/*
 * Makes registered pages by name, tells whether a page sits in its shell's current layer, and fits
 * dialogs and child widgets to the shell. The two lookups keep a bare registry pointer and search
 * it at each call, so the registry must outlive the functions they return. The context is copied
 * into them.
 */
#include "app/registry/feature_pages.h"

#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rarade::wiring {

NamedPiece namedPage(const ShellPages *registry, const PageContext &context)
{
    return [registry, context](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        if (const ShellPages::PageFactory *factory = registry->page(name)) {
            return (*factory)(context, args, parent);
        }
        return new NotInThisBuildPage(context, parent);
    };
}

NamedPiece namedPiece(const ShellPages *registry, const PageContext &context)
{
    return [registry, context](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        const ShellPages::PageFactory *factory = registry->page(name);
        return factory ? (*factory)(context, args, parent) : nullptr;
    };
}

bool inShellFront(Navigator *navigator, const QWidget *page)
{
    // A null navigator fails the cast too, and its page counts as in front.
    auto *shell = dynamic_cast<MainShell *>(navigator);
    if (!shell || !shell->isAncestorOf(page)) {
        return true;
    }
    auto *layers = qobject_cast<QStackedLayout *>(shell->layout());
    QWidget *front = layers ? layers->currentWidget() : nullptr;
    // Without a current layer the answer is true; with B current over A, a page inside A gives
    // false.
    return !front || front->isAncestorOf(page);
}

Task<Json> answerless(Task<> dialog)
{
    co_await std::move(dialog);
    co_return Json();
}

namespace {

class PanelEntrance : public ShellHost {
public:
    explicit PanelEntrance(QWidget *parent)
        : ShellHost(parent)
    {
        setObjectName(QStringLiteral("panel-entrance"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    void present(QWidget *child, const PageArgs &) override
    {
        // Without this return, presenting the same child again would hide and delete it.
        if (child == child_) {
            return;
        }
        if (child_) {
            // Deletion waits for the event loop, so hiding takes the old page out of view at once.
            child_->hide();
            child_->deleteLater();
        }
        child_ = child;
        layout()->addWidget(child);
        child->show();
    }

private:
    // Turns null if the child is destroyed elsewhere, so present never touches a dead widget.
    QPointer<QWidget> child_;
};

} // namespace

ShellHost *panelEntrance(QWidget *parent)
{
    return new PanelEntrance(parent);
}

} // namespace rarade::wiring
