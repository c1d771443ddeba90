#pragma once

#include "app/native/public_link.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The panel of the WhatsApp messages a person sends by hand: in full on the WhatsApp page, compact
// (four cards) on the office home. It keeps itself fresh every 30 seconds and on a change of the
// signed-in user, office or server.
namespace rarade {

class ManualTasksController;

class WhatsAppManualTasks : public QWidget {
    Q_OBJECT
public:
    // opener: where "Open chat" hands its link; the desktop's when empty.
    WhatsAppManualTasks(
        const PageContext &context, bool compact, LinkOpener opener = {}, QWidget *parent = nullptr);

    ManualTasksController &controller() const { return *controller_; }

private:
    void render();

    ManualTasksController *controller_;
    QPushButton *refresh_;
    QWidget *busy_;
    QLabel *error_;
    QLabel *empty_;
    QLabel *more_;
    QWidget *cards_;
    QVBoxLayout *cardColumn_;
};

} // namespace rarade
