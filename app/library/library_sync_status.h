#pragma once

#include "app/library/library_sync_poll.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// How far the office's own copy of the legal library on the office network has got, as the band
// at the top of the library shows it. Its texts are Arabic in both languages.
namespace rarade {

// The band itself: hidden while there is nothing to show.
class LibrarySyncStatus : public QWidget {
    Q_OBJECT
public:
    explicit LibrarySyncStatus(const PageContext &context, QWidget *parent = nullptr);

    LibrarySyncPoll &poll() const { return *poll_; }

private:
    void present();

    LibrarySyncPoll *poll_;
    QLabel *line_;
    QProgressBar *bar_;
    QLabel *counts_;
};

} // namespace rarade
