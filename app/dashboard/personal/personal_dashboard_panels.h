#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/dashboard/personal/personal_panel_layout.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QProgressBar;
class QPushButton;

// The personal panels of office owners and lawyers: the eight panels of the approved dashboard in
// the order and visibility the user saved on the server, packed into one to three columns of fixed
// heights that end level. The saved layout is read once for an account; when it cannot be read or
// is not acceptable the default layout stays and a button says so and reads again.
namespace rarade {

// The saved layout of one account, kept on the page's state so that redrawing the dashboard reads
// nothing again; another account gets a group of its own.
class PersonalPanelsController : public PageController {
    Q_OBJECT
public:
    PersonalPanelsController(PageContext context, bool arabic, QString key, QObject *parent = nullptr);
    // The group of this account on owner, made on first use; groups of other accounts go.
    static PersonalPanelsController *of(QObject *owner, const PageContext &context, bool arabic);
    // server:office:user of the session.
    static QString keyOf(const PageContext &context);

    // The first read, once.
    void start();
    // Reads the saved layout; one read at a time.
    void load();

    const std::vector<personal_panels::SavedPanel> &panels() const { return panels_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    const QString &key() const { return key_; }

private:
    Task<> fetch();
    void finish();

    bool arabic_;
    QString key_;
    bool started_ = false;
    bool loading_ = true;
    bool reading_ = false;
    std::vector<personal_panels::SavedPanel> panels_;
    std::optional<QString> errorText_;
};

class PersonalDashboardPanels : public LayoutWidget {
    Q_OBJECT
public:
    // Opens a record of the agenda in the module of that kind.
    using Open = std::function<void(const Json &record, const QString &kind)>;

    // panels become the group's, each shown in the place of its id.
    PersonalDashboardPanels(const PageContext &context, PersonalPanelsController *controller,
        std::map<QString, QWidget *> panels, bool arabic, Open onOpen, QWidget *parent = nullptr);

    PersonalPanelsController *controller() const { return controller_; }
    QPushButton *retry() const { return retry_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 1200; }
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    QWidget *frame(const QString &id);

    QPointer<PersonalPanelsController> controller_;
    std::map<QString, QWidget *> frames_;
    QProgressBar *progress_;
    QPushButton *retry_;
};

} // namespace rarade
