#include "app/about_box.h"

#include <QtWidgets/QMessageBox>

#include "platform/version_title.h"

void ShowAboutBox(QWidget* owner) {
    QMessageBox::about(owner, QStringLiteral("A propos de Tavlero"),
                       QString::fromStdString(g_szVersionTitle));
}
