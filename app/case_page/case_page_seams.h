#pragma once

#include "app/core/json.h"
#include "app/ui/kit/office_icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// The seams of a case's own page: the places other parts of the case work put their controls in
// and the quick-access tiles they add. A part that only fills them includes this, not the page.
namespace rarade {

class CasePage;
class RecordListModel;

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
    // A row's hook reads the row's named values; the record stays whole for the flow it starts.
    using RowPlace
        = std::function<void(CasePage &page, const RecordListModel &rows, int row, CasePlace &place)>;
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

} // namespace rarade
