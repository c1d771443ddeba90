// The library's PDF reader, pushed by name with the file, its title and details, and its pages.
#include "app/registry/feature_pages.h"

#include <nlohmann/json.hpp>

#include "app/library/oracle_pdf_viewer.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerLibraryReaderPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("OraclePdfViewer"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            OraclePdfViewerArgs reader;
            reader.path = json::text(args, "path").value_or(QString());
            reader.title = json::text(args, "title").value_or(QString());
            reader.details = json::text(args, "details").value_or(QString());
            reader.startPage = json::integer(args, "start_page").value_or(1);
            reader.endPage = json::integer(args, "end_page");
            return new OraclePdfViewer(context, std::move(reader), parent);
        });
}

} // namespace rarade
