#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/library_anchor.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <optional>

// An entry's extracted text read in windows, and the ways from it to the original: the preview of
// its PDF, the PDF saved, and the ministry's own copy. One load at a time through the dialog's
// controls; the download may run beside it.
namespace rarade {

class ReportDesktop;

namespace library {

struct LibraryReadOptions {
    // Null: the system's.
    ReportDesktop *desktop = nullptr;
    // Empty: the desktop's.
    LinkOpener opener;
};

// "title — author — Edition: 2 — Page: 14" of one of an entry's source citations.
QString citationLine(const Json &citation, bool arabic);

// What the dialog shows of the entry itself, read once from its record.
struct CollectedTextFacts {
    QString title;
    QString publisher;
    JurisdictionNoticeText notice;
    // A book or reference: its metadata row ("Author: …", "Pages: …", …).
    bool described = false;
    QStringList metadata;
    // Generated from the published text, not a scan of the gazette.
    bool generatedPdf = false;
    bool announcementOnly = false;
    QStringList citations;
    // Its PDF is kept: it opens in the app and downloads.
    bool stored = false;
    bool originalOnly = false;
};

CollectedTextFacts collectedTextFacts(const Json &entry, bool arabic);

class CollectedTextController : public PageController {
    Q_OBJECT
public:
    // How far Next moves for a full window, in characters.
    static constexpr qint64 windowStep = 12'000;

    CollectedTextController(
        PageContext context, Json entry, LibraryReadOptions options, QObject *parent = nullptr);

    const Json &entry() const { return entry_; }
    const CollectedTextFacts &facts() const { return facts_; }
    const QString &text() const { return text_; }
    qint64 offset() const { return offset_; }
    qint64 total() const { return total_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return error_; }
    // "12000 / 30000": the offset plus the characters received, and the total.
    QString position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;

    // Each starts its flow on this controller.
    void reload();
    void next();
    void previous();
    void preview();
    void download();
    void openOfficial();

    Task<> load();

private:
    Task<> previewNow();
    Task<> downloadNow();
    Task<> shareOriginal(ReportDesktop *desktop);
    Task<> openOfficialNow();
    void fail(const char *arabic, const char *english);

    Json entry_;
    CollectedTextFacts facts_;
    LibraryReadOptions options_;
    QString text_;
    qint64 offset_ = 0;
    // The offset of the text shown.
    qint64 shownOffset_ = 0;
    qint64 total_ = 0;
    bool busy_ = true;
    std::optional<QString> error_;
    // Tells a load from the one after it: only the latest applies.
    quint64 generation_ = 0;
};

} // namespace library
} // namespace rarade
