#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// Visible signature and stamp pictures on a PDF: the signed-in user's signature and personal stamp
// pictures, the office stamp and who may use it, where each mark goes, the placements kept as
// templates per document type, and the server's marked preview that only its lawyer approves into
// a new version. No certificate signature is made; the server renders, stores and approves. The
// state lives as long as the page.
namespace rarade {
class PdfPages;
class ReportDesktop;
} // namespace rarade

namespace rarade::documents {

// Where one mark goes: "page" -2 all pages, -1 the last, 0 to 49 pages 1 to 50; the box as
// fractions of the page, "y" from the top.
struct MarkPlacement {
    qint64 page = -1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    enum class Field { x, y, width, height };

    double value(Field field) const;
    void set(Field field, double value);
    // The range a slider on the field offers, worked out from the other values: "x" up to
    // 1 - width, "y" up to 1 - height, each size from 0.02 up to the smaller of 0.8 and 1 - its
    // position.
    std::pair<double, double> range(Field field) const;
    Json toJson() const;
    // A copy of a stored placement; a member that is missing or no number keeps this one's value.
    MarkPlacement overlaid(const Json &stored) const;
    bool operator==(const MarkPlacement &) const = default;
};

// The three marks, in the order of their switches' state.
enum class Mark { signature, personalStamp, stamp };

// The "kind" of a picture upload and the stem of its controls' keys.
QString markKind(Mark mark);

using PngPicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

struct DocumentMarksOptions {
    // One PNG picture; null: the system's file dialog.
    PngPicker pickPng;
    // Where copies are saved and printed; null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

class DocumentMarksController : public PageController {
    Q_OBJECT
public:
    static constexpr qint64 maxPictureBytes = 256'000;
    static constexpr int maxTemplateName = 60;
    static const MarkPlacement defaultSignature;
    static const MarkPlacement defaultPersonalStamp;
    static const MarkPlacement defaultStamp;

    // What the page shows; changed() tells of every change but a placement's values.
    struct MarksState {
        bool busy = false;
        std::optional<QString> error;
        std::optional<Json> workspace;
        bool signatureOn = false;
        bool stampOn = false;
        bool personalStampOn = false;
        bool canRemoveSignature = false;
        std::optional<QString> lawyerId;
        QString templateName = QStringLiteral("Court request");
        MarkPlacement signature = defaultSignature;
        MarkPlacement personalStamp = defaultPersonalStamp;
        MarkPlacement stamp = defaultStamp;
    };

    enum class Source { none, loading, ready, failed };

    DocumentMarksController(PageContext context, std::optional<Json> document,
        DocumentMarksOptions options = {}, QObject *parent = nullptr);
    ~DocumentMarksController() override;

    const MarksState &marks() const { return marks_; }
    const std::optional<Json> &document() const { return document_; }
    ReportDesktop &desktop() const;

    // The workspace's "user_id" as text; empty before the first load.
    QString me() const;
    bool isLawyer() const;
    bool isOwner() const;
    // A workspace flag: only JSON true counts.
    bool flag(const char *key) const;
    // A member of the office as the page lists it: its name is its id where the record has none.
    struct Member {
        QString id;
        QString name;
        QString role;
    };
    // A request waiting for its lawyer's approval.
    struct Review {
        QString id;
        QString documentName;
    };
    // The workspace's lists and templates; empty where missing.
    std::vector<Member> members() const;
    // The "LAWYER" and "OFFICE_OWNER" members, who may approve.
    std::vector<Member> lawyers() const;
    std::vector<Review> pendingReviews() const;
    QStringList templateNames() const;
    bool granted(const QString &memberId) const;
    bool canPrepare() const;
    const MarkPlacement &placement(Mark mark) const;
    // The body of a template save; prepare adds the document and the lawyer.
    Json payload() const;

    Source source() const { return source_; }
    // The source's pages once ready.
    const std::shared_ptr<PdfPages> &sourcePages() const { return sourcePages_; }

    // Downloads the source (with a document) and loads the workspace; dialogs open over host.
    void start(QWidget *host);
    void reload();
    void retrySource();
    void uploadAsset(Mark mark);
    void setGrant(const QString &memberId, bool allowed);
    void openReview(const QString &id);
    void saveTemplate();
    void prepare();
    void removeSignature();

    void setSwitch(Mark mark, bool on);
    void setLawyer(const QString &id);
    void chooseTemplate(const QString &name);
    // Stored as typed; trimmed in the payload.
    void setTemplateName(const QString &name);
    void setPage(Mark mark, qint64 page);
    void setValue(Mark mark, MarkPlacement::Field field, double value);

    // Saves the approved copy where the user picks, outside the busy frame.
    void saveCopy(QWidget *over, QString name, QByteArray bytes);

Q_SIGNALS:
    void placementChanged(Mark mark);
    void sourceChanged();
    // The signature was removed: the page goes.
    void closing();

private:
    // The busy frame: one action at a time, its failure shown as the page's error.
    void act(std::function<Task<>()> action);
    Task<> frame(std::function<Task<>()> action);
    void fail(const Error &failure);

    Task<> load();
    Task<> fetchSource();
    Task<bool> reauth();
    Task<> uploadNow(Mark mark);
    Task<> grantNow(QString memberId, bool allowed);
    Task<> reviewNow(QString id);
    Task<> saveTemplateNow();
    Task<> prepareNow();
    Task<> removeNow();
    Task<> saveCopyNow(QWidget *over, QString name, QByteArray bytes);
    Task<Json> fetchWorkspace();
    void initialise(const Json &workspace);
    std::optional<Json> profile(const QString &name) const;
    MarkPlacement &placementOf(Mark mark);
    QString documentId() const;
    QString documentVersion() const;

    std::optional<Json> document_;
    DocumentMarksOptions options_;
    QWidget *host_ = nullptr;
    MarksState marks_;
    Source source_ = Source::none;
    std::shared_ptr<PdfPages> sourcePages_;
};

} // namespace rarade::documents
