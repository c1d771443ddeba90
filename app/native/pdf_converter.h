#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"

#include <QString>

#include <chrono>

// Export of a Word document to PDF by an office program, before the document is signed.
namespace rarade::native {

class PdfConverter {
public:
    virtual ~PdfConverter() = default;
    // Converts the DOCX at source into a PDF at output. scratch is an empty private folder for the
    // program's own files; the caller removes it afterwards. True when the program ended normally
    // with exit code 0; the caller still checks the output.
    virtual Task<bool> convert(QString source, QString output, QString scratch) = 0;
};

// LibreOffice headless: `soffice --headless --convert-to pdf`, run with an argument list, with a
// user profile of its own inside scratch (so that a running LibreOffice of the user neither takes
// the job nor sees its files, and the profile goes with scratch), and never waiting for a user.
class LibreOfficeConverter final : public PdfConverter {
public:
    // A conversion still running after this is stopped and fails.
    static constexpr Milliseconds timeLimit = std::chrono::minutes(3);

    struct Options {
        QString program = QStringLiteral("soffice");
        TimerSource *timers = nullptr;
    };

    LibreOfficeConverter();
    explicit LibreOfficeConverter(Options options);

    Task<bool> convert(QString source, QString output, QString scratch) override;

private:
    QString program_;
    TimerSource &timers_;
};

} // namespace rarade::native
