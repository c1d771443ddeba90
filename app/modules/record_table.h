#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"
#include "app/ui/typography.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The records of a module without a register of its own, paged by 20 in memory: a card list for
// notifications and documents, else a column table from 720 wide and record strips below. It draws
// the rows of a model its page's controller holds (recordTableModel), as they are when a page of
// them is built: the page draws the table anew when the rows change.
namespace rarade {

class LocalResultsPage;
class RecordListModel;

struct RecordTableOptions {
    // The page's own module, which some field rules follow (not the table's key).
    QString pageModule;
    // Opens a record with the table's key.
    std::function<void(const Json &record, const QString &tableKey)> onOpen;
    // At most this many of the model's first rows (a register shows one page of its answer); none:
    // all of them.
    std::optional<int> shownRows;
};

class RecordTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int tableWidth = 720;
    static constexpr int tableMinimumWidth = 640;
    // The widest a table cell's text runs.
    static constexpr int cellWidth = 280;

    RecordTable(Strings strings, QString tableKey, const RecordListModel &model, RecordTableOptions options,
        QWidget *parent = nullptr);
    ~RecordTable() override;

    const QString &tableKey() const { return tableKey_; }
    const RecordListModel &model() const { return model_; }
    LocalResultsPage *pages() const { return pages_; }
    // The text of a card, the non-blank columns after the first joined by "   ·   ".
    QString cardText(int row) const;
    // Whether a notification counts as important on its own, as of when the records loaded.
    bool important(int row) const;

private:
    int shownRows() const;
    QWidget *buildPage(int first, int count, QWidget *parent);

    Strings strings_;
    QString tableKey_;
    RecordTableOptions options_;
    const RecordListModel &model_;
    LocalResultsPage *pages_;
};

// A cell's text on at most two lines of the width it is given, the rest cut with an ellipsis, in
// whatever font its table gives it; it asks for at most RecordTable::cellWidth.
QLabel *twoLineText(const QString &text, const std::optional<TextStyle> &style, QWidget *parent);

} // namespace rarade
