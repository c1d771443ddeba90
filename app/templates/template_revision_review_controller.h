#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The review of one template revision: its Word copy, checked against the server's digest before
// it is opened; its independent preview; and, for a manager, its approval after the reviewer ticks
// that the wording and fields were read.
namespace rarade::templates {

class TemplateRevisionReviewController : public PageController {
    Q_OBJECT

public:
    TemplateRevisionReviewController(
        PageContext context, Json revision, bool canManage, QObject *parent = nullptr);

    const Json &revision() const { return revision_; }
    // The revision's "uncertainties" that the reviewer should check, each as text.
    const QStringList &uncertainties() const { return uncertainties_; }
    bool canManage() const { return canManage_; }
    bool approved() const;
    bool reviewed() const { return reviewed_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }
    bool canApprove() const { return canManage_ && !approved() && reviewed_ && !busy_; }

    void setReviewed(bool reviewed);
    void openWord();
    void openPreview();
    // Completes the page's approval; onApproved runs once the server accepted it.
    void approve(std::function<void()> onApproved);

private:
    Task<> fetchWord();
    Task<> preview(Json record);
    Task<> sendApproval(std::function<void()> onApproved);
    QString revisionPath(const char *tail = nullptr) const;
    void ended(std::optional<QString> message);

    Json revision_;
    QStringList uncertainties_;
    bool canManage_;
    bool reviewed_ = false;
    bool busy_ = false;
    std::optional<QString> message_;
};

} // namespace rarade::templates
