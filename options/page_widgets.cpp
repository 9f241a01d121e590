#include "options/page_widgets.h"

#include <QtWidgets/QApplication>

#include "options/option_values.h"

void SetCheck(QCheckBox* box, int state) {
    state = CheckState(state);
    if (state == 2) box->setTristate(true);
    box->setCheckState(Qt::CheckState(state));
}

int CheckOf(const QCheckBox* box) { return int(box->checkState()); }

void Beep() { QApplication::beep(); }
