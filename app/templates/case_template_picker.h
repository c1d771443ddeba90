#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The full page on which a case gets a document from the office's template library: the types
// whose three templates are approved, then the chosen type's approved templates. It finishes with
// true once a document was opened in Word, and with no result when the user leaves.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

class CaseTemplatePickerController;

class CaseTemplatePicker : public QWidget, public PageResult {
    Q_OBJECT

public:
    CaseTemplatePicker(const PageContext &context, QString caseId, QWidget *parent = nullptr);
    ~CaseTemplatePicker() override;

    CaseTemplatePickerController &controller() const { return *controller_; }

    // With a type chosen the types come back and the page stays; while busy it stays.
    bool canLeave() override;

private:
    void refresh();
    void rebuild();
    QWidget *typeLine(int index, QWidget *parent);
    QWidget *templateLine(int slot, QWidget *parent);

    CaseTemplatePickerController *controller_;
    bool arabic_;
    QToolButton *back_;
    QProgressBar *loading_;
    QProgressBar *busy_;
    QPushButton *continue_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *linesLayout_;
    QWidget *lines_ = nullptr;
    int builtGeneration_ = -1;
    bool builtChosen_ = false;
};

} // namespace rarade::templates
