/*
 * Shows one private book with its facts and a paged text search; the page forwards input to the
 * controller it owns and redraws from that controller's state.
 */
#pragma once

#include "app/library/private_book_reading_controller.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rarade {

class PrivateBookReadingPage : public QWidget {
    Q_OBJECT

public:
    PrivateBookReadingPage(const PageContext &context, Json book, QWidget *parent = nullptr);
    ~PrivateBookReadingPage() override;

    PrivateBookReadingController &controller() const { return *controller_; }

private:
    void present();
    void rebuildItems();
    QWidget *itemCard(int row, QWidget *parent);

    PrivateBookReadingController *controller_;
    QScrollArea *scroll_;
    QLineEdit *field_;
    QPushButton *searchButton_;
    QProgressBar *progress_;
    QLabel *error_;
    QLabel *none_;
    QVBoxLayout *itemsHolder_;
    // Starts null, as no cards exist until the first rebuildItems() hands it to refillCards().
    QWidget *itemsBox_ = nullptr;
    QPushButton *previous_;
    QLabel *pages_;
    QPushButton *next_;
};

} // namespace rarade
