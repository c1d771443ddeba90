#pragma once

#include "app/case_page/case_page_controller.h"
#include "app/case_page/case_page_seams.h"
#include "app/ui/page/navigator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// A case's own page ("Case 360°"): the header with the case's facts, quick access, the case
// buttons, the section chooser, seven sections and the aside, drawn afresh from its controller's
// state on every change. The other parts of the case work put their controls in the page's places
// (CasePageSeams), each part's from one line in addCaseWorkControls. A case another office shares
// opens in its own read-only view (SharedCaseView) instead.
namespace rarade {

class ScrollPlace;

// Builds a named piece of another part inside the page (the document actions menu
// "DocumentActionsButton" with "document" and "writable"); null when this build has none.
using CasePieceMaker = std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)>;

struct CasePageOptions {
    CasePageController::Options controller;
    // False where the page is pushed under a bar that already shows its window title (the shell's):
    // the page's own bar then holds only its refresh button.
    bool titleShown = true;
    CasePieceMaker pieces;
    CasePageSeams seams;
};

// The controls of the other parts of the case work, added to the seams every case page starts
// with.
void addCaseWorkControls(CasePageSeams &seams);

class CasePage : public QWidget {
    Q_OBJECT
public:
    CasePage(
        const PageContext &context, QString caseId, CasePageOptions options = {}, QWidget *parent = nullptr);
    ~CasePage() override;

    CasePageController &controller() const { return *controller_; }
    const PageContext &context() const { return context_; }
    // The page's own title: "Case 360° · <number>".
    QString title() const;
    // How many times the body was drawn afresh.
    int rebuilds() const { return rebuilds_; }
    QWidget *body() const { return body_; }
    QLineEdit *documentTypeField() const { return search_; }
    // Whether the aside stands beside the main column, and the page's margin, at the current width.
    bool wide() const;
    int margin() const;
    static constexpr int wideFrom = 900;
    static constexpr int asideWidth = 300;

    const CasePageOptions &options() const { return options_; }
    // Starts a task of the page's controls on the controller; a failure shows as a notice.
    void run(Task<> task);
    // Runs the hooks of a place; the place tells how many controls they added.
    void fill(const std::vector<CasePageSeams::Place> &hooks, CasePlace &place);
    void fillRow(const std::vector<CasePageSeams::RowPlace> &hooks, const RecordListModel &rows, int row,
        CasePlace &place);

public slots:
    // A foreground load of the case.
    void reloadCase();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *loadedBody(QWidget *parent);
    QWidget *header(QWidget *parent);
    QWidget *quickAccess(QWidget *parent);
    QWidget *caseButtons(QWidget *parent);
    QWidget *sectionChooser(QWidget *parent);
    QWidget *mainColumn(QWidget *parent);
    QWidget *aside(QWidget *parent, int duplicates);
    QWidget *section(const QString &key, std::vector<QWidget *> rows, QWidget *parent,
        const std::vector<CasePageSeams::Place> *top = nullptr, QWidget *after = nullptr);
    std::vector<QWidget *> hearingRows(QWidget *parent);
    std::vector<QWidget *> docketRows(QWidget *parent);
    std::vector<QWidget *> linkRows(QWidget *parent);
    std::vector<QWidget *> workLogRows(QWidget *parent);
    std::vector<QWidget *> taskRows(QWidget *parent);
    std::vector<QWidget *> timelineRows(QWidget *parent);
    QWidget *documentsSection(QWidget *parent);
    QWidget *moreButton(std::function<Task<>()> more, const char *name, QWidget *parent);

    PageContext context_;
    CasePageOptions options_;
    CasePageController *controller_;
    QLabel *title_;
    QScrollArea *scroll_;
    QWidget *body_ = nullptr;
    QLineEdit *search_;
    bool started_ = false;
    int rebuilds_ = 0;
    int shape_ = -1;
    ScrollPlace *place_ = nullptr;
};

// The factory the registry registers as "CasePage": the case id in args' "case_id".
QWidget *makeCasePage(
    const PageContext &context, const PageArgs &args, QWidget *parent, CasePageOptions options = {});

} // namespace rarade
