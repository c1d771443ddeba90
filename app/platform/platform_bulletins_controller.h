#pragma once

#include "app/core/json.h"
#include "app/platform/bulletin_editor.h"
#include "app/platform/platform_list_controller.h"

#include <QString>

#include <map>
#include <optional>

namespace rarade {

// The versioned list of bulletins, and the edits saved into it with the owner's password; what was
// typed for a refused save is kept per bulletin.
class PlatformBulletinsController : public PlatformListController {
    Q_OBJECT
public:
    explicit PlatformBulletinsController(PageContext context, QObject *parent = nullptr);

    // One edit of record (none: a new bulletin): the editor, the password, the save, the reload.
    Task<> edit(std::optional<Json> record);

    qint64 version() const { return version_; }
    bool saving() const { return saving_; }
    // What was typed for the bulletin of this id ("" for a new one) and not saved yet.
    std::optional<BulletinDraft> keptDraft(const QString &id) const;
    // The editor open now, or null.
    BulletinEditor *editor() const { return editor_; }

protected:
    void accepted(const Json &answer) override;

private:
    qint64 version_ = 0;
    bool saving_ = false;
    std::map<QString, BulletinDraft> drafts_;
    BulletinEditor *editor_ = nullptr;
};

} // namespace rarade
