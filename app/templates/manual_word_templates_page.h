#pragma once

#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The office's manual Word templates: the list to read them in and to add templates and revisions
// to (no case and no client), or the list to copy one into a case from. It finishes with true once
// a copy was opened in Word or the case template picker added a document.
namespace rarade {
class PageContext;
class PagedResultRows;
} // namespace rarade

namespace rarade::templates {

class ManualWordTemplatesController;

class ManualWordTemplatesPage : public QWidget, public PageResult {
    Q_OBJECT

public:
    ManualWordTemplatesPage(const PageContext &context, std::optional<QString> caseId = std::nullopt,
        std::optional<QString> clientId = std::nullopt, QWidget *parent = nullptr);

    ManualWordTemplatesController &controller() const { return *controller_; }

private:
    void refresh();
    void rebuild();
    QWidget *row(int index, QWidget *parent);

    ManualWordTemplatesController *controller_;
    bool arabic_;
    QPushButton *chooseExisting_ = nullptr;
    QPushButton *add_ = nullptr;
    QProgressBar *busy_;
    QLabel *error_;
    QPushButton *retry_;
    QLabel *hint_;
    QVBoxLayout *rowsLayout_;
    PagedResultRows *rows_ = nullptr;
    int builtGeneration_ = -1;
};

} // namespace rarade::templates
