#pragma once

#include "app/core/json.h"
#include "app/platform/bulletin_editor.h"
#include "app/platform/platform_bulletins_controller.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>
#include <QWidget>

#include <map>
#include <optional>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's announcements ("platformAds"): every bulletin of the one versioned list,
// drafts and withdrawn ones too, each edited in the editor and saved after the owner's password.
// What the owner typed survives a refused save.
namespace rarade {

class PlatformBulletinsPage : public QWidget {
    Q_OBJECT
public:
    explicit PlatformBulletinsPage(const PageContext &context, QWidget *parent = nullptr);

    PlatformBulletinsController &controller() const { return *controller_; }
    QPushButton *newButton() const { return new_; }
    QPushButton *refreshButton() const { return refresh_; }
    // The cards' edit buttons, in list order.
    QList<QAbstractButton *> editButtons() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void rebuildCards();

    PageContext context_;
    PlatformBulletinsController *controller_;
    QPushButton *new_;
    QPushButton *refresh_;
    QProgressBar *busy_;
    QLabel *error_;
    QVBoxLayout *cards_;
};

} // namespace rarade
