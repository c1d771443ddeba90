#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/page/navigator.h"

#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

// The standalone design preview's whole window (the program's --preview-office-owner): the
// developer workbench in Arabic with no root above it, and the pages it pushes over itself on the
// shell's push stack. Its pages' context needs a session: this one answers from the preview's
// sandbox and the workbench asks it nothing. Choosing and opening elsewhere do nothing here.
namespace rarade {

class AppSession;
class PageContext;
class PushStack;

class StandaloneWorkbenchRoot : public QWidget, public Navigator {
    Q_OBJECT

public:
    // The workbench lives above the shell: the registry hands in what makes it over the root's
    // context, as the root's own page.
    using WorkbenchMaker = std::function<QWidget *(const PageContext &context, QWidget *parent)>;

    explicit StandaloneWorkbenchRoot(const WorkbenchMaker &makeWorkbench, QWidget *parent = nullptr);
    ~StandaloneWorkbenchRoot() override;

    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    // As the main shell pushes: completes with AbortError when the root goes first.
    Task<Json> pushPage(QString title, QWidget *page) override;

    QWidget *workbench() const { return workbench_; }
    // The full pages over the workbench, the last one in front.
    int pushedPages() const;

private:
    std::unique_ptr<AppSession> session_;
    QStackedLayout *layers_;
    std::unique_ptr<PushStack> pushes_;
    // Aborted as the root goes: the pushed pages' waiters end on it.
    AbortSignal abort_;
    QWidget *workbench_;
};

} // namespace rarade
