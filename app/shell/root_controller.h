#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

class QStackedWidget;
class QWidget;

// The application root's work beside its layout: it binds the account's fonts to the signed-in
// user, reads and stores the user's palette, leaves the public demo and shows full pages over the
// root. Its waiters end with it, so nothing of it touches the root once the root has begun to go.
namespace rarade {

class UserTypography;

class RootController : public PageController {
    Q_OBJECT

public:
    // The typography belongs to the root and outlives the controller.
    RootController(PageContext context, UserTypography &typography, QObject *parent = nullptr);

    bool olivePalette() const { return olivePalette_; }

    // Follows the session: the fonts and the palette of the user signed in now, the defaults while
    // nobody is; changed() when the root should build again.
    void followSession();
    // The palette switch: olive and red brand in turn, remembered per user.
    void togglePalette();
    // The public demo's way out.
    void leaveDemo();
    // Shows page over what stack shows until the page is destroyed; completes then. The stack
    // belongs to the root, which lets the controller go first.
    Task<> showFullPage(QStackedWidget *stack, QWidget *page);

private:
    void followAppearance();
    Task<> readPalette(QString userId, quint64 round);

    UserTypography &typography_;
    bool olivePalette_ = true;
    quint64 appearanceRound_ = 0;
    std::optional<QString> appearanceUser_;
};

} // namespace rarade
