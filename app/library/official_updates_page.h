#pragma once

#include "app/native/public_link.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The second tab of the legal route: the official sources the server watches, each with the health
// of its last check, then the new or changed items the watch found, each pending review. The page
// reads the record when it is made and when the user refreshes; a card opens its address.
namespace rarade {

class OfficialUpdatesController;

struct OfficialUpdatesOptions {
    // The desktop's when empty.
    LinkOpener openLink;
};

class OfficialUpdatesPage : public QWidget {
    Q_OBJECT

public:
    OfficialUpdatesPage(PageContext context, OfficialUpdatesOptions options = {}, QWidget *parent = nullptr);
    ~OfficialUpdatesPage() override;

    OfficialUpdatesController &controller() const { return *controller_; }

private:
    void present();
    void rebuildSources();
    void rebuildItems();
    // One card a row in place of the ones drawn before.
    void rebuildCards(QWidget *&cards, QVBoxLayout *holder, const char *name, int rows,
        const std::function<QWidget *(int row, QWidget *parent)> &card);
    QWidget *sourceCard(int row, QWidget *parent);
    QWidget *itemCard(int row, QWidget *parent);
    void openLink(const QString &link);

    OfficialUpdatesOptions options_;
    OfficialUpdatesController *controller_;
    QPushButton *refresh_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *sourcesHolder_;
    QVBoxLayout *itemsHolder_;
    QWidget *sources_ = nullptr;
    QWidget *items_ = nullptr;
    QLabel *empty_;
};

} // namespace rarade
