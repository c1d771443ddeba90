#pragma once

#include "app/core/errors.h"
#include "app/core/task.h"
#include "app/library/private_library_controller.h"

#include <QString>

// Sending a PDF book to the platform server, which keeps it privately on its external drive,
// indexes its text and answers with the book's analysis.
namespace rarade::private_book {

// The largest book the server takes, in bytes; exactly this much still goes.
inline constexpr qint64 maxBytes = 20'000'000;

class BookTooLarge : public StateError {
public:
    BookTooLarge()
        : StateError("PDF exceeds 20 MB")
    {
    }
};

// The title the form proposes: the file's name without one final ".pdf" in any letter case.
QString proposedTitle(const QString &fileName);

// The whole upload over page's host: the file, the form, the rights confirmation, the password,
// the upload, then the notice of a kept duplicate or the new book's reader until it closes.
// Completes quietly when the user stops at any step; fails when the file is too large or cannot
// be read, or the password or the upload is refused.
Task<> uploadPrivateBook(PageController &page, PrivateLibraryOptions options, qint64 version);

} // namespace rarade::private_book
