#pragma once

#include "app/core/json.h"
#include "app/net/demo/preview_design.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string_view>

// The dashboard design every reader and editor works on: the panels the platform owner chose,
// ordered, sized, titled and hidden, and the two trial catalogs the role preview serves. The map
// lives in a shared record so that each preview session's sandbox reads the design as it is at
// that request.
namespace rarade {

class AppSession;

class DeveloperDesign : public QObject {
    Q_OBJECT
public:
    // The default design: the eight built-in panels and empty catalogs.
    explicit DeveloperDesign(QObject *parent = nullptr);
    // This design as it is (a copy), neither merged with the defaults nor checked.
    explicit DeveloperDesign(const Json &design, QObject *parent = nullptr);

    // The eight built-in panels of a new design, in their order.
    static Json defaultPanels();

    // A copy of each panel in order; empty when "panels" is not a list.
    Json panels() const;
    // The whole design. The editing views change its lists in place, then call changed().
    const Json &design() const { return preview_->map; }
    Json &design() { return preview_->map; }
    // The design as the preview sandbox reads it; it follows every later change.
    std::shared_ptr<const PreviewDesign> preview() const { return preview_; }

    // Sets key on every panel with this id, then changed(), matched or not.
    void panel(const QString &id, std::string_view key, const Json &value);
    // The dragged panel takes the target's index in the list without it; nothing (and no signal)
    // when either is missing or both are one.
    void move(const QString &dragged, const QString &target);
    // The default panels again; the catalogs stay.
    void reset();
    void setEditing(bool editing);
    // Marks the design changed and tells the listeners.
    void changed();
    // After the draft was saved.
    void markSaved() { dirty_ = false; }
    void setPublished() { published_ = true; }
    void setOwnerSession(AppSession *session) { ownerSession_ = session; }

    bool dirty() const { return dirty_; }
    bool editing() const { return editing_; }
    bool published() const { return published_; }
    // The platform owner's own session while the workbench previews a role; null elsewhere.
    AppSession *ownerSession() const { return ownerSession_; }

signals:
    void notified();

private:
    Json *panelList();

    std::shared_ptr<PreviewDesign> preview_ = std::make_shared<PreviewDesign>();
    AppSession *ownerSession_ = nullptr;
    bool dirty_ = false;
    bool editing_ = false;
    bool published_ = false;
};

// What a reader draws of one panel: a "width" or "height" that is not a number reads as 3 and 190.
double panelWidthTenths(const Json &panel);
int panelHeight(const Json &panel);
// "visible" exactly true.
bool panelVisible(const Json &panel);
QString panelId(const Json &panel);
// The panel's "title" and "content" texts, empty when missing.
QString panelTitle(const Json &panel);
QString panelContent(const Json &panel);
// The "height" the panel holds, unrounded, for a resize to step from; 190 when it is no number.
double panelHeightAsSet(const Json &panel);
bool isCustomPanelId(const QString &id);

} // namespace rarade
