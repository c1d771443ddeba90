#pragma once

#include "app/core/json.h"
#include "app/library/judicial_principles_controller.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The judicial principles of the collected library, searched and paged twenty at a time, each
// read in full or opened at its source. Locked until the platform owner enables principles.
namespace rarade {

struct JudicialPrinciplesOptions {
    // Shows one principle's whole text over the page.
    std::function<void(QWidget *over, const Json &record)> readPrinciple;
    // The desktop's when empty.
    LinkOpener openLink;
};

class JudicialPrinciplesPage : public QWidget {
    Q_OBJECT

public:
    JudicialPrinciplesPage(
        PageContext context, JudicialPrinciplesOptions options = {}, QWidget *parent = nullptr);
    ~JudicialPrinciplesPage() override;

    static QString title(bool arabic);

    JudicialPrinciplesController &controller() const { return *controller_; }

private:
    void present();
    void rebuildCards();
    QWidget *card(int row, QWidget *parent);
    void openSource(const QString &link);

    JudicialPrinciplesOptions options_;
    JudicialPrinciplesController *controller_;
    QScrollArea *scroll_;
    QLineEdit *field_;
    QPushButton *searchButton_;
    QProgressBar *progress_;
    QLabel *error_;
    QLabel *total_;
    QLabel *none_;
    QVBoxLayout *cardsHolder_;
    QWidget *cards_ = nullptr;
    QPushButton *previous_;
    QLabel *range_;
    QPushButton *next_;
};

} // namespace rarade
