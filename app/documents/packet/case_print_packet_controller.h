#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/bulk_document_link_files.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QWidget;

// One printable bundle for a court filing of a case: the server's suggestions for the packet's
// kind, more case documents and files from the computer used for this print only, in the order
// chosen, in 1 to 10 collated copies with chosen colour pages; the server merges them into one
// PDF, which is previewed and printed as received.
namespace rarade {
class PdfPages;
class ReportDesktop;
} // namespace rarade

namespace rarade::documents {

namespace print_packet {
// The kinds of packet, sent as "kind".
inline const char *const kinds[] = { "appeal", "memorandum", "other" };
inline constexpr int maxCopies = 10;
// The suggestions a packet takes, those put in and those offered beside it: a case's court filing
// has far fewer, and a server that sends more must not make the page build a row for each.
inline constexpr int maxSuggestions = 100;
inline constexpr qint64 maxFileBytes = 20'971'520;
inline constexpr const char *jobName = "ZIRORE_VAVOZ_print_packet.pdf";
// The kind a packet opened from a document starts with, from the document's name.
QString kindOf(const QString &documentName);
} // namespace print_packet

struct CasePrintPacketOptions {
    // Null: the platform's picker of PDF and image files.
    PickFiles pickFiles;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

class CasePrintPacketController : public PageController {
    Q_OBJECT
public:
    struct Entry {
        bool local = false;
        // A case entry: the server's record with "source": "case" first.
        Json document;
        // A local entry: the picked file.
        PickedFile file;
        QString name;
    };

    CasePrintPacketController(PageContext context, QString caseId, std::optional<Json> document,
        CasePrintPacketOptions options = {}, QObject *parent = nullptr);

    const QString &kind() const { return kind_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    bool printing() const { return printing_; }
    const std::vector<Entry> &packet() const { return packet_; }
    const std::vector<Entry> &others() const { return others_; }
    int copies() const { return copies_; }
    const std::set<int> &colourPages() const { return colour_; }
    const std::optional<QByteArray> &assembled() const { return pdf_; }
    // The assembled PDF opened for the preview; null when there is none.
    const std::shared_ptr<PdfPages> &pages() const { return pages_; }
    qint64 pagesPerCopy() const { return pagesPerCopy_; }
    qint64 totalPages() const { return totalPages_; }
    const std::optional<QString> &error() const { return error_; }

    // The manifest the next preview sends; local files are numbered in packet order.
    Json manifest() const;

    void start();
    void chooseKind(const QString &kind);
    // Appends the others at these positions to the packet, in the order they stand.
    void addCase(const std::vector<int> &positions);
    void addLocal(QWidget *parent);
    void move(int index, int by);
    void remove(int index);
    void setCopies(int copies);
    // Whether the colour dialog may open: only after a preview since the last reset; else the
    // error asks for one.
    bool chooseColor();
    void applyColourPages(std::set<int> pages);
    void assemble();
    void printNow(QWidget *parent);

private:
    // The reset after every change of the packet's content or order.
    void reset();
    Task<> load();
    Task<> addLocalNow(QWidget *parent);
    Task<> assembleNow();
    Task<> printTask(QWidget *parent);
    Entry caseEntry(const Json &record) const;

    QString caseId_;
    std::optional<Json> document_;
    CasePrintPacketOptions options_;
    QString kind_;
    bool loading_ = true;
    bool busy_ = false;
    bool printing_ = false;
    std::vector<Entry> packet_;
    std::vector<Entry> others_;
    int copies_ = 1;
    std::set<int> colour_;
    std::optional<QByteArray> pdf_;
    std::shared_ptr<PdfPages> pages_;
    qint64 pagesPerCopy_ = 0;
    qint64 totalPages_ = 0;
    std::optional<QString> error_;
    quint64 loadGeneration_ = 0;
};

} // namespace rarade::documents
