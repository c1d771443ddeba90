/*
 * Carries picked files from the picker to their use: sizes are looked up right after the pick,
 * contents are read only on request, and a failed picker becomes an empty optional.
 */
#include "app/documents/bulk_document_link_files.h"

#include "app/core/abort.h"
#include "app/net/api/api_failure.h"
#include "app/offline/local_files_io.h"
#include "app/ui/kit/inline_text.h"

#include <QFileInfo>

namespace rarade::documents {

std::vector<PickedFile> withPickedSizes(std::vector<PickedFile> files)
{
    for (PickedFile &file : files) {
        // Tests whether a size is there, not its number: a reported 0 stays.
        if (file.size || file.path.isEmpty()) {
            continue;
        }
        const QFileInfo info(file.path);
        // A folder or a path that no longer exists leaves the size unset, which pickedSize() gives
        // as 0.
        if (info.isFile()) {
            file.size = info.size();
        }
    }
    return files;
}

Task<std::optional<std::vector<PickedFile>>> pickedWithSizes(Task<std::vector<PickedFile>> picking)
{
    std::vector<PickedFile> picked;
    try {
        auto chosen = co_await std::move(picking);
        picked = std::move(chosen);
    } catch (const AbortError &) {
        // Caught first, or the handler below would turn an abort into a failed pick.
        throw;
    } catch (...) {
        co_return std::nullopt;
    }
    co_return withPickedSizes(std::move(picked));
}

QString pickerFailureText(bool arabic)
{
    return inlineText(arabic, "تعذر اختيار الملفات", "File selection was unsuccessful");
}

qint64 pickedSize(const PickedFile &file)
{
    return file.size.value_or(0);
}

Task<QByteArray> pickedBytes(PickedFile file)
{
    if (file.bytes) {
        co_return *file.bytes;
    }
    if (file.path.isEmpty()) {
        throw ApiFailure(QStringLiteral("nativeFile"));
    }
    auto bytes = co_await offline::readLocalFile(file.path);
    co_return bytes;
}

} // namespace rarade::documents
