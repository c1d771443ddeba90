// Pictures of the private library, a reference's text, a book's reader and the source directory in
// both languages, as the demo office answers them, for a person to look at.
#include "app/library/private_book_reading_page.h"
#include "app/library/private_library_page.h"
#include "app/library/private_reference_dialog.h"
#include "app/library/zeziv_source_directory_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// Walks the library, a reference, a book and the source directory once in Arabic and once in
// English and saves a picture of each. The demo office is opened first in each pass; the library
// page then supplies the records that the reference dialog and the reader are opened with. A
// picture is taken only after its view's data has arrived, and each view is closed before the next
// one opens.
class PrivateLibraryScreenshots : public ScreenshotTest { };

TEST_F(PrivateLibraryScreenshots, ThePagesInArabicAndEnglish)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // Gives names such as private_library_ar and private_library_en, so the second pass does
        // not save under the names of the first.
        const QString suffix = u'_' + QString::fromLatin1(language);
        openPublicDemoAsOwner();
        auto &library = open<PrivateZezivLibraryPage>(PrivateLibraryOptions {});
        library.window()->resize(1200, 860);
        ASSERT_TRUE(processUntil([&] { return library.controller().references().rowCount() == 4; }));
        save(*library.window(), QStringLiteral("private_library") + suffix);
        // Copies, because both records are used after the library page has been closed.
        const Json reference = library.controller().references().record(0);
        const Json book = library.controller().references().record(3);
        closePage();

        auto &dialog = open<PrivateReferenceDialog>(reference, PrivateLibraryOptions {});
        ASSERT_TRUE(processUntil([&] { return dialog.controller().window().has_value(); }));
        save(dialog, QStringLiteral("private_reference") + suffix);
        closePage();

        auto &reader = open<PrivateBookReadingPage>(book);
        reader.window()->resize(1100, 900);
        ASSERT_TRUE(processUntil([&] { return !reader.controller().busy(); }));
        save(*reader.window(), QStringLiteral("private_book_reader") + suffix);
        closePage();

        auto &sources = open<ZezivSourceDirectoryPage>(SourceDirectoryOptions {});
        sources.window()->resize(1100, 860);
        ASSERT_TRUE(processUntil([&] { return sources.controller().references().rowCount() == 5; }));
        save(*sources.window(), QStringLiteral("source_directory") + suffix);
        closePage();
    }
}

} // namespace
} // namespace rarade::test
