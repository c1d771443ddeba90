#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/collected_library_controller.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The legal library as the office sees it: the office copy's sync banner on top and, under it, the HTML
// catalogue where this build has one and the user reads Arabic, else the library's own index to
// search, filter, page through and browse by section and publisher.
namespace rarade::library {

// What the HTML catalogue is made with: every way it leads back into the program.
struct LibraryCatalogueArgs {
    std::function<void(const Json &entry)> read;
    // Empty when the page has no navigate callback.
    std::function<void(const QString &destination)> navigate;
    // The page's tools opener, or the fallback when it has none.
    std::function<void()> tools;
    std::function<void()> principles;
    // The catalogue gave up: the page shows its own index from now on.
    std::function<void()> fallback;
    // The user and the branch-access revision: another key, a fresh catalogue.
    QString key;
};
using LibraryCatalogueMaker
    = std::function<QWidget *(const PageContext &, LibraryCatalogueArgs, QWidget *parent)>;

struct CollectedLibraryOptions {
    // Switches the shell to a destination; empty: the page has none.
    std::function<void(const QString &destination)> navigate;
    // Opens the library's sources and tools; empty: no "Sources and tools".
    std::function<Task<>(PageContext)> tools;
    // The HTML catalogue of a build that can show one; empty: the index alone.
    LibraryCatalogueMaker catalogue;
    LibraryReadOptions read;
};

// The shell's tools opener: the module page of "zeziv" with the shell's search text.
Task<> openLibraryTools(PageContext context);

class CollectedLibraryPage : public QWidget {
    Q_OBJECT
public:
    CollectedLibraryPage(
        const PageContext &context, CollectedLibraryOptions options = {}, QWidget *parent = nullptr);

    CollectedLibraryController &controller() const { return *controller_; }
    // The HTML catalogue is shown: Arabic, a build that has one, not the preview's server, and the
    // catalogue has not given up.
    bool showWebLibrary() const;
    // The catalogue's way out: from now on the index, which loads at once.
    void fallBack();

    QLineEdit *searchField() const { return search_; }
    // The index's scrolling column, null in catalogue mode.
    QWidget *index() const { return index_; }

private:
    QWidget *buildLibrary();
    QWidget *indexPage();
    QWidget *libraryHero();
    QWidget *filterSection();
    QWidget *browseSections();
    QWidget *resultCard(int row);
    void refresh();
    void refreshChips();
    void refreshHero();
    // changed: the controller's state moved, so the part is drawn anew even when it stays.
    void refreshState(bool changed);
    void refreshResults();
    void startSearch();

    PageContext context_;
    CollectedLibraryOptions options_;
    CollectedLibraryController *controller_;
    bool arabic_;
    bool fallback_ = false;
    QVBoxLayout *column_;
    QWidget *library_ = nullptr;
    QWidget *index_ = nullptr;
    QLineEdit *search_;
    QPushButton *searchButton_ = nullptr;
    QAction *arrow_ = nullptr;
    QLabel *counts_ = nullptr;
    QWidget *heroCards_ = nullptr;
    QWidget *countryChips_ = nullptr, *kindChips_ = nullptr;
    QComboBox *publisher_ = nullptr;
    QLabel *filterSubtitle_ = nullptr;
    QVBoxLayout *stateColumn_ = nullptr, *resultsColumn_ = nullptr;
    QWidget *state_ = nullptr, *results_ = nullptr;
    // Which part stands under the filters: the placeholder, the way back or the browse sections.
    enum class StatePart { loading, back, browse };
    StatePart statePart_ = StatePart::browse;
    QLabel *error_ = nullptr;
    QPushButton *previous_ = nullptr, *next_ = nullptr;
    QLabel *totalLabel_ = nullptr;
};

} // namespace rarade::library
