#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/oracle_pdf_viewer_controller.h"
#include "app/ui/page/account_identity.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The work of the page that reads one legal unit of the library (a complete judgment or article,
// the article pages of a source, a passage of one): it loads the unit, steps to its neighbouring
// pages, and opens the source PDF at the unit's pages. It belongs to the account that opened it:
// an answer that comes back under another server, office, token or user changes nothing.
namespace rarade::library {

// A loaded unit as the page draws it, read from the answer once as it arrives.
struct ZezivUnit {
    // The item's "title".
    QString title;
    // The source, its publisher and its pages, one a line.
    QString headerLines;
    // The unit is one page of a source shown page by page.
    bool pageWise = false;
    // "نص الصفحة N من المرجع ..." while pageWise.
    QString pageLine;
    // The units of the neighbouring pages, when the answer names their pages.
    std::optional<QString> previousId;
    std::optional<QString> nextId;
    // The readable text, whole; empty when the answer has none.
    QString text;
    // The source file is stored, so the reader can open it.
    bool sourceAvailable = false;
    // What the reader opens, less its start page, which depends on the unit shown.
    QString sourceEntry;
    std::optional<qint64> endPage;
    // The item with the unit's "page_number" in it, whose anchor is the start page away from the
    // entry's own unit.
    Json anchorItem;
};

class ZezivUnitController : public PageController {
    Q_OBJECT

public:
    // The account the page belongs to, as it was when the page opened.
    using Identity = AccountIdentity;

    ZezivUnitController(PageContext context, Json entry, QObject *parent = nullptr);
    ~ZezivUnitController() override;

    static QString failureText();
    static QString emptyText();
    static QString missingSourceText();

    const Json &entry() const { return entry_; }
    const QString &currentId() const { return currentId_; }
    const Identity &bound() const { return bound_; }
    // The loaded unit; none while loading or after a failure.
    const std::optional<ZezivUnit> &unit() const { return unit_; }
    // The header's title: the item's once loaded, the entry's until then.
    QString title() const;

    // A load's answer is on its way (or its failure), whether or not it will still be shown.
    bool awaiting() const { return awaiting_ > 0; }
    // Whether an answer may still change the page: the session is signed in as the same account.
    bool valid() const;

    // Starts a load of unitId, or of the current unit again when none is given.
    void load(std::optional<QString> unitId = std::nullopt);
    void previous();
    void next();
    // Pushes a new reader of the unit's source PDF over the page.
    void original();

    // The page the reader starts at.
    qint64 startPage() const;
    // The reader's inputs for the loaded unit.
    OraclePdfViewerArgs readerArgs() const;

private:
    Task<> fetch(std::optional<QString> unitId);
    Task<> openReader();

    Json entry_;
    QString entryId_;
    QString currentId_;
    Identity bound_;
    std::optional<ZezivUnit> unit_;
    // Tells a load from the one after it: only the latest applies.
    quint64 generation_ = 0;
    int awaiting_ = 0;
};

} // namespace rarade::library
