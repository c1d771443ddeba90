/*
 * Declares the widget that joins a controller to its input, error and scroll widgets, and hands
 * that controller out by reference.
 */
#pragma once

#include "app/library/zeziv_source_directory_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The source directory's page: the country drop-down, the search field and one card per entry.
namespace rarade {

class ZezivSourceDirectoryPage : public QWidget {
    Q_OBJECT

public:
    ZezivSourceDirectoryPage(
        const PageContext &context, SourceDirectoryOptions options = {}, QWidget *parent = nullptr);
    ~ZezivSourceDirectoryPage() override;

    // The caller gets a reference, not ownership: it stays good only while the controller lives.
    ZezivSourceDirectoryController &controller() const { return *controller_; }

private:
    void present();
    void rebuildCards();
    QWidget *card(int row, QWidget *parent);

    ZezivSourceDirectoryController *controller_;
    QComboBox *country_;
    QPushButton *add_;
    QLineEdit *search_;
    QLabel *error_;
    QScrollArea *list_;
    QVBoxLayout *cards_;
    // Starts null, unlike the pointers above, which have no initializer.
    QWidget *cardsBox_ = nullptr;
};

} // namespace rarade
