/*
 * Runs the about dialog in its own event loop until it closes.
 */
#include "app/about_box.h"

#include "about/about_dialog.h"

void ShowAboutBox(QWidget* owner) {
    CAboutDlg box(owner);
    box.exec();
}
