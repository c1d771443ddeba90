#pragma once

#include "app/platform/platform_configuration_controller.h"

#include <QWidget>

class QVBoxLayout;

namespace rarade {

// The configuration registry as the owner sees it: the categories' settings, the protected
// invariants, the applied revisions and the staged changes, drawn from its controller's models.
class PlatformConfigurationPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlatformConfigurationPanel(
        const PageContext &context, PlatformConfigurationOptions options = {}, QWidget *parent = nullptr);

    PlatformConfigurationController &controller() const { return *controller_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    PageContext context_;
    PlatformConfigurationController *controller_;
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
};

} // namespace rarade
