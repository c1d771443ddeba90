#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A ready PDF sent to a printer as it is: the print system gets the document's own bytes, never a
// new drawing of its pages. Blocking calls, made on a worker.
namespace rarade::native {

struct PrintJobOptions {
    int copies = 1;
    // None: the queue's own colour mode.
    std::optional<bool> color;
};

// Whether the print system lists at least one destination.
bool printDestinationExists();

// Sends pdf to the queue as one job under title; the job's id. StateError with the print system's
// own message when there is no such queue or it refuses the job.
int sendPdfJob(
    const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options);

} // namespace rarade::native
