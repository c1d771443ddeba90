#pragma once

#include "app/core/json.h"
#include "app/platform/bulletin_editor.h"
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

class PlatformBulletinsController : public PageController {
    Q_OBJECT
public:
    explicit PlatformBulletinsController(PageContext context, QObject *parent = nullptr);

    void start();
    Task<> load();
    // One edit of record (none: a new bulletin): the editor, the password, the save, the reload.
    Task<> edit(std::optional<Json> record);

    RecordListModel &items() const { return *items_; }
    qint64 version() const { return version_; }
    const QString &error() const { return error_; }
    bool saving() const { return saving_; }
    // What was typed for the bulletin of this id ("" for a new one) and not saved yet.
    std::optional<BulletinDraft> keptDraft(const QString &id) const;
    // The editor open now, or null.
    BulletinEditor *editor() const { return editor_; }

private:
    RecordListModel *items_;
    qint64 version_ = 0;
    QString error_;
    bool saving_ = false;
    bool started_ = false;
    int generation_ = 0;
    std::map<QString, BulletinDraft> drafts_;
    BulletinEditor *editor_ = nullptr;
};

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
