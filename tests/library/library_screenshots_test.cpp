// Pictures of the library for a person to look at, in both languages: the front page and a search
// on the demo office's shelf, the book grid, the text dialog and the original's preview.
#include "app/documents/view/pdf_preview.h"
#include "app/library/collected_library_page.h"
#include "app/library/collected_text_dialog.h"
#include "app/library/library_book_grid.h"
#include "app/library/library_pdf.h"
#include "app/library/library_reading.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/page/record_list_model.h"
#include "tests/documents/page_fixtures.h"
#include "tests/library/library_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>

namespace rarade::library {
namespace {

using test::processUntil;

class LibraryScreenshots : public test::ScreenshotTest {
protected:
    // Signs in to the demo office, opens the page with working tools and a faked reading
    // environment, and returns it once its first load is over, so that no picture catches it half
    // filled. Call it after language_ is set, and close the page before calling it again.
    CollectedLibraryPage &show()
    {
        openPublicDemoAsOwner();
        CollectedLibraryOptions options;
        options.tools = openLibraryTools;
        options.read = fakes_.options();
        auto &page = open<CollectedLibraryPage>(std::move(options));
        openedPage()->window()->resize(1400, 1000);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        return page;
    }
    test::LibraryFakes fakes_;
};

TEST_F(LibraryScreenshots, FrontPageResultsBooksTextAndPreview)
{
    for (const char *language : { "en", "ar" }) {
        // The language must be set before the page opens. The suffix keeps the two sets of
        // pictures apart, as in library-front-en and library-front-ar.
        language_ = language;
        const QString suffix = u'-' + QLatin1String(language);
        CollectedLibraryPage &page = show();
        save(*page.window(), u"library-front"_qs + suffix);
        auto *scroll = page.findChild<QScrollArea *>(u"library-scroll"_qs);
        // The sections lie further down the page, so they are scrolled into view before the window
        // is saved.
        scroll->ensureWidgetVisible(page.findChild<QWidget *>(u"library-reference-grid"_qs), 0, 0);
        save(*page.window(), u"library-sections"_qs + suffix);

        // The field is filled so that the picture shows the search words; the controller is then
        // given the same text explicitly before the search starts.
        page.searchField()->setText(u"قانون"_qs);
        page.controller().setSearchText(page.searchField()->text());
        page.controller().search();
        ASSERT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        scroll->ensureWidgetVisible(page.findChild<QWidget *>(u"library-results"_qs), 0, 0);
        save(*page.window(), u"library-results"_qs + suffix);

        // The search is left first, so the books come from the kind alone. Each step loads anew
        // and is waited for before the next one begins.
        page.controller().backToIndex();
        ASSERT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        page.controller().chooseKind(u"book"_qs);
        ASSERT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        auto *grid = page.findChild<LibraryBookGrid *>();
        ASSERT_TRUE(grid);
        scroll->ensureWidgetVisible(grid, 0, 0);
        // The controller can be idle before the grid has its cards, so the cards are waited for
        // separately.
        ASSERT_TRUE(processUntil([grid] { return !grid->cards().isEmpty(); }));
        save(*page.window(), u"library-books"_qs + suffix);

        // The book read whole in the text dialog: as a passage of its source it opens the unit page.
        Json entry = page.controller().items().record(0);
        entry.erase("match_scope");
        readEntry(page.controller(), entry, fakes_.options());
        auto *dialog = page.findChild<CollectedTextDialog *>();
        ASSERT_TRUE(dialog);
        // The dialog exists at once but loads its text afterwards; saving earlier would picture it
        // still loading.
        ASSERT_TRUE(processUntil([dialog] { return !dialog->controller().busy(); }));
        save(*dialog, u"library-text"_qs + suffix);
        dialog->close();

        // A generated two-page PDF stands in for a stored original, so the preview needs no
        // download. The opening is asynchronous and is run to its end here.
        std::shared_ptr<PdfPages> pages = test::runToEnd(PdfPages::open(test::a4Pdf(2)));
        auto *preview = new LibraryPdfDialog(context(), std::move(pages),
            u"قانون العمل الصادر بالمرسوم السلطاني رقم 53/2023"_qs, u"zeziv-om-law-labour-2023.pdf"_qs,
            &fakes_.desktop, &page);
        preview->show();
        // Page 0 is drawn in the background and gets up to 20 seconds. The picture is saved
        // whichever way the wait ends.
        processUntil([preview] { return !preview->preview()->controller().picture(0).isNull(); },
            std::chrono::seconds(20));
        save(*preview, u"library-preview"_qs + suffix);
        closePage();
    }
}

} // namespace
} // namespace rarade::library
