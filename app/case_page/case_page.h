#pragma once

#include "app/case_page/case_page_controller.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/navigator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// A case's own page ("Case 360°"): the header with the case's facts, quick access, the case
// buttons, the section chooser, seven sections and the aside, drawn afresh from its controller's
// state on every change. The other parts of the case work put their controls in the page's places
// (CasePageSeams), each part's from one line in addCaseWorkControls.
namespace rarade {

class CasePage;
class ScrollPlace;

// One quick-access tile.
struct CaseTile {
    IconGlyph icon;
    QString title;
    QString subtitle;
    std::function<void()> onTap;
    // The tile's object name; empty: none.
    QString key;
    bool primary = false;
};

// One place of the page that other parts put controls in: a control added goes at its end.
class CasePlace {
public:
    CasePlace(QWidget *parent, std::function<void(QWidget *control)> add)
        : parent_(parent)
        , add_(std::move(add))
    {
    }
    // The parent of the controls put here.
    QWidget *parent() const { return parent_; }
    void add(QWidget *control)
    {
        add_(control);
        ++count_;
    }
    int count() const { return count_; }

private:
    QWidget *parent_;
    std::function<void(QWidget *control)> add_;
    int count_ = 0;
};

// The places of the page that other parts fill. Every hook runs on each redraw of the page, in the
// order of its list (addCaseWorkControls sets that order), and adds its controls to its place. A
// hook reads the case through page.controller() and starts its work through page.run(...).
struct CasePageSeams {
    using Place = std::function<void(CasePage &page, CasePlace &place)>;
    using RowPlace = std::function<void(CasePage &page, const Json &record, CasePlace &place)>;
    using TilePlace = std::function<void(CasePage &page, std::vector<CaseTile> &tiles)>;

    // Above the header: the case-type button ("case-type-place").
    std::vector<Place> caseType;
    // The header's buttons row under the figures ("case-header-buttons"): reassign, file number,
    // assign a lawyer, notes, in that order.
    std::vector<Place> headerButtons;
    // Under the header: the deadline panel ("case-deadline-place").
    std::vector<Place> deadlinePanel;
    // The quick-access tiles, before they are laid out: "Add document" first, "Create from
    // template" last; a hearing tile goes between them.
    std::vector<TilePlace> quickAccess;
    // The row of case buttons after "Add power of attorney" and "Smart print packet"
    // ("case-buttons"): message, archive.
    std::vector<Place> caseButtons;
    // The first controls of the docket numbers, related cases and work log sections
    // ("case-docket-aliases-top", "case-linked-cases-top", "case-work-log-top"); a section whose
    // place holds a control shows no empty note.
    std::vector<Place> docketAliasesTop;
    std::vector<Place> linkedCasesTop;
    std::vector<Place> workLogTop;
    // The end of a row: a docket alias (verify), a task (reassign), a hearing; and the action row of
    // a document card (assign the document).
    std::vector<RowPlace> docketAliasRow;
    std::vector<RowPlace> taskRow;
    std::vector<RowPlace> hearingRow;
    std::vector<RowPlace> documentCard;
};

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
    void fillRow(const std::vector<CasePageSeams::RowPlace> &hooks, const Json &record, CasePlace &place);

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
