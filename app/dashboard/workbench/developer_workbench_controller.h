#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// The platform owner's developer workbench without its widgets: the previewed role and its
// sandboxed sessions, the dashboard design being edited, and the steps that read the server's
// draft, save it, publish it and leave. Every request goes through the owner's own session; the
// preview sessions never reach a server.
namespace rarade {

class AppSession;
class DeveloperDesign;
class DeveloperPreviewSession;

namespace developer_workbench {

struct Role {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
};
inline constexpr Role roles[] = {
    { "OFFICE_OWNER", u"مالك المكتب", u"Office owner" },
    { "LAWYER", u"المحامي", u"Lawyer" },
    { "SECRETARY", u"السكرتير", u"Secretary" },
};

// The role's set of office permissions, sorted; empty for a role without one.
QStringList rolePermissions(const QString &role);

// The answers of the leaving question.
namespace leaving {
enum Choice { stay = 0, discard = 1, save = 2 };
}

// "Save design changes?" over parent with Stay, Discard and exit, Save and exit; completes with the
// choice once it has closed, Stay when it was dismissed.
Task<int> askToSaveDesign(QWidget *parent, bool arabic);

} // namespace developer_workbench

struct DeveloperWorkbenchSettings {
    bool isArabic = true;
    // Leaves the workbench: the shell's platform home, or the end of the standalone preview.
    std::function<void()> onClose;
    // The platform owner's session, which reads, saves and publishes the draft; null in the
    // standalone preview, which has nothing to save to. It outlives the workbench.
    AppSession *ownerSession = nullptr;
};

// A panel the design hides, as the restore menu offers it.
struct HiddenDesignPanel {
    QString id;
    // The panel's "title", else its id.
    QString title;
};

class DeveloperWorkbenchController : public PageController {
    Q_OBJECT
public:
    DeveloperWorkbenchController(
        PageContext context, DeveloperWorkbenchSettings settings, QObject *parent = nullptr);
    // Releases the preview sessions.
    ~DeveloperWorkbenchController() override;
    // Closes the transport of every preview session made and disposes it; the page's end.
    void releasePreviews();

    // The widget over which the password and the leaving question open.
    void setView(QWidget *view) { view_ = view; }
    // The first role, then the draft.
    void open();

    // A new preview session as this role over the current design.
    void select(const QString &role);
    // "Retry": reads the draft again until it has been read once, then only clears the message.
    void retry();
    void startEditing();
    // "Finish editing": saves first when the design changed.
    void finishEditing();
    // The exit button.
    void leave();
    void publish();

    Task<> loadDesign();
    Task<> finish(bool leave);
    Task<> leaveWorkbench();
    Task<> publishDesign();

    const QString &selectedRole() const { return selectedRole_; }
    DeveloperPreviewSession *session() const { return session_; }
    DeveloperDesign *design() const { return design_; }
    qint64 version() const { return version_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    bool loaded() const { return loaded_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    bool hasOwner() const { return settings_.ownerSession != nullptr; }
    bool isArabic() const { return settings_.isArabic; }
    // The design's hidden panels in its order.
    std::vector<HiddenDesignPanel> hiddenPanels() const;
    // Every preview session made, the current one last.
    std::vector<DeveloperPreviewSession *> previewSessions() const;
    // Whether the edit, catalog, add and finish buttons may run now.
    bool ready() const { return !loading_ && !busy_ && loaded_; }
    bool canPublish() const { return hasOwner() && ready() && version_ > 0; }

Q_SIGNALS:
    // A new preview session is current: the previewed application is built again.
    void sessionChanged();
    // The publish went through.
    void published();

private:
    void completeEditing(bool leave);
    void close();
    QString text(const char16_t *arabic, const char16_t *english) const;

    DeveloperWorkbenchSettings settings_;
    QPointer<QWidget> view_;
    QString selectedRole_ = QStringLiteral("OFFICE_OWNER");
    DeveloperPreviewSession *session_ = nullptr;
    DeveloperDesign *design_;
    qint64 version_ = 0;
    bool loading_ = true;
    bool busy_ = false;
    bool loaded_ = false;
    bool reading_ = false;
    std::optional<QString> errorText_;
    std::vector<std::unique_ptr<DeveloperPreviewSession>> previewSessions_;
};

} // namespace rarade
