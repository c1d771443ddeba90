#pragma once

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/workbench/developer_workbench_controller.h"
#include "app/dashboard/workbench/developer_workbench_preview.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's developer mode: the whole application as an office owner, a lawyer or a
// secretary sees it, on the preview's fictional data, with a toolbar above it to switch the role,
// edit the dashboard design in the preview, save it as the server's draft, publish it and leave.
namespace rarade {

class DesignScope;
class UserText;
class WrappingRow;

struct DeveloperWorkbenchOptions {
    bool isArabic = true;
    std::function<void()> onClose;
    // Null: the standalone preview, which reads and saves nothing.
    AppSession *ownerSession = nullptr;
    // Null: the preview shows nothing but its design scope.
    PreviewAppMaker previewApp;
};

class DeveloperWorkbench : public QWidget {
    Q_OBJECT
public:
    DeveloperWorkbench(
        const PageContext &context, DeveloperWorkbenchOptions options, QWidget *parent = nullptr);
    // The previewed trees go before the sessions they were built on.
    ~DeveloperWorkbench() override;

    DeveloperWorkbenchController &state() const { return *state_; }
    // The design scope around the current preview.
    DesignScope *preview() const { return preview_; }

private:
    void refresh();
    void rebuildPreview();
    void fillRestoreMenu();

    PageContext context_;
    PreviewAppMaker previewApp_;
    DeveloperWorkbenchController *state_;
    QProgressBar *loadingBar_;
    QWidget *errorRow_;
    UserText *errorText_;
    QWidget *toolbar_;
    WrappingRow *tools_;
    UserText *mode_;
    QComboBox *roles_;
    QPushButton *edit_;
    QPushButton *publish_ = nullptr;
    QPushButton *catalog_;
    QPushButton *addPanel_;
    QPushButton *restore_;
    QPushButton *reset_;
    QPushButton *finish_;
    QPushButton *exit_;
    QVBoxLayout *previewLayout_;
    QPointer<DesignScope> preview_;
    // Every tree built, the retired ones until their deferred deletion.
    std::vector<QPointer<QWidget>> trees_;
    QMetaObject::Connection designConnection_;
};

} // namespace rarade
