/*
 * Talks to CUPS over its default connection. sendPdfJob takes a job through a fixed order: create
 * it with its options, start its one document, write the bytes in pieces, finish. Each step needs
 * the one before it, and a step that fails ends in refused, which throws.
 */
#include "app/native/pdf_print_job.h"

#include "app/core/errors.h"

#include <cups/cups.h>

#include <algorithm>

namespace rarade::native {

namespace {

// Written in pieces so that a large PDF never waits on one long write.
constexpr qsizetype pieceBytes = 64 * 1024;

[[noreturn]] void refused(const char *what)
{
    // The text may be null, and adding a null pointer to a std::string is undefined.
    const char *detail = cupsLastErrorString();
    throw StateError(std::string(what) + ": " + (detail ? detail : "unknown"));
}

} // namespace

bool printDestinationExists()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // The list belongs to the caller once filled in, even though only its count is used here.
    cupsFreeDests(count, dests);
    return count > 0;
}

int sendPdfJob(
    const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t *settings = nullptr;
    int count = 0;
    // At least one copy is asked for: 0 or a negative number becomes 1.
    const QByteArray copies = QByteArray::number(std::max(1, options.copies));
    // cupsAddOption returns the new number of options and may move the array, so both count and
    // settings have to be carried from call to call.
    count = cupsAddOption("copies", copies.constData(), count, &settings);
    if (options.color) {
        count = cupsAddOption("print-color-mode", *options.color ? "color" : "monochrome", count, &settings);
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), count, settings);
    // Freed before the job number is looked at, so that neither way out leaks the options.
    cupsFreeOptions(count, settings);
    if (job == 0) {
        refused("The print job was not created");
    }
    // The final 1 marks this as the job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        refused("The print job was not started");
    }
    for (qsizetype at = 0; at < pdf.size(); at += pieceBytes) {
        // The last piece is whatever remains: 150000 bytes go out as 65536, 65536 and 18928.
        const qsizetype length = std::min(pieceBytes, pdf.size() - at);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, size_t(length))
            != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
            refused("The print job was cut off");
        }
    }
    // Writing every piece does not mean the job was accepted; the print system's answer to the
    // whole document comes only here.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK) {
        refused("The print job was refused");
    }
    return job;
}

} // namespace rarade::native
