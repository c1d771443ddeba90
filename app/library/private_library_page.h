#pragma once

#include "app/library/private_library_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The platform owner's private library page: its controls, the kind chips, the search field and
// the references that match them.
namespace rarade {

class WrappingRow;

namespace shortcut_filter {
class ShortcutFilterChip;
}

class PrivateZezivLibraryPage : public QWidget {
    Q_OBJECT

public:
    PrivateZezivLibraryPage(
        const PageContext &context, PrivateLibraryOptions options = {}, QWidget *parent = nullptr);
    ~PrivateZezivLibraryPage() override;

    PrivateZezivLibraryController &controller() const { return *controller_; }

private:
    void present();
    void rebuildRows();
    QWidget *row(int index, QWidget *parent);

    PrivateZezivLibraryController *controller_;
    QScrollArea *list_;
    QVBoxLayout *rows_;
    QWidget *rowsBox_ = nullptr;
    QLabel *none_;
    QProgressBar *progress_;
    QLabel *error_;
    QLineEdit *search_;
    std::vector<QPushButton *> actions_;
    std::vector<shortcut_filter::ShortcutFilterChip *> chips_;
    WrappingRow *chipRow_;
    // The kind filter the chips were drawn for.
    std::optional<QString> chipsKind_;
};

} // namespace rarade
