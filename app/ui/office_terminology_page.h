#pragma once

#include "app/ui/page_context.h"
#include "app/ui/strings.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace rarade {

class OfficeTerminologyController;

// The page on which the office owner searches the office's renameable labels, renames one or
// restores its default, separately for Arabic and English. Its own texts follow the interface
// language; the catalog language is chosen on the page.
class OfficeTerminologyPage : public QWidget {
    Q_OBJECT

public:
    explicit OfficeTerminologyPage(const PageContext &context, QWidget *parent = nullptr);

    OfficeTerminologyController *controller() const { return controller_; }

private:
    QString pick(const char *arabic, const char *english) const;
    void rebuild();
    void edit(int index);

    Strings strings_;
    OfficeTerminologyController *controller_;
    QComboBox *language_;
    QLineEdit *search_;
    QLabel *message_;
    QProgressBar *progress_;
    QVBoxLayout *rows_;
    QPushButton *previous_;
    QLabel *pageLabel_;
    QPushButton *next_;
};

} // namespace rarade
