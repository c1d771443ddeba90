#pragma once

#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QToolButton;

// Replacing a header picture: the office owner's for the office, the platform owner's for every
// user of the platform. One picked file is previewed, the password confirmed, then the picture is
// sent with the version it replaces.
namespace rarade {

class AppSession;
class DesignReader;

namespace home_header_image {

// The platform's picker of one picture file; nothing chosen: an empty list.
using ImagePicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;
// The picker the flows open; tests put their own in its place (empty: the platform's again).
void setImagePicker(ImagePicker picker);

// A picture file the header takes: a png, jpg, jpeg or webp of 1 to 4,000,000 bytes.
bool acceptedFile(const QString &name, std::optional<qint64> size);
// The size the file system reports (or the source gave), before anything is read.
std::optional<qint64> fileSize(const PickedFile &file);

} // namespace home_header_image

// The preview of a picked picture at 4:1 by the fit, with the fit's choice for the platform header.
class HomeHeaderImageDialog : public QDialog {
    Q_OBJECT
public:
    HomeHeaderImageDialog(
        const PageContext &context, const QByteArray &bytes, bool office, QWidget *parent = nullptr);

    QString fit() const { return fit_; }
    const QImage &image() const { return image_; }

private:
    QImage image_;
    QString fit_;
};

// The header picture editor's controller: the flow from the picked file to the saved picture runs
// on it, its picker, dialogs and notices over the page it serves, and ends with that page.
class HomeHeaderImageEditor : public PageController {
    Q_OBJECT
public:
    explicit HomeHeaderImageEditor(PageContext context, QObject *parent = nullptr);

    // Edits the office header (office) or the platform header for session; stops silently when the
    // page is no longer shown or another account signs in at any wait, and shows one notice for
    // every failure.
    Task<> edit(AppSession &session, bool office);
};

// The editor by name: the flow on an editor of its own over view, which goes when the flow ends.
Task<> editHomeHeaderImage(QWidget *view, PageContext context, AppSession &session, bool office);

// The banner's button that starts editing: the pencil at the top-left for an office owner, else the
// add-photo button at the bottom-right while the platform owner edits a design, else nothing.
class HomeHeaderImageAction : public QWidget {
    Q_OBJECT
public:
    HomeHeaderImageAction(const PageContext &context, AppSession *session, QWidget *parent);
    void setSession(AppSession *session);
    // The button shown; null when there is none.
    QToolButton *button() const { return button_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void place();

    PageContext context_;
    AppSession *session_;
    HomeHeaderImageEditor *editor_;
    DesignReader *reader_ = nullptr;
    QToolButton *button_ = nullptr;
    bool office_ = false;
};

} // namespace rarade
