#pragma once

#include "app/library/oracle_pdf_viewer_controller.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The full page that reads one library PDF: a header with the title and the reference's details,
// the page bar, and the page itself on a dark ground, with the progress of its opening or the
// failure over it. Its texts are Arabic in both languages.
namespace rarade {

class ZoomableImageView;

class OraclePdfViewer : public QWidget, public PageResult {
    Q_OBJECT

public:
    OraclePdfViewer(PageContext context, OraclePdfViewerArgs args, QWidget *parent = nullptr);
    ~OraclePdfViewer() override;

    OraclePdfViewerController &controller() const { return *controller_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void showImage();
    void showDetails();
    void cutTitle();

    OraclePdfViewerController *controller_;
    QLabel *title_;
    QToolButton *info_;
    QLabel *details_;
    QToolButton *previous_;
    QLineEdit *pageField_;
    QLabel *count_;
    QToolButton *next_;
    QToolButton *zoomOut_;
    QToolButton *zoomIn_;
    QProgressBar *busy_;
    QStackedWidget *body_;
    ZoomableImageView *view_;
    QWidget *loading_;
    QLabel *status_;
    QLabel *hint_;
    QWidget *failed_;
    QLabel *failure_;
    QPushButton *back_;
};

} // namespace rarade
