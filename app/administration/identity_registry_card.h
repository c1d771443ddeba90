#pragma once

#include "app/administration/identity_registry_card_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// The settings hub's card of the identity the server's registry holds for this office, branch,
// user and device, with what that identity rests on.
namespace rarade {

class IdentityRegistryCard : public QWidget {
    Q_OBJECT
public:
    explicit IdentityRegistryCard(const PageContext &context, QWidget *parent = nullptr);

    IdentityRegistryCardController &controller() const { return *controller_; }
    QProgressBar *progress() const { return progress_; }
    QLabel *error() const { return error_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    PageContext context_;
    IdentityRegistryCardController *controller_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *column_;
    QWidget *body_ = nullptr;
};

} // namespace rarade
