#pragma once

#include "app/core/json.h"
#include "app/documents/document_actions_controller.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QToolButton;

// The action menu of one document, as it stands on every document tile and in the preview's title:
// a button keyed "document-actions-" + id whose menu lists what the record, the session and the
// holder allow. The holder connects changed() (the case page reloads, the preview closes).
namespace rarade {

namespace document_actions {
inline constexpr const char *pageName = "DocumentActionsButton";
} // namespace document_actions

class DocumentActionsButton : public QWidget {
    Q_OBJECT

public:
    DocumentActionsButton(const PageContext &context, Json record, bool writable,
        DocumentActionsOptions options = {}, QWidget *parent = nullptr);

    DocumentActionsController &controller() const { return *controller_; }
    QToolButton *button() const { return button_; }
    QMenu *menu() const { return menu_; }
    // The menu's entry of the key ("open", "rename", "sign", "pages", "share", "delete"); null when
    // it is not listed.
    QAction *entry(const QString &key) const;

public Q_SLOTS:
    // Runs the action of the key, as its entry does.
    void action(const QString &key);

Q_SIGNALS:
    void changed();

private:
    void addEntry(const QString &key, const QString &text, bool enabled, bool danger = false);

    DocumentActionsController *controller_;
    QToolButton *button_;
    QMenu *menu_;
};

// The menu a registered name makes: "document" (a record) and "writable" (true when absent).
QWidget *makeDocumentActionsButton(const PageContext &context, const PageArgs &args, QWidget *parent);

} // namespace rarade
