#pragma once

#include <QString>
#include <QWidget>

// The band across the top end corner of a preview's window that says the window shows sample data:
// the application fills the frame, the band lies over its corner and lets every click through.
namespace rarade {

class PreviewRibbon : public QWidget {
    Q_OBJECT
public:
    // Takes child as the frame's content.
    PreviewRibbon(QWidget *child, QString text, QWidget *parent = nullptr);

    QString text() const { return text_; }
    // The corner the band lies over, in the frame's coordinates.
    QRect corner() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Band;

    QString text_;
    Band *band_;
};

} // namespace rarade
