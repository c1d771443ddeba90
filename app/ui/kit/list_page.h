#pragma once

#include "app/ui/kit/registers.h"
#include "app/ui/strings.h"
#include "app/ui/typography.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace rarade {

class Pager;
class PagedListController;
class RecordListModel;
class ResultsSkeleton;

class UserText;

// The texts of a strip: the title over the muted subtitle, both held to the reading-start edge.
struct StripTexts {
    QVBoxLayout *layout;
    UserText *title;
    UserText *subtitle;
};
StripTexts stripTexts(const QString &title, TextRole titleRole, const QString &subtitle, QWidget *parent);

// Builds the content of one strip from a row of the model.
using StripBuilder = std::function<QWidget *(const RecordListModel &model, int row, QWidget *parent)>;

struct ListPageOptions {
    // The search field's placeholder; none: the list has no search field.
    std::optional<QString> searchPlaceholder;
    // The order shown in the sort chooser beside the search field; none: no sort chooser.
    std::optional<RegisterOrder> order;
    // Rows drawn as register strips with this content; empty: a table of the model's columns.
    StripBuilder strip;
    // The list's own words for having no rows; none: the kit's general empty state.
    std::optional<QString> emptyText;
    // Catalog keys of the pager's buttons.
    QString previousKey = QStringLiteral("previous");
    QString nextKey = QStringLiteral("next");
    // "1 / 2", or the page number alone.
    bool pageCount = true;
    // Whether the pager stays under the empty state (page 1 of 1).
    bool pagerWhenEmpty = true;
    // A failure with nothing to show is a centred text alone, without the card and its retry (the
    // owner offers the way to try again).
    bool failureAsText = false;
    int skeletonRows = 3;
};

// The widget of every list page: its own header above the search field (with the sort chooser),
// then the rows as a table or strips, the placeholder while the first rows load, the empty state,
// the error card with retry when nothing can be shown, and the pager. Rows already shown stay
// while a reload runs (a thin bar says so) and when it fails (the failure text stands above them).
class ListPage : public QWidget {
    Q_OBJECT

public:
    ListPage(PagedListController &controller, Strings strings, ListPageOptions options = {},
        QWidget *parent = nullptr);

    // Where the page puts its title and its own controls, above the search field.
    QVBoxLayout *header() const { return header_; }
    // A text of the page itself above the rows (a refused write); none hides it. It stands in
    // place of a list failure.
    void setNotice(std::optional<QString> text);
    // The catalog texts again, after the office's labels changed.
    void retext();
    // The buttons inside the strips (a write under way disables them).
    void setRowActionsEnabled(bool enabled);

    QLineEdit *searchField() const { return search_; }
    RegisterSearch *orderSearch() const { return orderSearch_; }
    QTableView *table() const { return table_; }
    Pager *pager() const { return pager_; }
    QLabel *message() const { return message_; }
    // The widget the content area shows now: skeleton, empty state, error card or rows.
    QWidget *shownContent() const;
    // The strips in row order (strip mode).
    QList<QWidget *> strips() const;

private:
    void refresh();
    void rebuildStrips();

    PagedListController &controller_;
    Strings strings_;
    ListPageOptions options_;
    QVBoxLayout *header_;
    QLineEdit *search_ = nullptr;
    RegisterSearch *orderSearch_ = nullptr;
    QLabel *message_;
    ResultsSkeleton *progress_;
    QStackedWidget *content_;
    ResultsSkeleton *skeleton_;
    QWidget *empty_;
    QWidget *errorHolder_;
    QWidget *error_ = nullptr;
    QString errorText_;
    bool errorRetry_ = false;
    QWidget *rows_;
    QTableView *table_ = nullptr;
    QVBoxLayout *stripColumn_ = nullptr;
    Pager *pager_;
    std::optional<QString> notice_;
    bool rowActionsEnabled_ = true;
};

} // namespace rarade
